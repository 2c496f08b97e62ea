// The board's items: generation of the pools, the fill from the spawn cells, falling, the sweep for
// matches and the registry of live items.
#include "src/Game/Board/Board.h"

#include "src/Common/Balance.h"
#include "src/Common/Player.h"
#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Cursor.h"
#include "src/Game/Board/Matcher.h"
#include "src/Game/Board/Matches/BasicMatch.h"
#include "src/Game/Board/Items/CagedItem.h"
#include "src/Game/Board/Items/InformalItem.h"
#include "src/Game/Board/Items/LockedItem.h"
#include "src/Game/Board/Items/Item.h"
#include "src/Game/Board/Items/Prizes/Prize.h"
#include "src/Game/Board/LevelPlay.h"

#include "engine/base/Random.h"
#include "engine/base/Trace.h"

#include <memory>

using namespace Engine;
using enum cBasicItem::eItemBlock;
using enum cBasicItem::eItemPrize;

namespace
{
// Whole layouts tried in one generation. When all of them fail, the last one is queued anyway, so
// the columns still get items.
constexpr UInt ATTEMPTS = 10;
// Colour redraws one item may use before its attempt counts as failed.
constexpr UInt RECOLOURINGS = 20;
// Draws of an unsuitable cell each placing loop may waste. The loops pick cells at random, so
// without this bound a nearly full board could keep them turning forever.
constexpr UInt MISSES = 10;

/// Places a description in a cell of a logical table, both ways.
void put(cBasicCell* _cell, cBasicItem* _item)
{
    _cell->setItem(_item);
    _item->setCell(_cell);
}
} // namespace

cBasicItem::eItemColor cBoard::randomColor() const
{
    // Needs at least one colour; fillRandom returns before drawing when the list is empty.
    return m_colors[randomIndex(UInt(m_colors.size()))];
}

void cBoard::placeRestored(cCellTable& _copy) const
{
    TRACE_BEGIN
    for (UInt c = 0; c < getCols() && c < m_restoredPools.size(); ++c)
    {
        if (!m_restoredPools[c])
            continue;
        // The pool keeps its items, because fillSpawns pulls them later; the logical table gets
        // duplicates. With rows 0 to 2 of a column empty, the front of the pool goes to row 2 and
        // the next item to row 1.
        const POOL& pool = getPool(c);
        auto queued = pool.begin();
        // The queued items land in the column's lowest empty cells, the oldest lowest.
        for (UInt r = _copy.getRows(); r-- > 0 && queued != pool.end();)
        {
            cBasicCell* cell = _copy.getCell(c, r);
            if (!cell || cell->getItem())
                continue;
            put(cell, new cBasicItem(**queued));
            ++queued;
        }
    }
    TRACE_END("void cBoard::placeRestored(cCellTable& _copy) const")
}

// Works on a logical copy of the board. The copy is settled by falling and matching, its remaining
// empty cells are given blockers, prizes and colours, and the layout is accepted once no new item
// completes a match and some item has a move. The new descriptions then leave the copy for the
// column pools, from which fillSpawns makes live items. The live board itself is only read.
void cBoard::fillRandom(const Bool& _blockers)
{
    TRACE_BEGIN
    if (m_colors.empty())
        return;
    // Restored items still queued are kept; every other pool starts over.
    for (UInt c = 0; c < getCols(); ++c)
        if (c >= m_restoredPools.size() || !m_restoredPools[c])
        {
            POOL& pool = getPool(c);
            while (!pool.empty())
            {
                cBasicItem* item = pool.front();
                pool.pop_front();
                item->release();
            }
        }

    cCellTable copy;
    copy.generateTable(getCols(), getRows());
    UInt waitingLocks = 0, blocked = 0, crystals = 0, keys = 0;
    // Tallies one item and tells whether it belongs in the copy. Crystals and keys are counted
    // before the validity test, so an item on its way out still counts as a prize present but is
    // not copied. A reserved lock counts neither as waiting for a key nor as a blocker.
    const auto count = [&](const cBasicItem& _item)
    {
        crystals += _item.getPrize() == Crystal;
        keys += _item.getPrize() == Key;
        if (!_item.isValid())
            return false;
        const Bool waitingLock = _item.getBlock() == Locked && !_item.isReserved();
        waitingLocks += waitingLock;
        blocked += _item.getBlock() != Free && !(_item.getBlock() == Locked && _item.isReserved());
        return true;
    };
    // A resumed level's restored items still wait in their pools: they are the board's as much as the
    // live ones, so the new items are reckoned against both.
    for (UInt c = 0; c < getCols() && c < m_restoredPools.size(); ++c)
        if (m_restoredPools[c])
            for (const cBasicItem* queued : getPool(c))
                count(*queued);
    for (cBasicCell* cell : getCells())
    {
        const cBasicItem* item = cell->getItem();
        if (!item || !count(*item))
            continue;
        cBasicItem* description = new cBasicItem(*item);
        // An item caught in a match on the live board is judged afresh in the copy, so both flags
        // start cleared.
        description->setMatched(false);
        description->setMatching(false);
        put(copy.getCell(cell->getCol(), cell->getRow()), description);
    }

    // Settle the copy as the board will settle.
    cMatcher* matcher = cMatcher::getInstance();
    // Repeats until a sweep finds no match or the matcher reports nothing to carry on with;
    // without a matcher the copy falls just once. Restored items join afterwards, since they come
    // in above whatever is left.
    do
        copy.fall();
    while (matcher && copy.processMatches() && matcher->testMatchAll());
    placeRestored(copy);
    copy.fall();

    std::vector<cBasicCell*> empty;
    for (cBasicCell* cell : copy.getCells())
        if (!cell->getItem())
            empty.push_back(cell);
    const Int E = Int(empty.size());
    if (E == 0)
        return;
    const cBalance* balance = cBalance::getInstance();
    const Int N = Int(getCols() * getRows());
    // Blockers still wanted: a grid of 64 cells with a share of 0.25 wants 16, and 5 already there
    // leave 11. The result is zero or negative when enough stand already or none were asked for,
    // and the placing loop is then skipped.
    Int B = _blockers && balance ? Int(Float(N) * balance->getCurrentBlockers()) : 0;
    B -= Int(blocked);
    const cPlayer* player = cPlayer::getInstance();
    const Bool strong = player && (player->getItemAvailable(4, 2) || player->getItemAvailable(1, 2) ||
                                   player->getItemAvailable(5, 2));
    // Keys owed to waiting locks: 3 locks and 1 key on the board leave 2. Surplus keys make it
    // negative, which places none.
    const Int K0 = Int(waitingLocks) - Int(keys);
    const iLevelPlay* level = iLevelPlay::getInstance();

    for (UInt attempt = 0; attempt < ATTEMPTS; ++attempt)
    {
        // Each attempt starts from the same needs, so what a rejected layout placed does not count
        // towards the next.
        Bool needCrystal = level && level->getCrystalsLeft() > 0 && crystals == 0;
        std::vector<UInt> blocks(std::size_t(E), 0), prizes(std::size_t(E), 0);
        Int K = K0, b = B;
        for (UInt misses = MISSES; b > 0 && misses > 0;)
        {
            const UInt i = randomIndex(UInt(E));
            if (blocks[i] != 0)
            {
                --misses;
                continue;
            }
            // The first argument tells whether the empty cells differ in number from the keys owed
            // plus the blockers still to place: 10 cells with K = 2 and b = 3 give true, 5 cells
            // give false. It has to be computed before b and K change.
            blocks[i] = balance ? balance->getBlocker(E - K - b != 0, strong) : 0;
            --b;
            // Each new lock owes one more key, which the key loop below hands out in the same
            // attempt.
            K += blocks[i] == Locked;
        }
        for (UInt misses = MISSES; needCrystal && misses > 0;)
        {
            const UInt i = randomIndex(UInt(E));
            // A crystal on a blocker waits for what frees the blocker, and a bound one for stones lined up
            // with a stone that never moves: it rides on a free stone.
            if (prizes[i] == 0 && blocks[i] == Free)
            {
                prizes[i] = Crystal;
                needCrystal = false;
            }
            else
                --misses;
        }
        // Keys go only where they can be reached: never on a lock, which would need a key itself,
        // nor on a blocked stone. Other blockers may carry one.
        for (Int k = K, misses = MISSES; k > 0 && misses > 0;)
        {
            const UInt i = randomIndex(UInt(E));
            if (prizes[i] == 0 && blocks[i] != Blocked && blocks[i] != Locked)
            {
                prizes[i] = Key;
                --k;
            }
            else
                --misses;
        }

        Bool placed = true;
        for (Int i = 0; i < E; ++i)
        {
            cBasicCell* cell = empty[i];
            // From the second attempt on, the cell still holds the description of the rejected
            // layout, which has to be released before it is replaced.
            if (cBasicItem* previous = cell->getItem())
                previous->release();
            auto* item = new cBasicItem(randomColor(), eItemLevel(0), eItemPrize(prizes[i]),
                                        eItemBlock(blocks[i] > Blocked ? 0 : blocks[i]));
            put(cell, item);
            UInt recolourings = 0;
            // The item is already in its cell, so the check sees it among its neighbours. A redraw
            // may give the same colour again, which is why the number of tries is limited.
            while (item->checkMatch(nullptr) && recolourings < RECOLOURINGS)
            {
                item->setColor(randomColor());
                ++recolourings;
            }
            // Twenty recolourings spend the attempt, whatever the last one gave.
            if (recolourings == RECOLOURINGS)
                placed = false;
        }
        if (!placed)
            continue;
        // One unmatched item with a possible match is enough, so the search stops at the first.
        // Without any, the loop goes on to a new layout.
        Bool movable = false;
        for (cBasicCell* cell : copy.getCells())
        {
            cBasicItem* item = cell->getItem();
            if (!item || item->isMatched())
                continue;
            cBasicItem::sPossibleMove move;
            if (item->findPossibleMatch(move))
            {
                movable = true;
                break;
            }
        }
        if (movable)
            break;
    }

    // From the last empty cell back: in each column the lowest new item is queued first.
    for (auto it = empty.rbegin(); it != empty.rend(); ++it)
        if (cBasicItem* item = (*it)->getItem())
        {
            (*it)->setItem(nullptr);
            // Both links are cut before the item is queued, because the copy is destroyed when
            // this method returns while the item lives on in the pool.
            item->setCell(nullptr);
            pushPool((*it)->getPoolIndex(), *item);
        }
    TRACE_END("void cBoard::fillRandom(const Bool& _blockers)")
}

void cBoard::fill()
{
    TRACE_BEGIN
    fillSpawns(false);
    TRACE_END("void cBoard::fill()")
}

// Serves each spawn cell that is empty and has a free cell below it: takes the next description
// from the column's pool, builds the live item from it, places it in the spawn cell and starts its
// fall.
void cBoard::fillSpawns(Bool _regenerated)
{
    TRACE_BEGIN
    const eCellDirection down = getFallDirection();
    const CELLS& spawns = getSpawnCells();
    for (UInt i = 0; i < spawns.size(); ++i)
    {
        cBasicCell* spawn = spawns[i];
        if (!spawn || spawn->getItem() || !spawn->getFallCell())
            continue;
        // Set before the pool is asked, so a column that has to wait for the next frame also
        // counts as work in progress.
        m_busy = true;
        const UInt column = spawn->getPoolIndex();
        cBasicItem* description = nullptr;
        if (!pullPool(column, description))
        {
            // One new generation a frame: when it leaves this column's pool empty too, the fill waits
            // for the next frame instead of generating again and again.
            if (_regenerated)
                return;
            const cBalance* balance = cBalance::getInstance();
            // Blockers are wanted unless the balance limits them to the start; without a balance
            // they are asked for.
            fillRandom(!(balance && balance->isBlockersOnlyStart()));
            // The inner call starts again at the first column with the pools refilled. It does the
            // whole remaining fill, so this loop ends after it.
            fillSpawns(true);
            return;
        }
        // The last restored item has left this pool, so the next generation may treat it like any
        // other column.
        if (column < m_restoredPools.size() && getPool(column).empty())
            m_restoredPools[column] = false;
        // The description only carries the item's properties. The guard releases it on every way
        // out of this pass, also when no live item can be made.
        std::unique_ptr<cBasicItem, void (*)(cBasicItem*)> owned(description, [](cBasicItem* _item) { _item->release(); });
        cItem* item = createItem(description->getColor(), description->getLevel(), description->getPrize(),
                                 description->getBlock());
        if (!item)
            continue;
        fillCell(static_cast<cCell*>(spawn), item);
        // The items of one row start in a wave, column by column, when the way down is free and still.
        cBasicCell* first = spawn->getNeighborCell(down);
        cBasicCell* second = first ? first->getNeighborCell(down) : nullptr;
        if (first && !first->getItem() && second)
        {
            const cItem* below = dynamic_cast<const cItem*>(second->getItem());
            // The delay grows with the column: at 0.05 per column, column 3 waits 0.15. An item
            // still moving two cells down means the column is already flowing, and the new one
            // follows without delay.
            if (!second->getItem() || (below && !below->isMoving()))
                item->setMoveDelay(Float(second->getCol()) * m_calFallDelay);
        }
        item->fall();
    }
    TRACE_END("void cBoard::fillSpawns(Bool _regenerated)")
}

cItem* createItem(cBoard* _board, cBasicItem::eItemColor _color, cBasicItem::eItemLevel _level,
                  cBasicItem::eItemPrize _prize, cBasicItem::eItemBlock _block)
{
    return _board ? _board->createItem(_color, _level, _prize, _block) : nullptr;
}

cItem* cBoard::createItem(eItemColor _color, eItemLevel _level, eItemPrize _prize, eItemBlock _block)
{
    TRACE_BEGIN
    cItem* proto = getItemPrototype(_color, 0);
    if (!proto)
        return nullptr;
    cItem* item = nullptr;
    // A lock or lianas wrap the colour's own level-0 item; a stone is a stone whatever the colour.
    if (_block >= Locked && _block <= Blocked && m_blockers[_block])
    {
        if (auto* locked = dynamic_cast<const cLockedItem*>(m_blockers[_block]))
            item = new cLockedItem(*locked, *proto);
        else if (auto* caged = dynamic_cast<const cCagedItem*>(m_blockers[_block]))
            item = new cCagedItem(*caged, *proto);
        else
            item = m_blockers[_block]->clone();
    }
    if (!item)
    {
        if (_block > Blocked)
            _block = Free;
        // A level without its own prototype falls back to the colour's level 0.
        cItem* source = getItemPrototype(_color, _level) ? getItemPrototype(_color, _level) : proto;
        item = source->clone();
    }
    // A prize is recorded only when there is a picture to attach; otherwise the item is marked as
    // carrying none.
    if (cPrize* prize = getPrizePrototype(_prize))
    {
        cPrize* copy = prize->clone();
        copy->setParent(item);
        copy->show();
        copy->setDeep(item->getDeep());
        item->setAttachedControl(copy);
    }
    else
        _prize = NoPrize;
    item->setPrize(_prize);
    item->setBlock(_block);
    item->setParent(this);
    item->show();
    item->enable(); // a prototype's copy may carry the prototype's disabled state
    // An item that arrives while its colour is being hinted joins the highlighted ones.
    if (item->getColor() == m_hintColor)
        item->highlight(true);
    sItems.insert(item);
    if (m_phase == Finish)
        item->forceFree();
    return item;
    TRACE_END("cItem* cBoard::createItem(eItemColor _color, eItemLevel _level, eItemPrize _prize, eItemBlock _block)")
}

void cBoard::fillCell(cCell* _cell, eItemColor _color, eItemLevel _level, eItemPrize _prize, eItemBlock _block)
{
    // A kind that cannot be made comes back as null, which the other overload ignores, so the cell
    // stays as it was.
    TRACE_BEGIN
    fillCell(_cell, createItem(_color, _level, _prize, _block));
    TRACE_END("void cBoard::fillCell(cCell* _cell, eItemColor _color, ...)")
}

void cBoard::fillCell(cCell* _cell, cItem* _item)
{
    TRACE_BEGIN
    if (!_cell || !_item)
        return;
    // The cast picks the position on the screen; the cell's other getPosition gives its column and
    // row.
    _item->setPosition(static_cast<const Engine::cControl*>(_cell)->getPosition());
    _item->setCell(_cell);
    _cell->setItem(_item);
    _item->closeEyes();
    _item->openEyesDelayed(0.0f);
    TRACE_END("void cBoard::fillCell(cCell* _cell, cItem* _item)")
}

void cBoard::removeItem(cItem* _item)
{
    TRACE_BEGIN
    if (!_item)
        return;
    // The hint, the selection and the cursor may all refer to this item, so they let go of it
    // before it leaves the registry.
    clearHint();
    if (_item == m_selected)
        m_selected = nullptr;
    // The cursor can be a child view of the item without the item being selected, so both cases
    // are tested.
    if (m_cursor && (_item->isSelected() || m_cursor->getParent() == _item))
        m_cursor->clear();
    sItems.erase(_item);
    TRACE_END("void cBoard::removeItem(cItem* _item)")
}

void cBoard::fall()
{
    TRACE_BEGIN
    // A copy: a fall may end an item's life.
    const std::vector<cItem*> items(sItems.begin(), sItems.end());
    // The membership test passes over items that an earlier fall in this loop has removed.
    for (cItem* item : items)
        if (sItems.count(item))
            m_busy = item->fall() || m_busy;
    TRACE_END("void cBoard::fall()")
}

// Sweeps the grid once and returns whether any match was handed to the matcher. The static flag is
// up only during the sweep, so code reached from an item's check can tell it from other checks.
Bool cBoard::processMatches()
{
    TRACE_BEGIN
    sProcessingMatches = true;
    Bool found = false;
    cMatcher* matcher = cMatcher::getInstance();
    for (cBasicCell* cell : getCells())
    {
        cBasicItem* item = cell->getItem();
        if (!item || !matcher)
            continue;
        // Asked first without a match: most items have none.
        if (!item->checkMatch(nullptr))
            continue;
        cBasicMatch* match = item->createMatch();
        // The second check passes the new match object along. Only a match confirmed here goes to
        // the matcher; otherwise this method ends it itself.
        if (item->checkMatch(match))
        {
            match->setProcessing(sProcessingMatches);
            matcher->addMatch(match);
            found = true;
        }
        else
            match->realise();
    }
    sProcessingMatches = false;
    return found;
    TRACE_END("Bool cBoard::processMatches()")
}
