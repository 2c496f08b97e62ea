#pragma once
#include "engine/base/Singleton.h"

/// Watches the player's progress for achievements and opens at most one per frame. No achievement is
/// defined yet, so the check finds none.
class cAchievementManager : public Engine::cSingleton<cAchievementManager>
{
public:
    cAchievementManager() = default;
    ~cAchievementManager() noexcept(false) override = default;

    /// The per-frame check.
    void checkAchievements() {}
};
