// The electric snake's search for the nearest idle item of a colour from a corner of an empty 12 x 12
// logical board: the worst case, every cell looked at and nothing found.
#include "src/Game/Board/CellTable.h"
#include "src/Game/Board/Matches/ElectroSnakeMatch.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_ElectroSnakeSearchEmpty12(benchmark::State& _state)
{
    cCellTable table;
    table.generateTable(12, 12);
    for (auto _ : _state)
        benchmark::DoNotOptimize(cElectroSnakeMatch::findNearItem(table.getCell(0, 0), cBasicItem::eItemColor(0)));
}
BENCHMARK(BM_ElectroSnakeSearchEmpty12)->Unit(benchmark::kMicrosecond);
} // namespace
