#pragma once
#include "engine/base/Singleton.h"
#include "src/Common/Module.h"

/// The module of the comics, read from "Modules/ComicsModule.xml". Its screen comes with its own
/// subsystem; until then it builds no unions.
class cComicsModule : public cModule, public Engine::cSingleton<cComicsModule>
{
public:
    using Engine::cSingleton<cComicsModule>::getInstance;

    cComicsModule() : cModule("Modules/ComicsModule.xml") {}
    ~cComicsModule() noexcept(false) override = default;
};
