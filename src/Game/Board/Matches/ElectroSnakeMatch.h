#pragma once
#include "src/Game/Board/Items/BasicItem.h"

class cBasicCell;
class cItem;

/// The electric snake's match. For now the search that its upgraded links use.
// Waits for cElectroSnakeMatch: the timed layers of the path, the bursts and the lightning links.
class cElectroSnakeMatch
{
public:
    /// The nearest idle item of _color by cell steps in the four directions from _from's cell; of two at
    /// the same number of steps, the one whose cell is queued first (directions 0 to 3 from each cell).
    /// Every search state it sets is 0 again afterwards.
    static cItem* findNearItem(const cItem& _from, const cBasicItem::eItemColor& _color);
    /// The same search from a cell.
    static cItem* findNearItem(cBasicCell* _start, const cBasicItem::eItemColor& _color);
};
