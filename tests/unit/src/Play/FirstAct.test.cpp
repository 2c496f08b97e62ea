// A new player's first act, played through the whole game on the sample data by a scripted hand.
#include "tests/unit/src/Play/ScriptedPlayer.h"

#include "engine/UI/NewProfile.h"
#include "engine/UI/Button.h"
#include "engine/UI/TextButton.h"
#include "src/Common/HeartsButton.h"
#include "src/Common/Player.h"
#include "src/Common/Balance.h"
#include "src/Common/CurrencyText.h"
#include "src/Shop/House.h"
#include "src/Shop/Pyramid.h"
#include "src/Game/FinishLevelPanel.h"
#include "src/Game/Game.h"
#include "src/Game/GameMenu.h"
#include "src/Shop/Shop.h"
#include "src/Shop/UnlockUpgradePanel.h"
#include "src/Tutorial/BlockingTip.h"
#include "src/Tutorial/Tutorials.h"
#include "src/Game/TimeBar.h"
#include "tests/unit/src/Common/SyslogLines.h"
#include "tests/unit/support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
using TestSupport::cScriptedPlayer;

class FirstAct : public testing::TestWithParam<unsigned>
{
};

// Mid-level the player closes the game through the exit question; the next start's Play offers to
// continue, and the level comes back with its score and steps.
TEST_P(FirstAct, ALevelLeftThroughTheExitPromptResumesOnTheNextStart)
{
    TestSupport::cTempFolder home; // the per-user folder both starts share
    Engine::Long score = 0;
    Engine::Float steps = 0;
    {
        cScriptedPlayer player(GetParam(), home.path());
        ASSERT_NO_FATAL_FAILURE(player.newPlayerToFirstLevel());
        player.wait(4); // the start counter
        for (int moves = 0; moves < 3; ++moves)
            player.stepUntil([&] { return player.playMove(); }, 10);
        player.wait(3);
        ASSERT_NE(cGame::getInstance(), nullptr);
        score = cGame::getInstance()->getScore();
        steps = cGame::getInstance()->getTimeBar()->getTime();
        EXPECT_GT(score, 0) << "the moves scored";
        ASSERT_TRUE(player.quitThroughExitPrompt());
    }
    cScriptedPlayer player(GetParam() + 1, home.path());
    ASSERT_TRUE(player.startToMenu());
    player.wait(1);
    player.click(512, 260); // Play
    ASSERT_TRUE(player.answer(true)) << "Play offers to continue the level left running";
    ASSERT_TRUE(player.waitForModule("Modules/GameModule.xml"));
    player.wait(1);
    ASSERT_NE(cGame::getInstance(), nullptr);
    EXPECT_EQ(cGame::getInstance()->getScore(), score);
    EXPECT_EQ(cGame::getInstance()->getTimeBar()->getTime(), steps);
}

// The whole first act: every level won with suns and stars, the shop after each building the won stages,
// a house and an upgrade step bought, tips closed, and the act's pyramid complete with the new element's panel.
TEST_P(FirstAct, EveryLevelOfTheFirstActIsWonAndItsPyramidCompletes)
{
    cScriptedPlayer player(GetParam());
    ASSERT_NO_FATAL_FAILURE(player.newPlayerToFirstLevel());
    cPlayer* profile = cPlayer::getInstance();
    ASSERT_NE(profile, nullptr);
    int house = -1;
    bool upgraded = false, elementPanel = false;
    int tips = 0;
    for (int level = 1; !profile->getActComplete(0); ++level)
    {
        ASSERT_LE(level, 12) << "the first act takes a few levels";
        SCOPED_TRACE(testing::Message() << "level " << level);
        const Engine::ULong starsBefore = profile->getStars();
        const Engine::ULong scoresBefore = profile->getScores();
        ASSERT_TRUE(player.winLevel()) << cScriptedPlayer::describe();
        EXPECT_GT(cGame::getInstance()->getScore(), 0);
        cFinishLevelPanel* panel = cScriptedPlayer::shown<cFinishLevelPanel>();
        cHeartsButton* lives = panel->getHeartsButton();
        ASSERT_TRUE(player.stepUntil([&] { return lives->isShown() && lives->isEnabled() && !lives->isLocked(); }, 60))
            << "the finish panel's count ends and offers the next level";
        EXPECT_GE(panel->getSuns(), 1u) << "a won level awards suns";
        EXPECT_GT(profile->getStars(), starsBefore) << "a won level earns stars";
        // One score for the player: the panel's is what the level adds to the total, and the level
        // screen's total comes to the same total that the shop shows next.
        EXPECT_EQ(panel->getScoresText()->getValue(), profile->getScores() - scoresBefore);
        const cCurrencyText* total = cGame::getInstance()->getScoreText();
        EXPECT_TRUE(player.stepUntil([&] { return total->getCurrent() == profile->getScores(); }, 5))
            << "the level screen's total shows " << total->getCurrent() << ", the player's is " << profile->getScores();
        player.click(lives);
        ASSERT_TRUE(player.waitForModule("Modules/ShopModule.xml")) << cScriptedPlayer::describe();
        cShop* shop = cShop::getInstance();
        EXPECT_EQ(shop->getScoresText()->getValue(), profile->getScores());
        // The won stages build one by one; tips and, at the act's end, the new element's panel come on the way.
        ASSERT_TRUE(player.stepUntil(
            [&] {
                tips += player.closeTips();
                if (auto* unlock = cScriptedPlayer::shown<cUnlockUpgradePanel>())
                {
                    elementPanel = elementPanel || profile->getActComplete(0);
                    player.wait(1);
                    player.click(unlock->getNoButton());
                }
                return shop->getPendingStages() == 0 && shop->getMenuButton()->isEnabled() &&
                       !cScriptedPlayer::shown<cBlockingTip>() && !cScriptedPlayer::shown<cUnlockUpgradePanel>();
            },
            120))
            << cScriptedPlayer::describe();
        if (profile->getActComplete(0))
            break;
        EXPECT_EQ(shop->getPyramid(0)->getCurrentStage(), profile->getCurrentStage())
            << "every stage won is built";
        if (house < 0 && (house = player.buyFirstHouse()) >= 0)
        {
            EXPECT_TRUE(profile->getHouseBuilded(static_cast<Engine::UInt>(house)));
        }
        // The house's colour opens its next step; it is bought once the stars pay for it.
        if (house >= 0 && !upgraded)
        {
            const Engine::UInt colour = shop->getHouse(static_cast<Engine::UInt>(house))->getColour();
            const Engine::UInt step = profile->getItemUpgrade(colour, 0) + 1;
            if (profile->getStars() >= cBalance::getInstance()->getUpgrade(colour, 0, step).Price)
            {
                EXPECT_TRUE(player.buyUpgradeStep(colour)) << cScriptedPlayer::describe();
                upgraded = profile->getItemUpgrade(colour, 0) == step;
                EXPECT_TRUE(upgraded) << "the scroll sells a step the stars pay for";
            }
        }
        tips += player.closeTips();
        ASSERT_TRUE(player.playNextLevel()) << cScriptedPlayer::describe();
    }
    EXPECT_EQ(profile->getCurrentAct(), 1u);
    const iPyramid* pyramid = cShop::getInstance()->getPyramid(0);
    EXPECT_EQ(const_cast<iPyramid*>(pyramid)->getCurrentStage(), pyramid->getStagesCount())
        << "the act's pyramid stands whole";
    EXPECT_TRUE(elementPanel) << "the completed act shows the new element's panel";
    EXPECT_GE(house, 0) << "a house is bought";
    EXPECT_TRUE(upgraded) << "an upgrade step is bought";
    EXPECT_GT(tips, 0) << "tips show on the way and are closed";
}

// The Menu button clicked while the first tip is up: the click reaches the tip too, and the menu clears it. Back in
// play, the next tip in that window stays up while the player does nothing; the cleared tip is learned once.
TEST_P(FirstAct, TheTipAfterOneClearedByTheMenuClickStaysUp)
{
    cScriptedPlayer player(GetParam());
    ASSERT_NO_FATAL_FAILURE(player.newPlayerToFirstLevel());
    cTutorials* tips = cTutorials::getInstance();
    ASSERT_TRUE(player.stepUntil([&] { return tips->getCurrentTip() == Tip_ROUND_START; }, 30));
    player.wait(1); // past its block-close time: the press outside asks it to close
    const std::size_t learned = TestSupport::syslogLinesWith("Tip Tip_ROUND_START learned").size();
    player.click(cGame::getInstance()->getMenuButton());
    ASSERT_TRUE(player.stepUntil([] { return cScriptedPlayer::shown<cGameMenu>() != nullptr; }, 5));
    EXPECT_TRUE(tips->isTipCompleted(Tip_ROUND_START));
    EXPECT_EQ(TestSupport::syslogLinesWith("Tip Tip_ROUND_START learned").size(), learned + 1);
    player.wait(1);
    player.click(cScriptedPlayer::shown<cGameMenu>()->getResumeButton());
    ASSERT_TRUE(player.stepUntil([&] { return tips->getCurrentWindow() != nullptr; }, 30))
        << cScriptedPlayer::describe();
    const eTip next = tips->getCurrentTip();
    iTip* window = tips->getCurrentWindow();
    player.wait(2);
    EXPECT_EQ(tips->getCurrentWindow(), window) << "tip " << next << " closed by itself";
    EXPECT_TRUE(window->isShown());
    EXPECT_EQ(tips->getCurrentTip(), next);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FirstAct, testing::Values(7u, 1234u));
} // namespace
