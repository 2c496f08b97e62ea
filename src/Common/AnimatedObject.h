#pragma once
#include "engine/base/Types.h"
#include "src/Common/CallbackPass.h"

#include <list>
#include <vector>

class cAnimationTask;

/// Mix-in of the views that run animation tasks: owns the tasks started on it and advances all of them
/// once per frame, from its owner's per-frame step. A copy starts with no tasks; two objects never share
/// one.
class cAnimatedObject
{
public:
    cAnimatedObject() = default;
    cAnimatedObject(const cAnimatedObject&) {}
    cAnimatedObject& operator=(const cAnimatedObject&) = delete;
    /// Deletes the tasks still held without finishing them. From a callback of its own pass, the task
    /// whose callback runs is left to the pass, which deletes it once the callback returns.
    virtual ~cAnimatedObject() noexcept(false);

    virtual Engine::Bool isAnimated() const;
    /// Advances every task by the frame time, then finishes and deletes the tasks that ended.
    virtual void process();
    /// Takes ownership; a task without delay starts at once. Null is ignored.
    virtual void startAnimation(cAnimationTask* _task);
    /// Deletes the task without finishing it, whether or not it is held. Null is ignored.
    virtual void stopAnimation(cAnimationTask* _task);
    /// Deletes every task without finishing it.
    virtual void stopAllAnimations();

private:
    struct sPass;

    /// Drops a task during a frame's pass: it is neither processed nor finished any more, and is
    /// deleted when the pass ends, so the pass never touches a deleted task.
    void dropDuringPass(cAnimationTask* _task);
    Engine::Bool isDropped(const cAnimationTask* _task) const;

    std::list<cAnimationTask*> m_tasks; // owned, in start order; null marks a task dropped during a pass
    cCallbackPass* m_pass = nullptr;    // the frame's pass (an sPass) while it runs
    std::vector<cAnimationTask*> m_dropped; // owned: ended or stopped during the pass, deleted after it
};
