#pragma once
#include "src/Game/Board/Items/RollingItem.h"

/// An item bound by lianas once or twice (block 2 or 3); it can match but not move.
// Waits for cCagedItem: the lianas, their scoring and the free item that replaces it.
class cCagedItem : public cRollingItem
{
public:
    explicit cCagedItem(Engine::cView* _parent = nullptr) : cRollingItem(_parent) {}
    cCagedItem(const cCagedItem& _source) = default;

    cItem* clone() const override { return new cCagedItem(*this); }
};
