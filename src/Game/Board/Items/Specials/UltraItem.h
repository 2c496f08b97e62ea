#pragma once
#include "src/Game/Board/Items/Specials/DraggingItem.h"

/// A special item; until it grows it plays as an ordinary dragging item.
// Waits for cUltraItem: its own match and action.
class cUltraItem : public cDraggingItem
{
public:
    explicit cUltraItem(Engine::cView* _parent = nullptr) : cDraggingItem(_parent) {}
    cUltraItem(const cUltraItem& _source) = default;

    cItem* clone() const override { return new cUltraItem(*this); }
};
