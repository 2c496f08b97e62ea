/*
 * Turns the changing distance between two touch points into wheel events for registered listeners.
 * cTwoPointGesture::process polls its source: the first call that sees a pair only records it, and
 * later calls with the same pair report the change. cWheelDispatcher owns the source, while its
 * gesture holds just a raw pointer to it.
 */
#include "engine/loop/WheelDispatcher.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
void cTwoPointGesture::process()
{
    if (!m_source)
        return;
    // Any other count ends the gesture, so the next pair starts from its own distance without a
    // jump.
    if (m_source->getPointCount() != 2)
    {
        m_active = false;
        return;
    }
    const UInt first = m_source->getPointId(0);
    const UInt second = m_source->getPointId(1);
    if (m_active && first == m_first && second == m_second)
    {
        const Float d = distance(first, second);
        const Vector2 a = m_source->getPointPosition(first);
        const Vector2 b = m_source->getPointPosition(second);
        const Vector2 centre((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
        // A listener may leave while being told: walk a copy.
        const std::vector<iWheelListener*> listeners = m_listeners;
        // Spreading from 100 to 120 gives -20, closing from 120 to 90 gives 30.
        for (iWheelListener* listener : listeners)
            listener->onWheel(centre, m_lastDistance - d);
        m_lastDistance = d;
        return;
    }
    m_first = first;
    m_second = second;
    m_lastDistance = distance(first, second);
    m_active = true;
}

Float cTwoPointGesture::distance(UInt _first, UInt _second)
{
    const Vector2 a = m_source->getPointPosition(_first);
    const Vector2 b = m_source->getPointPosition(_second);
    const Float dx = a.x - b.x;
    const Float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

void cTwoPointGesture::setSource(iTouchPointSource* _source)
{
    m_source = _source;
    m_active = false;
}

void cTwoPointGesture::clear()
{
    m_listeners.clear();
    m_active = false;
    m_source = nullptr;
}

void cTwoPointGesture::addListener(iWheelListener* _listener)
{
    m_listeners.push_back(_listener);
}

void cTwoPointGesture::removeListener(iWheelListener* _listener)
{
    // This removes every entry of a listener that was added more than once; an unknown one changes
    // nothing.
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), _listener), m_listeners.end());
}

cWheelDispatcher::cWheelDispatcher()
{
    m_gesture.addListener(&m_forwarder);
}

cWheelDispatcher::~cWheelDispatcher() noexcept(false)
{
    m_gesture.setSource(nullptr);
    m_gesture.removeListener(&m_forwarder);
}

void cWheelDispatcher::dispatch(const Vector2& _position, Float _amount)
{
    // The copy lets a listener add or remove listeners during the call; the change counts from the
    // next dispatch.
    const std::vector<iWheelListener*> listeners = m_listeners;
    for (iWheelListener* listener : listeners)
        listener->onWheel(_position, _amount);
}

void cWheelDispatcher::addListener(iWheelListener* _listener)
{
    m_listeners.push_back(_listener);
}

void cWheelDispatcher::removeListener(iWheelListener* _listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), _listener), m_listeners.end());
}

void cWheelDispatcher::setTouchSource(std::unique_ptr<iTouchPointSource> _source)
{
    m_source = std::move(_source);
    // This must follow at once, because the assignment above destroys the old source while the
    // gesture still points to it.
    m_gesture.setSource(m_source.get());
}
} // namespace Engine
