// The finish panel on the headless level screen: suns from the budget left, the recorded result by
// table as the panel and the level screen's total show it, the animation band by band to its end, the
// skip, and a bronze mark of 0 that must still end.
#include "src/Game/FinishLevelPanel.h"

#include "engine/UI/Picture.h"
#include "src/Common/CurrencyText.h"
#include "src/Common/HeartsButton.h"
#include "src/Game/ProgressBar.h"
#include "src/Game/TimeBar.h"
#include "tests/unit/src/Game/LevelFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
TEST(FinishSuns, TheBudgetAgainstTheMarksGivesZeroToThreeSuns)
{
    struct sCase
    {
        float time, display;
        UInt suns;
    };
    // Marks: bronze 10, silver 20; a value on a mark counts for the higher result.
    const sCase cases[] = {
        {25.0f, 25.0f, 3}, {20.0f, 20.0f, 3}, {15.0f, 15.0f, 2}, {10.0f, 9.0f, 2},
        {5.0f, 5.0f, 1},   {0.0f, 0.0f, 1},   {-1.0f, -1.0f, 0},
        {15.0f, 21.0f, 0}, // the display still above silver while the budget dropped below it
        {5.0f, 10.0f, 0},  // likewise above bronze
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.time << " shown as " << c.display);
        EXPECT_EQ(cFinishLevelPanel::countSuns(c.time, c.display, 10.0f, 20.0f), c.suns);
    }
}

class FinishPanel : public TestSupport::cLevelFixture
{
protected:
    void finishAt(float _time)
    {
        newLevel();
        game->startGame(false);
        game->addScore(1000); // the bar holds it at its first crystal: a level score short of the aim
        bar = game->getTimeBar();
        bar->setTime(_time);
        panel = game->getFinishPanel();
        starsBefore = cPlayer::getInstance()->getStars();
        scoresBefore = cPlayer::getInstance()->getScores();
        cGame::OnFinishBoard(game);
    }
    UInt sunsShown() const
    {
        UInt shown = 0;
        for (UInt i = 0; i < 3; ++i)
            shown += panel->getSun(i)->isShown() ? 1 : 0;
        return shown;
    }

    cTimeBar* bar = nullptr;
    cFinishLevelPanel* panel = nullptr;
    ULong starsBefore = 0;
    ULong scoresBefore = 0;
};

struct sResult
{
    float time;
    UInt suns;
    ULong stars;     // recorded, and shown at the end
    float fraction;  // of the band the budget lay in
    ULong bonusSums; // the medals' bonus scores up to the result
};
// Medals: stars 10, 20, 30 with bonus 4, 6, 8 scaled on the last sun; normal 1. Scores: normal bonus 5,
// medal bonus 100, 200, 300. Marks 10, 20, 30; start budget 30; win score 1000.
const sResult results[] = {
    {25.0f, 3, 34, 0.5f, 600}, {20.0f, 3, 30, 0.0f, 600}, {15.0f, 2, 23, 0.5f, 300},
    {5.0f, 1, 12, 0.5f, 100},  {0.0f, 1, 10, 0.0f, 100},  {-2.0f, 0, 1, 0.0f, 0},
};

ULong timeBonus(float _time)
{
    return _time > 0.0f ? static_cast<ULong>(_time * (1000.0f / 30.0f)) : 0;
}

// The lives button is shared with the shop and placed by its own layout: the panel's placement when the
// level's layout loads must not carry it off the screen.
TEST_F(FinishPanel, TheLivesButtonStaysWhereItsOwnLayoutPutsIt)
{
    finishAt(25.0f);
    EXPECT_EQ(panel->getHeartsButton()->getPosition(), Vector2(512.0f, 600.0f));
}

TEST_F(FinishPanel, RecordsTheResultAtOnceAndShowsItBandByBand)
{
    for (const sResult& r : results)
    {
        SCOPED_TRACE(r.time);
        finishAt(r.time);
        EXPECT_EQ(panel->getSuns(), r.suns);
        EXPECT_FLOAT_EQ(panel->getTimePercentage(), r.fraction);
        EXPECT_EQ(cPlayer::getInstance()->getStars() - starsBefore, r.stars);
        const ULong total = cPlayer::getInstance()->getScores();
        EXPECT_EQ(total - scoresBefore, timeBonus(r.time) + 1000 + 5 + r.bonusSums);
        EXPECT_TRUE(panel->getHeartsButton()->isLocked());
        // The level screen's total takes the level's score in once, bonuses and all (the rows before
        // this one left a total of their own).
        EXPECT_EQ(game->getTotalScore(), static_cast<Long>(total));
        EXPECT_EQ(game->getScoreText()->getValue(), total);

        ASSERT_TRUE(stepUntil([&] { return panel->isFinished(); }, 400));
        EXPECT_EQ(sunsShown(), r.suns);
        EXPECT_EQ(panel->getTargetStars(), r.stars);
        // The panel ends on what the player's total grew by.
        EXPECT_EQ(panel->getTargetScore(), static_cast<Long>(total - scoresBefore));
        EXPECT_EQ(panel->getScoresText()->getValue(), total - scoresBefore);
        EXPECT_TRUE(stepUntil([&] { return game->getScoreText()->getCurrent() == total; }, 50))
            << "the level screen shows " << game->getScoreText()->getCurrent();
        EXPECT_EQ(bar->getTime(), 0.0f);
        EXPECT_EQ(game->getProgressBar()->getProgress(), 0.0f);
        EXPECT_FALSE(panel->getHeartsButton()->isLocked());
    }
}

// Bonus stars that grow with the difficulty: a gold result raises the difficulty as it is recorded, and the
// panel still shows the stars of the level played, the ones the wallet grew by.
TEST_F(FinishPanel, TheStarsShownAreThoseOfTheDifficultyPlayed)
{
    std::string balance = TestSupport::levelBalance();
    balance.replace(balance.find("goldBonus=\"8\""), 13, "goldBonus=\"8\" multiBonusByDif=\"1\"");
    harness.data("Balance.xml", balance);
    newLevel();
    for (const sResult& r : results)
    {
        SCOPED_TRACE(r.time);
        cPlayer::getInstance()->setDifficulty(1);
        finishAt(r.time);
        const ULong paid = cPlayer::getInstance()->getStars() - starsBefore;
        EXPECT_EQ(paid, r.stars) << "a difficulty of 1 pays the bonus once";
        EXPECT_EQ(cPlayer::getInstance()->getDifficulty(), r.suns == 3 ? 2u : r.suns == 2 ? 1u : 0u);
        ASSERT_TRUE(stepUntil([&] { return panel->isFinished(); }, 400));
        EXPECT_EQ(panel->getTargetStars(), paid);
        EXPECT_TRUE(stepUntil([&] { return panel->getStarsText()->getCurrent() == paid; }, 50))
            << "the panel shows " << panel->getStarsText()->getCurrent();
    }
}

TEST_F(FinishPanel, ASkipRevealsEverySunAtOnceWithTheSameStars)
{
    finishAt(25.0f);
    harness.stepFrames(2);
    panel->closedByEscape();
    EXPECT_TRUE(panel->isFinished());
    EXPECT_EQ(sunsShown(), 3u);
    EXPECT_EQ(panel->getTargetStars(), 34u);
    EXPECT_EQ(bar->getTime(), 0.0f);
    harness.stepFrames(15); // the text counts to its aim within its change time
    EXPECT_EQ(panel->getStarsText()->getCurrent(), 34u);
    panel->closedByEscape(); // a second skip does nothing
    EXPECT_EQ(sunsShown(), 3u);
}

TEST_F(FinishPanel, ABronzeMarkOfZeroStillEndsTheDrainAndTheSkip)
{
    for (bool skip : {false, true})
    {
        SCOPED_TRACE(skip ? "skipped" : "played");
        newLevel();
        game->startGame(false);
        bar = game->getTimeBar();
        bar->setBronzeTime(0.0f);
        bar->setTime(15.0f);
        panel = game->getFinishPanel();
        cGame::OnFinishBoard(game);
        if (skip)
            panel->closedByEscape();
        ASSERT_TRUE(stepUntil([&] { return panel->isFinished(); }, 400));
        EXPECT_EQ(panel->getSuns(), 2u);
        EXPECT_EQ(bar->getTime(), 0.0f);
    }
}
} // namespace
