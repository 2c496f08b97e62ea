// The CPU cost of one frame of N sprites: beginRender, N sprite render calls (vertices written and cut
// into chunks), endRender (the scene walk with its state filter and one draw call per chunk). The
// recording device keeps nothing, so the figures are the engine's own work.
#include "bench/BenchDevice.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/SpriteBatcher.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Engine;

namespace
{
sSprite spriteAt(int _i)
{
    sSprite s;
    const Float x = Float(_i % 100) * 8.0f;
    const Float y = Float(_i / 100 % 75) * 8.0f;
    s.corners[0].position = {x, y};
    s.corners[1].position = {x + 16, y};
    s.corners[2].position = {x, y + 16};
    s.corners[3].position = {x + 16, y + 16};
    return s;
}

// _run_length sprites in a row share a key; then the render type changes and a new chunk begins.
void runFrames(benchmark::State& _state, int _run_length)
{
    Bench::cBenchDevice bench;
    cGraphics& graphics = bench.graphics();
    const int count = int(_state.range(0));
    std::vector<sSprite> sprites;
    for (int i = 0; i < count; ++i)
        sprites.push_back(spriteAt(i));
    for (auto _ : _state)
    {
        graphics.beginRender();
        for (int i = 0; i < count; ++i)
            graphics.render(sprites[i], static_cast<cTexture*>(nullptr), (i / _run_length) % 2 ? 0x20 : 0, 0);
        graphics.endRender();
    }
    _state.SetItemsProcessed(_state.iterations() * count);
    _state.counters["chunks"] = Float(graphics.getChunkCount());
}

void BM_FrameOfSpritesOneBatch(benchmark::State& _state)
{
    runFrames(_state, 1 << 30);
}

void BM_FrameOfSpritesBatchEvery16(benchmark::State& _state)
{
    runFrames(_state, 16);
}
// The batcher alone, writing into plain memory: the engine's share without any device call.
void BM_BatcherOnly(benchmark::State& _state)
{
    const int count = int(_state.range(0));
    std::vector<sFrameVertex> vertices(4 * count);
    std::vector<UInt16> indices(6 * count);
    std::vector<sSprite> sprites;
    for (int i = 0; i < count; ++i)
        sprites.push_back(spriteAt(i));
    cSpriteBatcher batcher;
    batcher.setBuffers(vertices.data(), UInt(vertices.size()), indices.data(), UInt(indices.size()));
    for (auto _ : _state)
    {
        batcher.beginFrame();
        for (int i = 0; i < count; ++i)
            batcher.addSprite(sprites[i], {}, (i / 16) % 2 ? 0x20 : 0, 0);
        batcher.endFrame();
        benchmark::DoNotOptimize(vertices.data());
    }
    _state.SetItemsProcessed(_state.iterations() * count);
}
} // namespace

BENCHMARK(BM_BatcherOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOfSpritesOneBatch)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOfSpritesBatchEvery16)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
