#pragma once
#include "engine/base/Singleton.h"
#include "src/Common/Module.h"

namespace Engine
{
class cView;
}

/// The module of the front-end screens, read from "Modules/MenuModule.xml". It builds its five screens
/// (main menu, options, credits, more games, achievements) one per creation step, shows the main menu
/// once prepared and, whenever it starts running, makes sure that a player profile is loaded: the
/// current user's, a new one named at the first start, or, when the current one is damaged, one chosen
/// after a notice.
class cMenuModule : public cModule, public Engine::cSingleton<cMenuModule>
{
public:
    using Engine::cSingleton<cMenuModule>::getInstance;

    static constexpr Engine::UInt UNION_COUNT = 5;

    cMenuModule() : cModule("Modules/MenuModule.xml") {}
    /// The profile dialogs and the notice are root views: those still up go with the module.
    ~cMenuModule() noexcept(false) override;

    Engine::UInt getUnionCount() const override { return UNION_COUNT; }
    void discardUnions() override;
    void onCreating() override;
    void startRunning() override;
    void onPrepared() override;

    /// Either answer of the damaged-profile notice: the profile selection opens.
    static void onCorruptedOk(Engine::cView* _self);

private:
    Engine::cView* m_notice = nullptr; // the damaged-profile notice, a root view; may be gone already
};
