// The snake base on a small board (125 ms frames): the path search, merging and pruning of the chain,
// the reachable-cell flood fill, the press and release and the cursor drag, with a snake that creeps on
// colour 3 and takes no steps of its own.
#include "src/Game/Board/Items/Specials/Snakes/SnakeItem.h"

#include "tests/unit/src/Game/Board/Items/Specials/Snakes/SnakeScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::UInt;
using SnakeScene::cSnakeScene;

namespace
{
/// A snake that creeps on colour 3 and counts its waits; its lists are open to the test.
class cTestSnake : public cSnakeItem
{
public:
    using cSnakeItem::cSnakeItem;
    using cSnakeItem::m_headItem;
    using cSnakeItem::m_selection;
    using cSnakeItem::m_trail;

    cItem* clone() const override { return new cTestSnake(*this); }
    void waitNext() override { ++waits; }
    Engine::Bool canCreepOn(const cItem& _item) const override
    {
        return _item.getColor() == cBasicItem::eItemColor(3) && _item.isIdle() && !_item.isMatching();
    }
    void matchSelected() override {}
    void walkBack(cItem*) override {}
    void walkForward() override {}

    int waits = 0;
};

struct sBase : cSnakeScene
{
    /// _rows: colour digits, "S" for the snake.
    explicit sBase(const std::vector<std::string>& _rows) : cSnakeScene(UInt(_rows[0].size() + 1) / 2, UInt(_rows.size()))
    {
        snake = fillWithSnake<cTestSnake>(_rows, 5);
    }
    cTestSnake* snake = nullptr;
};

TEST(SnakeItem, PathSearchTakesTheFirstShortestChainAndClearsItsMarks)
{
    sBase s({"S 3 3", "3 3 3", "3 3 0"});
    ITEMS_LIST path;
    s.snake->findPath(s.snake, s.at(1, 1), path);
    // From the target the search tries +y, -x, -y, +x: (0,1) reaches the snake before (1,0) does.
    EXPECT_EQ(s.names(path), "S (0,1) (1,1)");
    for (cItem* item : cBoard::sItems)
        EXPECT_EQ(item->getSearchBits(), 0u) << item->_toString();

    path.clear();
    s.snake->findPath(s.snake, s.at(2, 1), path);
    EXPECT_EQ(s.names(path), "S (0,1) (1,1) (2,1)");
}

TEST(SnakeItem, PathSearchPassesOnlyOverWhatTheSnakeMayTakeOrHoldsAlready)
{
    sBase s({"S 0 3", "0 3 3"});
    ITEMS_LIST path{s.at(0, 1)};
    s.snake->findPath(s.snake, s.at(2, 0), path);
    EXPECT_EQ(s.names(path), "(0,1)") << "walled in by colour 0: the path is left as it was";

    // The snake's neighbour ends the search even though the snake may not creep on it, and an item of the
    // chain may be passed over whatever its colour.
    s.snake->m_selection = {s.snake, s.at(1, 0)};
    path.clear();
    s.snake->findPath(s.snake, s.at(2, 0), path);
    EXPECT_EQ(s.names(path), "S (1,0) (2,0)");
    path.clear();
    s.snake->findPath(s.at(1, 0), s.at(2, 1), path);
    EXPECT_EQ(s.names(path), "(1,0) (1,1) (2,1)");
}

TEST(SnakeItem, MergingExtendsTheChainOrCutsItBackWhereThePathRunsBack)
{
    sBase s({"S 3 3 3", "3 3 3 3"});
    struct sCase
    {
        const char* dst;
        const char* src;
        const char* result;
    };
    // Letters stand for the items of row 0 from column 1 (a, b, c) and row 1 (d, e, f, g); S is the snake.
    const sCase cases[] = {
        {"", "S a b", "S a b"},          // an empty selection takes the chain's end too
        {"S a", "a b c", "S a b c"},      // continues from the end
        {"S a b c", "c b a", "S a"},      // runs back over the chain
        {"S a b c", "c b f", "S a b f"},  // back one, then off in a new way
        {"S a b", "b a S d", "S d"},      // back to the snake and down
    };
    const auto item = [&](char _letter) -> cItem* {
        if (_letter == 'S')
            return s.snake;
        return _letter <= 'c' ? s.at(UInt(_letter - 'a') + 1, 0) : s.at(UInt(_letter - 'd'), 1);
    };
    const auto list = [&](const char* _text) {
        ITEMS_LIST result;
        for (const char* c = _text; *c; ++c)
            if (*c != ' ')
                result.push_back(item(*c));
        return result;
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.dst) + " + " + c.src);
        ITEMS_LIST dst = list(c.dst);
        const ITEMS_LIST src = list(c.src);
        s.snake->applyPath(dst, src);
        EXPECT_EQ(dst, list(c.result));
        EXPECT_EQ(src, list(c.src)) << "the source stays as it was";
    }
}

TEST(SnakeItem, PruningCutsTheSelectionAtItsFirstItemTheSnakeCanNoLongerTake)
{
    sBase s({"S 3 3 3", "3 3 3 3"});
    cItem* a = s.at(1, 0);
    cItem* b = s.at(2, 0);
    cItem* c = s.at(3, 0);

    // The taken end is dropped from the front; an item matched by a cascade cuts the rest.
    s.snake->m_trail = {s.snake, a};
    s.snake->m_selection = {a, b, c};
    s.snake->m_headItem = c;
    b->setMatching(true);
    s.snake->validateSelected();
    EXPECT_TRUE(s.snake->m_selection.empty());
    EXPECT_EQ(s.snake->m_headItem, a) << "an emptied selection heads from the trail's end";

    b->setMatching(false);
    s.snake->m_trail = {};
    s.snake->m_selection = {s.snake, a, b, c};
    c->setMatching(true);
    s.snake->validateSelected();
    EXPECT_EQ(s.names(s.snake->m_selection), "S (1,0) (2,0)");
    EXPECT_EQ(s.snake->m_headItem, b);

    s.snake->m_headItem = s.snake;
    s.snake->validateSelected();
    EXPECT_EQ(s.snake->m_headItem, s.snake) << "nothing cut: the head stays";
}

// A blast frees an item the player had chained: pruning must drop it without asking it anything.
TEST(SnakeItem, PruningDropsAnItemFreedSinceItWasChosen)
{
    sBase s({"S 3 3", "3 3 3"});
    cItem* a = s.at(1, 0);
    cItem* b = s.at(2, 0);
    s.snake->m_selection = {s.snake, a, b};
    a->release();
    s.step();
    ASSERT_FALSE(Engine::cView::isValid(a));
    s.snake->validateSelected();
    EXPECT_EQ(s.names(s.snake->m_selection), "S");
    EXPECT_EQ(s.snake->m_headItem, s.snake);
}

TEST(SnakeItem, FloodFillLightsTheReachableCellsAndRelightsOnlyWhenTheirNumberChanges)
{
    sBase s({"S 3 0", "3 0 3", "3 3 3"});
    s.snake->clicked();
    EXPECT_EQ(s.cellNames(s.snake->getReachableCells()), "(0,0) (1,0) (0,1) (2,1) (0,2) (1,2) (2,2)");
    EXPECT_TRUE(s.cell(2, 0)->isDark());
    EXPECT_TRUE(s.cell(1, 1)->isDark());
    EXPECT_FALSE(s.cell(2, 1)->isDark());
    for (cBasicCell* cell : s.board->getCells())
        EXPECT_EQ(cell->getSearchState(), 0u);

    // (1,0) can no longer be taken but (1,1) now can: same number, so the old set and lighting stay.
    s.at(1, 0)->setColor(cBasicItem::eItemColor(0));
    s.at(1, 1)->setColor(cBasicItem::eItemColor(3));
    s.snake->findPaths(false);
    EXPECT_TRUE(s.snake->getReachableCells().count(s.cell(1, 0)));
    EXPECT_TRUE(s.cell(1, 1)->isDark());
    s.snake->findPaths(true);
    EXPECT_FALSE(s.snake->getReachableCells().count(s.cell(1, 0)));
    EXPECT_FALSE(s.cell(1, 1)->isDark());
}

TEST(SnakeItem, APressAndReleaseWithoutDrawingLeavesTheSnakeSelectedAtRest)
{
    sBase s({"S 3", "3 0"});
    s.snake->clicked();
    EXPECT_TRUE(s.snake->isPressed());
    EXPECT_TRUE(s.snake->isBusy());
    EXPECT_FLOAT_EQ(s.snake->getDeep(), s.depthOf(100.0f, *s.snake));
    EXPECT_EQ(s.snake->waits, 1);
    EXPECT_EQ(s.snake->getHeadItem(), s.snake);
    EXPECT_TRUE(s.board->isDarkCells());
    EXPECT_FALSE(s.snake->isIdle());
    EXPECT_FALSE(s.snake->canFall());

    s.snake->clicked();
    EXPECT_EQ(s.snake->waits, 1) << "a held snake is not pressed again";

    s.snake->unclicked();
    EXPECT_FALSE(s.snake->isPressed());
    EXPECT_FALSE(s.board->isDarkCells());
    EXPECT_FLOAT_EQ(s.snake->getDeep(), s.depthOf(45.0f, *s.snake));
    EXPECT_TRUE(s.snake->isSelected());
    EXPECT_TRUE(s.snake->getSelection().empty());
    EXPECT_TRUE(s.snake->getTrail().empty());

    s.snake->goBack();
    EXPECT_EQ(s.snake->waits, 1) << "going back with an empty trail does nothing";
}

TEST(SnakeItem, DraggingTheCursorDrawsTheChainAndDraggingBackCutsIt)
{
    sBase s({"S 3 3", "3 3 3"});
    s.cursorAt(0, 0);
    s.snake->clicked();
    s.step();
    s.cursorAt(2, 0);
    s.step();
    EXPECT_EQ(s.names(s.snake->getSelection()), "S (1,0) (2,0)");
    EXPECT_EQ(s.snake->getHeadItem(), s.at(2, 0));

    s.cursorAt(2, 1);
    s.step();
    EXPECT_EQ(s.names(s.snake->getSelection()), "S (1,0) (2,0) (2,1)");

    // A cursor that stays still searches nothing, even when the chain could now go elsewhere.
    s.snake->m_selection = {s.snake};
    s.step();
    EXPECT_EQ(s.names(s.snake->getSelection()), "S");

    s.snake->m_selection = {s.snake, s.at(1, 0), s.at(2, 0), s.at(2, 1)};
    s.cursorAt(0, 0);
    s.step();
    EXPECT_EQ(s.names(s.snake->getSelection()), "S") << "back over the snake's own cell";
    s.snake->unclicked();
}

TEST(SnakeItem, OffersItsMoveWhateverColourTheBoardAsksFor)
{
    sBase s({"0 S", "0 3"});
    cBasicItem::sPossibleMove move;
    move.color = cBasicItem::eItemColor(1);
    ASSERT_TRUE(s.snake->findPossibleMatch(move));
    EXPECT_EQ(move.first, s.snake);
    EXPECT_EQ(move.second, s.at(1, 1));
    EXPECT_EQ(move.color, cBasicItem::eItemColor(1));

    s.at(1, 1)->setColor(cBasicItem::eItemColor(0));
    cBasicItem::sPossibleMove none;
    EXPECT_FALSE(s.snake->findPossibleMatch(none));
    EXPECT_EQ(none.first, nullptr);
    EXPECT_NE(s.snake->_toString().find(", Snake: 0"), std::string::npos);
}
} // namespace
