#pragma once
#include "src/Game/Board/Items/RollingItem.h"

/// An item shut in a cage (block 1), opened by a flying key. For now only the part the key reaches.
/// Opening is not called unlock: that would override the view's own unlock, which unlocking any view
/// above the item runs on its whole subtree, and would open every cage on the board.
// Waits for cLockedItem: the cage picture, scoring, the sound and the free item that replaces it.
class cLockedItem : public cRollingItem
{
public:
    explicit cLockedItem(Engine::cView* _parent = nullptr);
    cLockedItem(const cLockedItem& _source) = default;

    cItem* clone() const override { return new cLockedItem(*this); }

    /// Takes the lock as a key's target, so that no other key picks it.
    virtual void tryUnlock();
    /// Opens the lock; a lock already open is left as it is.
    virtual void unlockCage();
    Engine::Bool isCaged() const { return getBlock() == Locked; }
};
