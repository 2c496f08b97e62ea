/*
 * Puts the items of a board line in colour order when the sort item is destroyed. While the item
 * is being matched, match() notes the axis on which its matched neighbours lie; destroy() then
 * runs sortItems(), which picks a random direction if none was noted. buildLine() gathers items
 * and their cells into two parallel scratch lists, each list is sorted on its own, and pairing
 * them by index gives each item its new cell. Both lists are empty again once a sort ends.
 */
#include "src/Game/Board/Items/Specials/SortItem.h"

#include "src/Common/GameSounds.h"
#include "src/Game/Board/Cell.h"

#include "engine/base/Random.h"
#include "engine/base/Trace.h"

#include <algorithm>

using namespace Engine;

namespace
{
// The modulo lets callers add 1, 2 or 3 to a direction without wrapping it: 3 + 3 = 6 becomes 2. A
// null cell gives null, so calls can be chained.
cCell* neighbour(const cCell* _cell, UInt _direction)
{
    return _cell ? _cell->getNeighborCell(cBasicCell::eCellDirection(_direction % 4)) : nullptr;
}

/// The cell two steps away, when both steps exist.
cCell* secondNeighbour(const cCell* _cell, UInt _direction)
{
    return neighbour(neighbour(_cell, _direction), _direction);
}
} // namespace

cSortItem::cSortItem(const cSortItem& _source)
    : cDraggingItem(_source), m_sorted(_source.m_sorted), m_sortDirection(_source.m_sortDirection)
{
}

void cSortItem::checkTutorialShow()
{
    cItem::checkTutorialShow();
    showItemTip(Tip_SORT_ELEMENT, false);
}

void cSortItem::reshowTutorial()
{
    cItem::reshowTutorial();
    showItemTip(Tip_SORT_ELEMENT, true);
}

// Only neighbours already matched count, on either side of an axis: one in direction 3 alone
// records axis 1. Once an axis is recorded, the other can no longer replace it.
void cSortItem::match()
{
    TRACE_BEGIN
    for (UInt axis = 0; axis < 2; ++axis)
    {
        const auto aligned = [this](UInt _direction) {
            const cItem* next = getNeighborItem(eCellDirection(_direction));
            return next && next->isMatched() && canMatchingWith(next);
        };
        if ((aligned(axis) || aligned(axis + 2)) && (m_sortDirection == 4 || m_sortDirection == axis))
            m_sortDirection = axis;
    }
    cItem::match();
    TRACE_END("void cSortItem::match()")
}

void cSortItem::destroy()
{
    TRACE_BEGIN
    if (!m_sorted)
        sortItems();
    cItem::destroy();
    TRACE_END("void cSortItem::destroy()")
}

// Needs a direction from 0 to 3, which sortItems() settles first. An item and its cell are
// appended together, so the two lists stay equally long.
void cSortItem::buildLine(cCell* _cell, std::vector<cItem*>& _items, std::vector<cCell*>& _cells) const
{
    if (!_cell)
        return;
    const auto take = [&](cCell* _at) {
        auto* item = dynamic_cast<cItem*>(_at->getItem());
        if (item && item->isValid() && item->isIdle())
        {
            _items.push_back(item);
            _cells.push_back(_at);
        }
    };
    take(_cell);
    // Holes and busy items are passed over: the walk goes on to the board's edge.
    for (const UInt direction : {m_sortDirection, m_sortDirection + 2})
        for (cCell* at = neighbour(_cell, direction); at; at = neighbour(at, direction))
            take(at);
}

// A strict order, as std::sort needs: a cell never precedes itself. Row first, row 1 column 5
// comes before row 2 column 0; column first, it comes after.
Bool cSortItem::CompareCells(const cCell* _a, const cCell* _b, Bool _rowFirst)
{
    const UInt a1 = _rowFirst ? _a->getRow() : _a->getCol(), b1 = _rowFirst ? _b->getRow() : _b->getCol();
    const UInt a2 = _rowFirst ? _a->getCol() : _a->getRow(), b2 = _rowFirst ? _b->getCol() : _b->getRow();
    return a1 < b1 || (a1 == b1 && a2 < b2);
}

// The flag is set before anything moves, so a destroy() entered again during the sort does not
// start a second one.
void cSortItem::sortItems()
{
    TRACE_BEGIN
    m_sorted = true;
    if (m_sortDirection == 4)
        m_sortDirection = randomIndex(4);
    const UInt d = m_sortDirection;
    cCell* own = getCell();
    buildLine(own, m_lineItems, m_lineCells);
    if (getUpgrade() == 1)
    {
        // The extra line lies at d + 1, or at d + 3 when the board ends there; if both are
        // missing, buildLine() gets null and adds nothing.
        cCell* side = neighbour(own, d + 1);
        buildLine(side ? side : neighbour(own, d + 3), m_lineItems, m_lineCells);
    }
    else if (getUpgrade() == 2)
    {
        // Next to an edge both lines come from the open side.
        cCell* side = neighbour(own, d + 1);
        // With no cell at d + 1, this call takes the line two steps away at d + 3 and the next one
        // the line a single step away, so the same line is not added twice.
        buildLine(side ? side : secondNeighbour(own, d + 3), m_lineItems, m_lineCells);
        side = neighbour(own, d + 3);
        buildLine(side ? side : secondNeighbour(own, d + 1), m_lineItems, m_lineCells);
    }
    if (m_lineItems.empty())
        return;
    // Stable, so items of equal colour keep the order in which they were gathered.
    std::stable_sort(m_lineItems.begin(), m_lineItems.end(),
                     [](const cItem* _a, const cItem* _b) { return _a->getColor() < _b->getColor(); });
    const Bool rows = d == 1 || d == 3;
    std::sort(m_lineCells.begin(), m_lineCells.end(),
              [rows](const cCell* _a, const cCell* _b) { return CompareCells(_a, _b, rows); });
    // Items of colours 3, 1, 2 now stand as 1, 2, 3 and go to the first, second and third cell in
    // CompareCells() order.
    for (std::size_t k = 0; k < m_lineItems.size(); ++k)
        m_lineItems[k]->move(m_lineCells[k]);
    m_lineItems.clear();
    m_lineCells.clear();
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->play("BonusGreenMix", 0, 2);
    TRACE_END("void cSortItem::sortItems()")
}
