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

// What one level of the act took: the steps its moves spent and the suns it ended with.
struct sLevelPlayed
{
    Engine::Float moves = 0;
    Engine::UInt suns = 0;
};

// What the player did on the way besides the levels: the house bought (-1 for none), whether an upgrade step
// was bought, the tips closed.
struct sActPlayed
{
    int house = -1;
    bool upgraded = false;
    int tips = 0;
};

/// A new player's whole first act: every level played to its aim, the shop after each building the won stages,
/// the first house offered bought and then its colour's next upgrade step once the stars pay for it, tips
/// closed, and the act's pyramid complete with the new element's panel. A level that spends more steps than its
/// budget holds ends without a sun and pays the act's normal stars only; the stage then takes another level.
/// _levels gets what each level took, _act the rest.

void playFirstAct(cScriptedPlayer& _player, std::vector<sLevelPlayed>& _levels, sActPlayed& _act)
{
    cPlayer* profile = cPlayer::getInstance();
    ASSERT_NE(profile, nullptr);
    const cBalance* balance = cBalance::getInstance();
    int& house = _act.house;
    bool& upgraded = _act.upgraded;
    bool elementPanel = false;
    int& tips = _act.tips;
    const int tipsBefore = _player.tipsClosed();
    for (int level = 1; !profile->getActComplete(0); ++level)
    {
        ASSERT_LE(level, 16) << "the first act takes a few levels";
        SCOPED_TRACE(testing::Message() << "level " << level);
        const Engine::ULong starsBefore = profile->getStars();
        const Engine::Float budget = balance->getStartTime();
        const Engine::ULong normalStars = balance->getLevelNormalStars();
        const Engine::ULong scoresBefore = profile->getScores();
        ASSERT_TRUE(_player.winLevel()) << cScriptedPlayer::describe();
        EXPECT_GT(cGame::getInstance()->getScore(), 0);
        const Engine::Float left = _player.budgetAtFinish();
        cFinishLevelPanel* panel = cScriptedPlayer::shown<cFinishLevelPanel>();
        cHeartsButton* lives = panel->getHeartsButton();
        ASSERT_TRUE(_player.stepUntil([&] { return lives->isShown() && lives->isEnabled() && !lives->isLocked(); }, 60))
            << "the finish panel's count ends and offers the next level";
        _levels.push_back({budget - left, panel->getSuns()});
        if (left >= 0.0f)
        {
            EXPECT_GE(panel->getSuns(), 1u) << "a level won within its steps awards suns";
            EXPECT_GT(profile->getStars(), starsBefore + normalStars) << "and more stars than one won past them";
        }
        else
        {
            EXPECT_EQ(panel->getSuns(), 0u) << "a level won past its steps awards no sun";
            EXPECT_EQ(profile->getStars(), starsBefore + normalStars) << "and the act's normal stars";
            EXPECT_EQ(profile->getDifficulty(), balance->getAct(0).minDifficulty)
                << "and the next level is of the act's least difficulty";
        }
        // One score for the player: the panel's is what the level adds to the total, and the level
        // screen's total comes to the same total that the shop shows next.
        EXPECT_EQ(panel->getScoresText()->getValue(), profile->getScores() - scoresBefore);
        const cCurrencyText* total = cGame::getInstance()->getScoreText();
        EXPECT_TRUE(_player.stepUntil([&] { return total->getCurrent() == profile->getScores(); }, 5))
            << "the level screen's total shows " << total->getCurrent() << ", the player's is " << profile->getScores();
        _player.click(lives);
        ASSERT_TRUE(_player.waitForModule("Modules/ShopModule.xml")) << cScriptedPlayer::describe();
        cShop* shop = cShop::getInstance();
        EXPECT_EQ(shop->getScoresText()->getValue(), profile->getScores());
        // The won stages build one by one; tips and, at the act's end, the new element's panel come on the way.
        ASSERT_TRUE(_player.stepUntil(
            [&] {
                tips += _player.closeTips();
                if (auto* unlock = cScriptedPlayer::shown<cUnlockUpgradePanel>())
                {
                    elementPanel = elementPanel || profile->getActComplete(0);
                    _player.wait(1);
                    _player.click(unlock->getNoButton());
                }
                // The visit's tips come once the pause between tips has run out.
                return shop->getPendingStages() == 0 && shop->getMenuButton()->isEnabled() &&
                       cTutorials::getInstance()->getPauseCountdown() < 0.0f &&
                       !cScriptedPlayer::shown<cBlockingTip>() && !cScriptedPlayer::shown<cUnlockUpgradePanel>();
            },
            120))
            << cScriptedPlayer::describe();
        if (profile->getActComplete(0))
            break;
        EXPECT_EQ(shop->getPyramid(0)->getCurrentStage(), profile->getCurrentStage())
            << "every stage won is built";
        if (house < 0 && (house = _player.buyFirstHouse()) >= 0)
        {
            EXPECT_TRUE(profile->getHouseBuilded(static_cast<Engine::UInt>(house)));
        }
        // The house's colour opens its next step; it is bought once the stars pay for it.
        if (house >= 0 && !upgraded)
        {
            const Engine::UInt colour = shop->getHouse(static_cast<Engine::UInt>(house))->getColour();
            const Engine::UInt step = profile->getItemUpgrade(colour, 0) + 1;
            if (profile->getStars() >= balance->getUpgrade(colour, 0, step).Price)
            {
                EXPECT_TRUE(_player.buyUpgradeStep(colour)) << cScriptedPlayer::describe();
                upgraded = profile->getItemUpgrade(colour, 0) == step;
                EXPECT_TRUE(upgraded) << "the scroll sells a step the stars pay for";
            }
        }
        tips += _player.closeTips();
        ASSERT_TRUE(_player.playNextLevel()) << cScriptedPlayer::describe();
    }
    EXPECT_EQ(profile->getCurrentAct(), 1u);
    const iPyramid* pyramid = cShop::getInstance()->getPyramid(0);
    EXPECT_EQ(const_cast<iPyramid*>(pyramid)->getCurrentStage(), pyramid->getStagesCount())
        << "the act's pyramid stands whole";
    EXPECT_TRUE(elementPanel) << "the completed act shows the new element's panel";
    tips = _player.tipsClosed() - tipsBefore; // a click beside a tip closes it first
    EXPECT_GT(tips, 0) << "tips show on the way and are closed";
}

/// The bundled balance with the first act's aims a fifteenth as large: the scenario's player, who moves while the
/// board still scores, wins each level within its step budget in a few moves, and the whole act plays quickly.
std::string quickFirstAct()
{
    std::ifstream file(std::filesystem::path(SUNSTONES_DATA_DIR) / "Balance.xml", std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    std::string text = bytes.str();
    const std::size_t begin = text.find("<Act0 ");
    if (begin == std::string::npos)
        throw std::runtime_error("the bundled balance has no first act");
    const std::string name = " winScores=\"";
    for (std::size_t at = text.find(name, begin); at < text.find("</Act0>"); at = text.find(name, at + 1))
    {
        const std::size_t from = at + name.size(), to = text.find('"', from);
        text.replace(from, to - from, std::to_string(std::stoul(text.substr(from, to - from)) / 15));
    }
    return text;
}

// The whole first act on the quick copy, with a house and an upgrade step bought on the way.
TEST_P(FirstAct, EveryLevelOfTheFirstActIsWonAndItsPyramidCompletes)
{
    cScriptedPlayer player(GetParam());
    player.harness().data("Balance.xml", quickFirstAct());
    ASSERT_NO_FATAL_FAILURE(player.newPlayerToFirstLevel());
    std::vector<sLevelPlayed> levels;
    sActPlayed act;
    playFirstAct(player, levels, act);
    EXPECT_GE(act.house, 0) << "a house is bought";
    EXPECT_TRUE(act.upgraded) << "an upgrade step is bought";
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
    std::vector<sLevelPlayed> levels;
    sActPlayed act;
    playFirstAct(player, levels, act);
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
