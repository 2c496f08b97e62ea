#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

namespace Engine
{
/// Mixes the game's voices and music. The engine creates it unless sound is switched off; the frame
/// step runs it once the audio device is initialised.
class cSoundMixer : public cSingleton<cSoundMixer>
{
public:
    cSoundMixer();
    ~cSoundMixer() noexcept(false) override;

    virtual void process();
    Bool isInitialized() const { return m_initialized; }
    Bool isPaused() const { return m_paused; }

private:
    friend void setSoundsPaused(cSoundMixer* _mixer, Bool _paused);

    Bool m_initialized = false; // the audio device is open
    Bool m_paused = false;
};

/// Pauses (true) or resumes (false) every active voice and the music.
void setSoundsPaused(cSoundMixer* _mixer, Bool _paused);
} // namespace Engine
