/*
 * Plays a logical board to rest with no frames or animation: randomFill stocks the grid, then
 * settle repeats cycle, which clears matches, lets items drop and has refill top up the columns
 * from above.
 */
#include "tests/unit/src/Game/Board/BoardCycle.h"

#include "src/Game/Board/Matcher.h"

#include "engine/base/Random.h"

namespace BoardCycle
{
cBasicItem* randomItem(const sMix& _mix)
{
    auto* item = new cBasicItem(cBasicItem::eItemColor(Engine::randomIndex(_mix.colours)), cBasicItem::eItemLevel(0));
    // The blocker draw is made only after the special draw misses, so blockerOdds applies to the
    // remainder: 8192 and 8192 give 1/4 specials and 3/16 blockers. Odds of 0 never pass, as the
    // comparison is unsigned.
    if (Engine::UInt(Engine::nextRandom()) < _mix.specialOdds)
    {
        item->replaceBy(cBasicItem::eItemColor(3 + Engine::randomIndex(3)), cBasicItem::eItemLevel(2), cBasicItem::NoPrize,
                        cBasicItem::Free);
        item->setUpgrade(Engine::randomIndex(4));
    }
    else if (Engine::UInt(Engine::nextRandom()) < _mix.blockerOdds)
        item->setBlock(cBasicItem::eItemBlock(1 + Engine::randomIndex(4)));
    return item;
}

namespace
{
void place(cBasicItem* _item, cBasicCell* _cell)
{
    _item->setCell(_cell);
    _cell->setItem(_item);
}
} // namespace

void randomFill(cCellTable& _table, const sMix& _mix)
{
    for (cBasicCell* cell : _table.getCells())
        if (!cell->getItem() && !cell->isClosed())
            place(randomItem(_mix), cell);
}

void refill(cCellTable& _table, const sMix& _mix)
{
    for (cBasicCell* spawn : _table.getSpawnCells())
    {
        const Engine::UInt pool = spawn->getPoolIndex();
        // Each item falls as far as it can before the next is placed, which leaves the spawn cell
        // free for it.
        while (spawn->getFallCell())
        {
            if (_table.getPool(pool).empty())
                _table.pushPool(pool, *randomItem(_mix));
            cBasicItem* item = nullptr;
            _table.pullPool(pool, item);
            place(item, spawn);
            while (item->fall())
            {
            }
        }
    }
}

Engine::Bool cycle(cCellTable& _table, cMatcher& _matcher, const sMix& _mix)
{
    if (!_table.processMatches())
        return false;
    _matcher.testMatchAll();
    _table.fall();
    refill(_table, _mix);
    return true;
}

Engine::UInt settle(cCellTable& _table, cMatcher& _matcher, const sMix& _mix, Engine::UInt _limit)
{
    Engine::UInt rounds = 0;
    // The limit is tested first, so a result equal to _limit does not tell whether matches remain.
    while (rounds < _limit && cycle(_table, _matcher, _mix))
        ++rounds;
    return rounds;
}
} // namespace BoardCycle
