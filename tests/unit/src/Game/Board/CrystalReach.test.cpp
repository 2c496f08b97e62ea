// A crystal stays within a move's reach: the fill puts it on a free stone however many blockers the act
// asks for, the hint goes for it, and a crystal that no move takes for a few steps moves to a stone one does.
#include "src/Common/Balance.h"
#include "src/Common/Player.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Items/Item.h"
#include "tests/unit/src/Game/Board/BoardScene.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using BoardScene::sScene;
using Engine::UInt;
using Color = cBasicItem::eItemColor;
using Level = cBasicItem::eItemLevel;

namespace
{
cItem* stoneAt(cBoard& _board, UInt _col, UInt _row)
{
    return static_cast<cItem*>(_board.getCell(_col, _row)->getItem());
}

std::vector<cItem*> crystalStones()
{
    std::vector<cItem*> found;
    for (cItem* item : cBoard::sItems)
        if (item->getPrize() == cBasicItem::Crystal)
            found.push_back(item);
    return found;
}

/// Whether the move lines the item up in a match.
bool movesInto(const cBasicItem::sPossibleMove& _move, cBasicItem& _item)
{
    _move.first->swap(*_move.second);
    const bool taken = _item.checkMatch(nullptr);
    _move.first->swap(*_move.second);
    return taken;
}

TEST(CrystalReach, TheFillPutsTheCrystalOnAFreeStoneOnABoardFullOfBlockers)
{
    sScene scene;
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    // The third act's board at a high difficulty, six colours: a good share of its new stones are locked
    // or bound.
    scene.player->setCurrentAct(2);
    scene.player->setCurrentStage(1);
    scene.player->setDifficulty(4);
    scene.level.crystalsLeft = 1;
    UInt generations = 0, blocked = 0;
    for (unsigned seed = 1; seed <= 40; ++seed)
    {
        Engine::seedRandom(seed);
        board.fillRandom(true);
        for (UInt c = 0; c < board.getCols(); ++c)
            for (const cBasicItem* item : board.getPool(c))
            {
                blocked += item->getBlock() != cBasicItem::Free;
                if (item->getPrize() != cBasicItem::Crystal)
                    continue;
                ++generations;
                EXPECT_EQ(item->getBlock(), cBasicItem::Free) << "seed " << seed << ": " << item->_toString();
            }
    }
    EXPECT_EQ(generations, 40u) << "every generation holds the crystal the bar waits for";
    EXPECT_GT(blocked, 40u * 5) << "the boards were full of blockers";
}

class CrystalOutOfReach : public testing::Test
{
protected:
    // A settled board redrawn in five colours that line up nowhere, with a few moves at the top left and
    // one stone of colour 0 in the middle, bound by a liana and carrying the crystal: no move can line up
    // three of its colour, as on a board of six colours and many lianas where the crystal sat under one.
    void SetUp() override
    {
        scenePtr = std::make_unique<sScene>();
        sScene& scene = *scenePtr;
        ASSERT_NE(scene.build(), nullptr) << scene.error;
        Engine::seedRandom(5);
        scene.board->fadeBoard(true);
        scene.settle();
        ASSERT_TRUE(scene.isFullAndStill());
        cBoard& board = *scene.board;
        for (UInt c = 0; c < board.getCols(); ++c)
            for (UInt r = 0; r < board.getRows(); ++r)
            {
                UInt colour = 1 + (c + 2 * r) % 5;
                if ((c == 1 && r == 0) || (c == 2 && r == 1))
                    colour = 1; // moves that line up three of colour 1 in row 1 or row 0
                const bool crystal = c == 4 && r == 4;
                stoneAt(board, c, r)->replaceBy(Color(crystal ? 0 : colour), Level(0),
                                               crystal ? cBasicItem::Crystal : cBasicItem::NoPrize,
                                               crystal ? cBasicItem::BoundOnce : cBasicItem::Free);
            }
        scene.harness.stepFrames(30);
        ASSERT_TRUE(scene.isFullAndStill());
        ASSERT_FALSE(board.checkMatches());
        ASSERT_EQ(crystalStones().size(), 1u);
        cBasicItem::sPossibleMove move;
        ASSERT_FALSE(board.findMoveTaking(*crystalStones().front(), move));
        ASSERT_TRUE(board.getPossibleMove(move)) << "the board has moves, none for the crystal";
    }

    /// A step the level takes, and the quiet frames after it.
    void step()
    {
        scenePtr->board->countStep();
        scenePtr->harness.stepFrames(5);
    }

    // Its destructor may throw, which a fixture's may not.
    std::unique_ptr<sScene> scenePtr;
};

TEST_F(CrystalOutOfReach, AfterAFewStepsTheCrystalMovesToTheNearestStoneAMoveTakesAndTheHintGoesForIt)
{
    sScene& scene = *scenePtr;
    cBoard& board = *scene.board;
    for (UInt s = 1; s < cBoard::CRYSTAL_PATIENCE; ++s)
    {
        step();
        ASSERT_EQ(crystalStones().size(), 1u);
        EXPECT_EQ(crystalStones().front(), stoneAt(board, 4, 4)) << "the crystal waits a few steps, step " << s;
    }
    scene.harness.stepFrames(30);
    EXPECT_EQ(crystalStones().front(), stoneAt(board, 4, 4)) << "quiet frames are no steps";

    step();
    ASSERT_EQ(crystalStones().size(), 1u) << "one crystal still";
    cItem* crystal = crystalStones().front();
    cItem* left = stoneAt(board, 4, 4);
    EXPECT_EQ(left->getPrize(), cBasicItem::NoPrize);
    EXPECT_EQ(left->getBlock(), cBasicItem::BoundOnce) << "the liana stays where it was";
    EXPECT_EQ(left->getColor(), Color(0));
    // Of the stones the top left's moves take, (3, 1) is the nearest to (4, 4).
    EXPECT_EQ(crystal, stoneAt(board, 3, 1));
    EXPECT_EQ(crystal->getBlock(), cBasicItem::Free);
    EXPECT_EQ(crystal->getColor(), Color(1)) << "the stone keeps its colour";

    scene.harness.stepFrames(30);
    for (unsigned seed = 1; seed <= 5; ++seed)
    {
        Engine::seedRandom(seed);
        cBasicItem::sPossibleMove move;
        ASSERT_TRUE(board.getPossibleMove(move));
        EXPECT_TRUE(movesInto(move, *crystal)) << "the hint's move takes the crystal, seed " << seed;
    }
}

TEST_F(CrystalOutOfReach, ACrystalInReachStaysAndAStepThatBringsItInReachStartsTheCountAgain)
{
    sScene& scene = *scenePtr;
    cBoard& board = *scene.board;
    for (UInt s = 1; s < cBoard::CRYSTAL_PATIENCE; ++s)
        step();
    // A stone of colour 0 beside the liana and one more that a swap brings next to it: in reach now.
    stoneAt(board, 3, 4)->replaceBy(Color(0), Level(0), cBasicItem::NoPrize, cBasicItem::Free);
    stoneAt(board, 2, 5)->replaceBy(Color(0), Level(0), cBasicItem::NoPrize, cBasicItem::Free);
    scene.harness.stepFrames(30);
    ASSERT_FALSE(board.checkMatches());
    cBasicItem::sPossibleMove move;
    ASSERT_TRUE(board.findMoveTaking(*stoneAt(board, 4, 4), move));
    EXPECT_TRUE(movesInto(move, *stoneAt(board, 4, 4)));
    for (UInt s = 0; s < 2 * cBoard::CRYSTAL_PATIENCE; ++s)
        step();
    ASSERT_EQ(crystalStones().size(), 1u);
    EXPECT_EQ(crystalStones().front(), stoneAt(board, 4, 4)) << "a crystal in reach stays on its stone";

    // Out of reach again: the count starts from the step that took it away.
    stoneAt(board, 3, 4)->replaceBy(Color(2), Level(0), cBasicItem::NoPrize, cBasicItem::Free);
    scene.harness.stepFrames(30);
    ASSERT_FALSE(board.checkMatches());
    for (UInt s = 1; s < cBoard::CRYSTAL_PATIENCE; ++s)
        step();
    EXPECT_EQ(crystalStones().front(), stoneAt(board, 4, 4));
    step();
    EXPECT_NE(crystalStones().front(), stoneAt(board, 4, 4));
}
} // namespace
