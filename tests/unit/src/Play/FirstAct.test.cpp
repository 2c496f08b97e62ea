// A new player's first act, played through the whole game on the sample data by a scripted hand.
#include "tests/unit/src/Play/ScriptedPlayer.h"

#include "engine/UI/NewProfile.h"
#include "src/Game/Game.h"
#include "src/Game/TimeBar.h"
#include "tests/unit/support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
using TestSupport::cScriptedPlayer;

class FirstAct : public testing::TestWithParam<unsigned>
{
protected:
    /// A first start: the name typed, Play, the intro comic's Next and Skip, up to the first level.
    static void newPlayerToFirstLevel(cScriptedPlayer& _player)
    {
        ASSERT_TRUE(_player.startToMenu());
        ASSERT_TRUE(_player.stepUntil([] { return cScriptedPlayer::shown<Engine::cNewProfile>() != nullptr; }, 5))
            << "a first start asks for a name";
        _player.type(L"Tester");
        _player.key(28); // Enter
        ASSERT_TRUE(_player.stepUntil([] { return cScriptedPlayer::shown<Engine::cNewProfile>() == nullptr; }, 5));
        _player.wait(1);
        _player.click(512, 260); // Play
        ASSERT_TRUE(_player.waitForModule("Modules/ComicsModule.xml")) << "a new player's Play shows the intro";
        _player.wait(1);
        _player.click(880, 720); // Next
        _player.wait(1);
        _player.click(144, 720); // Skip
        ASSERT_TRUE(_player.waitForModule("Modules/GameModule.xml"));
    }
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
        ASSERT_NO_FATAL_FAILURE(newPlayerToFirstLevel(player));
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

INSTANTIATE_TEST_SUITE_P(Seeds, FirstAct, testing::Values(7u, 1234u));
} // namespace
