#include "engine/UI/Border.h"

#include "engine/UI/Back.h"
#include "engine/UI/PyroEffect.h"
#include "tests/unit/engine/UI/UiFakes.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

using Engine::cBorder;
using Engine::sSprite;
using Engine::Vector2;

namespace
{
struct sRect
{
    float left, top, right, bottom;
    bool operator==(const sRect&) const = default;
};

std::ostream& operator<<(std::ostream& _out, const sRect& _r)
{
    return _out << "(" << _r.left << ", " << _r.top << ", " << _r.right << ", " << _r.bottom << ")";
}

sRect corners(const sSprite& _sprite)
{
    return {_sprite.corners[0].position.x, _sprite.corners[0].position.y, _sprite.corners[3].position.x,
            _sprite.corners[3].position.y};
}

class BorderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_harness = std::make_unique<TestSupport::cEngineHarness>();
        m_harness->data("ui/frame.png", "x");
        m_harness->data("fx/empty.pyro", "pyro 1\n# no emitters\n");
        m_harness->data("Frames.xml", R"(<Frames>
            <Sliced Picture="ui/frame.png" position="100,100" size="100,60" sliceTopLeft="10,0"/>
            <Layers Visible="1">
                <Background>
                    <Grid anim_columns="4" anim_rows="2" sliceTopLeft="8,8"/>
                    <Thin sliceTopLeft="0.5,0.5"/>
                    <Frame sliceBottomRight="0,3" Visible="1"/>
                </Background>
            </Layers>
            <Empty/>
            <Effects>
                <BackPyro><Sparkle position="100,100" pyro_file="fx/empty.pyro"/></BackPyro>
            </Effects>
        </Frames>)");
        // Frames inside frames, one level of views for each Background
        std::string nested;
        for (unsigned i = 0; i < Engine::UI::MAX_LAYOUT_DEPTH; ++i)
            nested += "<Background><F sliceTopLeft='1,1'>";
        for (unsigned i = 0; i < Engine::UI::MAX_LAYOUT_DEPTH; ++i)
            nested += "</F></Background>";
        m_harness->data("Nested.xml", "<Nested><Layers>" + nested + "</Layers></Nested>");
        m_harness->start();
        UiFakes::registerFakeTextures();
        // A 31 x 31 texel page: 30 texels between its first and last texel.
        UiFakes::pictures()["ui/frame.png"].placement = {false, 31, 31, 0, 0, 30, 30, 31, 31, 0, 0, 0, 0};
    }
    std::unique_ptr<TestSupport::cEngineHarness> m_harness;
};

TEST_F(BorderTest, WithoutSlicesItIsOneQuadOverItsRectangleGrownByTheOutset)
{
    cBorder border;
    border.setPosition({100, 100});
    border.setSize({100, 60});
    border.setMultiSprites(true);
    border.m_outset = {5, 5};
    const auto& sprites = border.getSprites();
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(corners(sprites[0]), (sRect{45, 65, 155, 135}));
    EXPECT_FALSE(border.pointInRect({152, 100})); // the hit test keeps to the control's own rectangle
}

TEST_F(BorderTest, OnlyThePiecesWithAnExtentAreMade)
{
    cBorder border;
    border.loadXML(UiFakes::node("Frames.xml", "Sliced"));
    const auto& sprites = border.getSprites();
    // top-left and bottom-left (10 wide, 0 high), the left edge and the middle.
    ASSERT_EQ(sprites.size(), 4u);
    EXPECT_EQ(corners(sprites[0]), (sRect{50, 70, 60, 70}));
    EXPECT_EQ(corners(sprites[1]), (sRect{50, 130, 60, 130}));
    EXPECT_EQ(corners(sprites[2]), (sRect{50, 70, 60, 130}));
    EXPECT_EQ(corners(sprites[3]), (sRect{60, 70, 150, 130}));
    EXPECT_FLOAT_EQ(sprites[3].tex_left, 10.0f / 30.0f);
    EXPECT_FLOAT_EQ(sprites[3].tex_right, 1.0f);

    border.m_sliceBottomRight = {20, 0};
    border.setInverceX(true); // the left column is drawn where the right one was, its texture mirrored
    const auto& mirrored = border.getSprites();
    ASSERT_EQ(mirrored.size(), 7u);
    const sSprite& left = mirrored[3]; // top-left, top-right, bottom-left, then the left edge
    EXPECT_EQ(corners(left), (sRect{130, 70, 150, 130}));
    EXPECT_FLOAT_EQ(left.tex_left, 10.0f / 30.0f);
    EXPECT_FLOAT_EQ(left.tex_right, 0.0f);
}

TEST_F(BorderTest, ATiledMiddleRepeatsWholeTilesAndCutsTheLast)
{
    cBorder border;
    border.loadXML(UiFakes::node("Frames.xml", "Sliced"));
    border.m_sliceTopLeft = {};
    border.m_tileMiddle = true;
    border.setSize({100, 20});
    const auto& sprites = border.getSprites();
    // Tiles of 31 units: three whole columns and one of 7, in one row.
    ASSERT_EQ(sprites.size(), 4u);
    EXPECT_EQ(corners(sprites[3]), (sRect{143, 90, 150, 110}));
    EXPECT_FLOAT_EQ(sprites[3].tex_left, 0.0f);
    EXPECT_FLOAT_EQ(sprites[3].tex_right, 7.0f / 30.0f);
    EXPECT_FLOAT_EQ(sprites[3].tex_bottom, 20.0f / 30.0f);
}

// A frame cut from an atlas page ends one past its last texel: its pieces divide by the page size and its
// tiles are as wide as the frame, so nothing of the neighbouring frame shows at the seams.
TEST_F(BorderTest, AnAtlasFrameSamplesOnlyItsOwnTexels)
{
    UiFakes::pictures()["ui/frame.png"] = UiFakes::atlasFrame(32, 0, 64, 32, 128, 64);
    cBorder border;
    border.loadXML(UiFakes::node("Frames.xml", "Sliced"));
    const auto& sprites = border.getSprites();
    ASSERT_EQ(sprites.size(), 4u);
    EXPECT_FLOAT_EQ(sprites[0].tex_left, 32.0f / 128.0f); // the top-left corner, 10 texels wide
    EXPECT_FLOAT_EQ(sprites[0].tex_right, 42.0f / 128.0f);
    EXPECT_FLOAT_EQ(sprites[3].tex_right, 64.0f / 128.0f); // the middle ends where the frame ends
    EXPECT_FLOAT_EQ(sprites[3].tex_bottom, 32.0f / 64.0f);

    border.m_sliceTopLeft = {};
    border.m_tileMiddle = true;
    border.setSize({100, 20});
    const auto& tiles = border.getSprites();
    // Tiles of 32 units: three whole columns and one of 4.
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(corners(tiles[1]), (sRect{82, 90, 114, 110}));
    EXPECT_FLOAT_EQ(tiles[1].tex_right, 64.0f / 128.0f);
    EXPECT_EQ(corners(tiles[3]), (sRect{146, 90, 150, 110}));
    EXPECT_FLOAT_EQ(tiles[3].tex_right, 36.0f / 128.0f);
}

TEST_F(BorderTest, ATiledPieceThatWouldNeedMoreTilesThanAScreenShowsIsRefused)
{
    cBorder border;
    border.setMultiSprites(true);
    border.setSize({1e6f, 1e6f}); // no picture: tiles of one unit
    border.m_tileMiddle = true;
    EXPECT_THROW(border.getSprites(), Engine::cString);

    // A middle without height and of absurd width: no tile to draw, and no endless count to them.
    border.setPicture(Engine::String("ui/frame.png"));
    border.m_sliceTopLeft = {10, 10};
    border.m_sliceBottomRight = {10, 10};
    border.setSize({1e30f, 20});
    EXPECT_THROW(border.getSprites(), Engine::cString);
}

TEST_F(BorderTest, BackgroundLayersAreFramesOnlyWhenSlicedByAWholeUnitAndWithoutAGrid)
{
    Engine::cBack back;
    back.loadXML(UiFakes::node("Frames.xml", "Layers"));
    ASSERT_EQ(back.getLayers().size(), 3u);
    std::vector<std::string> kinds;
    for (Engine::cView* layer : back.getChildren())
        kinds.push_back(dynamic_cast<cBorder*>(layer) ? "frame" : "picture");
    // Children by tag: Frame, Grid, Thin.
    EXPECT_EQ(kinds, (std::vector<std::string>{"frame", "picture", "picture"}));
    EXPECT_TRUE((*back.getChildren().begin())->isShown());

    back.loadXML(UiFakes::node("Frames.xml", "Layers")); // a second load adds beside the first
    EXPECT_EQ(back.getLayers().size(), 6u);

    Engine::cBack empty;
    empty.loadXML(UiFakes::node("Frames.xml", "Empty"));
    EXPECT_TRUE(empty.getLayers().empty());

    // A particle layer runs from its loading on, before its background is shown.
    Engine::cBack effects;
    effects.loadXML(UiFakes::node("Frames.xml", "Effects"));
    ASSERT_EQ(effects.getLayers().size(), 1u);
    auto* effect = dynamic_cast<Engine::cPyroEffect*>(*effects.getLayers().begin());
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->isRunning());
    EXPECT_FALSE(effects.isVisible());
}

TEST_F(BorderTest, LayersNestedBeyondTheBoundAreRefusedNamingTheFile)
{
    // Every level of the chain below stands one deeper; the bound leaves room for the screens above.
    Engine::cBack back;
    try
    {
        back.loadXML(UiFakes::node("Nested.xml", "Layers"));
        FAIL() << "a layout nested without bound loaded";
    }
    catch (const Engine::cString& _error)
    {
        EXPECT_NE(std::string(_error).find("layers nested deeper than 64 levels in \"nested.xml\""),
                  std::string::npos)
            << std::string(_error);
    }
}
} // namespace
