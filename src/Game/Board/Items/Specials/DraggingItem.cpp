/*
 * Moves an item by press and drag. clicked() stores the cursor position and sets m_pressed,
 * process() then measures the travel from that point in each frame, and endDrag() ends the press
 * once the travel passes the threshold, either swapping with the neighbour pointed at or refusing.
 * A release before that goes through unclicked(), which drops the press without a swap. m_pressed
 * ties these steps together, so every path that ends a press has to clear it.
 */
#include "src/Game/Board/Items/Specials/DraggingItem.h"

#include "src/Common/Balance.h"
#include "src/Common/GameSounds.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Matches/BasicMatch.h"
#include "src/Tutorial/Tutorials.h"

#include "engine/base/LogicState.h"
#include "engine/base/Trace.h"

#include <cmath>

using namespace Engine;

namespace
{
// Above this angle a drag does not point at a neighbour: pi / 4.
constexpr Float max_drag_angle = 0.7853982f;

Float dot(const Vector2& _a, const Vector2& _b)
{
    return _a.x * _b.x + _a.y * _b.y;
}

// Without a logic state the cursor reads as the origin.
Vector2 cursorPosition()
{
    const iLogicState* logic = iLogicState::getInstance();
    return logic ? logic->getCursorPos() : Vector2{};
}
} // namespace

// Rounding can push a cosine slightly past 1, where std::acos gives NaN. That would fail the angle
// test in pickDirection() and reject a neighbour lying straight ahead.
Float clampedAcos(Float _value)
{
    if (_value <= -1.0f)
        return 3.14159265f;
    if (_value >= 1.0f)
        return 0.0f;
    return std::acos(_value);
}

// With a distance of 0.3 and a delta of (30, 40), the length is 50, the threshold 0.5 * 0.3 * 50 =
// 7.5 and the result 56.25.
Float Dragging::thresholdSq(Float _interchangeDistance, const Vector2& _delta)
{
    const Float f = _interchangeDistance > 0.0f ? _interchangeDistance : 0.3f;
    const Float threshold = 0.5f * f * std::sqrt(dot(_delta, _delta));
    return threshold * threshold;
}

// The angle comes from the dot product divided by both lengths. A drag of (10, 4) toward an offset
// of (50, 0) gives 500 / (10.77 * 50) = 0.93, about 22 degrees, so that neighbour is taken. The
// result 4 is no valid index, so callers must test it before using it on an array.
UInt Dragging::pickDirection(const Vector2& _drag, const std::array<sNeighbour, 4>& _neighbours)
{
    for (UInt d = 0; d < 4; ++d)
    {
        const sNeighbour& n = _neighbours[d];
        if (!n.present)
            continue;
        const Float lengths = std::sqrt(dot(_drag, _drag)) * std::sqrt(dot(n.offset, n.offset));
        // A neighbour on the item's own centre has no direction to point at.
        if (lengths <= 0.0f)
            continue;
        if (clampedAcos(dot(_drag, n.offset) / lengths) <= max_drag_angle)
            return d;
    }
    return 4;
}

cDraggingItem::cDraggingItem(cView* _parent) : cRollingItem(_parent)
{
    const cBalance* balance = cBalance::getInstance();
    const cBoard* board = cBoard::getInstance();
    // Without a board the delta is zero and so is the threshold: the first cursor movement then
    // ends the press.
    m_dragThresholdSq = Dragging::thresholdSq(balance ? balance->InterchangeDistantion : 0.0f,
                                              board ? board->getDelta() : Vector2{});
}

cDraggingItem::cDraggingItem(const cDraggingItem& _source)
    : cRollingItem(_source), m_dragThresholdSq(_source.m_dragThresholdSq)
{
}

void cDraggingItem::clicked()
{
    TRACE_BEGIN
    cItem::clicked();
    if (!isValid() || !isIdle() || !isFrontRestored() || getInterchanged() != 0 || isLocked())
        return;
    hideHelp();
    clearCurrent();
    select();
    // The press completed a click-and-click swap: no drag starts from it.
    if (!isIdle())
    {
        cButtonPrototype::unclicked();
        return;
    }
    m_pressPosition = cursorPosition();
    setDeep(100.0f);
    setDragging(true);
    // endDrag() writes the target only when it finds a direction, so a leftover cell here would
    // pass for a hit.
    m_targetCell = nullptr;
    m_dragVector = Vector2{};
    if (getAnimFrame() != 0)
    {
        makeHorizontal();
        setAnimFrame(0);
    }
    m_pressed = true;
    TRACE_END("void cDraggingItem::clicked()")
}

void cDraggingItem::process()
{
    TRACE_BEGIN
    cRollingItem::process();
    if (!m_pressed)
        return;
    // Measured from the press and not from the previous frame, so a slow drag still adds up to the
    // threshold.
    m_dragVector = cursorPosition() - m_pressPosition;
    // Squared lengths: a press that stays short costs no root.
    if (dot(m_dragVector, m_dragVector) <= m_dragThresholdSq)
        return;
    endDrag();
    TRACE_END("void cDraggingItem::process()")
}

void cDraggingItem::endDrag()
{
    TRACE_BEGIN
    std::array<Dragging::sNeighbour, 4> neighbours{};
    // Shares its index with neighbours. A missing cell, or an item without a cell, leaves the
    // entries not present, and the drag ends as a refusal.
    std::array<cCell*, 4> cells{};
    if (cCell* own = getCell())
        for (UInt d = 0; d < 4; ++d)
            if ((cells[d] = own->getNeighborCell(cBasicCell::eCellDirection(d))))
                neighbours[d] = {true, cells[d]->cControl::getPosition() - getPosition()};
    const UInt direction = Dragging::pickDirection(m_dragVector, neighbours);
    if (direction < 4)
    {
        m_targetCell = cells[direction];
        m_neighbourOffset = neighbours[direction].offset;
    }

    // Cleared before anything else ends the press, so that process() does not enter endDrag()
    // again in the next frame.
    m_pressed = false;
    if (isSelected())
        deselect();
    cButtonPrototype::unclicked();
    setDragging(false);
    if (!m_targetCell)
    {
        if (cGameSounds* sounds = cGameSounds::getInstance())
            sounds->playSoundOnce("ItemCantMove");
        cancelMove();
        return;
    }
    // Taken into a local so that the member is already empty when the swap starts.
    cCell* target = m_targetCell;
    m_targetCell = nullptr;
    // A partner that is falling, matching or held itself is left alone, without a sound.
    if (auto* other = dynamic_cast<cItem*>(target->getItem()); other && other->isIdle())
        interchange(*other);
    TRACE_END("void cDraggingItem::endDrag()")
}

// After endDrag() m_pressed is already false, so the later button release only reaches the base
// class.
void cDraggingItem::unclicked()
{
    TRACE_BEGIN
    cButtonPrototype::unclicked();
    // Released before the drag went far: the item stays selected for a click on a neighbour.
    if (m_pressed)
    {
        setDragging(false);
        m_pressed = false;
    }
    TRACE_END("void cDraggingItem::unclicked()")
}

void cDraggingItem::forceFree()
{
    m_pressed = false;
    cItem::forceFree();
}

void cDraggingItem::afterMoved()
{
    cItem::afterMoved();
    // Replaces the depth of 100 that clicked() gave the item for the drag.
    setDeep(45.0f);
}

void cDraggingItem::release()
{
    m_pressed = false;
    cItem::release();
}

Bool cDraggingItem::isStill() const
{
    return cItem::isStill() && !m_pressed;
}

void cDraggingItem::showItemTip(eTip _tip, Bool _force)
{
    TRACE_BEGIN
    cTutorials* tutorials = cTutorials::getInstance();
    if (!tutorials || (!_force && !tutorials->canShowTip(_tip)))
        return;
    Vector2 own(-1.0f, -1.0f);
    tutorials->tryShowTip(_tip, this, own, _force);
    TRACE_END("void cDraggingItem::showItemTip(eTip _tip, Bool _force)")
}

Bool cDraggingItem::matchShape(std::span<const UInt> _directions, cBasicMatch* _match)
{
    TRACE_BEGIN
    cMatchGraph graph;
    // The item is the first node, so it counts toward the match length itself.
    graph.addNode(this);
    setMatching(true);
    for (const UInt d : _directions)
    {
        const auto direction = eCellDirection(d);
        cItem* next = getNeighborItem(direction);
        if (next && next->isMatchable() && canMatchingWith(next))
            next->continueMatch(direction, this, graph);
    }
    const Bool reached = graph.getSize() >= getRules().getMatchLength();
    // A null _match turns the call into a plain test with the same result.
    if (reached && _match)
        _match->addGraph(graph);
    // Runs whether or not the length was reached, and only after the graph has been handed over.
    graph.forEach(&cMatchGraph::eachMatchingDisable);
    return reached;
    TRACE_END("Bool cDraggingItem::matchShape(...)")
}
