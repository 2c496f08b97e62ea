// The game killed at any moment loses at most what was in flight. A copy of the per-user folder taken while
// the game runs is what a kill (or a power cut) leaves; a later start on the copy shows what the player finds.
#include "tests/unit/src/Play/ScriptedPlayer.h"

#include "engine/UI/Button.h"
#include "engine/UI/NewProfile.h"
#include "engine/UI/TextButton.h"
#include "src/Common/Player.h"
#include "src/Game/Board/Board.h"
#include "src/Game/BuyStepsPanel.h"
#include "src/Game/Game.h"
#include "src/Game/GameMenu.h"
#include "src/Game/TimeBar.h"
#include "src/Shop/Shop.h"
#include "tests/unit/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using TestSupport::cScriptedPlayer;

/// What a kill at this moment leaves of the per-user folder.
void killedCopy(cScriptedPlayer& _player, const TestSupport::cTempFolder& _to)
{
    std::filesystem::copy(_player.harness().userHome(), _to.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

/// A later start on the folder: the menu, then Play, whose question to continue is answered yes; the level runs.
void continueLevel(cScriptedPlayer& _player)
{
    ASSERT_TRUE(_player.startToMenu());
    _player.wait(1);
    EXPECT_EQ(cScriptedPlayer::shown<Engine::cNewProfile>(), nullptr) << "the player is known";
    _player.click(512, 260); // Play
    ASSERT_TRUE(_player.answer(true)) << "Play offers to continue the level, where the comic would come again\n"
                                      << cScriptedPlayer::describe();
    ASSERT_TRUE(_player.waitForModule("Modules/GameModule.xml"));
    _player.wait(1);
    ASSERT_NE(cGame::getInstance(), nullptr);
}

// Killed once a move has settled: the comic stays seen, and the level comes back with that move's score and steps.
TEST(KilledGame, TheNextStartContinuesTheLevelFromItsLastSettledMove)
{
    TestSupport::cTempFolder home, killed;
    Engine::Long score = 0;
    Engine::Float steps = 0;
    {
        cScriptedPlayer player(7, home.path());
        ASSERT_NO_FATAL_FAILURE(player.newPlayerToFirstLevel());
        player.wait(4); // the start counter
        // A tip of the first level may take a click for its close, as from a hand: moves until two have scored.
        for (int moves = 0, tries = 0; moves < 2 && tries < 10; ++tries)
        {
            player.closeTips();
            const Engine::Float before = cGame::getInstance()->getTimeBar()->getTime();
            player.stepUntil([&] { return player.playMove(); }, 10);
            ASSERT_TRUE(player.stepUntil([] { return cBoard::getInstance()->isSettled(); }, 30));
            moves += cGame::getInstance()->getTimeBar()->getTime() < before ? 1 : 0;
        }
        score = cGame::getInstance()->getScore();
        steps = cGame::getInstance()->getTimeBar()->getTime();
        EXPECT_GT(score, 0) << "the moves scored";
        killedCopy(player, killed);
    }
    cScriptedPlayer player(8, killed.path());
    ASSERT_NO_FATAL_FAILURE(continueLevel(player));
    EXPECT_EQ(cGame::getInstance()->getScore(), score);
    EXPECT_EQ(cGame::getInstance()->getTimeBar()->getTime(), steps);
}

// Killed while the five steps bought fly to the dial, and killed after a house is built in the shop: the stars
// paid are gone from the profile and what they bought is there.
TEST(KilledGame, APurchaseIsOnDiskWithWhatItBought)
{
    TestSupport::cTempFolder home, stepsFlying, houseBuilt;
    Engine::Float steps = 0;
    int house = -1;
    Engine::ULong starsAfterHouse = 0;
    {
        cScriptedPlayer player(7, home.path());
        ASSERT_NO_FATAL_FAILURE(player.newPlayerToFirstLevel());
        player.wait(4);
        player.closeTips();
        cPlayer::getInstance()->setStars(500); // as levels would have paid them
        cGame* game = cGame::getInstance();
        ASSERT_TRUE(player.stepUntil([] { return cBoard::getInstance()->isSettled(); }, 30));
        steps = game->getTimeBar()->getTime();
        player.click(game->getBuyStepsButton());
        cBuyStepsPanel* panel = nullptr;
        ASSERT_TRUE(player.stepUntil([&] { return (panel = cScriptedPlayer::shown<cBuyStepsPanel>()) != nullptr; }, 5));
        player.wait(0.5);
        player.click(panel->getYesButton());
        EXPECT_GT(game->getTimeBar()->getComingTime(), 0.0f) << "the steps are still on their way";
        killedCopy(player, stepsFlying);

        player.click(panel->getBackButton());
        player.closeTips();
        player.click(game->getMenuButton());
        cGameMenu* menu = nullptr;
        ASSERT_TRUE(player.stepUntil([&] { return (menu = cScriptedPlayer::shown<cGameMenu>()) != nullptr; }, 5));
        player.wait(1);
        player.click(menu->getExitButton());
        ASSERT_TRUE(player.answer(true)) << "the question before the shop";
        ASSERT_TRUE(player.waitForModule("Modules/ShopModule.xml")) << cScriptedPlayer::describe();
        player.wait(1);
        player.closeTips();
        house = player.buyFirstHouse();
        ASSERT_GE(house, 0) << "the shop offers a house for the stars";
        starsAfterHouse = cPlayer::getInstance()->getStars();
        ASSERT_LT(starsAfterHouse, 480u);
        killedCopy(player, houseBuilt);
    }
    {
        cScriptedPlayer player(8, stepsFlying.path());
        ASSERT_NO_FATAL_FAILURE(continueLevel(player));
        EXPECT_EQ(cPlayer::getInstance()->getStars(), 480u);
        EXPECT_EQ(cGame::getInstance()->getTimeBar()->getTime(), steps + 5.0f);
    }
    cScriptedPlayer player(9, houseBuilt.path());
    ASSERT_TRUE(player.startToMenu());
    player.wait(1);
    ASSERT_NE(cPlayer::getInstance(), nullptr);
    EXPECT_TRUE(cPlayer::getInstance()->getHouseBuilded(static_cast<Engine::UInt>(house)));
    EXPECT_EQ(cPlayer::getInstance()->getStars(), starsAfterHouse);
}
} // namespace
