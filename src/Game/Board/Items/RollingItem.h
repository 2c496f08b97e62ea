#pragma once
#include "src/Game/Board/Items/Item.h"

/// A ball item: rolls as it moves and turns its face to the player at rest.
// Waits for cRollingItem: the rolling looks, the turning ball and the drag flag.
class cRollingItem : public cItem
{
public:
    explicit cRollingItem(Engine::cView* _parent = nullptr) : cItem(_parent) {}
    cRollingItem(const cRollingItem& _source) = default;

    cItem* clone() const override { return new cRollingItem(*this); }
};
