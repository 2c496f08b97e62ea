// Properties of the board's rules over many seeds, on the sizes the levels use.
#include "src/Game/Board/CellTable.h"

#include "src/Game/Board/Matcher.h"
#include "tests/unit/src/Game/Board/BoardCycle.h"
#include "tests/unit/src/Game/Board/BoardText.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

namespace
{
// Kept in the test itself, so the match lengths and patterns the matcher works with do not hang on
// a data file.
const char* const settings =
    "<Matches><SpecMatches BombMatchLength='4' LineLightningMatchLength='5' CrossLightningMatchLength='5'>"
    "<MatchBombPattern><c Point='-1,0'/><c Point='1,0'/><c Point='0,-1'/><c Point='0,1'/></MatchBombPattern>"
    "<BombPatterns><p><c Point='0,0'/><c Point='1,0'/><c Point='-1,0'/></p><p><c Point='0,1'/><c Point='0,-1'/>"
    "<c Point='1,1'/></p><p ForAll='1'/></BombPatterns>"
    "<ExtinguisherPatterns><p><c Point='1,0'/><c Point='2,0'/></p><p ForAll='1'/></ExtinguisherPatterns>"
    "</SpecMatches></Matches>";

// Every placed item names its cell, and every cell's item sits in it.
void expectConsistent(const cCellTable& _table)
{
    // An item held by two cells fails here as well, since getCell() can name only one of them. A
    // failed assertion leaves only this helper; the calling test goes on.
    for (cBasicCell* cell : _table.getCells())
    {
        if (cBasicItem* item = cell->getItem())
        {
            ASSERT_EQ(item->getCell(), cell);
        }
    }
}

// Members are built in the order they are declared, so document has to stand before matcher, which
// is constructed from its pointer. The rules, declared first, are also destroyed last, after the
// matcher they were given to.
struct PropertyTest : testing::Test
{
    ~PropertyTest() noexcept override {}
    BoardText::cSpyRules rules;
    std::unique_ptr<Engine::cXML> document = BoardText::parseXML(settings);
    cMatcher matcher{document.get()};
    PropertyTest() { matcher.setRules(rules); }
};

TEST_F(PropertyTest, SettlingARandomGridEndsAndLeavesNoReadyMatch)
{
    // Three mixes on two sizes with 60 seeds each make 360 boards.
    const BoardCycle::sMix mixes[] = {{6, 0, 0}, {5, 1500, 2000}, {4, 3000, 0}};
    for (const Engine::UInt size : {8u, 9u})
        for (const BoardCycle::sMix& mix : mixes)
            for (Engine::UInt seed = 1; seed <= 60; ++seed)
            {
                SCOPED_TRACE(testing::Message() << size << "x" << size << ", " << mix.colours << " colours, seed " << seed);
                // Seeding again for each board lets the one named in the trace be replayed alone,
                // without the boards before it.
                Engine::seedRandom(seed);
                cCellTable table;
                table.setRules(rules);
                table.generateTable(size, size);
                BoardCycle::randomFill(table, mix);
                const Engine::UInt rounds = BoardCycle::settle(table, matcher, mix, 500);
                // 500 is the cap handed to settle(), so reaching it is taken as a board that did
                // not come to rest. The assertion ends the whole test, as the checks below only
                // mean something on a settled board.
                ASSERT_LT(rounds, 500u);
                EXPECT_FALSE(table.checkMatches());
                EXPECT_TRUE(matcher.getTestMatches().empty());
                for (cBasicCell* cell : table.getCells())
                    ASSERT_NE(cell->getItem(), nullptr) << "every cell is filled again";
                expectConsistent(table);
            }
}

TEST_F(PropertyTest, ASeedReplaysTheSameBoard)
{
    const BoardCycle::sMix mix{5, 1000, 1000};
    std::vector<std::string> first;
    for (int run = 0; run < 2; ++run)
    {
        // Both runs start from the same generator state and a new table, but share the fixture's
        // matcher, so anything it carried over from the first run could show up as a difference.
        Engine::seedRandom(77);
        cCellTable table;
        table.setRules(rules);
        table.generateTable(9, 9);
        BoardCycle::randomFill(table, mix);
        BoardCycle::settle(table, matcher, mix, 500);
        cBasicItem::sPossibleMove move;
        table.findPossibleMove(move, true);
        std::vector<std::string> rows = BoardText::colours(table);
        // The move found goes in as one more row, so a single comparison covers the colours and
        // the search. A null first item stands for no move.
        rows.push_back(move.first ? move.first->_toString() : "no move");
        if (run == 0)
            first = rows;
        else
            EXPECT_EQ(rows, first);
    }
}

TEST_F(PropertyTest, DestroyChainsOfSpecialsEnd)
{
    // A board of nothing but top-level specials: destroying any one sets off the others in reach.
    const BoardCycle::sMix mix{6, 32768, 0};
    for (const Engine::UInt size : {8u, 9u})
        for (Engine::UInt seed = 1; seed <= 40; ++seed)
        {
            SCOPED_TRACE(testing::Message() << size << "x" << size << ", seed " << seed);
            Engine::seedRandom(seed);
            cCellTable table;
            table.setRules(rules);
            table.generateTable(size, size);
            BoardCycle::randomFill(table, mix);
            // Drawn after the fill from the same seeded sequence, so the starting cell is
            // repeatable too. The next line uses its item unchecked and relies on the fill having
            // left no cell empty.
            cBasicCell* start = table.getCells()[Engine::randomIndex(table.getCellsCount())];
            start->getItem()->destroy();
            // Checked straight after destroy() with no settling between, so the cell must already
            // be empty when the call returns.
            EXPECT_EQ(start->getItem(), nullptr);
            expectConsistent(table);
            for (cBasicCell* cell : table.getCells())
            {
                // Nothing refills the board in this test, so cells emptied by the chain are
                // expected and skipped.
                if (cBasicItem* item = cell->getItem())
                {
                    EXPECT_TRUE(item->isValid()) << "a survivor was never marked";
                }
            }
        }
}
} // namespace
