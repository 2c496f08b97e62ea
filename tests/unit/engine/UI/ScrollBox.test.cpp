#include "engine/UI/ScrollBox.h"

#include <gtest/gtest.h>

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
    for (const auto& d : drags)
        EXPECT_FLOAT_EQ(sliderValueAt(d.t, d.lo, d.hi, d.min, d.max), d.value) << d.t << " " << d.lo << " " << d.hi;

    const struct
    {
        Float value, min, max, fraction;
    } places[] = {
        {0.25f, 0, 1, 0.25f}, {2, 0, 1, 2.0f}, {-1, 0, 1, -1.0f}, {5, 5, 5, 0.0f}, {7, 5, 5, 0.0f},
    };
    for (const auto& p : places)
        EXPECT_FLOAT_EQ(sliderFraction(p.value, p.min, p.max), p.fraction) << p.value << " " << p.min;
}
