/*
 * Moves a control along a straight line, one step per process call. start turns the two end points
 * and the speed or time into a velocity vector and puts the control on the first point; process
 * then advances it by that vector times the elapsed time. start has to run before process, and
 * after the setters or loadXML.
 */
#include "src/Common/MoveTask.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Control.h"

#include <cmath>

using namespace Engine;

cMoveTask::cMoveTask(cControl* _control) : m_control(_control) {}

cMoveTask::cMoveTask(const cMoveTask& _source)
    : cAnimationTask(_source), m_moveFrom(_source.m_moveFrom), m_moveTo(_source.m_moveTo),
      m_moveSpeed(_source.m_moveSpeed), m_moveTime(_source.m_moveTime), m_control(_source.m_control)
{
}

void cMoveTask::start()
{
    TRACE_BEGIN
    cAnimationTask::start();
    m_speedVector = m_moveTo - m_moveFrom;
    const Float squared = m_speedVector.x * m_speedVector.x + m_speedVector.y * m_speedVector.y;
    // Equal end points leave the vector at zero, which must not be normalised; the first process
    // call then reports the end.
    if (squared > 0.0f)
    {
        // From (0, 0) to (30, 40) in 2 seconds, the length is 50, the speed 25 and the vector (15,
        // 20).
        if (m_moveTime > 0.0f)
            m_moveSpeed = std::sqrt(squared) / m_moveTime;
        m_speedVector.normalize();
        m_speedVector *= m_moveSpeed;
    }
    m_control->setPosition(m_moveFrom);
    TRACE_END("virtual void cMoveTask::start()")
}

Bool cMoveTask::process(Float _dt)
{
    TRACE_BEGIN
    const Vector2& position = m_control->getPosition();
    const Vector2 remaining = m_moveTo - position;
    Vector2 step = m_speedVector * _dt;
    const Float remainingSquared = remaining.x * remaining.x + remaining.y * remaining.y;
    // Squared lengths compare the same way as lengths and need no root. With 3 units left and a
    // step of 5, 9 < 25 shortens the step.
    const Float stepSquared = step.x * step.x + step.y * step.y;
    // The last step lands on the target; the exact test below needs it.
    if (remainingSquared < stepSquared)
        step = remaining;
    m_control->setPosition(position + step);
    return m_control->getPosition() == m_moveTo;
    TRACE_END("virtual Bool cMoveTask::process(Float _dt)")
}

cMoveTask* cMoveTask::setMoveFrom(const Vector2& _from)
{
    m_moveFrom = _from;
    return this;
}

cMoveTask* cMoveTask::setMoveTo(const Vector2& _to)
{
    m_moveTo = _to;
    return this;
}

cMoveTask* cMoveTask::setMoveSpeed(Float _speed)
{
    m_moveSpeed = _speed;
    return this;
}

cMoveTask* cMoveTask::setMoveTime(Float _time)
{
    m_moveTime = _time;
    return this;
}

cMoveTask* cMoveTask::setControl(cControl* _control)
{
    m_control = _control;
    return this;
}

void cMoveTask::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    readAttribute(_xml, L"MoveFrom", m_moveFrom);
    readAttribute(_xml, L"MoveTo", m_moveTo);
    readAttribute(_xml, L"MoveSpeed", m_moveSpeed);
    readAttribute(_xml, L"MoveTime", m_moveTime);
    TRACE_END("virtual void cMoveTask::loadXML(iXML* _xml)")
}
