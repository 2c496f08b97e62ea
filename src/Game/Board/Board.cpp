#include "src/Game/Board/Board.h"

#include "src/Game/Board/Items/LockedItem.h"

using namespace Engine;

cBoard::tItems cBoard::sItems;

cBoard::cBoard(cView* _parent) : cView(_parent) {}

cBoard::~cBoard() noexcept(false) {}

Bool cBoard::locksFilter(const cItem& _item)
{
    return _item.getBlock() == 1 && !_item.isReserved();
}

cLockedItem* cBoard::getNeerLockedItem(const Vector2& _point) const
{
    cItem* best = nullptr;
    Float bestDistance = -1.0f;
    for (cItem* item : sItems)
    {
        if (!locksFilter(*item))
            continue;
        const Vector2 d = item->getPosition() - _point;
        const Float distance = d.x * d.x + d.y * d.y;
        if (bestDistance < 0.0f || distance < bestDistance)
        {
            best = item;
            bestDistance = distance;
        }
    }
    return dynamic_cast<cLockedItem*>(best);
}

// Waits for the board's set-up and play cycle: selection, the cursor, item creation and prototypes.
void cBoard::select(const cItem&) {}

void cBoard::deselect(cItem&) {}

void cBoard::removeItem(cItem* _item)
{
    sItems.erase(_item);
}

void cBoard::fillCell(cCell*, cBasicItem::eItemColor, cBasicItem::eItemLevel, cBasicItem::eItemPrize,
                      cBasicItem::eItemBlock)
{
}

void cBoard::putMaximumUpdate(UInt) {}

Bool cBoard::isItemKindUsed(UInt, UInt) const
{
    return false;
}

Vector2 cBoard::getCellSize() const
{
    return {};
}
