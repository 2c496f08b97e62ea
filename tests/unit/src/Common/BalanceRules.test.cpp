/*
 * Checks the rules that move a player through the balance: difficulty, medal counters, stars and
 * stages, closing acts, blocker draws and score look-ups. The fixture starts a data folder, then
 * the constants, the balance and the player, and takes them down in reverse. The balance's methods
 * change the current player, so the progress tests call completeLevel or completeAct and read the
 * result back from the player. completeLevel takes the scores, the stars and the medal, in that
 * order.
 */
#include "src/Common/Balance.h"

#include "engine/base/Random.h"
#include "engine/files/Constants.h"
#include "src/Common/Player.h"
#include "tests/unit/src/Common/BalanceFiles.h"
#include "tests/unit/support/DataFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Engine;
using TestSupport::progressionBalance;
using TestSupport::replaced;

namespace
{
/// Seeds the generator so that its next draw is _value.
void scriptNextDraw(Int _value)
{
    // Tries seeds from 0 upwards until one gives the value as its first draw. There is no upper
    // limit, so a value that the generator cannot produce would keep the loop running.
    for (UInt seed = 0;; ++seed)
    {
        seedRandom(seed);
        if (nextRandom() == _value)
        {
            // The comparison has used up the draw, so the same seed is set again to make it the
            // next one.
            seedRandom(seed);
            return;
        }
    }
}

/// A balance and a player for a new profile, on a data folder of their own.
class Progression : public ::testing::Test
{
protected:
    // The files go in before the folder starts, and the player is made last, when the constants
    // and the balance are in place.
    void start(const std::string& _balance)
    {
        m_folder.data("sys/constants.xml", "<c><game app_directory='user' profiles='profiles'/></c>");
        m_folder.data("Balance.xml", _balance);
        m_folder.start();
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
        m_balance = std::make_unique<cBalance>();
        m_player = std::make_unique<cPlayer>(L"Ann");
    }
    // Two tests also call this directly before each start, the first time with nothing started,
    // and gtest calls it once more at the end. It therefore has to work on empty pointers and on
    // repeated calls.
    void TearDown() override
    {
        m_player.reset();
        m_balance.reset();
        m_constants.reset();
        m_folder.stop();
    }
    // This and player() dereference their pointers, so they may be used only between start and the
    // teardown.
    cBalance& balance() { return *m_balance; }
    cPlayer& player() { return *m_player; }

    TestSupport::cDataFolder m_folder;
    std::unique_ptr<cConstants> m_constants;
    std::unique_ptr<cBalance> m_balance;
    std::unique_ptr<cPlayer> m_player;
};

// The act's range counts upwards from its minimum, so the highest difficulty is actMinimal plus
// range.
struct sDifficultyCase
{
    const char* name;
    ULong difficulty;      // before the level
    ULong actMinimal;      // the act's minDifficulty
    ULong playerMinimal;   // the player's minimal difficulty
    ULong range;           // the act's rangeDifficulty
    UInt medal;            // 0 none .. 3 gold
    ULong expected;
};

// With a minimum of 2 and a range of 3 the maximum is 5: gold takes 4 to 5 and leaves 5 where it
// is. From 0, one step up gives 1, which is lifted to the minimum of 3. Bronze and no medal drop 4
// straight to 2. The act's and the player's minimum are equal in all rows.
const sDifficultyCase difficultyCases[] = {
    {"gold rises by one", 4, 2, 2, 3, 3, 5},
    {"gold stops at the act's maximum", 5, 2, 2, 3, 3, 5},
    {"gold lifts to the act's minimum", 0, 3, 3, 2, 3, 3},
    {"silver keeps", 4, 2, 2, 3, 2, 4},
    {"bronze resets", 4, 2, 2, 3, 1, 2},
    {"no medal resets", 4, 2, 2, 3, 0, 2},
};

TEST_F(Progression, MedalsMoveTheDifficultyWithinTheActsRange)
{
    start(progressionBalance(1, 2, 1000));
    for (const sDifficultyCase& c : difficultyCases)
    {
        SCOPED_TRACE(c.name);
        // The act's values come from the file; this one act is patched per case through a fresh load.
        m_player.reset();
        m_balance.reset();
        m_folder.stop();
        // The searched text must match the opening of act 0 exactly as the file builder writes it.
        m_folder.data("Balance.xml", replaced(progressionBalance(1, 2, 1000), "<Act0 minDifficulty=\"0\" rangeDifficulty=\"2\">",
                                              "<Act0 minDifficulty=\"" + std::to_string(c.actMinimal) +
                                                  "\" rangeDifficulty=\"" + std::to_string(c.range) + "\">"));
        m_folder.start();
        m_balance = std::make_unique<cBalance>();
        m_player = std::make_unique<cPlayer>(L"Ann");
        player().setDifficulty(c.difficulty);
        player().setMinDifficulty(c.playerMinimal);
        // No scores and no stars are won, so the medal is the only thing that can move the
        // difficulty.
        balance().completeLevel(0, 0, c.medal);
        EXPECT_EQ(player().getDifficulty(), c.expected);
    }
}

TEST_F(Progression, MedalCountersCountResultsInARow)
{
    start(progressionBalance(1, 2, 1000));
    // Read these arrays by column. Two golds count 1 and 2; the silver after them sets gold back
    // to 0 and starts its own count at 1. The final level without a medal clears all three.
    const UInt medals[] = {3, 3, 2, 1, 1, 0};
    const UInt gold[] = {1, 2, 0, 0, 0, 0};
    const UInt silver[] = {0, 0, 1, 0, 0, 0};
    const UInt bronze[] = {0, 0, 0, 1, 2, 0};
    for (std::size_t i = 0; i < std::size(medals); ++i)
    {
        SCOPED_TRACE(i);
        balance().completeLevel(10, 5, medals[i]);
        EXPECT_EQ(player().getGoldGamesCount(), gold[i]);
        EXPECT_EQ(player().getSilverGamesCount(), silver[i]);
        EXPECT_EQ(player().getBronzeGamesCount(), bronze[i]);
    }
    EXPECT_EQ(player().getLevelsComplete(), 6u);
    // Six levels of 5 stars give 30, and six times 10 scores give 60. A stage needs 1000 stars
    // here, so none completes on the way.
    EXPECT_EQ(player().getStars(), 30u);
    EXPECT_EQ(player().getScores(), 60u);
}

TEST_F(Progression, EarnedStarsPayForStagesWhileTheActLasts)
{
    // 90 earned, 130 paid: the 100-star stage completes; a second 100-star stage completes too.
    start(progressionBalance(2, 3, 100));
    player().setEarnedStars(90);
    balance().completeLevel(0, 130, 2);
    // 90 and 130 make 220, which pays 100 for stage 0 and 100 for stage 1 and leaves 20.
    EXPECT_EQ(player().getCurrentStage(), 2u);
    EXPECT_EQ(player().getEarnedStars(), 20u);
    EXPECT_FALSE(balance().isActCompleted());
    // The total counts the 130 stars won in the level, not the 90 set by hand as earned.
    EXPECT_EQ(player().getStars(), 130u);

    // The last stage completes the act but does not leave it: the stage stands at the count.
    balance().completeLevel(0, 100, 2);
    // 20 and 100 make 120; the last stage takes 100 and leaves 20. A stage index of 3 equals the
    // number of stages.
    EXPECT_EQ(player().getCurrentStage(), 3u);
    EXPECT_EQ(player().getEarnedStars(), 20u);
    EXPECT_TRUE(balance().isActCompleted());
    EXPECT_EQ(player().getCurrentAct(), 0u);

    // Another won level there clears the flag, pays the last stage's need once and sets it again.
    balance().completeLevel(0, 200, 2);
    EXPECT_EQ(player().getCurrentStage(), 3u);
    // 20 and 200 make 220, less a single payment of 100. The remaining 120 would cover another,
    // but the last stage is paid once per level.
    EXPECT_EQ(player().getEarnedStars(), 120u);
    EXPECT_TRUE(balance().isActCompleted());
}

// The stars a stage needs, no more, complete it; one star short leaves it waiting.
TEST_F(Progression, ExactlyTheStarsAStageNeedsCompleteIt)
{
    struct sCase
    {
        ULong earned, won;
        UInt stage;
        ULong left;
    };
    // 40 and 60 reach the need exactly and leave 0, while 40 and 59 stay at 99 in stage 0. 200
    // stars pay for two stages at once. None of the cases reaches the end of the three-stage act.
    const sCase cases[] = {{40, 60, 1, 0}, {40, 59, 0, 99}, {0, 200, 2, 0}, {0, 100, 1, 0}};
    start(progressionBalance(2, 3, 100));
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.earned << " + " << c.won);
        // The cases share one player, so the stage and the earned stars are set anew for each.
        player().setCurrentStage(0);
        player().setEarnedStars(c.earned);
        balance().completeLevel(0, c.won, 2);
        EXPECT_EQ(player().getCurrentStage(), c.stage);
        EXPECT_EQ(player().getEarnedStars(), c.left);
    }
}

TEST_F(Progression, AStageNeedingMoreThanIsLeftWaits)
{
    start(replaced(progressionBalance(1, 2, 100), "<Stage1 needStars=\"100\"/>", "<Stage1 needStars=\"200\"/>"));
    player().setEarnedStars(90);
    balance().completeLevel(0, 130, 2);
    // 220 stars pay 100 for stage 0. The 120 left are below the 200 that stage 1 needs, so they
    // are kept and not partly spent.
    EXPECT_EQ(player().getCurrentStage(), 1u);
    EXPECT_EQ(player().getEarnedStars(), 120u);
}

TEST_F(Progression, ClosingActsUnlocksColoursAndEndsTheStory)
{
    start(progressionBalance(5, 2, 100));
    for (UInt act = 1; act < 5; ++act)
    {
        SCOPED_TRACE(act);
        // Closing an act needs no won level before it. The next act starts at stage 0, and its
        // minDifficulty, equal to its index in this file, becomes the player's minimum and lifts
        // the difficulty with it.
        balance().completeAct();
        EXPECT_TRUE(player().getActComplete(act - 1));
        EXPECT_EQ(player().getCurrentAct(), act);
        EXPECT_EQ(player().getCurrentStage(), 0u);
        EXPECT_EQ(player().getMinDifficulty(), act);
        EXPECT_EQ(player().getDifficulty(), act);
        for (UInt colour = 0; colour < 6; ++colour)
        {
            // Colours 1, 2 and 4 are open from the beginning.
            const bool start = colour == 1 || colour == 2 || colour == 4;
            // Acts 1, 2 and 3 bring colours 0, 3 and 5; act 4 brings none.
            const bool opened = start || (colour == 0 && act >= 1) || (colour == 3 && act >= 2) ||
                                (colour == 5 && act >= 3);
            EXPECT_EQ(player().getItemAvailable(colour, 0), opened) << colour;
        }
    }
    EXPECT_FALSE(player().getStoryComplete());

    // The last act closed: the story is over and levels use the random stage of the last act.
    balance().completeAct();
    EXPECT_TRUE(player().getStoryComplete());
    // The act index now stands one past the last act, which is 4.
    EXPECT_EQ(player().getCurrentAct(), 5u);
    balance().randomStage = 1;
    // Comparing addresses shows that the very stage of the last act is returned, and that the
    // stage argument 0 gives way to randomStage.
    EXPECT_EQ(&balance().getStage(5, 0), &balance().getAct(4).stages[1]);
    balance().randomStage = -4; // a profile's value out of range stays inside the act
    EXPECT_EQ(&balance().getStage(5, 0), &balance().getAct(4).stages[0]);
}

TEST_F(Progression, CarriedStarsPayTheNewActsStages)
{
    start(progressionBalance(2, 3, 100));
    player().setEarnedStars(250);
    balance().completeAct();
    EXPECT_EQ(player().getCurrentAct(), 1u);
    // The 250 carried stars pay for two stages of 100 in the new act, which puts the player at
    // stage 2 with 50 left.
    EXPECT_EQ(player().getCurrentStage(), 2u);
    EXPECT_EQ(player().getEarnedStars(), 50u);
    EXPECT_TRUE(balance().isActCompleted());
}

// The expected kind is 0 for none, 1 locked, 2 binded1, 3 binded2 and 4 blocked. A false flag
// takes the locked or the blocked kind out of the choice.
struct sBlockerCase
{
    const char* probabilities; // the stage's four attributes
    Bool canLocked;
    Bool canBlocked;
    Int draw;
    UInt expected;
};

// A draw of 0 takes the first kind still possible and 32767 the last. With equal shares these are
// 1 and 4, or 2 and 3 when both flags are false. If all four probabilities are 0 there is nothing
// to choose and the result is 0.
const sBlockerCase blockerCases[] = {
    {"", true, true, 0, 1},
    {"", true, true, 32767, 4},
    {"", false, false, 0, 2},
    {"", false, false, 32767, 3},
    // A kind of probability 0 is never drawn.
    {"lockedProbability=\"0.5\" binded1Probability=\"0\" binded2Probability=\"0.5\" blockedProbability=\"0\"", true,
     true, 0, 1},
    {"lockedProbability=\"0.5\" binded1Probability=\"0\" binded2Probability=\"0.5\" blockedProbability=\"0\"", true,
     true, 32767, 3},
    {"lockedProbability=\"0.5\" binded1Probability=\"0\" binded2Probability=\"0.5\" blockedProbability=\"0\"", false,
     true, 0, 3},
    {"lockedProbability=\"0\" binded1Probability=\"0\" binded2Probability=\"0\" blockedProbability=\"0\"", true, true,
     0, 0},
};

// Each mark's bonus stars are its own, times the difficulty when the act says so (none at difficulty 0).
TEST_F(Progression, BonusStarsByMarkAndDifficulty)
{
    struct sCase
    {
        const char* multiply; // the attribute, or nothing
        ULong difficulty;
        ULong bronze, silver, gold;
    };
    // With the attribute at 1 and difficulty 3, the bonuses 4, 6 and 8 become 12, 18 and 24.
    // Without the attribute, or with it at 0, they stay as written.
    const sCase cases[] = {
        {"", 3, 4, 6, 8},
        {R"(multiBonusByDif="0")", 3, 4, 6, 8},
        {R"(multiBonusByDif="1")", 3, 12, 18, 24},
        {R"(multiBonusByDif="1")", 1, 4, 6, 8},
        {R"(multiBonusByDif="1")", 0, 0, 0, 0},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.multiply << " at " << c.difficulty);
        TearDown();
        // The plain mark values differ from the bonus values, 2 against 4 for bronze, so reading
        // the wrong attribute would show.
        start(replaced(progressionBalance(1, 1, 100), "<LevelStars/>",
                       std::string(R"(<LevelStars normal="1" bronze="2" silver="3" gold="5" normalBonus="9" )"
                                   R"(bronzeBonus="4" silverBonus="6" goldBonus="8" )") +
                           c.multiply + "/>"));
        player().setMinDifficulty(0);
        player().setDifficulty(c.difficulty);
        EXPECT_EQ(balance().getLevelBronzeBonusStars(), c.bronze);
        EXPECT_EQ(balance().getLevelSilverBonusStars(), c.silver);
        EXPECT_EQ(balance().getLevelGoldBonusStars(), c.gold);
    }
}

TEST_F(Progression, BlockerKindsFollowTheStagesProbabilities)
{
    for (const sBlockerCase& c : blockerCases)
    {
        SCOPED_TRACE(std::string(c.probabilities) + " draw " + std::to_string(c.draw));
        TearDown();
        // The whole stage element is replaced. An empty attribute text therefore leaves a bare
        // Stage0, whose four kinds share equally.
        start(replaced(progressionBalance(1, 1, 100), "<Stage0 needStars=\"100\"/>",
                       std::string("<Stage0 ") + c.probabilities + "/>"));
        // Seeded after start, so that nothing done while loading can use up the scripted draw.
        scriptNextDraw(c.draw);
        EXPECT_EQ(balance().getBlocker(c.canLocked, c.canBlocked), c.expected);
    }
}

TEST_F(Progression, TheAdjacentProbabilitiesGiveTheirOwnShares)
{
    start(replaced(progressionBalance(1, 1, 100), "<Stage0 needStars=\"100\"/>",
                   "<Stage0 lockedProbability=\"0.5\" binded1Probability=\"0\" binded2Probability=\"0.5\" "
                   "blockedProbability=\"0\"/>"));
    // Indexed by blocker kind, 0 to 4.
    int counts[5] = {};
    seedRandom(7);
    for (int i = 0; i < 2000; ++i)
        ++counts[balance().getBlocker(true, true)];
    EXPECT_EQ(counts[2] + counts[4] + counts[0], 0);
    // 2000 draws at one half give 1000 on average with a standard deviation of about 22, so a
    // tolerance of 100 is wide. The fixed seed makes the counts repeatable.
    EXPECT_NEAR(counts[1], 1000, 100);
    EXPECT_NEAR(counts[3], 1000, 100);
}

TEST_F(Progression, LevelSetUpAndScoresComeFromTheCurrentAct)
{
    std::string text = progressionBalance(1, 1, 100);
    text = replaced(text, "<Act0 minDifficulty=\"0\"", "<Act0 blockers=\"2\" blockersPerDifficulty=\"1.5\" minDifficulty=\"0\"");
    text = replaced(text, "<Stage0 needStars=\"100\"/>", "<Stage0 crystals=\"3\"/>");
    text = replaced(text, "<Time><T0 difficulty=\"0\"/></Time>",
                    "<Time><a difficulty=\"0\" gold=\"31\"/><b difficulty=\"2\" gold=\"32\"/><c difficulty=\"5\" gold=\"35\"/></Time>");
    // The first "<Level0/>" is the empty list under Match, because the upgrade levels are not
    // written as empty elements.
    text = replaced(text, "<Level0/>", "<Level0><Up0>10</Up0><Up1>20</Up1><Up2>30</Up2></Level0>");
    text = replaced(text, "<LongMatch min=\"4\" max=\"4\"><Length4>2</Length4></LongMatch>",
                    "<LongMatch min=\"4\" max=\"6\"><Length4>2</Length4><Length5>3</Length5><Length6>4</Length6></LongMatch>");
    text = replaced(text, "<ComboMatch/>", "<ComboMatch max=\"2\"><Combo1>5</Combo1><Combo2>9</Combo2></ComboMatch>");
    start(text);

    player().setDifficulty(3);
    EXPECT_EQ(balance().getCurrentBlockers(), 5.0f);
    // Three crystals divide the range from 0 to 1 into four equal parts, and their places are the
    // inner borders at 1/4, 2/4 and 3/4.
    EXPECT_EQ(balance().getCrystals(), (std::vector<Float>{0.25f, 0.5f, 0.75f}));

    // The record used is the last one whose difficulty is not above the player's: 3 lies between
    // the records for 2 and 5, so the one for 2 gives 32.
    EXPECT_EQ(balance().getGoldTime(), 32.0f);
    const std::pair<UInt, Float> times[] = {{0, 31.0f}, {1, 31.0f}, {3, 32.0f}, {7, 35.0f}};
    for (const auto& [difficulty, gold] : times)
        EXPECT_EQ(balance().getRoundTimes(difficulty).gold, gold) << difficulty;

    // The arguments are the level and the upgrade. An upgrade past the end of the list, 7 with
    // three entries, takes the last one, 30.
    EXPECT_EQ(balance().getMatchScore(0, 7), 30u);
    EXPECT_EQ(balance().getMatchScore(0, 1), 20u);
    EXPECT_EQ(balance().getMatchScore(1, 0), 0u); // an empty list
    // A length below the minimum of 4 gives 1, and one above the maximum of 6 takes the value for
    // 6.
    EXPECT_EQ(balance().getLongMatchScore(3), 1.0f);
    EXPECT_EQ(balance().getLongMatchScore(5), 3.0f);
    EXPECT_EQ(balance().getLongMatchScore(9), 4.0f);
    EXPECT_EQ(balance().getComboMatchScore(0), 0u);
    EXPECT_EQ(balance().getComboMatchScore(2), 9u);
    // A combo above the highest listed takes the last score.
    EXPECT_EQ(balance().getComboMatchScore(5), 9u);
    // The argument uses the same numbering as the drawn blocker kinds, so 4 reads the Blocked
    // entry, 5.
    EXPECT_EQ(balance().getUnblockScore(4), 5u);
}

TEST(BalanceRound, TimesAboveEveryRecordTakeTheFirst)
{
    TestSupport::cDataFolder folder;
    folder.data("Balance.xml", replaced(progressionBalance(1, 1, 100), "<Time><T0 difficulty=\"0\"/></Time>",
                                        "<Time><a difficulty=\"2\" gold=\"32\"/><b difficulty=\"5\" gold=\"35\"/></Time>"));
    folder.start();
    cBalance balance;
    // No record starts at or below difficulty 0, so the first one in order, for difficulty 2, is
    // used.
    EXPECT_EQ(balance.getRoundTimes(0).gold, 32.0f);
    EXPECT_EQ(balance.getCurrentDifficulty(), 0u); // no player
    // The act's minimum of 0 plus its range of 2; this needs no player.
    EXPECT_EQ(balance.getActMaximumDifficulty(), 2u);
}
} // namespace
