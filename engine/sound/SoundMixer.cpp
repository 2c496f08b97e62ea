#include "engine/sound/SoundMixer.h"

namespace Engine
{
// The audio device opens with the mixer's device layer; until then the mixer stays uninitialised and
// the frame step leaves it alone.
cSoundMixer::cSoundMixer() = default;

cSoundMixer::~cSoundMixer() noexcept(false) = default;

void cSoundMixer::process() {}

void setSoundsPaused(cSoundMixer* _mixer, Bool _paused)
{
    if (_mixer)
        _mixer->m_paused = _paused;
}
} // namespace Engine
