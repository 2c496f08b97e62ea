#pragma once
#include "src/Game/Board/Items/Specials/DraggingItem.h"

/// A special item; until it grows it plays as an ordinary dragging item.
// Waits for cCornerUniversalItem: its own match and action.
class cCornerUniversalItem : public cDraggingItem
{
public:
    explicit cCornerUniversalItem(Engine::cView* _parent = nullptr) : cDraggingItem(_parent) {}
    cCornerUniversalItem(const cCornerUniversalItem& _source) = default;

    cItem* clone() const override { return new cCornerUniversalItem(*this); }
};
