#include "src/Game/Board/Matches/ElectroSnakeMatch.h"

#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Items/Item.h"

#include "engine/base/Trace.h"

#include <deque>
#include <vector>

using namespace Engine;

cItem* cElectroSnakeMatch::findNearItem(const cItem& _from, const cBasicItem::eItemColor& _color)
{
    return findNearItem(_from.getCell(), _color);
}

cItem* cElectroSnakeMatch::findNearItem(cBasicCell* _start, const cBasicItem::eItemColor& _color)
{
    TRACE_BEGIN
    cBasicCell* start = _start;
    if (!start)
        return nullptr;
    // A cell is marked when it is queued, not when it is taken out: otherwise it would be queued once
    // per shortest path to it, and the queue grows combinatorially with the distance. The first time a
    // cell is queued is unchanged, so the item found and the tie order are the same.
    std::deque<cBasicCell*> queue{start};
    std::vector<cBasicCell*> marked{start};
    start->setSearchState(1);
    cItem* result = nullptr;
    while (!queue.empty())
    {
        cBasicCell* cell = queue.front();
        queue.pop_front();
        auto* item = dynamic_cast<cItem*>(cell->getItem());
        if (item && item->getColor() == _color && item->isIdle())
        {
            result = item;
            break;
        }
        for (UInt direction = 0; direction < 4; ++direction)
        {
            cBasicCell* next = cell->getNeighborCell(cBasicCell::eCellDirection(direction));
            if (!next || next->getSearchState() == 1)
                continue;
            next->setSearchState(1);
            marked.push_back(next);
            queue.push_back(next);
        }
    }
    for (cBasicCell* cell : marked)
        cell->setSearchState(0);
    return result;
    TRACE_END("cItem* cElectroSnakeMatch::findNearItem(cBasicCell* _start, const cBasicItem::eItemColor& _color)")
}
