// The CPU cost of a frame of particles: an effect holding 10,000 live particles is simulated (advance and
// emit for one 60 Hz step) and queued and drawn through the graphics device (its placement, the saved
// and restored device state, the kit filling its vertex buffer in batches of 512 quads) on the recording
// device, which keeps nothing. The same frame of 10,000 plain sprites is measured for comparison.
#include "bench/BenchDevice.h"
#include "engine/graphics/Graphics.h"

#include "platform/pyro/Emitter.h"
#include "platform/pyro/Library.h"
#include "platform/pyro/ParticleFile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Engine;

namespace
{
constexpr float STEP = 1.0f / 60.0f;

// Particles that live far longer than the run, turning, on size, colour and alpha curves: every
// particle costs what a sample effect's particle costs. The rate replaces what the cap lets go.
const char* const EFFECT = "pyro 1\n"
                           "emitter many\n"
                           "burst 0 10000\n"
                           "rate 600\n"
                           "max 10000\n"
                           "life 1000\n"
                           "speed 10 80\n"
                           "gravity 0 5\n"
                           "rotation 0 360\n"
                           "spin -90 90\n"
                           "size 0 12\nsize 1 2\n"
                           "color 0 FFFFFF\ncolor 1 FFC830\n"
                           "alpha 0 1\nalpha 1 0\n"
                           "blend additive\n"
                           "end\n";

struct sParticleFrame
{
    Bench::cBenchDevice bench;
    std::unique_ptr<Platform::cParticleEmitter> emitter;
    sPyroData placement;
    float time = 0.0f;

    sParticleFrame()
    {
        Platform::cPyroMemoryFile text(EFFECT);
        emitter = bench.graphics().getParticleLibrary()->loadFile(text)->createEmitter("many");
        placement.position = {400.0f, 300.0f};
        placement.effect = emitter.get();
        simulate();
    }
    void simulate()
    {
        time += STEP;
        emitter->advance(time, STEP);
        emitter->emit(time, STEP, placement.position.x, placement.position.y, 0.0f, true);
    }
    void draw()
    {
        cGraphics& graphics = bench.graphics();
        graphics.beginRender();
        graphics.render(placement, 0x40);
        graphics.endRender();
    }
};

void BM_ParticleFrame(benchmark::State& _state)
{
    sParticleFrame frame;
    for (auto _ : _state)
    {
        frame.simulate();
        frame.draw();
    }
    _state.SetItemsProcessed(_state.iterations() * std::int64_t(frame.emitter->getParticleCount()));
    _state.counters["particles"] = double(frame.emitter->getParticleCount());
}

void BM_ParticleSimulateOnly(benchmark::State& _state)
{
    sParticleFrame frame;
    for (auto _ : _state)
        frame.simulate();
    _state.SetItemsProcessed(_state.iterations() * std::int64_t(frame.emitter->getParticleCount()));
}

void BM_ParticleDrawOnly(benchmark::State& _state)
{
    sParticleFrame frame;
    for (auto _ : _state)
        frame.draw();
    _state.SetItemsProcessed(_state.iterations() * std::int64_t(frame.emitter->getParticleCount()));
}

void BM_EmptyFrame(benchmark::State& _state)
{
    Bench::cBenchDevice bench;
    for (auto _ : _state)
    {
        bench.graphics().beginRender();
        bench.graphics().endRender();
    }
}

// For comparison: 10,000 sprites of 12 x 12 design pixels in one chunk.
void BM_SpriteFrame(benchmark::State& _state)
{
    Bench::cBenchDevice bench;
    std::vector<sSprite> sprites(10000);
    for (std::size_t i = 0; i < sprites.size(); ++i)
    {
        const Float x = Float(i % 100) * 8.0f, y = Float(i / 100) * 6.0f;
        sprites[i].corners[0].position = {x, y};
        sprites[i].corners[1].position = {x + 12, y};
        sprites[i].corners[2].position = {x, y + 12};
        sprites[i].corners[3].position = {x + 12, y + 12};
    }
    for (auto _ : _state)
    {
        bench.graphics().beginRender();
        for (const sSprite& sprite : sprites)
            bench.graphics().render(sprite, static_cast<cTexture*>(nullptr), 0, 0);
        bench.graphics().endRender();
    }
    _state.SetItemsProcessed(_state.iterations() * std::int64_t(sprites.size()));
}
} // namespace

BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleSimulateOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleDrawOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpriteFrame)->Unit(benchmark::kMicrosecond);
