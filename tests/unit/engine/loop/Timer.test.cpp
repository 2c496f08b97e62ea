/*
 * Runs the frame timer on a hand-moved millisecond clock, so pacing and clamping give exact
 * numbers without real waiting. A test builds a timer, advances the clock to stand for work, calls
 * update() and reads the results. The timer's own sleeps move the same clock, so a sleep shows up
 * as clock time that the test did not add. Frame times are in seconds, the clock in milliseconds.
 */
#include "engine/base/Timer.h"

#include "platform/mmtimer/Timer.h"

#include <gtest/gtest.h>

#include <memory>

using Engine::cTimer;

namespace
{
class TimerTest : public ::testing::Test
{
protected:
    void SetUp() override { Platform::setClock(&m_clock); }
    void TearDown() override
    {
        // The timer goes first, while its clock is still installed. Clearing the clock then drops
        // a pointer to a member that dies with the fixture.
        m_timer.reset();
        Platform::setClock(nullptr);
    }
    // The returned reference is valid until the next make() or m_timer.reset(). A second call
    // builds the new timer before the old one is destroyed, so the table test resets between its
    // cases.
    cTimer& make(float _minFps, float _maxFps)
    {
        m_timer = std::make_unique<cTimer>(_minFps, _maxFps);
        return *m_timer;
    }

    Platform::cManualClock m_clock{5000};
    std::unique_ptr<cTimer> m_timer;
};

TEST_F(TimerTest, CapsTheFrameRatesReadFromTheConstants)
{
    struct sCase
    {
        float minFps, maxFps;
        float wantMin, wantMaxFrameTime, wantMax, wantDrawRate;
    };
    // The minimum rate is capped at 10 and the maximum at 200, and the longest frame is 1 /
    // minimum: 5 stays 5 and gives 0.2 s, while 30 becomes 10 and gives 0.1 s.
    const sCase cases[] = {
        {15.0f, 200.0f, 10.0f, 0.1f, 200.0f, 200.0f}, // the defaults when "Time" is absent
        {5.0f, 200.0f, 5.0f, 0.2f, 200.0f, 200.0f},
        {30.0f, 500.0f, 10.0f, 0.1f, 200.0f, 200.0f},
        {10.0f, 60.0f, 10.0f, 0.1f, 60.0f, 60.0f},
        {0.0f, -5.0f, 10.0f, 0.1f, 200.0f, 200.0f}, // no rate of 0 or less: they count as absent
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "MinFps " << c.minFps << ", MaxFps " << c.maxFps);
        cTimer& timer = make(c.minFps, c.maxFps);
        EXPECT_FLOAT_EQ(timer.getMinFps(), c.wantMin);
        EXPECT_FLOAT_EQ(timer.getMaxFrameTime(), c.wantMaxFrameTime);
        EXPECT_FLOAT_EQ(timer.getMaxFps(), c.wantMax);
        EXPECT_FLOAT_EQ(timer.getDrawRate(), c.wantDrawRate);
        m_timer.reset();
    }
}

TEST_F(TimerTest, WithoutConstantsUsesTenAndTwoHundred)
{
    cTimer timer;
    EXPECT_FLOAT_EQ(timer.getMinFps(), 10.0f);
    EXPECT_FLOAT_EQ(timer.getMaxFps(), 200.0f);
}

TEST_F(TimerTest, SleepsSoThatTheLoopRunsAtMostMaxFps)
{
    cTimer& timer = make(10.0f, 60.0f);
    const std::uint32_t start = m_clock.milliseconds();
    for (int i = 0; i < 60; ++i)
        timer.update(); // no work between updates: each sleeps the whole minimum frame
    // 1/60 s truncated to 16 ms per update.
    EXPECT_EQ(m_clock.milliseconds() - start, 60u * 16u);
    EXPECT_NEAR(timer.getRealFrameTime(), 0.016f, 1e-6f);
    // The truncated 16 ms frame makes the measured rate 1000 / 16 = 62.5, slightly above the 60
    // asked for.
    EXPECT_NEAR(timer.getFps(), 62.5f, 0.5f);
}

TEST_F(TimerTest, UnpacedFramesDoNotSleepAndPacingComesBack)
{
    cTimer& timer = make(10.0f, 60.0f);
    EXPECT_TRUE(timer.isPaced());
    timer.setPaced(false);
    m_clock.advance(3);
    const std::uint32_t before = m_clock.milliseconds();
    timer.update();
    EXPECT_EQ(m_clock.milliseconds(), before);
    EXPECT_NEAR(timer.getRealFrameTime(), 0.003f, 1e-6f);
    // No clock time has passed since the last update, so the paced one has to sleep the full 16
    // ms.
    timer.setPaced(true);
    timer.update();
    EXPECT_EQ(m_clock.milliseconds(), before + 16u);
}

TEST_F(TimerTest, AFrameWithoutTimeToSpareDoesNotSleep)
{
    cTimer& timer = make(10.0f, 60.0f);
    // 40 ms is over the 16 ms minimum frame and under the 100 ms clamp, so it is reported
    // unchanged.
    m_clock.advance(40);
    const std::uint32_t before = m_clock.milliseconds();
    timer.update();
    EXPECT_EQ(m_clock.milliseconds(), before);
    EXPECT_NEAR(timer.getRealFrameTime(), 0.040f, 1e-6f);
}

TEST_F(TimerTest, ALongStallCountsAsOneClampedFrameThatIsDrawn)
{
    cTimer& timer = make(10.0f, 60.0f);
    // Sleeps 16 ms, the 0.016 in the total below. Its draw flag is taken so that the later one
    // must come from the stall.
    timer.update();
    timer.takeDrawFlag();
    m_clock.advance(2000);
    timer.update();
    EXPECT_FLOAT_EQ(timer.getRealFrameTime(), 0.1f);
    EXPECT_TRUE(timer.takeDrawFlag());
    EXPECT_NEAR(timer.getTime(), 2.016f, 1e-4f); // the total time is not clamped
}

TEST_F(TimerTest, TimeScaleSpeedsUpAnimationButNotRealTime)
{
    cTimer& timer = make(10.0f, 60.0f);
    timer.setTimeScale(100.0f);
    m_clock.advance(20);
    timer.update();
    EXPECT_NEAR(timer.getRealFrameTime(), 0.020f, 1e-6f);
    // 0.020 s * 100 = 2.0 s, far above the 0.1 s clamp: the limit applies to the real time, before
    // scaling.
    EXPECT_NEAR(timer.getFrameTime(), 2.0f, 1e-4f);
}

TEST_F(TimerTest, DrawsTheFirstFrameThenPacesDrawingByTheDrawRate)
{
    cTimer& timer = make(10.0f, 200.0f);
    timer.update();
    EXPECT_TRUE(timer.takeDrawFlag());
    EXPECT_FALSE(timer.takeDrawFlag()); // taking clears it

    // Until the first frame-rate sample (0.1 s) nothing more is owed to drawing.
    int drawn = 0;
    // Fifteen steps of 5 ms plus the first update's sleep of at most 5 ms stay below the 100 ms
    // sample.
    for (int i = 0; i < 15; ++i)
    {
        m_clock.advance(5);
        timer.update();
        drawn += timer.takeDrawFlag();
    }
    EXPECT_EQ(drawn, 0);

    // Afterwards a loop at the draw rate draws about every frame, never more than once per update.
    drawn = 0;
    for (int i = 0; i < 100; ++i)
    {
        m_clock.advance(5);
        timer.update();
        drawn += timer.takeDrawFlag();
    }
    // The first sample is still some updates away when this loop starts, hence the slack of ten.
    EXPECT_GE(drawn, 90);
    EXPECT_LE(drawn, 100);
}

TEST_F(TimerTest, AfterResetTwoUpdatesReportZeroThenTimeFlowsAgain)
{
    cTimer& timer = make(10.0f, 60.0f);
    m_clock.advance(30);
    timer.reset();
    EXPECT_EQ(timer.getFrameTime(), 0.0f);
    EXPECT_EQ(timer.getRealFrameTime(), 0.0f);
    // These 30 ms are swallowed by the first update after the reset; the next update is the first
    // to report its own 30 ms.
    m_clock.advance(30);
    timer.update();
    EXPECT_EQ(timer.getFrameTime(), 0.0f);
    m_clock.advance(30);
    timer.update();
    EXPECT_NEAR(timer.getFrameTime(), 0.030f, 1e-6f);
}

TEST_F(TimerTest, AClockThatGoesBackCountsAsOneMillisecond)
{
    cTimer& timer = make(10.0f, 200.0f);
    const float before = timer.getTime();
    // As an unsigned difference, 100 - 5000 would wrap to over four billion milliseconds.
    m_clock.set(100); // went back
    timer.update();
    // One millisecond for the backwards tick, then at most the sleep that pads it to the minimum frame.
    EXPECT_GE(timer.getTime() - before, 0.001f);
    EXPECT_LE(timer.getTime() - before, 0.0051f);
    EXPECT_GT(timer.getRealFrameTime(), 0.0f);
}

TEST_F(TimerTest, SetMinFpsChangesTheClampWithoutTheCap)
{
    cTimer& timer = make(10.0f, 60.0f);
    // The setter accepts 50, which the constructor would cut to 10. The clamp follows: 1 / 50 =
    // 0.02 s for the 500 ms stall.
    timer.setMinFps(50.0f);
    EXPECT_FLOAT_EQ(timer.getMinFps(), 50.0f);
    m_clock.advance(500);
    timer.update();
    EXPECT_FLOAT_EQ(timer.getRealFrameTime(), 0.02f);
}
} // namespace
