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
#include "src/MainMenu/MenuModule.h"
#include "src/Shop/ShopModule.h"
#include "src/Tutorial/Tutorials.h"
#include "tests/unit/src/GameData.h"

#include <gtest/gtest.h>

#include <filesystem>

using TestSupport::cEngineHarness;

namespace
{
bool everythingIs(bool _alive)
{
    const bool all[] = {
        cApplication::getInstance() != nullptr,   cEffectsManager::getInstance() != nullptr,
        cAchievementManager::getInstance() != nullptr, cBalance::getInstance() != nullptr,
        cTutorials::getInstance() != nullptr,     cLogoModule::getInstance() != nullptr,
        cMenuModule::getInstance() != nullptr,    cShopModule::getInstance() != nullptr,
        cGameModule::getInstance() != nullptr,    cComicsModule::getInstance() != nullptr,
        cGameSounds::getInstance() != nullptr,
    };
    for (bool alive : all)
        if (alive != _alive)
            return false;
    return true;
}

TEST(Callbacks, StartUpBuildsTheGameAndTheLogoHandsOverToTheMenu)
{
    cEngineHarness::sOptions options = TestSupport::gameOptions(50);
    options.sound = true;
    cEngineHarness harness(options);
    TestSupport::writeGameData(harness);
    harness.start();
    EXPECT_TRUE(everythingIs(true));
    EXPECT_EQ(Engine::cSoundMixer::getInstance()->getMusicName(), "Sounds/Theme.wav"); // the music started
    EXPECT_EQ(harness.engine().idle_callback, &cApplication::postProcess);
    EXPECT_EQ(cApplication::getInstance()->getCurrentModule(), cLogoModule::getInstance());

    // Two logos of 1.4 s each, the loader fades and the menu's start: well within 5 s.
    harness.stepFrames(100);
    EXPECT_EQ(cApplication::getInstance()->getCurrentModule(), cMenuModule::getInstance());
    EXPECT_EQ(cMenuModule::getInstance()->getStatus(), MODULE_RUNNING);
    EXPECT_EQ(cLogoModule::getInstance()->getStatus(), MODULE_HIBERNATING);
    EXPECT_NE(cPreloader::getInstance(), nullptr); // made by the logo module, kept

    // Closing the window asks first; Enter answers yes.
    harness.post(Platform::WM_CLOSE);
    harness.stepFrames(1);
    EXPECT_FALSE(harness.hasQuit());
    harness.control(28);
    harness.stepFrames(1);
    EXPECT_TRUE(harness.hasQuit());
    EXPECT_TRUE(everythingIs(false));
    EXPECT_EQ(cPreloader::getInstance(), nullptr);
}

TEST(Callbacks, AMissingApplicationFileFailsTheStartUp)
{
    cEngineHarness harness(TestSupport::gameOptions());
    TestSupport::writeGameData(harness);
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
    harness.stepFrames(1);
    EXPECT_TRUE(Engine::cLogic::getInstance()->isPaused());
    bool saved = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(harness.userHome()))
        saved |= entry.path().filename() == "settings.xml";
    EXPECT_TRUE(saved);
}
} // namespace
