/*
 * Plays a match as a meal that spreads in layers from the snake and the main item, each layer
 * bursting one step later than the one before. match() drives the layers and hands over to
 * finishMeal at the last one, where the snake moves into the last item's cell and is itself marked
 * destroyed. finishMeal needs a snake, which match() checks before calling it.
 */
#include "src/Game/Board/Matches/DragonMatch.h"

#include "src/Common/GameSounds.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Items/Item.h"
#include "src/Game/Board/Items/Specials/BombItem.h"
#include "src/Game/Board/Matcher.h"

#include "engine/base/Parse.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"

using namespace Engine;

cDragonMatch::cDragonMatch(const cDragonMatch& _source) : cSnakeMatch(_source), m_match_time(_source.m_match_time) {}

void cDragonMatch::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    fromWString((*_xml)[L"MatchTime"], m_match_time);
    TRACE_END("void cDragonMatch::loadXML(iXML* _xml)")
}

void cDragonMatch::setBodyMatch(const cMatchGraph& _body)
{
    // Clearing first makes the body replace the old graph instead of extending it.
    clear();
    addGraph(_body);
}

void cDragonMatch::finishMeal(cItem* _last, UInt _combo)
{
    TRACE_BEGIN
    const UInt n = getSize();
    cBoardRules& rules = m_snake->getRules();
    // The comparison is strict: with an upgrade length of 5, five items give no level and six do.
    if (n > rules.getUpgradeMatchLength())
        m_snake->setLevelUp(1);
    m_snake->setMatchLength(n + 1);
    if (cCell* cell = _last->getCell())
    {
        m_snake->setCell(cell);
        cell->setItem(m_snake);
    }
    m_snake->setScoreMultiplier(_combo);
    // The delay is still that of the last layer, since match() adds the next step only after this
    // call.
    m_snake->markDestroyed(m_delay);
    cMatcher* matcher = rules.getMatcher();
    if (m_snake_upgrade > 0 && matcher)
        cBombItem::bombExplosion(matcher->getMatchBombPattern(), m_snake->getCell(), m_snake->getScoreMultiplier());
    TRACE_END("void cDragonMatch::finishMeal(cItem* _last, UInt _combo)")
}

void cDragonMatch::match()
{
    TRACE_BEGIN
    const UInt combo = beginMeal();
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->play("BonusRedDragon", 0, 2);
    const UInt n = getSize();
    m_frontier.clear();
    if (m_snake)
        m_frontier.insert(m_snake);
    if (auto* main = dynamic_cast<cItem*>(getMainItem()))
        m_frontier.insert(main);
    m_delay = 0.0f;
    // The added 1 keeps the division valid for an empty graph. A time of 1.0 with 4 items gives
    // steps of 0.2; items in one layer share a delay, so a branching meal ends sooner.
    const Float step = m_match_time / Float(n + 1);
    while (!m_frontier.empty())
    {
        cItem* last = nullptr;
        for (cItem* x : takeLayer())
        {
            last = x;
            if (x == m_snake)
            {
                cCell* cell = x->getCell();
                burst(cell ? cell->cControl::getPosition() : x->getPosition(), m_delay);
                // The snake leaves its cell at once; it takes the last item's cell at the end.
                if (cell && cell->getItem() == x)
                    cell->setItem(nullptr);
                continue;
            }
            x->setMatchLength(n + 1);
            burst(x->getPosition(), m_delay);
            x->setBusy(true);
            x->setScoreMultiplier(combo);
            x->markDestroyed(m_delay);
        }
        if (m_frontier.empty() && m_snake && last)
            finishMeal(last, combo);
        m_delay += step;
    }
    realise();
    TRACE_END("void cDragonMatch::match()")
}
