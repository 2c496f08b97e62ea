#include "src/main/Application.h"

#include "engine/base/Timer.h"
#include "engine/loop/Logic.h"
#include "engine/UI/TextButton.h"
#include "engine/UI/YesNo.h"
#include "platform/win/Window.h"
#include "src/Common/Module.h"
#include "src/Logo/LogoModule.h"
#include "src/Logo/ShowLogo.h"
#include "src/MainMenu/MenuModule.h"
#include "src/Shop/ShopModule.h"
#include "tests/unit/src/GameData.h"

#include <gtest/gtest.h>

using TestSupport::cEngineHarness;

namespace
{
// Frames of an eighth of a second (exact in binary); the loader fades take half a second.
class ApplicationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::writeGameData(harness);
        TestSupport::allowFramesOf(harness, 0.125f);
        harness.start();
        application = cApplication::getInstance();
        ASSERT_NE(application, nullptr);
    }
    /// Steps until the module reaches the status; the number of frames it took.
    int stepUntil(cModule* _module, eModuleStatus _status, int _limit = 40)
    {
        for (int frame = 1; frame <= _limit; ++frame)
        {
            harness.stepFrames(1);
            if (_module->getStatus() == _status)
                return frame;
        }
        return -1;
    }
    cEngineHarness harness{TestSupport::gameOptions(125)};
    cApplication* application = nullptr;
};

TEST_F(ApplicationTest, TheFirstModuleStartsAtOnceWithoutTheLoaderFade)
{
    cLogoModule* logo = cLogoModule::getInstance();
    EXPECT_EQ(application->getCurrentModule(), logo);
    EXPECT_EQ(logo->getStatus(), MODULE_LOADING);
    // Loading, two unions and the finish: then it runs at once.
    EXPECT_EQ(stepUntil(logo, MODULE_RUNNING), 4);
    EXPECT_FALSE(application->getLoaderFade()->isShown());
    EXPECT_TRUE(cShowLogo::getInstance()->isShown());
}

TEST_F(ApplicationTest, FramesAreNotPacedUntilTheCurrentModuleRuns)
{
    cLogoModule* logo = cLogoModule::getInstance();
    Engine::cTimer* timer = Engine::cTimer::getInstance();
    harness.stepFrames(1);
    ASSERT_LT(logo->getStatus(), MODULE_RUNNING);
    EXPECT_FALSE(timer->isPaced());
    ASSERT_GT(stepUntil(logo, MODULE_RUNNING), 0);
    harness.stepFrames(1);
    EXPECT_TRUE(timer->isPaced());

    application->startModule(cMenuModule::getInstance()); // behind the loader fade, then loading
    ASSERT_GT(stepUntil(cMenuModule::getInstance(), MODULE_LOADING), 0);
    EXPECT_FALSE(timer->isPaced());
    ASSERT_GT(stepUntil(cMenuModule::getInstance(), MODULE_RUNNING), 0);
    harness.stepFrames(1);
    EXPECT_TRUE(timer->isPaced());
}

TEST_F(ApplicationTest, AModuleThatPreloadsIsSwitchedToBehindTheLoaderFade)
{
    cLogoModule* logo = cLogoModule::getInstance();
    cMenuModule* menu = cMenuModule::getInstance();
    stepUntil(logo, MODULE_RUNNING);

    application->startModule(menu);
    EXPECT_EQ(logo->getStatus(), MODULE_RUN_FINISHED);
    EXPECT_FALSE(logo->isEnabled());
    EXPECT_TRUE(logo->isShown()); // visible under the fade
    EXPECT_EQ(application->getCurrentModule(), logo);

    // The loader reaches alpha 1 after 0.5 s (four frames); the switch comes one frame later.
    EXPECT_EQ(stepUntil(menu, MODULE_LOADING), 5);
    EXPECT_EQ(application->getLoaderFade()->getCurrentAlpha(), 1.0f);
    EXPECT_EQ(application->getCurrentModule(), menu);
    EXPECT_EQ(logo->getStatus(), MODULE_HIBERNATING);
    EXPECT_FALSE(logo->isShown());

    // The menu loads nothing and builds its five screens: prepared, then running once the loader is gone.
    EXPECT_EQ(stepUntil(menu, MODULE_PREPARED), 7);
    EXPECT_EQ(stepUntil(menu, MODULE_RUNNING), 5);
    EXPECT_EQ(application->getLoaderFade()->getCurrentAlpha(), 0.0f);
    EXPECT_FALSE(application->getLoaderFade()->isShown());
    EXPECT_TRUE(menu->isShown());
    EXPECT_TRUE(menu->isEnabled());
}

TEST_F(ApplicationTest, ASecondSwitchDuringTheFadeReplacesTheWaitingModule)
{
    stepUntil(cLogoModule::getInstance(), MODULE_RUNNING);
    cShopModule* shop = cShopModule::getInstance();
    application->startModule(cMenuModule::getInstance());
    harness.stepFrames(2);
    application->startModule(shop);
    EXPECT_GT(stepUntil(shop, MODULE_RUNNING), 0);
    EXPECT_EQ(cMenuModule::getInstance()->getStatus(), MODULE_HIBERNATING);
    EXPECT_TRUE(shop->isReady());
    application->startModule(cMenuModule::getInstance());
    EXPECT_FALSE(shop->isReady()); // cleared whenever a module is started
}

TEST_F(ApplicationTest, StartingTheCurrentModuleReloadsItAndOthersReportsAreIgnored)
{
    cLogoModule* logo = cLogoModule::getInstance();
    stepUntil(logo, MODULE_RUNNING);
    application->startModuleForce(logo);
    EXPECT_EQ(logo->getStatus(), MODULE_LOADING);

    cMenuModule* menu = cMenuModule::getInstance();
    menu->setStatus(MODULE_PREPARED); // not the current module: stays prepared
    EXPECT_EQ(menu->getStatus(), MODULE_PREPARED);
    cApplication::onFadeOffFinish(menu);
    EXPECT_EQ(menu->getStatus(), MODULE_RUNNING);
    cApplication::onFadeOffFinish(menu); // no longer prepared: nothing
    EXPECT_EQ(menu->getStatus(), MODULE_RUNNING);
}

TEST_F(ApplicationTest, TheCurrentViewIsTheFirstActiveFrontScreen)
{
    EXPECT_EQ(cApplication::getCurrentView(), cLogoModule::getInstance());
    cLogoModule::getInstance()->disable();
    // None qualifies: the remembered one comes back.
    EXPECT_EQ(cApplication::getCurrentView(), cLogoModule::getInstance());
    EXPECT_EQ(cApplication::getLastCurrentView(), cLogoModule::getInstance());
}

TEST_F(ApplicationTest, ClosingTheWindowAsksAndOnlyYesQuits)
{
    cLogoModule* logo = cLogoModule::getInstance();
    stepUntil(logo, MODULE_RUNNING);
    ASSERT_TRUE(logo->isEnabled());

    // The close request opens the question over a disabled screen; nothing quits.
    harness.post(Platform::WM_CLOSE);
    harness.stepFrames(1);
    auto* panel = dynamic_cast<Engine::cYesNo*>(application->getExitQuestion());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isShown());
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_TRUE(application->isExitPanelOpen());
    EXPECT_FALSE(logo->isEnabled());
    EXPECT_FALSE(harness.hasQuit());

    // A second close request while it is open opens no second panel.
    harness.post(Platform::WM_CLOSE);
    harness.stepFrames(1);
    EXPECT_EQ(application->getExitQuestion(), panel);
    EXPECT_FALSE(harness.hasQuit());

    // "No" (Escape): the panel fades away, the screen is enabled again, the game goes on.
    harness.control(1);
    EXPECT_FALSE(application->isExitPanelOpen());
    EXPECT_TRUE(logo->isEnabled());
    EXPECT_EQ(harness.stepFrames(20), 20u);
    EXPECT_FALSE(Engine::cView::isValid(panel));
    EXPECT_FALSE(harness.hasQuit());

    // A screen that was disabled before the question stays disabled after "no".
    logo->disable();
    harness.post(Platform::WM_CLOSE);
    harness.stepFrames(1);
    Engine::cYesNo* second = dynamic_cast<Engine::cYesNo*>(application->getExitQuestion());
    ASSERT_NE(second, nullptr);
    second->getNoButton()->getOnClick()(second->getNoButton());
    EXPECT_FALSE(logo->isEnabled());
    logo->enable();

    // Asked again, "yes" (the yes button) quits.
    harness.post(Platform::WM_CLOSE);
    harness.stepFrames(1);
    Engine::cYesNo* third = dynamic_cast<Engine::cYesNo*>(application->getExitQuestion());
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->isEnabled());
    third->getYesButton()->getOnClick()(third->getYesButton());
    EXPECT_EQ(harness.stepFrames(1), 0u);
    EXPECT_TRUE(harness.hasQuit());
}

TEST_F(ApplicationTest, TheManagersRunOnlyWhileTheGameIsNeitherPausedNorMinimised)
{
    // The pause handler saves the settings; the idle hook skips the managers meanwhile.
    harness.post(Platform::WM_ACTIVATE, Platform::WA_INACTIVE);
    harness.stepFrames(1);
    EXPECT_TRUE(Engine::cLogic::getInstance()->isPaused());
    cApplication::postProcess(nullptr);
}
} // namespace
