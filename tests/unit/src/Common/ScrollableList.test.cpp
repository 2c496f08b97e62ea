// The scrollable list on the headless engine: stacking, limits and arrows, the mask classes, the
// wheel, the scroll box, and a drag that cancels the click of its press.
#include "src/Common/ScrollableList.h"

#include "engine/resources/ResourceManager.h"
#include "engine/UI/Button.h"
#include "engine/UI/ScrollBox.h"
#include "platform/dinput8/InputFeed.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace
{
int s_clicks = 0;
void countClick(cView*)
{
    ++s_clicks;
}

// A window 200 x 100 centred on (500, 300): top 250, bottom 350; the mask is the same rectangle.
class ScrollableListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_clicks = 0;
        harness.data("List.xml", R"(<List position="500,300" size="200,100" Delta="10" Visible="1" Enable="1">
            <Mask position="500,300" size="200,100" Visible="1" Enable="1" RenderType="4"/>
            <Layout Visible="1" Enable="1"/>
            <VerticalScroll position="610,300" size="10,100" Min="0" Max="100" Layout="1"/>
            <UpArrow position="500,240" size="20,10"/><DownArrow position="500,360" size="20,10"/></List>)");
        harness.start();
        list = new cScrollableList();
        list->loadXML(cResourceManager::getInstance()->getXML("List.xml"));
    }
    void TearDown() override { delete list; }

    /// Presses on the list's top row and drags the rows up by _pixels.
    void pressAndDrag(int _pixels)
    {
        harness.setCursor(500, 270);
        harness.stepFrames(1);
        harness.control(CONTROL_MOUSE_PRESSED);
        harness.setCursor(500, 270 - _pixels);
        harness.stepFrames(2);
    }

    cControl* addRow(Float _height, Float _width = 180.0f)
    {
        cControl* row = new cControl();
        row->setSize(Vector2(_width, _height));
        list->addItem(row);
        return row;
    }
    Float layoutTop() const { return list->getLayout()->getPosition().y - list->getLayout()->getSize().y / 2.0f; }
    void wheel(int _x, int _y, Platform::LONG _amount)
    {
        harness.setCursor(_x, _y);
        harness.stepFrames(1);
        Platform::InputFeed::mouseWheel(_amount);
        harness.stepFrames(1);
    }
    bool arrows(bool _up, bool _down) const
    {
        return list->getUpArrow()->isVisible() == _up && list->getDownArrow()->isVisible() == _down;
    }

    TestSupport::cEngineHarness harness;
    cScrollableList* list = nullptr;
};

TEST_F(ScrollableListTest, RowsStackFromTheTopWithTheGapBetweenThem)
{
    cControl* a = addRow(40);
    cControl* b = addRow(60, 190);
    cControl* c = addRow(40);
    EXPECT_EQ(list->getLayout()->getSize(), Vector2(190, 160));
    EXPECT_EQ(layoutTop(), 250.0f);
    EXPECT_EQ(a->getPosition(), Vector2(500, 270));
    EXPECT_EQ(b->getPosition(), Vector2(500, 330));
    EXPECT_EQ(c->getPosition(), Vector2(500, 390));
    EXPECT_TRUE(arrows(false, true));
    EXPECT_TRUE(list->getScrollBox()->isVisible());
    EXPECT_EQ(list->getScrollBox()->m_value, 0.0f);

    // Inside the mask: drawn plainly; across its edge: clipped; beyond it: hidden.
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->getRenderType() & 8u, 0u);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->getRenderType() & 8u, 8u);
    EXPECT_FALSE(c->isVisible());
}

TEST_F(ScrollableListTest, ARowThatOnlyTouchesTheMaskCountsAsOverlapping)
{
    addRow(100);
    cControl* touching = addRow(20); // 10 below the mask's bottom edge, after the gap
    EXPECT_EQ(touching->getPosition().y, 370.0f);
    EXPECT_FALSE(touching->isVisible());
    wheel(500, 300, -10); // its top now lies on the edge
    EXPECT_EQ(touching->getPosition().y, 360.0f);
    EXPECT_TRUE(touching->isVisible());
    EXPECT_EQ(touching->getRenderType() & 8u, 8u);
}

TEST_F(ScrollableListTest, AShortListStaysAtTheTopWithoutArrowsOrScrollBox)
{
    cControl* a = addRow(30);
    addRow(30);
    EXPECT_TRUE(arrows(false, false));
    EXPECT_FALSE(list->getScrollBox()->isVisible());
    wheel(500, 300, -120);
    EXPECT_EQ(a->getPosition().y, 265.0f);
    EXPECT_TRUE(arrows(false, false));
}

TEST_F(ScrollableListTest, TheWheelScrollsOnlyOverTheListAndStopsAtTheEnds)
{
    addRow(40);
    addRow(60);
    addRow(40);
    wheel(50, 50, -120); // outside
    EXPECT_EQ(layoutTop(), 250.0f);
    wheel(500, 300, -30);
    EXPECT_EQ(layoutTop(), 220.0f);
    EXPECT_TRUE(arrows(true, true));
    EXPECT_FLOAT_EQ(list->getScrollBox()->m_value, 50.0f);
    wheel(500, 300, -120); // past the bottom: the last row's bottom on the window's
    EXPECT_EQ(layoutTop(), 190.0f);
    EXPECT_TRUE(arrows(true, false));
    EXPECT_EQ(list->getScrollBox()->m_value, 100.0f);
    wheel(500, 300, 120); // a positive value brings earlier rows back
    EXPECT_EQ(layoutTop(), 250.0f);
    EXPECT_TRUE(arrows(false, true));

    // Every addItem shows the top again; a disabled list hears no wheel.
    wheel(500, 300, -60);
    addRow(20);
    EXPECT_EQ(layoutTop(), 250.0f);
    list->disable();
    wheel(500, 300, -60);
    EXPECT_EQ(layoutTop(), 250.0f);
}

TEST_F(ScrollableListTest, TheScrollBoxMovesTheRowsWithoutTouchingTheArrows)
{
    addRow(40);
    addRow(60);
    cControl* last = addRow(40);
    cScrollableList::scroll(list->getScrollBox(), 100.0f);
    EXPECT_EQ(last->getPosition().y + 20.0f, 350.0f);
    EXPECT_TRUE(arrows(false, true));
    EXPECT_TRUE(last->isVisible());
}

TEST_F(ScrollableListTest, ALayoutExactlyAsHighAsTheWindowPutsTheSliderAtZero)
{
    addRow(45);
    addRow(45); // 45 + 10 + 45 = 100
    EXPECT_EQ(list->getLayout()->getSize().y, 100.0f);
    EXPECT_FALSE(std::isnan(list->getScrollBox()->m_value));
    EXPECT_EQ(list->getScrollBox()->m_value, 0.0f);
}

TEST_F(ScrollableListTest, ScrollToItemAndClear)
{
    addRow(40);
    cControl* b = addRow(60);
    addRow(40);
    list->scrollToItem(b);
    EXPECT_EQ(layoutTop(), 200.0f); // b's top on the window's top
    const UInt past = 3;
    list->scrollToItem(&past);
    cControl stranger;
    list->scrollToItem(&stranger);
    EXPECT_EQ(layoutTop(), 200.0f);

    const Vector2 size = list->getLayout()->getSize();
    list->clear();
    EXPECT_EQ(list->getItemsCount(), 0u);
    EXPECT_EQ(list->getLayout()->getSize(), size);
    harness.stepFrames(1);
}

TEST_F(ScrollableListTest, ADragFurtherThanTheIgnoreDistanceCancelsTheRowsClick)
{
    struct sCase
    {
        int pixels;
        bool moving;
    };
    for (const sCase c : {sCase{2, false}, sCase{4, true}})
    {
        SCOPED_TRACE(c.pixels);
        list->clear();
        s_clicks = 0;
        auto* row = new cListItem<cAnimButton>();
        row->setSize(Vector2(180, 40));
        row->setOnClick(&countClick);
        row->enable();
        list->addItem(row);
        addRow(200);

        harness.setCursor(500, 270);
        harness.stepFrames(1);
        harness.control(CONTROL_MOUSE_PRESSED);
        harness.setCursor(500, 270 - c.pixels); // upwards: the limits let the rows follow
        harness.stepFrames(2);
        EXPECT_EQ(list->isMoving(), c.moving);
        EXPECT_EQ(layoutTop(), 250.0f - c.pixels);
        harness.control(CONTROL_MOUSE_RELEASED);
        EXPECT_EQ(s_clicks, c.moving ? 0 : 1);
        EXPECT_FALSE(list->getLayout()->isLocked());
    }
}
// The profile list pressed, then Escape: the list is disabled and deleted during the fade, the release comes
// later. The drag ends with the list's run: the rows take clicks again and the release finds nothing.
TEST_F(ScrollableListTest, ADisabledOrDeletedListEndsItsDragAndLeavesTheReleaseUnbound)
{
    addRow(40);
    addRow(200);
    pressAndDrag(10);
    ASSERT_TRUE(list->isMoving());
    ASSERT_TRUE(list->getLayout()->isLocked());
    list->disable();
    EXPECT_FALSE(list->getLayout()->isLocked());
    list->enable();
    harness.setCursor(500, 200); // the button is still down, but the drag is over
    harness.stepFrames(2);
    EXPECT_EQ(layoutTop(), 240.0f);
    harness.control(CONTROL_MOUSE_RELEASED);

    pressAndDrag(10);
    ASSERT_TRUE(list->isMoving());
    delete list;
    list = nullptr;
    harness.control(CONTROL_MOUSE_RELEASED); // the deleted list's drop would run on freed memory
    harness.stepFrames(1);
}
} // namespace
