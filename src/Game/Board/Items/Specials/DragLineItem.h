#pragma once
#include "src/Game/Board/Items/RollingItem.h"

/// A special item; until it grows it plays as an ordinary rolling item.
// Waits for cDragLineItem: its own moves and action.
class cDragLineItem : public cRollingItem
{
public:
    explicit cDragLineItem(Engine::cView* _parent = nullptr) : cRollingItem(_parent) {}
    cDragLineItem(const cDragLineItem& _source) = default;

    cItem* clone() const override { return new cDragLineItem(*this); }
};
