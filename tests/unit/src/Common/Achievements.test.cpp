// The achievement manager and its popup on the whole headless game: which counter opens which
// achievement, one opening a frame, what blocks an opening, and the popup's slide in and out.
#include "src/Common/AchievementManager.h"

#include "engine/base/Text.h"
#include "engine/UI/MultilineTextBox.h"
#include "src/Common/AchievementPopup.h"
#include "src/main/Application.h"
#include "src/Common/Player.h"
#include "src/Game/Game.h"
#include "src/MainMenu/MainMenu.h"
#include "src/MainMenu/MenuModule.h"
#include "tests/unit/src/GameData.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;
using TestSupport::cEngineHarness;

namespace
{
/// The game with the eleven achievements at a threshold of 3 and a player; eighth-second frames.
class Achievements : public testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::writeGameData(harness);
        TestSupport::allowFramesOf(harness, 0.125f);
        TestSupport::writeAchievementData(harness, 3);
    }
    void start()
    {
        TestSupport::startGame(harness);
        new cPlayer(L"Achiever");
        manager = cAchievementManager::getInstance();
        popup = manager->getPopup();
    }
    /// Steps frames until the popup has gone (at most _limit).
    void waitForPopup(int _limit = 40)
    {
        for (int i = 0; i < _limit && popup->isShown(); ++i)
            harness.stepFrames(1);
    }
    static cPlayer& player() { return *cPlayer::getInstance(); }

    cEngineHarness harness{TestSupport::gameOptions(125)};
    cAchievementManager* manager = nullptr;
    cAchievementPopup* popup = nullptr;
};

TEST_F(Achievements, EachConditionOpensItsOwnAchievementAndStoresIt)
{
    struct sCase
    {
        eAchievement id;
        std::function<void(UInt)> set; // the counter, or the flag for any value above 0
    };
    const sCase cases[] = {
        {ACHIEVE_MATCH_X_ELEMENTS, [](UInt v) { player().setMaxMatchLength(v); }},
        {ACHIEVE_X_COMBO_MATCH, [](UInt v) { player().setMaxComboLength(v); }},
        {ACHIEVE_MATCH_CATHED_ITEM_PER_ONE_MOVE, [](UInt v) { player().setFreeCatchedWithOneMove(v > 2); }},
        {ACHIEVE_MAKE_ALL_TOP_ELEMENTS_PER_LEVEL, [](UInt v) { player().setMakeAllTopItemsPerGame(v > 2); }},
        {ACHIEVE_CRAZY_FROG, [](UInt v) { player().setMaxUsesOfOneFrog(v); }},
        {ACHIEVE_USEFULL_BOMB, [](UInt v) { player().setMaxUnformalsDestroyedByOneBomb(v); }},
        {ACHIEVE_UNLOCK_X_ELEMENTS, [](UInt v) { player().setUnlockedItemsCount(v); }},
        {ACHIEVE_PLAY_X_GOLD_GAMES, [](UInt v) { player().setGoldGamesCount(v); }},
        {ACHIEVE_UPGRADE_ALL, [](UInt v) { player().setAllItemsUpgraded(v > 2); }},
    };
    start();
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(achievementIds[c.id]);
        c.set(2); // one below the threshold
        harness.stepFrames(1);
        EXPECT_FALSE(manager->isAchievementOpened(c.id));
        EXPECT_FALSE(popup->isShown());
        c.set(3);
        harness.stepFrames(1);
        EXPECT_TRUE(manager->isAchievementOpened(c.id));
        EXPECT_TRUE(player().getAchieveTaked(UInt(c.id)));
        EXPECT_TRUE(popup->isShown());
        EXPECT_EQ(popup->getTitle()->getText(), toWide(achievementIds[c.id]));
        waitForPopup();
        ASSERT_FALSE(popup->isShown());
    }
    // Ten opened: the collector's achievement follows at once, and nothing opens twice.
    harness.stepFrames(1);
    EXPECT_FALSE(manager->isAchievementOpened(ACHIEVE_GET_ALL_ACHIEVES)); // the complete-game one is missing
    player().setAchieveTaked(ACHIEVE_COMPLETE_GAME, true);
    manager->updateAchivementsState();
    harness.stepFrames(1);
    EXPECT_TRUE(manager->isAchievementOpened(ACHIEVE_GET_ALL_ACHIEVES));
    EXPECT_EQ(popup->getTitle()->getText(), L"ACHIEVE_GET_ALL_ACHIEVES");
}

// The collector's achievement waits for every other one: with any single one missing it stays shut
// however many frames pass, and opens once that one is there too.
TEST_F(Achievements, TheCollectorsAchievementWaitsForEachOtherOne)
{
    start();
    // The collector's own flag too, so that an opening in one row does not carry over to the next.
    const auto takeAllBut = [](Int _missing)
    {
        for (Int id = 0; id < ACHIEVEMENTS_COUNT; ++id)
            player().setAchieveTaked(UInt(id), id != _missing && id != ACHIEVE_GET_ALL_ACHIEVES);
    };
    for (Int missing = 0; missing < ACHIEVEMENTS_COUNT; ++missing)
    {
        if (missing == ACHIEVE_GET_ALL_ACHIEVES)
            continue;
        SCOPED_TRACE(achievementIds[missing]);
        takeAllBut(missing);
        manager->updateAchivementsState();
        harness.stepFrames(3);
        EXPECT_FALSE(manager->isAchievementOpened(ACHIEVE_GET_ALL_ACHIEVES));
        EXPECT_FALSE(manager->isAchievementOpened(eAchievement(missing))) << "nothing met it meanwhile";
    }
    takeAllBut(ACHIEVEMENTS_COUNT);
    manager->updateAchivementsState();
    harness.stepFrames(1);
    EXPECT_TRUE(manager->isAchievementOpened(ACHIEVE_GET_ALL_ACHIEVES));
}

TEST_F(Achievements, AThresholdOfZeroOpensAtOnceAndANegativeOneNever)
{
    harness.data("Achivments/Achievements.xml", R"(<Achievements>
        <ACHIEVE_X_COMBO_MATCH Value="-1"/><ACHIEVE_CRAZY_FROG Value="0"/></Achievements>)");
    start();
    player().setMaxComboLength(4000000000u);
    harness.stepFrames(1);
    // Ids without an element count as threshold 0 too; the first in the check's order is the match length.
    EXPECT_TRUE(manager->isAchievementOpened(ACHIEVE_MATCH_X_ELEMENTS));
    EXPECT_EQ(manager->getAchievementInfo(ACHIEVE_MATCH_X_ELEMENTS).id, ACHIEVEMENTS_COUNT);
    for (int i = 0; i < 8; ++i)
    {
        waitForPopup();
        harness.stepFrames(1);
    }
    EXPECT_TRUE(manager->isAchievementOpened(ACHIEVE_CRAZY_FROG));
    EXPECT_FALSE(manager->isAchievementOpened(ACHIEVE_X_COMBO_MATCH));
}

TEST_F(Achievements, OneOpensAFrameAndTheNextWaitsForThePopup)
{
    start();
    player().setMaxComboLength(3);
    player().setMaxMatchLength(3);
    harness.stepFrames(1);
    EXPECT_TRUE(manager->isAchievementOpened(ACHIEVE_MATCH_X_ELEMENTS)); // first in the check's order
    EXPECT_FALSE(manager->isAchievementOpened(ACHIEVE_X_COMBO_MATCH));
    harness.stepFrames(20);
    EXPECT_FALSE(manager->isAchievementOpened(ACHIEVE_X_COMBO_MATCH));
    waitForPopup();
    harness.stepFrames(1);
    EXPECT_TRUE(manager->isAchievementOpened(ACHIEVE_X_COMBO_MATCH));
}

TEST_F(Achievements, ABlockedOpeningLeavesNothingAndOpensOnceNothingBlocks)
{
    TestSupport::startGame(harness);
    manager = cAchievementManager::getInstance();
    popup = manager->getPopup();
    // No player: nothing is checked.
    manager->checkAchievements();
    manager->openAchievement(ACHIEVE_CRAZY_FROG);
    EXPECT_FALSE(manager->isAchievementOpened(ACHIEVE_CRAZY_FROG));
    new cPlayer(L"Blocked");
    // The popup on show blocks the next one; hidden at once, it blocks no more.
    popup->show(ACHIEVE_UPGRADE_ALL);
    manager->openAchievement(ACHIEVE_CRAZY_FROG);
    EXPECT_FALSE(manager->isAchievementOpened(ACHIEVE_CRAZY_FROG));
    EXPECT_FALSE(player().getAchieveTaked(ACHIEVE_CRAZY_FROG));
    manager->hideAchievements();
    EXPECT_FALSE(popup->isShown());
    manager->openAchievement(ACHIEVE_CRAZY_FROG);
    EXPECT_TRUE(manager->isAchievementOpened(ACHIEVE_CRAZY_FROG));
}

TEST_F(Achievements, CompletingTheGameWaitsForTheMainMenu)
{
    start();
    player().setActComplete(3, true);
    harness.stepFrames(3); // the logo sequence is on screen
    EXPECT_FALSE(manager->isAchievementOpened(ACHIEVE_COMPLETE_GAME));
    cApplication::getInstance()->startModule(cMenuModule::getInstance());
    for (int i = 0; i < 60 && !manager->isAchievementOpened(ACHIEVE_COMPLETE_GAME); ++i)
        harness.stepFrames(1);
    ASSERT_NE(cMainMenu::getInstance(), nullptr);
    EXPECT_TRUE(cMainMenu::getInstance()->isShown());
    EXPECT_TRUE(manager->isAchievementOpened(ACHIEVE_COMPLETE_GAME));
}

TEST_F(Achievements, AnotherPlayerBringsItsOwnOpenedFlags)
{
    start();
    player().setMaxMatchLength(5);
    harness.stepFrames(1);
    ASSERT_TRUE(manager->isAchievementOpened(ACHIEVE_MATCH_X_ELEMENTS));
    delete cPlayer::getInstance();
    new cPlayer(L"Second");
    EXPECT_FALSE(manager->isAchievementOpened(ACHIEVE_MATCH_X_ELEMENTS));
    delete cPlayer::getInstance();
    new cPlayer(L"Achiever");
    EXPECT_TRUE(manager->isAchievementOpened(ACHIEVE_MATCH_X_ELEMENTS));
}

TEST_F(Achievements, ThePopupSlidesInRestsAndSlidesOutOnItsTimeline)
{
    // Rests at (512, 60); slides by its own height (100); 1 s in, 3 s at rest, 0.16 s out by default.
    start();
    popup->show(ACHIEVE_CRAZY_FROG);
    const struct
    {
        int frames; // after the previous row
        float y;
        bool shown;
    } rows[] = {
        {4, 60.0f - 100.0f * (1.0f - 0.125f), true}, // t 0.5: a = 1 - 0.5^3
        {4, 60.0f, true},                            // t 1.0: at rest
        {24, 60.0f, true},                           // t 4.0: the last moment at rest
        {1, 60.0f - 100.0f * (0.125f / 0.16f), true}, // t 4.125: linear slide out
        {1, 60.0f - 100.0f * (0.125f / 0.16f), false}, // t 4.25: gone, left where it was
    };
    for (const auto& row : rows)
    {
        harness.stepFrames(UInt(row.frames));
        SCOPED_TRACE(popup->getElapsed());
        EXPECT_FLOAT_EQ(popup->getPosition().y, row.y);
        EXPECT_EQ(popup->isShown(), row.shown);
    }
    EXPECT_FALSE(popup->isEnabled());
}

TEST_F(Achievements, ThePopupRestsLowerDuringALevelAndAZeroHidingOffsetMeansItsHeight)
{
    harness.data("Achivments/AchievementsPopup.xml",
                 R"(<AchievementsPopup position="100,50" size="200,80" game_offset="0,40" hiding_offset="0,0"
                     time_show="0" time_showdown="0"/>)");
    start();
    EXPECT_EQ(popup->getHidingOffset().y, 80.0f);
    auto* game = new cGame(nullptr);
    game->show();
    popup->show(ACHIEVE_CRAZY_FROG);
    harness.stepFrames(1); // no slide-in
    EXPECT_FLOAT_EQ(popup->getPosition().y, 90.0f);
    game->hide();
    harness.stepFrames(1);
    EXPECT_FLOAT_EQ(popup->getPosition().y, 50.0f);
    harness.stepFrames(23); // t 3.125: past the rest, and a slide-out of 0 hides at once
    EXPECT_FALSE(popup->isShown());
    delete game;
}
} // namespace
