/*
 * Flies a picture to a target while its size runs to a middle value and back, using the move and
 * resize operations of its base class. startEffect derives a zoom speed from the flight's duration
 * and starts both operations; onZoomed then starts the way back. Sizes and the move time or speed
 * must be set before startEffect, which reads them.
 */
#include "src/Effects/MoveZoomEffect.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"

#include <cmath>

using namespace Engine;

namespace
{
Float length(const Vector2& _v)
{
    return std::sqrt(_v.x * _v.x + _v.y * _v.y);
}
} // namespace

cMoveZoomEffect::cMoveZoomEffect(cView* _parent) : tBase(_parent) {}

cMoveZoomEffect::~cMoveZoomEffect() noexcept(false) {}

void cMoveZoomEffect::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    tBase::loadXML(_xml);
    m_baseSize = getSize();
    readAttribute(_xml, L"BaseSize", m_baseSize);
    readAttribute(_xml, L"MiddleSize", m_middleSize);
    readAttribute(_xml, L"MoveSpeed", m_moveSpeed);
    readAttribute(_xml, L"MoveTime", m_moveTime);
    TRACE_END("void cMoveZoomEffect::loadXML(iXML* _xml)")
}

void cMoveZoomEffect::setZoomSpeedFor(Float _time)
{
    // From 40 x 30 to 70 x 70 the distance is 50, so a flight of 2 seconds gives 50 / 1 = 50 units
    // per second.
    m_zoomSpeed = length(m_middleSize - m_baseSize) / (_time * 0.5f);
}

void cMoveZoomEffect::startEffect(const Vector2& _target, fOperationEnd _onEnd)
{
    TRACE_BEGIN
    const Vector2 way = _target - getPosition();
    if (m_moveTime > 0.0f)
    {
        // A set move time overwrites the stored speed, so clearing the time later leaves this
        // flight's speed in force.
        m_moveSpeed = length(way) / m_moveTime;
        setZoomSpeedFor(m_moveTime);
    }
    else
        setZoomSpeedFor(length(way) / m_moveSpeed);
    move(way, m_moveSpeed, 0.0f, _onEnd);
    resize(m_middleSize - m_baseSize, m_zoomSpeed, &cMoveZoomEffect::onZoomed);
    TRACE_END("void cMoveZoomEffect::startEffect(const Vector2& _target, fOperationEnd _onEnd)")
}

void cMoveZoomEffect::onZoomed(tBase* _effect)
{
    TRACE_BEGIN
    auto* effect = static_cast<cMoveZoomEffect*>(_effect);
    effect->resize(effect->m_baseSize - effect->m_middleSize, effect->m_zoomSpeed, nullptr);
    TRACE_END("void cMoveZoomEffect::onZoomed(tBase* _effect)")
}
