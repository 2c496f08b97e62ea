#pragma once
#include "src/Game/Board/Items/RollingItem.h"

/// A special item; until it grows it plays as an ordinary rolling item.
// Waits for cFrogItem: its own moves and action.
class cFrogItem : public cRollingItem
{
public:
    explicit cFrogItem(Engine::cView* _parent = nullptr) : cRollingItem(_parent) {}
    cFrogItem(const cFrogItem& _source) = default;

    cItem* clone() const override { return new cFrogItem(*this); }
};
