#pragma once
#include "src/Common/MoveTask.h"

/// A move task that also turns the control as a wheel of the given radius rolling along the way: the
/// angle grows with the distance from MoveFrom, whatever the direction.
class cRollingMoveTask : public cMoveTask
{
public:
    explicit cRollingMoveTask(Engine::cControl* _control);
    /// Keeps Clockwise, Radius and FromAngle; the circumference is set afresh at start.
    cRollingMoveTask(const cRollingMoveTask& _source);

    void start() override;
    Engine::Bool process(Engine::Float _dt) override;
    /// The move keys, then "Radius", "FromAngle" and "Clockwise".
    void loadXML(Engine::iXML* _xml) override;

    virtual const Engine::Float& getRadius() const { return m_radius; }
    virtual cRollingMoveTask* setRadius(Engine::Float _radius);
    virtual const Engine::Bool& getClockwise() const { return m_clockwise; }
    virtual cRollingMoveTask* setClockwise(Engine::Bool _clockwise);
    virtual const Engine::Float& getFromAngle() const { return m_fromAngle; }
    virtual cRollingMoveTask* setFromAngle(Engine::Float _degrees);

private:
    Engine::Bool m_clockwise = false; // kept for the layouts; the sense of turning follows FromAngle
    Engine::Float m_radius = 1.0f;
    Engine::Float m_fromAngle = 0.0f;     // degrees at MoveFrom
    Engine::Float m_circumference = 0.0f; // the way of one full turn, set at start
};
