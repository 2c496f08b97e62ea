/*
 * Steps cLogic::process() one frame at a time on a manual clock and checks which views, sleeping
 * tasks and hooks run, in what order, and how pausing, minimising, fading and deletion change
 * that. Probe views write to a journal; a test advances with frame() and compares take(), which
 * also empties the journal, so each comparison covers only the events since the last one. Views,
 * fades and queued deletions live in engine-wide registries rather than in the fixture, so
 * TearDown has to empty them before the next test. Views that die in the middle of a test write to
 * a local journal, which keeps their events apart from the others.
 */
#include "engine/loop/Logic.h"

#include "engine/base/Timer.h"
#include "engine/UI/Control.h"
#include "engine/UI/Scavenger.h"
#include "platform/mmtimer/Timer.h"
#include "platform/win/headless/Headless.h"
#include "platform/win/Window.h"
#include "tests/unit/engine/loop/LoopProbe.h"

#include <gtest/gtest.h>

#include <memory>

using Engine::cLogic;
using Engine::cView;
using TestSupport::cProbeView;
using Journal = std::vector<std::string>;

namespace
{
// The frame step on its own: the timer and the logic, no engine, no window, no graphics device.
class LogicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Platform::setWindowBackend(Platform::eWindowBackend::Headless);
        Platform::Headless::reset();
        Platform::setClock(&m_clock);
        m_timer = std::make_unique<Engine::cTimer>(10.0f, 60.0f);
        m_logic = std::make_unique<cLogic>();
    }
    void TearDown() override
    {
        // The views go first, while m_journal can still take their "deleted" events. A view that
        // is still queued for deletion leaves the queue when it is destroyed, so freeAll() then
        // finds only objects that the fixture does not own.
        m_views.clear();
        Engine::cScavenger::freeAll();
        m_logic.reset();
        m_timer.reset();
        // The platform was given a pointer to m_clock, a member of this fixture, so it must be
        // dropped before the fixture is destroyed.
        Platform::setClock(nullptr);
        Platform::Headless::reset();
    }
    // Moves the clock before the logic runs, so the step made by process() covers _ms
    // milliseconds. Without the advance the frame would see no time pass.
    void frame(std::uint32_t _ms = 16)
    {
        m_clock.advance(_ms);
        m_logic->process();
    }
    cProbeView& probe(const std::string& _name)
    {
        m_views.push_back(std::make_unique<cProbeView>(_name, m_journal));
        return *m_views.back();
    }
    Journal take()
    {
        Journal events;
        events.swap(m_journal);
        return events;
    }

    Platform::cManualClock m_clock{1000};
    std::unique_ptr<Engine::cTimer> m_timer;
    std::unique_ptr<cLogic> m_logic;
    // Declared before m_views so that it outlives them: each probe holds a reference to it and
    // writes to it from its destructor.
    Journal m_journal;
    std::vector<std::unique_ptr<cProbeView>> m_views;
};

// The post-process hook takes no argument, so it finds the journal through this pointer. A test
// must set it before the first frame that runs either function below, as neither checks it for
// null.
Journal* s_hookJournal = nullptr;
void recordPostProcess()
{
    s_hookJournal->push_back("post-process");
}
void recordSleeper(void*)
{
    s_hookJournal->push_back("sleeping task");
}

TEST_F(LogicTest, RunsTheWalksInOrderEachFrame)
{
    cProbeView& absolute = probe("a");
    absolute.absoluteEnable();
    probe("p").activate();
    s_hookJournal = &m_journal;
    m_logic->setPostProcess(&recordPostProcess);
    Engine::addSleepingTask(0.0f, &recordSleeper, nullptr);

    frame();
    EXPECT_EQ(take(), (Journal{"a.absolute", "p.process", "sleeping task", "post-process"}));
    frame();
    // The task of duration 0 fired once and is gone, while the post-process hook stays set and
    // runs again.
    EXPECT_EQ(take(), (Journal{"a.absolute", "p.process", "post-process"}));
}

TEST_F(LogicTest, ViewsAreWalkedInCreationOrder)
{
    // Sorting by name would give 1, 2, 3 and the order of enabling gives 2, 1, 3, so the expected
    // 3, 1, 2 can only come from the order of creation.
    cProbeView& third = probe("3");
    cProbeView& first = probe("1");
    cProbeView& second = probe("2");
    // Enabled in another order than made: the walk keeps the order of creation.
    second.activate();
    first.activate();
    third.activate();
    frame();
    EXPECT_EQ(take(), (Journal{"3.process", "1.process", "2.process"}));
}

TEST_F(LogicTest, ChangesDuringTheWalkWaitForItsEnd)
{
    cProbeView& quitter = probe("quitter");
    cProbeView& late = probe("late");
    cProbeView& flicker = probe("flicker");
    quitter.activate();
    flicker.activate();
    late.show();
    quitter.onProcess = [&](cProbeView& _self)
    {
        _self.disable();   // leaves the set; not called again in this walk
        late.enable();     // joins it; first processed next frame
        flicker.disable(); // removed and re-added within the walk: stays in
        flicker.enable();
    };
    frame();
    EXPECT_EQ(take(), (Journal{"quitter.process", "flicker.process"}));
    // Without the action the second frame changes nothing itself, so its result shows what the
    // first walk left behind. late comes before flicker there because it was made earlier,
    // although it joined the set later.
    quitter.onProcess = nullptr;
    frame();
    EXPECT_EQ(take(), (Journal{"late.process", "flicker.process"}));
    EXPECT_FALSE(Engine::UI::getProcessRegistry().views.count(&quitter));
}

TEST_F(LogicTest, AViewDisabledByAnEarlierOneInTheSameWalkIsSkipped)
{
    cProbeView& first = probe("first");
    cProbeView& second = probe("second");
    first.activate();
    second.activate();
    // A disable counts at once for a view whose turn has not come, whereas a view newly enabled
    // during a walk has to wait for the next frame.
    first.onProcess = [&](cProbeView&) { second.disable(); };
    frame();
    EXPECT_EQ(take(), (Journal{"first.process"}));
}

TEST_F(LogicTest, AViewDeletedDuringTheWalkIsNeverTouched)
{
    Journal journal;
    cProbeView& killer = probe("killer"); // made first: walked first
    // Held by a plain pointer because killer deletes it during the walk; in m_views it would be
    // deleted a second time. Its own journal leaves out "killer.process", so a "victim.process"
    // entry would mean that it was walked before its deletion.
    auto* victim = new cProbeView("victim", journal);
    killer.activate();
    victim->activate();
    killer.onProcess = [&](cProbeView&)
    {
        delete victim;
        victim = nullptr;
    };
    frame();
    EXPECT_EQ(journal, (Journal{"victim.deleted"}));
}

TEST_F(LogicTest, FadingViewsSkipProcessButNotAbsoluteProcess)
{
    cProbeView& view = probe("v");
    view.activate();
    view.absoluteEnable();
    view.hideTransparently(); // a fade starts: out of processing while it lasts
    view.showTransparently(); // turned back at once: still fading, from alpha 1
    frame(16);
    EXPECT_EQ(take(), (Journal{"v.absolute"}));
    EXPECT_TRUE(Engine::UI::getTransparenty().empty()); // alpha passed 1 in the first step
    frame(16);
    EXPECT_EQ(take(), (Journal{"v.absolute", "v.process"}));
}

TEST_F(LogicTest, AFadeEndsAfterTheWalkAndProcessResumesNextFrame)
{
    cProbeView& view = probe("v");
    view.show();
    view.hide();
    view.enable();
    view.showTransparently(); // from alpha 0 at 13.3 per second: five frames of 16 ms
    // Each frame adds about 13.3 x 0.016 = 0.21 to alpha, so four frames reach about 0.85 and the
    // fifth passes 1 at about 1.06.
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_EQ(take(), Journal{}); // fading: not processed
    EXPECT_LT(view.getViewAlpha(), 1.0f);
    frame(); // the step that reaches 1 still skips process; the view leaves the set after the walk
    EXPECT_GE(view.getViewAlpha(), 1.0f);
    EXPECT_TRUE(Engine::UI::getTransparenty().empty());
    EXPECT_EQ(take(), Journal{});
    frame();
    EXPECT_EQ(take(), (Journal{"v.process"}));
}

TEST_F(LogicTest, ADiscardingFadeDeletesTheViewAtTheEndOfTheFrame)
{
    Journal journal;
    auto* panel = new cProbeView("panel", journal);
    panel->activate();
    // At 100 per second a frame of 20 ms changes alpha by 2, more than the whole range from 1 to
    // 0, so one frame is enough to finish the fade.
    panel->setTranparencySpeed(100.0f);
    panel->discardTransparently();
    frame(20);
    // A single entry also shows that process() was not called: the view was already fading when
    // the walk began.
    EXPECT_EQ(journal, (Journal{"panel.deleted"}));
}

TEST_F(LogicTest, PausedFramesSkipTheUpdateButKeepTimeAndDeletions)
{
    probe("p").activate();
    int fired = 0;
    Engine::addSleepingTask(
        0.0f, [](void* _count) { ++*static_cast<int*>(_count); }, &fired);
    m_logic->setPaused(true);
    Journal deleted;
    DISCARD(new cProbeView("gone", deleted));
    const float before = m_timer->getTime();
    frame();
    EXPECT_EQ(take(), Journal{});
    EXPECT_EQ(fired, 0);
    EXPECT_GT(m_timer->getTime(), before);
    EXPECT_EQ(deleted, (Journal{"gone.deleted"}));

    // The logic is still paused here; this flag alone lets the update run. The sleeping task was
    // held back, not lost, and fires in this first running frame.
    m_logic->setKeepRunning(true); // keeps paused frames running
    frame();
    EXPECT_EQ(take(), (Journal{"p.process"}));
    EXPECT_EQ(fired, 1);
}

TEST_F(LogicTest, MinimisedFramesOnlyFreeDeletionsUnlessKeptRunning)
{
    probe("p").activate();
    m_logic->setMinimized(true);
    Journal deleted;
    DISCARD(new cProbeView("gone", deleted));
    const float before = m_timer->getTime();
    frame();
    EXPECT_EQ(deleted, (Journal{"gone.deleted"}));
    EXPECT_EQ(m_timer->getTime(), before); // no timer step
    EXPECT_EQ(take(), Journal{});

    // Either flag is enough by itself to run a full frame while minimised. Each is cleared again
    // after its turn, so the second pass does not depend on the first flag.
    for (auto flag : {&cLogic::setKeepRunning, &cLogic::setRedraw})
    {
        (m_logic.get()->*flag)(true);
        frame();
        EXPECT_EQ(take(), (Journal{"p.process"}));
        (m_logic.get()->*flag)(false);
    }
}

TEST_F(LogicTest, FrameRateReadsZeroUntilTheFirstSampleAndFallsToZeroWhilePaused)
{
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(m_logic->getFps(), 0.0f);
        frame(16); // 12 x 16 ms = 0.192 s: not past 0.2 s yet
    }
    frame(16);
    // Thirteen frames in 13 x 16 = 208 ms make 62.5 per second. The tolerance of 0.5 still tells
    // this from twelve counted frames, which would give about 57.7.
    EXPECT_NEAR(m_logic->getFps(), 13.0f / 0.208f, 0.5f);
    m_logic->setPaused(true);
    // 20 x 16 = 320 ms is longer than the 0.2 s of one sample, so a sample made up of paused
    // frames alone is completed.
    for (int i = 0; i < 20; ++i)
        frame(16);
    EXPECT_EQ(m_logic->getFps(), 0.0f);
}

int s_pauses = 0, s_resumes = 0;
TEST_F(LogicTest, PauseAndResumeHandlersRunOnChangesOnly)
{
    s_pauses = s_resumes = 0;
    m_logic->setPauseHandler([] { ++s_pauses; });
    m_logic->setResumeHandler([] { ++s_resumes; });
    // Starting from running, the calls give pause, no change, resume, no change, pause: two pauses
    // and one resume.
    for (bool paused : {true, true, false, false, true})
        m_logic->setPaused(paused);
    EXPECT_EQ(s_pauses, 2);
    EXPECT_EQ(s_resumes, 1);
    EXPECT_TRUE(m_logic->isPaused());
}

int s_exitRequests = 0;
TEST_F(LogicTest, ACloseRequestAsksTheExitHandlerOrQuits)
{
    Platform::MSG message;
    s_exitRequests = 0;
    // A handler that returns false refuses the exit, so no quit message may be waiting after the
    // request.
    m_logic->setExitHandler(
        []
        {
            ++s_exitRequests;
            return false;
        });
    m_logic->requestExit();
    EXPECT_EQ(s_exitRequests, 1);
    EXPECT_FALSE(Platform::PeekMessage(&message, nullptr, 0, 0, Platform::PM_REMOVE));

    m_logic->setExitHandler(nullptr);
    m_logic->requestExit();
    // An assertion rather than an expectation, because message is filled in only when a message
    // was there to take.
    ASSERT_TRUE(Platform::PeekMessage(&message, nullptr, 0, 0, Platform::PM_REMOVE));
    EXPECT_EQ(message.message, Platform::WM_QUIT);
}

TEST_F(LogicTest, ControlsOfEqualDepthKeepAStableDrawOrder)
{
    std::vector<std::unique_ptr<Engine::cControl>> controls;
    for (float deep : {2.0f, 1.0f, 2.0f, 0.0f, 1.0f})
    {
        controls.push_back(std::make_unique<Engine::cControl>());
        controls.back()->setDeep(deep);
        controls.back()->show();
    }
    // Lower depth comes first and equal depths keep their order of creation: 0.0 is index 3, 1.0
    // is indices 1 and 4, 2.0 is indices 0 and 2.
    std::vector<Engine::cControl*> expected = {controls[3].get(), controls[1].get(), controls[4].get(),
                                               controls[0].get(), controls[2].get()};
    // Repeated because a sort that is not stable could swap equal depths from one frame to the
    // next.
    for (int i = 0; i < 3; ++i)
    {
        Engine::drawRootViews();
        EXPECT_EQ(Engine::UI::getDrawList(), expected);
    }
    // Hiding takes the control out of the draw list at once, without another drawRootViews() call.
    controls[3]->hide();
    EXPECT_EQ(Engine::UI::getDrawList().size(), 4u);
}
} // namespace
