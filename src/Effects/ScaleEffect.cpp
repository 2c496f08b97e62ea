/*
 * Draws a strip that grows from its root, holds, and then shrinks away from the root towards the
 * tip. process turns its timers into two fractions of the strip's length, m_scale for the tip and
 * m_deathScale for the tail, and makeSprite computes corners and texture coordinates from them.
 * startEffect resets the timers and fractions and must come first; finishEffect calls the callback
 * and discards the effect.
 */
#include "src/Effects/ScaleEffect.h"

#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Scavenger.h"

#include <algorithm>

using namespace Engine;

cScaleEffect::cScaleEffect(cView* _parent) : cPicture(_parent) {}

// The callback, its data and the running timers are not copied, so a copy needs a startEffect of
// its own.
cScaleEffect::cScaleEffect(const cScaleEffect& _source)
    : cPicture(_source), m_xSize(_source.m_xSize), m_playAnimationAfter(_source.m_playAnimationAfter),
      m_delay(_source.m_delay), m_deathDelay(_source.m_deathDelay), m_length(_source.m_length),
      m_deathLength(_source.m_deathLength), m_scale(_source.m_scale), m_deathScale(_source.m_deathScale)
{
}

void cScaleEffect::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cPicture::loadXML(_xml);
    readAttribute(_xml, L"Delay", m_delay);
    readAttribute(_xml, L"DeathDelay", m_deathDelay);
    readAttribute(_xml, L"Length", m_length);
    readAttribute(_xml, L"DeathLength", m_deathLength);
    readAttribute(_xml, L"PlayAnimationAfter", m_playAnimationAfter);
    TRACE_END("void cScaleEffect::loadXML(iXML* _xml)")
}

void cScaleEffect::setScale(const Float& _scale)
{
    // process sets the full scale again on every frame of the hold; this test keeps those calls
    // from marking the picture dirty.
    if (_scale == m_scale)
        return;
    m_scale = _scale;
    setDirty();
}

void cScaleEffect::setDeathScale(const Float& _scale)
{
    if (_scale == m_deathScale)
        return;
    m_deathScale = _scale;
    setDirty();
}

void cScaleEffect::startEffect(fCallback _callback, void* _data)
{
    TRACE_BEGIN
    m_growthTime = 0.0f;
    m_deathTime = 0.0f;
    // The countdowns run on separate fields, so Delay and DeathDelay keep their values for another
    // start.
    m_delayLeft = m_delay;
    m_deathDelayLeft = m_deathDelay;
    m_callback = _callback;
    m_data = _data;
    setDeathScale(0.0f);
    setScale(0.0f);
    show();
    enable();
    TRACE_END("void cScaleEffect::startEffect(fCallback _callback, void* _data)")
}

// The callback runs first, while the effect has not yet been disabled, hidden or discarded.
void cScaleEffect::finishEffect()
{
    TRACE_BEGIN
    if (m_callback)
        m_callback(m_data);
    disable();
    if (isValid(this))
        hide();
    DISCARD(this);
    TRACE_END("void cScaleEffect::finishEffect()")
}

void cScaleEffect::process()
{
    TRACE_BEGIN
    cPicture::process();
    const Float dt = cTimer::getInstance()->getFrameTime();
    // The frame that uses up the delay also returns, and its excess is dropped: with 0.01 s left
    // and a frame of 0.016 s, growth starts on the next frame from 0.
    if (m_delayLeft > 0.0f)
    {
        m_delayLeft -= dt;
        return;
    }
    m_growthTime += dt;
    // A length of 0 or less fails this test and goes straight to the full scale, so there is no
    // division by zero.
    if (m_length > m_growthTime)
        setScale(m_growthTime / m_length);
    else
    {
        // Set again on each frame after the growth, but ahead of the death phase, so the false set
        // at the end of that phase wins within the same frame.
        PlayAnimation = m_playAnimationAfter;
        setScale(1.0f);
    }
    // The death countdown runs from the first growth frame, not from the end of the growth.
    if (m_deathDelayLeft > 0.0f)
    {
        m_deathDelayLeft -= dt;
        return;
    }
    m_deathTime += dt;
    if (m_deathLength > m_deathTime)
        setDeathScale(m_deathTime / m_deathLength);
    else
    {
        PlayAnimation = false;
        setDeathScale(1.0f);
    }
    // Strictly greater: a death time exactly equal to the length leaves the beam empty for one
    // more frame. This stays the last step because finishEffect discards the object.
    if (m_deathTime > m_deathLength)
        finishEffect();
    TRACE_END("void cScaleEffect::process()")
}

void cScaleEffect::makeSprite(sSprite& _sprite, UInt _frame, Float _alpha)
{
    // An atlas frame is measured against the whole page, as every control measures it (docs/ui.md).
    const UI::sFrameGeometry frame = getFrameGeometry(_frame, false, UI::sFrameRules{true});
    const Float x = m_xSize;
    const Float h = getSize().y;
    const Float g = std::clamp(m_scale, 0.0f, 1.0f);
    // The death phase can overtake the growth, for example with DeathDelay 0 and a DeathLength
    // shorter than Length. Limiting the tail to the tip then gives an empty strip instead of an
    // inverted one.
    const Float d = std::min(std::clamp(m_deathScale, 0.0f, 1.0f), g);
    const Float width = getSize().x;
    // For XSize 50 on a picture 200 wide r is 0.25, so with g = 1 and d = 0.2 the strip shows the
    // last 0.8 * 0.25 = 0.2 of the frame. A picture without width uses the whole frame.
    const Float r = width > 0.0f ? std::min(x / width, 1.0f) : 1.0f;

    _sprite.tex_top = frame.v_top;
    _sprite.tex_bottom = frame.v_bottom;
    _sprite.tex_right = frame.u_right;
    // Only the part of the frame as long as the visible beam shows, ending at the right edge; a beam
    // longer than the picture stretches the whole frame.
    _sprite.tex_left = frame.u_right - (g - d) * r * frame.du;

    const Float left = d * x, right = g * x;
    const Vector2& position = getPosition();
    const Float angle = getAngle();
    // The corners go tail then tip on one long side, then tail then tip on the other. Offsets of
    // half the height centre the strip on the line through the position.
    _sprite.corners[0].position = UI::placeCorner(position, angle, left, -h * 0.5f);
    _sprite.corners[1].position = UI::placeCorner(position, angle, right, -h * 0.5f);
    _sprite.corners[2].position = UI::placeCorner(position, angle, left, h * 0.5f);
    _sprite.corners[3].position = UI::placeCorner(position, angle, right, h * 0.5f);
    const UInt color = getCornerColor(_alpha);
    for (sCorner& corner : _sprite.corners)
        corner.color = color;
}
