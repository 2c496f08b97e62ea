#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

/// The game's application object, made first by the start-up callback and deleted last by the
/// shut-down callback: it answers the engine's close request and pause, and runs the game-wide
/// per-frame work as the engine's idle hook.
class cApplication : public Engine::cSingleton<cApplication>
{
public:
    /// Registers the exit and pause handlers with the logic.
    cApplication();
    ~cApplication() noexcept(false) override;

    /// The engine's idle hook, after every frame step; the argument is not used.
    static void postProcess(void* _unused);
    /// The close request. The exit confirmation comes with the game's panels; until then the close
    /// quits at once.
    static Engine::Bool onAppFinish();
    /// The logic became paused: the settings are saved so that nothing is lost if the game is killed.
    static void onAppPaused();
};
