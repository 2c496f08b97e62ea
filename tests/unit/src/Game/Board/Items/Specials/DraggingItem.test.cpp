// The dragging item on the sample board, as a player's hand moves it: pressed through the harness,
// dragged by the cursor a frame at a time, released; and the drag maths by tables.
#include "src/Game/Board/Items/Specials/DraggingItem.h"

#include "src/Game/Board/Board.h"
#include "src/Game/Board/Items/Specials/BombItem.h"
#include "src/Game/Board/Items/Specials/CornerItem.h"
#include "src/Game/Board/Items/Specials/CornerUniversalItem.h"
#include "src/Game/Board/Items/Specials/DragLineItem.h"
#include "src/Game/Board/Items/Specials/ExtinguisherItem.h"
#include "src/Game/Board/Items/Specials/FrogItem.h"
#include "src/Game/Board/Items/Specials/LightningItem.h"
#include "src/Game/Board/Items/Specials/Snakes/ElectroSnakeItem.h"
#include "src/Game/Board/Items/Specials/Snakes/FireSnakeItem.h"
#include "src/Game/Board/Items/Specials/SortItem.h"
#include "src/Game/Board/Items/Specials/UltraItem.h"
#include "tests/unit/src/Game/Board/BoardScene.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <typeinfo>

using BoardScene::sScene;

namespace
{
struct sThresholdCase
{
    Engine::Float distance;
    Engine::Vector2 delta;
    Engine::Float threshold; // the distance itself, not squared
};

TEST(DraggingItem, TheThresholdIsHalfTheInterchangeDistanceOfTheDelta)
{
    const sThresholdCase cases[] = {
        {0.15f, {160.0f, 120.0f}, 15.0f}, // |delta| 200
        {0.5f, {0.0f, 80.0f}, 20.0f},
        {0.0f, {160.0f, 120.0f}, 30.0f},  // not positive: 0.3
        {-1.0f, {160.0f, 120.0f}, 30.0f},
        {0.15f, {0.0f, 0.0f}, 0.0f},      // a board without a delta: any move ends the press
    };
    for (const sThresholdCase& c : cases)
    {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(Dragging::thresholdSq(c.distance, c.delta), c.threshold * c.threshold, 1e-3f);
    }
}

TEST(DraggingItem, ClampedAcosTakesAnyValue)
{
    EXPECT_FLOAT_EQ(clampedAcos(-1.5f), 3.14159265f);
    EXPECT_FLOAT_EQ(clampedAcos(-1.0f), 3.14159265f);
    EXPECT_FLOAT_EQ(clampedAcos(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(clampedAcos(7.0f), 0.0f);
    EXPECT_NEAR(clampedAcos(0.0f), 1.5707964f, 1e-6f);
}

struct sPickCase
{
    const char* name;
    Engine::Vector2 drag;
    Engine::UInt present; // bit d: the neighbour in direction d exists
    Engine::Bool diagonal;
    Engine::UInt direction;
};

TEST(DraggingItem, TheDragPicksTheFirstNeighbourWithin45Degrees)
{
    const sPickCase cases[] = {
        {"down", {0.0f, 9.0f}, 15, false, 0},
        {"left", {-9.0f, 1.0f}, 15, false, 1},
        {"up", {2.0f, -9.0f}, 15, false, 2},
        {"right", {9.0f, -3.0f}, 15, false, 3},
        {"45 degrees between down and right: down comes first", {5.0f, 5.0f}, 15, false, 0},
        {"45 degrees between left and up: left comes first", {-5.0f, -5.0f}, 15, false, 1},
        {"45 degrees between up and right: up comes first", {5.0f, -5.0f}, 15, false, 2},
        {"45 degrees, no cell below: right", {5.0f, 5.0f}, 14, false, 3},
        {"towards the edge", {0.0f, 9.0f}, 14, false, 4},
        {"towards the edge, past 45 degrees of the others", {1.0f, 9.0f}, 14, false, 4},
        {"a diagonal board: down lies down and right", {9.0f, 8.0f}, 15, true, 0},
        {"a diagonal board: up lies up and left", {-6.0f, -7.0f}, 15, true, 2},
    };
    for (const sPickCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::array<Dragging::sNeighbour, 4> neighbours{};
        const Engine::Vector2 square[4] = {{0.0f, 64.0f}, {-64.0f, 0.0f}, {0.0f, -64.0f}, {64.0f, 0.0f}};
        const Engine::Vector2 diagonal[4] = {{32.0f, 32.0f}, {-32.0f, 32.0f}, {-32.0f, -32.0f}, {32.0f, -32.0f}};
        for (Engine::UInt d = 0; d < 4; ++d)
            neighbours[d] = {(c.present & (1u << d)) != 0, c.diagonal ? diagonal[d] : square[d]};
        EXPECT_EQ(Dragging::pickDirection(c.drag, neighbours), c.direction);
    }
}

using tIs = bool (*)(const cItem*);
template <class T> bool isA(const cItem* _item)
{
    return dynamic_cast<const T*>(_item) != nullptr;
}

// With every kind open the board builds each prototype from its own class; level 0 is the dragging item.
TEST(DraggingItem, TheBoardBuildsEachKindFromItsClass)
{
    sScene scene(std::string(), 6, 3);
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    const tIs kinds[6][2] = {
        {&isA<cCornerItem>, &isA<cCornerUniversalItem>}, {&isA<cDragLineItem>, &isA<cUltraItem>},
        {&isA<cFrogItem>, &isA<cSortItem>},              {&isA<cDragLineItem>, &isA<cExtinguisherItem>},
        {&isA<cFireSnakeItem>, &isA<cBombItem>},         {&isA<cElectroSnakeItem>, &isA<cLightningItem>},
    };
    for (Engine::UInt c = 0; c < 6; ++c)
    {
        SCOPED_TRACE(c);
        const cItem* plain = scene.board->getItemPrototype(c, 0);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(typeid(*plain), typeid(cDraggingItem));
        for (Engine::UInt l = 1; l < 3; ++l)
        {
            const cItem* special = scene.board->getItemPrototype(c, l);
            ASSERT_NE(special, nullptr) << l;
            EXPECT_TRUE(kinds[c][l - 1](special)) << l;
        }
    }
}

/// The sample board, full and still, with a player's hand on the harness.
class DraggingItemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(scene.build(), nullptr) << scene.error;
        Engine::seedRandom(3);
        scene.board->fadeBoard(true);
        rest();
        ASSERT_TRUE(scene.isFullAndStill());
    }
    /// Runs frames until the board is full and still and every ball faces the player again.
    void rest()
    {
        scene.settle();
        for (int frame = 0; frame < 300; ++frame)
        {
            const Engine::Bool facing = std::all_of(cBoard::sItems.begin(), cBoard::sItems.end(), [](const cItem* _item) {
                const auto* rolling = dynamic_cast<const cRollingItem*>(_item);
                return !rolling || rolling->isFrontRestored();
            });
            if (facing)
                return;
            scene.harness.stepFrames(1);
        }
    }
    /// The item's depth at rest (45) or held (100), with the offset of its kind.
    static Engine::Float depth(const cItem* _item, Engine::Float _base)
    {
        return _base + 6.0f * Engine::Float(_item->getColor()) + Engine::Float(_item->getLevel());
    }
    cDraggingItem* at(Engine::UInt _col, Engine::UInt _row) const
    {
        return dynamic_cast<cDraggingItem*>(scene.board->getCell(_col, _row)->getItem());
    }
    /// Hovers the item for a frame, then presses the left button on it.
    void press(const cItem* _item)
    {
        x = int(_item->getPosition().x);
        y = int(_item->getPosition().y);
        scene.harness.setCursor(x, y);
        scene.harness.stepFrames(1);
        scene.harness.control(520);
    }
    /// Moves the hand by (_dx, _dy) from the press and runs a frame.
    void dragBy(int _dx, int _dy)
    {
        scene.harness.setCursor(x + _dx, y + _dy);
        scene.harness.stepFrames(1);
    }
    void releaseButton() { scene.harness.control(512); }

    std::unique_ptr<sScene> owned = std::make_unique<sScene>();
    sScene& scene = *owned;
    int x = 0, y = 0;
};

TEST_F(DraggingItemTest, APressSelectsAndLiftsTheItem)
{
    cDraggingItem* item = at(4, 3);
    ASSERT_NE(item, nullptr);
    // 0.15 of the sample balance, the sample board's delta (128, 128)
    EXPECT_FLOAT_EQ(item->getDragThresholdSq(), Dragging::thresholdSq(0.15f, {128.0f, 128.0f}));
    press(item);
    EXPECT_TRUE(item->isPressed());
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->isDragging());
    EXPECT_FLOAT_EQ(item->getDeep(), depth(item, 100.0f));
    EXPECT_FALSE(item->isIdle()) << "a held item counts as busy";
    EXPECT_EQ(scene.board->getSelected(), item);
}

// The threshold is about 13.6 units: 13 keeps the press, 14 ends it with a swap to the right.
TEST_F(DraggingItemTest, ADragPastTheThresholdSwapsAtOnce)
{
    cDraggingItem* item = at(4, 3);
    cItem* right = at(5, 3);
    press(item);
    dragBy(13, 0);
    EXPECT_TRUE(item->isPressed());
    EXPECT_EQ(item->getInterchanged(), 0u);
    dragBy(14, 0);
    EXPECT_FALSE(item->isPressed());
    EXPECT_FALSE(item->isDragging());
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(scene.board->getSelected(), nullptr);
    EXPECT_EQ(item->getInterchanged(), 1u);
    EXPECT_EQ(item->getPartner(), right);
    EXPECT_EQ(right->getInterchanged(), 2u);
    releaseButton(); // the button left its pressed state with the drag: the release changes nothing
    EXPECT_EQ(item->getInterchanged(), 1u);
}

TEST_F(DraggingItemTest, EachDirectionOfTheDragFindsItsNeighbour)
{
    const struct
    {
        int dx, dy;
        Engine::UInt col, row;
    } cases[] = {{0, 20, 4, 4}, {-20, 0, 3, 3}, {0, -20, 4, 2}, {20, 0, 5, 3}, {15, 15, 4, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        rest();
        cDraggingItem* item = at(4, 3);
        cItem* target = at(c.col, c.row);
        press(item);
        ASSERT_TRUE(item->isPressed());
        dragBy(c.dx, c.dy);
        releaseButton();
        EXPECT_EQ(item->getPartner(), target);
        scene.harness.stepFrames(60); // the swap and, with no match, the way back
    }
}

TEST_F(DraggingItemTest, ADragOverTheEdgeIsRefusedAndTheItemReturns)
{
    cDraggingItem* item = at(4, 0);
    ASSERT_LT(item->getPosition().y, at(4, 1)->getPosition().y) << "row 0 is the top row";
    const Engine::Vector2 home = item->getPosition();
    press(item);
    dragBy(0, -30);
    EXPECT_FALSE(item->isPressed());
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->getInterchanged(), 0u);
    EXPECT_TRUE(item->isMoving()) << "sent back to the centre of its cell";
    scene.harness.stepFrames(60);
    EXPECT_EQ(item->getPosition(), home);
    EXPECT_FLOAT_EQ(item->getDeep(), depth(item, 45.0f)) << "down again once its move ended";
}

TEST_F(DraggingItemTest, ADragTowardsABusyItemEndsThePressSilently)
{
    cDraggingItem* item = at(4, 3);
    cDraggingItem* right = at(5, 3);
    right->setBusy(true);
    press(item);
    dragBy(20, 0);
    EXPECT_FALSE(item->isPressed());
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->getInterchanged(), 0u);
    EXPECT_FALSE(item->isMoving()) << "no way back either";
    right->setBusy(false);
}

// Released short of the threshold the item stays selected; a press on a neighbour then swaps through
// the board, and that press starts no drag of its own.
TEST_F(DraggingItemTest, ReleaseAndClickANeighbourSwapsThroughTheBoard)
{
    cDraggingItem* item = at(4, 3);
    cDraggingItem* below = at(4, 4);
    press(item);
    dragBy(5, 5);
    releaseButton();
    EXPECT_FALSE(item->isPressed());
    EXPECT_FALSE(item->isDragging());
    EXPECT_TRUE(item->isSelected());
    EXPECT_FLOAT_EQ(item->getDeep(), depth(item, 100.0f));
    press(below);
    EXPECT_EQ(item->getInterchanged(), 1u);
    EXPECT_EQ(item->getPartner(), below);
    EXPECT_FALSE(below->isPressed());
    EXPECT_EQ(scene.board->getSelected(), nullptr);
    releaseButton();
}

TEST_F(DraggingItemTest, AForcedFreeEndsThePress)
{
    cDraggingItem* item = at(4, 3);
    press(item);
    item->forceFree();
    EXPECT_FALSE(item->isPressed());
    EXPECT_FALSE(item->isSelected());
    dragBy(30, 0);
    EXPECT_EQ(item->getInterchanged(), 0u);
}
} // namespace
