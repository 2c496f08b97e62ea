/*
 * Runs the parts common to animation tasks: a start and a finish callback, each called with its
 * own data pointer if one was set, and a delay counted down in frame steps. The setters return the
 * task itself, so calls can be chained while it is set up.
 */
#include "src/Common/AnimationTask.h"

#include "engine/base/Trace.h"
#include "engine/UI/View.h"

using namespace Engine;

void cAnimationTask::start()
{
    TRACE_BEGIN
    if (m_startCallback)
        m_startCallback(m_startData);
    TRACE_END("void cAnimationTask::start()")
}

void cAnimationTask::finish()
{
    TRACE_BEGIN
    if (m_finishCallback)
        m_finishCallback(m_finishData);
    TRACE_END("void cAnimationTask::finish()")
}

cAnimationTask* cAnimationTask::setFinishCallback(fCallback _callback, void* _data)
{
    m_finishCallback = _callback;
    m_finishData = _data;
    return this;
}

cAnimationTask* cAnimationTask::setStartCallback(fCallback _callback, void* _data)
{
    m_startCallback = _callback;
    m_startData = _data;
    return this;
}

cAnimationTask* cAnimationTask::setDelay(Float _delay)
{
    m_delay = _delay;
    return this;
}

Bool cAnimationTask::waitDelay(Float _dt)
{
    // With a delay of 0.5, a step of 0.3 leaves 0.2 and returns false; the next leaves -0.1 and
    // returns true.
    m_delay -= _dt;
    return m_delay <= 0.0f;
}

void cAnimationTask::hideSelfCallback(void* _view)
{
    TRACE_BEGIN
    cView* view = static_cast<cView*>(_view);
    if (cView::isValid(view))
        view->hide();
    TRACE_END("static void cAnimationTask::hideSelfCallback(void* _view)")
}
