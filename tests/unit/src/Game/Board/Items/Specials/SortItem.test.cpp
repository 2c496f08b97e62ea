// The sort item's direction and order on small boards drawn as colour rows.
#include "src/Game/Board/Items/Specials/SortItem.h"

#include "tests/unit/src/Game/Board/Items/ItemScene.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using ItemScene::cScene;

namespace
{
/// Fills the board from rows: a colour digit per cell, "." an empty cell, "S" the sort item, "m" a
/// matched item of the sort's colour, "b" a busy item of colour 9. Returns the sort item.
cSortItem* buildSort(cScene& _scene, const std::vector<std::string>& _rows, Engine::UInt _upgrade = 0)
{
    cSortItem* sort = nullptr;
    for (Engine::UInt r = 0; r < _rows.size(); ++r)
        for (Engine::UInt c = 0; c * 2 < _rows[r].size(); ++c)
            switch (const char mark = _rows[r][c * 2])
            {
            case '.':
                break;
            case 'S':
                sort = _scene.place(new cSortItem(_scene.board), c, r);
                sort->setColor(cBasicItem::eItemColor(2));
                sort->setUpgrade(_upgrade);
                break;
            case 'm':
                _scene.put(c, r, 2)->setMatched(true);
                break;
            case 'b':
                _scene.put(c, r, 9)->setBusy(true);
                break;
            default:
                _scene.put(c, r, Engine::UInt(mark - '0'));
            }
    return sort;
}

/// The board's colours in the same notation, the sort item and the matched items as "S" and "m".
std::vector<std::string> rowsOf(const cScene& _scene, Engine::UInt _cols, Engine::UInt _rows)
{
    std::vector<std::string> rows;
    for (Engine::UInt r = 0; r < _rows; ++r)
    {
        std::string row;
        for (Engine::UInt c = 0; c < _cols; ++c)
        {
            const auto* item = dynamic_cast<const cItem*>(_scene.cell(c, r)->getItem());
            row += !item                                  ? '.'
                   : dynamic_cast<const cSortItem*>(item) ? 'S'
                   : item->isMatched()                    ? 'm'
                   : item->isBusy()                       ? 'b'
                                                          : char('0' + item->getColor());
            if (c + 1 < _cols)
                row += ' ';
        }
        rows.push_back(row);
    }
    return rows;
}

struct sSortCase
{
    const char* name;
    Engine::UInt upgrade;
    std::vector<std::string> before;
    Engine::UInt direction; // recorded from the matched neighbours
    std::vector<std::string> after;
};

TEST(SortItem, SortsTheLinesOfItsMatchSoThatColoursAscend)
{
    const sSortCase cases[] = {
        {"a vertical match sorts its column by row",
         0,
         {"1 5 1", "1 3 1", "1 m 1", "1 S 1", "1 m 1", "1 1 1", "1 4 1"},
         0,
         {"1 1 1", "1 3 1", "1 m 1", "1 S 1", "1 m 1", "1 4 1", "1 5 1"}},
        {"a horizontal match sorts its row by column",
         0,
         {"0 0 0 0 0 0", "5 m S m 4 1", "0 0 0 0 0 0"},
         1,
         {"0 0 0 0 0 0", "1 m S m 4 5", "0 0 0 0 0 0"}},
        {"an L sorts along axis 0",
         0,
         {"5 3 0", "m S m", "3 m 0", "4 1 4"},
         0,
         {"5 1 0", "m S m", "3 m 0", "4 3 4"}},
        {"holes and busy items stay where they are",
         0,
         {"4 m S m 3 . 1 b 0"},
         1,
         {"0 m S m 1 . 3 b 4"}},
        {"upgrade 1 adds the line on the (d + 1) side: the row above",
         1,
         {"5 4 3 2 1", "9 m S m 8", "0 0 0 0 0"},
         1,
         {"1 2 3 4 5", "8 m S m 9", "0 0 0 0 0"}},
        {"upgrade 1 at that edge takes the (d + 3) side: the row below",
         1,
         {"9 m S m 8", "5 4 3 2 1", "0 0 0 0 0"},
         1,
         {"1 m S m 2", "3 4 5 8 9", "0 0 0 0 0"}},
        {"upgrade 2 takes the rows either side: the three rows are filled from the top",
         2,
         {"6 6 6 6 6", "5 4 3 2 1", "9 m S m 8", "7 7 0 7 7", "6 6 6 6 6"},
         1,
         {"6 6 6 6 6", "0 1 2 3 4", "5 m S m 7", "7 7 7 8 9", "6 6 6 6 6"}},
        {"upgrade 2 next to an edge takes the two rows of the open side",
         2,
         {"9 m S m 8", "5 4 3 2 1", "7 7 0 7 7", "6 6 6 6 6"},
         1,
         {"0 m S m 1", "2 3 4 5 7", "7 7 7 8 9", "6 6 6 6 6"}},
    };
    for (const sSortCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto cols = Engine::UInt(c.before[0].size() + 1) / 2;
        const auto rows = Engine::UInt(c.before.size());
        cScene scene(cols, rows);
        cSortItem* sort = buildSort(scene, c.before, c.upgrade);
        ASSERT_NE(sort, nullptr);
        sort->match();
        EXPECT_EQ(sort->getSortDirection(), c.direction);
        sort->sortItems();
        EXPECT_TRUE(sort->isSorted());
        EXPECT_EQ(rowsOf(scene, cols, rows), c.after);
    }
}

// Equal colours keep the order the walk met them in: the start cell's item, then leftwards (the sort
// direction 1), then rightwards; they go to the cells from the left.
TEST(SortItem, EqualColoursGoInTheOrderTheWalkMetThem)
{
    cScene scene(5, 2);
    cSortItem* sort = buildSort(scene, {"3 3 3 3 3", "9 m S m 8"}, 1);
    cItem* row0[5];
    for (Engine::UInt c = 0; c < 5; ++c)
        row0[c] = scene.at(c, 0);
    sort->match();
    sort->sortItems();
    const cItem* expected[5] = {row0[2], row0[1], row0[0], row0[3], row0[4]};
    for (Engine::UInt c = 0; c < 5; ++c)
    {
        SCOPED_TRACE(c);
        EXPECT_EQ(scene.cell(c, 0)->getItem(), expected[c]);
        EXPECT_EQ(expected[c]->getCell(), scene.cell(c, 0));
    }
    scene.step(8);
    EXPECT_EQ(row0[2]->getPosition(), scene.cell(0, 0)->Engine::cControl::getPosition()) << "it slid to its cell";
}

// Destroyed by something else, without a line match, it draws a direction 0 to 3 from the generator.
TEST(SortItem, WithoutALineMatchItSortsAlongARandomDirection)
{
    std::set<Engine::UInt> seen;
    for (const Engine::UInt seed : {1u, 7919u, 15838u, 23757u, 31676u, 39595u, 47514u, 55433u})
    {
        SCOPED_TRACE(seed);
        cScene scene(3, 3);
        cSortItem* sort = buildSort(scene, {"4 1 4", "3 S 0", "4 2 4"});
        Engine::seedRandom(seed);
        const Engine::Int draw = Engine::nextRandom();
        Engine::seedRandom(seed);
        sort->sortItems();
        const Engine::UInt d = sort->getSortDirection();
        EXPECT_EQ(d, Engine::UInt(Engine::Float(draw) / 32768.0f * 4.0f));
        seen.insert(d);
        const std::vector<std::string> along = d % 2 == 0 ? std::vector<std::string>{"4 1 4", "3 S 0", "4 2 4"}
                                                          : std::vector<std::string>{"4 1 4", "0 S 3", "4 2 4"};
        EXPECT_EQ(rowsOf(scene, 3, 3), along);
    }
    std::set<Engine::UInt> axes;
    for (const Engine::UInt d : seen)
        axes.insert(d % 2);
    EXPECT_EQ(axes.size(), 2u) << "the seeds reach both axes";
}

// The sort runs in the destruction that follows the match.
TEST(SortItem, ItSortsWhenItsMatchDestroysIt)
{
    cScene scene(3, 4);
    cSortItem* sort = buildSort(scene, {"1 5 1", "1 m 1", "1 S 1", "1 m 1"});
    sort->match();
    EXPECT_FALSE(sort->isSorted());
    scene.step(4); // the destroy delay
    EXPECT_EQ(scene.cell(1, 2)->getItem(), nullptr) << "the sort item is gone";
    EXPECT_EQ(scene.at(1, 0)->getColor(), cBasicItem::eItemColor(5));
}

// Through the match manager: the match of the sort item resolves, and its destruction sorts the rest of
// its column, the lower colour on top.
TEST(SortItem, AResolvedColumnMatchSortsTheRestOfTheColumn)
{
    cScene scene(3, 5);
    cSortItem* sort = buildSort(scene, {"0 4 0", "1 2 1", "0 2 0", "1 S 1", "0 1 0"});
    cBasicMatch* match = sort->createMatch();
    ASSERT_TRUE(sort->checkMatch(match));
    EXPECT_EQ(match->getSize(), 3u);
    scene.matcher.addMatch(match);
    scene.step(30, true); // the sort item is gone with its match
    EXPECT_EQ(rowsOf(scene, 3, 5), (std::vector<std::string>{"0 1 0", "1 . 1", "0 . 0", "1 . 1", "0 4 0"}));
}
} // namespace
