/*
 * Shares a fixed pool of device sources among sound instances: play binds an instance to a free
 * voice, process unbinds it once its source has ended, and an instance counts as playing exactly
 * while a voice points at it. Volumes are read before the device opens, and written back on each
 * change and again at release. The shutdown order is music, voices, the buffers of cached sounds,
 * then the device. A user's pause of one instance and the mixer's pause of them all are kept
 * apart, so lifting the second leaves the first in force.
 */
#include "engine/sound/SoundMixer.h"

#include "engine/base/Log.h"
#include "engine/files/Settings.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/Sound.h"

#include <algorithm>
#include <set>

namespace Engine
{
namespace
{
// The settings file is the user's to edit: a volume outside 0 to 1 is taken as the nearest end.
Float readVolume(const char* _name, Float _volume)
{
    // Without a settings object the default passed in stands. A stored 1.7 ends as 1 and a stored
    // -0.2 as 0.
    if (cSettings* settings = cSettings::getInstance())
        settings->getPropertyT("Sound", _name, _volume);
    return std::clamp(_volume, 0.0f, 1.0f);
}

Bool hasBuffer(const cSound* _sound)
{
    return _sound && _sound->m_buffer;
}

// Sounds stay in the resource cache after the mixer; their buffers must go before the device that made
// them. They play as silence from then on.
void unloadSounds()
{
    cResourceManager* resources = cResourceManager::getInstance();
    if (!resources)
        return;
    std::set<String> paths;
    resources->getResourcePaths(paths);
    for (const String& path : paths)
        if (auto* sound = dynamic_cast<cSound*>(resources->getLoadedResource(path)))
            sound->unload();
}
} // namespace

cSoundMixer::cSoundMixer()
{
    // Read whether or not a device opens: a silent start must show the stored volumes and keep them.
    // Without a "Music" value the music follows the effects volume.
    m_soundVolume = readVolume("Sound", 1.0f);
    m_musicVolume = readVolume("Music", m_soundVolume);
    init();
}

cSoundMixer::~cSoundMixer() noexcept(false)
{
    release();
    // The voices are already gone, so none still points at a one-shot deleted here.
    for (sSoundInstance* instance : m_oneShots)
        delete instance;
    m_oneShots.clear();
    m_voices.clear();
}

Bool cSoundMixer::init()
{
    if (m_initialised)
        return true;
    if (!createSoundDevice())
    {
        logToSyslog("No audio device could be opened: the game runs without sound.");
        return false;
    }
    initMusic();
    while (m_voices.size() < MAX_VOICES)
    {
        iSoundSource* source = g_soundDevice->createSource();
        // A device may give fewer sources than MAX_VOICES; the pool is then simply smaller.
        if (!source)
            break;
        m_voices.push_back({source, nullptr});
    }
    m_initialised = true;
    // The volume was read before this voice existed, so it is applied now.
    if (g_musicVoice)
        g_musicVoice->setGain(m_musicVolume);
    return true;
}

void cSoundMixer::release()
{
    // Stands before the check, so that a run without a device stores its volumes too.
    storeVolumes();
    if (!m_initialised)
        return;
    // Sources go before the buffers they play, so nothing is attached any more when unloadSounds
    // deletes those.
    freeMusic();
    // Bound instances belong to their users; only the voices go.
    for (sVoice& voice : m_voices)
        delete voice.source;
    m_voices.clear();
    unloadSounds();
    releaseSoundDevice();
    m_initialised = false;
}

void cSoundMixer::setSoundVolume(Float _volume)
{
    m_soundVolume = _volume;
    storeVolumes();
}

void cSoundMixer::setMusicVolume(Float _volume)
{
    m_musicVolume = _volume;
    // Set here because process updates the gain of the effect voices only.
    if (g_musicVoice)
        g_musicVoice->setGain(_volume);
    storeVolumes();
}

void cSoundMixer::storeVolumes() const
{
    if (cSettings* settings = cSettings::getInstance())
    {
        settings->setPropertyT("Sound", "Music", m_musicVolume);
        settings->setPropertyT("Sound", "Sound", m_soundVolume);
    }
}

void cSoundMixer::process()
{
    if (m_paused)
        return;
    // A source neither playing nor paused has ended or was stopped; a paused one keeps its voice.
    // This runs before the one-shot pass, which takes an unbound instance as finished.
    for (sVoice& voice : m_voices)
        if (voice.instance && !voice.source->isPlaying() && !voice.source->isPaused())
            freeVoice(voice);
    for (sVoice& voice : m_voices)
    {
        if (!voice.instance)
            continue;
        // An instance at 0.5 under an effects volume of 0.8 sounds at 0.4.
        voice.source->setGain(voice.instance->volume * m_soundVolume);
        voice.source->setPitch(voice.instance->pitch);
    }
    for (std::size_t i = 0; i < m_oneShots.size();)
    {
        if (isPlaying(m_oneShots[i]))
        {
            ++i;
            continue;
        }
        // The last entry fills the gap, so i stays put to look at it next: with A finished, A B C
        // becomes C B.
        delete m_oneShots[i];
        m_oneShots[i] = m_oneShots.back();
        m_oneShots.pop_back();
    }
}

sSoundInstance* cSoundMixer::createSound(cSound* _sound, Bool _loop, Bool _playNow)
{
    if (!m_initialised || !hasBuffer(_sound))
        return nullptr;
    auto* instance = new sSoundInstance;
    instance->sound = _sound;
    instance->loop = _loop;
    // The result is not needed: when all voices are taken the caller still gets its instance and
    // can play it later.
    if (_playNow)
        play(instance);
    return instance;
}

// A new sound never takes a voice that is sounding: with all voices bound it is not heard.
Bool cSoundMixer::play(sSoundInstance* _instance)
{
    if (!_instance || !hasBuffer(_instance->sound))
        return false;
    // A bound instance reuses its voice, so it never holds two.
    if (sVoice* voice = findVoice(_instance))
    {
        voice->source->play();
        return true;
    }
    const auto free =
        std::find_if(m_voices.begin(), m_voices.end(), [](const sVoice& _voice) { return !_voice.instance; });
    if (free == m_voices.end())
        return false;
    free->instance = _instance;
    iSoundSource* source = free->source;
    source->setBuffer(_instance->sound->m_buffer);
    source->setLooping(_instance->loop);
    source->setGain(_instance->volume * m_soundVolume);
    source->setPitch(_instance->pitch);
    source->play();
    return true;
}

void cSoundMixer::stop(sSoundInstance* _instance)
{
    if (sVoice* voice = findVoice(_instance))
    {
        voice->source->stop();
        freeVoice(*voice);
    }
}

void cSoundMixer::stopAndDeleteSound(sSoundInstance* _instance)
{
    // Unbinding comes first, or a voice would keep a pointer to the deleted instance and process
    // would read it.
    stop(_instance);
    delete _instance;
}

void cSoundMixer::pauseSound(sSoundInstance* _instance)
{
    if (!_instance)
        return;
    // The flag makes pause pass over this instance, so resuming the mixer does not start it again.
    _instance->paused = true;
    if (sVoice* voice = findVoice(_instance))
        voice->source->pause();
}

void cSoundMixer::resumeSound(sSoundInstance* _instance)
{
    if (!_instance)
        return;
    // play goes on with the voice the instance still holds, or binds a free one if it holds none.
    _instance->paused = false;
    play(_instance);
}

Bool cSoundMixer::isPlaying(sSoundInstance* _instance) const
{
    return findVoice(_instance) != nullptr;
}

void cSoundMixer::playOnce(cSound* _sound)
{
    if (!m_initialised || !hasBuffer(_sound))
        return;
    auto* instance = new sSoundInstance;
    instance->sound = _sound;
    // Only an instance that got a voice is listed; process deletes it once that voice is freed.
    if (play(instance))
        m_oneShots.push_back(instance);
    else
        delete instance;
}

void cSoundMixer::playSoundByName(const String& _path)
{
    cResourceManager* resources = cResourceManager::getInstance();
    if (!m_initialised || !resources)
        return;
    // A resource that is not a sound casts to null, which playOnce ignores.
    playOnce(dynamic_cast<cSound*>(resources->getSound(_path)));
}

void cSoundMixer::stopLooped()
{
    if (!m_initialised)
        return;
    for (sVoice& voice : m_voices)
    {
        if (voice.instance && voice.instance->loop)
        {
            voice.source->stop();
            voice.source->detachBuffer();
        }
    }
}

void cSoundMixer::pause(Bool _paused)
{
    // A repeated call must do nothing: a second resume would call play on voices already sounding
    // and restart them.
    if (!m_initialised || _paused == m_paused)
        return;
    for (sVoice& voice : m_voices)
    {
        if (!voice.instance || voice.instance->paused)
            continue;
        if (_paused)
            voice.source->pause();
        else
            voice.source->play();
    }
    m_paused = _paused;
}

void cSoundMixer::setSoundsPaused(Bool _paused)
{
    pause(_paused);
    if (g_musicVoice)
        pauseMusic(_paused);
}

void cSoundMixer::setMusic(const String& _path)
{
    if (!m_initialised)
        return;
    m_musicName = _path;
    if (m_musicEnabled)
        playMusic(_path);
}

cSoundMixer::sVoice* cSoundMixer::findVoice(const sSoundInstance* _instance)
{
    // Free voices hold a null instance, so a search for null would otherwise find one of them.
    if (!_instance)
        return nullptr;
    const auto found = std::find_if(m_voices.begin(), m_voices.end(),
                                    [&](const sVoice& _voice) { return _voice.instance == _instance; });
    // The pointer stays good because m_voices changes size only in init, release and the
    // destructor.
    return found == m_voices.end() ? nullptr : &*found;
}

const cSoundMixer::sVoice* cSoundMixer::findVoice(const sSoundInstance* _instance) const
{
    return const_cast<cSoundMixer*>(this)->findVoice(_instance);
}

void cSoundMixer::freeVoice(sVoice& _voice)
{
    // Detaching lets go of the sound's buffer. The instance itself is not deleted; it belongs to
    // its user or to m_oneShots.
    _voice.source->detachBuffer();
    _voice.instance = nullptr;
}
} // namespace Engine
