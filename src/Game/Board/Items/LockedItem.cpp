#include "src/Game/Board/Items/LockedItem.h"

using namespace Engine;

cLockedItem::cLockedItem(cView* _parent) : cItem(_parent)
{
    m_block = 1;
}

void cLockedItem::tryUnlock()
{
    setReserved(true);
}

void cLockedItem::unlockCage()
{
    if (!isCaged())
        return;
    // Waits for the blocker issue: score the unblocking, play "CageUnlock" and "MatchCage", and put a
    // free item of the same kind into the cell.
    m_block = 0;
}
