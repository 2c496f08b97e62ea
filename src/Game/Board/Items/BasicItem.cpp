/*
 * Keeps an item and its cell pointing at each other, moves items between cells and searches lines
 * of like items for matches. checkMatch starts at one item and looks along both axes;
 * continueMatch carries the walk from neighbour to neighbour and calls checkMatch again for
 * crossing lines, gathering everything in a graph. The matching flag doubles as the visited mark
 * of that walk, so a flag left set hides the item from the next search. findPossibleMatch runs the
 * same search on trial swaps. match leads through destroy to release, which deletes the item.
 */
#include "src/Game/Board/Items/BasicItem.h"

#include "src/Game/Board/BoardPattern.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/CellTable.h"
#include "src/Game/Board/Matcher.h"
#include "src/Game/Board/Matches/BasicMatch.h"

#include "engine/base/Trace.h"

cBasicItem::cBasicItem(eItemColor _color, eItemLevel _level, eItemPrize _prize, eItemBlock _block)
    : m_color(_color), m_prize(_prize), m_level(_level), m_block(_block)
{
}

cBasicItem::cBasicItem(const cBasicItem& _source)
    : m_matched(_source.m_matched), m_matching(_source.m_matching), m_reserved(_source.m_reserved),
      m_automatchable(_source.m_automatchable), m_color(_source.m_color), m_prize(_source.m_prize),
      m_level(_source.m_level), m_block(_source.m_block), m_multicolor(_source.m_multicolor),
      m_upgrade(_source.m_upgrade), m_searchBits(_source.m_searchBits)
{
}

cBasicItem::~cBasicItem() noexcept(false)
{
    // The cell may already hold another item, and clearing it without this test would drop that
    // one from the board.
    if (m_cell && m_cell->getItem() == this)
        m_cell->setItem(nullptr);
    m_cell = nullptr;
}

cBoardRules& cBasicItem::getRules() const
{
    const cCellTable* table = m_cell ? m_cell->getTable() : nullptr;
    return table ? table->getRules() : cBoardRules::standard();
}

void cBasicItem::release()
{
    TRACE_BEGIN
    if (m_cell && m_cell->getItem() == this)
        m_cell->setItem(nullptr);
    setCell(nullptr);
    // The object is gone after this line, so destroy and match, which end up here, must not touch
    // a member afterwards.
    delete this;
    TRACE_END("void cBasicItem::release()")
}

void cBasicItem::destroy()
{
    TRACE_BEGIN
    if (m_level == 2 && (m_color == 3 || m_color == 4 || m_color == 5) && m_cell)
    {
        // Marked first: a walk that comes back to this item (two specials in each other's reach, or
        // a pattern holding the centre) finds it no longer valid and leaves it alone.
        setMatched(true);
        // The actions below are given the cell, so they have to run before release cuts the link
        // to it.
        cBoardRules& rules = getRules();
        cMatcher* matcher = rules.getMatcher();
        if (m_color == 3 && matcher)
            rules.silentExtinguish(matcher->getExtinguisherPattern(m_upgrade), m_cell);
        else if (m_color == 4 && matcher)
            rules.silentBombExplosion(matcher->getBombPattern(m_upgrade), m_cell);
        else if (m_color == 5)
            rules.silentLightningBolt(m_cell);
    }
    release();
    TRACE_END("void cBasicItem::destroy()")
}

void cBasicItem::match()
{
    TRACE_BEGIN
    setMatched(true);
    setMatching(true);
    destroy();
    TRACE_END("void cBasicItem::match()")
}

void cBasicItem::replaceBy(const eItemColor& _color, const eItemLevel& _level, const eItemPrize& _prize,
                           const eItemBlock& _block)
{
    TRACE_BEGIN
    setColor(_color);
    setLevel(_level);
    setPrize(_prize);
    setBlock(_block);
    TRACE_END("void cBasicItem::replaceBy(...)")
}

// Null stands alike for an item off the board, the board's edge and an empty neighbour cell; the
// searches treat all three as the end of a line.
cBasicItem* cBasicItem::getNeighborItem(const eCellDirection& _direction) const
{
    if (!m_cell)
        return nullptr;
    const cBasicCell* next = m_cell->getNeighborCell(_direction);
    return next ? next->getItem() : nullptr;
}

Engine::Bool cBasicItem::canFall() const
{
    const cBasicItem* item = this;
    // Down the column until an empty cell (it can fall) or the edge (it cannot); a loop, not recursion,
    // so a tall board costs no stack.
    while (item->m_cell)
    {
        const cBasicCell* next = item->m_cell->getNeighborCell(getRules().getFallDirection(item->m_cell->getTable()));
        if (!next)
            return false;
        if (!next->getItem())
            return true;
        item = next->getItem();
        // Coming back to this item means the fall path is a closed ring with no empty cell in it,
        // and without this test the loop would not end.
        if (item == this)
            return false;
    }
    return false;
}

// Moves a single step, while canFall looks down the whole column: an item resting on another above
// an empty cell can fall by canFall's answer even though its next cell is taken.
Engine::Bool cBasicItem::fall()
{
    if (!m_cell)
        return false;
    cBasicCell* target = m_cell->getFallCell();
    if (!target)
        return false;
    m_cell->setItem(nullptr);
    setCell(target);
    target->setItem(this);
    return true;
}

Engine::Bool cBasicItem::canMove(cBasicCell* _target) const
{
    // Only a closed target is refused here; an item already standing in the target does not matter
    // to this test.
    if (!m_cell || !_target || _target->isClosed())
        return false;
    for (Engine::UInt d = 0; d < 4; ++d)
        if (m_cell->getNeighborCell(eCellDirection(d)) == _target)
            return true;
    return false;
}

void cBasicItem::swap(cBasicItem& _other)
{
    // Read before the next line overwrites it. Either cell may be null: the partner then simply
    // ends up off the board, or this item does.
    cBasicCell* otherCell = _other.getCell();
    _other.setCell(m_cell);
    if (m_cell)
        m_cell->setItem(&_other);
    setCell(otherCell);
    if (otherCell)
        otherCell->setItem(this);
}

// The walk asks the item it stands on about the next one, which must not be null. Only the other
// item's multicolour flag counts, so the answer depends on who asks.
Engine::Bool cBasicItem::canMatchingWith(const cBasicItem* _with) const
{
    return _with->getColor() == getColor() || _with->isMulticolor();
}

Engine::Bool cBasicItem::isValid() const
{
    return !isMatched() && !isMatching();
}

Engine::Bool cBasicItem::isInterchangeable() const
{
    return getBlock() == Free && isValid();
}

// Items bound once or twice pass, since only Locked and Blocked are refused. An item that is not
// automatchable can match only while the rules are not processing matches.
Engine::Bool cBasicItem::isMatchable() const
{
    if (getBlock() == Locked || getBlock() == Blocked || isMatching())
        return false;
    return isAutomatchable() || !getRules().isProcessingMatches();
}

Engine::Bool cBasicItem::checkMatch(cBasicMatch* _match)
{
    TRACE_BEGIN
    if (!isMatchable() || !getCell() || !isValid())
        return false;
    const Engine::UInt minimum = getRules().getMatchLength();
    // A crossing joins a line only from its third item on, so a line shorter than the minimum (or than
    // three) on both axes can make no match: most items are turned away here without building a graph.
    const Engine::UInt needed = minimum < 3 ? minimum : 3;
    // With a minimum of 3, a run of 2 in the row and 2 in the column is turned away, while 3 in
    // either goes on to the full search.
    if (needed > 1 && straightRun(eCellDirection::NextRow) < needed && straightRun(eCellDirection::PrevColumn) < needed)
        return false;
    Engine::Bool result = false;
    for (const eCellDirection first : {eCellDirection::NextRow, eCellDirection::PrevColumn})
    {
        // Each axis gets its own graph, so 2 in the row and 2 in the column never add up to a
        // match of 4.
        cMatchGraph graph;
        setMatching(true);
        graph.addNode(this);
        for (const eCellDirection direction : {first, cBasicCell::opposite(first)})
        {
            cBasicItem* next = getNeighborItem(direction);
            if (next && next->isMatchable() && canMatchingWith(next))
                next->continueMatch(direction, this, graph);
        }
        // Done before the length is judged, so that lines too short to count are covered as well:
        // an item still flagged as matching would be refused by isMatchable in the next search.
        graph.forEach(&cMatchGraph::eachMatchingDisable);
        if (graph.getSize() >= minimum)
        {
            result = true;
            if (_match)
                _match->addGraph(graph);
        }
    }
    return result;
    TRACE_END("Bool cBasicItem::checkMatch(cBasicMatch* _match)")
}

Engine::UInt cBasicItem::straightRun(eCellDirection _axis) const
{
    Engine::UInt run = 1;
    for (const eCellDirection direction : {_axis, cBasicCell::opposite(_axis)})
    {
        // Trails one step behind next, so each item is compared with its direct predecessor, as
        // continueMatch does. A count lower than the walk would reach could make checkMatch turn
        // away a real match.
        const cBasicItem* item = this;
        for (const cBasicItem* next = getNeighborItem(direction); next && next->isMatchable() && item->canMatchingWith(next);
             next = next->getNeighborItem(direction))
        {
            ++run;
            item = next;
        }
    }
    return run;
}

// Returns how many items the line gains from this one onward, or 0 if this one was already
// visited. In a line A, B, C started at A, C returns 1, then B looks for a crossing and returns 2.
// The far end is thus marked before any crossing is searched, and the last item looks for none.
Engine::UInt cBasicItem::continueMatch(const eCellDirection& _direction, cBasicItem* _from, cMatchGraph& _graph)
{
    TRACE_BEGIN
    if (isMatching())
        return 0;
    _graph.addNode(this);
    _graph.addArc(_from, this, _direction);
    setMatching(true);
    cBasicItem* next = getNeighborItem(_direction);
    if (!next || !next->isMatchable() || !canMatchingWith(next))
        return 1;
    const Engine::UInt count = next->continueMatch(_direction, this, _graph);
    if (count == 0)
        return 1;
    // A crossing line through this item: the first line's items are still marked, so only the other
    // axis can grow.
    setMatching(false);
    // checkMatch refuses an item flagged as matching, which is why the flag is dropped around the
    // nested call. A crossing below the minimum length makes it return false and adds nothing to
    // the outer graph.
    cBasicMatch crossing;
    if (checkMatch(&crossing))
        _graph.addGraph(crossing);
    // The outer line is still being walked, so this item must count as visited again.
    setMatching(true);
    return count + 1;
    TRACE_END("UInt cBasicItem::continueMatch(...)")
}

Engine::Bool cBasicItem::findPossibleMatch(sPossibleMove& _possible_move)
{
    TRACE_BEGIN
    if (_possible_move.color != AnyColor && _possible_move.color != getColor())
        return false;
    if (!isInterchangeable())
        return false;
    for (Engine::UInt d = 0; d < 4; ++d)
    {
        cBasicItem* other = getNeighborItem(eCellDirection(d));
        if (!other || !other->isInterchangeable())
            continue;
        swap(*other);
        // Both items are tested before the swap is undone, because either of them may complete a
        // line in its new cell.
        const Engine::Bool mine = checkMatch(nullptr);
        const Engine::Bool theirs = other->checkMatch(nullptr);
        swap(*other);
        if (mine || theirs)
        {
            // When both items would match, this one is reported as the mover. If no neighbour
            // works, first and second stay as the caller left them.
            _possible_move.first = mine ? this : other;
            _possible_move.second = mine ? other : this;
            return true;
        }
    }
    return false;
    TRACE_END("Bool cBasicItem::findPossibleMatch(sPossibleMove& _possible_move)")
}

cBasicMatch* cBasicItem::createMatch()
{
    return new cBasicMatch;
}

Engine::String cBasicItem::_toString() const
{
    auto flag = [](Engine::Bool _value) { return Engine::String(_value ? "1" : "0"); };
    return "Clr: " + std::to_string(getColor()) + ", Lvl: " + std::to_string(getLevel()) +
           ", Prz: " + std::to_string(getPrize()) + ", Blk: " + std::to_string(getBlock()) +
           ", Upg: " + std::to_string(getUpgrade()) + ", Multi: " + flag(isMulticolor()) +
           ", M-ing: " + flag(isMatching()) + ", M-ed: " + flag(isMatched()) + ", Valid: " + flag(isValid()) +
           ", Auto-m: " + flag(isAutomatchable()) + ", Idle: " + flag(isIdle()) +
           ", M-able: " + flag(isMatchable()) + ", I-able: " + flag(isInterchangeable());
}
