// The electric snake on a small board (125 ms frames, a spark of 1000 units a second that crosses a cell
// within a frame): the steps of the spark along the chain, the bolts, going back, the match and the ends
// without one.
#include "src/Game/Board/Items/Specials/Snakes/ElectroSnakeItem.h"

#include "src/Game/Board/Matches/ElectroSnakeMatch.h"

#include "tests/unit/src/Game/Board/Items/Specials/Snakes/SnakeScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::UInt;
using SnakeScene::cSnakeScene;

namespace
{
// Fixture for one electric snake on a board whose size comes from the text: a row holds one
// character a cell with a space between, so "S 3" has 3 characters and gives (3 + 1) / 2 = 2
// columns. The tests write the snake as S at (0, 0), and drag() relies on that.
struct sElectro : cSnakeScene
{
    explicit sElectro(const std::vector<std::string>& _rows, const std::string& _effects = SnakeScene::snakeEffects(),
                      Engine::Bool _matches = true)
        : cSnakeScene(UInt(_rows[0].size() + 1) / 2, UInt(_rows.size()), _effects, _matches)
    {
        snake = fillWithSnake<cElectroSnakeItem>(_rows, 5);
    }
    /// Press on the snake, drag the cursor through the cells and wait for the spark.
    void drag(const std::vector<std::pair<UInt, UInt>>& _cells)
    {
        // The cursor must be over the snake's cell before the press, otherwise the drawing would
        // start with the cursor wherever an earlier drag had left it.
        cursorAt(0, 0);
        snake->clicked();
        step();
        for (const auto& [c, r] : _cells)
        {
            // Three frames are 0.375 s, while a cell of 60 units takes the spark 0.06 s, so the
            // spark has arrived before the cursor moves on.
            cursorAt(c, r);
            step(3);
        }
    }
    cElectroSnakeItem* snake = nullptr;
};

TEST(ElectroSnakeItem, AChainOfOneItemDrawsOneBoltAndMakesAMatchOnRelease)
{
    sElectro s({"S 3", "0 0"});
    s.drag({{1, 0}});
    EXPECT_EQ(s.names(s.snake->getTrail()), "S (1,0)");
    EXPECT_TRUE(s.at(1, 0)->isMatching());
    // Each link of the chain adds two entries in a fixed order, the tail and then its bridge. With
    // a single link the front is the tail and the back is the bridge.
    ASSERT_EQ(s.snake->getBoltEffects().size(), 2u);
    Engine::cPyroEffect* tail = s.snake->getBoltEffects().front();
    Engine::cPyroEffect* bridge = s.snake->getBoltEffects().back();
    ASSERT_TRUE(tail && bridge);
    EXPECT_EQ(tail->getParent(), s.snake) << "the tail sits on the earlier item";
    EXPECT_EQ(bridge->getParent(), tail);
    EXPECT_FLOAT_EQ(bridge->getPosition().x, 30.0f) << "the bridge sits midway";
    EXPECT_FLOAT_EQ(bridge->getAngle(), 360.0f);
    ASSERT_TRUE(s.snake->getCursorEffect());
    // Cell (1, 0) lies at x = 60, so the spark has finished its step and waits on the newest item.
    // Drawing alone spends no step of the level.
    EXPECT_FLOAT_EQ(s.snake->getCursorEffect()->getPosition().x, 60.0f);
    EXPECT_EQ(s.rules.steps, 0u);

    // The release is acted on in the frame that follows, so the step count and the match are read
    // after one step().
    s.snake->unclicked();
    s.step();
    EXPECT_EQ(s.rules.steps, 1u);
    ASSERT_EQ(s.matcher.getPendingMatches().size(), 1u);
    const cBasicMatch* match = *s.matcher.getPendingMatches().begin();
    EXPECT_NE(dynamic_cast<const cElectroSnakeMatch*>(match), nullptr);
    // The snake counts as a member of its own match: one item in the chain gives a size of 2.
    EXPECT_EQ(match->getSize(), 2u);
    EXPECT_TRUE(match->isMoveMatch());
    EXPECT_TRUE(s.snake->isMatched());
    EXPECT_TRUE(s.snake->getTrail().empty());

    s.step(12, true);
    EXPECT_EQ(s.cell(0, 0)->getItem(), nullptr) << "the match takes the snake and its chain";
    EXPECT_EQ(s.cell(1, 0)->getItem(), nullptr);
}

TEST(ElectroSnakeItem, APressAndReleaseWithoutDrawingMakesTheSparkAndTakesItAway)
{
    sElectro s({"S 3"});
    s.snake->clicked();
    // The pointer is kept because getCursorEffect() returns null once the spark is gone, and the
    // test must still ask whether that very object was deleted.
    cElectroSnakeItem::cSpark* spark = s.snake->getCursorEffect();
    ASSERT_TRUE(spark);
    EXPECT_EQ(spark->getParent(), s.snake);
    s.snake->unclicked();
    s.step(2);
    EXPECT_FALSE(Engine::cView::isValid(spark));
    EXPECT_EQ(s.snake->getCursorEffect(), nullptr);
    EXPECT_FALSE(s.snake->isBusy());
    EXPECT_TRUE(s.snake->isIdle());
    // The press changes the snake's depth, and a snake at rest must be back at the depth that
    // belongs to 45.
    EXPECT_FLOAT_EQ(s.snake->getDeep(), s.depthOf(45.0f, *s.snake));
    EXPECT_EQ(s.rules.steps, 0u);
    EXPECT_TRUE(s.matcher.getPendingMatches().empty());
}

TEST(ElectroSnakeItem, DraggingBackOverTheWholeChainRemovesEveryBoltAndMakesNoMatch)
{
    sElectro s({"S 3 5", "0 0 0"});
    s.drag({{1, 0}, {2, 0}});
    EXPECT_EQ(s.names(s.snake->getTrail()), "S (1,0) (2,0)");
    ASSERT_EQ(s.snake->getBoltEffects().size(), 4u);
    // Entries 0 and 1 belong to the link from the snake to (1, 0), so entry 2 is the tail of the
    // second link and sits on that link's earlier item, (1, 0).
    Engine::cPyroEffect* secondTail = *std::next(s.snake->getBoltEffects().begin(), 2);
    EXPECT_EQ(secondTail->getParent(), s.at(1, 0));

    // Moving the cursor to the item before the newest one takes the newest off the chain. That
    // item must lose its matching flag too, or it could not be taken again.
    s.cursorAt(1, 0);
    s.step(3);
    EXPECT_EQ(s.names(s.snake->getTrail()), "S (1,0)");
    EXPECT_EQ(s.snake->getBoltEffects().size(), 2u) << "one step back takes exactly the newest bolt";
    EXPECT_FALSE(s.at(2, 0)->isMatching());
    // The bolt leaves the list first; the object itself is checked one frame later.
    s.step();
    EXPECT_FALSE(Engine::cView::isValid(secondTail));

    // Back on its own cell the snake is the whole trail. A release now has no chain to match, so
    // it costs no step.
    s.cursorAt(0, 0);
    s.step(3);
    EXPECT_EQ(s.names(s.snake->getTrail()), "S");
    EXPECT_TRUE(s.snake->getBoltEffects().empty());
    s.snake->unclicked();
    s.step(2);
    EXPECT_EQ(s.rules.steps, 0u);
    EXPECT_TRUE(s.matcher.getPendingMatches().empty());
    EXPECT_TRUE(s.snake->isIdle());
}

TEST(ElectroSnakeItem, ReleasingWhileTheSparkRunsStillTakesTheRestOfTheChain)
{
    sElectro s({"S 3 3 3", "0 0 0 0"});
    s.cursorAt(0, 0);
    s.snake->clicked();
    s.step();
    // The cursor skips two cells, and the chain has to be filled in between. The way is 180 units,
    // 0.18 s of flight, so the spark cannot have finished it in the one frame before the release.
    s.cursorAt(3, 0);
    s.step();
    s.snake->unclicked();
    s.step(12);
    EXPECT_EQ(s.rules.steps, 1u);
    ASSERT_EQ(s.matcher.getPendingMatches().size(), 1u);
    // All four items are in the match although the button went up early: the snake and the three
    // 3s.
    EXPECT_EQ((*s.matcher.getPendingMatches().begin())->getSize(), 4u);
}

TEST(ElectroSnakeItem, OnlyIdleFreeItemsOfColoursThreeAndFiveMayBeTaken)
{
    // The digit in column c is c - 1 up to column 6, so columns 4 and 6 hold colours 3 and 5.
    // Column 7 holds a second 5 for the check of the matching flag.
    sElectro s({"S 0 1 2 3 4 5 5"});
    for (UInt c = 1; c < 7; ++c)
        EXPECT_EQ(s.snake->canCreepOn(*s.at(c, 0)), c == 4 || c == 6) << c;
    s.at(7, 0)->setMatching(true);
    EXPECT_FALSE(s.snake->canCreepOn(*s.at(7, 0)));
    // The loop accepted this same item, so the refusal can come from the busy flag alone.
    s.at(6, 0)->setBusy(true);
    EXPECT_FALSE(s.snake->canCreepOn(*s.at(6, 0)));
}

TEST(ElectroSnakeItem, BridgeAnglesFollowTheCellDirection)
{
    // The offset is half a step between cells, 30 units for a cell of 60. A step along +x gives
    // 360 rather than 0, and the diagonal flag takes 45 off that: 360 - 45 = 315.
    const struct
    {
        Engine::Vector2 half;
        Engine::Bool diagonal;
        Engine::Float angle;
    } cases[] = {
        {{0.0f, 30.0f}, false, 90.0f},   // +y
        {{-30.0f, 0.0f}, false, 180.0f}, // -x
        {{0.0f, -30.0f}, false, 270.0f}, // -y
        {{30.0f, 0.0f}, false, 360.0f},  // +x
        {{30.0f, 0.0f}, true, 315.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(Snakes::bridgeAngle(c.half, c.diagonal), c.angle);
    }
}

// Effects switched off or missing: the spark cannot be made, so each step arrives at once.
TEST(ElectroSnakeItem, WithoutTheSparkEachStepArrivesAtOnce)
{
    // The tail effect is still there; the spark and the bridge are missing.
    sElectro s({"S 3 3", "0 0 0"}, SnakeScene::snakeEffects({"ElectroSnakeCursor", "ElectroSnakeTailBridge"}));
    s.drag({{1, 0}, {2, 0}});
    EXPECT_EQ(s.snake->getCursorEffect(), nullptr);
    EXPECT_EQ(s.names(s.snake->getTrail()), "S (1,0) (2,0)");
    ASSERT_EQ(s.snake->getBoltEffects().size(), 4u);
    EXPECT_EQ(s.snake->getBoltEffects().back(), nullptr) << "a bolt without a bridge keeps an empty entry";
    s.cursorAt(1, 0);
    s.step(3);
    // The empty bridge entries keep the count at two a link, so a step back can still take two
    // entries off the end: 4 becomes 2.
    EXPECT_EQ(s.snake->getBoltEffects().size(), 2u);
    s.snake->unclicked();
    s.step(3);
    EXPECT_EQ(s.rules.steps, 1u);
}

// A match file without "ElectroSnakeMatch": the snake must still come back to rest, or it stays busy and the
// level never finishes.
TEST(ElectroSnakeItem, WithoutItsMatchTheSnakeComesBackToRest)
{
    sElectro s({"S 3 3", "0 0 0"}, SnakeScene::snakeEffects(), false);
    s.drag({{1, 0}, {2, 0}});
    s.snake->unclicked();
    s.step(3);
    // A release that produces no match must not cost the player a step.
    EXPECT_EQ(s.rules.steps, 0u);
    EXPECT_FALSE(s.snake->isBusy());
    EXPECT_TRUE(s.snake->isIdle());
    EXPECT_FALSE(s.snake->isMatching());
    EXPECT_FALSE(s.at(1, 0)->isMatching());
    EXPECT_TRUE(s.snake->getBoltEffects().empty());
    EXPECT_EQ(s.snake->getCursorEffect(), nullptr);

    // A second drawing shows that no flag, trail or bolt of the failed one is left to block the
    // snake or its items.
    s.drag({{1, 0}});
    EXPECT_EQ(s.names(s.snake->getTrail()), "S (1,0)") << "the snake can be used again";
    s.snake->unclicked();
    s.step(3);
}
} // namespace
