/*
 * Runs a picture through an endless cycle of fading in, playing, fading out and waiting. The fades
 * and the wait count m_timer down in process, while playing ends only through onAnimationEnd. Each
 * step ends by asking setState for the next START value, which sets up the timer or animation and
 * moves on to the lasting state.
 */
#include "src/Tutorial/VideoTutorial.h"

#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"

#include <cmath>

using namespace Engine;

namespace
{
void readTime(iXML* _xml, const wchar_t* _name, Float& _time)
{
    readAttribute(_xml, _name, _time);
    // Keeps the fades from dividing by zero: 0 becomes 0.001 and -2 becomes 2.001.
    if (!(_time > 0.0f))
        _time = std::fabs(_time) + 0.001f;
}
} // namespace

cVideoTutorial::cVideoTutorial(cView* _parent) : cPicture(_parent)
{
    setState(VIDEO_START_SHOWING);
}

void cVideoTutorial::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cPicture::loadXML(_xml);
    readTime(_xml, L"ShowTime", m_showTime);
    readTime(_xml, L"HideTime", m_hideTime);
    readTime(_xml, L"WaitTime", m_waitTime);
    TRACE_END("void cVideoTutorial::loadXML(iXML* _xml)")
}

void cVideoTutorial::setState(eVideoState _state)
{
    switch (_state)
    {
    case VIDEO_START_SHOWING:
        setAlpha(0.0f);
        setAnimPosition(0.0f);
        m_timer = m_showTime;
        m_state = VIDEO_SHOWING;
        break;
    // No timer is set here, and process has no case for VIDEO_PLAYING: the frames themselves
    // decide how long it lasts.
    case VIDEO_START_PLAYING:
        PlayAnimation = true;
        m_state = VIDEO_PLAYING;
        break;
    case VIDEO_START_HIDING:
        m_timer = m_hideTime;
        m_state = VIDEO_HIDING;
        break;
    case VIDEO_START_WAITING:
        m_timer = m_waitTime;
        m_state = VIDEO_WAITING;
        break;
    // The lasting states are ignored as requests, so passing VIDEO_HIDING changes nothing.
    default:
        break;
    }
}

void cVideoTutorial::process()
{
    TRACE_BEGIN
    cPicture::process();
    const Float dt = cTimer::getInstance()->getFrameTime();
    switch (m_state)
    {
    case VIDEO_SHOWING:
        m_timer -= dt;
        // With a show time of 2 and 0.5 seconds left, alpha is 1 - 0.5 / 2 = 0.75.
        setAlpha(1.0f - m_timer / m_showTime);
        if (m_timer <= 0.0f)
        {
            m_timer = 0.0f;
            setState(VIDEO_START_PLAYING);
        }
        break;
    case VIDEO_HIDING:
        m_timer -= dt;
        setAlpha(m_timer / m_hideTime);
        if (m_timer <= 0.0f)
        {
            m_timer = 0.0f;
            setState(VIDEO_START_WAITING);
        }
        break;
    case VIDEO_WAITING:
        m_timer -= dt;
        if (m_timer <= 0.0f)
        {
            m_timer = 0.0f;
            setState(VIDEO_START_SHOWING);
        }
        break;
    default:
        break;
    }
    TRACE_END("void cVideoTutorial::process()")
}

void cVideoTutorial::onAnimationEnd()
{
    PlayAnimation = false;
    setState(VIDEO_START_HIDING);
}

void cVideoTutorial::setVideoState(const cVideoState& _video)
{
    TRACE_BEGIN
    setPicture(_video.Picture);
    anim_columns = _video.anim_columns;
    anim_rows = _video.anim_rows;
    frames_count = _video.frames_count;
    anim_length = _video.anim_length;
    setAnimPosition(0.0f);
    PlayAnimation = false;
    // A looping animation would not come to the end that starts the fade-out.
    anim_loop = false;
    setState(VIDEO_START_SHOWING);
    setDirty();
    TRACE_END("void cVideoTutorial::setVideoState(const cVideoState& _video)")
}
