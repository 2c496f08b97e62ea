// The level controller with its HUD on the headless engine (no board yet): the background rotation,
// scores through the crystal gates, the keyed pause, the menu button and Escape, the start counter and
// the buy-steps panel with a purchase that arrives after the level is gone; in the whole game, the
// menu's exit to the shop.
#include "src/Game/Game.h"

#include "engine/base/Trace.h"
#include "engine/files/File.h"
#include "engine/files/FileManager.h"
#include "engine/input/Input.h"
#include "engine/UI/Button.h"
#include "engine/UI/MultilineTextBox.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/TextButton.h"
#include "engine/UI/TextLine.h"
#include "engine/UI/YesNo.h"
#include "src/Common/CurrencyText.h"
#include "src/Game/BuyStepsPanel.h"
#include "src/Game/FinishLevelPanel.h"
#include "src/Game/GameMenu.h"
#include "src/Game/GameModule.h"
#include "src/Shop/ShopModule.h"
#include "src/Game/ProgressBar.h"
#include "src/Game/StartLevelCounter.h"
#include "src/Game/TimeBar.h"
#include "tests/unit/src/Game/LevelFixture.h"
#include "tests/unit/src/MainMenu/MenuFixture.h"
#include "tests/unit/src/Shop/ShopFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

using namespace Engine;

namespace
{
class Level : public TestSupport::cLevelFixture
{
protected:
    /// Starts a level and, unless asked not to, lets the count-down run out: the menu button is a
    /// child of the time bar, which takes no input before.
    void startLevel(bool _counted = true)
    {
        start();
        menu = new cGameMenu(root);
        menu->hide();
        try
        {
            game->startGame(false);
        }
        catch (const cString& _error)
        {
            FAIL() << _error;
        }
        if (_counted)
        {
            ASSERT_TRUE(stepUntil([&] { return !game->getStartCounter()->isShown(); }, 40));
        }
    }
    cGameMenu* menu = nullptr;
};

TEST_F(Level, ConsecutiveLevelsRotateTheBackgroundsOneThreeTwoFour)
{
    start();
    const UInt rotation[] = {1, 3, 2, 4};
    UInt at = 0;
    while (rotation[at] != game->getBackIndex())
        ++at;
    for (int level = 1; level <= 5; ++level)
    {
        EXPECT_EQ(cGame::upcomingBackIndex(), rotation[(at + level) % 4]);
        delete game;
        game = new cGame(root);
        EXPECT_EQ(game->getBackIndex(), rotation[(at + level) % 4]);
    }
}

// The pause's word stands under the board only in a pause: on the sample layout a level opens in play, with
// the board still fading in, and a pause (the in-game menu) brings it up.
TEST_F(Level, OnTheSampleLayoutALevelOpensInPlayAndAPauseSaysPaused)
{
    std::ifstream sample(std::filesystem::path(SUNSTONES_DATA_DIR) / "Game/Game.xml", std::ios::binary);
    harness.data("Game/Game.xml", std::string(std::istreambuf_iterator<char>(sample), {}));
    TestSupport::copySampleData(harness, {"fonts"});
    startLevel(false);
    const std::function<bool(const cView*)> saysPaused = [&](const cView* _view) {
        const auto* line = dynamic_cast<const cTextLine*>(_view);
        if (line && line->getText() == L"Paused" && line->isVisible() && line->isParentVisible())
            return true;
        for (const cView* child : _view->getChildren())
            if (saysPaused(child))
                return true;
        return false;
    };
    EXPECT_FALSE(saysPaused(game)) << "the level opens on its pause";
    game->setupEnabling(false, menu);
    EXPECT_TRUE(saysPaused(game));
    game->setupEnabling(true, menu);
    game->onPlaying(); // the board, slid back in
    EXPECT_FALSE(saysPaused(game));
}

TEST_F(Level, ALayoutWithoutTheBackgroundNodeIsRefusedNamingIt)
{
    harness.data("Game/Game.xml", "<Game/>");
    harness.start();
    try
    {
        cGame broken(nullptr);
        ADD_FAILURE() << "accepted";
    }
    catch (const cString& _error)
    {
        EXPECT_NE(_error.find(" not found!"), std::string::npos) << _error;
        EXPECT_NE(_error.find("Back"), std::string::npos) << _error;
    }
}

TEST_F(Level, ScoresFillTheBarUpToTheNextCrystalAndTheCrystalAddsItsScore)
{
    startLevel();
    cProgressBar* bar = game->getProgressBar();
    ASSERT_EQ(bar->getSockets().size(), 2u);
    const Float first = bar->getSockets()[0]->getValue();
    EXPECT_EQ(game->getCrystalsText()->getText(), L"2");

    game->addScore(0); // nothing at all
    EXPECT_EQ(bar->getProgress(), 0.0f);
    // What a score's text tells is what the level takes of it.
    EXPECT_EQ(game->getScoreTaken(100000), static_cast<Long>(first));
    game->addScore(100000);
    EXPECT_EQ(game->getScore(), static_cast<Long>(first));
    EXPECT_EQ(game->getScoreTaken(60), 0) << "the bar stands at the crystal";
    bar->decCrystalsLeft(); // the prize leaves the board and flies to the bar
    game->takeCrystal();
    EXPECT_EQ(game->getScore(), static_cast<Long>(first) + 50);
    EXPECT_EQ(game->getScoreTaken(60), 60);
    EXPECT_EQ(game->getCrystalsText()->getText(), L"1");
    // The score text counts toward the level score plus the player's own.
    EXPECT_EQ(game->getScoreText()->getValue(), static_cast<ULong>(game->getScore()) + cPlayer::getInstance()->getScores());
}

TEST_F(Level, TheAimEndsTheLevelOnce)
{
    startLevel();
    game->getProgressBar()->pullAllCrystals();
    game->addScore(999);
    EXPECT_TRUE(game->getMenuButton()->isEnabled());
    game->addScore(5);
    EXPECT_EQ(game->getScore(), 1000);
    EXPECT_FALSE(game->getMenuButton()->isEnabled());
    EXPECT_FALSE(game->getBuyStepsButton()->isEnabled());
    // A question that comes and goes over the finish (the close question answered "No") leaves it so.
    cView question;
    game->setupEnabling(false, &question);
    game->setupEnabling(true, &question);
    EXPECT_FALSE(game->getBuyStepsButton()->isEnabled());
}

TEST_F(Level, EveryMoveTakesOneStepAndTheBudgetMayGoBelowZero)
{
    startLevel();
    for (int i = 0; i < 32; ++i)
        game->decStep();
    EXPECT_EQ(game->getTimeBar()->getTime(), -2.0f);
}

TEST_F(Level, TheCounterCountsItsFramesThenEnablesTheTimeBar)
{
    startLevel(false);
    cStartLevelCounter* counter = game->getStartCounter();
    EXPECT_TRUE(counter->isShown());
    EXPECT_FALSE(game->getTimeBar()->isEnabled());
    // "+5 steps" waits for the count-down as the Menu does, a pause and its end included.
    EXPECT_FALSE(game->getBuyStepsButton()->isEnabled());
    cView question;
    game->setupEnabling(false, &question);
    game->setupEnabling(true, &question);
    EXPECT_FALSE(game->getBuyStepsButton()->isEnabled());
    // Three frames of 0.5 s each, in frames of 0.1 s.
    int frames = 0;
    while (counter->isShown() && frames < 40)
    {
        EXPECT_EQ(counter->getAnimFrame(), static_cast<UInt>(frames / 5));
        harness.stepFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 15);
    EXPECT_TRUE(game->getTimeBar()->isEnabled());
    EXPECT_TRUE(game->getBuyStepsButton()->isEnabled());
}

TEST_F(Level, OnlyTheViewThatPausedResumes)
{
    startLevel();
    cView a, b;
    struct sStep
    {
        bool enable;
        cView* key;
        bool enabledAfter;
    };
    const sStep steps[] = {
        {false, &a, false}, // a pauses
        {false, &b, false}, // b pauses too
        {true, &b, false},  // b resumes, a still holds the pause
        {true, &a, true},   // a resumes: play goes on
        {true, &a, true},   // resuming a running level changes nothing
        {true, &b, true},   // nor does a resume by a view that holds no pause
        {false, &a, false}, // a pauses, b over it
        {false, &b, false},
        {true, &a, false},  // a resumes first: b still holds it
        {false, &a, false}, // a pauses again while b holds it
        {true, &b, false},
        {true, &a, true},   // the last one resumes
    };
    for (const sStep& s : steps)
    {
        game->setupEnabling(s.enable, s.key);
        EXPECT_EQ(game->isGameEnabled(), s.enabledAfter);
        EXPECT_EQ(game->getBuyStepsButton()->isEnabled(), s.enabledAfter);
    }
    EXPECT_EQ(game->getEnablingKey(), nullptr);
}

TEST_F(Level, TheCounterIsDimmedAndHeldWhilePaused)
{
    startLevel(false);
    cView key;
    game->setupEnabling(false, &key);
    EXPECT_FLOAT_EQ(game->getStartCounter()->getAlpha(), 0.4f);
    harness.stepFrames(30);
    EXPECT_TRUE(game->getStartCounter()->isShown());
    game->setupEnabling(true, &key);
    EXPECT_FLOAT_EQ(game->getStartCounter()->getAlpha(), 1.0f);
    harness.stepFrames(20);
    EXPECT_FALSE(game->getStartCounter()->isShown());
}

TEST_F(Level, TheMenuButtonOpensTheMenuAndClosingItResumes)
{
    startLevel();
    cGame::OnButton(game->getMenuButton());
    EXPECT_FALSE(game->isGameEnabled());
    EXPECT_EQ(game->getEnablingKey(), menu);
    harness.stepFrames(5);
    cGame::OnButton(game->getMenuButton()); // shown and enabled: nothing
    EXPECT_FALSE(game->isGameEnabled());
    menu->close();
    EXPECT_TRUE(game->isGameEnabled());
}

TEST_F(Level, EscapeOpensTheMenuOnlyWhilePlayIsOnAndTheMenuButtonTakesClicks)
{
    startLevel();
    game->getMenuButton()->disable();
    cGame::OnEscape(game);
    EXPECT_TRUE(game->isGameEnabled());
    game->getMenuButton()->enable();
    cGame::OnEscape(game);
    EXPECT_FALSE(game->isGameEnabled());
    EXPECT_EQ(game->getEnablingKey(), menu);
}

TEST_F(Level, TheMenuResumesLeavesForOptionsAndBackAndAsksBeforeLeaving)
{
    startLevel();
    cGame::OnButton(game->getMenuButton());
    harness.stepFrames(5);
    // Options: the level view is disabled, the menu fades; closing the options brings both back.
    cGameMenu::onButton(menu->getOptionsButton());
    EXPECT_FALSE(game->isEnabled());
    cGameMenu::onOptionsClose(menu);
    EXPECT_TRUE(game->isEnabled());
    EXPECT_FALSE(game->isGameEnabled()); // still paused: only resume lifts it
    // Exit, then no: the menu is back at once.
    cGameMenu::onButton(menu->getExitButton());
    EXPECT_FALSE(menu->isShown());
    const std::vector<cYesNo*> questions = TestSupport::openPanels();
    ASSERT_EQ(questions.size(), 1u);
    cYesNo::onNo(questions.front()->getNoButton());
    EXPECT_TRUE(menu->isShown());
    harness.stepFrames(5); // the question fades out and goes
    // Resume.
    cGameMenu::onButton(menu->getResumeButton());
    EXPECT_TRUE(game->isGameEnabled());
}

TEST_F(Level, BuyingStepsPaysAtOnceAndAddsTheStepsWhenTheFlightArrives)
{
    startLevel();
    cBuyStepsPanel* panel = game->getBuyStepsPanel();
    EXPECT_EQ(panel->getCaptionText()->getText(), L"Buy 5 steps for 30 stars");
    cGame::OnButton(game->getBuyStepsButton());
    EXPECT_FALSE(game->isEnabled());
    EXPECT_EQ(panel->getCountText()->getText(), L"You have 100 stars, 100!");
    for (const auto& [stars, text] : {std::pair{1u, L"You have 1 star"}, std::pair{0u, L"You have 0 stars, 0!"}})
    {
        cPlayer::getInstance()->setStars(stars);
        panel->update();
        EXPECT_EQ(panel->getCountText()->getText(), text);
    }

    cPlayer::getInstance()->setStars(60);
    panel->update();
    cBuyStepsPanel::onBtnClick(panel->getYesButton());
    cBuyStepsPanel::onBtnClick(panel->getYesButton()); // stars exactly the price
    EXPECT_EQ(cPlayer::getInstance()->getStars(), 0u);
    EXPECT_FALSE(panel->getYesButton()->isEnabled());
    cBuyStepsPanel::onBtnClick(panel->getYesButton()); // a click that still arrives buys nothing
    EXPECT_EQ(cPlayer::getInstance()->getStars(), 0u);
    // Without the flying effect the steps arrive at once.
    EXPECT_EQ(game->getTimeBar()->getTime(), 40.0f);
    panel->close();
    EXPECT_TRUE(game->isEnabled());
}

using LevelExit = TestSupport::cShopTest;

// "Yes" to the in-game menu's exit question drops the running level's save at once, before the shop
// module that follows has run, so the level is not offered again; the shop then runs and the abandoned
// level counts for nothing.
TEST_F(LevelExit, YesDropsTheRunningLevelsSaveAtOnceAndRunsTheShop)
{
    ASSERT_TRUE(enterShop());
    cApplication::getInstance()->startModule(cGameModule::getInstance());
    ASSERT_TRUE(stepUntil(cGameModule::getInstance(), MODULE_RUNNING));
    {
        std::unique_ptr<iFile> save = cFileManager::getInstance()->create(cGame::getSaveFileName(), true);
        ASSERT_NE(save, nullptr);
        ASSERT_EQ(save->write("save", 4), 4u);
    }
    ASSERT_TRUE(cGame::isSaveGameExist());
    const UInt levels = cPlayer::getInstance()->getLevelsComplete();

    cGame::OnButton(cGame::getInstance()->getMenuButton());
    cGameMenu* menu = cGameMenu::getInstance();
    ASSERT_TRUE(menu->isShown());
    cGameMenu::onButton(menu->getExitButton());
    const std::vector<cYesNo*> questions = TestSupport::openPanels();
    ASSERT_EQ(questions.size(), 1u);
    cYesNo::onYes(questions.front()->getYesButton());
    EXPECT_FALSE(cGame::isSaveGameExist());
    EXPECT_NE(cShopModule::getInstance()->getStatus(), MODULE_RUNNING);

    ASSERT_TRUE(stepUntil(cShopModule::getInstance(), MODULE_RUNNING));
    EXPECT_FALSE(cGame::isSaveGameExist());
    EXPECT_EQ(cPlayer::getInstance()->getLevelsComplete(), levels);
}

TEST_F(Level, StepsThatArriveAfterTheLevelIsGoneAreDroppedAndFreed)
{
    startLevel();
    void* flight = new UInt(5);
    delete root; // the level screen is thrown away while the flight is on its way
    root = nullptr;
    game = nullptr;
    cBuyStepsPanel::onEffect(flight); // must neither touch the old level nor leak the amount
    EXPECT_EQ(cGame::getInstance(), nullptr);
}
} // namespace
