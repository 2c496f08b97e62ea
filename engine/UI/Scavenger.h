#pragma once
#include "engine/base/Trace.h"
#include "engine/base/Types.h"
#include "engine/UI/Registry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>

namespace Engine
{
class cView;

/// Views queued for deletion, each with the place ("File.cpp123") of its discard call.
using tDeferredDeletions = std::map<cView*, String, UI::sViewOrder>;
tDeferredDeletions& getDeferredDeletions();

/// Queues _object for deletion at the end of the frame step; it stays alive and in its registries
/// until then. Discarding it again only replaces the place text. Throws "discard" for null.
void discard(cView* _object, const String& _place);

/// Deletes every queued object at fixed points of the frame step.
class cScavenger
{
public:
    /// Detaches every queued view from its parent, then deletes them in queue order. A view whose
    /// destructor throws ends the freeing with an error that names the place of its discard call.
    static void freeAll();

private:
    static String s_place; // of the object being deleted, so that a failing deletion can name it
};

/// A call that waits a number of seconds of scaled frame time, then fires once.
class cSleepingTask
{
public:
    cSleepingTask(Float _duration, void (*_callback)(void*), void* _data);
    cSleepingTask(const cSleepingTask&) = delete;
    cSleepingTask& operator=(const cSleepingTask&) = delete;

    /// Adds the frame time; true once the task has fired and is finished.
    Bool process();
    std::uint64_t getSequence() const { return m_sequence; }

private:
    Float m_elapsed = 0.0f;
    Float m_duration;
    void (*m_callback)(void*);
    void* m_data;
    std::uint64_t m_sequence;
};

/// Orders tasks by creation; also finds a task by its sequence number without touching the pointer.
struct sSleepingTaskOrder
{
    using is_transparent = void;
    Bool operator()(const cSleepingTask* _a, const cSleepingTask* _b) const
    {
        return _a->getSequence() < _b->getSequence();
    }
    Bool operator()(std::uint64_t _a, const cSleepingTask* _b) const { return _a < _b->getSequence(); }
    Bool operator()(const cSleepingTask* _a, std::uint64_t _b) const { return _a->getSequence() < _b; }
};
/// The tasks the frame step runs; the set owns them.
using tSleepingTasks = std::set<cSleepingTask*, sSleepingTaskOrder>;
tSleepingTasks& getSleepingTasks();

/// Hands a new task to the set, which owns it from now on.
cSleepingTask* addSleepingTask(Float _duration, void (*_callback)(void*), void* _data);
/// Takes a task out of the set without running it; the caller owns it then. Null when not in the set.
std::unique_ptr<cSleepingTask> removeSleepingTask(cSleepingTask* _task);
/// Runs every task once (a frame's walk); fired tasks leave the set and are deleted after the walk.
void processSleepingTasks();
} // namespace Engine

/// discard with the calling place filled in.
#define DISCARD(object) ::Engine::discard((object), __FILE__ TRACE_STRINGIFY(__LINE__))
