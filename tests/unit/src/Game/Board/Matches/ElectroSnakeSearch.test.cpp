// The electric snake's search for the nearest idle item of a colour, on a small board of on-screen
// items (ties, items it passes over, the search states it leaves) and on an empty one (how often it
// looks at each cell).
#include "src/Game/Board/Matches/ElectroSnakeMatch.h"

#include "tests/unit/src/Game/Board/Items/ItemScene.h"

#include <gtest/gtest.h>

using ItemScene::cScene;
using Engine::UInt;
using Color = cBasicItem::eItemColor;

namespace
{
void expectSearchStatesCleared(const cScene& _scene, UInt _cols, UInt _rows)
{
    for (UInt c = 0; c < _cols; ++c)
        for (UInt r = 0; r < _rows; ++r)
            EXPECT_EQ(_scene.cell(c, r)->getSearchState(), 0u) << c << "," << r;
}

TEST(ElectroSnakeSearch, TheNearestIdleItemWinsAndTiesGoToTheCellQueuedFirst)
{
    // From (0,0) the rows come before the columns: (0,1) is queued before (1,0), so of the two items two
    // steps away the one at (0,2) wins. A full board, so that nothing can fall.
    cScene scene(4, 4);
    scene.fill({"5 0 1 0", "0 2 3 2", "1 3 0 3", "2 0 2 0"});
    const cItem* from = scene.at(0, 0);
    EXPECT_EQ(cElectroSnakeMatch::findNearItem(*from, Color(1)), scene.at(0, 2));
    expectSearchStatesCleared(scene, 4, 4);

    scene.at(0, 2)->setBusy(true); // taken by the match or an earlier link
    EXPECT_EQ(cElectroSnakeMatch::findNearItem(*from, Color(1)), scene.at(2, 0));
    scene.at(2, 0)->setBusy(true);
    EXPECT_EQ(cElectroSnakeMatch::findNearItem(*from, Color(1)), nullptr);
    EXPECT_EQ(cElectroSnakeMatch::findNearItem(*from, Color(4)), nullptr);
    expectSearchStatesCleared(scene, 4, 4);
}

// The search once queued a cell per shortest path to it: from a corner of an empty 9 x 9 board that is
// tens of thousands of looks. Each cell is looked at once.
TEST(ElectroSnakeSearch, EachCellIsLookedAtOnce)
{
    cScene scene(9, 9);
    const cItem* from = scene.put(0, 0, 5);
    for (UInt c = 0; c < 9; ++c)
        for (UInt r = 0; r < 9; ++r)
            dynamic_cast<ItemScene::cTestCell*>(scene.cell(c, r))->looks = 0;
    EXPECT_EQ(cElectroSnakeMatch::findNearItem(*from, Color(2)), nullptr);
    for (UInt c = 0; c < 9; ++c)
        for (UInt r = 0; r < 9; ++r)
            EXPECT_EQ(dynamic_cast<ItemScene::cTestCell*>(scene.cell(c, r))->looks, 1u) << c << "," << r;
    expectSearchStatesCleared(scene, 9, 9);
}
} // namespace
