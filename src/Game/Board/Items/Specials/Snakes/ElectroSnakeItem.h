#pragma once
#include "src/Game/Board/Items/RollingItem.h"

/// A snake item; until it grows it plays as an ordinary rolling item.
// Waits for cElectroSnakeItem: the path it eats and its match.
class cElectroSnakeItem : public cRollingItem
{
public:
    explicit cElectroSnakeItem(Engine::cView* _parent = nullptr) : cRollingItem(_parent) {}
    cElectroSnakeItem(const cElectroSnakeItem& _source) = default;

    cItem* clone() const override { return new cElectroSnakeItem(*this); }
};
