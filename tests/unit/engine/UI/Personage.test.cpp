/*
 * Checks when a cPersonage calls its task's callbacks and when it deletes the task. Each
 * cLoggedTask writes its start and finish to s_log, counts its destruction in s_deleted and draws
 * its step results from s_steps. The fixture clears all three before each test, so the expected
 * logs and counts start from nothing. Captureless callbacks reach the holder through s_holder,
 * which a test must set before its callbacks run.
 */
#include "engine/UI/Personage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::cPersonage;
using Engine::cTask;

namespace
{
std::vector<std::string> s_log;
int s_deleted = 0;

int s_steps = 0;

// The callbacks' data is the task's name, which outlives the task (the task is gone when it finishes).
struct cLoggedTask : cTask
{
    explicit cLoggedTask(const char* _name) : name(_name)
    {
        // The cast only fits the void pointer of the task; the callbacks read the text and never
        // write to it.
        data = const_cast<char*>(_name);
        onStart = [](void* _name) { s_log.push_back(std::string("start ") + static_cast<const char*>(_name)); };
        onFinish = [](void* _name) { s_log.push_back(std::string("finish ") + static_cast<const char*>(_name)); };
        // False on odd calls and true on even ones, so a task that starts with s_steps at 0
        // survives its first process() and ends in its second.
        onProcess = [](void*) { return ++s_steps % 2 == 0; };
    }
    ~cLoggedTask() override { ++s_deleted; }
    std::string name;
};

class PersonageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_log.clear();
        s_deleted = 0;
        s_steps = 0;
    }
};

TEST_F(PersonageTest, ATaskStartsRunsUntilDoneAndFinishesAfterItIsGone)
{
    cPersonage holder;
    auto* task = new cLoggedTask("walk");
    // Replaces the logging callback: s_deleted is already 1 here only if the destructor ran before
    // the finish callback.
    task->onFinish = [](void*) { s_log.push_back(s_deleted == 1 ? "finish after delete" : "finish before delete"); };
    holder.setTask(task);
    holder.process();
    EXPECT_EQ(holder.getTask(), task);
    holder.process();
    EXPECT_EQ(holder.getTask(), nullptr);
    EXPECT_EQ(s_log, (std::vector<std::string>{"start walk", "finish after delete"}));
}

// The finish callback starts the next task of a chain.
cPersonage* s_holder = nullptr;

TEST_F(PersonageTest, AFinishCallbackChainsTheNextTask)
{
    cPersonage holder;
    s_holder = &holder;
    auto* first = new cLoggedTask("first");
    first->onFinish = [](void*) { s_holder->setTask(new cLoggedTask("second")); };
    holder.setTask(first);
    holder.finishTask();
    ASSERT_NE(holder.getTask(), nullptr);
    EXPECT_EQ(static_cast<cLoggedTask*>(holder.getTask())->name, "second");
    EXPECT_EQ(s_log, (std::vector<std::string>{"start first", "start second"}));
}

TEST_F(PersonageTest, AStepThatReplacesItsTaskEndsTheNewOne)
{
    cPersonage holder;
    s_holder = &holder;
    auto* first = new cLoggedTask("first");
    first->onProcess = [](void*)
    {
        s_holder->setTask(new cLoggedTask("second"));
        return true;
    };
    holder.setTask(first);
    holder.process();
    // The true result ends whatever task is held when the step returns. That is "second", since
    // setTask() had already deleted "first" without finishing it.
    EXPECT_EQ(holder.getTask(), nullptr);
    EXPECT_EQ(s_log, (std::vector<std::string>{"start first", "start second", "finish second"}));
    EXPECT_EQ(s_deleted, 2);
}

TEST_F(PersonageTest, ReplacingOrDroppingATaskFinishesNothing)
{
    {
        cPersonage holder;
        holder.setTask(new cLoggedTask("a"));
        holder.setTask(nullptr);
        EXPECT_EQ(s_deleted, 1);
        // Left in place on purpose: the holder's destructor at the end of this block deletes "b",
        // again without a finish.
        holder.setTask(new cLoggedTask("b"));
    }
    EXPECT_EQ(s_deleted, 2);
    EXPECT_EQ(s_log, (std::vector<std::string>{"start a", "start b"}));
}

TEST_F(PersonageTest, ATaskWithoutAStepStaysAndAKeptTaskIsDetachedUndeleted)
{
    cPersonage holder;
    auto* idle = new cLoggedTask("idle");
    idle->onProcess = nullptr;
    holder.setTask(idle);
    holder.process();
    // With no step callback even an explicit finish leaves the task where it is.
    holder.finishTask();
    EXPECT_EQ(holder.getTask(), idle);

    cLoggedTask kept("kept");
    // This task lives on the stack, so the holder must let go of it without deleting it.
    kept.keep = true;
    holder.setTask(&kept);
    holder.finishTask();
    EXPECT_EQ(holder.getTask(), nullptr);
    EXPECT_EQ(s_deleted, 1); // only the idle task, when it was replaced
}
} // namespace
