#pragma once
#include "src/Common/AnimationTask.h"

#include "engine/base/Math.h"

namespace Engine
{
class cControl;
class iXML;
} // namespace Engine

/// Moves a control in a straight line from MoveFrom to MoveTo at a constant speed, given as a speed or
/// as a travel time, and ends when the control stands exactly on MoveTo.
class cMoveTask : public cAnimationTask
{
public:
    /// _control: the control moved; not owned.
    explicit cMoveTask(Engine::cControl* _control);
    /// Keeps the callbacks, the delay, the settings and the control; the running speed starts afresh.
    cMoveTask(const cMoveTask& _source);

    /// Places the control on MoveFrom; a MoveTime above 0 replaces MoveSpeed.
    void start() override;
    Engine::Bool process(Engine::Float _dt) override;

    virtual const Engine::Vector2& getMoveFrom() const { return m_moveFrom; }
    virtual cMoveTask* setMoveFrom(const Engine::Vector2& _from);
    virtual const Engine::Vector2& getMoveTo() const { return m_moveTo; }
    virtual cMoveTask* setMoveTo(const Engine::Vector2& _to);
    virtual const Engine::Float& getMoveSpeed() const { return m_moveSpeed; }
    virtual cMoveTask* setMoveSpeed(Engine::Float _speed);
    virtual const Engine::Float& getMoveTime() const { return m_moveTime; }
    virtual cMoveTask* setMoveTime(Engine::Float _time);
    virtual Engine::cControl* getControl() const { return m_control; }
    virtual cMoveTask* setControl(Engine::cControl* _control);
    /// "MoveFrom", "MoveTo", "MoveSpeed", "MoveTime"; absent keys keep their values.
    virtual void loadXML(Engine::iXML* _xml);

protected:
    Engine::Vector2 m_speedVector; // units per second, set at start

private:
    Engine::Vector2 m_moveFrom;
    Engine::Vector2 m_moveTo;
    Engine::Float m_moveSpeed = 0.0f; // units per second
    Engine::Float m_moveTime = 0.0f;  // seconds; above 0 it decides the speed
    Engine::cControl* m_control;      // not owned
};
