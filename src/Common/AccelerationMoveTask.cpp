/*
 * Gives a move task a constant acceleration along its line. start() turns the scalar acceleration
 * into a vector, and process() adds that vector times the frame time to the speed before the base
 * class takes its step.
 */
#include "src/Common/AccelerationMoveTask.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"

using namespace Engine;

cAccelerationMoveTask::cAccelerationMoveTask(cControl* _control) : cMoveTask(_control) {}

cAccelerationMoveTask::cAccelerationMoveTask(const cAccelerationMoveTask& _source)
    : cMoveTask(_source), m_moveAcceleration(_source.m_moveAcceleration)
{
}

void cAccelerationMoveTask::start()
{
    TRACE_BEGIN
    cMoveTask::start();
    m_accelerationVector = getMoveTo() - getMoveFrom();
    // A zero-length line has no direction, so it is not normalized and the acceleration stays
    // zero. From (0, 0) to (3, 4) with acceleration 10, the unit vector (0.6, 0.8) becomes (6, 8).
    if (m_accelerationVector.x * m_accelerationVector.x + m_accelerationVector.y * m_accelerationVector.y > 0.0f)
        m_accelerationVector.normalize();
    m_accelerationVector *= m_moveAcceleration;
    TRACE_END("virtual void cAccelerationMoveTask::start()")
}

Bool cAccelerationMoveTask::process(Float _dt)
{
    TRACE_BEGIN
    m_speedVector += m_accelerationVector * _dt;
    return cMoveTask::process(_dt);
    TRACE_END("virtual Bool cAccelerationMoveTask::process(Float _dt)")
}

void cAccelerationMoveTask::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cMoveTask::loadXML(_xml);
    readAttribute(_xml, L"MoveAcceleration", m_moveAcceleration);
    TRACE_END("virtual void cAccelerationMoveTask::loadXML(iXML* _xml)")
}

cAccelerationMoveTask* cAccelerationMoveTask::setMoveAcceleration(Float _acceleration)
{
    m_moveAcceleration = _acceleration;
    return this;
}
