#include "src/Common/AnimatedObject.h"

#include "src/Common/AnimationTask.h"

#include "engine/base/Timer.h"
#include "engine/base/Trace.h"

#include <algorithm>

using namespace Engine;

// A frame's pass has two walks. The first advances every task (or counts its delay down) and collects
// those that ended; tasks started meanwhile join the end of the list and are reached by the same walk.
// The second finishes the ended ones in the order they ended. Callbacks run inside both walks and may
// start or stop tasks of this object: a task stopped during the pass is taken out of the walks at once
// but deleted only when the pass is over, and one that ended but was stopped before its turn never
// finishes. A callback may also destroy the object itself (an effect deleted when its flight ends): the
// destructor then marks the pass, which deletes the task whose callback ran and touches nothing else.

struct cAnimatedObject::sPass : cCallbackPass
{
    explicit sPass(cAnimatedObject& _object) : cCallbackPass(_object.m_pass), object(_object) {}
    ~sPass()
    {
        if (isOwnerGone())
        {
            delete calling;
            return;
        }
        object.m_tasks.remove(nullptr);
        for (cAnimationTask* task : object.m_dropped)
            delete task;
        object.m_dropped.clear();
    }

    /// Runs a step of _task that may call back; false when a callback destroyed the object.
    template <class F> Bool call(cAnimationTask* _task, F _step)
    {
        calling = _task;
        if (!cCallbackPass::call(_step))
            return false;
        calling = nullptr;
        return true;
    }

    cAnimatedObject& object;
    cAnimationTask* calling = nullptr; // its callback runs now; the destructor leaves it to the pass
};

cAnimatedObject::~cAnimatedObject() noexcept(false)
{
    const cAnimationTask* calling = m_pass ? static_cast<const sPass*>(m_pass)->calling : nullptr;
    cCallbackPass::ownerDestroyed(m_pass);
    for (cAnimationTask* task : m_tasks)
        if (task != calling)
            delete task;
    for (cAnimationTask* task : m_dropped)
        if (task != calling)
            delete task;
}

Bool cAnimatedObject::isAnimated() const
{
    return std::any_of(m_tasks.begin(), m_tasks.end(), [](const cAnimationTask* _task) { return _task != nullptr; });
}

void cAnimatedObject::process()
{
    TRACE_BEGIN
    // The same object processed again from one of its own callbacks advances nothing twice.
    if (m_pass)
        return;
    const Float dt = cTimer::getInstance()->getFrameTime();
    if (m_tasks.empty())
        return;
    sPass pass(*this);

    std::vector<cAnimationTask*> ended;
    for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it)
    {
        cAnimationTask* task = *it;
        if (!task)
            continue;
        if (task->getDelay() > 0.0f)
        {
            // The rest of the frame beyond the delay is dropped: the first process comes next frame.
            if (task->waitDelay(dt) && !pass.call(task, [task] { task->start(); }))
                return;
        }
        else
        {
            Bool done = false;
            if (!pass.call(task, [task, dt, &done] { done = task->process(dt); }))
                return;
            if (done && !isDropped(task))
                ended.push_back(task);
        }
    }

    for (cAnimationTask* task : ended)
    {
        if (isDropped(task))
            continue;
        std::replace(m_tasks.begin(), m_tasks.end(), task, static_cast<cAnimationTask*>(nullptr));
        m_dropped.push_back(task);
        if (!pass.call(task, [task] { task->finish(); }))
            return;
    }
    TRACE_END("virtual void cAnimatedObject::process()")
}

void cAnimatedObject::startAnimation(cAnimationTask* _task)
{
    TRACE_BEGIN
    if (!_task)
        return;
    if (_task->getDelay() <= 0.0f)
        _task->start();
    m_tasks.push_back(_task);
    TRACE_END("virtual void cAnimatedObject::startAnimation(cAnimationTask* _task)")
}

void cAnimatedObject::stopAnimation(cAnimationTask* _task)
{
    if (!_task)
        return;
    if (m_pass)
    {
        dropDuringPass(_task);
        return;
    }
    m_tasks.remove(_task);
    delete _task;
}

void cAnimatedObject::stopAllAnimations()
{
    if (m_pass)
    {
        for (cAnimationTask* task : m_tasks)
            if (task)
                dropDuringPass(task);
        return;
    }
    std::list<cAnimationTask*> tasks;
    tasks.swap(m_tasks);
    for (cAnimationTask* task : tasks)
        delete task;
}

void cAnimatedObject::dropDuringPass(cAnimationTask* _task)
{
    std::replace(m_tasks.begin(), m_tasks.end(), _task, static_cast<cAnimationTask*>(nullptr));
    if (!isDropped(_task))
        m_dropped.push_back(_task);
}

Bool cAnimatedObject::isDropped(const cAnimationTask* _task) const
{
    return std::find(m_dropped.begin(), m_dropped.end(), _task) != m_dropped.end();
}
