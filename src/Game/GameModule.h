#pragma once
#include "engine/base/Singleton.h"
#include "src/Common/Module.h"

/// The module of the level screen, read from "Modules/GameModule.xml". Its screen comes with its own
/// subsystem; until then it builds no unions.
class cGameModule : public cModule, public Engine::cSingleton<cGameModule>
{
public:
    using Engine::cSingleton<cGameModule>::getInstance;

    cGameModule() : cModule("Modules/GameModule.xml") {}
    ~cGameModule() noexcept(false) override = default;
};
