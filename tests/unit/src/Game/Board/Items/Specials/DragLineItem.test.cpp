// The drag-line item: the ring arithmetic by tables, then drags made with the mouse on the headless
// engine (125 ms frames): line building, snapping, wrapping, acceptance and the return glide.
#include "src/Game/Board/Items/Specials/DragLineItem.h"

#include "tests/unit/src/Game/Board/Items/ItemScene.h"

#include "engine/UI/Picture.h"
#include "engine/UI/Scavenger.h"

#include <gtest/gtest.h>

#include <cmath>

using ItemScene::cScene;
using ItemScene::cTestItem;
using Engine::Vector2;

// ---- the ring ----------------------------------------------------------------------------------------

TEST(DragLineRing, SnapRoundsHalfACellAwayFromZero)
{
    const struct
    {
        float shift;
        int width, cells;
    } cases[] = {{0.0f, 60, 0},  {29.9f, 60, 0}, {30.0f, 60, 1},   {-30.0f, 60, -1}, {-29.9f, 60, 0},
                 {89.9f, 60, 1}, {90.0f, 60, 2}, {330.0f, 60, 6}, {100.0f, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DragLine::snapCells(c.shift, c.width), c.cells) << c.shift << " / " << c.width;
}

TEST(DragLineRing, PlacesAndIndexesWrapByWholeTurns)
{
    // A ring from -90 to 150: 240 pixels.
    const struct
    {
        float place, wrapped;
    } places[] = {{0, 0}, {150, 150}, {160, -80}, {-90, -90}, {-100, 140}, {600, 120}, {-500, -20}};
    for (const auto& c : places)
        EXPECT_FLOAT_EQ(DragLine::wrapPlace(c.place, 150.0f, 90.0f), c.wrapped) << c.place;
    EXPECT_FLOAT_EQ(DragLine::wrapPlace(70.0f, 0.0f, 0.0f), 70.0f) << "no ring: no turn";

    // Indexes -2 ... 3: six cells.
    const struct
    {
        int index, wrapped;
    } indexes[] = {{0, 0}, {3, 3}, {4, -2}, {-2, -2}, {-3, 3}, {10, -2}, {-9, 3}};
    for (const auto& c : indexes)
        EXPECT_EQ(DragLine::wrapIndex(c.index, 2, 3), c.wrapped) << c.index;
}

TEST(DragLineRing, GlideAndGhost)
{
    EXPECT_FLOAT_EQ(DragLine::glide(0.0f, 60.0f, 0.125f, 100.0f), 12.5f);
    EXPECT_FLOAT_EQ(DragLine::glide(55.0f, 60.0f, 0.125f, 100.0f), 60.0f) << "never past the target";
    EXPECT_FLOAT_EQ(DragLine::glide(0.0f, -60.0f, 0.125f, 100.0f), -12.5f);
    EXPECT_FLOAT_EQ(DragLine::glide(60.0f, 60.0f, 0.125f, 100.0f), 60.0f);

    // Ring -90 ... 150, half a cell 30.
    const struct
    {
        std::vector<float> places;
        int entry;
        float place;
    } ghosts[] = {{{0, 60, 125}, 2, -115},
                  {{-65, 0}, 0, 175},
                  {{-65, 125}, 1, -115}, // the forward end first
                  {{0, 60}, -1, 0}};
    for (const auto& c : ghosts)
    {
        const DragLine::sGhost ghost = DragLine::ghostOf(c.places, 150.0f, 90.0f, 30.0f);
        EXPECT_EQ(ghost.entry, c.entry);
        if (c.entry >= 0)
        {
            EXPECT_FLOAT_EQ(ghost.place, c.place);
        }
    }
}

// ---- drags -------------------------------------------------------------------------------------------

namespace
{
// Row 1 around the drag-line item (colour 1) at (2, 1): one cell to the right lines it up with the 1s
// above and below in column 3; one to the left matches nothing.
const std::vector<std::string> ROWS = {"0 1 2 1 3", "2 3 . 4 0", "3 4 0 1 2"};

struct sDragScene
{
    explicit sDragScene(Engine::UInt _upgrade = 0, const std::vector<std::string>& _rows = ROWS,
                        Engine::UInt _cols = 5, Engine::UInt _col = 2, Engine::UInt _row = 1)
        : scene(_cols, Engine::UInt(_rows.size()))
    {
        scene.fill(_rows);
        for (Engine::UInt c = 0; c < _cols; ++c)
            for (Engine::UInt r = 0; r < _rows.size(); ++r)
                scene.cell(c, r)->setSize({60.0f, 60.0f});
        item = scene.place(new cDragLineItem(scene.board), _col, _row);
        item->setColor(cBasicItem::eItemColor(1));
        item->setLevel(cBasicItem::eItemLevel(1));
        item->setUpgrade(_upgrade);
        item->setSize({60.0f, 60.0f});
    }
    Vector2 at(Engine::UInt _col, Engine::UInt _row) { return scene.cell(_col, _row)->cControl::getPosition(); }
    void moveTo(Vector2 _point)
    {
        scene.harness().setCursor(int(_point.x), int(_point.y));
        scene.step();
    }
    /// Presses the item and drags the cursor by _by, a frame per move.
    void drag(Vector2 _by)
    {
        moveTo(item->getPosition());
        scene.harness().control(520);
        const Vector2 from = item->getPosition();
        moveTo(from + _by * 0.5f);
        moveTo(from + _by);
    }
    void release() { scene.harness().control(512); }
    /// The items of a row, left to right.
    std::vector<cBasicItem*> row(Engine::UInt _row)
    {
        std::vector<cBasicItem*> items;
        for (Engine::UInt c = 0; c < scene.board->getCols(); ++c)
            items.push_back(scene.cell(c, _row)->getItem());
        return items;
    }
    /// Every item of the row stands on its cell and names it.
    void expectSettled(Engine::UInt _row)
    {
        for (Engine::UInt c = 0; c < scene.board->getCols(); ++c)
        {
            auto* standing = dynamic_cast<cItem*>(scene.cell(c, _row)->getItem());
            ASSERT_NE(standing, nullptr) << c;
            EXPECT_EQ(standing->getCell(), scene.cell(c, _row)) << c;
            EXPECT_NEAR(standing->getPosition().x, at(c, _row).x, 1e-3f) << c;
            EXPECT_NEAR(standing->getPosition().y, at(c, _row).y, 1e-3f) << c;
            EXPECT_FALSE(standing->isBusy()) << c;
        }
    }

    cScene scene;
    cDragLineItem* item = nullptr;
};

/// _items turned by _cells to the right, as a ring.
std::vector<cBasicItem*> turned(const std::vector<cBasicItem*>& _items, int _cells)
{
    const int n = int(_items.size());
    std::vector<cBasicItem*> result(_items.size());
    for (int i = 0; i < n; ++i)
        result[std::size_t(((i + _cells) % n + n) % n)] = _items[std::size_t(i)];
    return result;
}
} // namespace

// Releases by how far the ring was dragged and the item's upgrade: it snaps to whole cells (half a cell
// rounds away from zero), is kept when it makes a match or from upgrade 2 on, and glides there at
// backSpeed; a kept move of one or more cells costs one step, anything else none.
TEST(DragLineItem, ReleasesSnapAndAreKeptOnAMatchOrFromUpgradeTwo)
{
    const struct
    {
        float by;
        Engine::UInt upgrade;
        int cells; // the row turned by, once settled
        Engine::UInt steps, matches;
    } cases[] = {
        {60.0f, 0, 1, 1, 1},   // a match in column 3
        {-60.0f, 0, 0, 0, 0},  // no match: back
        {30.0f, 2, 1, 1, 1},   // exactly half a cell
        {29.0f, 2, 0, 0, 0},   // just under
        {-30.0f, 2, -1, 1, 0}, // kept without a match
        {330.0f, 2, 1, 1, 1},  // more than the whole ring: six cells, the ring of five turns once
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.by << " at upgrade " << c.upgrade);
        sDragScene s(c.upgrade);
        const std::vector<cBasicItem*> before = s.row(1);
        s.drag({c.by, 0.0f});
        ASSERT_EQ(s.item->getLine().size(), 5u);
        EXPECT_EQ(s.item->getDirection(), c.by > 0.0f ? 3 : 1);
        EXPECT_FLOAT_EQ(s.item->getShift(), std::fabs(c.by)) << "along the direction the drag picked";
        s.release();
        EXPECT_EQ(s.item->getDragState(), cDragLineItem::Returning);
        EXPECT_EQ(s.scene.rules.steps, c.steps);
        s.scene.step(40);
        EXPECT_EQ(s.item->getDragState(), cDragLineItem::Idle);
        EXPECT_TRUE(s.item->getLine().empty());
        EXPECT_EQ(s.row(1), turned(before, c.cells));
        EXPECT_EQ(s.scene.matcher.getPendingMatches().size(), c.matches);
        for (cBasicMatch* match : s.scene.matcher.getPendingMatches())
            EXPECT_TRUE(match->isMoveMatch());
        if (c.matches == 0)
            s.expectSettled(1);
        EXPECT_EQ(s.scene.rules.steps, c.steps);
        EXPECT_FALSE(s.item->isSelected());
    }
}

// The ring follows the cursor along the line; the item crossing an end is also shown at the other end.
TEST(DragLineItem, TheRingFollowsTheCursorAndTheCrossingItemShowsTwice)
{
    sDragScene s(2);
    s.drag({100.0f, 7.0f}); // across the line, only the part along it counts
    ASSERT_EQ(s.item->getLine().size(), 5u);
    EXPECT_FLOAT_EQ(s.item->getShift(), 100.0f);
    EXPECT_NEAR(s.item->getPosition().x, 220.0f, 1e-3f);
    EXPECT_NEAR(s.item->getPosition().y, 60.0f, 1e-3f);
    // The ring runs 150 pixels each way from x = 120: column 1's item stands at 160; column 4's has gone
    // round to 340 - 300 = 40, column 3's to 280 - 300 = -20, where it crosses the backward end: its
    // ghost stands at 280.
    EXPECT_NEAR(static_cast<cItem*>(s.scene.cell(1, 1)->getItem())->getPosition().x, 160.0f, 1e-3f);
    EXPECT_NEAR(static_cast<cItem*>(s.scene.cell(4, 1)->getItem())->getPosition().x, 40.0f, 1e-3f);
    EXPECT_NEAR(static_cast<cItem*>(s.scene.cell(3, 1)->getItem())->getPosition().x, -20.0f, 1e-3f);
    ASSERT_TRUE(s.item->getGhost()->isShown());
    EXPECT_NEAR(s.item->getGhost()->getPosition().x, 280.0f, 1e-3f);
    EXPECT_TRUE(s.item->getHighlight()->isShown());
    EXPECT_EQ(s.item->getHighlight()->getSize(), Vector2(300.0f, 60.0f));
    EXPECT_EQ(s.item->getHighlight()->getPosition(), Vector2(120.0f, 60.0f));
    for (const cDragLineItem::sLineItem& entry : s.item->getLine())
        EXPECT_TRUE(entry.item->isBusy());
    s.release();
    EXPECT_FALSE(s.item->getHighlight()->isShown());
}

// The ring glides at backSpeed and ends exactly on its target.
TEST(DragLineItem, TheReturnGlidesAtBackSpeed)
{
    sDragScene s(0);
    const auto document = BoardText::parseXML("<Item backSpeed='240'/>");
    s.item->loadXML(document.get());
    s.item->setSize({60.0f, 60.0f});
    s.item->show();
    s.item->enable();
    EXPECT_FLOAT_EQ(s.item->getBackSpeed(), 240.0f);
    s.drag({-70.0f, 0.0f});
    s.release();
    const float expected[] = {40.0f, 10.0f, 0.0f}; // leftwards, along the line's direction
    for (float shift : expected)
    {
        s.scene.step();
        if (shift != 0.0f)
        {
            EXPECT_FLOAT_EQ(s.item->getShift(), shift);
        }
    }
    EXPECT_EQ(s.item->getDragState(), cDragLineItem::Idle);
    s.scene.step(8);
    s.expectSettled(1);
}

// A press that never goes past 20 pixels builds no line, costs nothing and leaves the item selected; past
// 20 the direction is picked once for the whole drag.
TEST(DragLineItem, APressWithinTwentyPixelsBuildsNothing)
{
    sDragScene s(2);
    s.drag({14.0f, 14.0f}); // 19.8 pixels
    EXPECT_TRUE(s.item->getLine().empty());
    EXPECT_EQ(s.item->getDirection(), 4);
    s.release();
    s.scene.step(3);
    EXPECT_EQ(s.item->getDragState(), cDragLineItem::Idle);
    EXPECT_TRUE(s.item->isSelected());
    EXPECT_FALSE(s.item->isBusy());
    EXPECT_EQ(s.scene.rules.steps, 0u);
}

TEST(DragLineItem, TheDirectionIsPickedOnceForTheWholeDrag)
{
    sDragScene t(2);
    t.drag({0.0f, 21.0f}); // down: the column, three cells
    ASSERT_EQ(t.item->getLine().size(), 3u);
    EXPECT_EQ(t.item->getDirection(), 0);
    t.moveTo(t.item->getLineCells().at(0)->cControl::getPosition() + Vector2(80.0f, 21.0f));
    EXPECT_EQ(t.item->getDirection(), 0) << "sideways later changes nothing";
    EXPECT_FLOAT_EQ(t.item->getShift(), 21.0f);
}

// Which lines can move: blocks by upgrade, gaps filled from above, a line of one.
TEST(DragLineItem, LineBuilding)
{
    using Block = cBasicItem::eItemBlock;
    const struct
    {
        const char* name;
        std::vector<std::string> rows;
        Engine::UInt upgrade;
        Engine::UInt blockCol; // in row 1
        Block block;
        Engine::Bool built;
    } cases[] = {
        {"a locked item stops upgrade 0", ROWS, 0, 4, cBasicItem::Locked, false},
        {"upgrade 1 carries it", ROWS, 1, 4, cBasicItem::Locked, true},
        {"a bound item stops upgrade 0", ROWS, 0, 0, cBasicItem::BoundOnce, false},
        {"a stone stops any upgrade", ROWS, 2, 0, cBasicItem::Blocked, false},
        {"a gap takes the item above", {"0 1 2 1 3", "2 3 . 4 .", "3 4 0 1 2"}, 0, 9, cBasicItem::Free, true},
        {"a gap with nothing above", {"0 1 2 1 .", "2 3 . 4 .", "3 4 0 1 2"}, 0, 9, cBasicItem::Free, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        sDragScene s(c.upgrade, c.rows);
        cItem* stopper = c.blockCol < 5 ? static_cast<cItem*>(s.scene.cell(c.blockCol, 1)->getItem()) : nullptr;
        if (stopper)
            stopper->setBlock(c.block);
        cBasicItem* above = s.scene.cell(4, 0)->getItem();
        s.drag({40.0f, 0.0f});
        EXPECT_EQ(s.item->getLine().size(), c.built ? 5u : 0u);
        if (c.built)
        {
            EXPECT_EQ(s.item->getDragState(), cDragLineItem::Dragging);
            if (stopper)
            {
                EXPECT_TRUE(stopper->isBusy()) << "carried along";
            }
            if (c.rows[1].back() == '.')
            {
                EXPECT_EQ(s.scene.cell(4, 1)->getItem(), above) << "pulled down into the gap";
            }
            continue;
        }
        s.scene.step();
        EXPECT_EQ(s.item->getDragState(), cDragLineItem::Idle);
        EXPECT_FALSE(s.item->isBusy());
        EXPECT_FALSE(s.item->isSelected());
        EXPECT_TRUE(s.item->isInertionMoving()) << "the item jolts";
        s.release();
        s.scene.step(6);
        EXPECT_EQ(s.scene.rules.steps, 0u);
        EXPECT_NEAR(s.item->getPosition().x, 120.0f, 1e-3f);
    }
}

// A line of one cell cannot move; nor can any line once the level is over.
TEST(DragLineItem, NoLineOfOne)
{
    sDragScene lone(2, {"0", ".", "1"}, 1, 0, 1);
    lone.drag({40.0f, 0.0f});
    EXPECT_TRUE(lone.item->getLine().empty());
    lone.scene.step();
    EXPECT_EQ(lone.item->getDragState(), cDragLineItem::Idle);
}

TEST(DragLineItem, NoDragAfterTheFinish)
{
    sDragScene s(2);
    s.item->forceFree();
    EXPECT_TRUE(s.item->isFrozen());
    s.item->unlock(); // the finish locks the items; a frozen one still refuses
    s.drag({60.0f, 0.0f});
    EXPECT_EQ(s.item->getDragState(), cDragLineItem::Idle);
    EXPECT_FALSE(s.item->isBusy());
    EXPECT_FALSE(s.item->buildLine(3));
}

// A board copy carries its own pictures, the highlight on the board, and the settings of its prototype.
TEST(DragLineItem, ACloneTakesThePrototypesSettingsAndPictures)
{
    sDragScene s;
    const auto document =
        BoardText::parseXML("<Item backSpeed='180'><HighlightLine size='10,10' alpha='0.5'/></Item>");
    auto* prototype = new cDragLineItem(s.scene.board);
    prototype->loadXML(document.get());
    auto* copy = static_cast<cDragLineItem*>(prototype->clone());
    EXPECT_FLOAT_EQ(copy->getBackSpeed(), 180.0f);
    EXPECT_EQ(copy->getGhost()->getParent(), copy);
    EXPECT_EQ(copy->getHighlight()->getParent(), s.scene.board);
    EXPECT_NE(copy->getHighlight(), prototype->getHighlight());
    EXPECT_FLOAT_EQ(copy->getHighlight()->getAlpha(), 0.5f);
    EXPECT_FALSE(copy->getHighlight()->isShown());
    Engine::cPicture* highlight = copy->getHighlight();
    Engine::discard(copy, "DragLineItem.test.cpp");
    s.scene.step(2);
    EXPECT_FALSE(Engine::cView::isValid(highlight)) << "the board keeps no highlight of a gone item";
    Engine::discard(prototype, "DragLineItem.test.cpp");
}
