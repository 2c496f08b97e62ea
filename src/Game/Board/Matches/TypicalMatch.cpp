/*
 * Plays out a match as a wave that spreads from the main item along the graph's arcs, one layer
 * per step. match() flags the nodes, lets chooseUpgrade() pick an item to level up and uses
 * countLayers() to split the match time into equal steps. processLayer() then runs until the
 * frontier is empty, replacing the frontier's items with their unprocessed neighbours, while
 * m_delay carries the start time of the current layer. Both passes mark items in the same search
 * bits, so the bits have to be cleared between them and after the match. The special action
 * follows the wave, and realise() comes last.
 */
#include "src/Game/Board/Matches/TypicalMatch.h"

#include "src/Common/GameSounds.h"
#include "src/Effects/ArcMoveEffect.h"
#include "src/Common/EffectsManager.h"
#include "src/Effects/ScaleEffect.h"
#include "src/Effects/SimpleMatchEffect.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Items/Item.h"
#include "src/Game/Board/Items/Specials/BombItem.h"
#include "src/Game/Board/Items/Specials/LightningItem.h"
#include "src/Game/Board/Matcher.h"
#include "src/Game/Board/LevelPlay.h"

#include "engine/base/Parse.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/Scavenger.h"

#include <cmath>

using namespace Engine;

namespace
{
constexpr UInt PROCESSED = 1; // search bit: the wave has processed the item
constexpr UInt CORED = 2;     // search bit: a core run covers the item

cItem* onScreen(cBasicItem* _item)
{
    return dynamic_cast<cItem*>(_item);
}

cBoardRules& rulesOf(const cBasicItem* _item)
{
    return _item ? _item->getRules() : cBoardRules::standard();
}

// Colour 3 at level 1 turns "MatchWave" into "MatchWave31"; makeEffect() falls back to
// "MatchWave3".
String levelId(const String& _base, const cItem* _item)
{
    return _base + toString(UInt(_item->getColor())) + toString(UInt(_item->getLevel()));
}

/// The effect of the colour and level, else of the colour alone; null when neither exists.
template <class T> T* makeEffect(const String& _base, const cItem* _item)
{
    cEffectsManager* effects = cEffectsManager::getInstance();
    if (!effects)
        return nullptr;
    if (T* effect = effects->createEffect<T>(levelId(_base, _item)))
        return effect;
    return effects->createEffect<T>(_base + toString(UInt(_item->getColor())));
}
} // namespace

cTypicalMatch::cTypicalMatch(const cTypicalMatch& _source)
    : cBasicMatch(_source), m_match_time(_source.m_match_time), m_delay(_source.m_delay),
      m_core_count(_source.m_core_count), m_core_random(_source.m_core_random)
{
}

void cTypicalMatch::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    fromWString((*_xml)[L"MatchTime"], m_match_time);
    fromWString((*_xml)[L"CoreCount"], m_core_count);
    fromWString((*_xml)[L"CoreRandom"], m_core_random);
    TRACE_END("void cTypicalMatch::loadXML(iXML* _xml)")
}

void cTypicalMatch::analyze()
{
    cBasicMatch::analyze();
}

Bool cTypicalMatch::isReady() const
{
    // A node that is not a cItem does not hold the match back, and an empty graph is ready.
    for (cBasicItem* node : getNodes())
        if (const cItem* item = onScreen(node); item && !item->isIdle())
            return false;
    return true;
}

Vector2 cTypicalMatch::getMainPoint() const
{
    const cItem* main = onScreen(getMainItem());
    if (!main)
        return cBasicMatch::getMainPoint();
    // The cell's place wins over the item's own, which is used only for an item without a cell.
    // The qualified name calls cControl's version directly, past any override.
    if (const cCell* cell = main->getCell())
        return cell->cControl::getPosition();
    return main->getPosition();
}

void cTypicalMatch::eachBusyEnable(NODE_TYPE* _item)
{
    if (cItem* item = onScreen(_item))
        item->setBusy(true);
}

void cTypicalMatch::eachBusyDisable(NODE_TYPE* _item)
{
    if (cItem* item = onScreen(_item))
        item->setBusy(false);
}

void cTypicalMatch::clearSearchBits()
{
    for (cBasicItem* node : getNodes())
        node->setSearchBits(0);
}

void cTypicalMatch::chooseUpgrade()
{
    TRACE_BEGIN
    const cBoardRules& rules = rulesOf(getMainItem());
    const UInt n = getSize();
    const UInt u = rules.getUpgradeMatchLength();
    cItem* candidate = onScreen(getMainItem());
    for (cBasicItem* node : getNodes())
    {
        cItem* item = onScreen(node);
        if (!item)
            continue;
        // A level-up already set on one of the items rules out another.
        if (item->getLevelUp() != 0)
            return;
        // Only a strictly higher level takes over, so a tie stays with the main item or the
        // earlier node.
        if (n >= u && (!candidate || item->getLevel() > candidate->getLevel()))
            candidate = item;
    }
    if (n < u || !candidate || isProcessing())
        return;
    // Level 2 is the top here, so a match whose best item has reached it upgrades nothing, even if
    // lower items could still rise.
    if (candidate->getLevel() < 2 && rules.isItemAvailable(candidate->getColor(), candidate->getLevel() + 1))
        candidate->setLevelUp(1);
    TRACE_END("void cTypicalMatch::chooseUpgrade()")
}

UInt cTypicalMatch::countLayers()
{
    UInt layers = 0;
    m_frontier.clear();
    if (cItem* main = onScreen(getMainItem()))
        m_frontier.insert(main);
    while (!m_frontier.empty())
    {
        const std::set<cItem*> layer = std::move(m_frontier);
        m_frontier.clear();
        // The whole layer is marked before any neighbour is gathered, so two joined items of one
        // layer do not put each other into the next. Five items in a row make 3 layers from the
        // middle one and 5 from an end.
        for (cItem* item : layer)
            item->setSearchBits(item->getSearchBits() | PROCESSED);
        for (cItem* item : layer)
            for (cBasicItem* next : getNearestNodes(item))
                if (cItem* neighbour = onScreen(next); neighbour && !(neighbour->getSearchBits() & PROCESSED))
                    m_frontier.insert(neighbour);
        ++layers;
    }
    // processLayer() tests the same bit; left set, it would stop the wave at the main item.
    clearSearchBits();
    return layers;
}

void cTypicalMatch::sendDust()
{
    TRACE_BEGIN
    cItem* main = onScreen(getMainItem());
    cBoard* board = cBoard::getInstance();
    if (!main || !board)
        return;
    auto* control = new cControl(nullptr);
    control->setPosition(main->getPosition());
    control->show();
    control->enable();
    cEffectsManager* effects = cEffectsManager::getInstance();
    cPyroEffect* dust =
        effects ? effects->createEffect<cPyroEffect>("MatchDust" + toString(UInt(getMatchColor()))) : nullptr;
    cArcMoveEffect::sParams params;
    params.control = control;
    params.trail = dust;
    params.trail_wait = 0.0f;
    // The dust lands on the bar's progress point; with no level running (a sample board) it stays put.
    const iLevelPlay* level = iLevelPlay::getInstance();
    params.target = level ? level->getPositionOfProgress() : main->getPosition();
    const Vector2 d = params.target - main->getPosition();
    params.depth = 0.0f;
    // The speed grows with the distance, 600 for a distance of 300; the floor of 1 keeps it above
    // zero when the target is the main item's own position.
    params.speed = std::max(2.0f * std::sqrt(d.x * d.x + d.y * d.y), 1.0f);
    // A coin flip for the side of the bow: a draw of 16383 gives -100, one of 16384 gives 100.
    params.bow = Vector2(0.0f, Float(nextRandom()) / 32767.0f - 0.5f < 0.0f ? -100.0f : 100.0f);
    new cArcMoveEffect(params, board);
    discard(control, "TypicalMatch.cpp sendDust");
    if (dust)
        discard(dust, "TypicalMatch.cpp sendDust");
    TRACE_END("void cTypicalMatch::sendDust()")
}

void cTypicalMatch::throwCores(cItem* _from, cItem* _to, Float _angle)
{
    TRACE_BEGIN
    const sArc* arc = getArc(_from, _to);
    // An item already covered by a run thrown from further back gets no core of its own.
    if (!arc || (_to->getSearchBits() & CORED))
        return;
    // The arc may be stored the other way round, so its direction is turned to point from _from to
    // _to.
    const eCellDirection direction = arc->from == _from ? arc->direction : cBasicCell::opposite(arc->direction);
    UInt run = 1;
    cBasicItem* current = _to;
    // A straight run ends at the graph's edge; the bound only guards against a malformed graph.
    for (const sArc* next = findArc(current, nullptr, direction); next && run <= getSize();
         next = findArc(current, nullptr, direction))
    {
        current = next->from == current ? next->to : next->from;
        current->setSearchBits(current->getSearchBits() | CORED);
        ++run;
    }
    cBoard* board = cBoard::getInstance();
    const Float width = _from->getSize().x;
    for (UInt i = 0; i < m_core_count; ++i)
    {
        cScaleEffect* core = makeEffect<cScaleEffect>("MatchWaveCore", _from);
        if (!core)
            continue;
        if (board)
            core->setParent(board);
        Vector2 start = _from->getPosition();
        if (m_core_random)
            start = Vector2(randomFloat(start.x - 20.0f, start.x + 20.0f), randomFloat(start.y - 20.0f, start.y + 20.0f));
        core->setInverceY(Int(Float(nextRandom()) / 32768.0f * 2.0f) == 1);
        core->setDelay(m_delay);
        core->setPosition(start);
        core->setAngle(-_angle);
        // If the run goes two arcs beyond _to, run is 3, and an item width of 40 gives a length of
        // 2 * 40 + 20 = 100.
        core->setXSize(Float(run - 1) * width + width * 0.5f);
        core->startEffect(nullptr, nullptr);
    }
    TRACE_END("void cTypicalMatch::throwCores(cItem* _from, cItem* _to, Float _angle)")
}

void cTypicalMatch::processLayer(UInt _comboCount, Float _step)
{
    TRACE_BEGIN
    cBoard* board = cBoard::getInstance();
    const std::set<cItem*> layer = std::move(m_frontier);
    m_frontier.clear();
    for (cItem* x : layer)
    {
        x->setSearchBits(x->getSearchBits() | PROCESSED);
        for (cBasicItem* next : getNearestNodes(x))
        {
            cItem* y = onScreen(next);
            if (!y || (y->getSearchBits() & PROCESSED))
                continue;
            const eCellDirection d = cCell::getDirection(y->getPosition() - x->getPosition());
            // A quarter turn per direction: direction 2 gives 270 degrees, or 225 on a diagonal
            // board.
            const Float angle = Float(UInt(d)) * 90.0f + (cBoard::sDiagonal ? 45.0f : 90.0f);
            if (cPyroEffect* wave = makeEffect<cPyroEffect>("MatchWave", x))
            {
                if (board)
                    wave->setParent(board);
                wave->setStartDelay(m_delay + wave->getStartDelay());
                wave->show();
                wave->enable();
                wave->setPosition(x->getPosition());
                wave->setAngle(angle);
                // Gone when its live time ends: a wave kept per match would pile up over a level.
                wave->start(0.0f, true, nullptr, nullptr);
            }
            throwCores(x, y, angle);
            // match() flagged y busy; the flag is lowered just for openEyes() and is back before y
            // is processed.
            y->setBusy(false);
            y->openEyes();
            y->setBusy(true);
            m_frontier.insert(y);
        }
        x->setMatchLength(getSize());
        if (cSimpleMatchEffect* burst = makeEffect<cSimpleMatchEffect>("SimpleMatch", x))
        {
            if (board)
                burst->setParent(board);
            burst->setStartDelay(m_delay);
            burst->show();
            burst->enable();
            burst->setPosition(x->getPosition());
            burst->startEffect();
        }
        x->setScoreMultiplier(_comboCount);
        x->scheduleMatch(m_delay);
        if (cGameSounds* sounds = cGameSounds::getInstance())
            sounds->playMatching(Int(x->getColor()));
    }
    // Grows per layer, so the items of one layer share a start time. A match time of 0.6 over 3
    // layers gives 0, 0.2 and 0.4.
    m_delay += _step;
    TRACE_END("void cTypicalMatch::processLayer(UInt _comboCount, Float _step)")
}

void cTypicalMatch::fireSpecialAction(UInt _comboCount)
{
    TRACE_BEGIN
    const cMatcher* matcher = rulesOf(getMainItem()).getMatcher();
    cItem* main = onScreen(getMainItem());
    if (!matcher || !main)
        return;
    const UInt n = getSize();
    cCell* cell = main->getCell();
    // The actions exclude each other: a corner match too short for the cross gets no line or bomb
    // either, and the bomb is considered only below the line length.
    if (isCorner())
    {
        if (n >= matcher->getCrossLightningMatchLength())
            cLightningItem::lightningBolt(cell, _comboCount);
    }
    else if (n >= matcher->getLineLightningMatchLength())
    {
        const ARC_LIST arcs = getArcs(main);
        if (!arcs.empty())
        {
            // The next direction is a quarter turn from the arc, so the bolt crosses the row of
            // items; the remainder wraps 3 to 0.
            const auto direction = eCellDirection((UInt(arcs.front()->direction) + 1) % 4);
            cLightningItem::lightningBoltWithEffect(cell, direction, _comboCount);
            const NODES_LIST& nodes = getNodes();
            // The second bolt starts at an end of the node list: the last node when the main item
            // is first, otherwise the first.
            cBasicItem* other = nodes.front() == main ? nodes.back() : nodes.front();
            cLightningItem::lightningBoltWithEffect(dynamic_cast<cCell*>(other->getCell()), direction, _comboCount);
        }
    }
    else if (n >= matcher->getBombMatchLength())
        cBombItem::bombExplosion(matcher->getMatchBombPattern(), cell, _comboCount);
    TRACE_END("void cTypicalMatch::fireSpecialAction(UInt _comboCount)")
}

void cTypicalMatch::match()
{
    TRACE_BEGIN
    forEach(&cMatchGraph::eachMatchedEnable);
    forEach(&cMatchGraph::eachMatchingEnable);
    forEach(&eachBusyEnable);
    chooseUpgrade();
    const UInt n = getSize();
    rulesOf(getMainItem()).raiseMatchRecord(n);
    const UInt layers = countLayers();
    m_frontier.clear();
    if (cItem* main = onScreen(getMainItem()))
        m_frontier.insert(main);
    m_delay = 0.0f;
    // Without a main item on screen there are no layers and the loop below does not run; the test
    // avoids dividing by zero.
    const Float step = layers > 0 ? m_match_time / Float(layers) : 0.0f;
    sendDust();
    const cMatcher* matcher = rulesOf(getMainItem()).getMatcher();
    const UInt combo = matcher && hasColor(matcher->getComboColor()) ? matcher->getComboCount() : 0;
    // The whole wave is set up within this one call; the time between layers exists only as the
    // delays handed out.
    while (!m_frontier.empty())
        processLayer(combo, step);
    fireSpecialAction(combo);
    clearSearchBits();
    forEach(&eachBusyDisable);
    realise();
    TRACE_END("void cTypicalMatch::match()")
}
