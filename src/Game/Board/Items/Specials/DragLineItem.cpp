/*
 * Lets the player pull a whole line of items round like a ring. The drag task only reads the
 * cursor and picks the line; process turns the cursor's way into m_shift and places every item
 * from it. On release stopingDrag links the items to their new cells, or back to the old ones, and
 * process glides the ring to m_targetShift before clearLine hands the matches to the matcher.
 * m_dragState goes from Idle through Dragging and Returning back to Idle, and m_direction is 4
 * until a line is picked.
 */
#include "src/Game/Board/Items/Specials/DragLineItem.h"

#include "src/Common/GameSounds.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/CellTable.h"
#include "src/Game/Board/Matcher.h"
#include "src/Tutorial/Tutorials.h"

#include "engine/base/LogicState.h"
#include "engine/base/Parse.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/sound/SoundMixer.h"
#include "engine/UI/Picture.h"
#include "engine/UI/Scavenger.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

// ---- the ring ----------------------------------------------------------------------------------------

namespace DragLine
{
// Rounds the size of the shift and then puts the sign back, so both ways behave alike. With cells
// 60 wide a shift of 95 gives 2, -95 gives -2 and 25 gives 0.
Int snapCells(Float _shift, Int _cellWidth)
{
    if (_cellWidth <= 0)
        return 0;
    const Int cells = Int(std::fabs(_shift) / Float(_cellWidth) + 0.5f);
    return _shift < 0.0f ? -cells : cells;
}

// Brings a place back between -_backward and _forward, however many turns it is off. With 150
// forward and 90 backward the ring is 240 long: 170 becomes -70 and -100 becomes 140.
Float wrapPlace(Float _place, Float _forward, Float _backward)
{
    const Float length = _forward + _backward;
    if (!(length > 0.0f))
        return _place;
    if (_place > _forward)
        _place -= std::ceil((_place - _forward) / length) * length;
    if (_place < -_backward)
        _place += std::ceil((-_backward - _place) / length) * length;
    return _place;
}

// The same turn for cell numbers. With 1 cell backward and 2 forward the ring has 4: index 3
// becomes -1 and -2 becomes 2. The remainder of a negative number is negative in C++, hence the
// correction.
Int wrapIndex(Int _index, Int _backwardCount, Int _forwardCount)
{
    const Int count = _backwardCount + _forwardCount + 1;
    const Int turned = (_index + _backwardCount) % count;
    return (turned < 0 ? turned + count : turned) - _backwardCount;
}

// The step is cut to the distance left, so the shift does not run past its target; process waits
// until the two are equal. From 50 towards 60, a step of 40 is cut to 10.
Float glide(Float _shift, Float _target, Float _dt, Float _speed)
{
    const Float step = std::min(std::fabs(_target - _shift), _dt * _speed);
    return _target > _shift ? _shift + step : _shift - step;
}

// Finds an item within half a cell of an end and gives the place one ring length away, where its
// second picture must show. With 150 forward, 90 backward and a half of 30, an item at 130 is past
// 120 and gets a ghost at -110. The forward end is searched first.
sGhost ghostOf(const std::vector<Float>& _places, Float _forward, Float _backward, Float _half)
{
    const Float length = _forward + _backward;
    for (std::size_t i = 0; i < _places.size(); ++i)
        if (_places[i] >= _forward - _half)
            return {Int(i), _places[i] - length};
    for (std::size_t i = 0; i < _places.size(); ++i)
        if (_places[i] <= _half - _backward)
            return {Int(i), _places[i] + length};
    return {};
}
} // namespace DragLine

// ---- the item ----------------------------------------------------------------------------------------

namespace
{
Vector2 cursorPosition()
{
    const iLogicState* logic = iLogicState::getInstance();
    return logic ? logic->getCursorPos() : Vector2{};
}

Float dot(const Vector2& _a, const Vector2& _b)
{
    return _a.x * _b.x + _a.y * _b.y;
}

Float length(const Vector2& _v)
{
    return std::sqrt(dot(_v, _v));
}

cDragLineItem* asDragLine(void* _data)
{
    return static_cast<cDragLineItem*>(_data);
}

// The control's place on screen, not the cell's place in the grid.
Vector2 cellPosition(const cCell* _cell)
{
    return _cell->cControl::getPosition();
}

void stopIfPlaying(sSoundInstance* _sound)
{
    cSoundMixer* mixer = cSoundMixer::getInstance();
    if (_sound && mixer && mixer->isPlaying(_sound))
        mixer->stop(_sound);
}
} // namespace

// The ghost is a child of the item, but the highlight is a child of the item's parent, so the
// destructor has to discard it separately.
cDragLineItem::cDragLineItem(cView* _parent)
    : cRollingItem(_parent), m_ghost(new cPicture(this)), m_highlight(new cPicture(_parent))
{
    m_ghost->hide();
    m_highlight->hide();
}

// Only the settings and the pictures are taken over, not a drag under way. The pull sounds are
// created in this constructor and not in the other one; soundStep does nothing for an item without
// them.
cDragLineItem::cDragLineItem(const cDragLineItem& _source)
    : cRollingItem(_source), m_direction(_source.m_direction), m_backSpeed(_source.m_backSpeed)
{
    m_ghost = new cPicture(*_source.m_ghost);
    m_ghost->setParent(this);
    m_highlight = new cPicture(*_source.m_highlight);
    m_highlight->setParent(getParent());
    if (cGameSounds* sounds = cGameSounds::getInstance())
    {
        m_pullSound1 = sounds->createSound("BonusGoldPull1", true, false);
        m_pullSound2 = sounds->createSound("BonusGoldPull2", true, false);
    }
}

cDragLineItem::~cDragLineItem() noexcept(false)
{
    dropSoundInstance(m_pullSound1);
    dropSoundInstance(m_pullSound2);
    // The highlight lives on the board, which would otherwise keep one for every item ever made.
    if (cView::isValid(m_highlight))
        discard(m_highlight, "DragLineItem.cpp ~cDragLineItem");
}

void cDragLineItem::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cRollingItem::loadXML(_xml);
    fromWString((*_xml)[L"backSpeed"], m_backSpeed);
    iXML* node = nullptr;
    if (_xml->get("HighlightLine", node))
        m_highlight->loadXML(node);
    // Hidden again after the load: the highlight may show only while a line is held.
    m_highlight->hide();
    TRACE_END("void cDragLineItem::loadXML(iXML* _xml)")
}

// Gives a vector of length 1, or zero while no line is picked, since 4 lies outside the four
// directions. A board step of (0, 60) becomes (0, 1).
Vector2 cDragLineItem::getUnitDirection() const
{
    if (m_direction < 0 || m_direction > 3)
        return {};
    Vector2 step;
    if (const cBoard* board = cBoard::getInstance())
        step = board->getDirectionOffset(UInt(m_direction));
    // A board that has not laid its cells out yet: the grid step itself.
    if (length(step) <= 0.0f)
    {
        const cPoint2& grid = cBasicCell::getDirectionOffset(eCellDirection(m_direction));
        step = Vector2(Float(grid.x), Float(grid.y));
    }
    return step * (1.0f / length(step));
}

// Zero without a cell, which snapCells answers with a shift of no cells.
Int cDragLineItem::cellWidth() const
{
    const cCell* cell = getCell();
    return cell ? Int(cell->getSize().x) : 0;
}

Bool cDragLineItem::inLine(const cItem* _item) const
{
    return std::any_of(m_line.begin(), m_line.end(), [_item](const sLineItem& _entry) { return _entry.item == _item; });
}

// Covers this item too, because buildLine enters it in the line first.
void cDragLineItem::setLineBusy(Bool _busy)
{
    for (const sLineItem& entry : m_line)
        entry.item->setBusy(_busy);
}

// ---- press, drag, release ----------------------------------------------------------------------------

void cDragLineItem::clicked()
{
    TRACE_BEGIN
    if (!isIdle() || m_dragState != Idle || m_frozen || isLocked() || !isValid())
        return;
    if (isHelpActive())
        reshowTutorial();
    else
    {
        hideHelp();
        select();
        // Just an item whose interchange value is 0 starts a drag; with another value the press
        // only selects it.
        if (getInterchanged() == 0)
        {
            m_cursorPosition = m_pressCursor = cursorPosition();
            m_direction = 4;
            m_startPosition = getPosition();
            m_dragState = Dragging;
            setBusy(true);
            // The task calls drag until it returns true and then taskDragEnd.
            startTask(nullptr, &drag, &taskDragEnd);
        }
    }
    cItem::clicked();
    TRACE_END("void cDragLineItem::clicked()")
}

Bool cDragLineItem::drag(void* _data)
{
    TRACE_BEGIN
    cDragLineItem* item = asDragLine(_data);
    if (item->m_frozen)
        return true;
    item->m_cursorPosition = cursorPosition();
    // Once a line is built this block is passed over, so the direction stays fixed for the rest of
    // the drag.
    if (item->m_direction == 4 || item->m_line.empty())
    {
        const Vector2 moved = item->m_cursorPosition - item->m_pressCursor;
        if (length(moved) > DragLine::DRAG_THRESHOLD)
        {
            item->m_direction = Int(cCell::getDirection(moved));
            // When buildLine refuses, it has set the state to Idle, so the return below ends the
            // task. It leaves the entries it gathered in the list, which is why they are cleared
            // here.
            if (item->buildLine(item->m_direction))
                item->setLineBusy(true);
            else
                item->m_line.clear();
        }
    }
    return item->m_dragState != Dragging;
    TRACE_END("Bool cDragLineItem::drag(void* _data)")
}

// Collects items from the neighbour of _own outwards until the table ends, which is the only
// success. On a refusal _stopper names the item in the way, if there was one.
Bool cDragLineItem::walk(cCell* _own, Int _direction, Int _sign, cItem*& _stopper)
{
    TRACE_BEGIN
    const auto direction = eCellDirection(_direction);
    cCell* cell = _own;
    Int k = 0;
    while (cCell* next = cell->getNeighborCell(direction))
    {
        k += _sign;
        auto* item = dynamic_cast<cItem*>(next->getItem());
        if (!item)
        {
            // A gap takes the first free item above it, against the fall.
            cCellTable* table = next->getTable();
            const auto up = cBasicCell::opposite(table ? table->getFallDirection() : eCellDirection::NextRow);
            for (cCell* above = next->getNeighborCell(up); above && !item; above = above->getNeighborCell(up))
                if (auto* candidate = dynamic_cast<cItem*>(above->getItem());
                    candidate && !candidate->isBusy() && !inLine(candidate))
                    item = candidate;
            // A gap that nothing can fill refuses the line without a stopper, so no item leaps for
            // it.
            if (!item)
                return false;
            item->move(next);
        }
        // An item still on its way, perhaps to fill the gap just found, is put straight into its
        // cell. Its offset is stored below and would otherwise be taken from a place in mid-move.
        if (item->isMoving() || item->isInertionMoving())
        {
            item->finishTask();
            item->setTask(nullptr);
            item->stopMoving();
            item->setPosition(cellPosition(next));
        }
        // From upgrade 1 on, items that cannot be interchanged may ride along; a blocked one ends
        // the line at any upgrade.
        if (!item->isIdle() || (!item->isInterchangeable() && getUpgrade() == 0) || item->getBlock() == Blocked)
        {
            _stopper = item;
            return false;
        }
        // Offset and index describe the layout at the start of the drag and are not changed later.
        // Indices are signed: -2 is the second cell backwards.
        m_line.push_back({item, item->getPosition() - m_startPosition, k});
        (_sign > 0 ? m_forwardCount : m_backwardCount) = std::abs(k);
        m_lineCells[k] = next;
        cell = next;
    }
    return true;
    TRACE_END("Bool cDragLineItem::walk(cCell* _own, Int _direction, Int _sign, cItem*& _stopper)")
}

Bool cDragLineItem::buildLine(Int _direction)
{
    TRACE_BEGIN
    m_line.clear();
    m_lineCells.clear();
    m_forwardExtent = m_backwardExtent = 0.0f;
    m_forwardCount = m_backwardCount = 0;
    cCell* own = getCell();
    Bool accepted = false;
    cItem* stoppers[2] = {nullptr, nullptr};
    if (!m_frozen && own && _direction >= 0 && _direction < 4)
    {
        m_line.push_back({this, Vector2(), 0});
        m_lineCells[0] = own;
        // Both walks run even if the first one fails, so that the stoppers on both sides can leap.
        const Bool forward = walk(own, _direction, 1, stoppers[0]);
        const Bool backward = walk(own, (_direction + 2) % 4, -1, stoppers[1]);
        accepted = forward && backward && m_line.size() >= 2;
    }
    if (!accepted)
    {
        // A refusal ends the drag. The items gathered so far go back to their cells here; this
        // item is put back by taskDragEnd.
        setBusy(false);
        m_dragState = Idle;
        if (m_direction != 4)
            for (const sLineItem& entry : m_line)
                if (entry.item != this)
                {
                    if (cCell* cell = entry.item->getCell())
                        entry.item->setPositionPlain(cellPosition(cell));
                    entry.item->startInertionMove(getUnitDirection());
                }
        for (cItem* stopper : stoppers)
            if (stopper)
                stopper->leap();
        return false;
    }

    // Whole-number division: a cell 61 wide gives 30.
    const Float half = Float(cellWidth() / 2);
    const auto extent = [this](Int _count, Int _index) {
        if (_count == 0)
            return 0.0f;
        for (const sLineItem& entry : m_line)
            if (entry.index == _index)
                return length(entry.item->getPosition() - m_startPosition);
        return 0.0f;
    };
    // Each extent reaches half a cell past the outermost item. With cells 60 wide, two items
    // forward and one backward give 150 and 90, together 240: one cell for each of the four items.
    m_forwardExtent = extent(m_forwardCount, m_forwardCount) + half;
    m_backwardExtent = extent(m_backwardCount, -m_backwardCount) + half;

    // A side without items has a count of 0 and so ends at this item's own cell. The box spans
    // both end cells up to their outer edges.
    const cCell* ends[2] = {m_lineCells[m_forwardCount], m_lineCells[-m_backwardCount]};
    Vector2 low(ends[0]->cControl::getPosition()), high(low);
    for (const cCell* end : ends)
    {
        const Vector2 centre = end->cControl::getPosition(), size = end->getSize() * 0.5f;
        low = Vector2(std::min(low.x, centre.x - size.x), std::min(low.y, centre.y - size.y));
        high = Vector2(std::max(high.x, centre.x + size.x), std::max(high.y, centre.y + size.y));
    }
    m_highlight->setSize(high - low);
    m_highlight->setPosition((low + high) * 0.5f);
    m_highlight->show();
    return true;
    TRACE_END("Bool cDragLineItem::buildLine(Int _direction)")
}

// A refused line has already left the Dragging state, so its release does not reach stopingDrag.
void cDragLineItem::unclicked()
{
    TRACE_BEGIN
    if (m_dragState == Dragging)
        stopingDrag();
    cButtonPrototype::unclicked();
    TRACE_END("void cDragLineItem::unclicked()")
}

// Links item and cell both ways. Turning the ring gives each item a different cell, so no link is
// lost, and since the indices are those of the start, a shift of 0 restores the old layout. With
// cells -1 to 2, a shift of 1 sends the item at 2 to -1.
void cDragLineItem::linkLine(Int _shiftCells)
{
    for (const sLineItem& entry : m_line)
    {
        cCell* cell = m_lineCells[DragLine::wrapIndex(entry.index + _shiftCells, m_backwardCount, m_forwardCount)];
        cell->setItem(entry.item);
        entry.item->setCell(cell);
    }
}

// A press released before a line was picked passes through here as well: with no line there is
// nothing to match, and process settles it as soon as it sees the Returning state.
void cDragLineItem::stopingDrag()
{
    TRACE_BEGIN
    m_dragState = Returning;
    const Int width = cellWidth();
    const Int cells = DragLine::snapCells(m_shift, width);
    // The items are linked to their new cells before the test, because checkMatch must see the
    // shifted layout.
    if (cells != 0)
        linkLine(cells);
    // From upgrade 2 on the shift stays even without a match. Below that, a line without one is
    // linked back and glides to where it started.
    if (getUpgrade() >= 2 || checkLineMatch())
    {
        m_targetShift = Float(cells * width);
        // A step is spent only when the line stays shifted by at least one cell.
        if (cells != 0)
            getRules().decStep();
    }
    else
    {
        linkLine(0);
        m_targetShift = 0.0f;
    }
    m_highlight->hide();
    TRACE_END("void cDragLineItem::stopingDrag()")
}

Bool cDragLineItem::checkLineMatch()
{
    TRACE_BEGIN
    if (m_line.empty())
        return false;
    // The match tests run with the busy mark off, as in clearLine. It is set again afterwards
    // because the ring still has to glide.
    setLineBusy(false);
    const Bool matches = std::any_of(m_line.begin(), m_line.end(),
                                     [](const sLineItem& _entry) { return _entry.item->checkMatch(nullptr); });
    setLineBusy(true);
    return matches;
    TRACE_END("Bool cDragLineItem::checkLineMatch()")
}

void cDragLineItem::process()
{
    TRACE_BEGIN
    cRollingItem::process();
    const cTimer* timer = cTimer::getInstance();
    const Float dt = timer ? timer->getFrameTime() : 0.0f;
    if (m_dragState != Idle && m_direction != 4 && !m_line.empty())
    {
        const Vector2 u = getUnitDirection();
        // Only the part of the cursor's way along the line counts: for a line to the right, a move
        // of (80, 30) shifts it by 80.
        if (m_dragState == Dragging)
            m_shift = dot(m_cursorPosition - m_pressCursor, u);
        else
            m_shift = DragLine::glide(m_shift, m_targetShift, dt, m_backSpeed);
        std::vector<Float> places;
        places.reserve(m_line.size());
        for (const sLineItem& entry : m_line)
        {
            // Each place is worked out from the stored offset and not from the last frame, so
            // rounding does not add up during a long drag.
            const Float place = DragLine::wrapPlace(dot(entry.offset, u) + m_shift, m_forwardExtent, m_backwardExtent);
            places.push_back(place);
            entry.item->setPosition(m_startPosition + u * place);
        }
        const DragLine::sGhost ghost =
            DragLine::ghostOf(places, m_forwardExtent, m_backwardExtent, Float(cellWidth() / 2));
        if (ghost.entry >= 0)
        {
            cItem* crossing = m_line[std::size_t(ghost.entry)].item;
            // Copies just the control part of the crossing item. Place, frame and visibility are
            // set afterwards, since the copy may overwrite them.
            m_ghost->cControl::operator=(*crossing);
            m_ghost->setPosition(m_startPosition + u * ghost.place);
            m_ghost->setAnimFrame(crossing->getAnimFrame());
            m_ghost->show();
        }
        else
            m_ghost->hide();
    }
    // Only a returning ring settles: a press that has not picked its line yet has none to wait for.
    if (m_dragState == Returning && (m_shift == m_targetShift || m_line.empty()))
        finishReturned();
    // Runs in every state, so that a sound can still fade out its linger time once the ring is at
    // rest.
    soundStep(dt);
    TRACE_END("void cDragLineItem::process()")
}

void cDragLineItem::soundStep(Float _dt)
{
    if (!m_pullSound1)
        return;
    cSoundMixer* mixer = cSoundMixer::getInstance();
    if (m_shift != m_previousShift && m_dragState != Idle)
    {
        // A falling shift plays the first sound, a growing one the second; the other is stopped,
        // so the two do not overlap.
        sSoundInstance* on = m_shift < m_previousShift ? m_pullSound1 : m_pullSound2;
        sSoundInstance* off = on == m_pullSound1 ? m_pullSound2 : m_pullSound1;
        if (mixer && on && !mixer->isPlaying(on))
        {
            on->paused = false;
            mixer->play(on);
        }
        stopIfPlaying(off);
        // The sound outlasts the movement by 0.08 seconds, so a short pause of the hand does not
        // break it up.
        m_soundLinger = 0.08f;
    }
    else
    {
        if (m_soundLinger > 0.0f)
            m_soundLinger -= _dt;
        if (m_soundLinger <= 0.0f)
            stopPullSounds();
    }
    // Updated at the end of the frame's work: a clearLine called earlier in process still sees the
    // shift of the frame before.
    m_previousShift = m_shift;
}

void cDragLineItem::stopPullSounds()
{
    stopIfPlaying(m_pullSound1);
    stopIfPlaying(m_pullSound2);
}

// The shift is zeroed for the next drag, and the state is Idle before the matches go out.
void cDragLineItem::finishReturned()
{
    m_shift = 0.0f;
    m_dragState = Idle;
    clearLine();
}

// Lets the line go: items with a match keep it for the matcher, the other valid ones are put
// exactly into their cells and given a closing movement.
void cDragLineItem::clearLine()
{
    TRACE_BEGIN
    const Vector2 u = getUnitDirection();
    cMatcher* matcher = getRules().getMatcher();
    const eItemColor combo = matcher ? matcher->getComboColor() : AnyColor;
    setLineBusy(false);
    std::vector<cBasicMatch*> kept;
    for (const sLineItem& entry : m_line)
    {
        cItem* item = entry.item;
        if (!item->isValid())
            continue;
        cBasicMatch* match = item->createMatch();
        if (match && item->checkMatch(match))
        {
            match->analyze();
            if (match->hasColor(combo))
                match->setMoveMatch(true);
            kept.push_back(match);
            continue;
        }
        // A match object that found nothing is not passed on, so it is ended with realise.
        if (match)
            match->realise();
        if (cCell* cell = item->getCell())
            item->setPositionPlain(cellPosition(cell));
        item->startInertionMove(u * (m_shift - m_previousShift));
    }
    setBusy(false);
    // Emptied before the matches are handed on, so that an afterMoved set off by them finds no
    // line to clear a second time.
    m_line.clear();
    m_lineCells.clear();
    // At least one match must count as the move's own. Those with the combo colour were marked
    // above; if none has it, the first one found is taken.
    if (!kept.empty() && std::none_of(kept.begin(), kept.end(), [](const cBasicMatch* _m) { return _m->isMoveMatch(); }))
        kept.front()->setMoveMatch(true);
    for (cBasicMatch* match : kept)
        if (matcher)
            matcher->addMatch(match);
        else
            match->realise();
    TRACE_END("void cDragLineItem::clearLine()")
}

void cDragLineItem::taskDragEnd(void* _data)
{
    TRACE_BEGIN
    cDragLineItem* item = asDragLine(_data);
    // Idle with a direction set is what a refused line leaves behind. After a normal release the
    // state is Returning, and process and clearLine put the item in place.
    if (item->m_direction != 4 && item->m_dragState == Idle)
    {
        if (cCell* cell = item->getCell())
            item->setPositionPlain(cellPosition(cell));
        item->startInertionMove(item->getUnitDirection());
    }
    item->m_highlight->hide();
    item->stopPullSounds();
    // A press that never went past the threshold keeps the item selected for a click-click swap.
    if (item->m_direction != 4)
        item->deselect();
    TRACE_END("void cDragLineItem::taskDragEnd(void* _data)")
}

// ---- the rest of the item's life ---------------------------------------------------------------------

void cDragLineItem::forceFree()
{
    TRACE_BEGIN
    m_frozen = true;
    // m_frozen is set first: clicked and buildLine then refuse and drag ends its task, so the line
    // let go here is not built again.
    clearLine();
    cItem::forceFree();
    TRACE_END("void cDragLineItem::forceFree()")
}

void cDragLineItem::afterMoved()
{
    TRACE_BEGIN
    m_ghost->hide();
    cItem::afterMoved();
    // A line still held when the item ends a move is let go, so its other items do not stay busy.
    if (!m_line.empty())
        clearLine();
    TRACE_END("void cDragLineItem::afterMoved()")
}

void cDragLineItem::afterInertionMove()
{
    m_ghost->hide();
    cRollingItem::afterInertionMove();
}

void cDragLineItem::release()
{
    // The Idle state makes drag end its task at the next call and keeps process from moving the
    // line any further.
    TRACE_BEGIN
    m_dragState = Idle;
    if (m_pullSound1)
        stopPullSounds();
    cItem::release();
    TRACE_END("void cDragLineItem::release()")
}

void cDragLineItem::checkTutorialShow()
{
    TRACE_BEGIN
    cTutorials* tutorials = cTutorials::getInstance();
    // Colours 1 and 3 have a tip each. The choice gives every other colour the blue one, so the
    // next test has to turn those away.
    const eTip tip = getColor() == 1 ? Tip_DRAGGING_ELEMENT : Tip_DRAGGING_ELEMENT_BLUE;
    if (!tutorials || (getColor() != 1 && getColor() != 3) || !tutorials->canShowTip(tip))
        return;
    Vector2 position(-1.0f, -1.0f);
    Bool force = false;
    tutorials->tryShowTip(tip, this, position, force);
    TRACE_END("void cDragLineItem::checkTutorialShow()")
}

void cDragLineItem::reshowTutorial()
{
    TRACE_BEGIN
    cItem::reshowTutorial();
    cTutorials* tutorials = cTutorials::getInstance();
    if (!tutorials || (getColor() != 1 && getColor() != 3))
        return;
    Vector2 position(-1.0f, -1.0f);
    // Forced, and without the canShowTip test that the first showing needs, because the player
    // asked for the tip again.
    Bool force = true;
    tutorials->tryShowTip(getColor() == 1 ? Tip_DRAGGING_ELEMENT : Tip_DRAGGING_ELEMENT_BLUE, this, position, force);
    TRACE_END("void cDragLineItem::reshowTutorial()")
}
