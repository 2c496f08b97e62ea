#pragma once
#include "src/Game/Board/Items/Specials/DraggingItem.h"

#include <vector>

/// Colour 2, level 2: destroyed, it reorders the board line its match lay in (and with an upgrade one or
/// two parallel lines) so that the colours ascend along it; the items slide to their new cells.
class cSortItem : public cDraggingItem
{
public:
    explicit cSortItem(Engine::cView* _parent = nullptr) : cDraggingItem(_parent) {}
    /// The sort's flag and direction; the scratch lists start empty.
    cSortItem(const cSortItem& _source);

    void checkTutorialShow() override;
    cItem* clone() const override { return new cSortItem(*this); }
    void reshowTutorial() override;
    /// Sorts once, then goes as any item.
    void destroy() override;
    /// Records the axis of the match: axis 0 wins when the match runs both ways.
    void match() override;

    /// Reorders the lines through the item's cell along the sort direction (a random one when the item
    /// was destroyed without a line match).
    void sortItems();
    /// Appends the valid, idle items of the line through _cell and their cells: the cell's own first,
    /// then those met walking the sort direction, then those met walking the opposite one.
    void buildLine(cCell* _cell, std::vector<cItem*>& _items, std::vector<cCell*>& _cells) const;
    /// The cells' order along rows (row first) or along columns (column first).
    static Engine::Bool CompareCells(const cCell* _a, const cCell* _b, Engine::Bool _rowFirst);

    const Engine::UInt& getSortDirection() const { return m_sortDirection; }
    const Engine::Bool& isSorted() const { return m_sorted; }

private:
    std::vector<cItem*> m_lineItems; // not owned; scratch of one sort
    std::vector<cCell*> m_lineCells; // not owned; scratch of one sort
    Engine::Bool m_sorted = false;
    Engine::UInt m_sortDirection = 4; // a cell direction; 4 none yet
};
