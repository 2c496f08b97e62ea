#pragma once
#include "engine/base/Math.h"
#include "engine/base/Types.h"
#include "engine/UI/Control.h"

namespace Engine
{
class cPyroEffect;
}

/// Flies a copy of a control from where that control stands to a target along a bowed path, with an
/// optional particle trail riding along, and discards itself once it has arrived (after the trail's
/// wait, or once the trail has run out when there is no wait). Built directly by its users.
class cArcMoveEffect : public Engine::cControl
{
public:
    struct sParams
    {
        Engine::cControl* control = nullptr;  // whose copy flies; its position is the start
        Engine::cPyroEffect* trail = nullptr; // copied to ride along; its position is an offset
        Engine::Float trail_wait = 0.0f;      // seconds spent at the target with the trail
        Engine::Vector2 target{};
        Engine::Float depth = 0.0f; // draw depth during the flight; 0 leaves it alone
        Engine::Float speed = 200.0f; // units per second along the straight line; above 0
        void (*callback)(cArcMoveEffect*, void*) = nullptr; // once, on arrival
        void* callback_data = nullptr;
        Engine::Bool animate = false; // advance the control's frame animation during the flight
        Engine::Float animation_rate = 0.0f;
        Engine::Float start_delay = 0.0f; // seconds before the flight
        Engine::Vector2 bow{};            // displacement at the middle of the flight
    };

    /// Starts the flight under _parent at once; the caller may drop its control and trail.
    cArcMoveEffect(const sParams& _params, Engine::cView* _parent);

    void process() override;

    Engine::cPyroEffect* getTrail() const { return m_trail; }
    Engine::Bool hasArrived() const { return m_arrived; }

private:
    void finish();

    sParams m_params;
    Engine::Vector2 m_start{};
    Engine::Float m_elapsed = 0.0f;
    Engine::Float m_duration = 0.0f;
    Engine::cPyroEffect* m_trail = nullptr; // a child view: owned through the view tree
    Engine::Float m_trailWait = 0.0f;
    Engine::Float m_waitCount = 0.0f;
    Engine::Bool m_arrived = false;
    Engine::Bool m_arrivedBefore = false; // arrived in an earlier frame than this one
};
