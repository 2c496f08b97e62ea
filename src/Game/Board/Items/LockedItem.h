#pragma once
#include "src/Common/AnimatedControl.h"
#include "src/Game/Board/Items/BlockerExtras.h"
#include "src/Game/Board/Items/RollingItem.h"

#include "engine/UI/Picture.h"

/// An item shut in a cage (block 1): it neither swaps nor matches and is opened by a key, which leaves a
/// free item of the same kind in its cell. Opening is not called unlock (nor its flag locked): that
/// would override the view's own lock, which unlocking any view above the item runs on its whole
/// subtree, and would open every cage on the board.
class cLockedItem : public cRollingItem
{
public:
    /// The prototype, under the board.
    explicit cLockedItem(Engine::cView* _parent = nullptr);
    /// A board instance: the item part of _target, the cage of the prototype _copy.
    cLockedItem(const cLockedItem& _copy, const cItem& _target);
    /// Built like a board instance, so that the copy has a cage of its own.
    cLockedItem(const cLockedItem& _source);

    /// The rolling item's keys, then "UnlockDelay", "FrontDeepOffset", the picture "Cage" and the
    /// optional "Flare" and "ItemLeap".
    void loadXML(Engine::iXML* _xml) override;
    void setPosition(const Engine::Vector2& _position) override;
    void setDeep(Engine::Float _deep) override;
    void setRenderType(Engine::ULong _renderType);
    /// Plays "ItemCantMove" and shows the nearest key by leaping its prize; never selects.
    void clicked() override;
    /// The help cloud gives way to the cage's tip, forced, pointing at the nearest key.
    void reshowTutorial() override;
    /// The item and its cage pulse; the prize does not.
    void leap() override;
    /// Destroyed by a blast: the unblock score times the multiplier, no unlocking.
    void destroy() override;
    cItem* clone() const override { return new cLockedItem(*this); }

    virtual const Engine::Bool& isCageLocked() const { return m_locked; }
    virtual void setCageLocked(const Engine::Bool& _locked) { m_locked = _locked; }
    /// Takes the lock as a key's target, so that no other key picks it.
    virtual void tryUnlock();
    /// Opens the lock once: scores, plays "CageUnlock" and "MatchCage" and leaves a free item of the
    /// same kind in the cell. Only a live lock still in its cell opens: a key may arrive after a blast.
    virtual void unlockCage();
    /// The board's item carrying a key nearest to this one; the first met wins a tie.
    virtual cItem* getNearestKeyItem() const;
    Engine::Bool isCaged() const { return m_locked && getBlock() == Locked; }

    cAnimatedControl<Engine::cPicture>* getCage() const { return m_cage; }
    cMaskedFlareEffect* getFlare() const { return m_extras.getFlare(); }
    const Engine::Float& getFrontDeepOffset() const { return m_frontDeepOffset; }

private:
    Engine::Float m_unlockDelay = 0.3f; // read and kept; nothing waits on it
    cAnimatedControl<Engine::cPicture>* m_cage = nullptr; // child view, never null
    Engine::Bool m_locked = true;
    Engine::Float m_frontDeepOffset = 3.0f;
    cBlockerExtras m_extras;
};
