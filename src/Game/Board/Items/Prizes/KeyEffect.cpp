/*
 * Flies a key to a reserved lock, or off the screen when there is none. unlockNear() chooses
 * between the two, and both start a move, a size change and a spin that run side by side. The
 * static callbacks get the key back as their argument and carry the flight on: the swelling turns
 * into shrinking, and the end of the flight opens the lock and discards the key. The key must
 * stand at its starting place before unlockNear() is called, since the search and the distance are
 * measured from there.
 */
#include "src/Game/Board/Items/Prizes/KeyEffect.h"

#include "src/Effects/ChildPyro.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Items/LockedItem.h"

#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/graphics/Graphics.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/Scavenger.h"

#include <cmath>

using namespace Engine;

namespace
{
Float length(const Vector2& _v)
{
    return std::sqrt(_v.x * _v.x + _v.y * _v.y);
}

/// -100 to 99, truncated towards zero.
Int randomSide()
{
    // A draw of 16384 gives 0, and 32767 gives 99.99, cut to 99.
    return static_cast<Int>(static_cast<Float>(nextRandom()) / 32768.0f * 200.0f - 100.0f);
}

// The key spins for its whole life.
constexpr Float ENDLESS_TURN = 999999.0f;
} // namespace

cKeyEffect::cKeyEffect(cView* _parent) : cMoveZoomEffect(_parent)
{
    TRACE_BEGIN
    m_trail = new cPyroEffect(this, String());
    TRACE_END("cKeyEffect::cKeyEffect(cView* _parent)")
}

cKeyEffect::cKeyEffect(const cKeyEffect& _source)
    : cMoveZoomEffect(_source), m_flyawayTime(_source.m_flyawayTime), m_flyawaySpeed(_source.m_flyawaySpeed),
      m_rotateSpeed(_source.m_rotateSpeed)
{
    TRACE_BEGIN
    m_trail = copyChildPyro(_source.m_trail, this);
    TRACE_END("cKeyEffect::cKeyEffect(const cKeyEffect& _source)")
}

cKeyEffect::~cKeyEffect() noexcept(false) {}

void cKeyEffect::process()
{
    TRACE_BEGIN
    cMoveZoomEffect::process();
    TRACE_END("void cKeyEffect::process()")
}

void cKeyEffect::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cMoveZoomEffect::loadXML(_xml);
    readAttribute(_xml, L"FlyawaySpeed", m_flyawaySpeed);
    readAttribute(_xml, L"RotateSpeed", m_rotateSpeed);
    // A time above 0 wins over FlyawaySpeed: flyaway() then works the speed out from the distance
    // and overwrites it.
    readAttribute(_xml, L"FlyawayTime", m_flyawayTime);
    loadChildPyro(_xml, "Trail", m_trail);
    TRACE_END("void cKeyEffect::loadXML(iXML* _xml)")
}

void cKeyEffect::unlockNear()
{
    TRACE_BEGIN
    const cBoard* board = cBoard::getInstance();
    if (cLockedItem* lock = board ? board->getNeerLockedItem(getPosition()) : nullptr)
        unlock(*lock);
    else
        flyaway();
    TRACE_END("void cKeyEffect::unlockNear()")
}

void cKeyEffect::unlock(cItem& _item)
{
    TRACE_BEGIN
    m_target = &_item;
    if (auto* lock = dynamic_cast<cLockedItem*>(&_item))
    {
        // Reserved before the flight starts, so a second key sent off meanwhile looks for another
        // lock.
        lock->tryUnlock();
        // From now on the key belongs to the lock: a lock deleted on the way takes the key with it.
        setParent(lock);
        const Vector2 way = lock->getPosition() - getPosition();
        // Move and zoom are fitted to the same duration. With a move time of 0.5 s, 300 pixels are
        // flown at 600 per second; without a time, a move speed of 600 gives the zoom the same 0.5
        // s.
        if (getMoveTime() > 0.0f)
        {
            setMoveSpeed(length(way) / getMoveTime());
            setZoomSpeedFor(getMoveTime());
        }
        else
            setZoomSpeedFor(length(way) / getMoveSpeed());
        move(way, getMoveSpeed(), 0.0f, &cKeyEffect::onMoveFinish);
        resize(getMiddleSize() - getBaseSize(), getZoomSpeed(), &cKeyEffect::onZoonMid);
        rotate(ENDLESS_TURN, m_rotateSpeed, nullptr);
    }
    else
        flyaway();
    enable();
    show();
    if (m_trail)
    {
        m_trail->show();
        m_trail->enable();
        m_trail->start(0.0f, false, nullptr, nullptr);
    }
    TRACE_END("void cKeyEffect::unlock(cItem& _item)")
}

void cKeyEffect::onZoonMid(tBase* _key)
{
    TRACE_BEGIN
    auto* key = static_cast<cKeyEffect*>(_key);
    // Takes back exactly what unlock() added: from a base width of 20 to a middle of 30 the key
    // grew by 10, and now changes by -10.
    key->resize(key->getBaseSize() - key->getMiddleSize(), key->getZoomSpeed(), &cKeyEffect::onMoveFinish);
    TRACE_END("void cKeyEffect::onZoonMid(tBase* _key)")
}

void cKeyEffect::onMoveFinish(tBase* _key)
{
    TRACE_BEGIN
    auto* key = static_cast<cKeyEffect*>(_key);
    // Both the move and the shrink end here; the first to come opens the lock. A blast may have
    // opened or freed it on the way: only a live lock that is still shut is opened.
    cItem* target = key->m_target;
    // Cleared before the lock opens, so the other finish finds no target and opens nothing.
    key->m_target = nullptr;
    // The validity check has to precede the cast, which would read freed memory if the item had
    // been deleted.
    if (target && cView::isValid(target))
        if (auto* lock = dynamic_cast<cLockedItem*>(target); lock && lock->isCaged())
            lock->unlockCage();
    DISCARD(key);
    TRACE_END("void cKeyEffect::onMoveFinish(tBase* _key)")
}

void cKeyEffect::flyaway()
{
    TRACE_BEGIN
    const Int rx = randomSide();
    const Int ry = randomSide();
    const Int sx = rx > 0 ? 1 : -1;
    const Int sy = ry > 0 ? 1 : -1;
    const cGraphics* graphics = cGraphics::getInstance();
    const Int width = graphics ? graphics->getWidth() : 0;
    const Int height = graphics ? graphics->getHeight() : 0;
    // Picks a screen corner at random and pushes the goal outwards from it, since offset and side
    // share their sign. On 1024 by 768, offsets 40 and -30 give (552, -414). An offset of 0 counts
    // as the negative side.
    const Vector2 goal(static_cast<Float>(sx * (width / 2) + rx), static_cast<Float>(sy * (height / 2) + ry));
    const Vector2 way = goal - getPosition();
    if (m_flyawayTime > 0.0f)
    {
        m_flyawaySpeed = length(way) / m_flyawayTime;
        setZoomSpeedFor(m_flyawayTime);
    }
    else
        setZoomSpeedFor(length(way) / m_flyawaySpeed);
    move(way, m_flyawaySpeed, 0.0f, &cKeyEffect::onFlyoutFinish);
    // The swelling runs at the flight's speed; onZoomed then shrinks at the zoom speed, half a flight
    // at a time, until the key arrives.
    resize(getMiddleSize() - getBaseSize(), m_flyawaySpeed, &cMoveZoomEffect::onZoomed);
    rotate(ENDLESS_TURN, m_rotateSpeed, nullptr);
    TRACE_END("void cKeyEffect::flyaway()")
}

void cKeyEffect::onFlyoutFinish(tBase* _key)
{
    TRACE_BEGIN
    DISCARD(_key);
    TRACE_END("void cKeyEffect::onFlyoutFinish(tBase* _key)")
}
