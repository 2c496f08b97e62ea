/*
 * Checks a sine-driven animation task on frames of 100 ms: the values it computes, how it ends,
 * what a copy keeps and which XML keys it reads. A probe subclass records the raw wave, while the
 * resize variant applies the wave to a picture's size. The tests hand a task to the picture, step
 * the harness, then look at the recorded values, the picture or the callback counter.
 */
#include "src/Common/SinusTask.h"

#include "src/Common/ResizeSinusTask.h"

#include "tests/unit/src/Common/AnimationFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace
{
class SinusTask : public TestSupport::cAnimationTest
{
protected:
    SinusTask() : cAnimationTest(100) {}
};

/// Keeps every value the wave hands over.
class cWaveProbe : public cSinusTask
{
public:
    explicit cWaveProbe(std::vector<Float>& _values) : m_values(_values) {}
    // The base method is not called, so the wave only fills the list. The vector is held by
    // reference and must outlive the probe.
    void change(Float& _value, Float) override { m_values.push_back(_value); }

private:
    std::vector<Float>& m_values;
};

int s_sinusCalls = 0;
void count(void*)
{
    ++s_sinusCalls;
}

TEST_F(SinusTask, ADefaultTimeGivesOneFrameAtTheStartOfTheWave)
{
    std::vector<Float> values;
    auto* task = new cWaveProbe(values);
    task->setAmplitude(2.0f)->setLevel(1.0f)->setPhi(0.25f)->setTetta(1.0f);
    picture->startAnimation(task);
    harness.stepFrames(2);
    // Level plus amplitude times the sine of a quarter period: 1 + 2 x 1 = 3. Two frames were
    // stepped, so a single value means the task ended on the first.
    EXPECT_EQ(values, std::vector<Float>{3.0f});
    EXPECT_FALSE(picture->isAnimated());
}

TEST_F(SinusTask, TheLastFrameIsEvaluatedAtTheEndTime)
{
    std::vector<Float> values;
    auto* task = new cWaveProbe(values);
    task->setTetta(1.0f)->setTime(0.25f); // a quarter period: 0 up to 1
    picture->startAnimation(task);
    harness.stepFrames(4);
    ASSERT_EQ(values.size(), 3u);
    // With a period of 1 s the first frame, at 0.1 s, gives sin(2 pi x 0.1). The third would fall
    // at 0.3 s but is held to 0.25 s, where the sine is 1.
    EXPECT_NEAR(values[0], std::sin(0.2f * 3.1415927f), 1e-5f);
    EXPECT_NEAR(values[1], std::sin(0.4f * 3.1415927f), 1e-5f);
    EXPECT_EQ(values[2], 1.0f);
}

TEST_F(SinusTask, ACopyKeepsTheWaveButNeitherCallbacksNorDelay)
{
    std::vector<Float> values;
    cWaveProbe prototype(values);
    prototype.setAmplitude(3.0f)->setTime(2.0f)->setStartCallback(&count, nullptr)->setFinishCallback(&count, nullptr);
    prototype.setDelay(1.0f);
    cResizeSinusTask resize(picture);
    resize.setLevel(4.0f)->setFinishCallback(&count, nullptr)->setDelay(1.0f);

    auto* copy = new cResizeSinusTask(resize);
    EXPECT_EQ(copy->getLevel(), 4.0f);
    EXPECT_EQ(copy->getControl(), picture);
    EXPECT_EQ(copy->getDelay(), 0.0f);
    picture->startAnimation(copy);
    harness.stepFrames(2);
    EXPECT_EQ(s_sinusCalls, 0);
    // A copied delay of 1 s would still be holding the task after these 0.2 s.
    EXPECT_FALSE(picture->isAnimated());
}

TEST_F(SinusTask, APulseRestoresTheSizeBeforeItsFinishCallback)
{
    // The finish callback is a lambda without captures, so it can reach these two only as statics.
    static cControl* control = nullptr;
    static Vector2 seen;
    control = picture;
    picture->setSize({40.0f, 20.0f});
    auto* task = new cResizeSinusTask(picture);
    task->setLevel(1.0f)->setAmplitude(0.1f)->setTetta(1.0f)->setTime(0.5f);
    task->setFinishCallback([](void*) { seen = control->getSize(); }, nullptr);
    auto* stopped = new cResizeSinusTask(*task);
    stopped->setTime(1.0f);
    picture->startAnimation(task);
    harness.stepFrames(2);
    // At 0.2 s the factor is 1 + 0.1 x 0.951 = 1.095, so the width is about 43.8.
    EXPECT_NEAR(picture->getSize().x, 40.0f * (1.0f + 0.1f * std::sin(0.4f * 3.1415927f)), 1e-3f);
    harness.stepFrames(4);
    EXPECT_FALSE(picture->isAnimated());
    EXPECT_EQ(seen, Vector2(40.0f, 20.0f));

    // A stopped pulse leaves the size of its last frame.
    picture->startAnimation(stopped);
    harness.stepFrames(3);
    picture->stopAnimation(stopped);
    EXPECT_NE(picture->getSize(), Vector2(40.0f, 20.0f));
}

TEST_F(SinusTask, ReadsItsKeysAndKeepsTheValuesOfAbsentOnes)
{
    const auto document = TestSupport::parseXML(R"(<ItemLeap Amplitude="0.2" Level="1" Phi="0.5" Time="0.3" Tetta=""/>)");
    cResizeSinusTask task(picture);
    task.loadXML(document.get());
    EXPECT_EQ(task.getAmplitude(), 0.2f);
    EXPECT_EQ(task.getLevel(), 1.0f);
    EXPECT_EQ(task.getPhi(), 0.5f);
    EXPECT_EQ(task.getTime(), 0.3f);
    // An empty attribute counts as absent, so the period stays at 1.
    EXPECT_EQ(task.getTetta(), 1.0f);
}
} // namespace
