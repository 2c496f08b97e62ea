#pragma once
#include "engine/base/Singleton.h"
#include "src/Common/Module.h"

/// The screen that hosts the comics player, read from "Modules/ComicsModule.xml". Its one creation step
/// builds the scenes of the comic a caller made the player for; running starts the comic; leaving the
/// module queues the player for deletion, so the next comic starts from a fresh player. Every step
/// skips the player when there is none.
class cComicsModule : public cModule, public Engine::cSingleton<cComicsModule>
{
public:
    using Engine::cSingleton<cComicsModule>::getInstance;

    cComicsModule() : cModule("Modules/ComicsModule.xml") {}
    /// A player still alive at shut-down goes with the module.
    ~cComicsModule() noexcept(false) override;

    void enabled() override;
    void disabled() override;
    Engine::UInt getUnionCount() const override { return 1; }
    void discardUnions() override;
    void onCreating() override;
    void startRunning() override;
    void onPrepared() override;
};
