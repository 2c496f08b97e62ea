#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/sound/SoundDevice.h"

#include <vector>

namespace Engine
{
class cSound;

/// One use of a sound. It holds a mixer voice only while it sounds. Its user may change volume and pitch
/// at any time; the mixer applies them every frame.
struct sSoundInstance
{
    cSound* sound = nullptr; // not owned
    Bool paused = false;     // paused by its user
    Bool loop = false;
    Float volume = 1.0f;
    Float pitch = 1.0f;
};

/// The engine's sound service: the audio device, up to 32 voices for effects and one looping music
/// voice, and the effects and music volumes of the settings ("Sound"/"Sound", "Sound"/"Music"). Without
/// an audio device every operation does nothing and the game runs silently; the two volumes are still
/// read, held and stored, so a silent start shows the player's and writes back only those. Reports
/// failure by its results only; never throws.
class cSoundMixer : public cSingleton<cSoundMixer>
{
public:
    static constexpr std::size_t MAX_VOICES = 32;

    /// Restores the volumes and opens the device.
    cSoundMixer();
    /// Stores the volumes into the settings and frees the music, the voices and the device.
    ~cSoundMixer() noexcept(false) override;
    cSoundMixer(const cSoundMixer&) = delete;
    cSoundMixer& operator=(const cSoundMixer&) = delete;

    Bool init();
    void release();
    /// Once a frame: frees the voices whose sounds ended, applies volumes and pitches, deletes finished
    /// one-shot sounds. Nothing while paused.
    void process();

    /// A new instance the caller owns; null without a device or for a sound with no buffer.
    sSoundInstance* createSound(cSound* _sound, Bool _loop, Bool _playNow);
    /// Restarts a sounding instance on its voice, or binds the first free voice; false when all are taken.
    Bool play(sSoundInstance* _instance);
    void stop(sSoundInstance* _instance);
    /// Stops the instance and deletes it.
    void stopAndDeleteSound(sSoundInstance* _instance);
    void pauseSound(sSoundInstance* _instance);
    void resumeSound(sSoundInstance* _instance);
    /// True while the instance holds a voice, paused or not.
    Bool isPlaying(sSoundInstance* _instance) const;
    /// Fire and forget; dropped when no voice is free.
    void playOnce(cSound* _sound);
    void playSoundByName(const String& _path);
    /// Stops every looping effect; their voices are freed by the next process.
    void stopLooped();
    /// Pauses or resumes every effect not paused by its user.
    void pause(Bool _paused);
    /// pause, and the music with it; the window procedure calls it on (de)activation.
    void setSoundsPaused(Bool _paused);
    /// Remembers the music and plays it on the music voice.
    void setMusic(const String& _path);

    Bool isInitialized() const { return m_initialised; }
    Bool isPaused() const { return m_paused; }
    const String& getMusicName() const { return m_musicName; }
    /// The effects volume; a change reaches the sounding voices at the next process, and the settings at once.
    Float getSoundVolume() const { return m_soundVolume; }
    void setSoundVolume(Float _volume);
    /// The music volume, held with or without a music voice; the voice sounds at it. A change reaches the
    /// settings at once.
    Float getMusicVolume() const { return m_musicVolume; }
    void setMusicVolume(Float _volume);
    /// Writes both volumes into the settings; the settings' owner saves the file.
    void storeVolumes() const;

private:
    struct sVoice
    {
        iSoundSource* source = nullptr;     // owned
        sSoundInstance* instance = nullptr; // bound instance; null while free
    };

    sVoice* findVoice(const sSoundInstance* _instance);
    const sVoice* findVoice(const sSoundInstance* _instance) const;
    static void freeVoice(sVoice& _voice);

    Bool m_paused = false;
    Bool m_initialised = false;
    String m_musicName;
    Bool m_musicEnabled = true;
    std::vector<sVoice> m_voices;            // at most MAX_VOICES, in creation order
    std::vector<sSoundInstance*> m_oneShots; // owned
    Float m_soundVolume = 1.0f;
    Float m_musicVolume = 1.0f;
};

/// The looping music voice and its buffer, null without a device.
extern iSoundSource* g_musicVoice;
extern iSoundBuffer* g_musicBuffer;

/// Reads the WAV file and plays it on the music voice, replacing what played; on a failure no music plays.
void playMusic(const String& _path);
void stopMusic();
/// Pauses playing music (true) or resumes paused music (false).
void pauseMusic(Bool _paused);
/// The mixer's music volume, 0 without a mixer.
Float getMusicVolume();
void setMusicVolume(Float _volume);
void initMusic();
void freeMusic();
} // namespace Engine
