/*
 * Holds the steps that snake matches have in common and leaves the meal itself to derived classes.
 * beginMeal() flags the nodes and returns the combo count; after that the derived class puts the
 * main item into m_frontier and calls takeLayer() until the frontier is empty, with a burst() for
 * the items at the delay it has reached. The snake may be null: the main point then comes from the
 * base class and no burst is shown.
 */
#include "src/Game/Board/Matches/SnakeMatch.h"

#include "src/Common/Player.h"
#include "src/Common/EffectsManager.h"
#include "src/Effects/SimpleMatchEffect.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/Items/Item.h"
#include "src/Game/Board/Matcher.h"
#include "src/Game/Board/Matches/TypicalMatch.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"

using namespace Engine;

cSnakeMatch::cSnakeMatch(const cSnakeMatch& _source)
    : cBasicMatch(_source), m_snake(_source.m_snake), m_snake_upgrade(_source.m_snake_upgrade)
{
}

Vector2 cSnakeMatch::getMainPoint() const
{
    return m_snake ? m_snake->getPosition() : cBasicMatch::getMainPoint();
}

void cSnakeMatch::analyze()
{
    TRACE_BEGIN
    if (m_snake)
        setMatchColor(m_snake->getColor());
    forEach(&cMatchGraph::eachMatchedEnable);
    TRACE_END("void cSnakeMatch::analyze()")
}

void cSnakeMatch::cancel()
{
    TRACE_BEGIN
    forEach(&cTypicalMatch::eachBusyDisable);
    cBasicMatch::cancel();
    TRACE_END("void cSnakeMatch::cancel()")
}

UInt cSnakeMatch::beginMeal()
{
    TRACE_BEGIN
    forEach(&cMatchGraph::eachMatchedEnable);
    forEach(&cMatchGraph::eachMatchingEnable);
    forEach(&cTypicalMatch::eachBusyEnable);
    const UInt n = getSize();
    // The record only rises: a chain of 7 replaces 5, while one of 5 or 4 leaves it alone.
    if (cPlayer* player = cPlayer::getInstance(); player && player->getMaxMatchLengthByOneSnake() < n)
        player->setMaxMatchLengthByOneSnake(n);
    const cBasicItem* any = m_snake ? static_cast<const cBasicItem*>(m_snake) : getMainItem();
    const cMatcher* matcher = any ? any->getRules().getMatcher() : cBoardRules::standard().getMatcher();
    // Zero unless the match colour is the combo colour; analyze() is where that colour is taken
    // from the snake.
    return matcher && getMatchColor() == matcher->getComboColor() ? matcher->getComboCount() : 0;
    TRACE_END("UInt cSnakeMatch::beginMeal()")
}

void cSnakeMatch::burst(const Vector2& _position, Float _delay) const
{
    TRACE_BEGIN
    cEffectsManager* effects = cEffectsManager::getInstance();
    if (!effects || !m_snake)
        return;
    auto* effect = effects->createEffect<cSimpleMatchEffect>("SimpleMatch" + toString(UInt(m_snake->getColor())));
    if (!effect)
        return;
    if (cBoard* board = cBoard::getInstance())
        effect->setParent(board);
    effect->setStartDelay(_delay);
    effect->setPosition(_position);
    effect->show();
    effect->enable();
    effect->startEffect();
    TRACE_END("void cSnakeMatch::burst(const Vector2& _position, Float _delay) const")
}

cSnakeMatch::LAYER cSnakeMatch::takeLayer()
{
    LAYER layer = std::move(m_frontier);
    // A moved-from set has no promised content, so it is emptied before it is refilled.
    m_frontier.clear();
    // Only outgoing arcs are followed, so the walk does not turn back and needs no marks: with a
    // to b to c, {a} is returned and {b} is left. The arcs must not form a ring, or the frontier
    // would never run empty.
    for (cItem* x : layer)
        for (cBasicItem* next : getLeafNodes(x))
            if (auto* item = dynamic_cast<cItem*>(next))
                m_frontier.insert(item);
    return layer;
}
