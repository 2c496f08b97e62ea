/*
 * Starts the game on the headless engine and checks which singletons are alive at which frame,
 * from the start-up callback through the logos and the menu to the shut-down. A test builds a
 * harness, writes the game data, spoils or replaces single files where it needs to, and only then
 * calls start(), as the files have to be in place by then. After that, time moves only through
 * stepFrames(), so a state can be checked between two given frames.
 */
#include "src/main/Callbacks.h"

#include "engine/base/Trace.h"
#include "engine/files/Settings.h"
#include "engine/loop/Logic.h"
#include "engine/sound/SoundMixer.h"
#include "platform/win/Window.h"
#include "src/Comics/ComicsModule.h"
#include "src/Common/AchievementManager.h"
#include "src/main/Application.h"
#include "src/Common/Balance.h"
#include "src/Common/GameSounds.h"
#include "src/Common/Preloader.h"
#include "src/Common/EffectsManager.h"
#include "src/Game/GameModule.h"
#include "src/Logo/LogoModule.h"
#include "src/Logo/ShowLogo.h"
#include "src/MainMenu/MenuModule.h"
#include "src/Shop/ShopModule.h"
#include "src/Tutorial/Tutorials.h"
#include "tests/unit/src/GameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

using TestSupport::cEngineHarness;

namespace
{
// Made by the start-up callback itself.
bool shellIs(bool _alive)
{
    const bool all[] = {
        cApplication::getInstance() != nullptr, cLogoModule::getInstance() != nullptr,
        cMenuModule::getInstance() != nullptr,  cShopModule::getInstance() != nullptr,
        cGameModule::getInstance() != nullptr,  cComicsModule::getInstance() != nullptr,
    };
    // One entry that differs is enough for false, so shellIs(false) is stricter than
    // !shellIs(true): with five of the six alive, both shellIs(true) and shellIs(false) return
    // false.
    for (bool alive : all)
        if (alive != _alive)
            return false;
    return true;
}

// Made once the logo sequence's first frame is out.
bool managersAre(bool _alive)
{
    const bool all[] = {
        cEffectsManager::getInstance() != nullptr, cAchievementManager::getInstance() != nullptr,
        cBalance::getInstance() != nullptr,        cTutorials::getInstance() != nullptr,
        cGameSounds::getInstance() != nullptr,
    };
    // A half-built set again matches neither value, so a loop on !managersAre(true) goes on until
    // the last manager exists.
    for (bool alive : all)
        if (alive != _alive)
            return false;
    return true;
}

// False as well while there is no logo object, so it can be polled from before the first frame.
bool logoShown()
{
    const cShowLogo* logo = cShowLogo::getInstance();
    return logo && logo->isShown();
}

TEST(Callbacks, StartUpBuildsTheGameAndTheLogoHandsOverToTheMenu)
{
    cEngineHarness::sOptions options = TestSupport::gameOptions(50);
    // The music name is read from the mixer below, and the mixer is made only with sound on.
    options.sound = true;
    cEngineHarness harness(options);
    TestSupport::writeGameData(harness);
    harness.start();
    EXPECT_TRUE(shellIs(true));
    EXPECT_EQ(harness.engine().idle_callback, &cApplication::postProcess);
    EXPECT_EQ(cApplication::getInstance()->getCurrentModule(), cLogoModule::getInstance());

    // The logo sequence needs none of the managers: they and the music come with its first frame, not before.
    int frames = 0;
    // The checks run before the step, so they describe the state after that many whole frames. The
    // bound of 20 turns a logo that never shows into a failed assertion instead of an endless
    // loop.
    for (; frames < 20 && !logoShown(); ++frames)
    {
        EXPECT_TRUE(managersAre(false)) << "frame " << frames;
        EXPECT_EQ(Engine::cSoundMixer::getInstance()->getMusicName(), "") << "frame " << frames;
        harness.stepFrames(1);
    }
    ASSERT_TRUE(logoShown());
    // Zero would mean that the logo was up straight after start(), and the checks in the loop
    // would never have run.
    EXPECT_GT(frames, 0);
    EXPECT_TRUE(managersAre(true));
    EXPECT_EQ(Engine::cSoundMixer::getInstance()->getMusicName(), "Sounds/Theme.wav");

    // Two logos of 1.4 s each, the loader fades and the menu's start: well within 5 s.
    harness.stepFrames(100);
    EXPECT_EQ(cApplication::getInstance()->getCurrentModule(), cMenuModule::getInstance());
    EXPECT_EQ(cMenuModule::getInstance()->getStatus(), MODULE_RUNNING);
    // The logo module is still there after the hand-over: it only hibernates, and goes with the
    // others at shut-down.
    EXPECT_EQ(cLogoModule::getInstance()->getStatus(), MODULE_HIBERNATING);
    EXPECT_NE(cPreloader::getInstance(), nullptr); // made by the logo module, kept

    // Closing the window asks first; Enter answers yes.
    harness.post(Platform::WM_CLOSE);
    harness.stepFrames(1);
    EXPECT_FALSE(harness.hasQuit());
    harness.control(28);
    // The loop meets the quit message in this step, and stepFrames() then runs the shut-down
    // callback itself. That is why the singletons can be checked as gone while the harness still
    // lives.
    harness.stepFrames(1);
    EXPECT_TRUE(harness.hasQuit());
    EXPECT_TRUE(shellIs(false));
    EXPECT_TRUE(managersAre(false));
    EXPECT_EQ(cPreloader::getInstance(), nullptr);
}

// Without logos the sequence hands over to the menu at once: the managers come before the menu loads.
TEST(Callbacks, WithoutLogosTheManagersComeBeforeTheMenuLoads)
{
    cEngineHarness harness(TestSupport::gameOptions(50));
    TestSupport::writeGameData(harness);
    // Comes after writeGameData() so that this version of the file is the one that stays.
    harness.data("Logo/ShowLogo.xml", R"(<ShowLogo Visible="0" Enable="1"><List/></ShowLogo>)");
    harness.start();
    // Stops at the first frame that has all the managers; stepping further could let the menu load
    // and spoil the next check.
    for (int frame = 0; frame < 20 && !managersAre(true); ++frame)
        harness.stepFrames(1);
    ASSERT_TRUE(managersAre(true));
    EXPECT_EQ(cMenuModule::getInstance()->getStatus(), MODULE_HIBERNATING); // the loader still fades in
    harness.stepFrames(60);
    EXPECT_EQ(cMenuModule::getInstance()->getStatus(), MODULE_RUNNING);
}

// A broken file of a manager still ends the start with its name, once the first frame is out.
TEST(Callbacks, ABrokenManagerFileFailsTheStartAfterTheFirstFrame)
{
    // A fresh harness for each file, as an engine whose start has failed can't be used for the
    // next one.
    for (const char* file : {"Sounds/GameSounds.xml", "Effects/Effects.xml", "Achivments/Achievements.xml",
                             "Balance.xml", "Tutorial/Tutorial.xml"})
    {
        SCOPED_TRACE(file);
        cEngineHarness harness(TestSupport::gameOptions(50));
        TestSupport::writeGameData(harness);
        harness.data(file, "<Broken");
        // The broken file must not matter yet: it is read only when the managers are made, some
        // frames later.
        ASSERT_NO_THROW(harness.start());
        EXPECT_TRUE(managersAre(false));
        std::string error;
        int frames = 0;
        try
        {
            // A throw leaves the counter at the number of frames that went through: 0 if the very
            // first step threw, 1 if the second did, 20 if none did.
            for (; frames < 20; ++frames)
                harness.stepFrames(1);
        }
        catch (const Engine::cString& _error)
        {
            error = _error;
        }
        EXPECT_GT(frames, 0) << "the first frame comes first";
        EXPECT_LT(frames, 20) << "no error";
        std::string lower = error;
        // Both sides are lowered so that the case of the path in the message doesn't matter. The
        // parameter is unsigned char because tolower is undefined for negative values.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char _c) { return std::tolower(_c); });
        std::string name = file;
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char _c) { return std::tolower(_c); });
        EXPECT_NE(lower.find(name), std::string::npos) << error;
        EXPECT_NE(Engine::getErrorCallStack().find("void startManagers()"), std::string::npos);
    }
}

TEST(Callbacks, AMissingApplicationFileFailsTheStartUp)
{
    cEngineHarness harness(TestSupport::gameOptions());
    TestSupport::writeGameData(harness);
    // Removed after writeGameData(), which would otherwise put it back.
    std::filesystem::remove(harness.dataFolder() / "Application.xml");
    EXPECT_THROW(harness.start(), Engine::cString);
    EXPECT_NE(Engine::getErrorCallStack().find("Engine::Bool initializeAll(void*)"), std::string::npos);
}

TEST(Callbacks, PausingTheGameSavesTheSettings)
{
    cEngineHarness harness(TestSupport::gameOptions());
    TestSupport::writeGameData(harness);
    harness.start();
    Engine::cSettings::getInstance()->setPropertyT("graphics", "width", Engine::Int(640));
    harness.post(Platform::WM_ACTIVATE, Platform::WA_INACTIVE);
    // The posted message is only queued; this step delivers it.
    harness.stepFrames(1);
    EXPECT_TRUE(Engine::cLogic::getInstance()->isPaused());
    bool saved = false;
    // Looks for the name at any depth and doesn't read the content. The data folder has a
    // settings.xml too, but lies beside the user home, not below it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(harness.userHome()))
        saved |= entry.path().filename() == "settings.xml";
    EXPECT_TRUE(saved);
}
} // namespace
