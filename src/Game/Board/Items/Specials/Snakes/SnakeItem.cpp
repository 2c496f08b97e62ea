/*
 * Turns a press and drag into a chain of neighbouring items. While pressed, process finds the
 * cells the snake can reach and, when the cursor has moved onto one, lays a shortest way to it
 * into m_selection, the plan. stepSelection moves one entry per call from the plan into m_trail,
 * the items walked, or steps back along the trail; the derived snake's walkForward, walkBack and
 * waitNext must lead to the next call. m_headItem ends the plan and m_currentItem the walk, so the
 * plan may run ahead. chainInto turns the finished trail into a match.
 */
#include "src/Game/Board/Items/Specials/Snakes/SnakeItem.h"

#include "src/Common/GameSounds.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/Matcher.h"
#include "src/Game/Board/Matches/SnakeMatch.h"
#include "src/Game/Board/Matches/TypicalMatch.h"
#include "src/Tutorial/Tutorials.h"

#include "engine/base/LogicState.h"
#include "engine/base/Trace.h"
#include "engine/sound/SoundMixer.h"

#include <algorithm>
#include <deque>
#include <vector>

using namespace Engine;

// Both searches keep their visited state in marks on the board (cells: search state 1; items: bit 0 of
// the search bits) and clear every mark they set before they return, so searches never see each
// other's marks and nothing is allocated per cell.

namespace
{
constexpr UInt SNAKE_MARK = 1; // item search bit: the path search has reached the item

constexpr Float REST_DEPTH = 45.0f;
constexpr Float HELD_DEPTH = 100.0f;
} // namespace

cSnakeItem::cSnakeItem(cView* _parent) : cRollingItem(_parent) {}

cSnakeItem::cSnakeItem(const cSnakeItem& _source)
    : cRollingItem(_source), m_headItem(_source.m_headItem), m_selection(_source.m_selection),
      m_pressed(_source.m_pressed), m_previousItem(_source.m_previousItem), m_currentItem(_source.m_currentItem)
{
}

cSnakeItem::~cSnakeItem() noexcept(false)
{
    dropSoundInstance(m_dragSound);
}

Bool cSnakeItem::contains(const ITEMS_LIST& _list, const cItem* _item)
{
    return std::find(_list.begin(), _list.end(), _item) != _list.end();
}

// Items already planned or walked count whatever canCreepOn says of them, so a search can lead
// back along the chain. Dragging back depends on this.
Bool cSnakeItem::isPassable(const cItem& _item) const
{
    return contains(m_selection, &_item) || contains(m_trail, &_item) || canCreepOn(_item);
}

Bool cSnakeItem::isCreepable(const cItem& _item, UInt _colorA, UInt _colorB)
{
    // The matched test names cBasicItem, so an override in a derived item is not consulted.
    const UInt color = UInt(_item.getColor());
    return (color == _colorA || color == _colorB) && _item.isIdle() && _item.isValid() && _item.isMatchable() &&
           !_item.cBasicItem::isMatched();
}

// Spends a step and builds the match from the trail, in the order walked: a trail of four items
// gives four nodes and three arcs, each with the direction from the earlier item to the later.
void cSnakeItem::chainInto(cSnakeMatch* _match, const String& _sound)
{
    TRACE_BEGIN
    getRules().decStep();
    cItem* earlier = nullptr;
    for (cItem* item : m_trail)
    {
        _match->addNode(item);
        if (earlier)
            _match->addArc(earlier, item, cCell::getDirection(item->getPosition() - earlier->getPosition()));
        earlier = item;
    }
    _match->setMainItem(this);
    _match->setMatchColor(getColor());
    _match->setSnakeUpgrade(getUpgrade());
    _match->forEach(&cMatchGraph::eachMatchingDisable);
    _match->forEach(&cMatchGraph::eachMatchedEnable);
    _match->forEach(&cTypicalMatch::eachBusyEnable);
    _match->setSnake(this);
    _match->setMoveMatch(true);
    setBusy(true);
    setMatched(true);
    setMatching(false);
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->play(_sound, 0, 2);
    // The matcher takes the match over when there is one; without it the match is carried out at
    // once.
    if (cMatcher* matcher = getRules().getMatcher())
        matcher->addMatch(_match);
    else
        _match->realise();
    // The lists are emptied last, as the nodes were read from the trail. From here isActive is
    // false, and the busy and matched flags set above are what still hold the snake.
    m_selection.clear();
    m_trail.clear();
    m_pressed = false;
    TRACE_END("void cSnakeItem::chainInto(cSnakeMatch* _match, const String& _sound)")
}

void cSnakeItem::offerTip(UInt _tip, Bool _force)
{
    TRACE_BEGIN
    if (cTutorials* tutorials = cTutorials::getInstance())
    {
        Vector2 own(-1.0f, -1.0f); // the item's own position
        tutorials->tryShowTip(eTip(_tip), this, own, _force);
    }
    TRACE_END("void cSnakeItem::offerTip(UInt _tip, Bool _force)")
}

void cSnakeItem::loadXML(iXML* _xml)
{
    cRollingItem::loadXML(_xml);
}

// The plan and the trail count as well as the press, so a released snake stays active until its
// walk is finished.
Bool cSnakeItem::isActive() const
{
    return m_pressed || !m_selection.empty() || !m_trail.empty();
}

void cSnakeItem::select()
{
    cItem::select();
}

void cSnakeItem::deselect()
{
    cItem::deselect();
}

void cSnakeItem::clicked()
{
    TRACE_BEGIN
    if (!m_pressed && isIdle() && !isLocked() && isValid())
    {
        hideHelp();
        select();
        restartSoundInstance(m_dragSound);
        // A press beside a selected item completes a click-click swap instead of starting a drag.
        if (getInterchanged() == 0)
        {
            // The search starts from this cell, so it is stored first. The search is forced
            // because a new press has to light the board even when it finds as many cells as the
            // last one did.
            m_startCell = getCell();
            findPaths(true);
            setDeep(HELD_DEPTH);
            setBusy(true);
            m_selection.clear();
            // The press is recorded before waitNext, because a wait such as the fire snake's ends
            // as soon as it finds the snake not pressed and nothing planned.
            m_pressed = true;
            m_headItem = this;
            waitNext();
        }
    }
    cItem::clicked();
    TRACE_END("void cSnakeItem::clicked()")
}

// Letting go ends the planning but not the walk: entries still in m_selection are walked before
// the chain is closed.
void cSnakeItem::unclicked()
{
    TRACE_BEGIN
    if (m_dragSound)
        if (cSoundMixer* mixer = cSoundMixer::getInstance())
            mixer->stop(m_dragSound);
    if (m_pressed)
    {
        if (cBoard* board = cBoard::getInstance())
            board->lightAllCells();
        m_pressed = false;
        // With nothing planned and no item beyond the snake itself, no chain can come of this
        // press, so the depth goes back now. Otherwise it stays until the walk has ended.
        if (m_selection.empty() && m_trail.size() < 2)
            setDeep(REST_DEPTH);
    }
    cButtonPrototype::unclicked();
    TRACE_END("void cSnakeItem::unclicked()")
}

void cSnakeItem::process()
{
    TRACE_BEGIN
    cRollingItem::process();
    if (!m_pressed || isLocked())
        return;
    // Runs on each frame of the press, even with the cursor at rest, since items may become
    // passable or stop being so in the meantime.
    findPaths(false);
    const iLogicState* logic = iLogicState::getInstance();
    if (!logic)
        return;
    const Vector2 cursor = logic->getCursorPos();
    // The first reading is stored and then found equal below, so nothing is planned until the
    // cursor next moves.
    if (!sCursorSeen)
    {
        sCursorSeen = true;
        sLastCursor = cursor;
    }
    if (cursor.x == sLastCursor.x && cursor.y == sLastCursor.y)
        return;
    sLastCursor = cursor;
    // A head item taken off the board (a cascade matched it) is never searched from.
    if (!cView::isValid(m_headItem))
        validateSelected();
    // validateSelected returns early when nothing is planned or nothing has to be cut, so the head
    // item may still be invalid. The search then starts from the last item walked, or from the
    // snake.
    if (!cView::isValid(m_headItem))
        m_headItem = m_trail.empty() ? this : m_trail.back();
    const CELLS_SET cells = m_reachableCells;
    for (cCell* cell : cells)
    {
        auto* item = dynamic_cast<cItem*>(cell->getItem());
        if (!item || item == m_headItem || !cell->pointInRect(cursor))
            continue;
        ITEMS_LIST path;
        findPath(m_headItem, item, path);
        if (path.empty())
            continue;
        // The end of the path becomes the start of the next search, so the plan grows from its own
        // end and not from where the snake has got to.
        m_headItem = item;
        applyPath(m_selection, path);
    }
    TRACE_END("void cSnakeItem::process()")
}

// Spreads from the start cell through neighbours whose items are passable. A cell is marked when
// it is queued, not when it is taken out, so it cannot enter the queue twice.
void cSnakeItem::findPaths(const Bool& _force)
{
    TRACE_BEGIN
    if (!m_startCell)
        return;
    CELLS_SET found;
    std::deque<cCell*> queue{m_startCell};
    while (!queue.empty())
    {
        cCell* cell = queue.front();
        queue.pop_front();
        for (UInt d = 0; d < 4; ++d)
        {
            cCell* next = cell->getNeighborCell(eCellDirection(d));
            if (!next || next->getSearchState() == 1)
                continue;
            auto* item = dynamic_cast<cItem*>(next->getItem());
            if (!item || !isPassable(*item))
                continue;
            next->setSearchState(1);
            queue.push_back(next);
            found.insert(next);
        }
    }
    // The marks are cleared before the early return below, so that a search which changes nothing
    // leaves none behind.
    for (cCell* cell : found)
        cell->setSearchState(0);
    // The start cell is not marked at the outset and may or may not have been reached from a
    // neighbour; the set takes it once in either case.
    found.insert(m_startCell);
    // Relighting every frame would restart the cells' fades: only a change in number refreshes it.
    if (found.size() == m_reachableCells.size() && !_force)
        return;
    if (cBoard* board = cBoard::getInstance())
    {
        board->darkAllCells();
        for (cCell* cell : found)
            board->lightCell(cell);
    }
    m_reachableCells = std::move(found);
    TRACE_END("void cSnakeItem::findPaths(const Bool& _force)")
}

// Searches breadth first from the target back to _from, so the links already run in walking order
// and the path needs no reversal. For A, B, C in a row, from A to C, the nodes are C and B; B
// finds A beside it, and the path reads A, B, C. Without a way _path stays as it was. The target
// is not tested for passability here.
void cSnakeItem::findPath(cItem* _from, cItem* _target, ITEMS_LIST& _path)
{
    TRACE_BEGIN
    if (!_from || !_target)
        return;
    struct sNode
    {
        cItem* item;
        size_t previous; // index of the node it was reached from; the first node points at itself
    };
    // The links are indices and not pointers, because push_back may move the nodes.
    std::vector<sNode> nodes{{_target, 0}};
    _target->setSearchBits(_target->getSearchBits() | SNAKE_MARK);
    constexpr size_t NONE = size_t(-1);
    size_t result = NONE;
    for (size_t next = 0; next < nodes.size() && result == NONE; ++next)
    {
        for (UInt d = 0; d < 4; ++d)
        {
            cItem* item = nodes[next].item->getNeighborItem(eCellDirection(d));
            if (!item)
                continue;
            if (item == _from)
            {
                result = next;
                break;
            }
            if ((item->getSearchBits() & SNAKE_MARK) || !isPassable(*item))
                continue;
            item->setSearchBits(item->getSearchBits() | SNAKE_MARK);
            nodes.push_back({item, next});
        }
    }
    if (result != NONE)
    {
        _path.push_back(_from);
        for (size_t at = result;; at = nodes[at].previous)
        {
            _path.push_back(nodes[at].item);
            if (at == 0)
                break;
        }
    }
    // The nodes are just the items that were marked, so this clears the marks whether or not a way
    // was found.
    for (const sNode& node : nodes)
        node.item->setSearchBits(node.item->getSearchBits() & ~SNAKE_MARK);
    TRACE_END("void cSnakeItem::findPath(cItem* _from, cItem* _target, ITEMS_LIST& _path)")
}

// Joins a path to the plan so that no item stands in it twice. With a plan of S, A, B, C and a
// path of C, B, D, the shared C is dropped, C is popped to get back to B, and D is added: S, A, B,
// D. Each pass shortens one of the two lists or moves an item across, so the loop ends.
void cSnakeItem::applyPath(ITEMS_LIST& _path_dst, const ITEMS_LIST& _path_src)
{
    ITEMS_LIST rest = _path_src;
    while (!rest.empty())
    {
        cItem* x = rest.front();
        if (!_path_dst.empty() && _path_dst.back() == x)
            rest.pop_front();
        else if (contains(_path_dst, x))
            _path_dst.pop_back();
        else
        {
            _path_dst.push_back(x);
            rest.pop_front();
        }
    }
}

// Brings the plan up to date before it is used. Entries at its front that the walk has already
// reached are dropped, then the plan is cut at the first entry that can no longer be taken.
void cSnakeItem::validateSelected()
{
    TRACE_BEGIN
    if (m_selection.empty())
        return;
    while (!m_trail.empty() && !m_selection.empty() && m_trail.back() == m_selection.front())
        m_selection.pop_front();
    // An entry freed since it was chosen (a blast, a cascade) is compared, never asked anything.
    const auto isTakeable = [this](cItem* _item) {
        return !_item || _item == this || contains(m_trail, _item) ||
               (cView::isValid(_item) && canCreepOn(*_item) && !_item->canFall());
    };
    // What follows a lost entry was reached through it, so it goes too: if B is lost from A, B, C,
    // just A remains and becomes the head item.
    const auto cut = std::find_if_not(m_selection.begin(), m_selection.end(), isTakeable);
    if (cut == m_selection.end())
        return;
    m_selection.erase(cut, m_selection.end());
    if (!m_selection.empty())
        m_headItem = m_selection.back();
    else
        m_headItem = m_trail.empty() ? this : m_trail.back();
    TRACE_END("void cSnakeItem::validateSelected()")
}

// Takes one step and ends by walking or waiting again, which keeps the loop going. Pruning comes
// first, so the front entry is a real next step and not the item already reached.
void cSnakeItem::stepSelection()
{
    TRACE_BEGIN
    deselect();
    validateSelected();
    if (m_selection.empty())
    {
        waitNext();
        return;
    }
    cItem* x = m_selection.front();
    // This test comes before the one for the snake itself: once the snake is in its trail, meeting
    // it again means going back to it, not entering a second time. With trail S, A, B and plan B,
    // A, pruning drops B, and A brings the walk here.
    if (contains(m_trail, x))
    {
        // Dragged back: the newest item is given back; pruning drops x once it ends the trail.
        cItem* left = m_trail.back();
        m_trail.pop_back();
        left->closeEyes();
        left->setMatching(false);
        m_currentItem = m_trail.empty() ? this : m_trail.back();
        // The next step forward sets this again from m_currentItem.
        m_previousItem = nullptr;
        walkBack(left);
    }
    else if (x == this)
    {
        // The first step of a walk: the snake enters its own trail without moving.
        m_selection.pop_front();
        m_trail.push_back(x);
        setMatching(true);
        m_previousItem = m_currentItem;
        m_currentItem = x;
        waitNext();
    }
    else if (canCreepOn(*x))
    {
        m_selection.pop_front();
        m_trail.push_back(x);
        x->openEyes();
        x->setMatching(true);
        m_previousItem = m_currentItem;
        m_currentItem = x;
        walkForward();
    }
    else
    {
        // The rest of the plan is dropped, and the next path is searched from the item the snake
        // has reached.
        m_headItem = m_currentItem;
        m_selection.clear();
        waitNext();
    }
    TRACE_END("void cSnakeItem::stepSelection()")
}

void cSnakeItem::goBack()
{
    TRACE_BEGIN
    if (m_trail.empty())
        return;
    // The trail in reverse becomes the plan: S, A, B gives B, A, S. Pruning drops B, where the
    // snake already is, and the steps then lead back through A to S.
    m_selection.assign(m_trail.rbegin(), m_trail.rend());
    waitNext();
    TRACE_END("void cSnakeItem::goBack()")
}

void cSnakeItem::startMoving(const Vector2& _target, const Float& _time)
{
    m_moveElapsed = 0.0f;
    m_moveStart = getPosition();
    m_moveTarget = _target;
    m_moveTime = _time;
}

// The position is worked out from the start and the elapsed time, so frame steps do not add up
// errors: 0.25 seconds into a move of 1 second from x 0 to x 60 gives 15. The clamp stops a long
// frame at the target, and a time of zero arrives at once.
void cSnakeItem::movingProc(const Float& _dt)
{
    m_moveElapsed += _dt;
    const Float t = m_moveTime > 0.0f ? std::clamp(m_moveElapsed / m_moveTime, 0.0f, 1.0f) : 1.0f;
    setPosition(m_moveStart + (m_moveTarget - m_moveStart) * t);
}

// The way back is planned before the press is ended, so unclicked finds a plan when there is a
// trail and leaves the depth to the walk.
void cSnakeItem::forceFree()
{
    TRACE_BEGIN
    goBack();
    if (m_pressed)
        unclicked();
    cItem::forceFree();
    TRACE_END("void cSnakeItem::forceFree()")
}

void cSnakeItem::release()
{
    TRACE_BEGIN
    setBusy(false);
    setMatched(false);
    setMatching(false);
    m_pressed = false;
    dropSoundInstance(m_dragSound);
    cItem::release();
    TRACE_END("void cSnakeItem::release()")
}

// An ongoing press is ended first, which lights the cells again and stops the drag sound. Then the
// lists and flags are cleared, so the base class destroys a snake that is no longer active.
void cSnakeItem::destroy()
{
    TRACE_BEGIN
    if (m_pressed)
        unclicked();
    m_selection.clear();
    m_trail.clear();
    setBusy(false);
    setMatched(false);
    setMatching(false);
    cItem::destroy();
    TRACE_END("void cSnakeItem::destroy()")
}

// An active snake holds its place on the board, as its walk is laid out from the cell it started
// in.
Bool cSnakeItem::canFall() const
{
    return !isActive() && cItem::canFall();
}

Bool cSnakeItem::isStill() const
{
    return cItem::isStill() && !isActive();
}

// One neighbour to creep on is enough, since the snake and a single item already make a chain of
// two. The first one found in direction order is reported as the move's second item.
Bool cSnakeItem::findPossibleMatch(sPossibleMove& _possible_move)
{
    TRACE_BEGIN
    for (UInt d = 0; d < 4; ++d)
    {
        cItem* item = getNeighborItem(eCellDirection(d));
        if (item && item != this && item->isIdle() && canCreepOn(*item))
        {
            _possible_move.first = this;
            _possible_move.second = item;
            return true;
        }
    }
    return false;
    TRACE_END("Bool cSnakeItem::findPossibleMatch(sPossibleMove& _possible_move)")
}

String cSnakeItem::_toString() const
{
    return cItem::_toString() + ", Snake: " + (isActive() ? "1" : "0");
}
