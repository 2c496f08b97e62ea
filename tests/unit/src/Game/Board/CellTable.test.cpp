/*
 * Checks the table as a whole: how it builds and links its cells, who frees the items, how the
 * per-column pools hand them out, how items fall, and how matches and moves are found. Most
 * positions are drawn as text through make and read back with colours or at. Tests that search for
 * matches set the rules on the table first, since the match length comes from them. Items put into
 * a cell or a pool belong to the table until they are pulled out.
 */
#include "src/Game/Board/CellTable.h"

#include "tests/unit/src/Game/Board/BoardText.h"

#include <gtest/gtest.h>

using BoardText::at;
using BoardText::colours;
using BoardText::make;
using Dir = cBasicCell::eCellDirection;

namespace
{
// Counts the descriptions that die, to see who releases them.
struct cCountedItem : cBasicItem
{
    // One counter serves all tests in the program, so a test that creates counted items has to
    // bring it back to 0 before it ends.
    static inline int alive = 0;
    cCountedItem() { ++alive; }
    ~cCountedItem() noexcept(false) override { --alive; }
};

TEST(CellTable, LinksEveryCellToItsNeighboursAndFeedsEachColumnFromASpawnCell)
{
    cCellTable table;
    table.generateTable(3, 2);
    ASSERT_EQ(table.getCellsCount(), 6u);
    ASSERT_EQ(table.getSpawnCells().size(), 3u);
    // column by column
    EXPECT_EQ(table.getCells()[1], table.getCell(0, 1));
    // The index is column * rows + row: (1, 0) in a table of two rows is 1 * 2 + 0 = 2.
    EXPECT_EQ(table.getCells()[2], table.getCell(1, 0));

    cBasicCell* middle = table.getCell(1, 0);
    EXPECT_EQ(middle->getNeighborCell(Dir::NextRow), table.getCell(1, 1));
    EXPECT_EQ(middle->getNeighborCell(Dir::PrevColumn), table.getCell(0, 0));
    EXPECT_EQ(middle->getNeighborCell(Dir::PrevRow), nullptr);
    EXPECT_EQ(middle->getNeighborCell(Dir::NextColumn), table.getCell(2, 0));
    EXPECT_EQ(middle->getPosition(), Engine::cPoint2(1, 0));
    // The pool index is the column, here 1, and not the row, which is 0.
    EXPECT_EQ(middle->getPoolIndex(), 1u);

    cBasicCell* spawn = table.getSpawnCells()[2];
    // A spawn cell reports the same position as the top cell it feeds, so a position alone does
    // not tell the two apart.
    EXPECT_EQ(spawn->getPosition(), Engine::cPoint2(2, 0));
    EXPECT_EQ(spawn->getFallCell(), table.getCell(2, 0));
    for (Dir d : {Dir::PrevColumn, Dir::PrevRow, Dir::NextColumn})
        EXPECT_EQ(spawn->getNeighborCell(d), nullptr);
    EXPECT_EQ(table.getCell(2, 0)->getNeighborCell(Dir::PrevRow), nullptr) << "no link back to the spawn cell";

    EXPECT_EQ(table.getCell(3, 0), nullptr);
    EXPECT_EQ(table.getCell(0, 2), nullptr);
}

TEST(CellTable, OneByOneTableHasALonelyCellThatItsSpawnCellFeedsWhileItIsEmpty)
{
    cCellTable table;
    make(table, {"."});
    cBasicCell* cell = table.getCell(0, 0);
    for (Engine::UInt d = 0; d < 4; ++d)
        EXPECT_EQ(cell->getNeighborCell(Dir(d)), nullptr);
    EXPECT_EQ(table.getSpawnCells()[0]->getFallCell(), cell);
    // The "." of make left the cell empty, so fill can add an item without generating the table
    // again. A fall cell has to be empty, which is why the spawn cell then has none.
    BoardText::fill(table, {"1"});
    EXPECT_EQ(table.getSpawnCells()[0]->getFallCell(), nullptr);
}

TEST(CellTable, RegeneratingReleasesCellsItemsAndPooledDescriptions)
{
    cCellTable table;
    table.generateTable(2, 2);
    table.getCell(0, 0)->setItem(new cCountedItem);
    table.getCell(0, 0)->getItem()->setCell(table.getCell(0, 0));
    // pushPool takes a reference, yet the table becomes the owner: regenerating below frees this
    // item along with the one in the cell.
    table.pushPool(1, *new cCountedItem);
    ASSERT_EQ(cCountedItem::alive, 2);

    table.generateTable(4, 3);
    EXPECT_EQ(cCountedItem::alive, 0);
    EXPECT_EQ(table.getSpawnCells().size(), 4u);
    EXPECT_EQ(table.getCellsCount(), 12u);
    EXPECT_EQ(table.poolTotalSize(), 0u);
    cBasicItem* none = nullptr;
    // Column 3 did not exist in the table of two columns; its pool is now there but empty, so the
    // pull returns false.
    EXPECT_FALSE(table.pullPool(3, none)) << "one pool per column";

    table.pushPool(3, *new cCountedItem);
    table.generateTable(0, 5);
    EXPECT_EQ(cCountedItem::alive, 0);
    EXPECT_EQ(table.getCellsCount(), 0u);
    EXPECT_TRUE(table.getSpawnCells().empty());
    // A width of 0 resets the rows too, although 5 were asked for.
    EXPECT_EQ(table.getCols(), 0u);
    EXPECT_EQ(table.getRows(), 0u);
    EXPECT_TRUE(table.getPool(3).empty()) << "the pools stay, emptied";
}

TEST(CellTable, PoolsHandOutDescriptionsFirstInFirstOut)
{
    // Five columns give pools 0 to 4, and the test uses the first and the last.
    cCellTable table;
    table.generateTable(5, 1);
    for (int colour = 0; colour < 2; ++colour)
        table.pushPool(0, *new cBasicItem(cBasicItem::eItemColor(colour), cBasicItem::eItemLevel(0)));
    for (int i = 0; i < 3; ++i)
        table.pushPool(4, *new cCountedItem);
    EXPECT_EQ(table.poolTotalSize(), 5u);

    cBasicItem* item = nullptr;
    ASSERT_TRUE(table.pullPool(0, item));
    EXPECT_EQ(item->getColor(), 0u);
    // A pulled item belongs to the caller, who has to release it.
    item->release();
    ASSERT_TRUE(table.pullPool(0, item));
    EXPECT_EQ(item->getColor(), 1u);
    item->release();
    // Pool 4 still holds three items, but an empty pool does not borrow from another column. The
    // failed pull also sets the pointer to null, so the released item is not left in it.
    EXPECT_FALSE(table.pullPool(0, item));
    EXPECT_EQ(item, nullptr);

    table.clearPools();
    EXPECT_EQ(table.poolTotalSize(), 0u);
    EXPECT_EQ(cCountedItem::alive, 0);
}

struct sFallCase
{
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
};

TEST(CellTable, FallCompactsEveryColumnStraightDown)
{
    // colours writes a closed cell as ".", so the "#" of a before board shows as "." in its after
    // board. In the first case column 1 reads 2, gap, 4, gap and ends as gap, gap, 2, 4.
    const sFallCase cases[] = {
        {"gaps at the bottom", {"1 2", "3 .", ". 4", ". ."}, {". .", ". .", "1 2", "3 4"}},
        {"order kept", {"1", "2", "3", ".", "."}, {".", ".", "1", "2", "3"}},
        {"a closed cell holds the column", {"1 2", "# .", ". ."}, {"1 .", ". .", ". 2"}},
        {"no sideways slide past a closed cell", {"1 .", "# .", ". ."}, {"1 .", ". .", ". ."}},
        {"nothing to move", {". .", "1 2"}, {". .", "1 2"}},
        {"an empty board", {". .", ". ."}, {". .", ". ."}},
    };
    for (const sFallCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        cCellTable table;
        make(table, c.before);
        // One call brings items all the way down: in the second case 1 drops from row 0 to row 2.
        table.fall();
        EXPECT_EQ(colours(table), c.after);
    }
}

TEST(CellTable, AnItemCanFallOverAStackStandingOnAnEmptyCell)
{
    cCellTable table;
    make(table, {"1 1", "2 2", ". 3"});
    // canFall looks through the stack: the cell below (0, 0) is taken, but the stack ends above
    // the empty (0, 2). getFallCell, in contrast, asks only about the next cell.
    EXPECT_TRUE(at(table, 0, 0)->canFall());
    EXPECT_TRUE(at(table, 0, 1)->canFall());
    EXPECT_FALSE(at(table, 1, 0)->canFall()) << "the column ends at the edge";
    EXPECT_FALSE(at(table, 1, 2)->canFall());
}

TEST(CellTable, CheckMatchesAsksEveryItemAndFindsSeparateLines)
{
    // Declared before the table, the rules are destroyed after it.
    BoardText::cSpyRules rules;
    cCellTable table;
    table.setRules(rules);
    // Row 0 holds three 1s and column 3 three 2s, both just long enough for the default match
    // length of 3; the two 0s are too few.
    make(table, {"1 1 1 2", "3 4 5 2", "0 0 4 2"});
    EXPECT_TRUE(table.checkMatches());
    for (cBasicCell* cell : table.getCells())
        EXPECT_FALSE(cell->getItem()->isMatching()) << "searches clear their marks";
    // make builds new cells but the rules stay set. With two rows and alternating colours no line
    // gets past one.
    make(table, {"1 2 1", "2 1 2"});
    EXPECT_FALSE(table.checkMatches());
}

TEST(CellTable, FindPossibleMoveTakesTheFirstItemColumnByColumn)
{
    BoardText::cSpyRules rules;
    cCellTable table;
    table.setRules(rules);
    // The items of column 0 come first: (0, 1) moving right completes the row 1 1 1.
    make(table, {"3 4 3 0",
                 "1 0 1 1",
                 "5 3 2 4"});
    const std::vector<std::string> before = colours(table);
    cBasicItem::sPossibleMove move;
    ASSERT_TRUE(table.findPossibleMove(move));
    // first is the item that completes the line and second the one it trades places with: swapping
    // 1 and 0 turns row 1 into 0 1 1 1.
    EXPECT_EQ(move.first, at(table, 0, 1));
    EXPECT_EQ(move.second, at(table, 1, 1));
    EXPECT_EQ(colours(table), before) << "the search leaves the board as it was";

    // Clearing the old result matters because the search also reads move: a colour set in it
    // limits the search to that colour. The board has a single 2, so no move can line up three.
    move = {};
    move.color = cBasicItem::eItemColor(2);
    EXPECT_FALSE(table.findPossibleMove(move));
}
} // namespace
