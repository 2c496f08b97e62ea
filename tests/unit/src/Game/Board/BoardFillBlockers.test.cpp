// Blockers and prizes in a generation of the sample board: the share of the board the act asks for less
// the blockers already standing, no lock drawn when every free cell is needed for a key, one key for
// every lock still waiting for one, and no second crystal.
#include "src/Common/Balance.h"
#include "src/Common/Player.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Cell.h"
#include "tests/unit/src/Game/Board/BoardScene.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using BoardScene::sScene;
using Engine::UInt;

namespace
{
/// The second act at difficulty 4: a share of 0.08 of the 81 cells, six blockers; its first stage draws
/// locks (0.4) and lianas of one and two lives (0.4, 0.2), never a stone, so every draw is a blocker.
std::unique_ptr<sScene> sixBlockerScene()
{
    auto scene = std::make_unique<sScene>();
    if (!scene->build())
    {
        ADD_FAILURE() << scene->error;
        return nullptr;
    }
    scene->player->setCurrentAct(1);
    scene->player->setCurrentStage(0);
    scene->player->setDifficulty(4);
    EXPECT_EQ(UInt(81 * scene->balance->getCurrentBlockers()), 6u);
    return scene;
}

/// Puts an item of a colour that makes no line with its neighbours on the cell.
void stand(cBoard& _board, UInt _col, UInt _row, cBasicItem::eItemBlock _block,
           cBasicItem::eItemPrize _prize = cBasicItem::NoPrize)
{
    _board.fillCell(static_cast<cCell*>(_board.getCell(_col, _row)), cBasicItem::eItemColor((_col + 2 * _row) % 5),
                    cBasicItem::eItemLevel(0), _prize, _block);
}

struct sQueued
{
    UInt blockers = 0, locks = 0, keys = 0, crystals = 0;
};

/// What the generation queued, pool by pool.
sQueued queued(cBoard& _board)
{
    sQueued q;
    for (UInt c = 0; c < _board.getCols(); ++c)
        for (const cBasicItem* item : _board.getPool(c))
        {
            q.blockers += item->getBlock() != cBasicItem::Free;
            q.locks += item->getBlock() == cBasicItem::Locked;
            q.keys += item->getPrize() == cBasicItem::Key;
            q.crystals += item->getPrize() == cBasicItem::Crystal;
        }
    return q;
}

// The share counts what already stands: with n caged items on the bottom row, 6 - n new blockers (none
// once n reaches the share), each new lock bringing its own key.
TEST(BoardFill, BlockersMakeUpTheShareLessThoseStanding)
{
    const std::pair<UInt, UInt> cases[] = {{0, 6}, {2, 4}, {6, 0}, {8, 0}};
    for (const auto& [standing, expected] : cases)
    {
        SCOPED_TRACE(testing::Message() << standing << " standing");
        auto scene = sixBlockerScene();
        ASSERT_NE(scene, nullptr);
        for (UInt c = 0; c < standing; ++c)
            stand(*scene->board, c, 8, cBasicItem::BoundOnce);
        for (UInt seed = 1; seed <= 5; ++seed)
        {
            Engine::seedRandom(seed);
            scene->board->fillRandom(true);
            const sQueued q = queued(*scene->board);
            EXPECT_EQ(q.blockers, expected) << "seed " << seed;
            EXPECT_EQ(q.keys, q.locks) << "seed " << seed;
        }
        scene->board->fillRandom(false);
        EXPECT_EQ(queued(*scene->board).blockers, 0u) << "no blockers asked for";
    }
}

// One lock waits for its key and four caged items stand, so one blocker of the six is left to draw. With two free
// cells both are needed, one for the blocker and one for the key: never a lock there. With three free
// cells a lock (and its second key) can come.
TEST(BoardFill, NoLockWhenEveryFreeCellIsNeededForAKey)
{
    for (const UInt freeCells : {2u, 3u})
    {
        SCOPED_TRACE(testing::Message() << freeCells << " free cells");
        auto scene = sixBlockerScene();
        ASSERT_NE(scene, nullptr);
        cBoard& board = *scene->board;
        for (UInt r = 0; r < 9; ++r)
            for (UInt c = 0; c < 9; ++c)
            {
                if (r == 0 && c < freeCells)
                    continue;
                const bool bottom = r == 8;
                stand(board, c, r,
                      bottom && c == 0  ? cBasicItem::Locked
                      : bottom && c < 5 ? cBasicItem::BoundOnce
                                        : cBasicItem::Free);
            }
        UInt lockSeeds = 0;
        for (UInt seed = 1; seed <= 20; ++seed)
        {
            Engine::seedRandom(seed);
            board.fillRandom(true);
            const sQueued q = queued(board);
            EXPECT_EQ(q.blockers, 1u) << "seed " << seed;
            EXPECT_EQ(q.keys, 1u + q.locks) << "seed " << seed;
            lockSeeds += q.locks;
        }
        if (freeCells == 2)
            EXPECT_EQ(lockSeeds, 0u);
        else
            EXPECT_GT(lockSeeds, 0u);
    }
}

// Without blockers, a key for every lock still waiting and not yet matched by a key on the board; a
// crystal only while the level lacks one and none stands on the board already.
TEST(BoardFill, OneKeyForEveryWaitingLockAndACrystalOnlyWhenNoneStands)
{
    struct sCase
    {
        UInt locks, keys;
        bool crystalStands;
        UInt crystalsLeft, expectedKeys, expectedCrystals;
    } cases[] = {{3, 0, false, 0, 3, 0}, {3, 1, false, 0, 2, 0}, {1, 2, false, 0, 0, 0},
                 {0, 0, false, 1, 0, 1}, {0, 0, true, 1, 0, 0},  {2, 0, true, 2, 2, 0}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.locks << " locks, " << c.keys << " keys, crystal standing "
                                        << c.crystalStands << ", " << c.crystalsLeft << " crystals left");
        sScene scene;
        ASSERT_NE(scene.build(), nullptr) << scene.error;
        scene.level.crystalsLeft = c.crystalsLeft;
        UInt col = 0;
        for (UInt i = 0; i < c.locks; ++i)
            stand(*scene.board, col++, 8, cBasicItem::Locked);
        for (UInt i = 0; i < c.keys; ++i)
            stand(*scene.board, col++, 8, cBasicItem::Free, cBasicItem::Key);
        if (c.crystalStands)
            stand(*scene.board, col++, 8, cBasicItem::Free, cBasicItem::Crystal);
        Engine::seedRandom(3);
        scene.board->fillRandom(false);
        const sQueued q = queued(*scene.board);
        EXPECT_EQ(q.keys, c.expectedKeys);
        EXPECT_EQ(q.crystals, c.expectedCrystals);
        EXPECT_EQ(q.blockers, 0u);
    }
}
} // namespace
