#pragma once
#include "engine/base/Math.h"
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

namespace Engine
{
class cView;
}
class cItem;

/// The tips the board and its items offer.
enum eTip : Engine::UInt
{
    Tip_NONE = 0,
    Tip_ROUND_START = 1,
    Tip_POSSIBLE_MOVE = 2,
    Tip_LIANS_ELEMENT = 5,
    Tip_CAGE_ELEMENT = 6,
    Tip_PROGRESS_BAR = 29,
    Tip_GAME_COMBO = 32,
    Tip_TIME_BAR = 33,
};

/// Shows the tutorial tips as new elements come into play. No tip is defined yet.
class cTutorials : public Engine::cSingleton<cTutorials>
{
public:
    /// The view is not used.
    explicit cTutorials(Engine::cView* _unused) { (void)_unused; }
    ~cTutorials() noexcept(false) override = default;

    /// The per-frame step.
    void process() {}
    /// Reloads the completed-tip flags from the player's profile.
    void updateTutorial() {}
    /// A tip window is current.
    Engine::Bool isTipShowing() const { return false; }

    // Waits for cTutorials: the tip windows. Until then no tip shows and none is completed.
    virtual Engine::Bool canShowTip(eTip) { return false; }
    virtual Engine::Bool isTipCompleted(eTip) const { return false; }
    /// The tip pointing at a board item, at _target or, at (-1, -1), at the item itself.
    virtual Engine::Bool tryShowTip(eTip, cItem*, Engine::Vector2&, Engine::Bool&) { return false; }
    virtual void hideTip(eTip) {}
    /// The board item the showing tip window points at; null for none.
    virtual cItem* getTipItem() const { return nullptr; }
    /// Unbinds the showing tip window from its item (null) or binds it.
    virtual void setTipItem(cItem*) {}
};
