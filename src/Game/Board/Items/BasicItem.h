#pragma once
#include "src/Game/Board/BasicCell.h"

#include "engine/base/Types.h"

class cBasicMatch;
class cBoardRules;
class cMatchGraph;

/// The logical model of one board item: what it is, its upgrade and flags, the cell that holds it
/// (not owned), and the rules by which items fall, swap and form matches. It has no view: the board's
/// logical copy holds plain items, and the on-screen item derives from it and tightens some rules.
/// The board position that holds an item owns it; release deletes it.
class cBasicItem
{
public:
    using eCellDirection = cBasicCell::eCellDirection;

    enum eItemColor : Engine::UInt
    {
        AnyColor = 7, // a possible-move request for any colour; no colour in the running combo
    };
    enum eItemLevel : Engine::UInt
    {
    };
    enum eItemPrize : Engine::UInt
    {
        NoPrize = 0,
        Crystal = 1,
        Key = 2,
    };
    enum eItemBlock : Engine::UInt
    {
        Free = 0,
        Locked = 1,
        BoundOnce = 2,
        BoundTwice = 3,
        Blocked = 4,
    };

    /// The result of a possible-move search: the colour asked for (AnyColor for any), filled by the
    /// caller; the item that moves and makes the match and its swap partner, filled by the search.
    struct sPossibleMove
    {
        eItemColor color = AnyColor;
        cBasicItem* first = nullptr;
        cBasicItem* second = nullptr;
    };

    cBasicItem() = default;
    /// A plain description, all other fields at their defaults.
    cBasicItem(eItemColor _color, eItemLevel _level, eItemPrize _prize = NoPrize, eItemBlock _block = Free);
    /// Copies everything but the cell: a copy is off the board until it is placed.
    cBasicItem(const cBasicItem& _source);
    cBasicItem& operator=(const cBasicItem&) = delete;
    virtual ~cBasicItem() noexcept(false);

    /// Takes the item off its cell (when the cell still holds it) and deletes it.
    virtual void release();
    /// The game action: a top-level extinguisher, bomb or lightning runs its silent action first; then
    /// the item is released.
    virtual void destroy();
    virtual void match();
    virtual void replaceBy(const eItemColor& _color, const eItemLevel& _level, const eItemPrize& _prize,
                           const eItemBlock& _block);

    virtual const Engine::Bool& isMatching() const { return m_matching; }
    virtual void setMatching(const Engine::Bool& _value) { m_matching = _value; }
    virtual const Engine::Bool& isMatched() const { return m_matched; }
    virtual void setMatched(const Engine::Bool& _value) { m_matched = _value; }
    virtual const Engine::Bool& isAutomatchable() const { return m_automatchable; }
    virtual void setAutomatchable(const Engine::Bool& _value) { m_automatchable = _value; }
    virtual const eItemColor& getColor() const { return m_color; }
    virtual void setColor(const eItemColor& _color) { m_color = _color; }
    virtual const eItemPrize& getPrize() const { return m_prize; }
    virtual void setPrize(const eItemPrize& _prize) { m_prize = _prize; }
    virtual const eItemLevel& getLevel() const { return m_level; }
    virtual void setLevel(const eItemLevel& _level) { m_level = _level; }
    virtual const eItemBlock& getBlock() const { return m_block; }
    virtual void setBlock(const eItemBlock& _block) { m_block = _block; }
    virtual const Engine::UInt& getUpgrade() const { return m_upgrade; }
    virtual void setUpgrade(const Engine::UInt& _upgrade) { m_upgrade = _upgrade; }
    virtual const Engine::Bool& isMulticolor() const { return m_multicolor; }
    virtual void setMulticolor(const Engine::Bool& _value) { m_multicolor = _value; }
    virtual const Engine::UInt& getSearchBits() const { return m_searchBits; }
    virtual void setSearchBits(const Engine::UInt& _bits) { m_searchBits = _bits; }
    virtual const Engine::Bool& isReserved() const { return m_reserved; }
    virtual void setReserved(const Engine::Bool& _value) { m_reserved = _value; }
    virtual cBasicCell* getCell() const { return m_cell; }
    virtual void setCell(cBasicCell* _cell) { m_cell = _cell; }

    virtual Engine::Bool canMove(cBasicCell* _target) const;
    virtual Engine::Bool canFall() const;
    /// Moves one cell into the cell's fall cell; false when there is none.
    virtual Engine::Bool fall();
    virtual Engine::Bool isMatchable() const;
    virtual Engine::Bool isInterchangeable() const;
    virtual Engine::Bool isValid() const;
    virtual Engine::Bool isIdle() const { return true; }
    /// Called once for every item of a match after the match analysed itself.
    virtual void matchAnalyze(cBasicMatch* _match) { (void)_match; }
    /// Exchanges the cells of the two items; nothing else.
    virtual void swap(cBasicItem& _other);
    /// Tries each neighbour as a swap partner; the board is left as it was found.
    virtual Engine::Bool findPossibleMatch(sPossibleMove& _possible_move);
    /// Whether the item lies on a line long enough to match; a null match only tests, otherwise the
    /// lines found are added to it.
    virtual Engine::Bool checkMatch(cBasicMatch* _match);
    virtual Engine::UInt continueMatch(const eCellDirection& _direction, cBasicItem* _from, cMatchGraph& _graph);
    virtual Engine::Bool canMatchingWith(const cBasicItem* _with) const;
    /// A new empty match for this item's searches; the caller owns it.
    virtual cBasicMatch* createMatch();
    virtual cBasicItem* getNeighborItem(const eCellDirection& _direction) const;
    virtual Engine::String _toString() const;

    /// The rules of the table that holds the item, or the game's own while it is off the board.
    cBoardRules& getRules() const;

private:
    /// The items in a straight line through this one along an axis that a search could join, this one
    /// included.
    Engine::UInt straightRun(eCellDirection _axis) const;

    Engine::Bool m_matched = false;
    Engine::Bool m_matching = false; // also marks the items a running search has visited
    Engine::Bool m_reserved = false;
    Engine::Bool m_automatchable = true;
    eItemColor m_color = eItemColor(0);
    eItemPrize m_prize = NoPrize;
    eItemLevel m_level = eItemLevel(0);
    eItemBlock m_block = Free;
    Engine::Bool m_multicolor = false;
    Engine::UInt m_upgrade = 0;
    cBasicCell* m_cell = nullptr; // not owned
    Engine::UInt m_searchBits = 0;
};
