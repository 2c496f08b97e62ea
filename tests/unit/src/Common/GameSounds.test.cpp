/*
 * Checks how the sound catalogue is read and how its sounds are started, using the engine's mixer
 * over a fake sound device. The fixture writes a small catalogue and generated wave files, starts
 * the engine and then makes the object under test. Sounds start at once through play, or are
 * queued by playDelayed and playComboMatch until process serves them, so the delay tests step
 * frames and call process themselves. Results are read from the object's own maps and queue and
 * from the fake voices.
 */
#include "src/Common/GameSounds.h"

#include "engine/base/Random.h"
#include "engine/files/Resource.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundMixer.h"
#include "tests/unit/src/GameData.h"
#include "tests/unit/support/FakeSoundDevice.h"
#include "tests/unit/support/WavFile.h"

#include <gtest/gtest.h>

#include <string>

using TestSupport::cEngineHarness;
using TestSupport::cFakeSoundDevice;

namespace
{
class GameSoundsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A frame lasts an eighth of a second, which a float holds exactly, so a delay of 0.25
        // runs out on a whole frame.
        TestSupport::allowFramesOf(harness, 0.125f);
        harness.data("Sounds/GameSounds.xml", R"(<GameSounds>
            <MainTheme>Sounds/Theme.wav</MainTheme>
            <matching_deley>0.25</matching_deley>
            <ComboSoundsCycle>2</ComboSoundsCycle>
            <Click>Sounds/Click.wav</Click>
            <ElementMove1>Sounds/Move1.wav</ElementMove1>
            <ElementMove2>Sounds/Move2.wav</ElementMove2>
            <ElementMove3>Sounds/Move3.wav</ElementMove3>
        </GameSounds>)");
        for (const char* name : {"Theme", "Click", "Move1", "Move2", "Move3"})
            harness.data(std::string("Sounds/") + name + ".wav", TestSupport::makeWav({}));
        harness.start();
        sounds = new cGameSounds();
    }
    // The harness member is destroyed after this, so the sounds go while the engine still stands.
    void TearDown() override { delete sounds; }
    /// The fake voice that plays the kept instance of the name.
    cFakeSoundDevice::sSource* voiceOf(const std::string& _name)
    {
        const auto kept = sounds->getInstances().find(_name);
        if (kept == sounds->getInstances().end() || !Engine::cSoundMixer::getInstance()->isPlaying(kept->second))
            return nullptr;
        // The instance is not matched to its voice: the first playing voice that does not loop is
        // returned, so a test should have just one such sound going.
        for (const auto& source : cFakeSoundDevice::last()->sources())
            if (source->state == cFakeSoundDevice::eState::Playing && !source->looping)
                return source.get();
        return nullptr;
    }

    cEngineHarness harness{[] {
        cEngineHarness::sOptions options = TestSupport::frameOptions(125);
        options.sound = true;
        return options;
    }()};
    cGameSounds* sounds = nullptr;
};

TEST_F(GameSoundsTest, ReadsTheCatalogue)
{
    EXPECT_EQ(sounds->getMainTheme(), "Sounds/Theme.wav");
    EXPECT_EQ(sounds->getMatchingDelay(), 0.25f);
    EXPECT_EQ(sounds->getFiles().at("Click"), "Sounds/Click.wav");
    EXPECT_EQ(sounds->getFiles().at("ElementMove2"), "Sounds/Move2.wav");
}

TEST_F(GameSoundsTest, AKeptSoundIsNotRestartedWhileItSounds)
{
    EXPECT_TRUE(sounds->play("Click", 0, 2));
    cFakeSoundDevice::sSource* voice = voiceOf("Click");
    ASSERT_NE(voice, nullptr);
    // The kept instance still sounds, so the call is refused, and the play counter staying at 1
    // shows the voice was not started over.
    EXPECT_FALSE(sounds->play("Click", 0, 2));
    EXPECT_EQ(voice->plays, 1);
    cFakeSoundDevice::finish(*voice);
    harness.stepFrames(1); // the mixer frees the ended voice
    EXPECT_TRUE(sounds->play("Click", 0, 2));
    EXPECT_FALSE(sounds->play("Unknown", 0, 2));
}

TEST_F(GameSoundsTest, VariantsPlayOneOfTheNumberedSounds)
{
    for (Engine::UInt seed : {1u, 2u, 3u, 4u, 5u})
    {
        Engine::seedRandom(seed);
        // With 3 variants one of ElementMove1 to ElementMove3 is played, but the instance is kept
        // under the bare name.
        ASSERT_TRUE(sounds->play("ElementMove", 3, 2));
        const Engine::sSoundInstance* instance = sounds->getInstances().at("ElementMove");
        const std::string file = instance->sound->getName();
        EXPECT_TRUE(file == "sounds/move1.wav" || file == "sounds/move2.wav" || file == "sounds/move3.wav") << file;
        // A kept sound that still played would make the next seed's play return false.
        Engine::cSoundMixer::getInstance()->stop(const_cast<Engine::sSoundInstance*>(instance));
    }
}

TEST_F(GameSoundsTest, CombosQueueWholeCyclesAndTheRest)
{
    // With a cycle of 2, five splits into 2 + 2 + 1: two whole cycles are queued first, then the
    // rest.
    sounds->playComboMatch(5);
    std::vector<std::string> names;
    for (const cGameSounds::sDelayedSound& delayed : sounds->getDelayed())
    {
        names.push_back(delayed.name);
        EXPECT_EQ(delayed.delay, 0.25f);
        EXPECT_EQ(delayed.mode, 0);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"MatchComboX2", "MatchComboX2", "MatchComboX1"}));
}

TEST_F(GameSoundsTest, ADelayedSoundPlaysInTheFrameItsDelayRunsOut)
{
    sounds->playDelayed("Click", 0.25f, 2);
    sounds->playDelayed("Click", 1.0f, 2);
    harness.stepFrames(1);
    sounds->process();
    // One frame has used 0.125 of the 0.25 seconds; the second uses it up, and the entry with a
    // delay of 1.0 stays queued.
    EXPECT_EQ(sounds->getDelayed().size(), 2u);
    harness.stepFrames(1);
    sounds->process();
    EXPECT_EQ(sounds->getDelayed().size(), 1u);
    EXPECT_NE(voiceOf("Click"), nullptr);
}

TEST_F(GameSoundsTest, OnceModePlaysAKeyOnceUntilTheQueueIsServed)
{
    EXPECT_TRUE(sounds->play("Click", 0, 1));
    EXPECT_FALSE(sounds->play("Click", 0, 1));
    sounds->process(); // an empty queue clears nothing
    EXPECT_FALSE(sounds->play("Click", 0, 1));
    // Serving an entry lets Click play again, even when the entry's own name is not in the
    // catalogue.
    sounds->playDelayed("Unknown", 0.0f, 0);
    sounds->process();
    EXPECT_TRUE(sounds->play("Click", 0, 1));
}
} // namespace
