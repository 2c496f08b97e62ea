#pragma once
#include "src/Common/MoveTask.h"

/// A move task whose speed changes by a constant acceleration along the line; a negative one brakes and
/// may turn the control back, and then the task never ends by itself.
class cAccelerationMoveTask : public cMoveTask
{
public:
    explicit cAccelerationMoveTask(Engine::cControl* _control);
    cAccelerationMoveTask(const cAccelerationMoveTask& _source);

    void start() override;
    Engine::Bool process(Engine::Float _dt) override;
    /// The move keys, then "MoveAcceleration".
    void loadXML(Engine::iXML* _xml) override;

    virtual const Engine::Float& getMoveAcceleration() const { return m_moveAcceleration; }
    virtual cAccelerationMoveTask* setMoveAcceleration(Engine::Float _acceleration);

private:
    Engine::Float m_moveAcceleration = 0.0f; // units per second squared
    Engine::Vector2 m_accelerationVector;     // set at start
};
