#pragma once
#include "src/Game/Board/BasicCell.h"
#include "src/Game/Board/Items/BasicItem.h"

#include "engine/base/Types.h"

#include <deque>
#include <vector>

class cBoardRules;

/// The logical board: a grid of cells with one spawn cell above each column, the per-column pools of
/// item descriptions that new items are made from, and the board-wide item operations that need no
/// view (fall, match checks, possible moves). Owns its grid cells, its spawn cells and every pooled
/// description; releasing the table also releases the items still in its cells.
class cCellTable
{
public:
    using eCellDirection = cBasicCell::eCellDirection;
    using POOL = std::deque<cBasicItem*>; // first in, first out; owned
    using CELLS = std::vector<cBasicCell*>;

    cCellTable();
    cCellTable(const cCellTable&) = delete;
    cCellTable& operator=(const cCellTable&) = delete;
    virtual ~cCellTable() noexcept(false);

    virtual const eCellDirection& getFallDirection() const { return m_fallDirection; }
    virtual void setFallDirection(const eCellDirection& _direction) { m_fallDirection = _direction; }
    virtual const CELLS& getCells() const { return m_cells; }
    virtual const CELLS& getSpawnCells() const { return m_spawnCells; }
    virtual Engine::UInt getCellsCount() const { return Engine::UInt(m_cells.size()); }
    /// The grid cell at (column, row), or null outside the grid; spawn cells are never returned.
    virtual cBasicCell* getCell(const Engine::UInt& _col, const Engine::UInt& _row) const;

    /// Asks every item for a match without keeping it; true when any item has one.
    virtual Engine::Bool checkMatches();
    /// The first item (column by column, or in a shuffled order) that has a possible move fills it in.
    virtual Engine::Bool findPossibleMove(cBasicItem::sPossibleMove& _possible_move, const Engine::Bool& _shuffle = false);
    /// A swap of two neighbouring interchangeable items after which the item stands in a line of a match
    /// (the item may be one of the two); false when no swap takes it.
    Engine::Bool findMoveTaking(const cBasicItem& _item, cBasicItem::sPossibleMove& _move) const;
    /// Hands the match of every item that has one to the match manager's test set.
    virtual Engine::Bool processMatches();
    /// Lets every item fall as far as it can.
    virtual void fall();
    /// The board fills its spawn cells from the pools; the plain table does nothing.
    virtual void fill() {}

    virtual cBasicCell* cellConstructor();
    virtual void generateTable(const Engine::UInt& _cols, const Engine::UInt& _rows);
    virtual void clearAll();

    virtual void generatePool(const Engine::UInt _poolsCount);
    virtual void clearPools();
    /// The index must be below the number of pools (one per column).
    virtual POOL& getPool(const Engine::UInt& _index) const;
    /// Takes ownership of the description.
    virtual void pushPool(const Engine::UInt& _index, cBasicItem& _item);
    /// Hands the oldest description to the caller (null and false when the pool is empty).
    virtual Engine::Bool pullPool(const Engine::UInt& _index, cBasicItem*& _item);
    virtual Engine::UInt poolTotalSize() const;

    Engine::UInt getCols() const { return m_cols; }
    Engine::UInt getRows() const { return m_rows; }

    /// What the items and matches of this table ask of the rest of the game; the game's own rules
    /// unless a caller (a test) binds others, which must outlive the table's use of them.
    cBoardRules& getRules() const { return *m_rules; }
    void setRules(cBoardRules& _rules) { m_rules = &_rules; }

private:
    CELLS m_cells;                            // column by column
    std::vector<std::vector<cBasicCell*>> m_grid; // [column][row]
    CELLS m_spawnCells;                       // one per column, outside the grid
    eCellDirection m_fallDirection = eCellDirection::NextRow;
    Engine::UInt m_cols = 0;
    Engine::UInt m_rows = 0;
    mutable std::vector<POOL> m_pools;
    cBoardRules* m_rules;                     // not owned
};
