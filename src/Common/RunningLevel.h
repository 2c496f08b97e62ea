#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

/// What the shared parts ask of the level: its save, and whether it is on screen. The level controller
/// implements it; while no level exists, getInstance is null and callers skip it.
class iRunningLevel : public Engine::cSingleton<iRunningLevel>
{
public:
    ~iRunningLevel() noexcept(false) override = default;

    /// Writes the level's save; false when there was none to take or it could not be written.
    virtual Engine::Bool saveGame() = 0;
    virtual Engine::Bool isLevelShown() const = 0;
};
