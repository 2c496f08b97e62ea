/*
 * Checks a task that slides a picture between a hidden and a shown place, on frames of 100 ms.
 * Starting the task puts the picture on the place it leaves; the tests then record its position
 * frame by frame and compare the overshoot, the last position and the number of frames.
 */
#include "src/Common/SlideTask.h"

#include "tests/unit/src/Common/AnimationFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

using namespace Engine;

namespace
{
class SlideTask : public TestSupport::cAnimationTest
{
protected:
    SlideTask() : cAnimationTest(100) {}
};

int s_slideCalls = 0;

TEST_F(SlideTask, ShowingPassesTheShownPlaceByATenthAndSettlesOnIt)
{
    auto* task = new cSlideTask(picture);
    task->setShowing(true)->setSlideTime(1.0f)->setHiddenPosition({5.0f, -600.0f})->setShownPosition({50.0f, 100.0f});
    task->setFinishCallback([](void*) { ++s_slideCalls; }, nullptr);
    picture->startAnimation(task);
    EXPECT_EQ(picture->getPosition(), Vector2(5.0f, -600.0f));
    const std::vector<Vector2> positions = track();
    ASSERT_GE(positions.size(), 10u);
    ASSERT_LE(positions.size(), 11u);
    // y grows downwards, so the lowest point on screen is the largest y. The peak can fall between
    // two frames, hence the tolerance of 2 units around 100 + 69.8.
    const float lowest = std::max_element(positions.begin(), positions.end(), [](auto& a, auto& b) { return a.y < b.y; })->y;
    EXPECT_NEAR(lowest, 100.0f + 0.0997502f * 700.0f, 2.0f); // almost 70 units past the shown place
    EXPECT_EQ(positions.back(), Vector2(50.0f, 100.0f));
    // Only y is animated: x leaves the hidden 5 for the shown 50 on the first frame and stays
    // there.
    EXPECT_TRUE(std::all_of(positions.begin(), positions.end(), [](auto& p) { return p.x == 50.0f; }));
    EXPECT_EQ(s_slideCalls, 1);
}

TEST_F(SlideTask, HidingFirstMovesAwayFromTheHiddenPlaceThenLeaves)
{
    auto* task = new cSlideTask(picture);
    task->setShowing(false)->setSlideTime(0.5f)->setHiddenPosition({0.0f, -600.0f})->setShownPosition({0.0f, 100.0f});
    picture->startAnimation(task);
    EXPECT_EQ(picture->getPosition(), Vector2(0.0f, 100.0f));
    const std::vector<Vector2> positions = track();
    // The way out leads up to -600, yet the first frame lies below the shown place at 100: the
    // slide swings back before it leaves.
    EXPECT_GT(positions.front().y, 100.0f);
    EXPECT_EQ(positions.back(), Vector2(0.0f, -600.0f));
}
// A slide time of zero, below zero or no number ends in the first frame, on the place it slides to.
TEST_F(SlideTask, ASlideTimeThatIsNoPositiveNumberEndsInTheFirstFrame)
{
    // NaN fails every ordered comparison and infinity passes a plain "greater than zero" test, so
    // each needs its own case beside zero and a negative time.
    for (const float time : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        for (const bool showing : {true, false})
        {
            SCOPED_TRACE(testing::Message() << time << (showing ? " showing" : " hiding"));
            auto* task = new cSlideTask(picture);
            task->setShowing(showing)->setSlideTime(time)->setHiddenPosition({0.0f, -600.0f})->setShownPosition({0.0f, 100.0f});
            picture->startAnimation(task);
            const std::vector<Vector2> positions = track();
            ASSERT_EQ(positions.size(), 1u);
            EXPECT_EQ(positions.back(), showing ? Vector2(0.0f, 100.0f) : Vector2(0.0f, -600.0f));
        }
}
} // namespace
