/*
 * Checks deferred deletion and sleeping tasks, the two kinds of work that the engine puts off to a
 * later point in the frame. Discarding records an object together with the place of the call, and
 * cScavenger::freeAll() later deletes what was recorded; journals count the deletions, and
 * cView::isValid() tells whether a view still lives, even for a pointer already deleted. Sleeping
 * tasks measure their wait with the engine timer, so the fixture updates the timer before it
 * processes them. The queue and the task set are shared by the whole process, so a test must not
 * leave entries behind.
 */
#include "engine/UI/Scavenger.h"

#include "engine/base/Timer.h"
#include "engine/UI/View.h"
#include "platform/mmtimer/Timer.h"
#include "tests/unit/engine/loop/LoopProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using Engine::cScavenger;
using Engine::cView;
using TestSupport::cProbeView;

namespace
{
int count(const std::vector<std::string>& _journal, const std::string& _event)
{
    return static_cast<int>(std::count(_journal.begin(), _journal.end(), _event));
}

TEST(Discard, ANullObjectThrowsTheTextDiscard)
{
    try
    {
        // The exception is a plain C string without the place that was passed in, so it has to be
        // caught as const char*.
        Engine::discard(nullptr, "here.cpp1");
        FAIL() << "no exception";
    }
    catch (const char* text)
    {
        EXPECT_STREQ(text, "discard");
    }
}

TEST(Discard, TheObjectLivesUntilTheFreeingAndIsDeletedOnce)
{
    std::vector<std::string> journal;
    auto* panel = new cProbeView("panel", journal);
    DISCARD(panel);
    DISCARD(panel); // twice: recorded once, under the later place
    ASSERT_EQ(Engine::getDeferredDeletions().size(), 1u);
    // Only the file name is looked for, so moving the DISCARD calls within the file does not break
    // the test.
    EXPECT_NE(Engine::getDeferredDeletions().begin()->second.find("Scavenger.test.cpp"), std::string::npos);
    EXPECT_TRUE(cView::isValid(panel));

    cScavenger::freeAll();
    EXPECT_FALSE(cView::isValid(panel));
    EXPECT_EQ(count(journal, "panel.deleted"), 1);
    EXPECT_TRUE(Engine::getDeferredDeletions().empty());
    cScavenger::freeAll(); // nothing left: nothing happens
    EXPECT_EQ(count(journal, "panel.deleted"), 1);
}

TEST(Discard, AParentAndItsChildDiscardedTogetherAreEachDeletedOnce)
{
    std::vector<std::string> journal;
    auto* parent = new cProbeView("parent", journal);
    auto* child = new cProbeView("child", journal, parent);
    auto* other = new cProbeView("other", journal, parent);
    DISCARD(child);
    DISCARD(parent);
    // Deleting the parent also deletes its children, so a child that is still queued must leave
    // the queue then, or it would be deleted twice.
    cScavenger::freeAll();
    EXPECT_EQ(count(journal, "parent.deleted"), 1);
    EXPECT_EQ(count(journal, "child.deleted"), 1);
    EXPECT_EQ(count(journal, "other.deleted"), 1); // not queued: dies with its parent
    EXPECT_FALSE(cView::isValid(other));
}

TEST(Discard, AViewDeletedDirectlyLeavesTheQueue)
{
    std::vector<std::string> journal;
    auto* view = new cProbeView("view", journal);
    DISCARD(view);
    // The destruction has to remove the queue entry; otherwise freeAll() would delete a dangling
    // pointer.
    delete view;
    EXPECT_TRUE(Engine::getDeferredDeletions().empty());
    cScavenger::freeAll();
    EXPECT_EQ(count(journal, "view.deleted"), 1);
}

// A queued view whose destructor deletes another queued view that is not its child.
class cOwnerView : public cProbeView
{
public:
    using cProbeView::cProbeView;
    // This body runs before the base destructor, so partner is gone before "owner.deleted" is
    // written. A null partner is harmless to delete.
    ~cOwnerView() noexcept(false) override { delete partner; }
    cView* partner = nullptr;
};

TEST(Discard, AQueuedViewDeletedByAnEarlierDestructorIsNotDeletedAgain)
{
    std::vector<std::string> journal;
    auto* owner = new cOwnerView("owner", journal); // made first: freed first
    owner->partner = new cProbeView("partner", journal);
    // Queued in the reverse of the order of creation, yet owner is still freed first, so partner
    // is deleted while its own entry is waiting in the queue.
    DISCARD(owner->partner);
    DISCARD(owner);
    cScavenger::freeAll();
    EXPECT_EQ(count(journal, "owner.deleted"), 1);
    EXPECT_EQ(count(journal, "partner.deleted"), 1);
}

TEST(Discard, ViewsDiscardedByADestructorDuringTheFreeingWaitForTheNextOne)
{
    std::vector<std::string> journal;
    auto* later = new cProbeView("later", journal);
    struct cDiscardingView : cView
    {
        cView* other = nullptr;
        ~cDiscardingView() noexcept(false) override { DISCARD(other); }
    };
    auto* first = new cDiscardingView;
    first->other = later;
    DISCARD(first);
    // Deletes first, whose destructor queues later. This freeing does not go on to the new entry;
    // the second call does.
    cScavenger::freeAll();
    EXPECT_TRUE(cView::isValid(later));
    cScavenger::freeAll();
    EXPECT_FALSE(cView::isValid(later));
}

TEST(Discard, AThrowingDestructorNamesThePlaceOfItsDiscard)
{
    struct cFaultyView : cView
    {
        // Destructors do not let exceptions out by default; without noexcept(false) the throw
        // would end the program.
        ~cFaultyView() noexcept(false) override { throw std::string("broken panel"); }
    };
    auto* faulty = new cFaultyView;
    // Called directly rather than through DISCARD, so that the place is a fixed text that can be
    // compared exactly.
    Engine::discard(faulty, "Panel.cpp42");
    try
    {
        cScavenger::freeAll();
        FAIL() << "no exception";
    }
    catch (const Engine::cString& text)
    {
        // The destructor's text comes first, then the recorded place, then a blank line and the
        // name of the function that was freeing.
        EXPECT_EQ(text, "broken panel\nPanel.cpp42\n\ncScavenger::freeAll()");
    }
    // The view's own bookkeeping ran before the throw: nothing stays queued.
    Engine::getDeferredDeletions().clear();
}

class SleepingTaskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Platform::setClock(&m_clock);
        m_timer = std::make_unique<Engine::cTimer>(10.0f, 200.0f);
    }
    void TearDown() override
    {
        // Walks a copy, because removeSleepingTask() changes the set being read. The returned
        // owner is dropped at once, which deletes the task.
        for (Engine::cSleepingTask* task :
             std::vector<Engine::cSleepingTask*>(Engine::getSleepingTasks().begin(), Engine::getSleepingTasks().end()))
            Engine::removeSleepingTask(task);
        m_timer.reset();
        Platform::setClock(nullptr);
    }
    void frame(std::uint32_t _ms)
    {
        // The order matters: the clock moves, the timer takes in the step, and only then can the
        // tasks see that time has passed.
        m_clock.advance(_ms);
        m_timer->update();
        Engine::processSleepingTasks();
    }

    Platform::cManualClock m_clock{1000};
    std::unique_ptr<Engine::cTimer> m_timer;
};

void countFire(void* _counter)
{
    ++*static_cast<int*>(_counter);
}

TEST_F(SleepingTaskTest, FiresOnceOnTheFirstFrameItsScaledTimeReachesItsDuration)
{
    int zero = 0, later = 0;
    Engine::addSleepingTask(0.0f, &countFire, &zero);
    Engine::addSleepingTask(0.1f, &countFire, &later);
    frame(50);
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(later, 0);
    // 50 + 50 ms reaches the 0.1 s exactly, and reaching it is enough. The third frame shows that
    // a finished task does not fire again.
    frame(50);
    EXPECT_EQ(later, 1);
    frame(50);
    EXPECT_EQ(zero + later, 2);
    EXPECT_TRUE(Engine::getSleepingTasks().empty());
}

TEST_F(SleepingTaskTest, TimeScaleShortensTheWait)
{
    int fired = 0;
    m_timer->setTimeScale(100.0f);
    Engine::addSleepingTask(1.0f, &countFire, &fired);
    frame(5);
    EXPECT_EQ(fired, 0); // 0.5 s of scaled time
    frame(5);
    EXPECT_EQ(fired, 1); // after 0.01 s of real time
}

TEST_F(SleepingTaskTest, ATaskWithoutCallbackStillFinishes)
{
    // With no callback there is nothing to call, but the task must still leave the set instead of
    // staying there for good.
    Engine::addSleepingTask(0.0f, nullptr, nullptr);
    frame(10);
    EXPECT_TRUE(Engine::getSleepingTasks().empty());
}

Engine::cSleepingTask* s_victim = nullptr;
void removeVictim(void*)
{
    Engine::removeSleepingTask(s_victim); // deletes it: the walk must not touch it afterwards
}

TEST_F(SleepingTaskTest, ACallbackMayRemoveAnotherTaskAndAddANewOne)
{
    int fired = 0;
    Engine::addSleepingTask(0.0f, &removeVictim, nullptr);
    s_victim = Engine::addSleepingTask(0.0f, &countFire, &fired);
    // Passes its own argument on to the new task, so both it and the removed task would count into
    // fired. A task added during the walk is still reached by it, unlike a view enabled during a
    // walk.
    Engine::addSleepingTask(
        0.0f, [](void* _counter) { Engine::addSleepingTask(0.0f, &countFire, _counter); }, &fired);
    frame(10);
    EXPECT_EQ(fired, 1); // the task added during the walk fired in it; the removed one never did
    EXPECT_TRUE(Engine::getSleepingTasks().empty());
}

TEST_F(SleepingTaskTest, RemovingATaskHandsItBackUnrun)
{
    int fired = 0;
    Engine::cSleepingTask* task = Engine::addSleepingTask(0.0f, &countFire, &fired);
    std::unique_ptr<Engine::cSleepingTask> taken = Engine::removeSleepingTask(task);
    EXPECT_EQ(taken.get(), task);
    // The task is still alive, as taken owns it, but it is no longer in the set, so a second
    // removal returns null.
    EXPECT_EQ(Engine::removeSleepingTask(task), nullptr);
    frame(10);
    EXPECT_EQ(fired, 0);
}
} // namespace
