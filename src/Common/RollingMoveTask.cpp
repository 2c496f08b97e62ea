/*
 * Turns a control in proportion to the straight distance it has covered from the start of its
 * move. The base task moves the control first, and the angle is then computed from the new
 * position, so no turning is summed up from step to step.
 */
#include "src/Common/RollingMoveTask.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Control.h"

#include <cmath>

using namespace Engine;

cRollingMoveTask::cRollingMoveTask(cControl* _control) : cMoveTask(_control) {}

// A copy has circumference 0 until its own start runs, so it must be started before it is
// processed.
cRollingMoveTask::cRollingMoveTask(const cRollingMoveTask& _source)
    : cMoveTask(_source), m_clockwise(_source.m_clockwise), m_radius(_source.m_radius),
      m_fromAngle(_source.m_fromAngle)
{
}

// The circumference is worked out here, so a radius set while the task runs counts only from the
// next start.
void cRollingMoveTask::start()
{
    TRACE_BEGIN
    cMoveTask::start();
    // The small addition keeps a zero radius from dividing by zero.
    m_circumference = m_radius * 6.2831855f + 0.001f;
    TRACE_END("virtual void cRollingMoveTask::start()")
}

Bool cRollingMoveTask::process(Float _dt)
{
    TRACE_BEGIN
    const Bool finished = cMoveTask::process(_dt);
    const Vector2 travelled = getControl()->getPosition() - getMoveFrom();
    const Float distance = std::sqrt(travelled.x * travelled.x + travelled.y * travelled.y);
    // With radius 10 the circumference is about 62.8, so a distance of 31.4 adds half a turn, 180
    // degrees, to FromAngle.
    getControl()->setAngle(distance / m_circumference * 360.0f + m_fromAngle);
    return finished;
    TRACE_END("virtual Bool cRollingMoveTask::process(Float _dt)")
}

void cRollingMoveTask::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cMoveTask::loadXML(_xml);
    readAttribute(_xml, L"Radius", m_radius);
    readAttribute(_xml, L"FromAngle", m_fromAngle);
    readAttribute(_xml, L"Clockwise", m_clockwise);
    TRACE_END("virtual void cRollingMoveTask::loadXML(iXML* _xml)")
}

cRollingMoveTask* cRollingMoveTask::setRadius(Float _radius)
{
    m_radius = _radius;
    return this;
}

cRollingMoveTask* cRollingMoveTask::setClockwise(Bool _clockwise)
{
    m_clockwise = _clockwise;
    return this;
}

cRollingMoveTask* cRollingMoveTask::setFromAngle(Float _degrees)
{
    m_fromAngle = _degrees;
    return this;
}
