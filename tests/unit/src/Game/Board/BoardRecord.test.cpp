// The board's record of the level save: its bytes, the round trip through the pools and the records it
// refuses before anything is queued.
#include "src/Game/Board/Board.h"

#include "src/Game/Board/Cell.h"
#include "src/Game/Board/CellTable.h"
#include "src/Game/Board/Items/Item.h"
#include "tests/unit/src/Game/Board/BoardScene.h"
#include "tests/unit/support/MemoryFile.h"

#include "engine/files/File.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using BoardScene::sScene;

namespace
{
/// A file that keeps what is written to it.
class cWrittenFile : public Engine::iFile
{
public:
    Engine::ULong getSize() const override { return bytes.size(); }
    Engine::ULong seek(const Engine::Long, const Engine::eSeekFrom) override { return bytes.size(); }
    Engine::ULong read(void*, const Engine::ULong) override { return 0; }
    Engine::ULong write(const void* _data, const Engine::ULong _length) override
    {
        bytes.append(static_cast<const char*>(_data), _length);
        return _length;
    }
    void close() override {}
    std::string bytes;
};

std::string le32(Engine::UInt _value)
{
    return std::string{char(_value), char(_value >> 8), char(_value >> 16), char(_value >> 24)};
}

/// A record of the size with every cell the same item, then the given changes.
std::string record(Engine::UInt _rows, Engine::UInt _cols, std::string _cell = std::string("\0\0\0\0", 4))
{
    std::string bytes = le32(_rows) + le32(_cols);
    for (Engine::UInt i = 0; i < _rows * _cols; ++i)
        bytes += _cell;
    return bytes;
}

const std::vector<cBasicItem::eItemColor> ALL{cBasicItem::eItemColor(0), cBasicItem::eItemColor(1),
                                              cBasicItem::eItemColor(2), cBasicItem::eItemColor(3),
                                              cBasicItem::eItemColor(4), cBasicItem::eItemColor(5)};

struct sRefusedRecord
{
    const char* name;
    std::string bytes;
    const char* error;
};

// Every refusal leaves the pools as they were: the size is checked first (rows before columns), then
// every cell before anything is queued.
TEST(BoardRecord, RefusedRecordsQueueNothing)
{
    const auto withCell = [](Engine::UInt _index, std::string _cell) {
        std::string bytes = record(3, 4);
        bytes.replace(8 + _index * 4, 4, _cell);
        return bytes;
    };
    const sRefusedRecord cases[] = {
        {"rows and columns swapped", record(4, 3), "Rows count not valid!"},
        {"columns differ", record(3, 5), "Columns count not valid!"},
        {"huge size", le32(0xFFFFFFFFu) + le32(0xFFFFFFFFu), "Rows count not valid!"},
        {"zero size", le32(0) + le32(0), "Rows count not valid!"},
        {"truncated in the size", le32(3).substr(0, 2), "Board record truncated!"},
        {"truncated after the size", record(3, 4).substr(0, 8), "Board record truncated!"},
        {"truncated in the last cell", record(3, 4).substr(0, 8 + 47), "Board record truncated!"},
        {"colour 6", withCell(11, std::string("\x06\0\0\0", 4)), "Board record holds an item that cannot be made!"},
        {"level 3", withCell(5, std::string("\0\x03\0\0", 4)), "Board record holds an item that cannot be made!"},
        {"prize 3", withCell(5, std::string("\0\0\x03\0", 4)), "Board record holds an item that cannot be made!"},
        {"block 5", withCell(5, std::string("\0\0\0\x05", 4)), "Board record holds an item that cannot be made!"},
        {"colour 0xFE", withCell(0, std::string("\xFE\0\0\0", 4)), "Board record holds an item that cannot be made!"},
        {"a colour the player lacks", withCell(7, std::string("\x05\0\0\0", 4)),
         "Board record holds an item that cannot be made!"},
        {"bytes after the record", record(3, 4) + "x", "Board record followed by more bytes!"},
    };
    const std::vector<cBasicItem::eItemColor> five(ALL.begin(), ALL.end() - 1);
    for (const sRefusedRecord& c : cases)
    {
        SCOPED_TRACE(c.name);
        cCellTable table;
        table.generateTable(4, 3);
        TestSupport::cMemoryFile file(c.bytes);
        try
        {
            cBoard::readRecord(&file, table, five);
            ADD_FAILURE() << "accepted";
        }
        catch (const Engine::String& _text)
        {
            EXPECT_EQ(_text.substr(0, _text.find('\n')), c.error); // the call-stack trace follows
        }
        EXPECT_EQ(table.poolTotalSize(), 0u);
    }
}

// An empty cell's other bytes are ignored; items arrive in their columns lowest first, with every
// field of the record and nothing else set.
TEST(BoardRecord, ItemsAreQueuedInTheirColumnsLowestFirst)
{
    std::string bytes = record(2, 3, std::string("\xFF\x07\x07\x07", 4));
    bytes.replace(8 + 0 * 4, 4, std::string("\x01\x02\x01\x00", 4)); // (0, 0)
    bytes.replace(8 + 3 * 4, 4, std::string("\x02\x00\x02\x04", 4)); // (0, 1)
    bytes.replace(8 + 5 * 4, 4, std::string("\x05\x01\x00\x03", 4)); // (2, 1)
    cCellTable table;
    table.generateTable(3, 2);
    TestSupport::cMemoryFile file(bytes);
    cBoard::readRecord(&file, table, ALL);
    ASSERT_EQ(table.getPool(0).size(), 2u);
    EXPECT_EQ(table.getPool(1).size(), 0u);
    ASSERT_EQ(table.getPool(2).size(), 1u);
    const cBasicItem* lowest = table.getPool(0)[0];
    EXPECT_EQ(lowest->getColor(), 2u);
    EXPECT_EQ(lowest->getLevel(), 0u);
    EXPECT_EQ(lowest->getPrize(), 2u);
    EXPECT_EQ(lowest->getBlock(), 4u);
    EXPECT_EQ(table.getPool(0)[1]->getColor(), 1u);
    EXPECT_EQ(table.getPool(0)[1]->getLevel(), 2u);
    const cBasicItem* other = table.getPool(2)[0];
    EXPECT_EQ(other->getColor(), 5u);
    EXPECT_EQ(other->getBlock(), 3u);
    EXPECT_TRUE(other->isAutomatchable());
    EXPECT_FALSE(other->isMatched());
    EXPECT_EQ(other->getCell(), nullptr);
}

// A settled sample board writes rows, columns and one record per cell row by row (an empty cell as
// four 0xFF, an item as its colour, level, prize and block); a fresh board that reads it queues items
// that refill every cell as it was, those with both a prize and a blocker too.
TEST(BoardRecord, ASavedBoardComesBackCellForCell)
{
    std::string saved;
    std::vector<std::array<Engine::UInt, 4>> cells;
    {
        sScene scene;
        ASSERT_NE(scene.build(), nullptr) << scene.error;
        cBoard& board = *scene.board;
        board.fadeBoard(true);
        scene.settle();
        ASSERT_TRUE(scene.isFullAndStill());
        cBasicCell* third = board.getCell(2, 0);
        cBasicItem* item = third->getItem();
        third->setItem(nullptr);
        cWrittenFile withGap;
        board.save(&withGap);
        third->setItem(item);
        ASSERT_EQ(withGap.bytes.size(), 8u + 81u * 4u);
        EXPECT_EQ(withGap.bytes.substr(0, 8), le32(9) + le32(9));
        EXPECT_EQ(withGap.bytes.substr(8 + 2 * 4, 4), std::string(4, '\xFF'));
        // Items that carry both a prize and a blocker: each field keeps its own byte.
        const struct
        {
            Engine::UInt col, row;
            cBasicItem::eItemPrize prize;
            cBasicItem::eItemBlock block;
        } marked[] = {{0, 8, cBasicItem::Crystal, cBasicItem::BoundTwice},
                      {4, 8, cBasicItem::Key, cBasicItem::Locked},
                      {8, 7, cBasicItem::Crystal, cBasicItem::BoundOnce}};
        for (const auto& m : marked)
        {
            board.getCell(m.col, m.row)->getItem()->setPrize(m.prize);
            board.getCell(m.col, m.row)->getItem()->setBlock(m.block);
        }
        cWrittenFile file;
        board.save(&file);
        saved = file.bytes;
        for (const auto& m : marked)
        {
            const cBasicItem* at = board.getCell(m.col, m.row)->getItem();
            EXPECT_EQ(saved.substr(8 + (m.row * 9 + m.col) * 4, 4),
                      (std::string{char(at->getColor()), char(at->getLevel()), char(m.prize), char(m.block)}))
                << m.col << "," << m.row;
        }
        for (Engine::UInt r = 0; r < 9; ++r)
            for (Engine::UInt c = 0; c < 9; ++c)
            {
                const cBasicItem* at = board.getCell(c, r)->getItem();
                cells.push_back({at->getColor(), at->getLevel(), at->getPrize(), at->getBlock()});
            }
        EXPECT_EQ(saved.substr(8 + 2 * 4, 1), std::string(1, char(cells[2][0])));
    }
    sScene scene;
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    TestSupport::cMemoryFile file(saved);
    board.load(&file);
    EXPECT_EQ(board.poolTotalSize(), 81u);
    board.fadeBoard(true);
    scene.settle();
    ASSERT_TRUE(scene.isFullAndStill());
    for (Engine::UInt r = 0; r < 9; ++r)
        for (Engine::UInt c = 0; c < 9; ++c)
        {
            SCOPED_TRACE(testing::Message() << c << "," << r);
            const cBasicItem* item = board.getCell(c, r)->getItem();
            ASSERT_NE(item, nullptr);
            const auto& wanted = cells[r * 9 + c];
            EXPECT_EQ(item->getColor(), wanted[0]);
            EXPECT_EQ(item->getLevel(), wanted[1]);
            EXPECT_EQ(item->getPrize(), wanted[2]);
            EXPECT_EQ(item->getBlock(), wanted[3]);
        }
}

// The fault mended: a new generation for a column whose restored items ran out keeps the restored
// items still queued in the other columns, in their order, and queues new ones only behind them.
TEST(BoardRecord, ANewGenerationKeepsTheRestoredItemsOfOtherColumns)
{
    sScene scene;
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    std::string bytes = record(9, 9);
    for (Engine::UInt r = 0; r < 9; ++r)
        for (Engine::UInt c = 0; c < 9; ++c)
            bytes[8 + (r * 9 + c) * 4] = char((c + r) % 3 == 0 ? 3 : (c * 2 + r) % 3); // no three in a row
    bytes.replace(8 + (4 * 9 + 0) * 4, 4, std::string(4, '\xFF')); // column 0 has a gap
    TestSupport::cMemoryFile file(bytes);
    board.load(&file);
    std::vector<std::vector<Engine::UInt>> before(9);
    for (Engine::UInt c = 0; c < 9; ++c)
        for (const cBasicItem* item : board.getPool(c))
            before[c].push_back(item->getColor());
    ASSERT_EQ(before[0].size(), 8u);
    // Column 0 drains; the others still hold all their restored items.
    while (!board.getPool(0).empty())
    {
        cBasicItem* item = nullptr;
        board.pullPool(0, item);
        item->release();
    }
    board.fillRandom(false);
    for (Engine::UInt c = 1; c < 9; ++c)
    {
        SCOPED_TRACE(c);
        ASSERT_GE(board.getPool(c).size(), before[c].size());
        for (Engine::UInt i = 0; i < before[c].size(); ++i)
            EXPECT_EQ(board.getPool(c)[i]->getColor(), before[c][i]);
    }
    EXPECT_FALSE(board.getPool(0).empty());
}
// A resumed level's restored items count before the new ones are drawn: a crystal on its way is the level's
// crystal, and a lock waiting among them gets its key.
TEST(BoardRecord, ANewGenerationReckonsWithTheRestoredItemsStillQueued)
{
    struct sCase
    {
        const char* name;
        std::string cell; // colour, level, prize, block
        Engine::UInt prize;
    };
    const sCase cases[] = {{"a restored crystal", std::string("\x00\x00\x01\x00", 4), cBasicItem::Crystal},
                           {"a restored lock", std::string("\x00\x00\x00\x01", 4), cBasicItem::Key}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        sScene scene;
        ASSERT_NE(scene.build(), nullptr) << scene.error;
        scene.level.crystalsLeft = 1;
        cBoard& board = *scene.board;
        std::string bytes = record(9, 9);
        for (Engine::UInt r = 0; r < 9; ++r)
            for (Engine::UInt col = 0; col < 9; ++col)
                bytes[8 + (r * 9 + col) * 4] = char((col + r) % 3 == 0 ? 3 : (col * 2 + r) % 3); // no three in a row
        bytes.replace(8 + (8 * 9 + 4) * 4, 4, c.cell); // bottom row, middle column
        for (Engine::UInt col = 0; col < 9; ++col)
            bytes.replace(8 + col * 4, 4, std::string(4, '\xFF')); // the top row is drawn anew
        TestSupport::cMemoryFile file(bytes);
        board.load(&file);
        board.fillRandom(false);
        Engine::UInt crystals = 0, keys = 0;
        for (Engine::UInt col = 0; col < 9; ++col)
            for (const cBasicItem* item : board.getPool(col))
            {
                crystals += item->getPrize() == cBasicItem::Crystal;
                keys += item->getPrize() == cBasicItem::Key;
            }
        EXPECT_EQ(board.getPool(4).size(), 9u) << "the column's restored items and one new";
        EXPECT_EQ(crystals, 1u) << "the level lacks one crystal, and one is on its way";
        EXPECT_EQ(keys, c.prize == cBasicItem::Key ? 1u : 0u);
    }
}
} // namespace
