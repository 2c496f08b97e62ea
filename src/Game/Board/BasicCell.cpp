/*
 * Links one grid cell to its item and to up to four neighbours, owning neither. Falling asks the
 * table for its direction, takes the neighbour that setLink stored there and accepts it only when
 * it is empty and open. Both release and the destructor detach the item first, so an item that
 * still names this cell is not left pointing at a destroyed one.
 */
#include "src/Game/Board/BasicCell.h"

#include "src/Game/Board/CellTable.h"
#include "src/Game/Board/Items/BasicItem.h"

#include "engine/base/Trace.h"

namespace
{
const Engine::cPoint2 directionOffsets[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
} // namespace

cBasicCell::cBasicCell(cCellTable* _table) : m_table(_table) {}

cBasicCell::~cBasicCell() noexcept(false)
{
    detachItem();
}

const Engine::cPoint2& cBasicCell::getDirectionOffset(const eCellDirection& _direction)
{
    return directionOffsets[_direction % 4];
}

void cBasicCell::detachItem()
{
    // An item that already names another cell keeps that link; only this cell's own pointer is
    // dropped.
    if (m_item && m_item->getCell() == this)
        m_item->setCell(nullptr);
    m_item = nullptr;
}

void cBasicCell::release()
{
    TRACE_BEGIN
    detachItem();
    delete this;
    TRACE_END("void cBasicCell::release()")
}

cBasicCell* cBasicCell::getNeighborCell(const eCellDirection& _direction) const
{
    return _direction < 4 ? m_neighbors[_direction].cell : nullptr;
}

cBasicCell* cBasicCell::getFallCell(const eCellDirection& _direction) const
{
    cBasicCell* next = getNeighborCell(_direction);
    return next && !next->getItem() && !next->isClosed() ? next : nullptr;
}

cBasicCell* cBasicCell::getFallCell() const
{
    return m_table ? getFallCell(m_table->getFallDirection()) : nullptr;
}

void cBasicCell::setLink(const eCellDirection& _dir, cBasicCell* _cell)
{
    if (_dir < 4)
        m_neighbors[_dir] = {_cell, _dir};
}

void cBasicCell::copyFrom(const cBasicCell& _source)
{
    m_item = _source.m_item;
    m_searchState = _source.m_searchState;
    m_closed = _source.m_closed;
    m_table = _source.m_table;
    m_poolIndex = _source.m_poolIndex;
}
