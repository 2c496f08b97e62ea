/*
 * Checks how cBalance reads "Balance.xml": the defaults that stand in for absent attributes, the
 * message that refuses a faulty file, and the shape of the shipped data. The fixture writes a text
 * into a data folder, starts the folder and then constructs the balance, which finds the file by
 * itself. The table of faults takes a shorter path: it parses a text in memory and hands the
 * document to loadXML on a balance that already exists. The texts are the minimal file with small
 * replacements, so a test shows just what differs from it.
 */
#include "src/Common/Balance.h"

#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "tests/unit/src/Common/BalanceFiles.h"
#include "tests/unit/support/DataFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Engine;
using TestSupport::minimalBalance;
using TestSupport::replaced;

namespace
{
// Text that is not well formed is recorded as a failure with the parser's error, but the document
// is still returned, because a fatal gtest assertion cannot leave a function that returns a value.
std::unique_ptr<cXML> parse(const std::string& _text)
{
    auto document = std::make_unique<cXML>();
    String error;
    EXPECT_TRUE(cXML::readFromMemory(error, document.get(), reinterpret_cast<const Byte*>(_text.data()),
                                     _text.size()))
        << error;
    return document;
}

/// The first line of the error a load throws (the trace adds the functions below it); empty on success.
std::string loadError(cBalance& _balance, const std::string& _text)
{
    // The document is owned here, so it outlives the loadXML call that reads it through a raw
    // pointer.
    std::unique_ptr<cXML> document = parse(_text);
    try
    {
        _balance.loadXML(document.get());
    }
    catch (const cString& e)
    {
        // With no newline in the message, find gives npos and substr returns the whole text.
        return e.substr(0, e.find('\n'));
    }
    return "";
}

// Holds the data folder and the balance made from it. A test that constructs its own cBalance
// leaves m_balance null, and the teardown copes with that.
class BalanceFile : public ::testing::Test
{
protected:
    /// Builds the balance from _text as "Balance.xml" through the resource manager.
    cBalance& load(const std::string& _text)
    {
        // The order matters: the file has to be in the folder before the folder starts, and the
        // folder has to be running before the constructor looks for the file.
        m_folder.data("Balance.xml", _text);
        m_folder.start();
        m_balance = std::make_unique<cBalance>();
        return *m_balance;
    }
    void TearDown() override
    {
        // The balance goes while the folder it was loaded from is still running.
        m_balance.reset();
        m_folder.stop();
    }

    // Declared before the balance, so that it is destroyed after it.
    TestSupport::cDataFolder m_folder;
    std::unique_ptr<cBalance> m_balance;
};

TEST_F(BalanceFile, AbsentValuesKeepTheirDefaults)
{
    // The calls run from the inside out: Time, then DefaultItem, then the upgrades. The last one
    // matches the first level 0 that holds an upgrade, which is under Color0, so the other colours
    // keep their single step.
    const std::string text = replaced(
        replaced(replaced(minimalBalance(), "<Time><T0 difficulty=\"0\"/></Time>",
                          "<Time><b difficulty=\"2\" gold=\"40\"/><a difficulty=\"2\" gold=\"50\"/>"
                          "<c difficulty=\"1\" gold=\"25\"/><d difficulty=\"0\"/></Time>"),
                 "<DefaultItem/>", "<DefaultItem EyesCloseDelay=\"3;6\"/>"),
        "<Level0><Upgrade0/></Level0>", "<Level0 MaxUpgrade=\"1\"><Upgrade0/><Upgrade1 Price=\"7\"/></Level0>");
    cBalance& balance = load(text);

    EXPECT_TRUE(balance.AutoComboEnable);
    EXPECT_FALSE(balance.MultiplyStarsBonusByDif);
    EXPECT_EQ(balance.time, 0.0f);
    EXPECT_EQ(balance.TimePerHeart, 0.0f);
    EXPECT_EQ(balance.TonusCost, 0u);
    EXPECT_EQ(balance.OnTellAFriend, 0u);
    EXPECT_EQ(balance.OnSubscribe, 0u);
    EXPECT_EQ(balance.MovingSpeed, 600.0f);
    // The attribute "3;6" is one text that fills both parts of the pair.
    EXPECT_EQ(balance.EyesCloseDelay.x, 3.0f);
    EXPECT_EQ(balance.EyesCloseDelay.y, 6.0f);
    EXPECT_EQ(balance.StartHeartsCount, 3u);
    EXPECT_EQ(balance.HeartsCount, 5u);

    const sAct& act = balance.getAct(0);
    EXPECT_EQ(act.StarsPerHearts, 1u);
    EXPECT_EQ(act.stars.gold, 0u);
    EXPECT_EQ(act.bonusScores.gold, 0u);
    // Both multipliers are written in the minimal file as 1 and 2, so these two lines check values
    // that were read, not defaults.
    EXPECT_EQ(act.FreeMultiplier, 1.0f);
    EXPECT_EQ(act.BlockedMultiplier, 2.0f);
    // A ComboMatch without combos still gives a list of one zero, the score for combo 0.
    EXPECT_EQ(act.comboScores, std::vector<ULong>{0});
    EXPECT_EQ(act.match, 3u);
    EXPECT_EQ(act.upgrade1, 3u);
    EXPECT_EQ(act.upgrade2, 4u);

    const sStage& stage = balance.getStage(0, 0);
    // needStars comes from the file; the winScores below it is a default.
    EXPECT_EQ(stage.needStars, 100u);
    EXPECT_EQ(stage.winScores, 1000u);
    // The thresholds are running sums of the four blocker probabilities. With none given each kind
    // has 0.25, which adds up to 0.25, 0.5, 0.75 and 1.
    EXPECT_EQ(stage.thresholds, (std::array<Float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));

    // Sorted by difficulty, equal difficulties in name order; start follows gold when absent.
    ASSERT_EQ(act.roundTimes.size(), 4u);
    // This is record d, which has difficulty 0 and no gold of its own, so it shows the default of
    // 30.
    EXPECT_EQ(act.roundTimes[0].gold, 30.0f);
    EXPECT_EQ(act.roundTimes[0].start, 30.0f);
    EXPECT_EQ(act.roundTimes[1].start, 25.0f);
    // Records a and b share difficulty 2. The file has b first, yet a with 50 comes before b with
    // 40.
    EXPECT_EQ(act.roundTimes[2].gold, 50.0f);
    EXPECT_EQ(act.roundTimes[3].gold, 40.0f);

    // The result is the highest upgrade index, not a count: MaxUpgrade 1 goes with Upgrade0 and
    // Upgrade1, and a level with Upgrade0 alone gives 0.
    EXPECT_EQ(balance.getMaxUpgrade(0, 0), 1u);
    EXPECT_EQ(balance.getUpgrade(0, 0, 1).Price, 7u);
    EXPECT_EQ(balance.getMaxUpgrade(5, 2), 0u);
}

TEST_F(BalanceFile, ExtraActsAndProbabilitiesThatSumToOneLoad)
{
    // The running sums are 0.5, 0.75, 0.875 and 1. These are exact in binary, so the floats can be
    // compared for equality, and a sum of exactly 1 is accepted.
    std::string text = replaced(minimalBalance(), "<Stage0 needStars=\"100\"/>",
                                "<Stage0 lockedProbability=\"0.5\" binded1Probability=\"0.25\" "
                                "binded2Probability=\"0.125\" blockedProbability=\"0.125\"/>");
    // The added act is empty and would be refused if it were read. The count stays 1, so the load
    // stops before it.
    text = replaced(text, "</Acts>", "<Act1/></Acts>");
    cBalance& balance = load(text);
    EXPECT_EQ(balance.getActsCount(), 1u);
    EXPECT_EQ(balance.getStage(0, 0).thresholds, (std::array<Float, 4>{0.5f, 0.75f, 0.875f, 1.0f}));
}

// A row is applied to a fresh minimal file, and the error is compared with the whole first line of
// the message.
struct sErrorCase
{
    const char* from; // one change to the minimal file: _from becomes _to, or the element _from is
    const char* to;   // renamed when _to is null
    const char* error;
};

const sErrorCase errorCases[] = {
    {"<TimePack/>", "", "TimePack not found!"},
    {"<DefaultItem/>", "", "DefaultItem not found!"},
    {"<Hearts/>", "", "Hearts not found!"},
    {"Acts", nullptr, "Acts not found!"},
    {"<Acts count=\"1\">", "<Acts count=\"2\">", "Act1 not found!"},
    {"<Acts count=\"1\">", "<Acts>", "Acts: count is 0!"},
    {"Stages", nullptr, "Stages not found!"},
    {"<Stages count=\"1\">", "<Stages count=\"2\">", "Stage1 not found!"},
    {"<Stages count=\"1\">", "<Stages count=\"0\">", "Stages of act 0: count is 0!"},
    {"<Stage0 needStars=\"100\"/>",
     "<Stage0 lockedProbability=\"0.5\" binded1Probability=\"0.5\" binded2Probability=\"0.25\"/>",
     "Stage0: Incorrect blockers probabilities (sum > 1)!"},
    {"<Stage0 needStars=\"100\"/>",
     "<Stage0 lockedProbability=\"-1\" binded1Probability=\"0\" binded2Probability=\"0\" blockedProbability=\"0\"/>",
     "Stage0: Incorrect blockers probabilities (sum < 0)!"},
    {"<Stage0 needStars=\"100\"/>", "<Stage0 winScores=\"0\"/>", "Stage0 of act 0: winScores must be above 0!"},
    {"<LevelStars/>", "", "LevelStars not found!"},
    {"<LevelScores/>", "", "LevelScores not found!"},
    {"<Time><T0 difficulty=\"0\"/></Time>", "", "Time not found!"},
    {"<Time><T0 difficulty=\"0\"/></Time>", "<Time/>", "Time for act 0 is emplty!"},
    {"<T0 difficulty=\"0\"/>", "<T0 bronze=\"0\"/>", "Time for act 0: T0 needs 0 < bronze < silver < gold!"},
    {"<T0 difficulty=\"0\"/>", "<T0 silver=\"5\"/>", "Time for act 0: T0 needs 0 < bronze < silver < gold!"},
    {"<T0 difficulty=\"0\"/>", "<T0 gold=\"20\"/>", "Time for act 0: T0 needs 0 < bronze < silver < gold!"},
    {"<T0 difficulty=\"0\"/>", "<T0 start=\"0\"/>", "Time for act 0: T0 needs a start above 0!"},
    {"ItemScores", nullptr, "ItemScores not found!"},
    {"<Crystal>5</Crystal>", "", "Crystal not found!"},
    {"<ForceCrystalWeight>0.5</ForceCrystalWeight>", "", "ForceCrystalWeight not found!"},
    {"<FreeMultiplier>1</FreeMultiplier>", "", "FreeMultiplier not found!"},
    {"<BlockedMultiplier>2</BlockedMultiplier>", "", "BlockedMultiplier not found!"},
    {"Match", nullptr, "Match not found!"},
    {"<Level2/></Match>", "</Match>", "Level2 not found!"},
    {"<Level1/>", "<Level1><Up0>1</Up0><Up2>3</Up2></Level1>", "Up1 not found!"},
    {"Blockers", nullptr, "Blockers not found!"},
    {"<Free>1</Free>", "", "Blockers:Free not found!"},
    {"<Locked>2</Locked>", "", "Blockers:Locked not found!"},
    {"<Binded1>3</Binded1>", "", "Blockers:Binded1 not found!"},
    {"<Binded2>4</Binded2>", "", "Blockers:Binded2 not found!"},
    {"<Blocked>5</Blocked>", "", "Blockers:Blocked not found!"},
    {"LongMatch", nullptr, "LongMatch not found!"},
    {"max=\"4\"><Length4>", "max=\"6\"><Length4>", "Length5 not found!"},
    {"<LongMatch min=\"4\"", "<LongMatch min=\"5\"", "LongMatch for act 0: min 5 is above max 4!"},
    {"<ComboMatch/>", "", "ComboMatch not found!"},
    {"<ComboMatch/>", "<ComboMatch max=\"2\"><Combo1>5</Combo1></ComboMatch>", "Combo2 not found!"},
    {"<MatchLength/>", "", "MatchLength not found!"},
    {"Upgrades", nullptr, "Upgrades not found!"},
    {"Color5", nullptr, "Color5 not found!"},
    {"<Level1><Upgrade0/></Level1>", "", "Level1 not found!"},
    {"<Level0><Upgrade0/></Level0>", "<Level0 MaxUpgrade=\"4294967295\"><Upgrade0/></Level0>", "Upgrade1 not found!"},
};

TEST_F(BalanceFile, EachFaultRefusesTheLoadWithItsText)
{
    // One balance takes all the rows in turn, so a refused load must leave it able to load again
    // and to report the next fault.
    cBalance& balance = load(minimalBalance());
    for (const sErrorCase& c : errorCases)
    {
        SCOPED_TRACE(c.error);
        const std::string from = c.from;
        std::string text = minimalBalance();
        if (c.to)
            text = replaced(text, from, c.to);
        else
        {
            // The name is searched with the character that ends it, so that "Match" finds
            // "<Match>" and not "<MatchLength/>". The form with a space serves elements with
            // attributes, such as "<Acts count".
            const std::string open = text.find("<" + from + " ") != std::string::npos ? "<" + from + " " : "<" + from + ">";
            // The opening and closing tags are renamed together, "<Match>" to "<NotMatch>", which
            // keeps the text well formed: the parser accepts it and loadXML is the one to miss the
            // element.
            text = replaced(text, open, "<Not" + open.substr(1));
            text = replaced(text, "</" + from + ">", "</Not" + from + ">");
        }
        EXPECT_EQ(loadError(balance, text), c.error);
    }
}

TEST_F(BalanceFile, AFaultyFileLeavesNoBalance)
{
    m_folder.data("Balance.xml", replaced(minimalBalance(), "<Hearts/>", ""));
    m_folder.start();
    try
    {
        cBalance balance;
        FAIL() << "loaded";
    }
    catch (const cString& e)
    {
        // The whole text is compared here: the message, then the functions it passed through,
        // innermost first.
        EXPECT_EQ(e, "Hearts not found!\nvoid cBalance::loadXML(iXML* xml_doc)\ncBalance::cBalance()");
    }
    // A constructor that throws does not run its class's destructor, so the instance pointer must
    // not be left set by the failed construction.
    EXPECT_EQ(cBalance::getInstance(), nullptr);
}

TEST_F(BalanceFile, RandomStageCoversTheLastActsStages)
{
    cBalance& balance = load(TestSupport::progressionBalance(2, 5, 100));
    // The 199 seeds make the draws differ but repeatable. The drawn stage has to lie in 0 to 4 and
    // must also be stored in randomStage, which getStage uses once the story is over.
    for (UInt seed = 1; seed < 200; ++seed)
    {
        seedRandom(seed);
        const Int stage = balance.pickRandomStage();
        EXPECT_GE(stage, 0);
        EXPECT_LT(stage, 5);
        EXPECT_EQ(balance.randomStage, stage);
    }
}

// The sample data the game ships must load and hold the shape the levels and the shop rely on.
TEST(BalanceSample, TheShippedFileLoads)
{
    TestSupport::cDataFolder folder;
    // The macro is a string literal, which the compiler joins with "/data".
    folder.startOn(SUNSTONES_SOURCE_DIR "/data");
    cBalance balance;
    EXPECT_EQ(balance.getActsCount(), 4u);
    for (UInt act = 0; act < 4; ++act)
    {
        EXPECT_GE(balance.getAct(act).stages.size(), 2u);
        EXPECT_LE(balance.getAct(act).stages.size(), 3u);
    }
    // A maximum above 0 means that the level offers at least one step beyond Upgrade0.
    for (UInt colour = 0; colour < 6; ++colour)
        for (UInt level = 0; level < 3; ++level)
            EXPECT_GT(balance.getMaxUpgrade(colour, level), 0u);
}
} // namespace
