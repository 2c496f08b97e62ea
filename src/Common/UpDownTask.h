#pragma once
#include "src/Common/AnimationTask.h"

#include "engine/base/Math.h"

namespace Engine
{
class cControl;
class iXML;
} // namespace Engine

/// Throws a control up from a height above its position and lets it fall under gravity until it is
/// neither rising nor above the earth level; finishing puts it back where it stood. Heights count
/// upwards, against the screen's y.
class cUpDownTask : public cAnimationTask
{
public:
    /// _control: the control thrown; not owned.
    explicit cUpDownTask(Engine::cControl* _control) : m_control(_control) {}
    cUpDownTask(const cUpDownTask& _source) = default;

    void start() override;
    Engine::Bool process(Engine::Float _dt) override;
    /// Back home first, so the callback sees the control in place.
    void finish() override;

    virtual const Engine::Float& getFrom() const { return m_from; }
    virtual cUpDownTask* setFrom(Engine::Float _height);
    virtual const Engine::Float& getStartSpeed() const { return m_startSpeed; }
    virtual cUpDownTask* setStartSpeed(Engine::Float _speed);
    virtual const Engine::Float& getGravity() const { return m_gravity; }
    virtual cUpDownTask* setGravity(Engine::Float _gravity);
    virtual const Engine::Float& getEarthLevel() const { return m_earthLevel; }
    virtual cUpDownTask* setEarthLevel(Engine::Float _height);
    virtual Engine::cControl* getControl() const { return m_control; }
    virtual cUpDownTask* setControl(Engine::cControl* _control);
    /// "From", "Gravity", "StartSpeed", "EarthLevel"; absent keys keep their values.
    virtual void loadXML(Engine::iXML* _xml);

private:
    Engine::Vector2 m_homePosition;   // where the control stood at start
    Engine::Float m_from = 0.0f;       // starting height
    Engine::Float m_startSpeed = 0.0f; // upwards, units per second
    Engine::Float m_gravity = 0.0f;    // downwards, units per second squared
    Engine::Float m_earthLevel = 0.0f; // a falling control at or below it has landed
    Engine::Float m_lastHeight = 0.0f;
    Engine::Float m_elapsed = 0.0f;
    Engine::cControl* m_control; // not owned
};
