#pragma once
#include "engine/base/Types.h"

namespace Engine
{
class cControl;
} // namespace Engine

/// What a tip needs of the board item it points at and follows. Board items implement it, so the tips
/// stay below the board.
class iTipItem
{
public:
    virtual ~iTipItem() noexcept(false) = default;

    /// Still in play: neither released nor destroyed.
    virtual Engine::Bool isValid() const = 0;
    /// At rest: a tip starts following only an idle item.
    virtual Engine::Bool isIdle() const = 0;
    /// The item as a view: the tip goes where it is and closes when it is gone.
    virtual Engine::cControl* getTipView() = 0;
    /// The cell that holds the item, which the tip frames; null while it has none.
    virtual const Engine::cControl* getTipCell() const = 0;
};
