#include "src/Game/Board/Items/LockedItem.h"

using namespace Engine;

cLockedItem::cLockedItem(cView* _parent) : cRollingItem(_parent)
{
    setBlock(Locked);
}

void cLockedItem::tryUnlock()
{
    setReserved(true);
}

void cLockedItem::unlockCage()
{
    if (!isCaged())
        return;
    // Waits for cLockedItem: score the unblocking, play "CageUnlock" and "MatchCage", and put a free
    // item of the same kind into the cell.
    setBlock(Free);
}
