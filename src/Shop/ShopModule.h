#pragma once
#include "engine/base/Singleton.h"
#include "src/Common/Module.h"

/// The module of the meta-game screen between levels, read from "Modules/ShopModule.xml". Its screen
/// comes with the meta-game; until then it builds no unions. The ready flag is set once the module is
/// prepared and cleared whenever a module is started; the shop shows its tips only while it is set.
class cShopModule : public cModule, public Engine::cSingleton<cShopModule>
{
public:
    using Engine::cSingleton<cShopModule>::getInstance;

    cShopModule() : cModule("Modules/ShopModule.xml") {}
    ~cShopModule() noexcept(false) override = default;

    void startCreating() override
    {
        m_ready = false;
        cModule::startCreating();
    }
    void onPrepared() override
    {
        m_ready = true;
        cModule::onPrepared();
    }

    Engine::Bool isReady() const { return m_ready; }
    void setReady(Engine::Bool _ready) { m_ready = _ready; }

private:
    Engine::Bool m_ready = false;
};
