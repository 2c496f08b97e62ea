/*
 * Moves a copied control along a straight line with a sine-shaped displacement added, then
 * discards it. The constructor fixes the start and the duration and registers the effect for
 * processing. process waits out the start delay, advances the flight, handles the arrival once and
 * from then on decides when to finish.
 */
#include "src/Effects/ArcMoveEffect.h"

#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/Registry.h"
#include "engine/UI/Scavenger.h"

#include <cmath>

using namespace Engine;

// The source control is dereferenced at once and must not be null. The parameters are kept as a
// copy, since process counts the start delay down in them.
cArcMoveEffect::cArcMoveEffect(const sParams& _params, cView* _parent) : cControl(*_params.control), m_params(_params)
{
    TRACE_BEGIN
    setParent(_parent);
    // Shown and enabled, so that the flight is processed and drawn and the trail under it runs too.
    show();
    enable();
    if (_params.trail)
    {
        m_trail = new cPyroEffect(*_params.trail);
        m_trail->setPosition(getPosition() + _params.trail->getPosition());
        m_trail->setParent(this);
        m_trail->start(0.0f, false, nullptr, nullptr);
        m_trail->show();
        m_trail->enable();
        m_trailWait = _params.trail_wait;
        m_waitCount = _params.trail_wait;
    }
    m_start = getPosition();
    const Vector2 way = m_params.target - m_start;
    // Straight distance over speed, ignoring the bow: a way of (300, 400) at speed 200 takes 500 /
    // 200 = 2.5 seconds.
    m_duration = std::sqrt(way.x * way.x + way.y * way.y) / m_params.speed;
    UI::addToProcess(this);
    TRACE_END("cArcMoveEffect::cArcMoveEffect(const sParams& _params, cView* _parent)")
}

void cArcMoveEffect::process()
{
    TRACE_BEGIN
    const Float dt = cTimer::getInstance()->getFrameTime();
    // The early return also skips the base step. The frame that uses up the delay returns too, so
    // the flight begins one frame later.
    if (m_params.start_delay > 0.0f)
    {
        m_params.start_delay -= dt;
        return;
    }
    m_arrivedBefore = m_arrived;
    if (m_elapsed < m_duration)
        m_elapsed += dt;
    // A way of length 0 has duration 0 and arrives here in its first flight frame, so the division
    // by the duration below is not reached with 0.
    if (m_elapsed >= m_duration && !m_arrived)
    {
        m_arrived = true;
        m_elapsed = m_duration;
        // The count stood at the full wait until now; resetting it makes the wait begin on
        // arrival.
        m_waitCount = 0.0f;
        setPosition(m_params.target);
        if (m_params.depth != 0.0f)
            setDeep(m_params.depth);
        if (m_params.callback)
            m_params.callback(this, m_params.callback_data);
        if (m_params.animate)
            addAnimPosition(m_params.animation_rate * dt);
    }
    else if (!m_arrived)
    {
        const Float t = m_elapsed / m_duration;
        const Float s = std::sin(3.1415927f * t);
        // The sine is 0 at both ends and 1 halfway. From (0, 0) to (100, 0) with bow (0, -40), t =
        // 0.5 gives (50, -40).
        setPosition(m_start + (m_params.target - m_start) * t + m_params.bow * s);
        if (m_params.depth != 0.0f)
            setDeep(m_params.depth);
        if (m_params.animate)
            addAnimPosition(m_params.animation_rate * dt);
    }
    cControl::process();
    if (!m_arrived)
        return;
    if (!m_trail)
        finish();
    else if (m_trailWait > m_waitCount)
    {
        m_waitCount += dt;
        if (m_waitCount >= m_trailWait)
            finish();
    }
    // Without a wait nothing would ever end the effect: it goes once its trail has run out.
    else if (m_arrivedBefore && (!isValid(m_trail) || !m_trail->isRunning()))
        finish();
    TRACE_END("void cArcMoveEffect::process()")
}

void cArcMoveEffect::finish()
{
    disable();
    DISCARD(this);
}
