#pragma once
#include "engine/base/Singleton.h"

namespace Engine
{
class iXML;
}

/// The game's tuning, read from "Balance.xml" and kept by the resource manager for the whole run.
class cBalance : public Engine::cSingleton<cBalance>
{
public:
    cBalance();
    ~cBalance() noexcept(false) override = default;

    Engine::iXML* getDocument() const { return m_document; }

private:
    Engine::iXML* m_document;
};
