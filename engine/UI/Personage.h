#pragma once
#include "engine/base/Types.h"

namespace Engine
{
/// One piece of scripted behaviour: started once, stepped until it reports done, then finished.
struct cTask
{
    virtual ~cTask() = default;

    void (*onStart)(void*) = nullptr;
    Bool (*onProcess)(void*) = nullptr; // true: done
    void (*onFinish)(void*) = nullptr;
    void* data = nullptr;
    Bool keep = false; // an ended task is detached, not deleted
};

/// Gives an animated object one current task at a time. It does not run by itself: its owner steps it
/// from its own per-frame work.
class cPersonage
{
public:
    cPersonage() = default;
    cPersonage(const cPersonage&) = delete;
    cPersonage& operator=(const cPersonage&) = delete;
    /// Deletes the current task without calling any of its callbacks.
    virtual ~cPersonage() noexcept(false);

    virtual void process();
    /// Drops the current task without finishing it, then starts the given one (null leaves none).
    virtual void setTask(cTask* _task);
    /// Ends the current task at once, as if it had reported done.
    virtual void finishTask();

    cTask* getTask() const { return m_task; }

private:
    void endTask();

    cTask* m_task = nullptr; // owned; a task with the keep flag is only detached when it ends
};
} // namespace Engine
