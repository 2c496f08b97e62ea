/*
 * Checks a task that throws a picture up or lets it fall, on frames of 100 ms. Height is counted
 * upwards from the picture's position at the start, its home, while screen y grows downwards. The
 * task ends once the height is at or below the earth level, and the picture then returns home,
 * wherever the earth lies.
 */
#include "src/Common/UpDownTask.h"

#include "tests/unit/src/Common/AnimationFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;

namespace
{
class UpDownTask : public TestSupport::cAnimationTest
{
protected:
    UpDownTask() : cAnimationTest(100) {}
};

int s_upDownCalls = 0;

TEST_F(UpDownTask, AThrowRisesFallsAndEndsBackHome)
{
    picture->setPosition({10.0f, 200.0f});
    auto* task = new cUpDownTask(picture);
    task->setStartSpeed(300.0f)->setGravity(1000.0f);
    picture->startAnimation(task);
    harness.stepFrames(3);
    // Height after 0.3 s: 300 x 0.3 - 1000 x 0.09 / 2 = 45, subtracted from y because up is
    // negative.
    EXPECT_NEAR(picture->getPosition().y, 200.0f - 45.0f, 1e-3f);
    const std::vector<Vector2> positions = track();
    // The flight lasts 2 x 300 / 1000 = 0.6 s, three frames of which are already spent; rounding
    // in the summed time may cost one more.
    EXPECT_GE(positions.size(), 3u); // about 0.6 s in all
    EXPECT_LE(positions.size(), 4u);
    EXPECT_EQ(picture->getPosition(), Vector2(10.0f, 200.0f));
}

TEST_F(UpDownTask, TheEarthLevelDecidesTheEnd)
{
    struct sCase
    {
        const char* name;
        float from, speed, gravity, earth;
        int frames;   // -1: never ends by itself
        float lowest; // the greatest y offset below home reached on the way
    };
    const sCase cases[] = {
        {"hovering above the earth", 10.0f, 0.0f, 0.0f, 0.0f, -1, -10.0f},
        {"starting on the earth", 0.0f, 0.0f, 0.0f, 0.0f, 1, 0.0f},
        {"starting below the earth", -5.0f, 0.0f, 0.0f, 0.0f, 1, 5.0f},
        {"falling past home", 0.0f, 0.0f, 1000.0f, -30.0f, 3, 20.0f},
    };
    // In the falling case the offsets are 5, 20 and 45 units after one, two and three frames. 45
    // is past the earth at 30 below home, so the third frame ends the task and 20 is the greatest
    // offset seen.
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        picture->setPosition({0.0f, 0.0f});
        auto* task = new cUpDownTask(picture);
        task->setFrom(c.from)->setStartSpeed(c.speed)->setGravity(c.gravity)->setEarthLevel(c.earth);
        picture->startAnimation(task);
        // Read before any frame, since the start already applies the starting height: from -5
        // gives y = 5.
        float lowest = picture->getPosition().y;
        int frames = -1;
        for (int i = 1; i <= 20; ++i)
        {
            harness.stepFrames(1);
            if (!picture->isAnimated())
            {
                frames = i;
                break;
            }
            lowest = std::max(lowest, picture->getPosition().y);
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_NEAR(lowest, c.lowest, 1e-3f);
        if (frames > 0)
        {
            EXPECT_EQ(picture->getPosition(), Vector2(0.0f, 0.0f));
        }
        // The hovering case is still running here and would otherwise move the picture during the
        // next one.
        picture->stopAllAnimations();
    }
}

TEST_F(UpDownTask, ACopyKeepsSettingsAndCallbacksAndReadsItsKeys)
{
    const auto document = TestSupport::parseXML(R"(<Fall From="40" Gravity="900" StartSpeed="" EarthLevel="-2"/>)");
    cUpDownTask prototype(picture);
    prototype.setStartSpeed(7.0f);
    prototype.loadXML(document.get());
    prototype.setFinishCallback([](void*) { ++s_upDownCalls; }, nullptr)->setDelay(0.25f);
    cUpDownTask copy(prototype);
    EXPECT_EQ(copy.getFrom(), 40.0f);
    EXPECT_EQ(copy.getGravity(), 900.0f);
    // Set before loading and kept, because the StartSpeed attribute is empty.
    EXPECT_EQ(copy.getStartSpeed(), 7.0f);
    EXPECT_EQ(copy.getEarthLevel(), -2.0f);
    EXPECT_EQ(copy.getDelay(), 0.25f);
    s_upDownCalls = 0;
    copy.finish();
    EXPECT_EQ(s_upDownCalls, 1);
}
} // namespace
