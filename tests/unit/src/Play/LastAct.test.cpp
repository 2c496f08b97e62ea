// The end of the story, played by a scripted hand on the sample data: a saved player one won level short
// of the whole calendar wins it, watches the ending comic and is back in the menu.
#include "tests/unit/src/Play/ScriptedPlayer.h"

#include "engine/UI/NewProfile.h"
#include "src/Comics/Comics.h"
#include "src/Common/Balance.h"
#include "src/Common/HeartsButton.h"
#include "src/Common/Player.h"
#include "src/Game/FinishLevelPanel.h"
#include "src/Shop/Pyramid.h"
#include "src/Shop/Shop.h"
#include "tests/unit/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using TestSupport::cScriptedPlayer;
using namespace Engine;

class LastAct : public testing::TestWithParam<unsigned>
{
protected:
    // The last act's board keeps about a fifth of its cells blocked and is now and then left without a move,
    // waiting for the board's rescue, which comes after ten quiet seconds. The players step the longest frames
    // the game counts whole.
    static constexpr UInt FRAME_MS = cScriptedPlayer::CLAMP_FRAME_MS;

    /// A player saved as the game leaves one who has built every monument but the calendar's last stage,
    /// and earned all but one of the stars that stage needs: the name typed on a first start, the
    /// progress of the acts before put in through the profile, and the game closed through its question.
    static void saveVeteran(const std::filesystem::path& _home, unsigned _seed)
    {
        cScriptedPlayer player(_seed, _home, FRAME_MS);
        ASSERT_TRUE(player.startToMenu());
        ASSERT_TRUE(player.stepUntil([] { return cScriptedPlayer::shown<cNewProfile>() != nullptr; }, 5));
        player.type(L"Veteran");
        player.key(28); // Enter
        ASSERT_TRUE(player.stepUntil([] { return cScriptedPlayer::shown<cNewProfile>() == nullptr; }, 5));
        cPlayer* profile = cPlayer::getInstance();
        const cBalance* balance = cBalance::getInstance();
        ASSERT_TRUE(profile && balance);
        const UInt last = balance->getActsCount() - 1;
        const UInt stages = static_cast<UInt>(balance->getAct(last).stages.size());
        ASSERT_GT(stages, 0u);
        profile->setComicsState(1);
        for (UInt act = 0; act < last; ++act)
            profile->setActComplete(act, true);
        for (UInt colour = 0; colour < cPlayer::ColoursCount; ++colour)
        {
            profile->setItemAvailable(colour, 0, true);
            profile->setItemUpgraded(colour, 0, true);
        }
        profile->setCurrentAct(last);
        profile->setCurrentStage(stages - 1);
        profile->setLastPyramidStage(stages - 1);
        profile->setEarnedStars(balance->getStage(last, stages - 1).needStars - 1);
        profile->setMinDifficulty(balance->getActMinimalDiffiulty());
        profile->setDifficulty(balance->getActMinimalDiffiulty());
        profile->setLevelsComplete(20);
        cPlayer::save();
        ASSERT_TRUE(player.quitThroughExitPrompt());
    }
};

TEST_P(LastAct, TheCalendarCompletesTheEndingComicPlaysAndTheMenuReturns)
{
    TestSupport::cTempFolder home;
    ASSERT_NO_FATAL_FAILURE(saveVeteran(home.path(), GetParam()));

    cScriptedPlayer player(GetParam() + 1, home.path(), FRAME_MS);
    ASSERT_TRUE(player.startToMenu());
    // The game seeds each level from the clock, and both seeds reach the menu in the same frames: each waits
    // a moment of its own there, so that the two play different levels.
    player.wait(1 + 0.1 * (GetParam() % 10));
    EXPECT_EQ(cScriptedPlayer::shown<cNewProfile>(), nullptr) << "the saved player is known";
    cPlayer* profile = cPlayer::getInstance();
    ASSERT_NE(profile, nullptr);
    const UInt acts = cBalance::getInstance()->getActsCount();
    ASSERT_EQ(profile->getCurrentAct(), acts - 1);

    player.click(512, 260); // Play
    ASSERT_TRUE(player.waitForModule("Modules/ShopModule.xml")) << "a player past the intro goes to the shop";
    cShop* shop = cShop::getInstance();
    player.wait(1);
    player.closeTips();
    iPyramid* calendar = shop->getCurrentPyramid();
    ASSERT_TRUE(calendar && dynamic_cast<cCalendar*>(calendar)) << "the last act's monument is the calendar";
    EXPECT_EQ(calendar->getCurrentStage() + 1, calendar->getStagesCount()) << "one stage left to build";

    ASSERT_TRUE(player.playNextLevel());
    // Up to an hour of game time, a wide bound: the level takes one to three minutes, rescues included.
    ASSERT_TRUE(player.winLevel(3600)) << "the level is won by playing the hinted moves";
    cFinishLevelPanel* panel = cScriptedPlayer::shown<cFinishLevelPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(player.stepUntil(
        [&] {
            const cHeartsButton* lives = panel->getHeartsButton();
            return lives->isShown() && lives->isEnabled() && !lives->isLocked();
        },
        60));
    EXPECT_EQ(profile->getCurrentStage(), calendar->getStagesCount()) << "the won level completes the last stage";
    player.click(panel->getHeartsButton());
    ASSERT_TRUE(player.waitForModule("Modules/ShopModule.xml"));

    // The last stage builds, the enemy leaves and the ending comic takes over.
    ASSERT_TRUE(player.stepUntil(
        [&] {
            player.closeTips();
            return cScriptedPlayer::running("Modules/ComicsModule.xml");
        },
        120))
        << "the completed calendar starts the ending comic";
    EXPECT_EQ(calendar->getCurrentStage(), calendar->getStagesCount());
    EXPECT_TRUE(profile->getStoryComplete());
    EXPECT_EQ(profile->getCurrentAct(), acts);
    const cComics* comic = cComics::getInstance();
    ASSERT_NE(comic, nullptr);
    EXPECT_EQ(comic->getComicsIndex(), 1) << "the ending comic, not the intro";
    const std::size_t scenes = comic->getScenes().size();

    // Untouched, the comic plays scene after scene to its own end; then the menu.
    std::size_t seen = 0;
    ASSERT_TRUE(player.stepUntil(
        [&] {
            if (const cComics* playing = cComics::getInstance(); playing && scenes > 0)
                seen = std::max<std::size_t>(seen, playing->getCurrentScene() + 1);
            return cScriptedPlayer::running("Modules/MenuModule.xml");
        },
        120))
        << "the ending comic ends in the menu";
    EXPECT_EQ(seen, scenes) << "every scene of the comic played";
    EXPECT_EQ(profile->getComicsState(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LastAct, testing::Values(7u, 1234u));
} // namespace
