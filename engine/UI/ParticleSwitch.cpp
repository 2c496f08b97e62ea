/*
 * Holds one flag, read when an effect creates its emitter; existing emitters keep running.
 */
#include "engine/UI/ParticleSwitch.h"

namespace Engine
{
namespace
{
Bool s_particlesEnabled = true;
} // namespace

void setParticlesEnabled(Bool _enabled)
{
    s_particlesEnabled = _enabled;
}

Bool areParticlesEnabled()
{
    return s_particlesEnabled;
}
} // namespace Engine
