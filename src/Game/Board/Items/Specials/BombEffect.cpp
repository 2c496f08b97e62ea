/*
 * Pushes every item on the board's list away from a stored centre and plays a particle effect
 * there. setPosition has to come before startEffect, which measures each distance from the centre
 * it stored. startEffect hands out all pushes in one pass, each with its own delay, so nothing has
 * to be updated while the wave travels. The end of the particles comes back through onPyroFinish
 * to finishEffect, which hides and discards the view.
 */
#include "src/Game/Board/Items/Specials/BombEffect.h"

#include "src/Effects/ChildPyro.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Items/Item.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/Scavenger.h"

#include <cmath>
#include <vector>

using namespace Engine;

cBombEffect::cBombEffect(cView* _parent) : cView(_parent)
{
    TRACE_BEGIN
    m_pyro = new cPyroEffect(this, String());
    TRACE_END("cBombEffect::cBombEffect(cView* _parent)")
}

// The centre is not copied: a copy measures from the zero point until setPosition is called on it.
cBombEffect::cBombEffect(const cBombEffect& _source)
    : cView(_source), m_charge(_source.m_charge), m_length(_source.m_length), m_baseDelay(_source.m_baseDelay),
      m_waveSpeed(_source.m_waveSpeed), m_minOffset(_source.m_minOffset),
      m_defferTimeDeliver(_source.m_defferTimeDeliver)
{
    TRACE_BEGIN
    m_pyro = copyChildPyro(_source.m_pyro, this);
    TRACE_END("cBombEffect::cBombEffect(const cBombEffect& _source)")
}

cBombEffect::~cBombEffect() noexcept(false) {}

void cBombEffect::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cView::loadXML(_xml);
    readAttribute(_xml, L"Charge", m_charge);
    readAttribute(_xml, L"Length", m_length);
    readAttribute(_xml, L"WaveSpeed", m_waveSpeed);
    readAttribute(_xml, L"MinOffset", m_minOffset);
    readAttribute(_xml, L"DefferTimeDeliver", m_defferTimeDeliver);
    loadChildPyro(_xml, "Pyro", m_pyro);
    TRACE_END("void cBombEffect::loadXML(iXML* _xml)")
}

void cBombEffect::setPosition(const Vector2& _position)
{
    TRACE_BEGIN
    m_centre = _position;
    if (m_pyro)
        m_pyro->setPosition(_position);
    TRACE_END("void cBombEffect::setPosition(const Vector2& _position)")
}

void cBombEffect::startEffect()
{
    TRACE_BEGIN
    // A copy: a shake may end up changing the board's items.
    const std::vector<cItem*> items(cBoard::sItems.begin(), cBoard::sItems.end());
    for (cItem* item : items)
    {
        const Vector2 v = item->getPosition() - m_centre;
        const Float d = std::sqrt(v.x * v.x + v.y * v.y);
        // An item exactly at the centre has no direction to be pushed in, and the divisions below
        // would be by zero.
        if (d == 0.0f)
            continue;
        // The unit direction times the strength. With the default charge an item 100 pixels away
        // is pushed by 1000000 / 10000 = 100, one 200 pixels away by 25.
        const Vector2 offset = Vector2(v.x / d, v.y / d) * (m_charge / (d * d));
        if (std::sqrt(offset.x * offset.x + offset.y * offset.y) < m_minOffset)
            continue;
        // With the defaults an item 200 pixels away starts to shake after 0.2 + 200 / 2000 = 0.3
        // seconds.
        const Float delay = m_baseDelay + d / m_waveSpeed;
        item->shake(offset, m_length, delay);
    }
    show();
    enable();
    if (!m_pyro)
    {
        // With no particles there is no end to wait for. The effect discards itself in this call,
        // so the return keeps the particle calls below from running.
        finishEffect();
        return;
    }
    m_pyro->resetParticles();
    m_pyro->show();
    m_pyro->enable();
    m_pyro->start(0.0f, true, &cBombEffect::onPyroFinish, this);
    TRACE_END("void cBombEffect::startEffect()")
}

void cBombEffect::finishEffect()
{
    TRACE_BEGIN
    if (isValid(this))
        hide();
    disable();
    DISCARD(this);
    TRACE_END("void cBombEffect::finishEffect()")
}

// The pointer is the one startEffect passed along with this callback, the effect itself.
void cBombEffect::onPyroFinish(void* _effect)
{
    TRACE_BEGIN
    static_cast<cBombEffect*>(_effect)->finishEffect();
    TRACE_END("void cBombEffect::onPyroFinish(void* _effect)")
}
