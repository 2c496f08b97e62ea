#pragma once
#include "engine/base/Types.h"

namespace Engine
{
/// The process-wide particle switch: on at start; the command line's "-pyro_off" turns it off, and no
/// particle effect makes its emitter while it is off.
void setParticlesEnabled(Bool _enabled);
Bool areParticlesEnabled();
} // namespace Engine
