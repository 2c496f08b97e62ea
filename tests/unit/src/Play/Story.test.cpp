// A new player's whole story, every act to the ending comic, played through the whole game by a scripted hand.
#include "tests/unit/src/Play/ScriptedPlayer.h"

#include "src/Comics/Comics.h"
#include "src/Common/Balance.h"
#include "src/Common/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using TestSupport::cScriptedPlayer;
using TestSupport::sActPlayed;
using TestSupport::sLevelPlayed;
using namespace Engine;

/// Every act from the first level on (or the first _upTo acts), the next act's first level started from the shop;
/// the acts' levels go to _levels and what was bought to _acts, one entry an act.
void playStory(cScriptedPlayer& _player, std::vector<sLevelPlayed>& _levels, std::vector<sActPlayed>& _acts,
               UInt _upTo = ~0u)
{
    const UInt acts = cBalance::getInstance()->getActsCount();
    for (UInt act = 0; act < std::min(acts, _upTo); ++act)
    {
        ASSERT_EQ(cPlayer::getInstance()->getCurrentAct(), act);
        if (act > 0)
        {
            _player.closeTips();
            ASSERT_TRUE(_player.playNextLevel()) << cScriptedPlayer::describe();
        }
        _acts.emplace_back();
        ASSERT_NO_FATAL_FAILURE(_player.playAct(_levels, _acts.back()));
    }
    if (_upTo < acts)
        return;
    EXPECT_EQ(cPlayer::getInstance()->getCurrentAct(), acts);
    ASSERT_NE(cComics::getInstance(), nullptr);
    EXPECT_EQ(cComics::getInstance()->getComicsIndex(), 1) << "the ending comic, not the intro";
}

UInt levelsOf(const std::vector<sLevelPlayed>& _levels, UInt _act)
{
    UInt count = 0;
    for (const sLevelPlayed& level : _levels)
        count += level.act == _act ? 1 : 0;
    return count;
}

class Story : public testing::TestWithParam<unsigned>
{
protected:
    // The later acts' boards keep some of their cells blocked and are now and then left without a move,
    // waiting for the board's rescue after ten quiet seconds: the player steps the longest frames the game
    // counts whole.
    static constexpr UInt FRAME_MS = cScriptedPlayer::CLAMP_FRAME_MS;
};

// The whole story on the quick copy: the stars a level pays do not depend on its aim, so each act still takes the
// levels the bundled stars make it take, and in each the stars buy something.
TEST_P(Story, EveryActTakesARunOfLevelsAndEndsInTheEndingComic)
{
    cScriptedPlayer player(GetParam(), {}, FRAME_MS);
    player.harness().data("Balance.xml", TestSupport::quickBalance());
    ASSERT_NO_FATAL_FAILURE(player.newPlayerToFirstLevel());
    std::vector<sLevelPlayed> levels;
    std::vector<sActPlayed> acts;
    ASSERT_NO_FATAL_FAILURE(playStory(player, levels, acts));
    for (UInt act = 0; act < acts.size(); ++act)
    {
        SCOPED_TRACE(testing::Message() << "act " << act);
        EXPECT_GE(levelsOf(levels, act), 3u) << "no act ends in fewer than three levels";
        EXPECT_GT(acts[act].houses + acts[act].upgrades, 0) << "the stars buy something in every act";
    }
    EXPECT_TRUE(player.waitForModule("Modules/MenuModule.xml", 120)) << "the ending comic ends in the menu";
}

// The bundled balance's whole story as the scripted player meets it, seed by seed: not run by default (it plays
// every level in full), run by hand to tune the balance (docs/balance.md). The player watches each cascade to its
// end before the next move, as a person does. Each level's act, steps and suns are printed.
//   test-play --gtest_also_run_disabled_tests --gtest_filter='*StoryBalance*'
class StoryBalance : public Story
{
};

TEST_P(StoryBalance, DISABLED_MovesPerLevel)
{
    cScriptedPlayer player(GetParam(), {}, FRAME_MS);
    // To tune a later act: BALANCE_QUICK_ACTS=n plays the first n acts on the quick copy, BALANCE_ACTS=m only the
    // first m acts.
    if (const char* quick = std::getenv("BALANCE_QUICK_ACTS"))
        player.harness().data("Balance.xml", TestSupport::quickBalance(static_cast<UInt>(std::stoul(quick))));
    const char* upTo = std::getenv("BALANCE_ACTS");
    player.waitForStillBoard(true);
    ASSERT_NO_FATAL_FAILURE(player.newPlayerToFirstLevel());
    std::vector<sLevelPlayed> levels;
    std::vector<sActPlayed> acts;
    playStory(player, levels, acts, upTo ? static_cast<UInt>(std::stoul(upTo)) : ~0u);
    for (std::size_t level = 0; level < levels.size(); ++level)
        std::printf("balance seed %u act %u level %zu moves %g suns %u\n", GetParam(), levels[level].act + 1,
                    level + 1, static_cast<double>(levels[level].moves), levels[level].suns);
    for (std::size_t act = 0; act < acts.size(); ++act)
        std::printf("balance seed %u act %zu houses %d upgrades %d\n", GetParam(), act + 1, acts[act].houses,
                    acts[act].upgrades);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Story, testing::Values(7u));
INSTANTIATE_TEST_SUITE_P(Seeds, StoryBalance, testing::Range(1u, 9u));
} // namespace
