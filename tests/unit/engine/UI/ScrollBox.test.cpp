/*
 * Checks how a scroll box turns a cursor position into a value, and a value back into a knob
 * position. The first test calls the two mapping functions directly; the fixture's tests load
 * boxes from XML, move the cursor, run frames and read the value, the knob and the recorded
 * callbacks. The harness needs its data and its start before a box is loaded, and the value
 * follows the cursor only after a click has begun a drag.
 */
#include "engine/UI/ScrollBox.h"

#include "tests/unit/engine/UI/UiFakes.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Engine;

TEST(ScrollBoxMapping, MapsTheTrackToTheRangeWithoutDividingByZero)
{
    // A horizontal box at x 100 of size 200: the track runs from 0 to 200.
    const struct
    {
        Float t, lo, hi, min, max, value;
    } drags[] = {
        {50, 0, 200, 0, 1, 0.25f},     {250, 0, 200, 0, 1, 1.0f},   {-5, 0, 200, 0, 1, 0.0f},
        {150, 0, 200, 10, -10, -5.0f}, {100, 100, 100, 0, 1, 0.0f}, // a track without length
        {50, 0, 200, 3, 3, 3.0f},      {50, 200, 0, 2, 9, 2.0f},    // no range; a reversed track
    };
    // In the fourth row 150 is 0.75 of the way from 0 to 200, so the value is 10 + 0.75 * (-10 -
    // 10) = -5: min may lie above max. Positions off the track are clamped to its ends, and a
    // track whose end is not beyond its start gives min.
    for (const auto& d : drags)
        EXPECT_FLOAT_EQ(sliderValueAt(d.t, d.lo, d.hi, d.min, d.max), d.value) << d.t << " " << d.lo << " " << d.hi;

    const struct
    {
        Float value, min, max, fraction;
    } places[] = {
        {0.25f, 0, 1, 0.25f}, {2, 0, 1, 2.0f}, {-1, 0, 1, -1.0f}, {5, 5, 5, 0.0f}, {7, 5, 5, 0.0f},
    };
    // The fraction is not clamped, so 2 on a range of 0 to 1 stays 2. An empty range gives 0 even
    // for 7, where dividing by max - min would divide by zero.
    for (const auto& p : places)
        EXPECT_FLOAT_EQ(sliderFraction(p.value, p.min, p.max), p.fraction) << p.value << " " << p.min;
}

namespace
{
// The recording callbacks capture nothing and write to these vectors, which outlive a single test
// and so are cleared in SetUp.
std::vector<Float> s_changes;
std::vector<Bool> s_drags;

class ScrollBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_changes.clear();
        s_drags.clear();
        m_harness.data("layouts.xml",
                       "<l><Across position='100,300' size='200,20' Min='0' Max='1' Value='0' Visible='1' Enable='1'>"
                       "<Slider size='10,20' Visible='1' Enable='1'/></Across>"
                       "<Down position='400,200' size='20,200' Min='10' Max='20' Value='10' Layout='1' Visible='1' Enable='1'>"
                       "<Slider size='20,10' Visible='1' Enable='1'/></Down>"
                       "<Flat position='100,300' size='0,20' Min='0' Max='1' Visible='1' Enable='1'/>"
                       "<Still position='100,300' size='200,20' Min='5' Max='5' Visible='1' Enable='1'/></l>");
        m_harness.start();
    }

    std::unique_ptr<cScrollBox> load(const String& _name)
    {
        auto box = std::make_unique<cScrollBox>();
        box->loadXML(UiFakes::node("layouts.xml", _name));
        box->setOnChange([](cView*, Float _value) { s_changes.push_back(_value); });
        box->setOnDrag([](cView*, Bool _dragging) { s_drags.push_back(_dragging); });
        return box;
    }

    // Moves the cursor and runs a frame.
    void dragTo(int _x, int _y)
    {
        m_harness.setCursor(_x, _y);
        m_harness.stepFrames(1);
    }

    TestSupport::cEngineHarness m_harness;
};
} // namespace

TEST_F(ScrollBoxTest, TheValueFollowsTheCursorAlongTheTrackWhileDragging)
{
    auto box = load("Across");
    EXPECT_EQ(box->getSlider()->getPosition(), Vector2(0, 300));
    dragTo(50, 300);
    EXPECT_TRUE(s_changes.empty()); // no drag yet

    box->clicked(); // the track pressed away from the knob: the knob goes there before any frame
    EXPECT_FLOAT_EQ(box->m_value, 0.25f);
    // Moving 10 off the track's line changes nothing, and an unchanged value is not reported
    // again.
    dragTo(50, 310);
    EXPECT_FLOAT_EQ(box->m_value, 0.25f);
    EXPECT_EQ(box->getSlider()->getPosition(), Vector2(50, 300));
    dragTo(250, 300);
    dragTo(400, 300); // still clamped at the end: no second change
    EXPECT_EQ(s_changes, (std::vector<Float>{0.25f, 1.0f}));
    EXPECT_EQ(box->getSlider()->getPosition(), Vector2(200, 300));

    box->getSlider()->unclicked(); // the knob's release ends the box's drag
    dragTo(100, 300);
    EXPECT_EQ(s_changes.size(), 2u);
    EXPECT_EQ(s_drags, (std::vector<Bool>{true, false}));

    box->m_value = 2.0f; // a caller's value beyond the range
    box->placeSlider();
    // The knob is not held to the track here: 0 + 2 * 200 puts it at x 400, past the end at 200.
    EXPECT_EQ(box->getSlider()->getPosition(), Vector2(400, 300));

    box->getSlider()->clicked();
    box->hide(); // hiding ends the drag
    EXPECT_EQ(s_drags, (std::vector<Bool>{true, false, true, false}));
}

TEST_F(ScrollBoxTest, VerticalTracksAndTracksWithoutLengthOrRange)
{
    auto down = load("Down");
    EXPECT_EQ(down->getSlider()->getPosition(), Vector2(400, 100));
    down->clicked();
    dragTo(400, 150);
    // The box is centred on y 200 with a height of 200, so its track starts at y 100; 150 is a
    // quarter of the way, and 10 + 0.25 * 10 = 12.5.
    EXPECT_FLOAT_EQ(down->m_value, 12.5f);
    EXPECT_EQ(down->getSlider()->getPosition(), Vector2(400, 150));

    for (const char* name : {"Flat", "Still"})
    {
        auto box = load(name);
        box->clicked();
        dragTo(150, 300);
        EXPECT_EQ(box->m_value, box->m_min) << name;
        EXPECT_TRUE(std::isfinite(box->getSlider()->getPosition().x)) << name;
    }
}
