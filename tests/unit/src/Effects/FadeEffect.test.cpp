/*
 * Runs fades in fixed quarter-second frames and checks alpha, visibility and the end callback
 * after each step. The fixture starts the harness before each test body, and each fade is a local
 * of that body, so it is destroyed before the harness.
 */
#include "src/Effects/FadeEffect.h"

#include "tests/unit/src/GameData.h"

#include <gtest/gtest.h>

using TestSupport::cEngineHarness;

namespace
{
// Outlives each fixture, so SetUp zeroes it; otherwise counts would carry over between tests.
int s_fadeCalls = 0;
void countFades(void* _data)
{
    ++s_fadeCalls;
    *static_cast<int*>(_data) += 1;
}

class FadeEffectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_fadeCalls = 0;
        TestSupport::allowFramesOf(harness, 0.25f);
        harness.start();
    }
    cEngineHarness harness{TestSupport::frameOptions(250)}; // quarter seconds: exact alpha steps
};

TEST_F(FadeEffectTest, ConstructionWithAnAlphaShowsItOrHidesIt)
{
    cFadeEffect hidden(0.0f), opaque(1.0f), over(3.0f);
    EXPECT_FALSE(hidden.isShown());
    EXPECT_FALSE(hidden.isEnabled());
    EXPECT_TRUE(opaque.isShown());
    EXPECT_TRUE(opaque.isEnabled());
    EXPECT_EQ(opaque.getColor().a, 1.0f);
    EXPECT_EQ(over.getCurrentAlpha(), 1.0f);
}

TEST_F(FadeEffectTest, ReportsTheEndOnceOneFrameAfterTheTargetIsShown)
{
    cFadeEffect fade(0.0f);
    int data = 0;
    fade.fadeTo({1.0f, 1.0f, &countFades, &data});
    EXPECT_TRUE(fade.isShown());
    // One second at 0.25 s a frame adds 0.25 alpha each time, so the fourth frame shows 1.0 and
    // the fifth calls back.
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (float alpha : expected)
    {
        harness.stepFrames(1);
        EXPECT_EQ(fade.getCurrentAlpha(), alpha);
        EXPECT_EQ(fade.getColor().a, alpha);
        EXPECT_EQ(data, 0);
    }
    harness.stepFrames(1);
    EXPECT_EQ(data, 1);
    // Extra frames would expose a repeated callback.
    harness.stepFrames(3);
    EXPECT_EQ(s_fadeCalls, 1);
}

TEST_F(FadeEffectTest, FadingToZeroHidesAndDisablesAtTheEnd)
{
    cFadeEffect fade(1.0f);
    fade.fadeTo({0.0f, 0.5f, nullptr, nullptr});
    harness.stepFrames(2);
    EXPECT_EQ(fade.getCurrentAlpha(), 0.0f);
    EXPECT_TRUE(fade.isShown()); // the end comes a frame later
    harness.stepFrames(1);
    EXPECT_FALSE(fade.isShown());
    EXPECT_FALSE(fade.isEnabled());
    EXPECT_TRUE(fade.isFinished());
}

TEST_F(FadeEffectTest, TargetsAreClampedAndAZeroTimeJumpsOnTheNextFrame)
{
    struct sCase
    {
        float start, target, time, end;
    };
    // 1.5 ends at 1 and -1 at 0. The third case already stands at its target, so its two seconds
    // are not waited out. In all three the callback comes on the same frame.
    for (const sCase& c : {sCase{0.0f, 1.5f, 0.0f, 1.0f}, sCase{1.0f, -1.0f, 0.0f, 0.0f}, sCase{1.0f, 1.0f, 2.0f, 1.0f}})
    {
        cFadeEffect fade(c.start);
        int data = 0;
        fade.fadeTo({c.target, c.time, &countFades, &data});
        harness.stepFrames(1);
        EXPECT_EQ(fade.getCurrentAlpha(), c.end);
        EXPECT_EQ(data, 1);
    }
}

TEST_F(FadeEffectTest, ASecondFadeDropsTheFirstCallback)
{
    cFadeEffect fade(0.0f);
    int first = 0, second = 0;
    fade.fadeTo({1.0f, 1.0f, &countFades, &first});
    harness.stepFrames(1);
    // Replaces the first fade at alpha 0.25, before its end is reported.
    fade.fadeTo({0.0f, 0.25f, &countFades, &second});
    harness.stepFrames(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}
} // namespace
