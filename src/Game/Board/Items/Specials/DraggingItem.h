#pragma once
#include "src/Game/Board/Items/RollingItem.h"

/// The ordinary level-0 item, which the player picks up and drags or clicks to a neighbour.
// Waits for cDraggingItem: the drag.
class cDraggingItem : public cRollingItem
{
public:
    explicit cDraggingItem(Engine::cView* _parent = nullptr) : cRollingItem(_parent) {}
    cDraggingItem(const cDraggingItem& _source) = default;

    cItem* clone() const override { return new cDraggingItem(*this); }
    /// A click picks the item for a swap on the board.
    void clicked() override
    {
        cRollingItem::clicked();
        select();
    }
};
