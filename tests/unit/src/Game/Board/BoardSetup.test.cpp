// The board built from its file: the grid and its placement, the prototype tables for the player's
// colours, the cell look by background and the files it refuses.
#include "src/Game/Board/Board.h"

#include "src/Game/Board/Cell.h"
#include "src/Game/Board/Cursor.h"
#include "src/Game/Board/Items/Item.h"
#include "tests/unit/src/Game/Board/BoardScene.h"

#include <gtest/gtest.h>

#include <string>

using BoardScene::sScene;

namespace
{
/// A board file with the given attributes and cell prototypes.
std::string boardFile(const std::string& _attributes, const std::string& _cells = "<CellProto size='40,40'/>")
{
    return "<Board " + _attributes + "><Cursor size='50,50' ShowTime='0.2' HideTime='0.4'/>" + _cells + "</Board>";
}

TEST(BoardSetup, TheSampleBoardIsANineByNineGridWithItsCursorHidden)
{
    sScene scene;
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    EXPECT_EQ(board.getCols(), 9u);
    EXPECT_EQ(board.getRows(), 9u);
    EXPECT_EQ(board.getCellsCount(), 81u);
    EXPECT_EQ(board.getSpawnCells().size(), 9u);
    EXPECT_NE(board.getExitPanelOffset(), Engine::Vector2());
    ASSERT_NE(board.getCursor(), nullptr);
    EXPECT_FALSE(board.getCursor()->isVisible());
    ASSERT_NE(board.getCellPrototype(), nullptr);
    EXPECT_NE(board.getCellPrototype()->getOverlay(), nullptr);
    EXPECT_TRUE(cBoard::sItems.empty());
    EXPECT_EQ(board.getPhase(), cBoard::Built);
}

// A 9 x 9 board of delta (100, 100) at (400, 300): the grid centres on the position at half-delta steps
// and the spawn cells wait one step above row 0.
TEST(BoardSetup, CellsAreCentredOnTheBoardAtHalfDeltaSteps)
{
    sScene scene(boardFile("position='400,300' cols='9' rows='9' delta='100,100'"));
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    const auto at = [&](Engine::UInt _c, Engine::UInt _r) {
        return static_cast<const Engine::cControl*>(static_cast<cCell*>(board.getCell(_c, _r)))->getPosition();
    };
    EXPECT_EQ(at(0, 0), Engine::Vector2(200.0f, 100.0f));
    EXPECT_EQ(at(8, 8), Engine::Vector2(600.0f, 500.0f));
    EXPECT_EQ(at(3, 5), Engine::Vector2(350.0f, 350.0f));
    const auto* spawn = static_cast<cCell*>(board.getSpawnCells()[0]);
    EXPECT_EQ(static_cast<const Engine::cControl*>(spawn)->getPosition(), Engine::Vector2(200.0f, 50.0f));
    EXPECT_FALSE(spawn->isVisible());
    EXPECT_EQ(board.getDirectionOffset(0), Engine::Vector2(0.0f, 50.0f));
    EXPECT_EQ(board.getDirectionOffset(1), Engine::Vector2(-50.0f, 0.0f));
    EXPECT_EQ(board.getCellSize(), Engine::Vector2(40.0f, 40.0f));
}

// Prototypes, effects and colours exist only for what the player has open; colours stay ascending.
TEST(BoardSetup, APlayerWithSomeColoursGetsPrototypesOnlyForThem)
{
    sScene scene(std::string(), 3, 2);
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    const std::vector<cBasicItem::eItemColor> expected{cBasicItem::eItemColor(0), cBasicItem::eItemColor(1),
                                                       cBasicItem::eItemColor(2)};
    EXPECT_EQ(board.getAvailableColors(), expected);
    for (Engine::UInt c = 0; c < cBoard::COLOURS; ++c)
        for (Engine::UInt l = 0; l < cBoard::LEVELS; ++l)
        {
            SCOPED_TRACE(testing::Message() << c << l);
            EXPECT_EQ(board.isItemKindUsed(c, l), c < 3 && l < 2);
            if (cItem* proto = board.getItemPrototype(c, l))
            {
                EXPECT_FALSE(proto->isVisible());
                EXPECT_EQ(proto->getColor(), c);
                EXPECT_EQ(proto->getLevel(), l);
                EXPECT_NE(proto->getRenderType() & 8u, 0u);
            }
        }
    for (Engine::UInt b = 1; b <= 4; ++b)
        EXPECT_NE(board.getBlockerPrototype(b), nullptr) << b;
    EXPECT_NE(board.getPrizePrototype(1), nullptr);
    EXPECT_NE(board.getPrizePrototype(2), nullptr);
    EXPECT_FALSE(board.isItemKindUsed(6, 0));
    EXPECT_FALSE(board.isItemKindUsed(0, 3));
}

struct sCellProtoCase
{
    Engine::UInt back;
    const char* cells;
    const char* size; // the size of the prototype taken, or null: refused with the text
    const char* error;
};

// The level's background picks "CellProto"n, else "CellProto"; without either the board refuses.
TEST(BoardSetup, TheCellLookFollowsTheBackgroundWithAFallback)
{
    const sCellProtoCase cases[] = {
        {1, "<CellProto1 size='11,11'/><CellProto size='22,22'/>", "11", nullptr},
        {2, "<CellProto1 size='11,11'/><CellProto size='22,22'/>", "22", nullptr},
        {0, "<CellProto size='22,22'/>", "22", nullptr},
        {2, "<CellProto1 size='11,11'/>", nullptr, "CellProto2or CellProto not found!"},
    };
    for (const sCellProtoCase& c : cases)
    {
        SCOPED_TRACE(c.cells);
        sScene scene(boardFile("cols='3' rows='3' delta='40,40'", c.cells));
        scene.level.backIndex = c.back;
        scene.build();
        if (c.size)
        {
            ASSERT_NE(scene.board, nullptr) << scene.error;
            EXPECT_EQ(scene.board->getCellSize().x, std::stof(c.size));
        }
        else
        {
            EXPECT_EQ(scene.board, nullptr);
            EXPECT_EQ(scene.error.substr(0, scene.error.find('\n')), c.error);
        }
    }
}

struct sRefusal
{
    const char* attributes;
    Engine::UInt colours;
    const char* words; // a part of the error text
};

// A file without the grid's size, or a size the board cannot hold, and a player with no colour to
// fill with are refused at set-up, naming the file and what is wrong.
TEST(BoardSetup, ItRefusesAGridWithoutSizeAndAPlayerWithoutColours)
{
    const sRefusal cases[] = {
        {"rows='9' delta='40,40'", 6, "\"cols\""},
        {"cols='9' delta='40,40'", 6, "\"rows\""},
        {"cols='0' rows='9'", 6, "\"cols\" must be"},
        {"cols='9' rows='100000'", 6, "\"rows\" must be"},
        {"cols='9' rows='-3'", 6, "\"rows\" must be"},
        {"cols='9' rows='9'", 0, "no item open"},
    };
    for (const sRefusal& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        sScene scene(boardFile(c.attributes), c.colours);
        EXPECT_EQ(scene.build(), nullptr);
        EXPECT_NE(scene.error.find("Game/Board/Board.xml"), std::string::npos) << scene.error;
        EXPECT_NE(scene.error.find(c.words), std::string::npos) << scene.error;
    }
}

TEST(BoardSetup, ASecondBoardIsRefused)
{
    sScene scene;
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    try
    {
        cBoard second(scene.holder.get());
        FAIL();
    }
    catch (const char* _text)
    {
        EXPECT_STREQ(_text, "Object already exist.");
    }
}
// A board deleted in play, an item selected under the cursor: its items deselect and leave it while it is
// whole, and nothing of it outlives it.
TEST(BoardSetup, ABoardDeletedInPlayReleasesItsItemsWhileItIsWhole)
{
    sScene scene;
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard* board = scene.board;
    board->fadeBoard(true);
    scene.settle();
    ASSERT_TRUE(scene.isFullAndStill());
    auto* selected = static_cast<cItem*>(board->getCell(0, 0)->getItem());
    board->select(*selected);
    ASSERT_EQ(board->getCursor()->getParent(), selected);
    delete board;
    scene.board = nullptr;
    EXPECT_TRUE(cBoard::sItems.empty());
    EXPECT_EQ(cBoard::getInstance(), nullptr);
    EXPECT_EQ(cCursor::getInstance(), nullptr);
    scene.harness.stepFrames(2); // the released items and cells are freed
}
} // namespace
