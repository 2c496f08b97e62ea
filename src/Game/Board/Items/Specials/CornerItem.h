#pragma once
#include "src/Game/Board/Items/Specials/DraggingItem.h"

/// A special item; until it grows it plays as an ordinary dragging item.
// Waits for cCornerItem: its own match and action.
class cCornerItem : public cDraggingItem
{
public:
    explicit cCornerItem(Engine::cView* _parent = nullptr) : cDraggingItem(_parent) {}
    cCornerItem(const cCornerItem& _source) = default;

    cItem* clone() const override { return new cCornerItem(*this); }
};
