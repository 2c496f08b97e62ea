// The running level's save file on the headless level screen: the golden bytes of its own records, the
// round trip into a fresh controller, the rejection table (every cut, bad counts, progress and budget,
// board records that do not fit, trailing bytes), each refused file logged, deleted and replaced by a
// fresh level, and a save that cannot be written leaving the old one whole.
#include "src/Game/Game.h"

#include "engine/base/Bytes.h"
#include "engine/base/Trace.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Items/Item.h"
#include "src/Game/ProgressBar.h"
#include "src/Game/SaveRecord.h"
#include "src/Game/TimeBar.h"
#include "src/main/Callbacks.h"
#include "tests/unit/src/Common/SyslogLines.h"
#include "tests/unit/src/Game/LevelFixture.h"
#include "tests/unit/support/MemoryFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <vector>

using namespace Engine;

namespace
{
std::string saveLe32(UInt _value)
{
    TestSupport::cMemoryFile file("", true);
    writeSaveUInt(&file, _value);
    return file.bytes();
}

std::string leFloat(Float _value)
{
    TestSupport::cMemoryFile file("", true);
    writeSaveFloat(&file, _value);
    return file.bytes();
}

/// The progress bar's and the time bar's records.
std::string hudRecord(UInt _opened, Float _progress, Float _budget)
{
    return saveLe32(_opened) + saveLe32(7) + leFloat(_progress) + leFloat(_budget);
}

/// A board record of _rows x _cols cells, each colour 1, level 0, no prize, free; the sample board is 9 x 9.
std::string boardRecord(UInt _rows = 9, UInt _cols = 9)
{
    std::string cells;
    for (UInt i = 0; i < _rows * _cols; ++i)
        cells += std::string("\x01\x00\x00\x00", 4);
    return saveLe32(_rows) + saveLe32(_cols) + cells;
}

class LevelSave : public TestSupport::cLevelFixture
{
protected:
    /// A level screen whose bar holds the stage's crystals (250 and 750 of 1000, by the balance's
    /// thresholds) and a budget of 30.
    void fresh()
    {
        newLevel();
        game->startGame(false);
    }
    /// A new level screen with the sample board under its controller, not started.
    cBoard* newLevelWithBoard()
    {
        newLevel();
        return new cBoard(game);
    }
    std::size_t corruptedLines() const { return TestSupport::syslogLinesWith("Savegame corrupted: ").size(); }
};

TEST_F(LevelSave, TheBarsWriteTheirRecordsLittleEndianWithTheProgressBitExact)
{
    fresh();
    cProgressBar* bar = game->getProgressBar();
    ASSERT_EQ(bar->getSockets().size(), 2u);
    bar->openCrystall();
    bar->decCrystalsLeft();
    const Float progress = bar->getSockets()[0]->getValue() + 0.1f; // not a round number
    ASSERT_TRUE(bar->setProgress(progress));
    game->getTimeBar()->setTime(-2.5f);
    TestSupport::cMemoryFile file("", true);
    game->save(&file);
    EXPECT_EQ(file.bytes().substr(0, 16), saveLe32(1) + saveLe32(1) + leFloat(progress) + leFloat(-2.5f));
    EXPECT_EQ(file.bytes().substr(0, 4), std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(file.bytes().substr(12, 4), std::string("\x00\x00\x20\xC0", 4));
}

TEST_F(LevelSave, ASavedLevelResumesInAFreshController)
{
    fresh();
    const Float first = game->getProgressBar()->getSockets()[0]->getValue();
    writeSave(hudRecord(1, first + 12.75f, 17.5f) + boardRecord());
    cBoard* board = newLevelWithBoard();
    game->startGame(true);
    EXPECT_EQ(board->poolTotalSize(), 81u) << "the board's record waits in its pools";
    EXPECT_EQ(game->getProgressBar()->getOpenedCrystals(), 1u);
    EXPECT_EQ(game->getProgressBar()->getCrystalsLeft(), 1u);
    EXPECT_EQ(game->getProgressBar()->getProgress(), first + 12.75f);
    EXPECT_EQ(game->getScore(), static_cast<Long>(first + 12.75f));
    EXPECT_EQ(game->getTimeBar()->getTime(), 17.5f);
    EXPECT_TRUE(cGame::isSaveGameExist());
}

TEST_F(LevelSave, AFileThatFailsAnyCheckIsLoggedDeletedAndTheLevelStartsFresh)
{
    fresh();
    const Float first = game->getProgressBar()->getSockets()[0]->getValue();
    const std::string good = hudRecord(1, first + 1.0f, 12.0f) + boardRecord();
    struct sCase
    {
        std::string name;
        std::string bytes;
    };
    std::vector<sCase> cases = {
        {"more crystals opened than placed", hudRecord(3, 0.0f, 12.0f) + boardRecord()},
        {"progress past the next crystal", hudRecord(0, first + 1.0f, 12.0f) + boardRecord()},
        {"progress that is no number", hudRecord(1, std::numeric_limits<Float>::quiet_NaN(), 12.0f) + boardRecord()},
        {"a progress far below zero", hudRecord(1, -1.7e38f, 12.0f) + boardRecord()},
        {"a budget that is no number", hudRecord(1, first, std::numeric_limits<Float>::quiet_NaN()) + boardRecord()},
        {"an endless budget", hudRecord(1, first, std::numeric_limits<Float>::infinity()) + boardRecord()},
        {"a budget far beyond any level's", hudRecord(1, first, 1.0e30f) + boardRecord()},
        {"huge board counts", hudRecord(1, first, 12.0f) + saveLe32(0xFFFFFFFFu) + saveLe32(0xFFFFFFFFu)},
        {"more cells than the file holds", hudRecord(1, first, 12.0f) + saveLe32(9) + saveLe32(9) + std::string(8, '\0')},
        {"a board of another size", hudRecord(1, first, 12.0f) + boardRecord(2, 3)},
        {"a colour the player lacks", hudRecord(1, first, 12.0f) + saveLe32(9) + saveLe32(9) + std::string(81 * 4, '\0') /* colour 0 is not open */},
        {"bytes after the board record", good + "x"},
    };
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        cases.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});

    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        writeSave(c.bytes);
        const std::size_t before = corruptedLines();
        cBoard* board = newLevelWithBoard();
        game->startGame(true);
        EXPECT_FALSE(cGame::isSaveGameExist());
        EXPECT_FALSE(std::filesystem::exists(savePath()));
        EXPECT_EQ(corruptedLines(), before + 1);
        // A fresh level: nothing opened, no progress, the whole start budget.
        EXPECT_EQ(game->getProgressBar()->getOpenedCrystals(), 0u);
        EXPECT_EQ(game->getProgressBar()->getProgress(), 0.0f);
        EXPECT_EQ(game->getTimeBar()->getTime(), 30.0f);
        EXPECT_EQ(board->getRestoredPools(), std::vector<Bool>(9, false)) << "nothing of the refused record stays";
    }
}

TEST_F(LevelSave, ASaveThatCannotBeWrittenLeavesTheOldOneWhole)
{
    cBoard* board = newLevelWithBoard();
    game->startGame(false);
    ASSERT_TRUE(stepUntil([&] { return board->isSettled(); }));
    game->getTimeBar()->setTime(21.0f);
    game->saveGame();
    const std::string saved = readSave();
    ASSERT_EQ(saved.substr(12, 4), leFloat(21.0f));

    // The temporary file's place is taken: the new save cannot be made there.
    std::filesystem::create_directories(savePath() + ".partial/blocker");
    game->getTimeBar()->setTime(5.0f);
    game->saveGame();
    EXPECT_EQ(readSave(), saved);
    EXPECT_FALSE(TestSupport::syslogLinesWith("Savegame not written: ").empty());

    std::filesystem::remove_all(savePath() + ".partial");
    game->saveGame();
    EXPECT_EQ(readSave().substr(12, 4), leFloat(5.0f));
    EXPECT_FALSE(std::filesystem::exists(savePath() + ".partial"));
}

// A save is taken only from a shown level whose board plays: not while the board comes in and fills, not
// once it finishes, not from a hidden level screen. The file then ends with the board's record.
TEST_F(LevelSave, OnlyAShownLevelWhoseBoardPlaysIsSaved)
{
    cBoard* board = newLevelWithBoard();
    game->startGame(false);
    game->saveGame();
    EXPECT_FALSE(cGame::isSaveGameExist()) << "the board is still coming in";

    ASSERT_TRUE(stepUntil([&] { return board->isPlaying(); }));
    game->hide();
    game->saveGame();
    EXPECT_FALSE(cGame::isSaveGameExist()) << "the level screen is hidden";

    game->show();
    game->saveGame();
    const std::string saved = readSave();
    TestSupport::cMemoryFile record("", true);
    board->save(&record);
    ASSERT_EQ(saved.size(), 16u + 8u + 81u * 4u);
    EXPECT_EQ(saved.substr(16), record.bytes());

    cGame::deleteSaveGame();
    board->finish(nullptr);
    game->saveGame();
    EXPECT_FALSE(cGame::isSaveGameExist()) << "the board finishes";
}

// The level is written after every frame in which its board has settled and it differs from the last write:
// not while stones move, again after a move, with steps bought and still flying counted at once, and with a
// paused board too. A dropped level is not written again.
TEST_F(LevelSave, TheLevelIsWrittenWheneverItsBoardSettles)
{
    cBoard* board = newLevelWithBoard();
    game->startGame(false);
    auto keptUntil = [&](auto _done)
    {
        return stepUntil(
            [&]
            {
                game->keepSaved();
                return _done();
            });
    };
    ASSERT_TRUE(keptUntil([&] { return board->isSettled(); }));
    EXPECT_TRUE(game->keepSaved());
    std::string saved = readSave();
    ASSERT_FALSE(saved.empty()) << "a level is on disk once its board has settled";
    TestSupport::cMemoryFile now("", true);
    game->save(&now);
    EXPECT_EQ(saved, now.bytes());

    cBasicItem::sPossibleMove move;
    ASSERT_TRUE(board->getPossibleMove(move));
    board->select(*dynamic_cast<cItem*>(move.first));
    board->select(*dynamic_cast<cItem*>(move.second));
    ASSERT_TRUE(keptUntil([&] { return !board->isSettled(); }));
    game->keepSaved();
    EXPECT_EQ(readSave(), saved) << "the move is in flight";
    // Steps bought while the stones move: the last settled state, with them in its budget.
    game->getTimeBar()->addComingTime(5.0f);
    game->keepSaved();
    EXPECT_EQ(readSave().substr(12, 4), leFloat(readLEFloat(reinterpret_cast<const Byte*>(&saved[12])) + 5.0f));
    EXPECT_EQ(readSave().substr(16), saved.substr(16)) << "the board as it last settled";
    ASSERT_TRUE(keptUntil([&] { return board->isSettled(); }));
    game->keepSaved();
    EXPECT_NE(readSave().substr(16), saved.substr(16)) << "the move has settled";
    EXPECT_EQ(readSave().substr(12, 4), leFloat(game->getTimeBar()->getTime() + game->getTimeBar()->getComingTime()))
        << "its step is spent, the steps bought kept";
    const std::size_t lines = TestSupport::syslogLinesWith("Level saved: ").size();
    for (int frames = 0; frames < 3; ++frames)
        EXPECT_TRUE(game->keepSaved());
    EXPECT_EQ(TestSupport::syslogLinesWith("Level saved: ").size(), lines) << "an unchanged level is not written again";

    game->setupEnabling(false, root); // paused, as a panel over the level pauses it
    harness.stepFrames(3);
    ASSERT_TRUE(board->isSettled()) << "a board paused at rest stays settled";
    game->getTimeBar()->addComingTime(5.0f);
    EXPECT_TRUE(game->keepSaved());
    EXPECT_EQ(readSave().substr(12, 4), leFloat(game->getTimeBar()->getTime() + game->getTimeBar()->getComingTime()))
        << "steps on their way";

    cGame::deleteSaveGame();
    game->getTimeBar()->addComingTime(5.0f);
    EXPECT_FALSE(game->keepSaved());
    EXPECT_FALSE(cGame::isSaveGameExist()) << "a dropped level stays dropped";
}

// When the display is lost the level in play is saved and the profile closed, as at shut-down; a level save
// that cannot be written leaves the old one whole and the profile is still kept. The callback closes the
// fixture's player, so it runs in a child that prints what it kept.
TEST_F(LevelSave, TheDisplaysLossKeepsTheLevelInPlayAndTheProfile)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto keepAndEnd = []
    {
        std::vector<String> kept;
        keepOnDisplayLoss(nullptr, kept);
        std::fprintf(stderr, "kept:");
        for (const String& name : kept)
            std::fprintf(stderr, "[%s]", name.c_str());
        std::fprintf(stderr, ".\n");
        std::_Exit(1);
    };
    cBoard* board = newLevelWithBoard();
    game->startGame(false);
    ASSERT_TRUE(stepUntil([&] { return board->isSettled(); }));
    const std::filesystem::path profile = std::filesystem::path(savePath()).replace_extension(".xml");
    std::filesystem::remove(profile);
    game->getTimeBar()->setTime(21.0f);
    EXPECT_EXIT(keepAndEnd(), testing::ExitedWithCode(1), "kept:\\[the level\\]\\[the profile\\]\\.");
    const std::string saved = readSave();
    EXPECT_EQ(saved.substr(12, 4), leFloat(21.0f));
    EXPECT_TRUE(std::filesystem::exists(profile));

    std::filesystem::remove(profile);
    std::filesystem::create_directories(savePath() + ".partial/blocker");
    game->getTimeBar()->setTime(5.0f);
    EXPECT_EXIT(keepAndEnd(), testing::ExitedWithCode(1), "kept:\\[the profile\\]\\.");
    EXPECT_EQ(readSave(), saved);
    EXPECT_TRUE(std::filesystem::exists(profile));
}
} // namespace
