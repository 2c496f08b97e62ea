#pragma once
#include "src/Game/Board/Items/RollingItem.h"

/// A snake item; until it grows it plays as an ordinary rolling item.
// Waits for cFireSnakeItem: the path it eats and its match.
class cFireSnakeItem : public cRollingItem
{
public:
    explicit cFireSnakeItem(Engine::cView* _parent = nullptr) : cRollingItem(_parent) {}
    cFireSnakeItem(const cFireSnakeItem& _source) = default;

    cItem* clone() const override { return new cFireSnakeItem(*this); }
};
