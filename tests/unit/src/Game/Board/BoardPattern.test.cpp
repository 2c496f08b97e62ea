/*
 * Checks how patterns of cell offsets are read from XML and walked over a table, and how a list of
 * them is indexed. Most tests build a pattern with load and record the visited positions with
 * walk, so the comparisons cover order and repeats as well as which cells were reached.
 */
#include "src/Game/Board/BoardPattern.h"

#include "src/Game/Board/CellTable.h"
#include "tests/unit/src/Common/SyslogLines.h"
#include "tests/unit/src/Game/Board/BoardText.h"

#include "engine/base/Trace.h"

#include <gtest/gtest.h>

using Points = std::vector<Engine::cPoint2>;

namespace
{
void collect(cBasicCell* _cell, void* _points, void* _tag)
{
    // The tag is a marker that is never dereferenced; it shows that the walk hands both caller
    // pointers through unchanged.
    EXPECT_EQ(_tag, reinterpret_cast<void*>(7));
    static_cast<Points*>(_points)->push_back(_cell->getPosition());
}

Points walk(const cBoardPattern& _pattern, cCellTable* _table, Engine::cPoint2 _start)
{
    Points reached;
    _pattern.forEachPoint(_table, _start, &collect, &reached, reinterpret_cast<void*>(7));
    return reached;
}

// The document is gone once this returns, so the pattern must hold its points itself.
cBoardPattern load(const std::string& _xml)
{
    const auto document = BoardText::parseXML(_xml);
    cBoardPattern pattern;
    pattern.loadXML(document.get());
    return pattern;
}

TEST(BoardPattern, ReadsPointsInFileOrderTruncatedTowardZero)
{
    const cBoardPattern pattern = load("<P><a Point='1.9,-1.9'/><a/><a Point='-1,0'/><a Point='-1,0'/></P>");
    EXPECT_FALSE(pattern.isForAll());
    // Truncation turns -1.9 into -1, where rounding down would give -2. An entry without Point
    // counts as 0,0, and the duplicate stays.
    EXPECT_EQ(pattern.getPoints(), (Points{{1, -1}, {0, 0}, {-1, 0}, {-1, 0}}));
}

TEST(BoardPattern, WalksTheCellsAroundTheCentreAndSkipsTheOutside)
{
    cCellTable table;
    table.generateTable(3, 3);
    const cBoardPattern pattern = load("<P><a Point='0,0'/><a Point='1,0'/><a Point='-1,0'/><a Point='-1,0'/></P>");
    EXPECT_EQ(walk(pattern, &table, {1, 1}), (Points{{1, 1}, {2, 1}, {0, 1}, {0, 1}})) << "repeats walk twice";
    // From column 0 the offset -1,0 lands on column -1, so both of its copies drop out and two
    // cells remain.
    EXPECT_EQ(walk(pattern, &table, {0, 2}), (Points{{0, 2}, {1, 2}}));
    EXPECT_TRUE(walk(load("<P><a Point='5,5'/><a Point='-4,0'/></P>"), &table, {1, 1}).empty());
}

TEST(BoardPattern, AWholeBoardPatternWalksEveryCellOnceAndIgnoresItsPoints)
{
    cCellTable table;
    table.generateTable(2, 2);
    const cBoardPattern pattern = load("<P ForAll='1'><a Point='0,0'/></P>");
    // The start 5,5 lies outside the 2 by 2 table and must not matter. The order runs down each
    // column before moving to the next.
    EXPECT_EQ(walk(pattern, &table, {5, 5}), (Points{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    EXPECT_TRUE(walk(pattern, nullptr, {0, 0}).empty()) << "no table, no walk";
}

TEST(BoardPattern, RefusesPointsNoBoardCanHold)
{
    // One value is above the 32-bit signed range in x, the other below it in y, so both
    // coordinates and both ends are tried.
    for (const char* point : {"1e12,0", "0,-3e9"})
    {
        SCOPED_TRACE(point);
        const auto document = BoardText::parseXML(std::string("<P><a Point='") + point + "'/></P>");
        cBoardPattern pattern;
        try
        {
            pattern.loadXML(document.get());
            ADD_FAILURE() << "loaded";
        }
        catch (const Engine::cString& e)
        {
            EXPECT_NE(e.find("out of range"), std::string::npos) << e;
        }
    }
}

TEST(BoardPatterns, NumbersChildrenInDocumentOrder)
{
    const auto document = BoardText::parseXML("<L><P><a Point='1,0'/></P><P/><P><a/><a/><a/></P></L>");
    cBoardPatterns patterns;
    patterns.loadXML(document.get());
    ASSERT_EQ(patterns.getCount(), 3u);
    EXPECT_EQ(patterns.getPattern(0).getPoints().size(), 1u);
    // The childless P still takes number 1; skipping it would shift the patterns after it.
    EXPECT_EQ(patterns.getPattern(1).getPoints().size(), 0u);
    EXPECT_EQ(patterns.getPattern(2).getPoints().size(), 3u);
}

// Fault: the callers pass an item's upgrade step with no bound; a list shorter than the steps read
// past its end.
TEST(BoardPatterns, AStepPastTheListTakesTheLastPatternAndAnEmptyListAnEmptyOne)
{
    const auto document = BoardText::parseXML("<L><P><a Point='1,0'/></P><P><a/><a/></P></L>");
    cBoardPatterns patterns;
    patterns.loadXML(document.get());
    const std::string logged = "but the list holds 2: the last one is used";
    // Counted beforehand because the log may already hold such lines; two overruns may then add
    // just one.
    const size_t before = TestSupport::syslogLinesWith(logged).size();
    // Comparing addresses proves that the very same pattern is returned, not an equal copy.
    EXPECT_EQ(&patterns.getPattern(2), &patterns.getPattern(1));
    EXPECT_EQ(&patterns.getPattern(1000000), &patterns.getPattern(1));
    EXPECT_EQ(TestSupport::syslogLinesWith(logged).size(), before + 1) << "logged once per list";

    const cBoardPatterns empty;
    EXPECT_TRUE(empty.getPattern(0).getPoints().empty());
    // With ForAll set, this fallback would walk the whole board instead of no cells.
    EXPECT_FALSE(empty.getPattern(3).isForAll());
}
} // namespace
