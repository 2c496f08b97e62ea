#pragma once
#include "src/Game/Board/CellTable.h"

#include "engine/base/Math.h"
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/UI/Registry.h"
#include "engine/UI/View.h"

#include <set>

class cCell;
class cItem;
class cLockedItem;

/// The board of a level over its cell table. For now the flags that items and matches share, the
/// registry of live items and the search for the nearest lock that no key is flying to yet.
// Waits for the board issues: the grid's views, filling, the play cycle and the rest of the board.
class cBoard : public Engine::cView, public cCellTable, public Engine::cSingleton<cBoard>
{
public:
    using tItems = std::set<cItem*, Engine::UI::sViewOrder>;

    explicit cBoard(Engine::cView* _parent = nullptr);
    ~cBoard() noexcept(false) override;

    /// Every live board item, in creation order.
    static tItems sItems;
    inline static Engine::Bool sDiagonal = false;          // cells are laid out diagonally
    inline static Engine::Bool sPlaying = false;           // the board takes moves
    inline static Engine::Bool sProcessingMatches = false; // the board's sweep looks for matches

    /// Among the locked items no key has taken yet, the nearest to the point; the first found wins a
    /// tie; null when there is none.
    cLockedItem* getNeerLockedItem(const Engine::Vector2& _point) const;
    /// A locked item that no flying key has taken as its target.
    static Engine::Bool locksFilter(const cItem& _item);

    // What the items ask of the board.
    virtual void select(const cItem& _item);
    virtual void deselect(cItem& _item);
    /// Drops a released item from the live set.
    virtual void removeItem(cItem* _item);
    /// A new item of the kind in the cell.
    virtual void fillCell(cCell* _cell, cBasicItem::eItemColor _color, cBasicItem::eItemLevel _level,
                          cBasicItem::eItemPrize _prize, cBasicItem::eItemBlock _block);
    /// A top-level item of the colour was made in this level.
    virtual void putMaximumUpdate(Engine::UInt _color);
    /// The board has a prototype of the kind.
    virtual Engine::Bool isItemKindUsed(Engine::UInt _color, Engine::UInt _level) const;
    virtual Engine::Vector2 getCellSize() const;
    const Engine::Float& getCalFallDelay() const { return m_calFallDelay; }
    void setCalFallDelay(const Engine::Float& _delay) { m_calFallDelay = _delay; }

private:
    Engine::Float m_calFallDelay = 0.0f; // seconds of fall delay per column after a destruction
};
