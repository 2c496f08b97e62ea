#pragma once
#include "engine/base/Singleton.h"
#include "src/Common/Module.h"

/// The module of the main menu, read from "Modules/MenuModule.xml". Its screen comes with its own
/// subsystem; until then it builds no unions.
class cMenuModule : public cModule, public Engine::cSingleton<cMenuModule>
{
public:
    using Engine::cSingleton<cMenuModule>::getInstance;

    cMenuModule() : cModule("Modules/MenuModule.xml") {}
    ~cMenuModule() noexcept(false) override = default;
};
