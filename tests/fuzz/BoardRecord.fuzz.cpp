// Feeds arbitrary bytes to the board record reader of the level save. The first byte gives the board's
// columns, the second its rows (each 0 to 15), the third the colours the player has open (one bit per
// colour); the rest is the record. A refused record must leave the pools empty; an accepted one must
// have queued exactly its non-empty cells, each an item of an open colour with every field in range,
// in its own column.
#include "src/Game/Board/Board.h"
#include "src/Game/Board/CellTable.h"
#include "tests/unit/support/MemoryFile.h"

#include "engine/base/Types.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, std::size_t _size)
{
    if (_size < 3)
        return 0;
    Engine::UInt cols = _data[0] % 16, rows = _data[1] % 16;
    std::vector<cBasicItem::eItemColor> colours;
    for (Engine::UInt c = 0; c < 6; ++c)
        if (_data[2] & (1u << c))
            colours.push_back(cBasicItem::eItemColor(c));
    const std::string record(reinterpret_cast<const char*>(_data) + 3, _size - 3);

    cCellTable table;
    table.generateTable(cols, rows);
    // A table with no column or no row has neither.
    cols = table.getCols();
    rows = table.getRows();
    TestSupport::cMemoryFile file(record);
    Engine::Bool accepted = true;
    try
    {
        cBoard::readRecord(&file, table, colours);
    }
    catch (const Engine::String&)
    {
        accepted = false;
    }
    if (!accepted)
    {
        if (table.poolTotalSize() != 0)
            std::abort();
        return 0;
    }
    // Accepted: the size matched and every cell record was there.
    if (record.size() < 8 + std::size_t(cols) * rows * 4)
        std::abort();
    Engine::UInt full = 0;
    for (std::size_t i = 0; i < std::size_t(cols) * rows; ++i)
        full += std::uint8_t(record[8 + i * 4]) != 0xFF;
    if (table.poolTotalSize() != full)
        std::abort();
    for (Engine::UInt c = 0; c < cols; ++c)
        for (cBasicItem* item : table.getPool(c))
        {
            const Engine::UInt colour = item->getColor();
            if (colour >= 6 || !(_data[2] & (1u << colour)) || item->getLevel() > 2 || item->getPrize() > 2 ||
                item->getBlock() > 4 || item->getCell() != nullptr)
                std::abort();
        }
    return 0;
}
