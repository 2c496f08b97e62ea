/*
 * Checks the geometry of the two progress controls. The straight bar trims one side of its quad
 * and its texture by the unfilled share, and moves its lid to the cut edge. The radial one builds
 * a fan of vertices from a centre and a rim, and places pictures along the slice's two edges. The
 * tests set values, trigger the update where the bar needs it, and read the resulting vertices
 * back.
 */
#include "engine/UI/Progress.h"

#include "tests/unit/engine/UI/UiFakes.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Engine::cProgressFloat;
using Engine::cProgressRadial;
using Engine::Vector2;

namespace
{
// The quad's left, top, right and bottom relative to the position, and its texture's left and right.
struct sCut
{
    float x0, y0, x1, y1, u0, u1;
};

// Corner 0 is the top left and corner 3 the bottom right. Taking the position off makes the
// numbers relative to the bar's centre, so a bar 200 wide runs from -100 to 100.
sCut cutOf(cProgressFloat& _progress)
{
    const Engine::sSprite& s = _progress.getSprite();
    const Vector2& p = _progress.getPosition();
    return {s.corners[0].position.x - p.x, s.corners[0].position.y - p.y, s.corners[3].position.x - p.x,
            s.corners[3].position.y - p.y, s.tex_left, s.tex_right};
}

TEST(ProgressFloat, CutsTheMovingSideByTheUnfilledShare)
{
    struct sCase
    {
        Engine::UInt side;
        Vector2 size;
        float maximum, current, expectedCurrent;
        sCut cut;
    };
    // The side names the edge that moves: 0 left, 1 right, 2 top, 3 bottom. With side 1, 25 of 100
    // fills 50 of 200 units, so the right edge stops at -100 + 50 = -50 and the texture at 0.25.
    // With side 0 the left edge moves 150 units to 50 and the texture starts at 0.75. Vertical
    // cuts leave the left and right texture coordinates alone.
    const sCase cases[] = {
        {1, {200, 20}, 100, 25, 25, {-100, -10, -50, 10, 0, 0.25f}},
        {0, {200, 20}, 100, 25, 25, {50, -10, 100, 10, 0.75f, 1}},
        {3, {100, 40}, 100, 50, 50, {-50, -20, 50, 0, 0, 1}},
        {2, {100, 40}, 100, 50, 50, {-50, 0, 50, 20, 0, 1}},
        {1, {200, 20}, 100, 150, 100, {-100, -10, 100, 10, 0, 1}}, // clamped and written back
        {1, {200, 20}, 100, -5, 0, {-100, -10, -100, 10, 0, 0}},
        {7, {200, 20}, 100, 10, 10, {-100, -10, 100, 10, 0, 1}},   // no side: the whole picture
        {1, {200, 20}, 0, 10, 0, {-100, -10, -100, 10, 0, 0}},     // an empty scale shows nothing
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "side " << c.side << ", " << c.current << " of " << c.maximum);
        cProgressFloat progress;
        progress.setPosition({300, 300});
        progress.setSize(c.size);
        progress.setSide(c.side);
        progress.maximum = c.maximum;
        progress.current = c.current;
        // The fields are plain data: the new quad, and the clamped value of current, are there
        // only after this call.
        progress.progressChanged();
        const sCut cut = cutOf(progress);
        EXPECT_FLOAT_EQ(cut.x0, c.cut.x0);
        EXPECT_FLOAT_EQ(cut.y0, c.cut.y0);
        EXPECT_FLOAT_EQ(cut.x1, c.cut.x1);
        EXPECT_FLOAT_EQ(cut.y1, c.cut.y1);
        EXPECT_FLOAT_EQ(cut.u0, c.cut.u0);
        EXPECT_FLOAT_EQ(cut.u1, c.cut.u1);
        EXPECT_FLOAT_EQ(progress.current, c.expectedCurrent);
        // With a maximum of 0 and current clamped to 0 a plain division would be 0 / 0, and the
        // NaN would spread into the corners.
        EXPECT_FALSE(std::isnan(progress.getSprite().corners[0].position.x));
    }
}

TEST(ProgressFloat, ALayoutWithoutASideCutsFromTheLeftAndTheLidRidesTheEdge)
{
    TestSupport::cEngineHarness harness;
    harness.data("Bars.xml", R"(<Bars>
        <Bar position="100,50" size="200,20" ProgressMaxValue="50" ProgressCurrentValue="10">
            <Lid size="8,24"/>
        </Bar>
        <Stepped position="100,50" size="200,20" Side="3"/>
    </Bars>)");
    harness.start();
    // A bar built without a layout starts with side 2, while loading a layout that names no side
    // sets it to 0.
    EXPECT_EQ(cProgressFloat().getSide(), 2u);
    cProgressFloat bar;
    bar.loadXML(UiFakes::node("Bars.xml", "Bar"));
    EXPECT_EQ(bar.getSide(), 0u);
    ASSERT_NE(bar.getLid(), nullptr);
    EXPECT_EQ(bar.getLid()->getPosition(), Vector2(100 + 100 - 40, 50)); // 80 % unfilled from the left
    bar.current = 50;
    bar.progressChanged();
    // A full bar has its left edge at 100 - 100 = 0, and the lid's centre sits on that edge.
    EXPECT_EQ(bar.getLid()->getPosition(), Vector2(0, 50));
    bar.setSide(7);
    bar.progressChanged();
    // Side 7 has no moving edge, so the lid keeps its last place.
    EXPECT_EQ(bar.getLid()->getPosition(), Vector2(0, 50));
}

TEST(ProgressRadial, TheFanHasACentreAndOneRimVertexPerStepOfTheSlice)
{
    struct sCase
    {
        float progress;
        bool increase;
        Engine::UInt sides;
        size_t vertices;
    };
    // The count is one centre plus one rim vertex more than the steps. Half of 16 sides is 8
    // steps, so 1 + 9 = 10. Without increase the slice is what remains: 0.75 of 16 is 12 steps, so
    // 1 + 13 = 14. Two sides are raised to three, which gives 1 + 4 = 5.
    const sCase cases[] = {{1, true, 16, 18}, {0.5f, true, 16, 10}, {0, true, 16, 2},
                           {0.25f, false, 16, 14}, {1, true, 2, 5}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.progress << " increase " << c.increase << " sides " << c.sides);
        cProgressRadial radial;
        radial.setSize({100, 50});
        radial.setSides(c.sides);
        radial.setIncrease(c.increase);
        radial.setProgress(c.progress);
        EXPECT_EQ(radial.getElement().vertices.size(), c.vertices);
        // The value reads back as it was set, even where the drawn slice is its complement.
        EXPECT_FLOAT_EQ(radial.getProgress(), c.progress);
        EXPECT_GE(radial.getSides(), 3u);
    }
}

TEST(ProgressRadial, AClockwiseQuarterFromThreeOClockEndsAtSixAndCarriesItsEdgePictures)
{
    cProgressRadial radial;
    radial.setPosition({200, 200});
    radial.setSize({100, 50});
    radial.setClockwise(true);
    radial.setIncrease(true);
    radial.setProgress(0.25f);
    radial.ShadowBegin = new Engine::cPicture(&radial);
    radial.CornerEnd = new Engine::cPicture(&radial);
    // The depth is passed on to the edge pictures: the shadow goes one below the fan and the
    // corner one above it.
    radial.setDeep(5);
    EXPECT_FLOAT_EQ(radial.ShadowBegin->getDeep(), 4.0f);
    EXPECT_FLOAT_EQ(radial.CornerEnd->getDeep(), 6.0f);

    const auto& vertices = radial.getElement().vertices;
    // A quarter of 16 sides is 4 steps: five rim vertices and the centre. The radius is half the
    // width on both axes, whatever the height.
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_NEAR(vertices[1].x, 200, 1e-3); // from straight up, radius 50
    EXPECT_NEAR(vertices[1].y, 150, 1e-3);
    EXPECT_NEAR(vertices.back().x, 250, 1e-3); // to the right
    EXPECT_NEAR(vertices.back().y, 200, 1e-3);
    EXPECT_EQ(vertices[0].color, 0xFFFFFFFFu);
    EXPECT_NEAR(radial.ShadowBegin->getPosition().x, 200, 1e-3); // a quarter of the width out
    EXPECT_NEAR(radial.ShadowBegin->getPosition().y, 175, 1e-3);
    // The end edge points right, so its picture stands 25 units from the centre on that side, as
    // the begin picture does upwards.
    EXPECT_NEAR(radial.CornerEnd->getPosition().x, 225, 1e-3);
}

TEST(ProgressRadial, TheAngleOffsetTurnsTheSlice)
{
    TestSupport::cEngineHarness harness;
    harness.data("Radial.xml", R"(<Radial position="0,0" size="100,100" angle_offset="90" clockwise="1" increase="1"/>)");
    harness.data("Greedy.xml", R"(<Radial sides="4294967295"/>)");
    harness.start();
    cProgressRadial radial;
    radial.loadXML(Engine::cResourceManager::getInstance()->getXML("Radial.xml"));
    radial.setProgress(0.25f);
    const auto& vertices = radial.getElement().vertices;
    // The offset of 90 degrees moves the start from straight up to the right; the clockwise
    // quarter then ends straight down, since y grows downwards.
    EXPECT_NEAR(vertices[1].x, 50, 1e-3); // 3 o'clock
    EXPECT_NEAR(vertices[1].y, 0, 1e-3);
    EXPECT_NEAR(vertices.back().x, 0, 1e-3); // 6 o'clock
    EXPECT_NEAR(vertices.back().y, 50, 1e-3);

    // A fan of four billion vertices is refused by its key, not allocated.
    cProgressRadial greedy;
    try
    {
        greedy.loadXML(Engine::cResourceManager::getInstance()->getXML("Greedy.xml"));
        // Reached only if the load did not throw.
        ADD_FAILURE() << "loaded";
    }
    catch (const Engine::cString& _error)
    {
        EXPECT_NE(_error.find("\"sides\""), std::string::npos) << _error;
    }
}
} // namespace

// A bar cut from an atlas page samples its own texels only: the frame ends one past its last texel, so
// dividing by one less than the page would reach into the next frame.
TEST(ProgressFloat, AnAtlasFrameStaysInsideItsRectangleOnThePage)
{
    TestSupport::cEngineHarness harness;
    harness.data("ui/bars.atlas", "x");
    harness.data("Bars.xml", R"(<Bars><Bar Picture="ui/bars.atlas:fill.png" position="100,50" size="32,8"
        ProgressMaxValue="4" ProgressCurrentValue="4" Side="1"/></Bars>)");
    harness.start();
    // The fake textures must be in place before the bar loads its picture; the frame's rectangle
    // and page size come from the entry below.
    UiFakes::registerFakeTextures();
    UiFakes::pictures()["ui/bars.atlas:fill.png"] = UiFakes::atlasFrame(16, 8, 48, 16, 64, 64);
    cProgressFloat bar;
    bar.loadXML(UiFakes::node("Bars.xml", "Bar"));
    const Engine::sSprite& full = bar.getSprite();
    EXPECT_FLOAT_EQ(full.tex_left, 16.0f / 64.0f);
    // 48 / 64 is 0.75; dividing by 63 would give about 0.762, past the frame's right edge.
    EXPECT_FLOAT_EQ(full.tex_right, 48.0f / 64.0f);
    EXPECT_FLOAT_EQ(full.tex_top, 8.0f / 64.0f);
    EXPECT_FLOAT_EQ(full.tex_bottom, 16.0f / 64.0f);
    bar.current = 1;
    bar.progressChanged();
    // The cut is scaled to the frame, not to the page: 16 + 32 / 4 = 24.
    EXPECT_FLOAT_EQ(bar.getSprite().tex_right, 24.0f / 64.0f); // a quarter of the 32 texels
}
