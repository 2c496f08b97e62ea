// The board's filling and play cycle on the sample data, frame by frame: generation, the fall wave,
// phases and the finish, selection, the move hint and the rescue of a board without moves.
#include "src/Game/Board/Board.h"

#include "src/Common/Balance.h"
#include "src/Common/Player.h"

#include "src/Game/Board/Cell.h"
#include "src/Game/Board/CellTable.h"
#include "src/Game/Board/Cursor.h"
#include "src/Game/Board/Items/Item.h"
#include "tests/unit/src/Game/Board/BoardScene.h"

#include "engine/base/Random.h"
#include "engine/loop/Logic.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using BoardScene::sScene;

namespace
{
/// Pours the pools into a logical table as the fill would: each column from its lowest empty cell up.
void pour(cBoard& _board, cCellTable& _table)
{
    _table.generateTable(_board.getCols(), _board.getRows());
    for (Engine::UInt c = 0; c < _board.getCols(); ++c)
    {
        Engine::UInt r = _board.getRows();
        for (cBasicItem* item : _board.getPool(c))
        {
            ASSERT_GT(r, 0u) << "more items queued than the column holds";
            --r;
            auto* copy = new cBasicItem(*item);
            _table.getCell(c, r)->setItem(copy);
            copy->setCell(_table.getCell(c, r));
        }
        ASSERT_EQ(r, 0u) << "column " << c << " not filled";
    }
}

// Over many seeds a new board's generation leaves no ready match and at least one move; keys never
// ride on locks or breakables, the crystal never on a breakable, and only one crystal is made.
TEST(BoardFill, GenerationHasNoReadyMatchAndAMove)
{
    sScene scene;
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    scene.level.crystalsLeft = 1;
    for (Engine::UInt seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE(seed);
        Engine::seedRandom(seed);
        board.fillRandom(true);
        cCellTable table;
        pour(board, table);
        EXPECT_FALSE(table.checkMatches());
        cBasicItem::sPossibleMove move;
        EXPECT_TRUE(table.findPossibleMove(move));
        Engine::UInt crystals = 0;
        for (const cBasicCell* cell : table.getCells())
        {
            const cBasicItem* item = cell->getItem();
            crystals += item->getPrize() == cBasicItem::Crystal;
            if (item->getPrize() == cBasicItem::Key)
            {
                EXPECT_NE(item->getBlock(), cBasicItem::Locked);
                EXPECT_NE(item->getBlock(), cBasicItem::Blocked);
            }
            if (item->getPrize() == cBasicItem::Crystal)
            {
                EXPECT_NE(item->getBlock(), cBasicItem::Blocked);
            }
            EXPECT_EQ(item->getLevel(), 0u);
        }
        EXPECT_LE(crystals, 1u);
    }
}

/// A seed whose draws of two colours go: the first empty cell's colour, twenty draws of colour 0 and
/// one of colour 1 for the second cell, then for the next attempt a first colour other than the first.
Engine::UInt seedForTwentyRecolourings()
{
    for (Engine::UInt seed = 1;; ++seed)
    {
        Engine::seedRandom(seed);
        const Engine::UInt first = Engine::randomIndex(2);
        Engine::UInt zeros = 0;
        while (zeros < 20 && Engine::randomIndex(2) == 0)
            ++zeros;
        if (zeros == 20 && Engine::randomIndex(2) == 1 && Engine::randomIndex(2) != first &&
            Engine::randomIndex(2) == 1)
            return seed;
    }
}

// Two cells to fill, the second of which matches in colour 0: when its twenty recolourings are all
// used, the attempt fails even though the last one found the free colour 1, and the next attempt's
// colours are the ones queued.
TEST(BoardFill, AnAttemptThatUsesAllTwentyRecolouringsFails)
{
    std::string layout = BoardScene::sampleFile("Game/Board/Board.xml");
    layout.replace(layout.find("cols=\"9\" rows=\"9\""), 17, "cols=\"5\" rows=\"3\"");
    sScene scene(layout, 2);
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    // Row 0 holds the two gaps: column 0 is free in both colours, column 3 matches its column in 0.
    const char* rows[] = {". 0 1 . 0", "0 1 0 0 1", "1 0 1 0 1"};
    for (Engine::UInt r = 0; r < 3; ++r)
        for (Engine::UInt c = 0; c < 5; ++c)
            if (rows[r][c * 2] != '.')
                board.fillCell(static_cast<cCell*>(board.getCell(c, r)), cBasicItem::eItemColor(rows[r][c * 2] - '0'),
                               cBasicItem::eItemLevel(0), cBasicItem::NoPrize, cBasicItem::Free);
    const Engine::UInt seed = seedForTwentyRecolourings();
    Engine::seedRandom(seed);
    const Engine::UInt firstAttempt = Engine::randomIndex(2);
    Engine::seedRandom(seed);
    board.fillRandom(false);
    ASSERT_EQ(board.getPool(0).size(), 1u);
    ASSERT_EQ(board.getPool(3).size(), 1u);
    EXPECT_NE(board.getPool(0).front()->getColor(), firstAttempt) << "the first attempt was dropped";
    EXPECT_EQ(board.getPool(3).front()->getColor(), 1u);
}

// Every act's blocker density, at each difficulty of its range, is a share of the board: the fill of
// an empty sample board places no more blockers than the share asks for, and most cells stay free.
TEST(BoardFill, EveryActsBlockerShareLeavesMostOfTheBoardFree)
{
    sScene scene;
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    const Engine::Float cells = Engine::Float(board.getCols() * board.getRows());
    for (Engine::UInt act = 0; act < scene.balance->getActsCount(); ++act)
    {
        const sAct& settings = scene.balance->getAct(act);
        for (Engine::ULong d = settings.minDifficulty; d <= settings.minDifficulty + settings.rangeDifficulty; ++d)
        {
            SCOPED_TRACE(testing::Message() << "act " << act << " difficulty " << d);
            scene.player->setCurrentAct(act);
            scene.player->setDifficulty(d);
            const Engine::Float share = scene.balance->getCurrentBlockers();
            EXPECT_GE(share, 0.0f);
            EXPECT_LT(share, 1.0f / 3.0f);
            Engine::seedRandom(Engine::UInt(d) + 1);
            board.fillRandom(true);
            cCellTable table;
            pour(board, table);
            Engine::UInt blocked = 0;
            for (const cBasicCell* cell : table.getCells())
                blocked += cell->getItem()->getBlock() != cBasicItem::Free;
            EXPECT_LE(blocked, Engine::UInt(cells * share));
        }
    }
}

/// A board whose generation queues nothing: the pools stay empty however often it runs.
class cBarrenBoard : public cBoard
{
public:
    using cBoard::cBoard;
    void fillRandom(const Engine::Bool&) override { ++generations; }
    int generations = 0;
};

// The fault mended: a generation that leaves the column's pool empty ran the fill and the generation
// again without end; now one generation a frame, and the fill waits for the next frame.
TEST(BoardFill, OneGenerationAFrameWhenItLeavesThePoolEmpty)
{
    sScene scene;
    auto* board = new cBarrenBoard(scene.holder.get());
    board->fill();
    EXPECT_EQ(board->generations, 1);
    board->fill();
    EXPECT_EQ(board->generations, 2);
    EXPECT_TRUE(cBoard::sItems.empty());
}

// The items a fill brings in start in a wave: each waits its column times CalFallDelay, unless the cell
// below its spawn is taken or the one under that holds an item still falling.
TEST(BoardFill, ANewRowFallsInAWaveColumnByColumn)
{
    enum eBelow
    {
        Free,
        FirstTaken,    // row 0 holds an item
        SecondStill,   // row 0 free, row 1 holds a resting item
        SecondFalling, // row 0 free, row 1 holds an item on its way down
    };
    const struct
    {
        Engine::UInt col;
        eBelow below;
        Engine::Float delay; // in CalFallDelays
    } cases[] = {{0, Free, 0.0f},        {2, Free, 2.0f},          {3, FirstTaken, 0.0f},
                 {5, SecondStill, 5.0f}, {6, SecondFalling, 0.0f}, {8, Free, 8.0f}};
    sScene scene;
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    board.setCalFallDelay(1.0f);
    const auto cell = [&](Engine::UInt _col, Engine::UInt _row)
    { return static_cast<cCell*>(board.getCell(_col, _row)); };
    const auto stand = [&](Engine::UInt _col, Engine::UInt _row)
    {
        board.fillCell(cell(_col, _row), cBasicItem::eItemColor(_col % 6), cBasicItem::eItemLevel(0),
                       cBasicItem::NoPrize, cBasicItem::Free);
        return static_cast<cItem*>(cell(_col, _row)->getItem());
    };
    for (const auto& c : cases)
        if (c.below == FirstTaken)
            stand(c.col, 0);
        else if (c.below == SecondStill)
            stand(c.col, 1);
        else if (c.below == SecondFalling)
        {
            cItem* falling = stand(c.col, 0);
            ASSERT_TRUE(falling->fall());
            ASSERT_EQ(cell(c.col, 1)->getItem(), falling);
            ASSERT_TRUE(falling->isMoving());
        }
    board.fill();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "column " << c.col);
        // The new item still waits in its spawn cell, or has already set off into row 0.
        cBasicItem* spawned = board.getSpawnCells()[c.col]->getItem();
        if (!spawned)
            spawned = cell(c.col, 0)->getItem();
        auto* item = dynamic_cast<cItem*>(spawned);
        ASSERT_NE(item, nullptr);
        // Its first fall call has already counted one frame off the wait.
        EXPECT_NEAR(item->getMoveDelay(), c.delay, 0.1f);
        EXPECT_EQ(item->isMoving(), c.delay == 0.0f && c.below != FirstTaken);
    }
}

// After the slide in the board plays: it fills itself in a wave from above, every cell holds an idle
// item, and no ready match is left.
TEST(BoardPlay, ItFadesInStartsPlayingAndFillsItself)
{
    sScene scene;
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    Engine::seedRandom(7);
    board.fadeBoard(true);
    EXPECT_FALSE(board.isEnabled());
    scene.harness.stepFrames(1);
    EXPECT_FALSE(board.isPlaying());
    const Engine::UInt frames = scene.settle();
    EXPECT_TRUE(board.isPlaying());
    EXPECT_TRUE(cBoard::sPlaying);
    EXPECT_EQ(scene.level.playing, 1);
    EXPECT_LT(frames, 600u);
    EXPECT_TRUE(scene.isFullAndStill());
    EXPECT_EQ(cBoard::sItems.size(), 81u);
    EXPECT_FALSE(board.checkMatches());
    // Every stone that came to rest turned its front to the player: a ball left on a rolled frame shows
    // a stripe and no face.
    scene.harness.stepFrames(90);
    for (const cItem* item : cBoard::sItems)
    {
        const Engine::cState& look = *item;
        const bool face = !(look != item->getFace().state);
        EXPECT_TRUE(face || item->getAnimFrame() == 0)
            << "column " << item->cBasicItem::getCell()->getCol() << " row " << item->cBasicItem::getCell()->getRow()
            << " rests on frame " << item->getAnimFrame();
    }
    // A fade during play is ignored.
    board.fadeBoard(false);
    EXPECT_TRUE(board.isEnabled());
}

// The finish drops input and pending matches and tells the level once, only when the board is full
// and still.
TEST(BoardPlay, TheFinishTellsTheLevelOnceWhenFullAndStill)
{
    sScene scene;
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    board.fadeBoard(true);
    scene.harness.stepFrames(40); // still falling in
    ASSERT_FALSE(scene.isFullAndStill());
    board.finish(&scene.level);
    EXPECT_TRUE(board.isFinished());
    EXPECT_FALSE(cBoard::sPlaying);
    board.slideBoard(false); // ignored while finishing
    EXPECT_TRUE(board.isEnabled());
    Engine::UInt frames = 0;
    while (scene.level.finished == 0 && frames < 600)
    {
        EXPECT_TRUE(frames == 0 || !scene.isFullAndStill() || scene.level.finished == 0);
        scene.harness.stepFrames(1);
        ++frames;
    }
    EXPECT_EQ(scene.level.finished, 1);
    EXPECT_EQ(scene.level.finishData, &scene.level);
    EXPECT_TRUE(scene.isFullAndStill());
    scene.harness.stepFrames(30);
    EXPECT_EQ(scene.level.finished, 1);
}

// Selecting puts the cursor under the item; the same item again is ignored; a second item that is not
// a neighbour becomes the new first.
TEST(BoardPlay, SelectionMovesTheCursorAndARefusedSwapSelectsAnew)
{
    sScene scene;
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    board.fadeBoard(true);
    scene.settle();
    auto* first = static_cast<cItem*>(board.getCell(0, 0)->getItem());
    auto* far = static_cast<cItem*>(board.getCell(5, 5)->getItem());
    board.select(*first);
    EXPECT_EQ(board.getSelected(), first);
    EXPECT_EQ(board.getCursor()->getParent(), first);
    board.select(*first);
    EXPECT_EQ(board.getSelected(), first);
    board.select(*far);
    EXPECT_EQ(board.getSelected(), far);
    EXPECT_EQ(board.getCursor()->getParent(), far);
    scene.harness.stepFrames(20); // faded in
    board.deselect();
    EXPECT_EQ(board.getSelected(), nullptr);
    scene.harness.stepFrames(40); // the fade out ends
    EXPECT_EQ(board.getCursor()->getParent(), &board);
    EXPECT_FALSE(board.getCursor()->isVisible());
}

// Without a move: a bound item is freed first; without one, five random items go.
TEST(BoardPlay, ABoardWithoutMovesIsRescued)
{
    sScene scene(std::string(), 2);
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    board.fadeBoard(true);
    scene.settle();
    // Lock every item in place: nothing can swap.
    std::vector<cItem*> items(cBoard::sItems.begin(), cBoard::sItems.end());
    for (cItem* item : items)
        item->setBlock(cBasicItem::Blocked);
    items[10]->setBlock(cBasicItem::BoundOnce);
    cBasicCell* bound = items[10]->getCell();
    cBasicItem::sPossibleMove move;
    ASSERT_FALSE(board.getPossibleMove(move));
    board.findPossibleMove();
    scene.harness.stepFrames(1);
    ASSERT_NE(bound->getItem(), nullptr);
    EXPECT_EQ(bound->getItem()->getBlock(), cBasicItem::Free);
    bound->getItem()->setBlock(cBasicItem::Blocked);
    items.assign(cBoard::sItems.begin(), cBoard::sItems.end());
    board.findPossibleMove();
    Engine::UInt gone = 0;
    for (cItem* item : items)
        gone += !cBoard::sItems.count(item) || !item->isValid();
    EXPECT_EQ(gone, 5u);
}

// The hint timer runs only in quiet frames and asks for a move once the period has passed.
TEST(BoardPlay, TheHintTimerAdvancesOnlyInQuietFrames)
{
    sScene scene;
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    board.fadeBoard(true);
    scene.settle();
    cBoard::setHintTimer(0.0f);
    scene.harness.stepFrames(10);
    const Engine::Float quiet = cBoard::getHintTimer();
    EXPECT_GT(quiet, 0.1f);
    board.setBusy();
    cBoard::taskPlayingProc(&board);
    EXPECT_EQ(cBoard::getHintTimer(), quiet);
    cBoard::setHintTimer(board.getMoveHintPeriod() - 0.001f);
    scene.harness.stepFrames(1);
    EXPECT_LT(cBoard::getHintTimer(), 0.1f);
}

// Each colour's top item once earns the achievement on the sixth; a new level starts over.
TEST(BoardPlay, AllSixTopItemsInALevelEarnTheAchievement)
{
    sScene scene;
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    scene.player->setMakeAllTopItemsPerGame(false);
    for (Engine::UInt c = 0; c < 5; ++c)
        board.putMaximumUpdate(c);
    board.putMaximumUpdate(9);
    EXPECT_FALSE(scene.player->getMakeAllTopItemsPerGame());
    board.putMaximumUpdate(5);
    EXPECT_TRUE(scene.player->getMakeAllTopItemsPerGame());
}

// The slide out keeps the game running until it ends; isDarkCells follows the grid.
TEST(BoardPlay, SlidingOutKeepsTheGameRunningAndDarkCellsShow)
{
    sScene scene;
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    board.fadeBoard(true);
    scene.settle();
    board.slideBoard(false);
    EXPECT_TRUE(Engine::cLogic::getInstance()->isKeepRunning());
    scene.harness.stepFrames(60);
    EXPECT_FALSE(Engine::cLogic::getInstance()->isKeepRunning());
    EXPECT_FALSE(board.isVisible());
    board.slideBoard(true);
    EXPECT_FALSE(Engine::cLogic::getInstance()->isKeepRunning());
    scene.harness.stepFrames(60);
    EXPECT_TRUE(board.isEnabled());
    EXPECT_FALSE(board.isDarkCells());
    board.darkAllCells();
    EXPECT_TRUE(board.isDarkCells());
    board.lightAllCells();
    board.lightCell(nullptr);
    EXPECT_FALSE(board.isDarkCells());
}
} // namespace
