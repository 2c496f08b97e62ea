#include "src/Common/AnimatedObject.h"

#include "tests/unit/src/Common/AnimationFixture.h"

#include <gtest/gtest.h>

using TestSupport::cProbeTask;
using TestSupport::sEventLog;
using Strings = std::vector<std::string>;

namespace
{
class AnimatedObject : public TestSupport::cAnimationTest
{
};

sEventLog* s_log = nullptr;
cAnimatedObject* s_owner = nullptr;

void logFinish(void* _name)
{
    s_log->add(std::string(static_cast<const char*>(_name)) + " callback, animated " +
               (s_owner->isAnimated() ? "yes" : "no"));
}

TEST_F(AnimatedObject, ATaskWithoutDelayStartsAtOnceAndIsProcessedFromTheNextFrame)
{
    picture->startAnimation(new cProbeTask("a", 2, log));
    log.add("started");
    EXPECT_TRUE(picture->isAnimated());
    frame();
    frame();
    frame();
    EXPECT_EQ(log.events, (Strings{"a start", "started", "frame 1", "a process", "frame 2", "a process", "a finish",
                                   "a deleted", "frame 3"}));
    EXPECT_FALSE(picture->isAnimated());
}

TEST_F(AnimatedObject, ADelayOfHalfASecondInFramesOfAFifthStartsInTheThirdAndRunsFromTheFourth)
{
    picture->startAnimation((new cProbeTask("a", 1, log))->setDelay(0.5f));
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_EQ(log.events,
              (Strings{"frame 1", "frame 2", "frame 3", "a start", "frame 4", "a process", "a finish", "a deleted"}));
}

TEST_F(AnimatedObject, TasksEndingInOneFrameFinishInListOrderAfterAllWereProcessed)
{
    s_log = &log;
    s_owner = picture;
    static const char a[] = "a", b[] = "b";
    picture->startAnimation((new cProbeTask("a", 1, log))->setFinishCallback(&logFinish, const_cast<char*>(a)));
    picture->startAnimation(new cProbeTask("long", 3, log));
    picture->startAnimation((new cProbeTask("b", 1, log))->setFinishCallback(&logFinish, const_cast<char*>(b)));
    log.events.clear();
    frame();
    EXPECT_EQ(log.events, (Strings{"frame 1", "a process", "long process", "b process", "a finish",
                                   "a callback, animated yes", "b finish", "b callback, animated yes", "a deleted",
                                   "b deleted"}));
    log.events.clear();
    frame();
    frame();
    // Inside the last task's callback the object is no longer animated.
    EXPECT_EQ(log.events, (Strings{"frame 2", "long process", "frame 3", "long process", "long finish",
                                   "long deleted"}));
}

void startFollowUp(void*)
{
    s_log->add("follow-up started");
    s_owner->startAnimation(new cProbeTask("next", 1, *s_log));
    s_log->add(std::string("animated ") + (s_owner->isAnimated() ? "yes" : "no"));
}

// The last task's finish callback already sees the object still: a callback that starts the next
// animation only when none runs can rely on it.
TEST_F(AnimatedObject, TheLastTasksFinishCallbackSeesNothingAnimated)
{
    s_log = &log;
    s_owner = picture;
    static const char a[] = "a";
    picture->startAnimation((new cProbeTask("a", 1, log))->setFinishCallback(&logFinish, const_cast<char*>(a)));
    log.events.clear();
    frame();
    EXPECT_EQ(log.events, (Strings{"frame 1", "a process", "a finish", "a callback, animated no", "a deleted"}));
}

// A copy (an effect made from its prototype) starts with no tasks: it runs none of the prototype's, and
// each deletes only its own.
TEST_F(AnimatedObject, ACopyRunsNoneOfItsPrototypesTasks)
{
    picture->startAnimation(new cProbeTask("a", -1, log));
    {
        cAnimatedControl<Engine::cPicture> copy(*picture);
        EXPECT_FALSE(copy.isAnimated());
        EXPECT_TRUE(picture->isAnimated());
        log.events.clear();
        copy.cAnimatedObject::process();
        EXPECT_TRUE(log.events.empty());
        copy.startAnimation(new cProbeTask("b", -1, log));
    }
    EXPECT_EQ(log.events, (Strings{"b start", "b deleted"}));
    EXPECT_TRUE(picture->isAnimated());
    frame();
    EXPECT_EQ(log.events.back(), "a process");
}

TEST_F(AnimatedObject, ATaskStartedFromAFinishCallbackIsProcessedFromTheNextFrame)
{
    s_log = &log;
    s_owner = picture;
    picture->startAnimation((new cProbeTask("a", 1, log))->setFinishCallback(&startFollowUp, nullptr));
    log.events.clear();
    frame();
    frame();
    EXPECT_EQ(log.events, (Strings{"frame 1", "a process", "a finish", "follow-up started", "next start",
                                   "animated yes", "a deleted", "frame 2", "next process", "next finish",
                                   "next deleted"}));
}

void neverCalled(void*)
{
    ADD_FAILURE() << "a stopped task called back";
}

TEST_F(AnimatedObject, StopsDeleteWithoutAnyCallback)
{
    cAnimatedObject idle;
    idle.stopAllAnimations();
    idle.stopAnimation(nullptr);
    idle.startAnimation(nullptr);
    EXPECT_FALSE(idle.isAnimated());

    auto* waiting = new cProbeTask("waiting", 1, log);
    waiting->setStartCallback(&neverCalled, nullptr)->setFinishCallback(&neverCalled, nullptr)->setDelay(1.0f);
    picture->startAnimation(waiting);
    picture->startAnimation((new cProbeTask("running", -1, log))->setFinishCallback(&neverCalled, nullptr));
    picture->startAnimation((new cProbeTask("other", -1, log))->setFinishCallback(&neverCalled, nullptr));
    frame();
    picture->stopAnimation(waiting);
    idle.stopAnimation(new cProbeTask("never started", 1, log)); // not held: deleted all the same
    picture->stopAllAnimations();
    EXPECT_FALSE(picture->isAnimated());
    frame();
    EXPECT_EQ(log.events, (Strings{"running start", "other start", "frame 1", "running process", "other process",
                                   "waiting deleted", "never started deleted", "running deleted", "other deleted",
                                   "frame 2"}));
}

TEST_F(AnimatedObject, DestroyingTheOwnerDeletesItsTasksWithoutFinishing)
{
    {
        cAnimatedObject owner;
        owner.startAnimation((new cProbeTask("a", 1, log))->setFinishCallback(&neverCalled, nullptr));
        owner.startAnimation((new cProbeTask("b", 1, log))->setDelay(1.0f)->setStartCallback(&neverCalled, nullptr));
    }
    EXPECT_EQ(log.events, (Strings{"a start", "a deleted", "b deleted"}));
}

void stopAllOfOwner(void*)
{
    s_log->add("stopping all");
    s_owner->stopAllAnimations();
    s_log->add(std::string("animated ") + (s_owner->isAnimated() ? "yes" : "no"));
}

void stopLater(void* _task)
{
    s_owner->stopAnimation(static_cast<cAnimationTask*>(_task));
}

// A finish callback that stops its owner's tasks while other tasks of the same frame still wait for their
// finish: those never finish, and each is deleted once, after the frame's pass.
TEST_F(AnimatedObject, StopsFromAFinishCallbackNeverFinishOrDeleteTasksThePassStillHolds)
{
    s_log = &log;
    s_owner = picture;
    picture->startAnimation((new cProbeTask("a", 1, log))->setFinishCallback(&stopAllOfOwner, nullptr));
    picture->startAnimation((new cProbeTask("b", 1, log))->setFinishCallback(&neverCalled, nullptr));
    picture->startAnimation(new cProbeTask("c", -1, log));
    log.events.clear();
    frame();
    EXPECT_EQ(log.events, (Strings{"frame 1", "a process", "b process", "c process", "a finish", "stopping all",
                                   "animated no", "a deleted", "b deleted", "c deleted"}));
    EXPECT_FALSE(picture->isAnimated());

    // One task stops another, not yet processed in this frame, from its start callback inside the
    // walk; the stopped one is skipped and still deleted once.
    log.events.clear();
    auto* victim = new cProbeTask("victim", 1, log);
    auto* killer = new cProbeTask("killer", 1, log);
    killer->setStartCallback(&stopLater, victim)->setDelay(0.1f);
    picture->startAnimation(killer);
    picture->startAnimation(victim);
    frame();
    EXPECT_EQ(log.events, (Strings{"victim start", "frame 2", "killer start", "victim deleted"}));
    frame();
    EXPECT_EQ(log.events.back(), "killer deleted");
}

cAnimatedControl<Engine::cPicture>* s_doomed = nullptr;

void deleteOwner(void* _name)
{
    s_log->add(std::string(static_cast<const char*>(_name)) + " deletes its owner");
    delete s_doomed;
    s_doomed = nullptr;
}

// A callback that deletes the object running it (an effect deleted when its flight ends) ends the frame's
// pass there: every task is deleted once, the task whose callback ran last, and nothing of the deleted
// object is touched afterwards (the sanitizers see to that). Once from a finish callback with another
// ended task still waiting for its finish, once from the start callback of a task whose delay ran out.
TEST_F(AnimatedObject, ACallbackThatDeletesItsOwnerEndsThePass)
{
    s_log = &log;
    static const char a[] = "a", late[] = "late";
    struct sCase
    {
        const char* name;
        bool fromStart;
        std::vector<std::string> events;
    } cases[] = {
        {"finish", false, {"a process", "b process", "c process", "a finish", "a deletes its owner", "b deleted",
                           "c deleted", "a deleted"}},
        {"start", true, {"c process", "late start", "late deletes its owner", "c deleted", "late deleted"}},
    };
    frame(); // the frame time the direct passes below take
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_doomed = new cAnimatedControl<Engine::cPicture>(nullptr);
        s_doomed->show();
        s_doomed->enable();
        if (c.fromStart)
        {
            s_doomed->startAnimation(new cProbeTask("c", -1, log));
            s_doomed->startAnimation(
                (new cProbeTask("late", 1, log))->setDelay(0.1f)->setStartCallback(&deleteOwner, const_cast<char*>(late)));
        }
        else
        {
            s_doomed->startAnimation((new cProbeTask("a", 1, log))->setFinishCallback(&deleteOwner, const_cast<char*>(a)));
            s_doomed->startAnimation((new cProbeTask("b", 1, log))->setFinishCallback(&neverCalled, nullptr));
            s_doomed->startAnimation(new cProbeTask("c", -1, log));
        }
        log.events.clear();
        s_doomed->cAnimatedObject::process();
        EXPECT_EQ(s_doomed, nullptr);
        EXPECT_EQ(log.events, c.events);
        delete s_doomed;
    }
}

TEST(AnimationTask, HideSelfHidesALiveViewAndIgnoresADestroyedOne)
{
    auto* view = new Engine::cView(nullptr);
    view->show();
    cAnimationTask::hideSelfCallback(view);
    EXPECT_FALSE(view->isVisible());
    delete view;
    cAnimationTask::hideSelfCallback(view); // no longer alive: nothing happens
}
} // namespace
