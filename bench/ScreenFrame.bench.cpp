// The CPU cost of the views' share of one frame on a screen of 500 controls, half of them buttons:
// the hover pass over the buttons, the per-frame step of every enabled view (the pictures play their
// frame animation, so their quads are rebuilt each frame), and the draw list sorted and written into
// the sprite batcher. The device's own frame (clear, scene walk, draw calls) is left out of the
// figure: bench-sprite-batching measures it.
#include "bench/BenchDevice.h"
#include "engine/base/LogicState.h"
#include "engine/base/Timer.h"
#include "engine/loop/Logic.h"
#include "engine/UI/Back.h"
#include "engine/UI/Button.h"
#include "engine/UI/Registry.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Engine;

namespace
{
// The cursor the hover pass reads, moved by the benchmark.
class cBenchLogicState : public iLogicState
{
public:
    const Vector2& getCursorPos() const override { return cursor; }
    Bool isKeepRunning() const override { return true; }
    Float getFps() const override { return 60.0f; }
    Vector2 cursor{};
};

// 25 rows of 20 cells of 32 x 24 units; every other cell a button, the rest animated pictures.
void buildScreen(cBack& _screen, int _views)
{
    for (int i = 0; i < _views; ++i)
    {
        cPicture* view = i % 2 ? static_cast<cPicture*>(new cAnimButton(&_screen)) : new cPicture(&_screen);
        view->setPosition({16.0f + Float(i % 20) * 32.0f, 12.0f + Float(i / 20) * 24.0f});
        view->setSize({30, 22});
        view->setDeep(Float(i % 7));
        view->anim_columns = 4;
        view->frames_count = 4;
        view->PlayAnimation = i % 2 == 0;
        if (auto* button = dynamic_cast<cAnimButton*>(view))
        {
            button->m_frameHover = 1;
            button->m_framePressed = 2;
        }
        view->show();
        view->enable();
    }
    _screen.show();
    _screen.enable();
}

void BM_ScreenFrameStep(benchmark::State& _state)
{
    Bench::cBenchDevice bench;
    cGraphics& graphics = bench.graphics();
    cBenchLogicState logic;
    cTimer timer;
    cBack screen;
    const int views = int(_state.range(0));
    buildScreen(screen, views);
    UI::VIEW_LIST walk;
    int frame = 0;
    for (auto _ : _state)
    {
        _state.PauseTiming();
        bench.clock().advance(16);
        timer.update();
        graphics.beginRender();
        _state.ResumeTiming();

        // The cursor sweeps the screen, so buttons enter and leave the hover state every frame.
        logic.cursor = {Float(frame * 7 % 640), Float(frame * 5 % 600)};
        ++frame;
        cButtonPrototype::Process();
        UI::sProcessRegistry& processing = UI::getProcessRegistry();
        walk.assign(processing.views.begin(), processing.views.end());
        processing.walking = true;
        for (cView* view : walk)
            view->process();
        UI::applyPendingProcess();
        drawRootViews();

        _state.PauseTiming();
        graphics.endRender();
        _state.ResumeTiming();
    }
    _state.SetItemsProcessed(_state.iterations() * views);
    _state.counters["drawn"] = Float(UI::getDrawList().size());
}
} // namespace

BENCHMARK(BM_ScreenFrameStep)->Arg(500)->Unit(benchmark::kMicrosecond);
