/*
 * Checks how a control turns its settings into what is drawn. Setters, public animation fields or
 * a layout node go in; a sprite record comes out of getSprite, carrying corners, texture rectangle
 * and packed colour, and the tests compare it with numbers worked out by hand. The record is
 * cached behind a dirty flag, so several tests read it once to clear the flag before they change
 * something. Tests that need frame time, resources or a device start an engine harness first, and
 * the XML fixture adds fake textures. The last tests follow controls into the draw list, to the
 * device, and through copying and assignment.
 */
#include "engine/UI/Control.h"

#include "engine/UI/Picture.h"
#include "engine/UI/Registry.h"
#include "engine/base/Timer.h"
#include "tests/unit/engine/UI/UiFakes.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <memory>

using Engine::cControl;
using Engine::sSprite;
using Engine::Vector2;
namespace UI = Engine::UI;

namespace
{
// Corner 0 is the top left and corner 3 the bottom right. The tolerance leaves room for the
// rounding of sine and cosine in turned sprites.
void expectCorner(const sSprite& _sprite, int _corner, Vector2 _expected)
{
    EXPECT_NEAR(_sprite.corners[_corner].position.x, _expected.x, 1e-4) << "corner " << _corner;
    EXPECT_NEAR(_sprite.corners[_corner].position.y, _expected.y, 1e-4) << "corner " << _corner;
}

void expectTexture(const sSprite& _sprite, float _left, float _top, float _right, float _bottom)
{
    EXPECT_FLOAT_EQ(_sprite.tex_left, _left);
    EXPECT_FLOAT_EQ(_sprite.tex_top, _top);
    EXPECT_FLOAT_EQ(_sprite.tex_right, _right);
    EXPECT_FLOAT_EQ(_sprite.tex_bottom, _bottom);
}

// The colour is packed with alpha in its top byte. Only corner 0 is read, so this says nothing
// about a sprite whose corners differ.
Engine::Byte alphaOf(const sSprite& _sprite)
{
    return static_cast<Engine::Byte>(_sprite.corners[0].color >> 24);
}

// A control exposing its frame state for the tests.
class cProbe : public cControl
{
public:
    using cControl::cControl;
    using cControl::makeTransform;
    // Counted rather than flagged, so that a test can tell one call per frame from a single call.
    int ends = 0;
    void onAnimationEnd() override { ++ends; }
};

// Frame 5 in a grid 4 wide is column 5 % 4 = 1 and row 5 / 4 = 1. Cells are 1/4 wide and 1/2 high,
// which gives 0.25 to 0.5 across and 0.5 to 1 down. The position is the centre: half of 20 x 10
// about (100, 50) puts the corners at (90, 45) and (110, 55).
TEST(ControlSprite, AGridCellIsPlacedAndTurnedAboutThePosition)
{
    cProbe control;
    control.setPosition({100, 50});
    control.setSize({20, 10});
    // The frame is worked out from the animation position and the frame count, so the grid and the
    // count are set before a frame is chosen.
    control.anim_columns = 4;
    control.anim_rows = 2;
    control.frames_count = 8;
    control.setAnimFrame(5); // column 1, row 1
    const sSprite& sprite = control.getSprite();
    expectTexture(sprite, 0.25f, 0.5f, 0.5f, 1.0f);
    expectCorner(sprite, 0, {90, 45});
    expectCorner(sprite, 3, {110, 55});

    // Mirroring swaps the left and right texture edges; the cell stays the same one.
    control.setInverceX(true);
    expectTexture(control.getSprite(), 0.5f, 0.5f, 0.25f, 1.0f);
    // With y pointing down, the corner offset (-10, -5) becomes (-5, 10): a positive angle turns
    // the sprite anticlockwise on the screen.
    control.setAngle(90);
    expectCorner(control.getSprite(), 0, {95, 60}); // the top-left corner at position + (-5, 10)
}

TEST(ControlSprite, TheColourTakesTheAlphaOfTheNearestFadingAncestor)
{
    TestSupport::cEngineHarness harness; // the frame clock that fades read
    harness.start();
    // One frame has to pass before the fade speed is worked out, because that divides by the frame
    // time.
    harness.stepFrames(1);
    Engine::cView root;
    cControl parent(&root);
    cControl child(&parent);
    root.show();
    parent.show();
    child.show();
    child.setAlpha(0.8f);
    // No ancestor is fading yet, so only the child's own alpha counts: 0.8 x 255 = 204.
    EXPECT_EQ(alphaOf(child.getSprite()), 204);
    // Half a fade in one step.
    parent.setTranparencySpeed(0.5f / Engine::cTimer::getInstance()->getFrameTime());
    parent.hideTransparently();
    // One step takes speed x frame time = 0.5 off the parent's alpha of 1. Nothing is set on the
    // child between the two reads, so its record has to follow the parent's fade by itself.
    parent.changeTransparency();
    ASSERT_NEAR(parent.getViewAlpha(), 0.5f, 1e-5);
    EXPECT_EQ(alphaOf(child.getSprite()), 102); // 0.5 x 0.8
}

// Position 0.3 of a length of 1 over 4 frames is 1.2: frame 1, with 0.2 of the way to frame 2
// done. At that point the current frame is still opaque, while the next one has twice the
// fraction, 0.4 x 255 = 102. The two sprites therefore overlap instead of both being half faded.
TEST(ControlSprite, DoubleAnimationCrossFadesTheCurrentAndNextFrames)
{
    cProbe control;
    control.anim_columns = 4;
    control.frames_count = 4;
    control.setDoubleAnimRender(true);
    control.setAnimPosition(0.3f);
    control.show();
    const sSprite& first = control.getSprite();
    EXPECT_FLOAT_EQ(first.tex_left, 0.25f); // frame 1, t = 0.2
    EXPECT_EQ(alphaOf(first), 255);
    const sSprite& second = control.getSecondSprite();
    EXPECT_FLOAT_EQ(second.tex_left, 0.5f);
    EXPECT_EQ(alphaOf(second), 102); // 0.4
}

TEST(ControlSprite, AnAtlasFrameIsCutFromItsPageAndInsetByItsTrim)
{
    // The page is 200 x 100 and the cut runs from (10, 20) to (30, 60). The picture was 40 x 60
    // before trimming: 5 + 20 + 15 across and 10 + 40 + 10 down. Drawn at 80 x 120 everything
    // doubles, so the trims of 5 and 15 inset the quad by 10 and 30.
    Engine::sTexturePlacement frame{true, 200, 100, 10, 20, 30, 60, 40, 60, 5, 10, 15, 10};
    const UI::sFrameGeometry g = UI::frameGeometry(&frame, {80, 120}, 1, 1, 0, {1, 1}, false, false);
    EXPECT_FLOAT_EQ(g.u_left, 0.05f);
    EXPECT_FLOAT_EQ(g.v_top, 0.2f);
    EXPECT_FLOAT_EQ(g.u_right, 0.15f);
    EXPECT_FLOAT_EQ(g.v_bottom, 0.6f);
    EXPECT_FLOAT_EQ(g.x0, -40 + 2 * 5);
    EXPECT_FLOAT_EQ(g.x1, 40 - 2 * 15);
    EXPECT_FLOAT_EQ(g.y0, -60 + 2 * 10);
    EXPECT_FLOAT_EQ(g.y1, 60 - 2 * 10);

    // With the picture mirrored, the wide trim of 15 lies on the left: x runs from -10 to 30
    // instead of -30 to 10.
    const UI::sFrameGeometry mirrored = UI::frameGeometry(&frame, {80, 120}, 1, 1, 0, {1, 1}, true, false);
    EXPECT_FLOAT_EQ(mirrored.u_left, 0.15f);
    EXPECT_FLOAT_EQ(mirrored.x0, -40 + 2 * 15); // the trim follows the picture
    EXPECT_FLOAT_EQ(mirrored.x1, 40 - 2 * 5);

    const UI::sFrameGeometry progress = UI::frameGeometry(&frame, {80, 120}, 1, 1, 0, {1, 1}, true, false, {false});
    EXPECT_FLOAT_EQ(progress.u_left, 0.15f); // an atlas frame is measured against the whole page
    EXPECT_FLOAT_EQ(progress.x0, -40 + 2 * 5); // the progress controls keep the trim in place
}

TEST(ControlAnimation, FramesComeFromThePositionAndSetFrameKeepsAFrameThatShows)
{
    cProbe control;
    control.frames_count = 4;
    control.anim_length = 2;
    struct sCase
    {
        float position;
        Engine::UInt frame;
    };
    for (const sCase& c : {sCase{0, 0}, sCase{0.49f, 0}, sCase{0.5f, 1}, sCase{1.99f, 3}, sCase{2, 3}, sCase{5, 3}})
    {
        control.setAnimPosition(c.position);
        EXPECT_EQ(control.getAnimFrame(), c.frame) << c.position;
    }
    // 0.7 lies inside frame 1, which covers 0.5 to 1. Choosing the frame that already shows must
    // not throw away the progress made within it.
    control.setAnimPosition(0.7f);
    control.setAnimFrame(1);
    EXPECT_FLOAT_EQ(control.getAnimPosition(), 0.7f);
    // A frame past the last one puts the position at the end of the animation, here 2.
    control.setAnimFrame(9);
    EXPECT_FLOAT_EQ(control.getAnimPosition(), 2.0f);

    control.anim_length = 0; // every position shows the last frame
    control.setAnimPosition(0.3f);
    EXPECT_EQ(control.getAnimFrame(), 3u);
    // With no frames the answer is 0; a last index of 0 - 1 would wrap round in an unsigned
    // number.
    control.frames_count = 0;
    EXPECT_EQ(control.getAnimFrame(), 0u);
}

TEST(ControlAnimation, ThePositionWrapsWhenLoopingAndStopsAtTheEndsOtherwise)
{
    struct sCase
    {
        bool loop;
        float position;
        float normalised;
    };
    // The length is 1 here. Looping keeps the fraction, also from below: -0.25 becomes 0.75.
    // Exactly 1.0 is left alone, so the end position is not taken for the start. Without looping
    // the position is clamped to 0 and 1.
    const sCase cases[] = {{true, 2.5f, 0.5f}, {true, -0.25f, 0.75f}, {true, 1.0f, 1.0f},
                           {false, 2.5f, 1.0f}, {false, -0.25f, 0.0f}};
    for (const sCase& c : cases)
    {
        cProbe control;
        control.anim_loop = c.loop;
        control.setAnimPosition(c.position);
        control.makeTransform();
        EXPECT_FLOAT_EQ(control.getAnimPosition(), c.normalised) << c.loop << " " << c.position;
    }
}

// The end is reported by each process call for as long as the position stays at the end, not once
// on arrival. An override of onAnimationEnd must therefore stand being called repeatedly.
TEST(ControlAnimation, ANonLoopingControlPastItsEndHearsOfItEveryFrame)
{
    cProbe control;
    control.anim_loop = false;
    control.setAnimPosition(1.5f);
    control.process();
    control.process();
    EXPECT_EQ(control.ends, 2);
    // Switching looping on is enough to stop the reports, even though the position was already
    // past the end.
    control.anim_loop = true;
    control.process();
    EXPECT_EQ(control.ends, 2);
}

TEST(ControlRecords, AreRebuiltOnlyAfterAChange)
{
    cProbe control;
    control.setSize({10, 10});
    // Reading the sprite builds the record and clears the dirty flag; the setters below are judged
    // from that state.
    control.getSprite();
    EXPECT_FALSE(control.isDirty());
    control.getSprite();
    EXPECT_FALSE(control.isDirty());
    control.setSize({10, 10}); // the same value changes nothing
    EXPECT_FALSE(control.isDirty());
    control.setPosition({1, 1});
    EXPECT_TRUE(control.isDirty());
}

TEST(ControlRecords, RenderFlagsReachTheSubtreeWithoutARebuild)
{
    cControl parent;
    cControl child(&parent);
    // Both records are built first, so a dirty flag found at the end could only come from the
    // render type calls.
    parent.getSprite();
    child.getSprite();
    // 0x12 holds the bits 0x10 and 0x2. Both reach the child, and taking 0x2 away from the parent
    // leaves 0x10 on each.
    parent.addRenderType(0x12);
    EXPECT_EQ(child.getRenderType(), 0x12u);
    parent.removeRenderType(0x2);
    EXPECT_EQ(child.getRenderType(), 0x10u);
    EXPECT_FALSE(parent.isDirty());
    EXPECT_FALSE(child.isDirty());
}

// An engine with one layout file and fake pictures. The picture files hold a single letter, not
// image data, so the fake textures are registered before a test loads a node.
class ControlXmlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_harness = std::make_unique<TestSupport::cEngineHarness>();
        m_harness->data("ui/back.png", "x");
        m_harness->data("ui/menu.atlas", "x");
        // Each element is a layout that a test picks by its tag. The keys left out matter as much
        // as those given, since absent keys have defaults of their own.
        m_harness->data("Controls.xml", R"(<Controls>
            <Tiled size="256,128" tile="64,64" position="10,20" deep="3" Visible="1"/>
            <Bare/>
            <Atlas Picture="ui/menu.atlas:ok.png" size="40,20" frames_count="2" InverceY="1"/>
            <Plain Picture="ui/back.png" size="40,20" anim_columns="2" frames_count="2" anim_position="0.6"/>
            <Looks Picture="ui/back.png" color="FF8000" alpha="0.5" AlphaRef="511" RenderType="0x10" anim_position="0.5"/>
        </Controls>)");
        m_harness->start();
        UiFakes::registerFakeTextures();
    }
    std::unique_ptr<TestSupport::cEngineHarness> m_harness;
};

// The texture repeats size / tile times: 256 / 64 = 4 across and 128 / 64 = 2 down. Texture
// coordinates above 1 are what makes it repeat.
TEST_F(ControlXmlTest, ATiledControlRepeatsItsTextureAndSetsTheTilingBit)
{
    cControl control;
    control.loadXML(UiFakes::node("Controls.xml", "Tiled"));
    EXPECT_EQ(control.getRenderType(), 0x200u);
    expectTexture(control.getSprite(), 0, 0, 4, 2);
    EXPECT_EQ(control.getPosition(), Vector2(10, 20));
    EXPECT_FLOAT_EQ(control.getDeep(), 3.0f);
    EXPECT_TRUE(control.isInDrawList());
}

TEST_F(ControlXmlTest, AbsentKeysTakeTheLayoutDefaults)
{
    cControl built;
    EXPECT_EQ(built.getAlphaRef(), 255);
    cControl child(&built);
    child.setDeep(2);
    // Setting the depth moves the children by the same amount: the child goes from 2 to 7 here,
    // and back to 2 when the load below puts the parent at 0.
    built.setDeep(5);
    built.setAnimPosition(0.5f);
    built.loadXML(UiFakes::node("Controls.xml", "Bare"));
    // A constructed control starts at 255 but a layout without the key gives 0, so loading even an
    // empty node changes the control.
    EXPECT_EQ(built.getAlphaRef(), 0);
    EXPECT_FLOAT_EQ(built.getDeep(), 0.0f); // an absent "deep" moves the subtree to 0
    EXPECT_FLOAT_EQ(child.getDeep(), 2.0f); // keeping its distance
    EXPECT_FLOAT_EQ(built.getAnimPosition(), 0.0f);

    cControl looks;
    looks.loadXML(UiFakes::node("Controls.xml", "Looks"));
    // 511 does not fit in a byte. Clamping it and keeping its low byte both give 255, so this
    // value does not tell the two apart.
    EXPECT_EQ(looks.getAlphaRef(), 0xFF);
    EXPECT_EQ(looks.getRenderType(), 0x10u);
    EXPECT_FLOAT_EQ(looks.getColor().g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(looks.getAlpha(), 0.5f);
    ASSERT_NE(looks.getFirstPicture(), nullptr);
    EXPECT_EQ(looks.getFirstPicture()->getName(), "ui/back.png");
}

TEST_F(ControlXmlTest, AnAtlasPictureIsCutFromItsPageWhileAPlainImageIsAGrid)
{
    UiFakes::pictures()["ui/menu.atlas:ok.png"] = UiFakes::atlasFrame(64, 32, 128, 64);
    UiFakes::pictures()["ui/menu.atlas:ok#1.png"] = UiFakes::atlasFrame(128, 32, 192, 64);
    cControl atlas;
    atlas.loadXML(UiFakes::node("Controls.xml", "Atlas"));
    ASSERT_EQ(atlas.getFrames().size(), 1u); // the name itself was found
    // On a page of 256 x 256 the cut is 64 to 128 across and 32 to 64 down, that is 0.25 to 0.5
    // and 0.125 to 0.25. InverceY swaps the last two.
    expectTexture(atlas.getSprite(), 0.25f, 0.25f, 0.5f, 0.125f);

    cControl plain;
    plain.loadXML(UiFakes::node("Controls.xml", "Plain"));
    // Position 0.6 over 2 frames is 1.2, hence frame 1, the right half of the image.
    expectTexture(plain.getSprite(), 0.5f, 0.0f, 1.0f, 1.0f); // frame 1 of the 2 x 1 grid
}

TEST(ControlDraw, ACloneIsNotDrawnUntilItIsShown)
{
    cControl prototype;
    // The prototype is shown first, so a copy that took over its place in the draw list would be
    // noticed.
    prototype.show();
    cControl clone(prototype);
    EXPECT_FALSE(clone.isInDrawList());
    EXPECT_EQ(std::count(UI::getDrawList().begin(), UI::getDrawList().end(), &clone), 0);
    clone.show();
    EXPECT_TRUE(clone.isInDrawList());
}

TEST(ControlDraw, ShownControlsReachTheDeviceAsQuadsInDepthOrder)
{
    TestSupport::cEngineHarness harness;
    harness.start();
    cControl back, front;
    front.setDeep(2);
    front.setPosition({300, 300});
    front.setSize({10, 10});
    back.setPosition({100, 100});
    back.setSize({20, 20});
    // The front control is shown first on purpose: the order of drawing has to come from the
    // depth, not from the order of the show calls.
    front.show();
    back.show();
    harness.device().clearRecord();
    harness.stepFrames(1);
    const auto& draws = harness.device().draws();
    ASSERT_FALSE(draws.empty());
    // Both quads are in one batch, two triangles each: the back one first (the device moves every
    // vertex by half a pixel onto the pixel grid).
    const Platform::sRecordedDraw& draw = draws.back();
    ASSERT_EQ(draw.primitive_count, 4u);
    // Twelve vertices, six to a quad. The back quad spans 100 - 10 to 100 + 10 and the front one
    // 300 - 5 to 300 + 5; adding 0.5 undoes the half pixel shift, so the comparison can be exact.
    for (Engine::UInt k = 0; k < 12; ++k)
    {
        const float x = draw.read<float>(k, 0) + 0.5f;
        if (k < 6)
            EXPECT_TRUE(x == 90.0f || x == 110.0f) << k << ": " << x;
        else
            EXPECT_TRUE(x == 295.0f || x == 305.0f) << k << ": " << x;
    }
}
} // namespace

TEST(ControlAssign, TakesTheMeshSettingsAndAlphaButNotTheColourOrTile)
{
    cControl source;
    source.setColor({0.2f, 0.3f, 0.4f, 0.5f});
    source.setTile({8, 8});
    source.setPitch(0.5f);
    source.setYaw(1.5f);
    source.setScale({2, 3, 4});
    source.setLightingEnable(true);
    source.setLightTable(3);
    source.setAmbientColor({0.1f, 0.2f, 0.3f, 1});
    source.setSpecularColor({0.4f, 0.5f, 0.6f, 1});
    source.setEmissiveColor({0.7f, 0.8f, 0.9f, 1});
    source.setPower(12);

    cControl target;
    // Assignment stands on a line of its own because "cControl target = source" would run the copy
    // constructor instead.
    target = source;
    EXPECT_FLOAT_EQ(target.getPitch(), 0.5f);
    EXPECT_FLOAT_EQ(target.getYaw(), 1.5f);
    EXPECT_EQ(target.getScale(), Engine::Vector3(2, 3, 4));
    EXPECT_TRUE(target.getLightingEnable());
    EXPECT_EQ(target.getLightTable(), 3);
    EXPECT_EQ(target.getAmbientColor(), source.getAmbientColor());
    EXPECT_EQ(target.getSpecularColor(), source.getSpecularColor());
    EXPECT_EQ(target.getEmissiveColor(), source.getEmissiveColor());
    EXPECT_FLOAT_EQ(target.getPower(), 12);
    // Only the alpha of the colour goes across; the tile stays.
    EXPECT_FLOAT_EQ(target.getAlpha(), 0.5f);
    // Red keeps the 1.0 the target was built with, not the source's 0.2.
    EXPECT_FLOAT_EQ(target.getColor().r, 1.0f);
    EXPECT_EQ(target.getTile(), Vector2(0, 0));
}
