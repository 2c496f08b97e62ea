#include "src/Common/SlideTask.h"

#include "engine/base/Trace.h"
#include "engine/UI/Control.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

void cSlideTask::start()
{
    TRACE_BEGIN
    cAnimationTask::start();
    m_progress = m_showing ? 0.0f : 1.0f;
    m_control->setPosition(m_showing ? m_hiddenPosition : m_shownPosition);
    TRACE_END("virtual void cSlideTask::start()")
}

Bool cSlideTask::process(Float _dt)
{
    TRACE_BEGIN
    // 1 - sin(2p) / sin 2 is 1 at p = 0, 0 at p = 1 and lowest, about -0.1, at p = pi/4: the overshoot.
    // Dividing (rather than multiplying by the reciprocal) gives exactly 0 at p = 1, so the slide ends
    // exactly on the shown position.
    static const Float sine2 = std::sin(2.0f);
    // A slide time that is no positive number (a layout's zero or negative "ShowingTime") slides at once:
    // dividing by it would give a NaN or a slide that never ends.
    const Float step = std::isfinite(m_slideTime) && m_slideTime > 0.0f ? _dt / m_slideTime : 1.0f;
    m_progress = std::clamp(m_showing ? m_progress + step : m_progress - step, 0.0f, 1.0f);
    const Float e = 1.0f - std::sin(2.0f * m_progress) / sine2;
    m_control->setPosition(
        Vector2(m_shownPosition.x, m_shownPosition.y - (m_shownPosition.y - m_hiddenPosition.y) * e));
    return m_showing ? m_progress >= 1.0f : m_progress <= 0.0f;
    TRACE_END("virtual Bool cSlideTask::process(Float _dt)")
}

cSlideTask* cSlideTask::setShowing(Bool _showing)
{
    m_showing = _showing;
    return this;
}

cSlideTask* cSlideTask::setSlideTime(Float _time)
{
    m_slideTime = _time;
    return this;
}

cSlideTask* cSlideTask::setHiddenPosition(const Vector2& _position)
{
    m_hiddenPosition = _position;
    return this;
}

cSlideTask* cSlideTask::setShownPosition(const Vector2& _position)
{
    m_shownPosition = _position;
    return this;
}
