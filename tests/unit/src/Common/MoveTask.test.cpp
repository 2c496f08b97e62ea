/*
 * Runs the move tasks on a picture and checks where it ends, how many frames that takes, and what
 * the accelerating, resizing and rolling variants add. A test sets up a task, hands it to the
 * picture and steps the engine in frames of a tenth of a second until the picture is no longer
 * animated. Frame counts are mostly checked as ranges, since summed float steps can fall just
 * short of the target and need another frame, while the final position is compared exactly. The
 * last test covers reading the settings from XML and runs no animation.
 */
#include "src/Common/MoveTask.h"

#include "src/Common/AccelerationMoveTask.h"
#include "src/Common/ResizeMoveTask.h"
#include "src/Common/RollingMoveTask.h"

#include "tests/unit/src/Common/AnimationFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace
{
class MoveTask : public TestSupport::cAnimationTest
{
protected:
    MoveTask() : cAnimationTest(100) {}

    /// Starts the task (when given) on the picture and steps frames until the picture runs no task;
    /// the frame count, or -1 when a task still runs after _limit frames.
    int runUntilEnd(cAnimationTask* _task, int _limit = 100)
    {
        // A null task leaves a task that was started earlier running, which lets a test look at
        // the picture before the first frame and then count from there.
        picture->startAnimation(_task);
        for (int i = 1; i <= _limit; ++i)
        {
            harness.stepFrames(1);
            if (!picture->isAnimated())
                return i;
        }
        return -1;
    }
};

TEST_F(MoveTask, ATimedMoveSetsItsSpeedAndLandsExactlyOnTheTarget)
{
    auto* task = new cMoveTask(picture);
    task->setMoveFrom({10.0f, 20.0f})->setMoveTo({70.0f, 100.0f})->setMoveTime(2.0f);
    picture->startAnimation(task);
    // The way is 60 across and 80 down, so 100 long, and 100 over 2 seconds gives 50.
    EXPECT_EQ(task->getMoveSpeed(), 50.0f);
    EXPECT_EQ(picture->getPosition(), Vector2(10.0f, 20.0f));
    harness.stepFrames(10);
    // Ten frames are one second, half of the move, so the picture is midway between the end
    // points.
    EXPECT_NEAR(picture->getPosition().x, 40.0f, 0.01f);
    EXPECT_NEAR(picture->getPosition().y, 60.0f, 0.01f);
    int frames = 10;
    while (picture->isAnimated() && frames < 30)
    {
        harness.stepFrames(1);
        ++frames;
    }
    EXPECT_EQ(picture->getPosition(), Vector2(70.0f, 100.0f));
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 21);
}

TEST_F(MoveTask, StartAndEndPointsDecideWhetherAndWhenTheMoveEnds)
{
    struct sCase
    {
        const char* name;
        Vector2 from, to;
        float speed, time;
        int frames; // -1: never ends by itself
    };
    const sCase cases[] = {
        {"same point", {5.0f, 5.0f}, {5.0f, 5.0f}, 0.0f, 0.0f, 1},
        {"no speed, no time", {0.0f, 0.0f}, {10.0f, 0.0f}, 0.0f, 0.0f, -1},
        {"no speed, negative time", {0.0f, 0.0f}, {10.0f, 0.0f}, 0.0f, -1.0f, -1},
        {"one long step, no overshoot", {0.0f, 0.0f}, {3.0f, 4.0f}, 1000.0f, 0.0f, 1},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* task = new cMoveTask(picture);
        task->setMoveFrom(c.from)->setMoveTo(c.to)->setMoveSpeed(c.speed)->setMoveTime(c.time);
        EXPECT_EQ(runUntilEnd(task, 20), c.frames);
        EXPECT_EQ(picture->getPosition(), c.frames < 0 ? c.from : c.to);
        // The cases that do not end leave their task running, and it would keep the shared picture
        // animated in the next case.
        picture->stopAllAnimations();
    }
}

TEST_F(MoveTask, MovesBetweenAwkwardFloatsEndWithinAFewFrames)
{
    for (const auto& pair : TestSupport::awkwardMoves)
    {
        SCOPED_TRACE(testing::Message() << pair[0].x << "," << pair[0].y << " to " << pair[1].x << "," << pair[1].y);
        auto* task = new cMoveTask(picture);
        task->setMoveFrom(pair[0])->setMoveTo(pair[1])->setMoveTime(0.3f);
        const int frames = runUntilEnd(task, 10);
        // 0.3 seconds are three frames; up to three more are allowed for rounding, but the end
        // position must match exactly.
        EXPECT_GE(frames, 3);
        EXPECT_LE(frames, 6);
        EXPECT_EQ(picture->getPosition(), pair[1]);
        picture->stopAllAnimations();
    }
}

TEST_F(MoveTask, ACopyKeepsSettingsAndCallbacksButNotTheRunningSpeed)
{
    static int calls = 0;
    cMoveTask prototype(picture);
    prototype.setMoveFrom({0.0f, 0.0f})->setMoveTo({0.0f, 10.0f})->setMoveSpeed(100.0f);
    // The callback has no captures, so it converts to a function pointer; it can reach the counter
    // because that is static.
    prototype.setFinishCallback([](void*) { ++calls; }, nullptr)->setDelay(0.05f);
    auto* copy = new cMoveTask(prototype);
    EXPECT_EQ(copy->getMoveTo(), Vector2(0.0f, 10.0f));
    EXPECT_EQ(copy->getDelay(), 0.05f);
    // At speed 100 the 10 units take a single frame, so the delay accounts for the other one.
    EXPECT_EQ(runUntilEnd(copy), 2); // the delay takes the first frame
    EXPECT_EQ(calls, 1);
}

TEST_F(MoveTask, ABrakingMoveTurnsBackAndNeverEnds)
{
    auto* task = new cAccelerationMoveTask(picture);
    task->setMoveAcceleration(-100.0f)->setMoveFrom({0.0f, 0.0f})->setMoveTo({100.0f, 0.0f})->setMoveSpeed(50.0f);
    // The picture gets no further than 12.5 units, after half a second, far short of the target at
    // 100. Thirty frames are three seconds, enough to see it go back past its start.
    EXPECT_EQ(runUntilEnd(task, 30), -1);
    // 50 t - 50 t^2 is back below zero after a second.
    EXPECT_LT(picture->getPosition().x, 0.0f);
}

TEST_F(MoveTask, AnAcceleratingTimedMoveArrivesEarly)
{
    auto* task = new cAccelerationMoveTask(picture);
    task->setMoveAcceleration(100.0f)->setMoveTo({100.0f, 0.0f})->setMoveTime(1.0f);
    const int frames = runUntilEnd(task, 30);
    EXPECT_GT(frames, 0);
    // Without acceleration a move of one second would take ten frames, so fewer show that the
    // speed grew on the way.
    EXPECT_LT(frames, 10);
    EXPECT_EQ(picture->getPosition(), Vector2(100.0f, 0.0f));
}

TEST_F(MoveTask, AHopSwellsHalfwayAndShrinksBackOnArrival)
{
    picture->setSize({20.0f, 10.0f});
    auto* task = new cResizeMoveTask(picture);
    task->setMaxScale(1.5f)->setMinScale(1.0f);
    task->setMoveTo({100.0f, 0.0f})->setMoveTime(1.0f);
    picture->startAnimation(task);
    // Five frames are half of the second, where the scale peaks: 20 by 10 times 1.5 is 30 by 15.
    harness.stepFrames(5);
    EXPECT_NEAR(picture->getSize().x, 30.0f, 1e-3f);
    EXPECT_NEAR(picture->getSize().y, 15.0f, 1e-3f);
    // Five frames would finish the move; the sixth is there for rounding.
    harness.stepFrames(6);
    EXPECT_FALSE(picture->isAnimated());
    EXPECT_NEAR(picture->getSize().x, 20.0f, 1e-3f); // the last size stays
}

TEST_F(MoveTask, ARollTurnsOnceOverItsCircumference)
{
    picture->setAngle(7.0f);
    auto* task = new cRollingMoveTask(picture);
    task->setRadius(10.0f)->setFromAngle(30.0f);
    // The way is one circumference, 2 pi times 10, rounded down to 62.83. The roll therefore ends
    // just below 30 + 360 = 390 degrees, which is why the angle is checked to be near 390 and also
    // less than it.
    task->setMoveFrom({100.0f, 0.0f})->setMoveTo({100.0f - 62.83f, 0.0f})->setMoveTime(0.5f);
    picture->startAnimation(task);
    EXPECT_EQ(picture->getAngle(), 7.0f); // unchanged until the first frame
    const int frames = runUntilEnd(nullptr);
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 6);
    EXPECT_NEAR(picture->getAngle(), 390.0f, 0.05f);
    EXPECT_LT(picture->getAngle(), 390.0f);
}

TEST_F(MoveTask, ReadsItsKeysAndKeepsTheValuesOfAbsentOnes)
{
    // One element serves all three task classes: each reads the keys it knows and passes over the
    // rest.
    const auto full = TestSupport::parseXML(R"(<Leap MoveFrom="1,2" MoveTo="3,4" MoveSpeed="5" MoveTime="6" MoveAcceleration="7"
        MaxScale="1.5" MinScale="0.5" Radius="9" FromAngle="45" Clockwise="1"/>)");
    const auto empty = TestSupport::parseXML(R"(<Leap MoveSpeed="" Radius=""/>)");

    cAccelerationMoveTask acceleration(picture);
    acceleration.loadXML(full.get());
    EXPECT_EQ(acceleration.getMoveFrom(), Vector2(1.0f, 2.0f));
    EXPECT_EQ(acceleration.getMoveTo(), Vector2(3.0f, 4.0f));
    EXPECT_EQ(acceleration.getMoveSpeed(), 5.0f);
    EXPECT_EQ(acceleration.getMoveTime(), 6.0f);
    EXPECT_EQ(acceleration.getMoveAcceleration(), 7.0f);

    cResizeMoveTask resize(picture);
    resize.loadXML(full.get());
    EXPECT_EQ(resize.getMaxScale(), 1.5f);
    EXPECT_EQ(resize.getMinScale(), 0.5f);
    EXPECT_EQ(resize.getMoveTime(), 6.0f);

    cRollingMoveTask rolling(picture);
    rolling.loadXML(full.get());
    EXPECT_EQ(rolling.getRadius(), 9.0f);
    EXPECT_EQ(rolling.getFromAngle(), 45.0f);
    EXPECT_TRUE(rolling.getClockwise());

    // Attributes that are present but empty count like absent ones, so a radius of 1 and a speed
    // of 0 remain from construction.
    cRollingMoveTask defaults(picture);
    defaults.loadXML(empty.get());
    EXPECT_EQ(defaults.getRadius(), 1.0f);
    EXPECT_EQ(defaults.getMoveSpeed(), 0.0f);
    EXPECT_FALSE(defaults.getClockwise());
    cResizeMoveTask resizeDefaults(picture);
    resizeDefaults.loadXML(empty.get());
    EXPECT_EQ(resizeDefaults.getMaxScale(), 1.0f);
    EXPECT_EQ(resizeDefaults.getMinScale(), 1.0f);
}
} // namespace
