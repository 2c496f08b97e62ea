/*
 * Small helpers for special items: a colour burst at a point, a tutorial tip for an item, and a
 * match made of a single item. They keep no state and fetch the effects manager, board, tutorials
 * or matcher on each call, giving up quietly when one they depend on is absent.
 */
#include "src/Game/Board/Items/Specials/detail/SpecialActions.h"

#include "src/Common/EffectsManager.h"
#include "src/Effects/SimpleMatchEffect.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/Items/Item.h"
#include "src/Game/Board/Matcher.h"
#include "src/Game/Board/Matches/BasicMatch.h"
#include "src/Tutorial/Tutorials.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"

namespace SpecialActions
{
void burst(Engine::UInt _colour, const Engine::Vector2& _position)
{
    TRACE_BEGIN
    cEffectsManager* effects = cEffectsManager::getInstance();
    cSimpleMatchEffect* effect =
        effects ? effects->createEffect<cSimpleMatchEffect>("SimpleMatch" + Engine::toString(_colour)) : nullptr;
    if (!effect)
        return;
    // Without a board the burst still plays, only with no parent set here.
    if (cBoard* board = cBoard::getInstance())
        effect->setParent(board);
    effect->setStartDelay(0.0f);
    effect->setPosition(_position);
    effect->show();
    effect->enable();
    effect->startEffect();
    TRACE_END("void SpecialActions::burst(UInt, const Vector2&)")
}

// Forcing skips the canShowTip() check and is also passed on to tryShowTip().
void showTip(eTip _tip, cItem& _item, Engine::Bool _force)
{
    cTutorials* tutorials = cTutorials::getInstance();
    if (!tutorials || (!_force && !tutorials->canShowTip(_tip)))
        return;
    Engine::Vector2 own(-1.0f, -1.0f); // the item's own position
    tutorials->tryShowTip(_tip, &_item, own, _force);
}

// The step is spent first, so a false result means that no match was made, not that the move was
// free.
Engine::Bool fireAlone(cItem& _item)
{
    TRACE_BEGIN
    cBoardRules& rules = _item.getRules();
    rules.decStep();
    cMatcher* matcher = rules.getMatcher();
    // No match is created unless there is a matcher to hand it to.
    cBasicMatch* match = matcher ? _item.createMatch() : nullptr;
    if (!match)
        return false;
    match->addNode(&_item);
    // Marked as a move match before the matcher receives it.
    match->setMoveMatch(true);
    matcher->addMatch(match);
    return true;
    TRACE_END("Bool SpecialActions::fireAlone(cItem&)")
}
} // namespace SpecialActions
