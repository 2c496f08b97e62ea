#pragma once
#include "src/Game/Board/Items/Specials/DraggingItem.h"

/// A special item; until it grows it plays as an ordinary dragging item.
// Waits for cExtinguisherItem: its own match and action.
class cExtinguisherItem : public cDraggingItem
{
public:
    explicit cExtinguisherItem(Engine::cView* _parent = nullptr) : cDraggingItem(_parent) {}
    cExtinguisherItem(const cExtinguisherItem& _source) = default;

    cItem* clone() const override { return new cExtinguisherItem(*this); }
};
