#include "engine/sound/SoundMixer.h"
#include "engine/sound/Wav.h"

#include "engine/base/Log.h"

// The music voice loops one buffer that is refilled on every change of music; its gain is the mixer's
// music volume.
namespace Engine
{
iSoundSource* g_musicVoice = nullptr;
iSoundBuffer* g_musicBuffer = nullptr;

namespace
{
void detachMusic()
{
    if (!g_musicVoice->hasBuffer())
        return;
    g_musicVoice->stop();
    g_musicVoice->detachBuffer();
}
} // namespace

void playMusic(const String& _path)
{
    if (!g_musicVoice || !g_musicBuffer)
        return;
    detachMusic();
    // Music that cannot play leaves silence: one log line says which file and why.
    String error;
    if (!loadWavInto(_path, *g_musicBuffer, &error))
    {
        logToSyslog("Music \"" + _path + "\" cannot be played: " + error);
        return;
    }
    g_musicVoice->setBuffer(g_musicBuffer);
    g_musicVoice->play();
}

void stopMusic()
{
    if (g_musicVoice)
        detachMusic();
}

void pauseMusic(Bool _paused)
{
    if (!g_musicVoice || !g_musicVoice->hasBuffer())
        return;
    if (_paused && g_musicVoice->isPlaying())
        g_musicVoice->pause();
    else if (!_paused && g_musicVoice->isPaused())
        g_musicVoice->play();
}

Float getMusicVolume()
{
    const cSoundMixer* mixer = cSoundMixer::getInstance();
    return mixer ? mixer->getMusicVolume() : 0.0f;
}

void setMusicVolume(Float _volume)
{
    if (cSoundMixer* mixer = cSoundMixer::getInstance())
        mixer->setMusicVolume(_volume);
}

void initMusic()
{
    if (!g_soundDevice)
        return;
    g_musicVoice = g_soundDevice->createSource();
    if (!g_musicVoice)
        return;
    g_musicVoice->setLooping(true);
    g_musicBuffer = g_soundDevice->createBuffer();
}

void freeMusic()
{
    if (g_musicVoice)
        detachMusic();
    delete g_musicVoice;
    delete g_musicBuffer;
    g_musicVoice = nullptr;
    g_musicBuffer = nullptr;
}
} // namespace Engine
