#pragma once
#include "engine/base/Singleton.h"
#include "engine/files/PropertyTable.h"

namespace Engine
{
/// The engine's read-only configuration, "sys/constants.xml": sections of named values read through
/// the typed getters of cPropertyTable. Loaded once at construction; nothing is written back.
class cConstants : public cSingleton<cConstants>, public cPropertyTable
{
public:
    /// Loads the file; a missing or unreadable file throws out of the constructor.
    explicit cConstants(const String& _filename);
    ~cConstants() noexcept(false) override;
};
} // namespace Engine
