#pragma once
#include "engine/base/Singleton.h"
#include "src/Common/Module.h"

/// The module of the level screen, read from "Modules/GameModule.xml". It makes the level controller
/// (with the board under it), the in-game menu, the level's options dialog and the buy-time dialog, one
/// a frame, preloads the background folder of the level to come, and starts the level when it runs: a
/// saved level of the current profile resumes, otherwise a new one starts.
class cGameModule : public cModule, public Engine::cSingleton<cGameModule>
{
public:
    using Engine::cSingleton<cGameModule>::getInstance;
    static constexpr Engine::UInt UNION_COUNT = 5;

    // The board's slides and fades run in the absolute pass, which reaches it only through absolute
    // ancestors; the module's layout keys hold no view keys.
    cGameModule() : cModule("Modules/GameModule.xml") { absoluteEnable(); }
    ~cGameModule() noexcept(false) override = default;

    Engine::UInt getUnionCount() const override { return UNION_COUNT; }
    void discardUnions() override;
    void collectResources() override;
    void onCreating() override;
    void startRunning() override;
    void onRunFinish() override;
    void onPrepared() override;

    /// The background folder of a background index 1 to 4.
    static Engine::String getBackFolder(Engine::UInt _index);
};
