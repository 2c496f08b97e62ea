// A seeded run of the sample board with blockers and prizes on it: one match cuts a liana and sends a
// key and a crystal off, the key opens the lock, a blast breaks a stone, and the scores and crystal
// counts come out as the blockers and prizes give them.
#include "src/Common/Balance.h"
#include "src/Common/Player.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Items/CagedItem.h"
#include "src/Game/Board/Items/InformalItem.h"
#include "src/Game/Board/Items/LockedItem.h"
#include "tests/unit/src/Game/Board/BoardScene.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

using BoardScene::sScene;
using Engine::UInt;
using Color = cBasicItem::eItemColor;
using Level = cBasicItem::eItemLevel;

namespace
{
template <class tItem> UInt countOf()
{
    UInt count = 0;
    for (const cItem* item : cBoard::sItems)
        count += dynamic_cast<const tItem*>(item) != nullptr;
    return count;
}

cItem* itemAt(cBoard& _board, UInt _col, UInt _row)
{
    return static_cast<cItem*>(_board.getCell(_col, _row)->getItem());
}

TEST(BoardBlockersRun, AMatchFreesTheLianasAndSendsAKeyToTheLockAndACrystalToTheBar)
{
    sScene scene;
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    Engine::seedRandom(11);
    scene.level.crystalsLeft = 1;
    board.fadeBoard(true);
    scene.settle();
    ASSERT_TRUE(scene.isFullAndStill());
    const UInt bottom = board.getRows() - 1, right = board.getCols() - 1;

    // Items fall towards the last row: a lock and a stone stand at the top right, out of the way of
    // the line of colour 5 on the bottom left; the row above it takes colours 3, 4, 3, which match
    // nothing new.
    itemAt(board, right, 0)->replaceBy(Color(1), Level(0), cBasicItem::NoPrize, cBasicItem::Locked);
    itemAt(board, right - 1, 0)->replaceBy(Color(2), Level(0), cBasicItem::NoPrize, cBasicItem::Blocked);
    for (UInt c = 0; c < 3; ++c)
        for (UInt r = bottom - 1; r <= bottom; ++r)
            if (c != 0 || r != bottom)
                itemAt(board, c, r)->replaceBy(Color(c == 1 && r == bottom - 1 ? 4 : 3 - c % 2), Level(0),
                                               cBasicItem::NoPrize, cBasicItem::Free);
    itemAt(board, 0, bottom)->replaceBy(Color(5), Level(0), cBasicItem::Key, cBasicItem::Free);
    itemAt(board, 1, bottom)->replaceBy(Color(5), Level(0), cBasicItem::NoPrize, cBasicItem::BoundOnce);
    itemAt(board, 2, bottom)->replaceBy(Color(5), Level(0), cBasicItem::Crystal, cBasicItem::Free);
    ASSERT_EQ(countOf<cLockedItem>(), 1u);
    ASSERT_EQ(countOf<cCagedItem>(), 1u);
    ASSERT_EQ(countOf<cInformalItem>(), 1u);
    const Engine::Long before = scene.level.score;

    auto* stone = dynamic_cast<cInformalItem*>(itemAt(board, right - 1, 0));
    ASSERT_NE(stone, nullptr);
    stone->setScoreMultiplier(2);
    stone->destroy(); // as a blast does: the stone scores unmultiplied

    scene.harness.stepFrames(400); // the match, the key's and the crystal's flights, the refill
    scene.settle();
    EXPECT_TRUE(scene.isFullAndStill());
    EXPECT_EQ(countOf<cLockedItem>(), 0u) << "the key opened the lock";
    EXPECT_EQ(countOf<cCagedItem>(), 0u) << "the liana is cut";
    EXPECT_EQ(countOf<cInformalItem>(), 0u) << "the stone is broken";
    EXPECT_EQ(scene.player->getUnlockedItemsCount(), 1u);
    EXPECT_EQ(scene.level.crystals, 1) << "the crystal reached the bar";
    EXPECT_EQ(scene.level.crystalsLeft, 0u);

    const cBalance& balance = *scene.balance;
    const Engine::Long unblocked = Engine::Long(balance.getUnblockScore(cBasicItem::Locked) +
                                                balance.getUnblockScore(cBasicItem::BoundOnce) +
                                                balance.getUnblockScore(cBasicItem::Blocked));
    EXPECT_GE(scene.level.score - before, unblocked + Engine::Long(balance.getMatchScore(0, 0)))
        << "the three blockers' unblock scores and the match's";
}
} // namespace
