#include "src/Effects/FlyTextEffect.h"

#include "engine/base/Random.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Scavenger.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

cFlyTextEffect::cFlyTextEffect(cView* _parent) : cTextLine(_parent) {}

cFlyTextEffect::cFlyTextEffect(const cFlyTextEffect& _source)
    : cTextLine(_source), m_delay(_source.m_delay), m_range(_source.m_range),
      m_baseMultiplier(_source.m_baseMultiplier), m_sizeblerDelay(_source.m_sizeblerDelay),
      m_fadeDelay(_source.m_fadeDelay), m_sizebler(_source.m_sizebler)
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
    cControl::setPosition(_position);
    m_startPosition = _position;
    // A size the caller set after copying becomes the base.
    m_baseMultiplier = getMultiplier();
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
    if (!(m_delay > m_elapsed))
    {
        finishEffect();
        return;
    }
    const Float t = m_elapsed / m_delay;
    cControl::setPosition(Vector2(m_startPosition.x, m_startPosition.y - m_range * t));
    if (m_sizeblerDelay != 0.0f)
    {
        const Float k = std::min(std::pow(t / m_sizeblerDelay, 0.4f), 1.0f);
        setMultiplier((1.0f + m_sizebler * k) * m_baseMultiplier);
    }
    setAlpha(1.0f - std::max(0.0f, t * t - m_fadeDelay));
    TRACE_END("void cFlyTextEffect::process()")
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
