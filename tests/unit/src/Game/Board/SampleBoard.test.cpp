// The board's rules on the sample data, loaded through the engine as the game loads it.
#include "src/Game/Board/Matcher.h"

#include "src/Common/Balance.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/CellTable.h"
#include "tests/unit/src/Game/Board/BoardCycle.h"
#include "tests/unit/support/EngineHarness.h"

#include "engine/base/Random.h"
#include "engine/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string, not an error here.
std::string sampleBoardFile(const std::string& _name)
{
    std::ifstream file(std::filesystem::path(SUNSTONES_SOURCE_DIR) / "data" / _name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Hands the sample files to the harness before it starts, so every test body runs with the engine
// up and the data in place.
struct SampleBoard : testing::Test
{
    TestSupport::cEngineHarness harness;
    SampleBoard()
    {
        for (const char* name : {"Game/Board/Matches.xml", "sys/strings.xml", "Balance.xml"})
            harness.data(name, sampleBoardFile(name));
        harness.start();
    }
};

TEST_F(SampleBoard, MatchesXmlGivesEveryListAndPrototype)
{
    // Built without a settings node, unlike the matchers of the hand-written cases, so its values
    // come from the sample file.
    cMatcher matcher;
    EXPECT_EQ(matcher.getBombMatchLength(), 4u);
    EXPECT_EQ(matcher.getLineLightningMatchLength(), 5u);
    EXPECT_EQ(matcher.getCrossLightningMatchLength(), 5u);
    EXPECT_EQ(matcher.getMatchBombPattern().getPoints().size(), 4u);
    // One pattern for each upgrade step 0 to 2: a step past them would take the last one.
    for (Engine::UInt step = 0; step < 3; ++step)
    {
        SCOPED_TRACE(step);
        EXPECT_FALSE(matcher.getBombPattern(step).getPoints().empty());
        EXPECT_FALSE(matcher.getFrogPattern(step).getPoints().empty());
    }
    // Compares addresses, not contents: steps 1 and 2 must each have a pattern of their own, so
    // step 1 is not already falling back to the last one.
    EXPECT_NE(&matcher.getBombPattern(1), &matcher.getBombPattern(2));
    EXPECT_TRUE(matcher.getExtinguisherPattern(2).isForAll());

    ASSERT_EQ(matcher.getComboStrings().size(), 5u);
    EXPECT_TRUE(matcher.getComboStrings().back().isLast);
    // Asks with 9 against a list of five strings; a string still has to come back.
    const auto* text = cMatcher::chooseScoreString(matcher.getComboStrings(), 9);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(cMatcher::scoreText(*text, 120).find(L"120"), std::wstring::npos) << "the caption comes from the string table";
    ASSERT_EQ(matcher.getSingleStrings().size(), 2u);
    EXPECT_EQ(cMatcher::scoreText(matcher.getSingleStrings()[0], 15), L"+15");

    // Looks the match prototypes up by id in the document itself, since the matcher's getters
    // above don't cover them. The pointer comes from the resource manager and is not deleted here.
    Engine::iXML* document = Engine::cResourceManager::getInstance()->getXML(cMatcher::FILE_NAME);
    Engine::iXML* node = nullptr;
    for (const char* id : {"TypicalMatch0", "TypicalMatch1", "TypicalMatch2", "TypicalMatch3", "TypicalMatch4",
                           "TypicalMatch5", "DragonMatch", "ElectroSnakeMatch"})
        EXPECT_TRUE(document->get(id, node)) << id;
}

TEST_F(SampleBoard, ABoardSettlesOnTheSampleRules)
{
    // The game's own rules: no test rules bound anywhere, the balance read as the game reads it.
    cBalance balance;
    cMatcher matcher;
    const cBoardRules& rules = cBoardRules::standard();
    // The standard rules must answer with the same numbers as the balance, so these checks hold
    // whatever values the sample file is given.
    EXPECT_EQ(rules.getMatchLength(), balance.getMatchLengthForMatch());
    EXPECT_EQ(rules.getMatchScore(1, 2), balance.getMatchScore(1, 2));
    EXPECT_FLOAT_EQ(rules.getLongMatchScore(5), balance.getLongMatchScore(5));
    EXPECT_EQ(rules.getComboMatchScore(2), balance.getComboMatchScore(2));
    EXPECT_EQ(rules.isAutoComboEnabled(), balance.AutoComboEnable);
    const BoardCycle::sMix mix{6, 800, 800};
    for (Engine::UInt seed = 1; seed <= 10; ++seed)
    {
        SCOPED_TRACE(seed);
        // Seeding before the table is filled makes each round repeatable: a failure names its seed
        // through the trace, and that seed alone brings the same board back.
        Engine::seedRandom(seed);
        cCellTable table;
        table.generateTable(9, 9);
        BoardCycle::randomFill(table, mix);
        // A result below the limit of 500 means the board came to rest by itself and was not cut
        // off. The check after it confirms that no match is left on the settled board.
        EXPECT_LT(BoardCycle::settle(table, matcher, mix, 500), 500u);
        EXPECT_FALSE(table.checkMatches());
    }
}
} // namespace
