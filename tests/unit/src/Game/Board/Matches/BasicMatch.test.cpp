/*
 * Builds matches by hand or by searching a text board, runs analyze() and checks the corner, main
 * item and colours that come out, then which special action match() fires. Nodes go in before the
 * arcs that join them, and analyze() comes before any query about the corner. A match made with
 * new ends in realise(), cancel() or match(), and the tests do not touch it afterwards.
 */
#include "src/Game/Board/Matches/BasicMatch.h"

#include "src/Game/Board/Matcher.h"
#include "tests/unit/src/Game/Board/BoardText.h"

#include <gtest/gtest.h>

using BoardText::at;
using BoardText::make;
using Dir = cBasicCell::eCellDirection;
using Call = BoardText::cSpyRules::sCall;

namespace
{
// Takes plain numbers so that the tables below can list colours and levels. The item is in no
// cell, so the calling test has to delete it.
cBasicItem* item(int _colour, int _level = 0)
{
    return new cBasicItem(cBasicItem::eItemColor(_colour), cBasicItem::eItemLevel(_level));
}

// Three items a - b - c with the arcs' directions given; b is the middle.
struct sShape
{
    const char* name;
    Dir first;  // a to b
    Dir second; // b to c
    int levelA, levelB, levelC;
    // When true, b is also the expected corner item; when false, getCornerItem() has to be null.
    bool corner;
};

TEST(BasicMatch, FindsCornersOnlyWhereTheLineBends)
{
    // The second row has two different directions yet no corner: both arcs leave b, one backwards
    // and one forwards, so they lie on one line. The last two rows have the same bend as the plain
    // L, and a level above 0 on b or on a is enough to lose the corner.
    const sShape shapes[] = {
        {"line searched from one end", Dir::NextColumn, Dir::NextColumn, 0, 0, 0, false},
        {"line searched outwards from its middle", Dir::PrevColumn, Dir::NextColumn, 0, 0, 0, false},
        {"L", Dir::NextColumn, Dir::NextRow, 0, 0, 0, true},
        {"L bent at an upgraded colour-0 item", Dir::NextColumn, Dir::NextRow, 0, 1, 0, false},
        {"L with an upgraded colour-0 arm", Dir::NextColumn, Dir::NextRow, 2, 0, 0, false},
    };
    for (const sShape& s : shapes)
    {
        SCOPED_TRACE(s.name);
        cBasicItem* a = item(0, s.levelA);
        cBasicItem* b = item(0, s.levelB);
        cBasicItem* c = item(0, s.levelC);
        auto* match = new cBasicMatch;
        match->addNode(a);
        match->addNode(b);
        match->addNode(c);
        if (s.first == Dir::PrevColumn)
            match->addArc(b, a, s.first); // outwards from b
        else
            match->addArc(a, b, s.first);
        match->addArc(b, c, s.second);
        match->analyze();
        EXPECT_EQ(match->isCorner(), s.corner);
        EXPECT_EQ(match->getCornerItem(), s.corner ? b : nullptr);
        EXPECT_TRUE(a->isMatched() && b->isMatched() && c->isMatched());
        // The flags are checked before this call, and the items are deleted only after it, since
        // the match holds pointers to them.
        match->realise();
        for (cBasicItem* i : {a, b, c})
            delete i;
    }
}

TEST(BasicMatch, ThreeNeighboursMakeACornerWhateverTheColoursAndLevels)
{
    cBasicItem* centre = item(0, 2);
    cBasicItem* arms[3] = {item(0, 1), item(1), item(2)};
    cBasicMatch match;
    // An arm goes in first and so starts as the main item; finding the centre there later proves
    // that analyze() moved it. The loop below offers this arm a second time.
    match.addNode(arms[0]);
    match.addNode(centre);
    for (cBasicItem* arm : arms)
        match.addNode(arm);
    match.addArc(arms[0], centre, Dir::NextColumn);
    match.addArc(centre, arms[1], Dir::NextColumn);
    match.addArc(centre, arms[2], Dir::NextRow);
    match.analyze();
    EXPECT_TRUE(match.isCorner());
    EXPECT_EQ(match.getMainItem(), centre) << "a sweep's match moves its main item to the corner";
    EXPECT_EQ(match.getMatchColor(), 0u) << "the colour of the main item";
    // The match colour is the main item's alone, while this set gathers the colours of all four
    // items: 0 from the centre and the first arm, 1 and 2 from the others.
    EXPECT_EQ(match.getColors(), (cBasicMatch::COLORS{cBasicItem::eItemColor(0), cBasicItem::eItemColor(1),
                                                      cBasicItem::eItemColor(2)}));
    EXPECT_TRUE(match.hasColor(cBasicItem::eItemColor(2))) << "one item of the colour is enough";
    EXPECT_FALSE(match.hasColor(cBasicItem::eItemColor(3)));
    delete centre;
    for (cBasicItem* arm : arms)
        delete arm;
}

TEST(BasicMatch, EmptyMatchHasNoColourAndNoCorner)
{
    cBasicMatch match;
    match.analyze();
    EXPECT_EQ(match.getMatchColor(), cBasicItem::AnyColor);
    EXPECT_TRUE(match.getColors().empty());
    EXPECT_FALSE(match.isCorner());
}

// An L of five from two searches that start at the ends of its arms, so that the corner is not the first node.
cBasicMatch* lFromItsEnds(cCellTable& _table)
{
    auto* match = new cBasicMatch;
    // Starts at the right end of the top row, which makes that item the first node; the second
    // search starts at the foot of the left column.
    at(_table, 2, 0)->checkMatch(match);
    at(_table, 0, 2)->checkMatch(match);
    return match;
}

TEST(BasicMatch, AMoveMatchKeepsItsMainItemWhereThePlayerMovedIt)
{
    BoardText::cSpyRules rules;
    cCellTable table;
    table.setRules(rules);
    make(table, {"1 1 1", "1 . .", "1 . ."});
    for (Engine::Bool move : {true, false})
    {
        SCOPED_TRACE(move ? "move" : "sweep");
        cBasicMatch* match = lFromItsEnds(table);
        // The item at (0,0) belongs to both arms and counts once: 3 + 3 - 1 = 5.
        ASSERT_EQ(match->getSize(), 5u);
        match->setMoveMatch(move);
        match->analyze();
        EXPECT_TRUE(match->isCorner());
        // A move keeps the first node, at the end of the arm, while a sweep shifts the main item
        // to the bend at (0,0). Both report a corner.
        EXPECT_EQ(match->getMainItem(), move ? at(table, 2, 0) : at(table, 0, 0));
        // Both rounds search the same items, so the first has to give them back unflagged and
        // still on the table.
        match->cancel();
    }
    EXPECT_TRUE(at(table, 0, 0)->isValid()) << "cancel clears the flags";
}

struct sActionCase
{
    const char* name;
    std::vector<std::string> rows;
    Engine::UInt crossLength;
    // Compared as a whole list, so a second action fails the case just as a missing one does.
    std::vector<Call> calls;
};

TEST(BasicMatch, ALongOrCorneredMatchFiresOneSpecialActionOnly)
{
    // With bomb length 4 and line length 5, three in a row reach neither, four reach the bomb
    // only, and five or six reach both but fire the line alone. The cornered five fires the cross
    // at length 5. At length 6 it fires nothing, although 5 would satisfy both other lengths.
    const sActionCase cases[] = {
        {"three in a row", {"2 2 2 . . ."}, 5, {}},
        {"four: the bomb", {"2 2 2 2 . ."}, 5, {{"bomb", {0, 0}, Dir::NoDirection, 2}}},
        {"five: the bolt across the line, no bomb", {"2 2 2 2 2 ."}, 5, {{"line", {0, 0}, Dir::NextRow, 0}}},
        {"six: still one bolt", {"2 2 2 2 2 2"}, 5, {{"line", {0, 0}, Dir::NextRow, 0}}},
        {"a corner of five: the cross", {"2 2 2", "2 . .", "2 . ."}, 5, {{"cross", {0, 0}, Dir::NoDirection, 0}}},
        {"a corner below the cross length: nothing, no bomb either", {"2 2 2", "2 . .", "2 . ."}, 6, {}},
    };
    for (const sActionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto text = std::string("<Matches><SpecMatches BombMatchLength='4' LineLightningMatchLength='5' "
                                "CrossLightningMatchLength='") +
                    std::to_string(c.crossLength) + "'><MatchBombPattern><P Point='0,1'/><P Point='1,0'/>"
                    "</MatchBombPattern></SpecMatches></Matches>";
        // The matcher gets a bare pointer into this document, which is declared first and
        // therefore destroyed after it.
        const auto settings = BoardText::parseXML(text);
        cMatcher matcher(settings.get());
        BoardText::cSpyRules rules;
        rules.runActions = false;
        cCellTable table;
        table.setRules(rules);
        make(table, c.rows);
        auto* match = new cBasicMatch;
        ASSERT_TRUE(at(table, 0, 0)->checkMatch(match));
        match->analyze();
        match->match();
        EXPECT_EQ(rules.calls, c.calls);
        EXPECT_EQ(at(table, 0, 0), nullptr) << "the items are destroyed";
    }
}
} // namespace
