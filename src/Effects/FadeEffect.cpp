/*
 * Drives a picture's alpha towards a target at constant speed and reports the end through a
 * callback. fadeTo sets the target and a signed speed; process moves the alpha and sets the speed
 * to 0 on reaching the target, and the following call takes the zero-speed branch that reports
 * and, at alpha 0, hides.
 */
#include "src/Effects/FadeEffect.h"

#include "engine/base/Timer.h"
#include "engine/base/Trace.h"

#include <algorithm>

using namespace Engine;

cFadeEffect::cFadeEffect(Float _alpha) : cPicture(nullptr)
{
    TRACE_BEGIN
    // Black over the whole screen until the layout says otherwise.
    setColor(DXColor{0.0f, 0.0f, 0.0f, 1.0f});
    if (_alpha <= 0.0f)
    {
        m_current = 0.0f;
        hide();
        disable();
    }
    else
    {
        m_current = std::min(_alpha, 1.0f);
        show();
        enable();
    }
    setAlpha(m_current);
    TRACE_END("cFadeEffect::cFadeEffect(Float _alpha)")
}

void cFadeEffect::fadeTo(sParams _params)
{
    TRACE_BEGIN
    m_finished = false;
    // The time is for the full range from 0 to 1: with a time of 2 the speed is 0.5, so going from
    // 0.5 to 1 takes 1 second. A time of 0 or less gives speed 0, and process then jumps to the
    // target.
    m_speed = _params.time > 0.0f ? 1.0f / _params.time : 0.0f;
    m_target = std::clamp(_params.alpha, 0.0f, 1.0f);
    m_callback = _params.callback;
    m_data = _params.data;
    if (m_current > m_target)
        m_speed = -m_speed;
    else if (m_current == m_target)
        m_speed = 0.0f;
    show();
    enable();
    TRACE_END("void cFadeEffect::fadeTo(sParams _params)")
}

void cFadeEffect::process()
{
    TRACE_BEGIN
    cPicture::process();
    if (m_finished)
        return;
    if (m_speed == 0.0f)
    {
        // The end is reported one frame after the target was first shown.
        m_current = m_target;
        // Set before the callback runs, so that a fadeTo made inside it can reset the flag.
        m_finished = true;
        if (fCallback callback = m_callback)
        {
            // Cleared before the call, so a callback stored by a new fadeTo is not wiped
            // afterwards.
            m_callback = nullptr;
            callback(m_data);
        }
        // A callback that started the next fade keeps its picture shown.
        if (m_finished && m_current <= 0.0f)
        {
            hide();
            disable();
        }
        setAlpha(m_current);
        return;
    }
    m_current += m_speed * cTimer::getInstance()->getFrameTime();
    // The direction decides which side counts as past the target; an overshoot such as 1.05 is
    // pulled back to a target of 1.
    if ((m_speed < 0.0f && m_current <= m_target) || (m_speed > 0.0f && m_current >= m_target))
    {
        m_speed = 0.0f;
        m_current = m_target;
    }
    setAlpha(m_current);
    TRACE_END("void cFadeEffect::process()")
}
