/*
 * Exercises the item logic of the board without drawing anything. Rows of text are turned into
 * items on a cell table, and the tests then ask those items for matches, possible moves and the
 * effects of their destruction. A spy takes the place of the rules: tests change its fields
 * between calls and read back the actions it recorded. Tests of special items also build a matcher
 * from XML first, because the patterns those items use come from there.
 */
#include "src/Game/Board/Items/BasicItem.h"

#include "src/Game/Board/CellTable.h"
#include "src/Game/Board/Matcher.h"
#include "src/Game/Board/Matches/BasicMatch.h"
#include "tests/unit/src/Game/Board/BoardText.h"

#include <gtest/gtest.h>

using BoardText::at;
using BoardText::colours;
using BoardText::make;
using Call = BoardText::cSpyRules::sCall;
using Dir = cBasicCell::eCellDirection;

namespace
{
struct ItemTest : testing::Test
{
    // The board objects may throw from their destructors; a test fixture may not.
    ~ItemTest() noexcept override {}
    // Declared before the table, so it is built first and destroyed last. Tests change its fields
    // after setRules and the items see the change at once, so it has to outlive the table.
    BoardText::cSpyRules rules;
    cCellTable table;
    ItemTest() { table.setRules(rules); }

    // The number of items the check from (col, row) reports, 0 when it finds no match.
    Engine::UInt matchFrom(Engine::UInt _col, Engine::UInt _row)
    {
        // The size is read only after a successful check, so whatever a failed search may have put
        // into the match still counts as 0.
        cBasicMatch match;
        return at(table, _col, _row)->checkMatch(&match) ? match.getSize() : 0;
    }
};

// One board and one question put to it. Cells in a row are separated by spaces; a digit is the
// colour, a dot an empty cell, and letters after the digit add states such as M for multicolour, L
// for locked, X for blocked. Columns and rows count from 0, with row 0 on top.
struct sCheckCase
{
    const char* name;
    std::vector<std::string> rows;
    Engine::UInt col, row;
    Engine::UInt found; // nodes of the match, 0 for none
};

TEST_F(ItemTest, CheckMatchFindsLinesAndCrossings)
{
    // The L and the cross pin down a difference. From (2, 0) the L gives 3, although its corner
    // also heads a column of three. From (1, 0) the cross gives 5: the column of three plus the
    // two other items of row 1.
    const sCheckCase cases[] = {
        {"three in a row from the left", {"1 1 1 2"}, 0, 0, 3},
        {"three in a row from the middle", {"1 1 1 2"}, 1, 0, 3},
        {"three in a column", {"4", "4", "4"}, 0, 2, 3},
        {"two are no match", {"1 1 2 1"}, 0, 0, 0},
        {"an empty cell breaks the line", {"1 1 . 1 1"}, 0, 0, 0},
        {"an L from its corner: both arms", {"1 1 1", "1 2 2", "1 2 2"}, 0, 0, 5},
        {"an L from an arm's far end: that arm only", {"1 1 1", "1 2 2", "1 2 2"}, 2, 0, 3},
        {"a cross from an arm's end reaches the crossing line", {". 3 .", "3 3 3", ". 3 ."}, 1, 0, 5},
        {"a line through the middle of a crossing line", {". 3 .", "3 3 3", ". 3 ."}, 0, 1, 5},
        {"colour, colour, multicolour: three", {"2 2 4M 5"}, 0, 0, 3},
        {"colour, multicolour, colour: stops after the multicolour item", {"2 4M 2 5"}, 0, 0, 0},
        {"the multicolour item joins only its own colour", {"4M 2 2 5"}, 0, 0, 0},
        {"a locked item never matches", {"1L 1 1"}, 0, 0, 0},
        {"nor does a line through a locked one", {"1 1L 1"}, 0, 0, 0},
        {"a blocked item stops the line", {"1 1 1X 1"}, 0, 0, 0},
        {"bound items match", {"1B 1D 1"}, 0, 0, 3},
        {"four in a row, longer length", {"0 0 0 0"}, 3, 0, 4},
    };
    for (const sCheckCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        make(table, c.rows);
        EXPECT_EQ(matchFrom(c.col, c.row), c.found);
        // Runs after failed searches too: a mark left by a search that found nothing would be just
        // as wrong as one left by a match.
        for (cBasicCell* cell : table.getCells())
        {
            if (cell->getItem())
            {
                EXPECT_FALSE(cell->getItem()->isMatching()) << "the search clears its marks";
            }
        }
    }
}

TEST_F(ItemTest, TheMatchLengthComesFromTheRules)
{
    // The length is read at check time: the same three items fail at 4 and pass at 2 without a
    // rebuild. A null match asks for yes or no alone.
    make(table, {"1 1 1 2"});
    rules.matchLength = 4;
    EXPECT_FALSE(at(table, 0, 0)->checkMatch(nullptr));
    rules.matchLength = 2;
    EXPECT_TRUE(at(table, 0, 0)->checkMatch(nullptr));
}

TEST_F(ItemTest, AnItemThatMayNotAutomatchMatchesOnlyOutsideTheSweep)
{
    // The suffix a bars the item from automatic matches. During the sweep the check from (1, 0)
    // fails as well, since only two usable items are left in the line.
    make(table, {"1a 1 1"});
    EXPECT_TRUE(at(table, 0, 0)->checkMatch(nullptr)) << "the player's swap checks it";
    rules.processing = true;
    EXPECT_FALSE(at(table, 0, 0)->checkMatch(nullptr));
    EXPECT_FALSE(at(table, 1, 0)->checkMatch(nullptr)) << "nor does the line through it count";
}

TEST_F(ItemTest, BoundItemsMatchButDoNotMove)
{
    make(table, {"1B 2"});
    EXPECT_TRUE(at(table, 0, 0)->isMatchable());
    EXPECT_FALSE(at(table, 0, 0)->isInterchangeable());
    EXPECT_TRUE(at(table, 1, 0)->isInterchangeable());
    at(table, 1, 0)->setMatched(true);
    EXPECT_FALSE(at(table, 1, 0)->isInterchangeable()) << "a matched item is no longer valid";
}

TEST_F(ItemTest, FindPossibleMatchNamesTheMoverAndLeavesTheBoardAsItWas)
{
    // Moving the 2 at (1, 1) up makes 2 2 2 in row 0; asked from the 1 at (1, 0) it is the partner that
    // makes the match.
    make(table, {"2 1 2", "0 2 3"});
    // Colours alone would miss an exchange of two equal items, so the cell and item pointers are
    // compared as well further down.
    const auto before = colours(table);
    cBasicItem* one = at(table, 1, 0);
    cBasicItem* two = at(table, 1, 1);

    cBasicItem::sPossibleMove move;
    ASSERT_TRUE(one->findPossibleMatch(move));
    EXPECT_EQ(move.first, two);
    EXPECT_EQ(move.second, one);
    EXPECT_EQ(colours(table), before);
    EXPECT_EQ(one->getCell(), table.getCell(1, 0));
    EXPECT_EQ(table.getCell(1, 1)->getItem(), two);

    // The move is input and output at once: the colour filters who may start, first and second
    // receive the answer. Resetting it drops the earlier answer.
    move = {};
    move.color = cBasicItem::eItemColor(2);
    EXPECT_FALSE(one->findPossibleMatch(move)) << "only items of the colour asked for start a move";
    ASSERT_TRUE(two->findPossibleMatch(move));
    EXPECT_EQ(move.first, two);
}

TEST_F(ItemTest, ACopyIsOffTheBoardAndOutlivesItsSource)
{
    make(table, {"3u2 1"});
    cBasicItem* source = at(table, 0, 0);
    source->setMulticolor(true);
    cBasicItem copy(*source);
    EXPECT_EQ(copy.getCell(), nullptr);
    EXPECT_EQ(copy.getUpgrade(), 2u);
    EXPECT_TRUE(copy.isMulticolor());
    source->destroy();
    EXPECT_EQ(table.getCell(0, 0)->getItem(), nullptr);
    EXPECT_EQ(copy.getColor(), 3u);
}

TEST_F(ItemTest, ToStringListsEveryField)
{
    make(table, {"2^M 1"});
    EXPECT_EQ(at(table, 0, 0)->_toString(), "Clr: 2, Lvl: 1, Prz: 0, Blk: 0, Upg: 0, Multi: 1, M-ing: 0, M-ed: 0, "
                                             "Valid: 1, Auto-m: 1, Idle: 1, M-able: 1, I-able: 1");
}

// The text of the item put in the middle of the board, and the calls its destruction must record,
// in order. An empty list means no action.
struct sDestroyCase
{
    const char* name;
    const char* special;
    std::vector<Call> calls;
};

TEST_F(ItemTest, TopLevelSpecialsRunTheirSilentActionBeforeTheyGo)
{
    const auto settings = BoardText::parseXML(
        "<Matches><SpecMatches><BombPatterns><P><p Point='1,0'/></P><P><p Point='1,0'/><p Point='0,1'/></P>"
        "</BombPatterns><ExtinguisherPatterns><P><p Point='1,0'/></P></ExtinguisherPatterns></SpecMatches></Matches>");
    // Not mentioned again, yet the patterns expected below are those of its XML, so it must exist
    // while the items are destroyed. The last number of a call equals the points in the pattern:
    // upgrade 1 picks the second one, with 2 points.
    cMatcher matcher(settings.get());
    rules.runActions = false;
    const sDestroyCase cases[] = {
        {"extinguisher", "3^^", {{"extinguish", {1, 1}, Dir::NoDirection, 1}}},
        {"bomb of upgrade 1", "4^^u1", {{"bomb", {1, 1}, Dir::NoDirection, 2}}},
        {"bomb past the listed upgrades: the last pattern", "4^^u7", {{"bomb", {1, 1}, Dir::NoDirection, 2}}},
        {"lightning", "5^^", {{"cross", {1, 1}, Dir::NoDirection, 0}}},
        {"level 1 bomb: nothing", "4^", {}},
        {"level 2 of another colour: nothing", "2^^", {}},
    };
    for (const sDestroyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        rules.calls.clear();
        make(table, {"0 1 2", std::string("3 ") + c.special + " 4", "5 0 1"});
        at(table, 1, 1)->destroy();
        EXPECT_EQ(rules.calls, c.calls);
        EXPECT_EQ(at(table, 1, 1), nullptr);
    }
}

TEST_F(ItemTest, ExtinguisherRecoloursPlainColourFourItemsInPlace)
{
    const auto settings = BoardText::parseXML("<Matches><SpecMatches><ExtinguisherPatterns><P ForAll='1'/>"
                                              "</ExtinguisherPatterns></SpecMatches></Matches>");
    cMatcher matcher(settings.get());
    make(table, {"4 4^ 3^^", "4L 1 4"});
    at(table, 2, 0)->destroy();
    // The three level 0 items of colour 4 turn to colour 0, the locked one included. The level 1
    // item at (1, 0) keeps its 4.
    EXPECT_EQ(colours(table), (std::vector<std::string>{"0 4 .", "0 1 0"}));
    EXPECT_EQ(at(table, 0, 1)->getBlock(), cBasicItem::Locked) << "level, prize and block stay";
}

// Fault: a special destroyed directly stayed valid while its own action ran, so two bombs in each
// other's reach, or a pattern holding its own centre, destroyed each other without end.
TEST_F(ItemTest, SpecialsInEachOthersReachEndTheirChain)
{
    const auto settings = BoardText::parseXML(
        "<Matches><SpecMatches><BombPatterns><P><p Point='0,0'/><p Point='1,0'/><p Point='-1,0'/></P>"
        "</BombPatterns></SpecMatches></Matches>");
    cMatcher matcher(settings.get());
    // The first bomb reaches the second, whose pattern covers the first again and the lightning at
    // (2, 0). The cross then clears the rest of row 0 and (2, 1), which makes three calls.
    make(table, {"4^^ 4^^ 5^^ 1", "2 3 1 2"});
    at(table, 0, 0)->destroy();
    EXPECT_EQ(colours(table), (std::vector<std::string>{". . . .", "2 3 . 2"}))
        << "bomb, bomb, then the lightning's cross";
    ASSERT_EQ(rules.calls.size(), 3u);
    EXPECT_EQ(rules.calls[2].action, "cross");
}
} // namespace
