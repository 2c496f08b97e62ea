/*
 * Clears a snake's chain item by item and, with the snake's colour upgraded, looks for one more
 * item of the same colour to take along with each. match() gets the combo count from beginMeal(),
 * then walks the chain through takeLayer() and hands every destruction and effect a growing delay
 * instead of waiting. findNearItem() finds the extra item by a breadth-first search over the
 * cells, with the cells' search state as its marks. throwLink() stretches a lightning effect
 * between the two items, turned by linkAngle().
 */
#include "src/Game/Board/Matches/ElectroSnakeMatch.h"

#include "src/Common/EffectsManager.h"
#include "src/Effects/ScaleEffect.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Items/Item.h"

#include "engine/base/Parse.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"

#include <cmath>
#include <deque>
#include <numbers>
#include <vector>

using namespace Engine;

cElectroSnakeMatch::cElectroSnakeMatch(const cElectroSnakeMatch& _source)
    : cSnakeMatch(_source), m_time_per_item(_source.m_time_per_item), m_match_time(_source.m_match_time)
{
}

void cElectroSnakeMatch::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    fromWString((*_xml)[L"TimePerItem"], m_time_per_item);
    fromWString((*_xml)[L"MatchTime"], m_match_time);
    TRACE_END("void cElectroSnakeMatch::loadXML(iXML* _xml)")
}

Float cElectroSnakeMatch::linkAngle(const Vector2& _delta)
{
    const Float d = std::sqrt(_delta.x * _delta.x + _delta.y * _delta.y);
    // A zero-length link counts as pointing right, which also avoids dividing by zero. For (3, 4)
    // d is 5 and c is 0.6, so the angle is about 53.1 degrees and is returned as -53.1 because y
    // is positive.
    const Float c = d > 0.0f ? _delta.x / d : 1.0f;
    // Rounding can push c a little past 1 or -1, where acos gives NaN, so both ends are settled
    // without it.
    const Float radians = c <= -1.0f ? std::numbers::pi_v<Float> : c >= 1.0f ? 0.0f : std::acos(c);
    const Float degrees = radians * 180.0f / std::numbers::pi_v<Float>;
    return _delta.y > 0.0f ? -degrees : degrees;
}

void cElectroSnakeMatch::throwLink(const cItem& _from, const cItem& _to, Float _delay) const
{
    TRACE_BEGIN
    cEffectsManager* effects = cEffectsManager::getInstance();
    cScaleEffect* link = effects ? effects->createEffect<cScaleEffect>("ElectroSnakeLightning") : nullptr;
    if (!link)
        return;
    if (cBoard* board = cBoard::getInstance())
        link->setParent(board);
    link->setPosition(_from.getPosition());
    const Vector2 delta = _to.getPosition() - _from.getPosition();
    link->setXSize(std::sqrt(delta.x * delta.x + delta.y * delta.y));
    link->setAngle(linkAngle(delta));
    link->setDelay(_delay);
    // The effect's own death delay moves back by the same wait, so the wait is not taken out of
    // the link's time.
    link->setDeathDelay(link->getDeathDelay() + _delay);
    link->startEffect(nullptr, nullptr);
    TRACE_END("void cElectroSnakeMatch::throwLink(const cItem& _from, const cItem& _to, Float _delay) const")
}

void cElectroSnakeMatch::match()
{
    TRACE_BEGIN
    const UInt combo = beginMeal();
    const UInt n = getSize();
    m_frontier.clear();
    if (auto* main = dynamic_cast<cItem*>(getMainItem()))
        m_frontier.insert(main);
    Float delay = 0.0f;
    // For seven items and the default times the plain meal steps by 0.1 and the last item goes at
    // 0.6; the upgraded one steps by 0.2 and its last item goes at 1.2.
    const Float step = m_snake_upgrade > 0 ? m_time_per_item : n > 0 ? m_match_time / Float(n) : 0.0f;
    while (!m_frontier.empty())
        for (cItem* x : takeLayer())
        {
            burst(x->getPosition(), delay);
            x->setScoreMultiplier(combo);
            x->markDestroyed(delay);
            // The search tests x's own cell first, so x must have stopped counting as idle by now
            // or it would find itself. y does not join the frontier and so throws no link of its
            // own.
            if (m_snake_upgrade > 0)
                if (cItem* y = findNearItem(*x, x->getColor()))
                {
                    y->markDestroyed(delay);
                    y->setScoreMultiplier(combo);
                    throwLink(*x, *y, delay);
                    burst(y->getPosition(), delay);
                }
            // The delay grows per item, not per layer.
            delay += step;
        }
    realise();
    TRACE_END("void cElectroSnakeMatch::match()")
}

cItem* cElectroSnakeMatch::findNearItem(const cItem& _from, const cBasicItem::eItemColor& _color)
{
    return findNearItem(_from.getCell(), _color);
}

cItem* cElectroSnakeMatch::findNearItem(cBasicCell* _start, const cBasicItem::eItemColor& _color)
{
    TRACE_BEGIN
    cBasicCell* start = _start;
    if (!start)
        return nullptr;
    // A cell is marked when it is queued, not when it is taken out: otherwise it would be queued once
    // per shortest path to it, and the queue grows combinatorially with the distance. The first time a
    // cell is queued is unchanged, so the item found and the tie order are the same.
    std::deque<cBasicCell*> queue{start};
    // The queue forgets the cells it hands out, so this list keeps every marked cell for the reset
    // at the end, which runs after a hit as well as after a search without result.
    std::vector<cBasicCell*> marked{start};
    start->setSearchState(1);
    cItem* result = nullptr;
    while (!queue.empty())
    {
        cBasicCell* cell = queue.front();
        queue.pop_front();
        auto* item = dynamic_cast<cItem*>(cell->getItem());
        if (item && item->getColor() == _color && item->isIdle())
        {
            result = item;
            break;
        }
        for (UInt direction = 0; direction < 4; ++direction)
        {
            cBasicCell* next = cell->getNeighborCell(cBasicCell::eCellDirection(direction));
            if (!next || next->getSearchState() == 1)
                continue;
            next->setSearchState(1);
            marked.push_back(next);
            queue.push_back(next);
        }
    }
    for (cBasicCell* cell : marked)
        cell->setSearchState(0);
    return result;
    TRACE_END("cItem* cElectroSnakeMatch::findNearItem(cBasicCell* _start, const cBasicItem::eItemColor& _color)")
}
