/*
 * Checks what happens to running tasks when their control is copied, disabled, destroyed or
 * processed through its animated base. Probe tasks write each start, process, finish and deletion
 * to the fixture's log, and the expected order of those entries shows which control ran what and
 * when.
 */
#include "src/Common/AnimatedControl.h"

#include "tests/unit/src/Common/AnimationFixture.h"

#include "engine/UI/Button.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/TextLine.h"

#include <gtest/gtest.h>

using TestSupport::cProbeTask;
using Strings = std::vector<std::string>;

namespace
{
class AnimatedControl : public TestSupport::cAnimationTest
{
};

void neverCalledControl(void*)
{
    ADD_FAILURE() << "a destroyed control's task called back";
}

TEST_F(AnimatedControl, ACopyOfABusyControlStartsIdleAndItsTasksLeaveThePrototypeAlone)
{
    // A count of -1 never ends, so the prototype is still busy when copied and its task's deletion
    // is absent from the log below.
    picture->startAnimation(new cProbeTask("prototype", -1, log));
    auto* copy = new cAnimatedControl<Engine::cPicture>(*picture);
    EXPECT_FALSE(copy->isAnimated());
    copy->show();
    copy->enable();
    copy->startAnimation(new cProbeTask("copy", 1, log));
    frame();
    EXPECT_EQ(log.events, (Strings{"prototype start", "copy start", "frame 1", "prototype process", "copy process",
                                   "copy finish", "copy deleted"}));
    delete copy;
}

TEST_F(AnimatedControl, ADisabledControlHoldsItsTasksWhereTheyStand)
{
    // Needs two processed frames: frame 1 gives the first, frames 2 and 3 pass while disabled, and
    // frame 4 gives the second and ends it.
    picture->startAnimation(new cProbeTask("a", 2, log));
    frame();
    picture->disable();
    frame();
    frame();
    picture->enable();
    frame();
    EXPECT_EQ(log.events, (Strings{"a start", "frame 1", "a process", "frame 2", "frame 3", "frame 4", "a process",
                                   "a finish", "a deleted"}));
}

TEST_F(AnimatedControl, DestroyingABusyControlCallsNoFinish)
{
    auto* text = new cAnimatedControl<Engine::cTextLine>(nullptr);
    text->startAnimation((new cProbeTask("a", 1, log))->setFinishCallback(&neverCalledControl, nullptr));
    delete text;
    auto* pyro = new cAnimatedControl<Engine::cPyroEffect>(nullptr);
    // The delay has not run out at the delete, so b logs a deletion but no start.
    pyro->startAnimation((new cProbeTask("b", 1, log))->setDelay(1.0f));
    delete pyro;
    EXPECT_EQ(log.events, (Strings{"a start", "a deleted", "b deleted"}));
}

TEST_F(AnimatedControl, ACallThroughTheAnimatedObjectRunsTheControlsOwnStepFirst)
{
    static int steps = 0;
    picture->m_onProcess = [](Engine::cView*) { ++steps; };
    picture->startAnimation(new cProbeTask("a", 1, log));
    cAnimatedObject& object = *picture;
    // One direct pass ends the one-frame task, so no engine frame is stepped.
    object.process();
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(picture->isAnimated());
}
} // namespace
