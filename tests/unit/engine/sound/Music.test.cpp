#include "engine/sound/SoundMixer.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/files/Settings.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/Sound.h"
#include "tests/unit/support/EngineHarness.h"
#include "tests/unit/support/FakeSoundDevice.h"
#include "tests/unit/support/TempFolder.h"
#include "tests/unit/support/WavFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The mixer inside the engine, on a fake audio device: the settings it reads and writes, the music
// voice, and sounds loaded as resources.
namespace
{
using namespace Engine;
using TestSupport::cEngineHarness;
using TestSupport::cFakeSoundDevice;
using TestSupport::makeWav;
using TestSupport::sWavLayout;
using eState = cFakeSoundDevice::eState;

std::unique_ptr<cEngineHarness> startWith(const std::string& _soundSettings, bool _deviceOpens = true,
                                          const std::filesystem::path& _home = {})
{
    cEngineHarness::sOptions options;
    options.sound = true;
    options.sound_device_opens = _deviceOpens;
    options.user_home = _home;
    auto harness = std::make_unique<cEngineHarness>(options);
    harness->data("sys/settings.xml",
                  "<main><graphics width=\"800\" height=\"600\" fullscreen=\"0\"/>" + _soundSettings + "</main>");
    harness->data("Music/Theme.wav", makeWav(sWavLayout().setData(16).setChannels(2)));
    harness->data("Music/Other.wav", makeWav(sWavLayout().setData(4).setBits(8)));
    harness->data("Music/Broken.wav", makeWav(sWavLayout().setBits(24)));
    harness->data("Sounds/Click.wav", makeWav(sWavLayout().setBits(8)));
    harness->data("Sounds/Click.ogg", "OggS not a wave");
    harness->start();
    return harness;
}

cFakeSoundDevice::sSource& musicVoice()
{
    return *cFakeSoundDevice::last()->sources().at(0);
}

// Without a device the volumes are still the player's: nothing sounds, but they are held as read.
TEST(SoundSettings, VolumesComeFromTheSettingsWithinZeroAndOneWithOrWithoutADevice)
{
    struct sCase
    {
        const char* settings;
        Float sound, music;
    };
    const sCase cases[] = {
        {"", 1.0f, 1.0f},
        {"<Sound Sound=\"0.4\"/>", 0.4f, 0.4f}, // no music value: the effects volume
        {"<Sound Sound=\"0.4\" Music=\"3\"/>", 0.4f, 1.0f},
        {"<Sound Sound=\"-2\" Music=\"0.25\"/>", 0.0f, 0.25f}, // the user's file may hold anything
    };
    for (const bool device : {true, false})
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(std::string(device ? "device, " : "no device, ") + c.settings);
            auto harness = startWith(c.settings, device);
            cSoundMixer* mixer = cSoundMixer::getInstance();
            ASSERT_EQ(mixer->isInitialized(), device);
            EXPECT_FLOAT_EQ(mixer->getSoundVolume(), c.sound);
            EXPECT_FLOAT_EQ(getMusicVolume(), c.music);
            setMusicVolume(0.5f);
            EXPECT_FLOAT_EQ(getMusicVolume(), 0.5f);
        }
}

TEST(SoundSettings, ShutDownStoresBothVolumes)
{
    auto harness = startWith("<Sound Sound=\"0.4\"/>");
    cSoundMixer::getInstance()->setSoundVolume(0.75f);
    setMusicVolume(0.5f);
    cSoundMixer::getInstance()->release();
    Float sound = 0.0f;
    Float music = 0.0f;
    cSettings::getInstance()->getPropertyT("Sound", "Sound", sound);
    cSettings::getInstance()->getPropertyT("Sound", "Music", music);
    EXPECT_FLOAT_EQ(sound, 0.75f);
    EXPECT_FLOAT_EQ(music, 0.5f);
}

// A start without a device keeps the stored volume the player left alone and the one they set, for the
// next start that has a device; a start with one does the same.
TEST(SoundSettings, VolumesReachTheNextStartWhetherOrNotTheFirstHadADevice)
{
    for (const bool device : {true, false})
    {
        SCOPED_TRACE(device ? "device" : "no device");
        TestSupport::cTempFolder home;
        {
            auto harness = startWith("<Sound Sound=\"0.27\" Music=\"0.6\"/>", device, home.path());
            setMusicVolume(0.5f);
        }
        auto harness = startWith("", true, home.path());
        EXPECT_FLOAT_EQ(cSoundMixer::getInstance()->getSoundVolume(), 0.27f);
        EXPECT_FLOAT_EQ(getMusicVolume(), 0.5f);
    }
}

TEST(Music, PlaysLoopsPausesResumesAndStops)
{
    auto harness = startWith("<Sound Music=\"0.5\"/>");
    cSoundMixer* mixer = cSoundMixer::getInstance();
    cFakeSoundDevice::sSource& voice = musicVoice();
    EXPECT_TRUE(voice.looping);

    mixer->setMusic("Music/Theme.wav");
    EXPECT_EQ(mixer->getMusicName(), "Music/Theme.wav");
    ASSERT_NE(voice.buffer, nullptr);
    EXPECT_EQ(voice.buffer->channels, 2);
    EXPECT_EQ(voice.buffer->data.size(), 16u);
    EXPECT_EQ(voice.state, eState::Playing);
    EXPECT_FLOAT_EQ(voice.gain, 0.5f); // a new piece keeps the music volume

    mixer->setSoundsPaused(true);
    EXPECT_EQ(voice.state, eState::Paused);
    mixer->setSoundsPaused(false);
    EXPECT_EQ(voice.state, eState::Playing);

    playMusic("Music/Other.wav"); // replaces what played
    EXPECT_EQ(voice.buffer->bits, 8);
    playMusic("Music/Broken.wav"); // unreadable: the music stops
    EXPECT_EQ(voice.buffer, nullptr);
    EXPECT_EQ(voice.state, eState::Stopped);
    playMusic("Music/Missing.wav");
    EXPECT_EQ(voice.buffer, nullptr);
    // Each silence is one log line that names the file and the reason.
    std::ifstream syslog(toNarrow(cLogManager::getInstance()->getLog(L"syslog", false)->getPath()), std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(syslog), {}};
    EXPECT_NE(log.find("Music \"Music/Broken.wav\" cannot be played: 24 bits per sample (8 or 16 expected)\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Music \"Music/Missing.wav\" cannot be played: not found in the data folder\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("music/missing.wav\" not found"), std::string::npos) << log; // one line, not two

    mixer->setMusic("Music/Theme.wav");
    stopMusic();
    EXPECT_EQ(voice.buffer, nullptr);
    pauseMusic(false); // no music: nothing to resume
    EXPECT_EQ(voice.state, eState::Stopped);
}

TEST(SoundResource, WaveFilesLoadIntoBuffersAndEverythingElseStaysSilent)
{
    auto harness = startWith("");
    cResourceManager* resources = cResourceManager::getInstance();
    auto* click = dynamic_cast<cSound*>(resources->getSound("Sounds/Click.wav"));
    ASSERT_NE(click, nullptr);
    ASSERT_NE(click->m_buffer, nullptr);
    const auto buffer = cFakeSoundDevice::last()->buffers().back();
    EXPECT_EQ(buffer->bits, 8);
    EXPECT_EQ(buffer->channels, 1);
    EXPECT_EQ(buffer->frequency, 22050);

    auto* ogg = dynamic_cast<cSound*>(resources->getSound("Sounds/Click.ogg"));
    ASSERT_NE(ogg, nullptr);
    EXPECT_EQ(ogg->m_buffer, nullptr);
    cSoundMixer::getInstance()->playSoundByName("Sounds/Click.ogg");
    cSoundMixer::getInstance()->playSoundByName("Sounds/Click.wav");
    EXPECT_EQ(cFakeSoundDevice::last()->sources().at(1)->plays, 1);
    EXPECT_EQ(cFakeSoundDevice::last()->sources().at(2)->plays, 0);

    // The device goes with the mixer, and the buffers it made go first.
    EXPECT_FALSE(buffer->deleted);
    cSoundMixer::getInstance()->release();
    EXPECT_TRUE(buffer->deleted);
    EXPECT_EQ(click->m_buffer, nullptr);
    for (cSound* sound : {click, ogg})
        sound->release();
}
} // namespace
