/*
 * Puts off two kinds of work to set points of the frame: deleting views and firing timed
 * callbacks. discard queues a view under its creation order, and freeAll later detaches and
 * deletes what is queued. Sleeping tasks sit in a set ordered by sequence number, gather frame
 * time in processSleepingTasks and are deleted once they have fired. Both loops expect destructors
 * and callbacks to change the containers under them.
 */
#include "engine/UI/Scavenger.h"

#include "engine/base/Timer.h"
#include "engine/UI/View.h"

#include <vector>

namespace Engine
{
namespace
{
std::uint64_t s_nextTaskSequence = 0;
} // namespace

String cScavenger::s_place;

tDeferredDeletions& getDeferredDeletions()
{
    static tDeferredDeletions deletions;
    return deletions;
}

void discard(cView* _object, const String& _place)
{
    if (!_object)
        throw "discard";
    getDeferredDeletions()[_object] = _place;
}

void cScavenger::freeAll()
{
    TRACE_BEGIN
    tDeferredDeletions& deletions = getDeferredDeletions();
    if (deletions.empty())
        return;

    // Detach first, so that a queued child is no longer among the children a queued parent deletes.
    std::vector<cView*> work;
    // Deletion runs over a copy because destructors may change the map. A view queued during the
    // loop is not in the copy and waits for a later call.
    work.reserve(deletions.size());
    for (auto& entry : deletions)
    {
        entry.first->setParent(nullptr);
        work.push_back(entry.first);
    }

    for (cView* object : work)
    {
        // A destructor may have deleted a queued view already; never touch a dead one.
        if (!cView::isValid(object))
            continue;
        // The lookup reads the view's sequence number, so it has to follow the validity check.
        const auto found = deletions.find(object);
        if (found == deletions.end())
            continue;
        // Copied before the delete, since the map entry may be gone by the time the error text
        // needs it.
        s_place = found->second;
        try
        {
            delete object;
        }
        catch (...)
        {
            // The rethrow sorts the error by type; one of another type keeps the text already in
            // the stack. The new error leaves the function, so the views after this one are not
            // deleted in this call.
            String& stack = getErrorCallStack();
            try
            {
                throw;
            }
            catch (const cString& e)
            {
                stack = e;
            }
            catch (const String& e)
            {
                stack = e;
            }
            catch (const char* e)
            {
                stack = e ? e : "";
            }
            catch (...)
            {
            }
            stack += "\n" + s_place + "\n";
            throw cString(stack);
        }
    }
    TRACE_END("cScavenger::freeAll()")
}

cSleepingTask::cSleepingTask(Float _duration, void (*_callback)(void*), void* _data)
    : m_duration(_duration), m_callback(_callback), m_data(_data), m_sequence(s_nextTaskSequence++)
{
}

Bool cSleepingTask::process()
{
    // Time is added before the test, so a duration of 0 fires on the first call; 1.0 with frames
    // of 0.4 fires on the third, at 1.2.
    m_elapsed += cTimer::getInstance()->getFrameTime();
    if (m_duration > m_elapsed)
        return false;
    // The callback may remove and delete this very task, so no member may be used after it.
    if (m_callback)
        m_callback(m_data);
    return true;
}

tSleepingTasks& getSleepingTasks()
{
    struct sOwner
    {
        tSleepingTasks tasks;
        ~sOwner()
        {
            // Tasks still waiting at program exit are deleted without firing.
            for (cSleepingTask* task : tasks)
                delete task;
        }
    };
    static sOwner owner;
    return owner.tasks;
}

cSleepingTask* addSleepingTask(Float _duration, void (*_callback)(void*), void* _data)
{
    // The unique_ptr frees the task if the insertion throws.
    auto task = std::make_unique<cSleepingTask>(_duration, _callback, _data);
    getSleepingTasks().insert(task.get());
    return task.release();
}

std::unique_ptr<cSleepingTask> removeSleepingTask(cSleepingTask* _task)
{
    // Erasing compares sequence numbers through the pointer, so _task must still be alive.
    if (getSleepingTasks().erase(_task) == 0)
        return nullptr;
    return std::unique_ptr<cSleepingTask>(_task);
}

void processSleepingTasks()
{
    tSleepingTasks& tasks = getSleepingTasks();
    // A callback may add or remove tasks. Each step finds the next task by sequence number, so a task
    // removed meanwhile is never touched and a task added meanwhile is walked in turn.
    std::vector<std::uint64_t> fired;
    std::uint64_t last = 0;
    for (auto next = tasks.begin(); next != tasks.end(); next = tasks.upper_bound(last))
    {
        // Read before process, which may delete the task. With tasks 3, 5 and 8, if 3 removes 5,
        // the search above 3 goes on to 8.
        last = (*next)->getSequence();
        if ((*next)->process())
            fired.push_back(last);
    }
    for (std::uint64_t sequence : fired)
    {
        const auto found = tasks.find(sequence);
        if (found == tasks.end())
            continue;
        std::unique_ptr<cSleepingTask> task(*found);
        tasks.erase(found);
    }
}
} // namespace Engine
