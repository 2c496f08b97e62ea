// The composite button builds its layers, tags and texts from its node; tags and texts by index.
#include "src/Common/CompositeButton.h"

#include "engine/resources/ResourceManager.h"
#include "engine/UI/Border.h"
#include "engine/UI/MultilineTextBox.h"
#include "engine/UI/TextLine.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
// The button is a raw pointer that the fixture owns. The teardown deletes it before the harness
// member is destroyed, and deleting null is harmless when a test has made none.
class CompositeButtonTest : public testing::Test
{
protected:
    cCompositeButton* load(const std::string& _xml)
    {
        // The file has to be added before the harness starts, and the resource manager serves it
        // only after that.
        harness.data("Button.xml", _xml);
        harness.start();
        button = new cCompositeButton();
        button->loadXML(cResourceManager::getInstance()->getXML("Button.xml"));
        return button;
    }
    void TearDown() override { delete button; }

    TestSupport::cEngineHarness harness;
    cCompositeButton* button = nullptr;
};

TEST_F(CompositeButtonTest, ABackgroundIsAFramePictureOnlyWhenSlicedByAWholeUnitWithoutAFrameGrid)
{
    struct sCase
    {
        const char* attributes;
        bool frame;
    };
    const sCase cases[] = {
        {R"(anim_columns="4" anim_rows="2" sliceTopLeft="12,12")", false}, // the grid wins
        {R"(sliceTopLeft="0.5,0.5" sliceBottomRight="0.9,0.9")", false},   // truncated to zero
        {R"(sliceTopLeft="1,0")", true},
        {R"(anim_columns="4" sliceBottomRight="0,3")", true}, // half a grid: the slices decide
        {"", false},
    };
    // All cases become children of one Background, so a single load covers them and the position
    // of a view tells its case.
    std::string xml = R"(<Button position="100,100" size="80,40"><Background>)";
    for (const sCase& c : cases)
        xml += std::string("<B ") + c.attributes + "/>";
    xml += "</Background></Button>";
    load(xml);

    // A fatal check, because the loop below uses the view's position as an index into the cases.
    ASSERT_EQ(button->getBackViews().size(), std::size(cases));
    std::size_t i = 0;
    for (cView* view : button->getBackViews()) // creation order is node order
    {
        SCOPED_TRACE(cases[i].attributes);
        EXPECT_EQ(dynamic_cast<cBorder*>(view) != nullptr, cases[i].frame);
        // Both kinds are pictures, so this holds whether or not the view is a frame.
        EXPECT_NE(dynamic_cast<cPicture*>(view), nullptr);
        EXPECT_EQ(view->getParent(), button);
        ++i;
    }
}

TEST_F(CompositeButtonTest, TextsAreCentredOnTheButtonUnlessTheyKeepTheirOwnPosition)
{
    // The text begins with the ">" that closes the Button tag, so both openings can share it and
    // differ only in UseTextPosition.
    const std::string texts = R"(><Texts><A position="10,20"/><B position="30,40"/></Texts></Button>)";
    // Added here because load starts the harness.
    harness.data("Own.xml", R"(<Button position="100,200" size="80,40" deep="3" UseTextPosition="1")" + texts);
    load(R"(<Button position="100,200" size="80,40" deep="3")" + texts);
    cCompositeButton own;
    own.loadXML(cResourceManager::getInstance()->getXML("Own.xml"));

    ASSERT_EQ(button->getTextCount(), 2u);
    // Without the attribute the positions in the nodes are ignored and both texts sit at the
    // button's own position.
    EXPECT_EQ(button->getTextLine(0)->getPosition(), Vector2(100, 200));
    EXPECT_EQ(button->getTextLine(1)->getPosition(), Vector2(100, 200));
    // The text lies one above the button's depth of 3.
    EXPECT_EQ(button->getTextLine(1)->getDeep(), 4.0f);
    ASSERT_EQ(own.getTextCount(), 2u);
    EXPECT_EQ(own.getTextLine(0)->getPosition(), Vector2(10, 20));
    EXPECT_EQ(own.getTextLine(1)->getPosition(), Vector2(30, 40));
}

TEST_F(CompositeButtonTest, TagsAndTextsKeepTheirNodeOrderAndIgnoreIndicesPastTheEnd)
{
    load(R"(<Button position="100,100" size="80,40">
        <Tags><T1 Visible="1"><Text String="first"/></T1><T2 Visible="1"/><T3/></Tags>
        <Texts><A String="one"/><B String="two"/></Texts></Button>)");
    ASSERT_EQ(button->getTagCount(), 3u);
    EXPECT_EQ(button->getTag(0)->getCaption()->getText(), L"first");
    EXPECT_TRUE(button->isTagVisible(0));
    // T3 has no Visible attribute, and a tag without one starts hidden.
    EXPECT_FALSE(button->isTagVisible(2));
    // Three tags have the indices 0 to 2, so 3 is past the end and reads as not visible.
    EXPECT_FALSE(button->isTagVisible(3));

    button->visibleAllTags(false);
    for (UInt i = 0; i < 3; ++i)
        EXPECT_FALSE(button->isTagVisible(i));
    button->visibleTag(1, true);
    // Changes nothing: the checks below find just tag 1 visible.
    button->visibleTag(7, true);
    EXPECT_FALSE(button->isTagVisible(0));
    EXPECT_TRUE(button->isTagVisible(1));
    EXPECT_FALSE(button->isTagVisible(2));

    EXPECT_EQ(button->getText(0), L"one");
    EXPECT_EQ(button->getText(1), L"two");
    button->setText(1, L"2");
    // There are two texts, so this write is dropped, and reading the same index gives an empty
    // text.
    button->setText(2, L"three");
    EXPECT_EQ(button->getText(1), L"2");
    EXPECT_EQ(button->getText(2), L"");
}
} // namespace
