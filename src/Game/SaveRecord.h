#pragma once
#include "engine/base/Types.h"

namespace Engine
{
class iFile;
}

// The level save's numbers: 4 bytes each, little-endian. Every read and write is checked: a file that
// ends inside a record, or a write that does not go through whole, throws.

Engine::UInt readSaveUInt(Engine::iFile* _file);
/// The stored bits exactly, whatever float they make; the caller judges the value.
Engine::Float readSaveFloat(Engine::iFile* _file);
void writeSaveUInt(Engine::iFile* _file, Engine::UInt _value);
void writeSaveFloat(Engine::iFile* _file, Engine::Float _value);
