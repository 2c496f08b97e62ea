#include "src/Game/Board/Items/Specials/LightningItem.h"

#include "src/Game/Board/Cell.h"

#include "engine/base/Trace.h"

void cLightningItem::lightningBolt(cCell* _cell, Engine::UInt _multiplier)
{
    lightningBoltWithEffect(_cell, cBasicCell::NextRow, _multiplier);
    lightningBoltWithEffect(_cell, cBasicCell::PrevColumn, _multiplier);
}

void cLightningItem::lightningBoltWithEffect(cCell* _cell, cBasicCell::eCellDirection _direction,
                                             Engine::UInt _multiplier)
{
    TRACE_BEGIN
    if (!_cell)
        return;
    for (const auto direction : {_direction, cBasicCell::opposite(_direction)})
        for (cBasicCell* cell = _cell->cBasicCell::getNeighborCell(direction); cell;
             cell = cell->getNeighborCell(direction))
            if (auto* item = dynamic_cast<cItem*>(cell->getItem()); item && item->isValid())
            {
                item->setScoreMultiplier(_multiplier);
                item->destroy();
            }
    TRACE_END("void cLightningItem::lightningBoltWithEffect(cCell*, eCellDirection, UInt)")
}
