#pragma once
#include "src/Game/Board/Items/Specials/DraggingItem.h"

/// A special item; until it grows it plays as an ordinary dragging item.
// Waits for cSortItem: its own match and action.
class cSortItem : public cDraggingItem
{
public:
    explicit cSortItem(Engine::cView* _parent = nullptr) : cDraggingItem(_parent) {}
    cSortItem(const cSortItem& _source) = default;

    cItem* clone() const override { return new cSortItem(*this); }
};
