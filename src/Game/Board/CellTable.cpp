/*
 * Builds and runs the logical board. Generating a table creates the cells, links them to their
 * neighbours and adds a spawn cell and a pool for each column. Items then move down through the
 * links, and the match checks and move searches walk the same cell list and leave the decision to
 * each item. Clearing releases items, cells and pooled descriptions together, and generation
 * begins with it, so a table can be generated again at any time.
 */
#include "src/Game/Board/CellTable.h"

#include "src/Game/Board/Board.h"
#include "src/Game/Board/BoardRules.h"
#include "src/Game/Board/Matcher.h"
#include "src/Game/Board/Matches/BasicMatch.h"

#include "engine/base/Random.h"
#include "engine/base/Trace.h"

cCellTable::cCellTable() : m_rules(&cBoardRules::standard()) {}

cCellTable::~cCellTable() noexcept(false)
{
    // In a destructor the virtual call reaches this class's own clearAll, so an override in a
    // derived class does not run here.
    TRACE_BEGIN
    clearAll();
    TRACE_END_UNLESS_UNWINDING("cCellTable::~cCellTable()")
}

cBasicCell* cCellTable::getCell(const Engine::UInt& _col, const Engine::UInt& _row) const
{
    return _col < m_cols && _row < m_rows ? m_grid[_col][_row] : nullptr;
}

// Makes both grid and spawn cells, so an override changes the type of both.
cBasicCell* cCellTable::cellConstructor()
{
    return new cBasicCell(this);
}

// If either size is 0 the table is left empty, with no cells and with columns and rows at 0.
void cCellTable::generateTable(const Engine::UInt& _cols, const Engine::UInt& _rows)
{
    TRACE_BEGIN
    clearAll();
    if (_cols == 0 || _rows == 0)
        return;
    m_cols = _cols;
    m_rows = _rows;
    generatePool(_cols);
    m_grid.assign(_cols, std::vector<cBasicCell*>(_rows, nullptr));
    m_cells.reserve(std::size_t(_cols) * _rows);
    for (Engine::UInt c = 0; c < _cols; ++c)
        for (Engine::UInt r = 0; r < _rows; ++r)
        {
            cBasicCell* cell = cellConstructor();
            cell->setPoolIndex(c);
            cell->setCol(c);
            cell->setRow(r);
            m_grid[c][r] = cell;
            m_cells.push_back(cell);
        }
    // Linking needs a second pass, because a cell's right and lower neighbours do not exist yet
    // while the first one is running.
    for (Engine::UInt c = 0; c < _cols; ++c)
        for (Engine::UInt r = 0; r < _rows; ++r)
        {
            cBasicCell* cell = m_grid[c][r];
            // On the last row r + 1 equals m_rows and getCell returns null, so the edge of the
            // grid is simply a missing link; the last column works the same way.
            cell->setLink(eCellDirection::NextRow, getCell(c, r + 1));
            cell->setLink(eCellDirection::PrevColumn, c > 0 ? getCell(c - 1, r) : nullptr);
            cell->setLink(eCellDirection::PrevRow, r > 0 ? getCell(c, r - 1) : nullptr);
            cell->setLink(eCellDirection::NextColumn, getCell(c + 1, r));
        }
    // A spawn cell feeds row 0 of its column; no grid cell links back to it.
    for (Engine::UInt c = 0; c < _cols; ++c)
    {
        cBasicCell* spawn = cellConstructor();
        spawn->setPoolIndex(c);
        spawn->setCol(c);
        spawn->setRow(0);
        // The link is stored under the fall direction in force now, so that direction has to be
        // set before the table is generated.
        spawn->setLink(m_fallDirection, getCell(c, 0));
        m_spawnCells.push_back(spawn);
    }
    TRACE_END("void cCellTable::generateTable(const UInt& _cols, const UInt& _rows)")
}

void cCellTable::clearAll()
{
    TRACE_BEGIN
    for (CELLS* list : {&m_cells, &m_spawnCells})
    {
        // Taken out of the table first: a cell released during a frame may outlive the table's lists.
        CELLS cells;
        cells.swap(*list);
        for (cBasicCell* cell : cells)
        {
            // The item goes first, since the cell is the only way to reach it here and must not be
            // asked after its own release.
            if (cBasicItem* item = cell->getItem())
                item->release();
            cell->release();
        }
    }
    // The grid holds the same pointers as m_cells, so it is only emptied; releasing through it as
    // well would release each cell twice.
    m_grid.clear();
    m_cols = m_rows = 0;
    // This empties the pools but keeps their number, so column indexes remain valid for getPool
    // until generatePool changes the count.
    clearPools();
    TRACE_END("void cCellTable::clearAll()")
}

void cCellTable::generatePool(const Engine::UInt _poolsCount)
{
    TRACE_BEGIN
    clearPools();
    m_pools.clear();
    m_pools.resize(_poolsCount);
    TRACE_END("void cCellTable::generatePool(const UInt _poolsCount)")
}

void cCellTable::clearPools()
{
    TRACE_BEGIN
    for (POOL& pool : m_pools)
    {
        while (!pool.empty())
        {
            // The item leaves the queue before it is released, so the pool never holds a pointer
            // to a released item.
            cBasicItem* item = pool.front();
            pool.pop_front();
            item->release();
        }
    }
    TRACE_END("void cCellTable::clearPools()")
}

// A const table still hands out a pool that can be changed, which is why m_pools is mutable.
cCellTable::POOL& cCellTable::getPool(const Engine::UInt& _index) const
{
    return m_pools[_index];
}

void cCellTable::pushPool(const Engine::UInt& _index, cBasicItem& _item)
{
    m_pools[_index].push_back(&_item);
}

Engine::Bool cCellTable::pullPool(const Engine::UInt& _index, cBasicItem*& _item)
{
    POOL& pool = m_pools[_index];
    if (pool.empty())
    {
        _item = nullptr;
        return false;
    }
    _item = pool.front();
    pool.pop_front();
    return true;
}

Engine::UInt cCellTable::poolTotalSize() const
{
    Engine::UInt total = 0;
    for (const POOL& pool : m_pools)
        total += Engine::UInt(pool.size());
    return total;
}

void cCellTable::fall()
{
    TRACE_BEGIN
    // Bottom row first in each column, so an item moves at most one cell per sweep; sweeps repeat until
    // nothing moves. Items fall straight only, never sideways past an obstacle.
    Engine::Bool moved = true;
    while (moved)
    {
        moved = false;
        // An item that moves down lands in a row this sweep has already passed, and the one above
        // it can follow into the freed cell. An item in row 0 over three free cells needs three
        // sweeps, and a fourth finds nothing to move and ends the loop.
        for (Engine::UInt c = 0; c < m_cols; ++c)
            for (Engine::UInt r = m_rows; r-- > 0;)
            {
                cBasicCell* cell = getCell(c, r);
                if (cBasicItem* item = cell ? cell->getItem() : nullptr)
                    moved = item->fall() || moved;
            }
    }
    TRACE_END("void cCellTable::fall()")
}

Engine::Bool cCellTable::checkMatches()
{
    TRACE_BEGIN
    Engine::Bool found = false;
    // checkMatch stands on the left of the or, so the remaining items are still asked after the
    // first match is found.
    for (cBasicCell* cell : m_cells)
        if (cBasicItem* item = cell->getItem())
            found = item->checkMatch(nullptr) || found;
    return found;
    TRACE_END("Bool cCellTable::checkMatches()")
}

Engine::Bool cCellTable::findPossibleMove(cBasicItem::sPossibleMove& _possible_move, const Engine::Bool& _shuffle)
{
    TRACE_BEGIN
    std::vector<cBasicItem*> items;
    items.reserve(m_cells.size());
    for (cBasicCell* cell : m_cells)
        if (cBasicItem* item = cell->getItem())
            items.push_back(item);
    // Only this local list is shuffled; m_cells keeps its column order, which other code relies
    // on.
    if (_shuffle)
        Engine::shuffleRandom(items.begin(), items.end());
    for (cBasicItem* item : items)
        if (item->findPossibleMatch(_possible_move))
            return true;
    return false;
    TRACE_END("Bool cCellTable::findPossibleMove(sPossibleMove& _possible_move, const Bool& _shuffle)")
}

Engine::Bool cCellTable::findMoveTaking(const cBasicItem& _item, cBasicItem::sPossibleMove& _move) const
{
    // The search tries swaps on the real table, hence the cast, but each one is undone before the
    // method returns.
    TRACE_BEGIN
    auto& item = const_cast<cBasicItem&>(_item);
    if (!item.getCell() || !item.isMatchable() || !item.isValid())
        return false;
    // Each pair once: every item with its neighbours in the two directions after it.
    for (cBasicCell* cell : m_cells)
    {
        cBasicItem* first = cell->getItem();
        if (!first || !first->isInterchangeable())
            continue;
        for (eCellDirection direction : {eCellDirection::NextRow, eCellDirection::NextColumn})
        {
            cBasicItem* second = first->getNeighborItem(direction);
            if (!second || !second->isInterchangeable())
                continue;
            first->swap(*second);
            const Engine::Bool taken = item.checkMatch(nullptr);
            // Swapping the same pair again restores both items, and it must happen before the
            // result is looked at, because a hit returns straight away.
            first->swap(*second);
            if (taken)
            {
                // The item itself moves when it is one of the two: a player reaches for it.
                const Engine::Bool own = second == &item;
                // If _item is the second of the pair the two change places, so it comes first in
                // the move; otherwise the upper or left item stays first.
                _move.first = own ? second : first;
                _move.second = own ? first : second;
                return true;
            }
        }
    }
    return false;
    TRACE_END("Bool cCellTable::findMoveTaking(const cBasicItem& _item, sPossibleMove& _move) const")
}

Engine::Bool cCellTable::processMatches()
{
    TRACE_BEGIN
    Engine::Bool found = false;
    // Without a matcher nobody could take the matches over, so no match is created and the result
    // is false.
    cMatcher* matcher = getRules().getMatcher();
    for (cBasicCell* cell : m_cells)
    {
        cBasicItem* item = cell->getItem();
        if (!item)
            continue;
        // Asked first without a match: most items have none, and a match may be a prototype's copy.
        if (!matcher || !item->checkMatch(nullptr))
            continue;
        cBasicMatch* match = item->createMatch();
        // The same question is asked again, this time with a match to fill, and only a match that
        // passes is handed over.
        if (item->checkMatch(match))
        {
            // The sweep flag is copied into the match before the matcher receives it.
            match->setProcessing(getRules().isProcessingMatches());
            found = true;
            matcher->addTestMatch(match);
        }
        else
            match->realise();
    }
    return found;
    TRACE_END("Bool cCellTable::processMatches()")
}
