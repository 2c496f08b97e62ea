// Feeds arbitrary bytes to the running level's save reader as a whole file: the progress bar's record,
// the time bar's and the board's. The bars are those of a level with its aim at 1000 and crystals at 250
// and 750, budget marks 10, 20 and 30; the board is the sample board's 9 x 9 table with five colours
// open. A refused file (the reader throws its error text) is a normal outcome and queues no item. An
// accepted one must write back the same opened count, progress and budget bits it was read from, so
// that a resumed level saves exactly what it resumed, and queue one item per non-empty cell.
#include "engine/base/Trace.h"
#include "engine/resources/ResourceManager.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/CellTable.h"
#include "src/Game/Game.h"
#include "src/Game/ProgressBar.h"
#include "src/Game/TimeBar.h"
#include "tests/unit/support/MemoryFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Engine::cResourceManager* resources = new Engine::cResourceManager();
    (void)resources;
    auto progress = std::make_unique<cProgressBar>(nullptr);
    auto budget = std::make_unique<cTimeBar>(nullptr);
    progress->setProgress(0.0f);
    progress->setMaxProgress(1000.0f);
    progress->pullAllCrystals();
    progress->putCrystal(250.0f);
    progress->putCrystal(750.0f);
    budget->setBronzeTime(10.0f);
    budget->setSilverTime(20.0f);
    budget->setGoldTime(30.0f);
    budget->setTime(30.0f);

    const std::string input(reinterpret_cast<const char*>(data), size);
    TestSupport::cMemoryFile file(input);
    constexpr Engine::UInt SIDE = 9;
    const std::vector<cBasicItem::eItemColor> colours{cBasicItem::eItemColor(0), cBasicItem::eItemColor(1),
                                                      cBasicItem::eItemColor(2), cBasicItem::eItemColor(3),
                                                      cBasicItem::eItemColor(4)};
    cCellTable board;
    board.generateTable(SIDE, SIDE);
    try
    {
        cGame::readSave(&file, progress.get(), budget.get(),
                        [&](Engine::iFile* _record) { cBoard::readRecord(_record, board, colours); });
    }
    catch (const Engine::cString&)
    {
        if (board.poolTotalSize() != 0)
            std::abort();
        return 0;
    }
    if (input.size() != 16 + 8 + SIDE * SIDE * 4)
        std::abort();
    Engine::UInt full = 0;
    for (std::size_t i = 0; i < SIDE * SIDE; ++i)
        full += std::uint8_t(input[24 + i * 4]) != 0xFF;
    if (board.poolTotalSize() != full)
        std::abort();
    TestSupport::cMemoryFile written("", true);
    progress->save(&written);
    budget->save(&written);
    const std::string& out = written.bytes();
    if (out.substr(0, 4) != input.substr(0, 4) || out.substr(8, 8) != input.substr(8, 8))
        std::abort();
    return 0;
}
