/*
 * Moves a control along a ballistic path computed from the total elapsed time. start must run
 * before process and finish, because it records the home position both of them place the control
 * from. process reports the landing by returning true, and finish restores the home position.
 */
#include "src/Common/UpDownTask.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Control.h"

using namespace Engine;

void cUpDownTask::start()
{
    TRACE_BEGIN
    cAnimationTask::start();
    m_homePosition = m_control->getPosition();
    // Screen y grows downwards, so a height is subtracted: home y 300 with a start height of 20
    // places the control at 280.
    m_control->setPosition(Vector2(m_homePosition.x, m_homePosition.y - m_from));
    m_lastHeight = m_from;
    m_elapsed = 0.0f;
    TRACE_END("virtual void cUpDownTask::start()")
}

Bool cUpDownTask::process(Float _dt)
{
    TRACE_BEGIN
    m_elapsed += _dt;
    const Float height = m_from + m_startSpeed * m_elapsed - 0.5f * m_gravity * m_elapsed * m_elapsed;
    // The first test lets a throw that begins below the earth level climb; the second keeps a
    // falling control going until it lands. From 0 with speed 100, gravity 200 and earth level 0,
    // the height is 25 at 0.5 s and 0 at 1 s, which ends the task.
    if (height > m_lastHeight || height > m_earthLevel)
    {
        m_lastHeight = height;
        m_control->setPosition(Vector2(m_homePosition.x, m_homePosition.y - height));
        return false;
    }
    // The landing height is not applied; the control stays at its last position until finish moves
    // it.
    return true;
    TRACE_END("virtual Bool cUpDownTask::process(Float _dt)")
}

void cUpDownTask::finish()
{
    TRACE_BEGIN
    m_control->setPosition(m_homePosition);
    cAnimationTask::finish();
    TRACE_END("virtual void cUpDownTask::finish()")
}

cUpDownTask* cUpDownTask::setFrom(Float _height)
{
    m_from = _height;
    return this;
}

cUpDownTask* cUpDownTask::setStartSpeed(Float _speed)
{
    m_startSpeed = _speed;
    return this;
}

cUpDownTask* cUpDownTask::setGravity(Float _gravity)
{
    m_gravity = _gravity;
    return this;
}

cUpDownTask* cUpDownTask::setEarthLevel(Float _height)
{
    m_earthLevel = _height;
    return this;
}

cUpDownTask* cUpDownTask::setControl(cControl* _control)
{
    m_control = _control;
    return this;
}

void cUpDownTask::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    readAttribute(_xml, L"From", m_from);
    readAttribute(_xml, L"Gravity", m_gravity);
    readAttribute(_xml, L"StartSpeed", m_startSpeed);
    readAttribute(_xml, L"EarthLevel", m_earthLevel);
    TRACE_END("virtual void cUpDownTask::loadXML(iXML* _xml)")
}
