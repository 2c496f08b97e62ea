// One round of the board's cycle on a 9 x 9 logical board: find the matches into the match manager's
// test set, resolve them, let the items fall and refill the emptied cells from the column pools through
// the spawn cells. The board is settled and a fresh line of three planted outside the timing.
#include "src/Game/Board/CellTable.h"
#include "src/Game/Board/Matcher.h"
#include "tests/unit/src/Game/Board/BoardCycle.h"

#include "engine/base/Random.h"
#include "engine/files/XML.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
const std::string settings =
    "<Matches><SpecMatches BombMatchLength='4' LineLightningMatchLength='5' CrossLightningMatchLength='5'>"
    "<MatchBombPattern><c Point='-1,0'/><c Point='1,0'/><c Point='0,-1'/><c Point='0,1'/></MatchBombPattern>"
    "</SpecMatches></Matches>";

// Three items of one colour in a row of a settled board: a ready match, and often a longer one.
void plantLine(cCellTable& _table)
{
    const Engine::UInt col = Engine::randomIndex(_table.getCols() - 2);
    const Engine::UInt row = Engine::randomIndex(_table.getRows());
    const auto colour = cBasicItem::eItemColor(Engine::randomIndex(6));
    for (Engine::UInt i = 0; i < 3; ++i)
        _table.getCell(col + i, row)->getItem()->replaceBy(colour, cBasicItem::eItemLevel(0), cBasicItem::NoPrize,
                                                           cBasicItem::Free);
}

void BM_MatchResolveFallRefill(benchmark::State& _state)
{
    Engine::cXML document;
    Engine::String error;
    Engine::cXML::readFromMemory(error, &document, reinterpret_cast<const Engine::Byte*>(settings.data()),
                                 settings.size());
    cMatcher matcher(&document);
    const BoardCycle::sMix mix{6, 0, 0};
    Engine::seedRandom(1);
    cCellTable table;
    table.generateTable(9, 9);
    BoardCycle::randomFill(table, mix);
    Engine::UInt rounds = 0;
    for (auto _ : _state)
    {
        _state.PauseTiming();
        BoardCycle::settle(table, matcher, mix, 1000);
        plantLine(table);
        _state.ResumeTiming();
        rounds += BoardCycle::cycle(table, matcher, mix) ? 1 : 0;
    }
    _state.counters["resolved"] = benchmark::Counter(rounds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MatchResolveFallRefill)->Unit(benchmark::kMicrosecond);

// The scan alone on a settled board: every item asked for a match, none found.
void BM_SweepWithoutMatches(benchmark::State& _state)
{
    cMatcher matcher(nullptr);
    const BoardCycle::sMix mix{6, 0, 0};
    Engine::seedRandom(2);
    cCellTable table;
    table.generateTable(9, 9);
    BoardCycle::randomFill(table, mix);
    BoardCycle::settle(table, matcher, mix, 1000);
    for (auto _ : _state)
        benchmark::DoNotOptimize(table.processMatches());
}
BENCHMARK(BM_SweepWithoutMatches)->Unit(benchmark::kMicrosecond);
} // namespace
