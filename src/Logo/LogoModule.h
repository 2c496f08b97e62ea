#pragma once
#include "engine/base/Singleton.h"
#include "src/Common/Module.h"

/// The first module: builds the logo sequence and the loading screen, and shows the sequence when it
/// runs. Read from "Modules/LogoModule.xml".
class cLogoModule : public cModule, public Engine::cSingleton<cLogoModule>
{
public:
    using Engine::cSingleton<cLogoModule>::getInstance;

    cLogoModule();
    /// A sequence still running at shut-down goes with the module.
    ~cLogoModule() noexcept(false) override;

    /// Step 0 builds the logo sequence, step 1 the loading screen; both start hidden.
    Engine::UInt getUnionCount() const override { return 2; }
    void onCreating() override;
    /// Runs the sequence, keeping the frames going meanwhile.
    void startRunning() override;
    void discardUnions() override;
};
