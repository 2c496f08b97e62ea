// The board's record in the running-level save.
#include "src/Game/Board/Board.h"

#include "engine/base/Bytes.h"
#include "engine/base/Trace.h"
#include "engine/files/File.h"

#include <memory>

using namespace Engine;

namespace
{
// Fills all four bytes of a cell without an item. Reading tests the first byte alone, so this
// value must stay outside the range of colours.
constexpr Byte EMPTY = 0xFF;

// A short read counts as an error, so a caller never works on a half-filled buffer.
void readExactly(iFile* _file, Byte* _buffer, ULong _length)
{
    if (_file->read(_buffer, _length) != _length)
        throw String("Board record truncated!");
}

void writeExactly(iFile* _file, const Byte* _data, ULong _length)
{
    if (_file->write(_data, _length) != _length)
        throw String("Board record not written!");
}
} // namespace

// Writes the row count, the column count and then four bytes per cell, row by row; an 8 by 8 board
// takes 8 + 64 * 4 = 264 bytes. Only items in grid cells are recorded, not those in spawn cells or
// pools.
void cBoard::save(iFile* _file)
{
    TRACE_BEGIN
    if (!_file)
        return;
    const UInt cols = getCols(), rows = getRows();
    // The sizes are split by hand, lowest byte first, to match readLE32 on any machine: 300 rows
    // become 44, 1, 0, 0.
    const Byte size[8] = {Byte(rows), Byte(rows >> 8), Byte(rows >> 16), Byte(rows >> 24),
                          Byte(cols), Byte(cols >> 8), Byte(cols >> 16), Byte(cols >> 24)};
    writeExactly(_file, size, sizeof size);
    for (UInt r = 0; r < rows; ++r)
        for (UInt c = 0; c < cols; ++c)
        {
            Byte record[4] = {EMPTY, EMPTY, EMPTY, EMPTY};
            const cBasicCell* cell = getCell(c, r);
            if (const cBasicItem* item = cell ? cell->getItem() : nullptr)
            {
                record[0] = Byte(item->getColor());
                record[1] = Byte(item->getLevel());
                record[2] = Byte(item->getPrize());
                record[3] = Byte(item->getBlock());
            }
            writeExactly(_file, record, sizeof record);
        }
    TRACE_END("void cBoard::save(iFile* _file)")
}

void cBoard::load(iFile* _file)
{
    TRACE_BEGIN
    readRecord(_file, *this, m_colors);
    // Pools holding restored items survive a new generation until they drain.
    for (UInt c = 0; c < getCols() && c < m_restoredPools.size(); ++c)
        m_restoredPools[c] = !getPool(c).empty();
    TRACE_END("void cBoard::load(iFile* _file)")
}

// Restored items go into the table's pools and not into its cells, so they enter the board by
// falling like new ones. They are first built in a temporary table; when a check throws, its
// destructor releases whatever was made so far.
void cBoard::readRecord(iFile* _file, cCellTable& _table, const std::vector<eItemColor>& _colors)
{
    TRACE_BEGIN
    if (!_file)
        throw String("Board record truncated!");
    Byte size[4];
    readExactly(_file, size, 4);
    // The table must already have its size, because the record is only compared with it and never
    // resizes it.
    if (readLE32(size) != _table.getRows())
        throw String("Rows count not valid!");
    readExactly(_file, size, 4);
    if (readLE32(size) != _table.getCols())
        throw String("Columns count not valid!");

    // Every byte is checked before anything is queued: a refused record leaves the pools as they were.
    cCellTable copy;
    copy.generateTable(_table.getCols(), _table.getRows());
    for (UInt r = 0; r < _table.getRows(); ++r)
        for (UInt c = 0; c < _table.getCols(); ++c)
        {
            Byte record[4];
            readExactly(_file, record, sizeof record);
            if (record[0] == EMPTY)
                continue;
            // The range tests come before the bytes are turned into enum values. The colour must
            // also be one of _colors, so a saved item of a colour the board cannot draw is refused
            // even when its number is in range.
            const Bool known = record[0] < COLOURS && record[1] < LEVELS && record[2] <= cBasicItem::Key && record[3] <= cBasicItem::Blocked &&
                               std::find(_colors.begin(), _colors.end(), eItemColor(record[0])) != _colors.end();
            if (!known)
                throw String("Board record holds an item that cannot be made!");
            auto* item = new cBasicItem(eItemColor(record[0]), eItemLevel(record[1]), eItemPrize(record[2]),
                                        eItemBlock(record[3]));
            cBasicCell* cell = copy.getCell(c, r);
            cell->setItem(item);
            item->setCell(cell);
        }
    // The record closes the level save: anything after it means the file is not one we wrote.
    Byte extra;
    if (_file->read(&extra, 1) != 0)
        throw String("Board record followed by more bytes!");
    // From the last cell back: the lowest item of each column is queued first and arrives first.
    const CELLS& cells = copy.getCells();
    // Cells are stored column by column from the top, so going backwards with three rows queues
    // rows 2, 1 and 0 of each column.
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
        if (cBasicItem* item = (*it)->getItem())
        {
            (*it)->setItem(nullptr);
            // Both links are cut before the pool takes the item; if the copy's cell still held it,
            // the copy's destructor would release an item the pool now owns.
            item->setCell(nullptr);
            _table.pushPool((*it)->getPoolIndex(), *item);
        }
    TRACE_END("void cBoard::readRecord(iFile* _file, cCellTable& _table, const std::vector<eItemColor>& _colors)")
}
