#pragma once
#include "engine/base/Singleton.h"
#include "src/Common/Module.h"

/// The module of the meta-game screen between levels, read from "Modules/ShopModule.xml". It builds
/// the shop screen, the upgrade scroll and the enemy, one per creation step, on its first entry and
/// re-uses them later; every entry rebuilds the screen from the player's progress and abandons a saved
/// level. The ready flag is set once the module is prepared and cleared whenever a module is started;
/// the shop shows its tips only while it is set.
class cShopModule : public cModule, public Engine::cSingleton<cShopModule>
{
public:
    using Engine::cSingleton<cShopModule>::getInstance;

    static constexpr Engine::UInt UNION_COUNT = 3;

    cShopModule() : cModule("Modules/ShopModule.xml") {}
    /// The scroll, the enemy and the shop go with the module.
    ~cShopModule() noexcept(false) override;

    void process() override { cModule::process(); }
    void disable() override;
    Engine::UInt getUnionCount() const override { return UNION_COUNT; }
    void discardUnions() override { cModule::discardUnions(); }
    void onCreating() override;
    void startRunning() override;
    void onRunFinish() override { cModule::onRunFinish(); }
    void onPrepared() override;

    Engine::Bool isReady() const { return m_ready; }
    void setReady(Engine::Bool _ready) { m_ready = _ready; }

private:
    Engine::Bool m_ready = false;
};
