/*
 * Sets a control's size to its stored start size times the wave value, so that successive steps do
 * not compound.
 */
#include "src/Common/ResizeSinusTask.h"

#include "engine/base/Trace.h"
#include "engine/UI/Control.h"

using namespace Engine;

void cResizeSinusTask::start()
{
    TRACE_BEGIN
    cSinusTask::start();
    // Both change and finish work from this size, so start has to run before either of them.
    m_baseSize = m_control->getSize();
    TRACE_END("virtual void cResizeSinusTask::start()")
}

void cResizeSinusTask::finish()
{
    TRACE_BEGIN
    m_control->setSize(m_baseSize);
    cAnimationTask::finish();
    TRACE_END("virtual void cResizeSinusTask::finish()")
}

void cResizeSinusTask::change(Float& _value, Float)
{
    TRACE_BEGIN
    m_control->setSize(m_baseSize * _value);
    TRACE_END("virtual void cResizeSinusTask::change(Float& _value, Float _dt)")
}

cResizeSinusTask* cResizeSinusTask::setControl(cControl* _control)
{
    m_control = _control;
    return this;
}
