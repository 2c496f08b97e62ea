/*
 * Floats a line of text upward from a slightly random start, swelling and fading it, and discards
 * it when its time is up. startEffect fixes the start point and the base size and resets the
 * clock; process then derives size, position and alpha from the elapsed fraction of the flight.
 * Both position the text through place, which shifts only the drawn position into the area, so the
 * stored path is not bent by the shifts.
 */
#include "src/Effects/FlyTextEffect.h"

#include "engine/base/Random.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/graphics/Graphics.h"
#include "engine/UI/Scavenger.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

cFlyTextEffect::cFlyTextEffect(cView* _parent) : cTextLine(_parent) {}

// The elapsed time and the start position are not copied: a copy has no flight of its own until
// startEffect is called on it.
cFlyTextEffect::cFlyTextEffect(const cFlyTextEffect& _source)
    : cTextLine(_source), m_delay(_source.m_delay), m_range(_source.m_range),
      m_baseMultiplier(_source.m_baseMultiplier), m_sizeblerDelay(_source.m_sizeblerDelay),
      m_fadeDelay(_source.m_fadeDelay), m_sizebler(_source.m_sizebler), m_areaTopLeft(_source.m_areaTopLeft),
      m_areaBottomRight(_source.m_areaBottomRight)
{
}

cFlyTextEffect::~cFlyTextEffect() noexcept(false) {}

void cFlyTextEffect::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cTextLine::loadXML(_xml);
    readAttribute(_xml, L"Delay", m_delay);
    readAttribute(_xml, L"Range", m_range);
    readAttribute(_xml, L"SizeblerDelay", m_sizeblerDelay);
    readAttribute(_xml, L"Sizebler", m_sizebler);
    readAttribute(_xml, L"FadeDelay", m_fadeDelay);
    m_baseMultiplier = getMultiplier();
    TRACE_END("void cFlyTextEffect::loadXML(iXML* _xml)")
}

void cFlyTextEffect::startEffect(Vector2 _position, WString _text)
{
    TRACE_BEGIN
    setText(_text);
    _position.x += randomFloat(-20.0f, 20.0f);
    _position.y += randomFloat(-20.0f, 20.0f);
    // The randomised point, before any shift into the area, is the origin from which process
    // measures the rise.
    m_startPosition = _position;
    // A size the caller set after copying becomes the base.
    m_baseMultiplier = getMultiplier();
    // Placing needs the new text already set, because the shift depends on the width and height of
    // its box.
    place(_position);
    m_elapsed = 0.0f;
    show();
    enable();
    TRACE_END("void cFlyTextEffect::startEffect(Vector2 _position, WString _text)")
}

void cFlyTextEffect::process()
{
    TRACE_BEGIN
    cTextLine::process();
    m_elapsed += cTimer::getInstance()->getFrameTime();
    // A delay of 0 ends the flight here on the first frame, before the division by m_delay; past
    // this test t stays below 1.
    if (!(m_delay > m_elapsed))
    {
        finishEffect();
        return;
    }
    const Float t = m_elapsed / m_delay;
    if (m_sizeblerDelay != 0.0f)
    {
        // The power makes the swelling fast at first. With SizeblerDelay 0.25, t = 0.125 gives
        // 0.5^0.4, about 0.76 of the swelling, and from t = 0.25 on it is complete.
        const Float k = std::min(std::pow(t / m_sizeblerDelay, 0.4f), 1.0f);
        setMultiplier((1.0f + m_sizebler * k) * m_baseMultiplier);
    }
    // Runs after the size change, so that the box kept inside the area is the one of this frame's
    // size.
    place(Vector2(m_startPosition.x, m_startPosition.y - m_range * t));
    // With FadeDelay 0.5 the fade begins at t of about 0.71, and at t = 0.9 alpha is 1 - (0.81 -
    // 0.5) = 0.69. With the default of 1 the text does not fade, as t * t stays below 1.
    setAlpha(1.0f - std::max(0.0f, t * t - m_fadeDelay));
    TRACE_END("void cFlyTextEffect::process()")
}

void cFlyTextEffect::setArea(const Vector2& _topLeft, const Vector2& _bottomRight)
{
    m_areaTopLeft = _topLeft;
    m_areaBottomRight = _bottomRight;
}

void cFlyTextEffect::getBox(Vector2& _topLeft, Vector2& _bottomRight)
{
    const Float width = getWidth();
    const Float height = getHeight();
    const Vector2& position = getPosition();
    _topLeft = {position.x + cTextLayout::alignShift(getAlign(), width), position.y - height / 2.0f};
    _bottomRight = {_topLeft.x + width, _topLeft.y + height};
}

namespace
{
// The shift that brings [_low, _high] inside [_areaLow, _areaHigh], or centres it on a narrower area.
Float shiftInside(Float _low, Float _high, Float _areaLow, Float _areaHigh)
{
    // For an area 0..100, a span 90..130 gets -30 and ends at 100, while a span 0..120 does not
    // fit and gets -10, sticking out by 10 on both sides.
    if (_high - _low > _areaHigh - _areaLow)
        return (_areaLow + _areaHigh - _low - _high) / 2.0f;
    if (_low < _areaLow)
        return _areaLow - _low;
    if (_high > _areaHigh)
        return _areaHigh - _high;
    return 0.0f;
}
} // namespace

void cFlyTextEffect::place(const Vector2& _position)
{
    // The unshifted position has to be set first: getBox measures from the current position, which
    // would otherwise still contain the previous frame's shift.
    cControl::setPosition(_position);
    Vector2 areaTopLeft = m_areaTopLeft;
    Vector2 areaBottomRight = m_areaBottomRight;
    const Bool across = areaBottomRight.x > areaTopLeft.x;
    const Bool down = areaBottomRight.y > areaTopLeft.y;
    if (!across || !down)
    {
        const iGraphics* graphics = iGraphics::getInstance();
        if (!graphics)
            return;
        if (!across)
        {
            areaTopLeft.x = 0.0f;
            areaBottomRight.x = Float(graphics->getWidth());
        }
        if (!down)
        {
            areaTopLeft.y = 0.0f;
            areaBottomRight.y = Float(graphics->getHeight());
        }
    }
    Vector2 topLeft, bottomRight;
    getBox(topLeft, bottomRight);
    if (!(bottomRight.x > topLeft.x))
        return; // nothing drawn, nothing to keep in
    const Vector2 shift{shiftInside(topLeft.x, bottomRight.x, areaTopLeft.x, areaBottomRight.x),
                        shiftInside(topLeft.y, bottomRight.y, areaTopLeft.y, areaBottomRight.y)};
    if (shift.x != 0.0f || shift.y != 0.0f)
        cControl::setPosition(Vector2(_position.x + shift.x, _position.y + shift.y));
}

void cFlyTextEffect::finishEffect()
{
    TRACE_BEGIN
    disable();
    if (isValid(this))
        hide();
    DISCARD(this);
    TRACE_END("void cFlyTextEffect::finishEffect()")
}
