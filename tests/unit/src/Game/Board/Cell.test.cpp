/*
 * Checks single cells, first on their own and then in a small table: their links to neighbours,
 * the cell an item would fall into, what release does to the item held, and how a screen vector
 * becomes a direction. The first tests wire cells by hand to control one condition at a time. The
 * direction tests depend on the static cBoard::sDiagonal, which the other tests in the program
 * share.
 */
#include "src/Game/Board/Cell.h"

#include "src/Game/Board/Board.h"
#include "src/Game/Board/CellTable.h"
#include "src/Game/Board/Items/BasicItem.h"

#include <gtest/gtest.h>

using Dir = cBasicCell::eCellDirection;

namespace
{
TEST(BasicCell, NewCellHasNoNeighboursAndNoFallCell)
{
    cBasicCell cell(nullptr);
    for (Engine::UInt d = 0; d < 4; ++d)
    {
        EXPECT_EQ(cell.getNeighborCell(Dir(d)), nullptr);
        EXPECT_EQ(cell.getFallCell(Dir(d)), nullptr);
    }
    EXPECT_EQ(cell.getFallCell(), nullptr) << "no table, no fall cell";
}

TEST(BasicCell, FallCellIsAnEmptyOpenNeighbour)
{
    // The table is never generated; it is here for its fall direction, which starts as NextRow.
    cCellTable table;
    cBasicCell cell(&table);
    cBasicCell below(&table);
    cell.setLink(Dir::NextRow, &below);
    EXPECT_EQ(cell.getFallCell(), &below);

    cBasicItem item;
    below.setItem(&item);
    EXPECT_EQ(cell.getFallCell(), nullptr);
    // Taking the item out first leaves the closed flag as the only reason for a null result.
    below.setItem(nullptr);
    below.setClosed(true);
    EXPECT_EQ(cell.getFallCell(), nullptr);

    table.setFallDirection(Dir::PrevRow);
    // below is empty and open again, so only the changed direction can explain the null: nothing
    // is linked at PrevRow.
    below.setClosed(false);
    EXPECT_EQ(cell.getFallCell(), nullptr) << "the table's fall direction decides";
}

TEST(BasicCell, ReleaseClearsTheItemsCellOnlyWhileTheItemStillNamesIt)
{
    cBasicItem item;
    cBasicCell other(nullptr);
    item.setCell(&other);
    auto* cell = new cBasicCell(nullptr);
    // setItem leaves the item's own cell pointer alone, so the item still names other while this
    // cell holds it, and release must not clear that pointer.
    cell->setItem(&item);
    cell->release();
    EXPECT_EQ(item.getCell(), &other);

    auto* owner = new cBasicCell(nullptr);
    owner->setItem(&item);
    item.setCell(owner);
    owner->release();
    EXPECT_EQ(item.getCell(), nullptr) << "the item survives its cell";
}

struct sDirectionCase
{
    Engine::Vector2 vector;
    Dir straight; // a board laid out in rows and columns
    Dir diagonal; // a board laid out diagonally
};

TEST(Cell, TurnsScreenVectorsIntoDirectionsInBothGeometries)
{
    // On a straight board the longer axis decides, on a diagonal one the signs: (5, 2) is
    // NextColumn by its larger x, but NextRow diagonally because both parts are positive. The zero
    // vector still gets a direction in both.
    const sDirectionCase cases[] = {
        {{1, 1}, Dir::NextRow, Dir::NextRow},      // a tie goes to the vertical axis
        {{-1, -1}, Dir::PrevRow, Dir::PrevRow},
        {{-1, 1}, Dir::NextRow, Dir::PrevColumn},
        {{1, -1}, Dir::PrevRow, Dir::NextColumn},
        {{5, 2}, Dir::NextColumn, Dir::NextRow},
        {{-5, 2}, Dir::PrevColumn, Dir::PrevColumn},
        {{2, 5}, Dir::NextRow, Dir::NextRow},
        {{2, -5}, Dir::PrevRow, Dir::NextColumn},
        {{0, 1}, Dir::NextRow, Dir::PrevColumn},
        {{1, 0}, Dir::NextColumn, Dir::NextColumn},
        {{0, 0}, Dir::PrevColumn, Dir::NextColumn},
    };
    for (const sDirectionCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.vector.x << ", " << c.vector.y << ")");
        cBoard::sDiagonal = false;
        EXPECT_EQ(cCell::getDirection(c.vector), c.straight);
        cBoard::sDiagonal = true;
        EXPECT_EQ(cCell::getDirection(c.vector), c.diagonal);
    }
    // The flag outlives this test, so it goes back to false for the tests that follow. The checks
    // above are EXPECTs, which do not return early and skip this line.
    cBoard::sDiagonal = false;
}

TEST(Cell, DirectionOffsetsStepToTheLinkedNeighbourAndOppositesCancel)
{
    cCellTable table;
    table.generateTable(3, 3);
    // The middle of a 3 by 3 table is its one cell with neighbours on all four sides, so no
    // direction compares null with null.
    cBasicCell* centre = table.getCell(1, 1);
    for (Engine::UInt d = 0; d < 4; ++d)
    {
        const Dir direction = Dir(d);
        const Engine::cPoint2 at = centre->getPosition() + cBasicCell::getDirectionOffset(direction);
        EXPECT_EQ(centre->getNeighborCell(direction), table.getCell(at.x, at.y));
        const Engine::cPoint2 back =
            cBasicCell::getDirectionOffset(direction) + cBasicCell::getDirectionOffset(cBasicCell::opposite(direction));
        EXPECT_EQ(back, Engine::cPoint2(0, 0));
    }
}
} // namespace
