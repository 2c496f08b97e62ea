#pragma once
#include "src/Game/Board/Items/RollingItem.h"

/// A blocked item (block 4): it falls but never matches or swaps.
// Waits for cInformalItem: its look, tip and scoring.
class cInformalItem : public cRollingItem
{
public:
    explicit cInformalItem(Engine::cView* _parent = nullptr) : cRollingItem(_parent) {}
    cInformalItem(const cInformalItem& _source) = default;

    cItem* clone() const override { return new cInformalItem(*this); }
};
