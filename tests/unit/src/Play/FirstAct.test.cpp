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

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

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

// The whole first act on the quick copy, with a house bought on the way and an upgrade step once the stars reach one.
TEST_P(FirstAct, EveryLevelOfTheFirstActIsWonAndItsPyramidCompletes)
{
    cScriptedPlayer player(GetParam());
    player.harness().data("Balance.xml", TestSupport::quickBalance());
    ASSERT_NO_FATAL_FAILURE(player.newPlayerToFirstLevel());
    std::vector<TestSupport::sLevelPlayed> levels;
    TestSupport::sActPlayed act;
    ASSERT_NO_FATAL_FAILURE(player.playAct(levels, act));
    EXPECT_GE(act.house, 0) << "a house is bought";
    // Whether the stars reach a step before the act ends depends on the path the seed took.
    EXPECT_EQ(act.upgrades, act.upgradeOpened ? 1 : 0) << "an upgrade step the stars pay for is bought, once";
    EXPECT_GT(act.tips, 0) << "tips show on the way and are closed";
}

// The bundled balance's first act as the scripted player meets it, seed by seed: not run by default (it plays
// every level in full), run by hand to tune the balance (docs/balance.md). The player watches each cascade to
// its end before the next move, as a person does: one who moves as soon as the move's stones stand still
// spends steps while the board still scores. Each level's steps and suns are printed; what the player buys
// depends on the stars its path won, and is not checked here.
//   test-play --gtest_also_run_disabled_tests --gtest_filter='*MovesPerLevel*'
class FirstActBalance : public FirstAct
{
};

TEST_P(FirstActBalance, DISABLED_MovesPerLevel)
{
    cScriptedPlayer player(GetParam());
    player.waitForStillBoard(true);
    ASSERT_NO_FATAL_FAILURE(player.newPlayerToFirstLevel());
    std::vector<TestSupport::sLevelPlayed> levels;
    TestSupport::sActPlayed act;
    ASSERT_NO_FATAL_FAILURE(player.playAct(levels, act));
    for (std::size_t level = 0; level < levels.size(); ++level)
        std::printf("balance seed %u level %zu moves %g suns %u\n", GetParam(), level + 1,
                    static_cast<double>(levels[level].moves), levels[level].suns);
}

// The Menu button clicked while the first tip is up: the click closes the tip, learned once, and opens no menu. The
// next tip in that window stays up while the player does nothing.
TEST_P(FirstAct, AClickOnMenuWithTheFirstTipUpOnlyClosesItAndTheNextTipStaysUp)
{
    cScriptedPlayer player(GetParam());
    ASSERT_NO_FATAL_FAILURE(player.newPlayerToFirstLevel());
    cTutorials* tips = cTutorials::getInstance();
    ASSERT_TRUE(player.stepUntil([&] { return tips->getCurrentTip() == Tip_ROUND_START; }, 30));
    player.wait(1); // past its block-close time: the press outside asks it to close
    const std::size_t learned = TestSupport::syslogLinesWith("Tip Tip_ROUND_START learned").size();
    const Engine::Vector2 menu = cGame::getInstance()->getMenuButton()->getPosition();
    player.click(menu.x, menu.y); // as a hand does, the tip notwithstanding
    player.wait(1);
    EXPECT_EQ(cScriptedPlayer::shown<cGameMenu>(), nullptr) << "the click beside the tip opened the menu";
    EXPECT_TRUE(tips->isTipCompleted(Tip_ROUND_START));
    EXPECT_EQ(TestSupport::syslogLinesWith("Tip Tip_ROUND_START learned").size(), learned + 1);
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
INSTANTIATE_TEST_SUITE_P(Seeds, FirstActBalance, testing::Range(1u, 9u));
} // namespace
