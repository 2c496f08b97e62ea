#pragma once
#include "engine/base/Types.h"

namespace Engine
{
/// The process-wide particle switch: on at start; the command line's "-pyro_off" turns it off. While it
/// is off no particle effect makes its emitter: effects still run and finish on time, drawing nothing.
void setParticlesEnabled(Bool _enabled);
Bool areParticlesEnabled();
} // namespace Engine
