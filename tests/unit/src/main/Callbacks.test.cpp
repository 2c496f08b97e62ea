#include "src/main/Callbacks.h"

#include "engine/files/Settings.h"
#include "engine/loop/Logic.h"
#include "platform/win/Window.h"
#include "src/Common/Application.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

using TestSupport::cEngineHarness;

namespace
{
cEngineHarness::sOptions gameCallbacks()
{
    cEngineHarness::sOptions options;
    options.init_callback = &initializeAll;
    options.release_callback = &releaseAll;
    return options;
}

TEST(Callbacks, TheApplicationLivesFromStartUpToShutDown)
{
    cEngineHarness harness(gameCallbacks());
    harness.start();
    ASSERT_NE(cApplication::getInstance(), nullptr);
    EXPECT_EQ(harness.engine().idle_callback, &cApplication::postProcess);
    harness.stepFrames(2);

    // Closing the window goes to the application, which (with no confirmation panel yet) quits.
    harness.post(Platform::WM_CLOSE);
    harness.stepFrames(1);
    EXPECT_TRUE(harness.hasQuit());
    EXPECT_EQ(cApplication::getInstance(), nullptr);
}

TEST(Callbacks, PausingTheGameSavesTheSettings)
{
    cEngineHarness harness(gameCallbacks());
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
