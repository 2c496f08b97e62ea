/*
 * Changes a control's size while the base task moves it, following a half sine wave over the way.
 * The scale depends on how far the control has come, not on time, so it keeps step with whatever
 * pace the base move has.
 */
#include "src/Common/ResizeMoveTask.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Control.h"

#include <cmath>

using namespace Engine;

cResizeMoveTask::cResizeMoveTask(cControl* _control) : cMoveTask(_control) {}

void cResizeMoveTask::start()
{
    TRACE_BEGIN
    cMoveTask::start();
    // Both values are fixed here, so set the scales before starting the task.
    m_baseSize = getControl()->getSize();
    m_scaleRange = m_maxScale - m_minScale;
    TRACE_END("virtual void cResizeMoveTask::start()")
}

Bool cResizeMoveTask::process(Float _dt)
{
    TRACE_BEGIN
    const Bool finished = cMoveTask::process(_dt);
    const Vector2 travelled = getControl()->getPosition() - getMoveFrom();
    const Vector2 total = getMoveTo() - getMoveFrom();
    const Float travelledSquared = travelled.x * travelled.x + travelled.y * travelled.y;
    const Float totalSquared = total.x * total.x + total.y * total.y;
    Float ratio = 0.0f;
    // Without this test a move whose ends coincide would divide by zero; the ratio then stays 0
    // and the size is that of MinScale.
    if (travelledSquared > 0.0f && totalSquared > 0.0f)
    {
        const Float q = travelledSquared / totalSquared;
        // Gives the square root of q: 50 of 100 units makes q 0.25 and the ratio 0.5, the peak of
        // the sine.
        ratio = q * fastInvSqrt(q);
    }
    const Float factor = m_minScale + m_scaleRange * std::sin(ratio * 3.1415927f);
    getControl()->setSize(m_baseSize * factor);
    return finished;
    TRACE_END("virtual Bool cResizeMoveTask::process(Float _dt)")
}

void cResizeMoveTask::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cMoveTask::loadXML(_xml);
    readAttribute(_xml, L"MaxScale", m_maxScale);
    readAttribute(_xml, L"MinScale", m_minScale);
    TRACE_END("virtual void cResizeMoveTask::loadXML(iXML* _xml)")
}

cResizeMoveTask* cResizeMoveTask::setMaxScale(Float _scale)
{
    m_maxScale = _scale;
    return this;
}

cResizeMoveTask* cResizeMoveTask::setMinScale(Float _scale)
{
    m_minScale = _scale;
    return this;
}
