#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

/// What the shared parts ask of the tutorial tips. The tip catalogue implements it; while there is none,
/// getInstance is null and callers skip it.
class iTipState : public Engine::cSingleton<iTipState>
{
public:
    ~iTipState() noexcept(false) override = default;

    /// Reloads every learned flag from the player's profile: another player took over.
    virtual void updateTutorial() = 0;
    /// A tip window is current.
    virtual Engine::Bool isTipShowing() const = 0;
};
