#pragma once
#include "engine/base/Point2.h"
#include "engine/base/Types.h"

#include <array>

class cBasicItem;
class cCellTable;

/// One logical cell of the board: holds at most one item (not owned), links to its four neighbours
/// (not owned) and knows its table and place. The table makes, links and releases cells; items move
/// themselves between cells through them.
class cBasicCell
{
public:
    /// The four neighbours; items fall in the table's fall direction. The opposite of d is (d + 2) % 4.
    enum eCellDirection : Engine::UInt
    {
        NextRow = 0,
        PrevColumn = 1,
        PrevRow = 2,
        NextColumn = 3,
        NoDirection = 4, // an unlinked neighbour entry
    };

    explicit cBasicCell(cCellTable* _table);
    cBasicCell(const cBasicCell&) = delete;
    cBasicCell& operator=(const cBasicCell&) = delete;
    virtual ~cBasicCell() noexcept(false);

    static eCellDirection opposite(eCellDirection _direction) { return eCellDirection((_direction + 2) % 4); }
    /// The grid step (column, row) of a direction 0 to 3.
    static const Engine::cPoint2& getDirectionOffset(const eCellDirection& _direction);

    virtual cBasicItem* getItem() const { return m_item; }
    virtual void setItem(cBasicItem* _item) { m_item = _item; }
    virtual cCellTable* getTable() const { return m_table; }
    virtual void setTable(cCellTable* _table) { m_table = _table; }
    virtual const Engine::UInt& getSearchState() const { return m_searchState; }
    virtual void setSearchState(const Engine::UInt& _state) { m_searchState = _state; }
    virtual const Engine::UInt& getPoolIndex() const { return m_poolIndex; }
    virtual void setPoolIndex(const Engine::UInt& _index) { m_poolIndex = _index; }
    virtual const Engine::Bool& isClosed() const { return m_closed; }
    virtual void setClosed(const Engine::Bool& _closed) { m_closed = _closed; }
    virtual Engine::UInt getCol() const { return Engine::UInt(m_position.x); }
    virtual void setCol(const Engine::UInt& _col) { m_position.x = Engine::Int(_col); }
    virtual Engine::UInt getRow() const { return Engine::UInt(m_position.y); }
    virtual void setRow(const Engine::UInt& _row) { m_position.y = Engine::Int(_row); }
    virtual const Engine::cPoint2& getPosition() const { return m_position; }
    virtual void setPosition(const Engine::cPoint2& _position) { m_position = _position; }

    /// Detaches the item (only when it still names this cell) and destroys the cell.
    virtual void release();
    /// The neighbour in a direction 0 to 3, or null.
    virtual cBasicCell* getNeighborCell(const eCellDirection& _direction) const;
    /// The cell an item here falls into: the neighbour in the table's fall direction when it is empty
    /// and open; null without a table.
    virtual cBasicCell* getFallCell() const;
    virtual cBasicCell* getFallCell(const eCellDirection& _direction) const;

    void setLink(const eCellDirection& _dir, cBasicCell* _cell);

protected:
    /// Copies what a cell made from a prototype keeps: item, search state, closed flag, table and pool
    /// index; the links and the place start empty.
    void copyFrom(const cBasicCell& _source);
    /// Clears the item's back-link when it still names this cell, then the item pointer.
    void detachItem();

private:
    struct sLink
    {
        cBasicCell* cell = nullptr;
        eCellDirection direction = NoDirection;
    };

    std::array<sLink, 4> m_neighbors{};
    cBasicItem* m_item = nullptr; // not owned
    Engine::UInt m_searchState = 0;
    Engine::Bool m_closed = false;
    cCellTable* m_table = nullptr; // not owned
    Engine::UInt m_poolIndex = 0;
    Engine::cPoint2 m_position; // column, row
};
