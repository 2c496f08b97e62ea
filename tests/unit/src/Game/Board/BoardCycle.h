#pragma once
#include "src/Game/Board/CellTable.h"

class cMatcher;

/// The board's cycle on a logical table, as the board runs it while it fills: resolve the matches of
/// the test set, let items fall, drop new items from the column pools through the spawn cells. Used by
/// the property tests and the benchmark; every draw comes from the engine generator.
namespace BoardCycle
{
struct sMix
{
    Engine::UInt colours = 6;
    Engine::UInt specialOdds = 0; // out of 32768: a level-2 extinguisher, bomb or lightning
    Engine::UInt blockerOdds = 0; // out of 32768: a locked, bound or blocked item
};

cBasicItem* randomItem(const sMix& _mix);
/// Puts a random item into every empty open grid cell, whatever it matches.
void randomFill(cCellTable& _table, const sMix& _mix);
/// Drops items from the column pools through the spawn cells until no column takes more; an empty pool
/// is topped up with a random item first.
void refill(cCellTable& _table, const sMix& _mix);
/// One round: collect matches into the test set; when there are any, resolve them, fall and refill.
/// False when there was nothing to resolve.
Engine::Bool cycle(cCellTable& _table, cMatcher& _matcher, const sMix& _mix);
/// Rounds until no match is left, at most _limit; the rounds taken.
Engine::UInt settle(cCellTable& _table, cMatcher& _matcher, const sMix& _mix, Engine::UInt _limit);
} // namespace BoardCycle
