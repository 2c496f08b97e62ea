#pragma once
#include "src/Game/Board/Items/Specials/DraggingItem.h"

class cCell;

/// The lightning: its bolts destroy the items along a line or a cross through a cell.
// Waits for cLightningItem: its own match and the visible bolt with its effects.
class cLightningItem : public cDraggingItem
{
public:
    explicit cLightningItem(Engine::cView* _parent = nullptr) : cDraggingItem(_parent) {}
    cLightningItem(const cLightningItem& _source) = default;

    cItem* clone() const override { return new cLightningItem(*this); }

    /// A cross of two bolts from the cell: directions 0 and 1.
    static void lightningBolt(cCell* _cell, Engine::UInt _multiplier);
    /// From the cell along the direction and the opposite one, the cell itself left alone; each item
    /// hit scores times _multiplier + 1.
    static void lightningBoltWithEffect(cCell* _cell, cBasicCell::eCellDirection _direction, Engine::UInt _multiplier);
};
