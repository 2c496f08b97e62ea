// Swaps on the sample board as a player makes them: clicked through the harness, and a long seeded run
// of moves whose views stay bounded.
#include "src/Game/Board/Board.h"

#include "src/Game/Board/Items/Item.h"
#include "tests/unit/src/Game/Board/BoardScene.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <algorithm>

using BoardScene::sScene;

namespace
{
std::size_t countSwapViews(const Engine::cView* _view)
{
    std::size_t count = 1;
    for (const Engine::cView* child : _view->getChildren())
        count += countSwapViews(child);
    return count;
}

/// A move of the board whose two items stand inside the harness's 800 x 600 window.
Engine::Bool findMoveOnScreen(cBoard& _board, cItem*& _first, cItem*& _second)
{
    const auto onScreen = [](const cItem* _item) {
        return _item && _item->getPosition().x < 780.0f && _item->getPosition().y < 580.0f;
    };
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        cBasicItem::sPossibleMove move;
        if (!_board.getPossibleMove(move))
            return false;
        _first = dynamic_cast<cItem*>(move.first);
        _second = dynamic_cast<cItem*>(move.second);
        if (onScreen(_first) && onScreen(_second))
            return true;
    }
    return false;
}

// Two clicks swap two neighbours into a match: it scores, costs one step, and the cleared cells fill
// again from above until the board is full, still and without a ready match.
TEST(BoardSwap, TwoClicksOnTheSampleBoardMatchAndTheBoardRefills)
{
    sScene scene;
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    Engine::seedRandom(3);
    board.fadeBoard(true);
    scene.settle();
    ASSERT_TRUE(scene.isFullAndStill());
    cItem* first = nullptr;
    cItem* second = nullptr;
    ASSERT_TRUE(findMoveOnScreen(board, first, second));
    const cBasicCell* firstCell = first->getCell();
    scene.harness.click(int(first->getPosition().x), int(first->getPosition().y));
    EXPECT_EQ(board.getSelected(), first);
    scene.harness.click(int(second->getPosition().x), int(second->getPosition().y));
    EXPECT_EQ(board.getSelected(), nullptr);
    scene.harness.stepFrames(2);
    EXPECT_NE(firstCell->getItem(), first) << "the items swapped cells";
    scene.harness.stepFrames(120); // the match waits for its items, clears them and the cells refill
    scene.settle(900);
    EXPECT_GT(scene.level.score, 0);
    EXPECT_EQ(scene.level.steps, 1);
    EXPECT_TRUE(scene.isFullAndStill());
    EXPECT_EQ(cBoard::sItems.size(), 81u);
    EXPECT_FALSE(board.checkMatches());
}

// Forty moves in a row (a rescue when none is left): every cell ends full, and the views under the
// board never grow past a bound, nor stay, once the board is still, above its start and one combo
// highlight an item.
TEST(BoardSwap, ALongSeededRunKeepsTheLiveViewsBounded)
{
    sScene scene;
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    Engine::seedRandom(11);
    board.fadeBoard(true);
    scene.settle();
    scene.harness.stepFrames(30);
    const std::size_t start = countSwapViews(&board);
    std::size_t most = start;
    for (int move = 0; move < 40; ++move)
    {
        cBasicItem::sPossibleMove possible;
        if (board.getPossibleMove(possible))
        {
            board.select(*dynamic_cast<cItem*>(possible.first));
            board.select(*dynamic_cast<cItem*>(possible.second));
        }
        else
            board.findPossibleMove();
        for (int frame = 0; frame < 120; ++frame)
        {
            scene.harness.stepFrames(1);
            most = std::max(most, countSwapViews(&board));
            if (frame > 10 && scene.isFullAndStill() && !board.isBusy())
                break;
        }
    }
    scene.harness.stepFrames(120);
    scene.settle(900);
    scene.harness.stepFrames(300); // the last effects run out
    EXPECT_TRUE(scene.isFullAndStill());
    EXPECT_GT(scene.level.score, 0);
    EXPECT_LT(most, start * 3) << "start " << start;
    // Still, the board may hold at most one combo highlight on each of its items over its start.
    EXPECT_LE(countSwapViews(&board), start + board.getCellsCount() + 10) << "start " << start;
}
} // namespace
