/*
 * Checks how the mixer hands out, reuses and releases its effect voices, and how volumes and
 * pauses reach them. The fixture installs the fake device, builds the mixer on it and then makes a
 * sound with a buffer; the tests call the mixer and read the outcome from the fake sources' state,
 * gain, buffer and play count. A sound's natural end is imitated with finish, and the next process
 * call lets the mixer act on it. The last two tests build a mixer of their own, because their
 * device options have to be set before it is constructed.
 */
#include "engine/sound/SoundMixer.h"

#include "engine/sound/Sound.h"
#include "tests/unit/support/FakeSoundDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The mixer on a fake audio device: voices are the device's sources after the music voice (source 0).
namespace
{
using namespace Engine;
using TestSupport::cFakeSoundDevice;
using eState = cFakeSoundDevice::eState;

class SoundMixerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fake has to be in place before the mixer is built, since the mixer opens its device
        // on construction. The sound comes last because makeSound calls g_soundDevice.
        cFakeSoundDevice::install();
        m_mixer = std::make_unique<cSoundMixer>();
        ASSERT_TRUE(m_mixer->isInitialized());
        m_device = cFakeSoundDevice::last();
        m_sound = makeSound();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the sound goes while the device that made its buffer still
        // exists, then the mixer, and the fake is removed last.
        m_sound.reset();
        m_mixer.reset();
        cFakeSoundDevice::uninstall();
    }

    // A sound with a buffer, made without a file.
    static std::unique_ptr<cSound> makeSound()
    {
        auto sound = std::make_unique<cSound>("test.wav");
        sound->m_buffer = g_soundDevice->createBuffer();
        return sound;
    }
    // Effect voice 0 is source 1 and voice 31 is source 32; at() throws for an index past the last
    // voice.
    cFakeSoundDevice::sSource& voice(std::size_t _index) { return *m_device->sources().at(_index + 1); }
    std::size_t sounding() const
    {
        std::size_t count = 0;
        for (std::size_t i = 1; i < m_device->sources().size(); ++i)
            count += m_device->sources()[i]->state == eState::Playing ? 1 : 0;
        return count;
    }

    std::unique_ptr<cSoundMixer> m_mixer;
    cFakeSoundDevice* m_device = nullptr;
    std::unique_ptr<cSound> m_sound;
};

TEST_F(SoundMixerTest, ThirtyTwoVoicesPlayAndTheThirtyThirdSoundIsDropped)
{
    ASSERT_EQ(m_device->sources().size(), 33u); // the music voice and 32 effect voices
    for (int i = 0; i < 33; ++i)
        m_mixer->playOnce(m_sound.get());
    EXPECT_EQ(sounding(), 32u);
    // The newest buffer is the one makeSound created in SetUp, so this shows that the voice plays
    // the sound's own buffer.
    EXPECT_EQ(voice(0).buffer, m_device->buffers().back().get());

    // Ended one-shots free their voices and are deleted (the leak check sees them otherwise).
    for (std::size_t i = 0; i < 32; ++i)
        cFakeSoundDevice::finish(voice(i));
    m_mixer->process();
    m_mixer->playOnce(m_sound.get());
    EXPECT_EQ(voice(0).state, eState::Playing); // the lowest free voice again
    EXPECT_EQ(voice(1).buffer, nullptr);
}

TEST_F(SoundMixerTest, PlayingASoundingInstanceRestartsItOnItsOwnVoice)
{
    // The second argument makes the instance loop and the third starts it at once, so the play
    // call below is its second start: voice 0 counts 2 plays and voice 1 none.
    sSoundInstance* instance = m_mixer->createSound(m_sound.get(), true, true);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(voice(0).looping);
    EXPECT_TRUE(m_mixer->play(instance));
    EXPECT_EQ(voice(0).plays, 2);
    EXPECT_EQ(voice(1).plays, 0);
    EXPECT_TRUE(m_mixer->isPlaying(instance));
    m_mixer->stopAndDeleteSound(instance);
    EXPECT_EQ(voice(0).buffer, nullptr);

    // This sound has no buffer, so createSound gives null and playOnce starts no voice.
    cSound silent("missing.wav");
    EXPECT_EQ(m_mixer->createSound(&silent, false, true), nullptr);
    m_mixer->playOnce(&silent);
    EXPECT_EQ(sounding(), 0u);
}

TEST_F(SoundMixerTest, GainsFollowTheInstanceAndEffectsVolumesFromTheNextFrame)
{
    // Created without starting, so volume and pitch are set before the first play. That play gives
    // 0.5 * 0.5 = 0.25; the later change to 0.8 reaches the voice in process, as 0.5 * 0.8 = 0.4.
    sSoundInstance* instance = m_mixer->createSound(m_sound.get(), false, false);
    instance->volume = 0.5f;
    instance->pitch = 1.25f;
    m_mixer->setSoundVolume(0.5f);
    ASSERT_TRUE(m_mixer->play(instance));
    EXPECT_FLOAT_EQ(voice(0).gain, 0.25f);
    EXPECT_FLOAT_EQ(voice(0).pitch, 1.25f);
    // 0.8, not 1: a frame step that dropped the effects volume would give the instance's 0.5 alone.
    m_mixer->setSoundVolume(0.8f);
    EXPECT_FLOAT_EQ(voice(0).gain, 0.25f);
    m_mixer->process();
    EXPECT_FLOAT_EQ(voice(0).gain, 0.4f);
    m_mixer->stopAndDeleteSound(instance);
}

TEST_F(SoundMixerTest, AGlobalPauseKeepsWhatItsUserPausedAndFreezesTheFrameStep)
{
    sSoundInstance* kept = m_mixer->createSound(m_sound.get(), false, true);
    sSoundInstance* other = m_mixer->createSound(m_sound.get(), false, true);
    // Both voices are paused globally before one is also paused by itself. Lifting the global
    // pause must therefore resume voice 1 alone and leave voice 0 to resumeSound.
    m_mixer->pause(true);
    m_mixer->pauseSound(kept);
    cFakeSoundDevice::finish(voice(1));
    m_mixer->process(); // paused: the ended voice stays bound
    EXPECT_TRUE(m_mixer->isPlaying(other));
    m_mixer->pause(false);
    EXPECT_EQ(voice(0).state, eState::Paused);
    EXPECT_TRUE(m_mixer->isPlaying(kept)); // a paused instance keeps its voice
    EXPECT_EQ(voice(1).state, eState::Playing);

    m_mixer->resumeSound(kept);
    EXPECT_EQ(voice(0).state, eState::Playing);
    cFakeSoundDevice::finish(voice(0));
    m_mixer->process();
    EXPECT_FALSE(m_mixer->isPlaying(kept));
    m_mixer->stopAndDeleteSound(kept);
    m_mixer->stopAndDeleteSound(other);
}

TEST_F(SoundMixerTest, StopLoopedLeavesOneShotsAndPlainSoundsPlaying)
{
    sSoundInstance* looped = m_mixer->createSound(m_sound.get(), true, true);
    sSoundInstance* plain = m_mixer->createSound(m_sound.get(), false, true);
    m_mixer->playOnce(m_sound.get());
    m_mixer->stopLooped();
    EXPECT_EQ(voice(0).state, eState::Stopped);
    EXPECT_EQ(voice(1).state, eState::Playing);
    EXPECT_EQ(voice(2).state, eState::Playing);
    m_mixer->process();
    EXPECT_FALSE(m_mixer->isPlaying(looped));
    EXPECT_TRUE(m_mixer->isPlaying(plain));
    // process has already let go of the stopped instance, so it can be deleted directly; the other
    // still plays and has to be stopped by the mixer first.
    delete looped;
    m_mixer->stopAndDeleteSound(plain);
}

TEST(SoundMixer, WithoutAnAudioDeviceEverythingIsSilentAndNothingFails)
{
    cFakeSoundDevice::sOptions options;
    options.opens = false;
    cFakeSoundDevice::install(options);
    {
        // The inner block destroys the sound and the mixer before the fake is uninstalled.
        cSoundMixer mixer;
        EXPECT_FALSE(mixer.isInitialized());
        EXPECT_EQ(g_soundDevice, nullptr);
        cSound sound("click.wav");
        EXPECT_EQ(sound.m_buffer, nullptr);
        EXPECT_EQ(mixer.createSound(&sound, false, true), nullptr);
        mixer.playOnce(&sound);
        mixer.setMusic("music.wav");
        EXPECT_EQ(mixer.getMusicName(), "");
        mixer.setSoundsPaused(true);
        EXPECT_FALSE(mixer.isPaused());
        mixer.process();
        EXPECT_EQ(getMusicVolume(), 1.0f); // held for the settings, though nothing sounds
    }
    cFakeSoundDevice::uninstall();
}

TEST(SoundMixer, FewerSourcesThanVoicesMakeFewerVoices)
{
    cFakeSoundDevice::sOptions options;
    options.max_sources = 3; // the music voice and two effect voices
    cFakeSoundDevice::install(options);
    {
        cSoundMixer mixer;
        ASSERT_TRUE(mixer.isInitialized());
        cSound sound("click.wav");
        sound.m_buffer = g_soundDevice->createBuffer();
        for (int i = 0; i < 3; ++i)
            mixer.playOnce(&sound);
        const auto& sources = cFakeSoundDevice::last()->sources();
        // Three sounds meet two voices, so the third is dropped; the sum holds whichever voice
        // took which sound.
        EXPECT_EQ(sources[1]->plays + sources[2]->plays, 2);
    }
    cFakeSoundDevice::uninstall();
}
} // namespace
