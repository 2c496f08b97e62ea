#pragma once
#include "src/Game/Board/Items/Specials/DraggingItem.h"

class cBoardPattern;
class cCell;

/// The bomb: its blast destroys the items on a pattern around a cell.
// Waits for cBombItem: its own match, the blast effect and sound, and the record of the best blast.
class cBombItem : public cDraggingItem
{
public:
    explicit cBombItem(Engine::cView* _parent = nullptr) : cDraggingItem(_parent) {}
    cBombItem(const cBombItem& _source) = default;

    cItem* clone() const override { return new cBombItem(*this); }

    /// Destroys every valid item on the pattern placed at the cell; each scores times _multiplier + 1.
    static void bombExplosion(const cBoardPattern& _pattern, cCell* _cell, Engine::UInt _multiplier);
};
