/*
 * Runs a cDynamicControl built on a logging picture through frames of 0.125 s and checks the
 * order, timing and end values of its moves, rotations, alpha changes and resizes. The overridden
 * setters and the end callbacks write names into one event log, and frame() writes a marker before
 * it steps the engine, so the log shows in which frame an event fell. A step covers speed times
 * 0.125, so a speed of 80 covers 10 in one frame, and most expected values can be compared
 * exactly. The callbacks are plain functions without captures, so they reach the log and the
 * control through file-level pointers, which the fixture sets before it makes or starts anything.
 */
#include "src/Common/DynamicControl.h"

#include "engine/UI/Picture.h"
#include "tests/unit/src/Common/AnimationFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;
using Strings = std::vector<std::string>;

namespace
{
// Points at the running fixture's log. The setters and callbacks write through it without a null
// check, so it has to be set before a control is made.
TestSupport::sEventLog* s_dynamicLog = nullptr;

/// A picture whose virtual setters log what the template asks of them.
class cLoggingPicture : public cPicture
{
public:
    explicit cLoggingPicture(cView* _parent) : cPicture(_parent) {}
    // The copy test needs the control to be copyable through this class. A copy writes into the
    // same log as its source.
    cLoggingPicture(const cLoggingPicture& _source) = default;
    void setPosition(const Vector2& _position) override
    {
        s_dynamicLog->add("position");
        cPicture::setPosition(_position);
    }
    void setAngle(Float _degrees) override
    {
        s_dynamicLog->add("angle");
        cPicture::setAngle(_degrees);
    }
    void setAlpha(Float _alpha) override
    {
        s_dynamicLog->add("alpha");
        cPicture::setAlpha(_alpha);
    }
};

using cTestControl = cDynamicControl<cLoggingPicture>;

// Only compared with the callback's argument, to tell the fixture's own control from a copy of it.
cTestControl* s_control = nullptr;
void logMoveEnd(cTestControl* _control)
{
    s_dynamicLog->add(_control == s_control ? "move end" : "move end (other)");
}
void logRotateEnd(cTestControl*)
{
    s_dynamicLog->add("rotate end");
}
void logRotateEnd2(cTestControl*)
{
    s_dynamicLog->add("rotate end 2");
}
void logRealphaEnd(cTestControl*)
{
    s_dynamicLog->add("realpha end");
}
void logResizeEnd(cTestControl*)
{
    s_dynamicLog->add("resize end");
}

class DynamicControl : public testing::Test
{
protected:
    // Frames of an eighth of a second: the frame times and their sums are exact floats.
    DynamicControl() : harness(TestSupport::frameOptions(125))
    {
        // The frame length is set up before start(), so the first step already runs with 0.125 s.
        TestSupport::allowFramesOf(harness, 0.125f);
        harness.start();
        // Set before the control is constructed, because a logging setter called during
        // construction would already write through the pointer.
        s_dynamicLog = &log;
        control = std::make_unique<cTestControl>(nullptr);
        s_control = control.get();
        control->show();
        control->enable();
        // Drops whatever construction, show and enable logged, so a test's log begins with its own
        // calls.
        log.events.clear();
    }
    // The marker goes in before the step, so the events after one "frame" and before the next
    // belong to that step.
    void frame()
    {
        log.add("frame");
        harness.stepFrames(1);
    }
    /// The log with setter calls left out: frames and callbacks only.
    Strings ends() const
    {
        Strings result;
        for (const std::string& event : log.events)
            if (event != "position" && event != "angle" && event != "alpha")
                result.push_back(event);
        return result;
    }

    // Members are destroyed in reverse order: the control goes first, while the log and the engine
    // it uses still exist.
    TestSupport::cEngineHarness harness;
    TestSupport::sEventLog log;
    std::unique_ptr<cTestControl> control;
};

TEST_F(DynamicControl, OneFrameStepsMoveRotationRealphaAndResizeInThatOrder)
{
    // Each operation fits exactly one frame: the move covers 80 * 0.125 = 10, the rotation 10 and
    // the alpha 4 * 0.125 = 0.5. The resize goes by the length of its vector, which is 5 for (3,
    // 4), and 40 * 0.125 = 5.
    control->move({10.0f, 0.0f}, 80.0f, 0.0f, &logMoveEnd);
    control->rotate(10.0f, 80.0f, &logRotateEnd);
    control->realpha(-0.5f, 4.0f, &logRealphaEnd);
    control->resize({3.0f, 4.0f}, 40.0f, &logResizeEnd);
    EXPECT_TRUE(control->isOperating());
    frame();
    // An operation sets its last value and calls its end callback before the next kind is stepped.
    // The resize shows only its callback, since the picture logs no size setter.
    EXPECT_EQ(log.events, (Strings{"frame", "position", "move end", "angle", "rotate end", "alpha", "realpha end",
                                   "resize end"}));
    EXPECT_EQ(control->getPosition(), Vector2(10.0f, 0.0f));
    EXPECT_EQ(control->getAngle(), 10.0f);
    EXPECT_EQ(control->getAlpha(), 0.5f);
    // The size starts at (1, 1), and resize adds to it.
    EXPECT_EQ(control->getSize(), Vector2(4.0f, 5.0f));
    EXPECT_FALSE(control->isOperating());
}

TEST_F(DynamicControl, ANullCallbackKeepsTheStoredOne)
{
    // Starts from 0 so that the first fade has a full 1 to cover, which a speed of 8 does in one
    // frame.
    control->setAlpha(0.0f);
    control->realphaTo(1.0f, 8.0f, &logRealphaEnd); // fade in, with a callback
    frame();
    control->realphaTo(0.0f, 8.0f, nullptr); // fade out without: the old callback fires again
    frame();
    control->setOnRealphaEnd(nullptr);
    control->realphaTo(1.0f, 8.0f, nullptr); // cleared first: nothing fires
    frame();
    control->rotate(0.0f, 8.0f, &logRotateEnd); // no change: never runs, but the callback is stored
    frame();
    control->rotate(5.0f, 0.0f, &logRotateEnd2); // no speed: ignored, callback not stored
    control->rotate(1.0f, 8.0f, nullptr);
    frame();
    control->rotate(90.0f, 8.0f, nullptr);
    control->rotate(-1.0f, 8.0f, nullptr); // restarts from the current angle; the old one never calls
    frame();
    EXPECT_EQ(ends(), (Strings{"frame", "realpha end", "frame", "realpha end", "frame", "frame", "frame", "rotate end",
                               "frame", "rotate end"}));
    // The turn by 1 ends at 1. The turn by 90 is replaced before a frame runs, so it adds nothing,
    // and the turn by -1 leads from 1 back to 0.
    EXPECT_EQ(control->getAngle(), 0.0f);
}

// Serves as the end callback of a move, which is why it logs "move end". The fade it starts needs
// one step (8 * 0.125 = 1), and the realpha step comes after the move step in the same frame.
void startRealpha(cTestControl* _control)
{
    s_dynamicLog->add("move end");
    _control->realpha(-1.0f, 8.0f, &logRealphaEnd);
}
// The resize is stepped last, so the move started here has missed its turn in this frame and runs
// in the next.
void startMove(cTestControl* _control)
{
    s_dynamicLog->add("resize end");
    _control->move({1.0f, 0.0f}, 8.0f, 0.0f, &logMoveEnd);
}
// The new callback is stored first, because the rotate call passes null and so keeps whatever is
// stored. Without that line this function would stay stored and restart the rotation at each end.
void restartRotation(cTestControl* _control)
{
    s_dynamicLog->add("rotate end");
    _control->setOnRotateEnd(&logRotateEnd2);
    _control->rotate(1.0f, 8.0f, nullptr);
}

TEST_F(DynamicControl, ACallbackStartsAnOperationInTheSameFrameOnlyWhenItsStepComesLater)
{
    struct sCase
    {
        const char* name;
        void (*begin)(cTestControl*);
        Strings ends;
    };
    const sCase cases[] = {
        {"realpha from the move's end runs in the same frame",
         [](cTestControl* _c) { _c->move({1.0f, 0.0f}, 8.0f, 0.0f, &startRealpha); },
         {"frame", "move end", "realpha end", "frame"}},
        {"move from the resize's end runs from the next frame",
         [](cTestControl* _c) { _c->resize({1.0f, 0.0f}, 8.0f, &startMove); },
         {"frame", "resize end", "frame", "move end"}},
        {"a rotation restarted from its own end runs from the next frame",
         [](cTestControl* _c) { _c->rotate(1.0f, 8.0f, &restartRotation); },
         {"frame", "rotate end", "frame", "rotate end 2"}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.events.clear();
        // The first case takes the alpha down to 0, so it is put back for a fade of -1 to have its
        // full way to go.
        control->setAlpha(1.0f);
        c.begin(control.get());
        // Two frames are enough for both operations of a case: the second one ends either in the
        // first frame or in the one after.
        frame();
        frame();
        EXPECT_EQ(ends(), c.ends);
        EXPECT_FALSE(control->isOperating());
    }
}

TEST_F(DynamicControl, MovesThatNeverStartEndAtOnceOrNeverEnd)
{
    control->setPosition({5.0f, 5.0f});
    control->move({10.0f, 0.0f}, 0.0f, -1.0f, &logMoveEnd); // neither speed nor acceleration: ignored
    EXPECT_FALSE(control->isMoving());
    control->move({0.0f, 0.0f}, 1.0f, 0.0f, &logMoveEnd); // no way to go: ends in the next frame
    frame();
    // The target is where the control already stands, so this also ends in the next frame. The
    // null callback leaves logMoveEnd stored, which gives the second "move end".
    control->moveTo({5.0f, 5.0f}, 0.0f, 1.0f, nullptr);
    frame();
    EXPECT_EQ(ends(), (Strings{"frame", "move end", "frame", "move end"}));

    // Braking past zero speed turns back before the target: the move never ends by itself.
    control->move({100.0f, 0.0f}, 50.0f, -100.0f, nullptr);
    control->move({1.0f, 1.0f}, 0.0f, 0.0f, nullptr); // ignored: the running move goes on
    // The speed of 50 is used up after half a second, about 12.5 along and far short of 100. Over
    // the 3.75 seconds of these frames the control then runs back past its start at x = 5.
    // Stepping the harness directly adds no "frame" to the log.
    harness.stepFrames(30);
    EXPECT_TRUE(control->isMoving());
    EXPECT_LT(control->getPosition().x, 5.0f);
    control->stopMove(false);
    EXPECT_FALSE(control->isMoving());
    // The target outlives the stopped move: 5 + 100 = 105, although nothing is moving any more.
    control->stopMove(true); // to the stored target, without the callback
    EXPECT_EQ(control->getPosition(), Vector2(105.0f, 5.0f));
    // Still the four entries from before the braking move, so neither stop called back.
    EXPECT_EQ(ends().size(), 4u);
}

TEST_F(DynamicControl, StopsSetTheEndValueOnlyWhenAskedAndNeverCallBack)
{
    control->rotate(90.0f, 90.0f, &logRotateEnd);
    control->realpha(-1.0f, 1.0f, &logRealphaEnd);
    control->resize({10.0f, 0.0f}, 10.0f, &logResizeEnd);
    frame();
    control->stopRotate(false);
    control->stopRealpha(true);
    control->stopResize(true);
    // One frame of the turn, 90 * 0.125, stays as it is because the stop was asked not to set the
    // end value.
    EXPECT_EQ(control->getAngle(), 11.25f);
    EXPECT_EQ(control->getAlpha(), 0.0f);
    EXPECT_EQ(control->getSize(), Vector2(11.0f, 1.0f));
    // The rotation was stopped above, yet its end value is still stored and can be set now.
    control->stopRotate(true);
    EXPECT_EQ(control->getAngle(), 90.0f);
    frame();
    EXPECT_EQ(ends(), (Strings{"frame", "frame"}));
    // A stop does not clear the stored callback, so a later rotation given null would call it.
    EXPECT_EQ(control->getOnRotateEnd(), &logRotateEnd);
}

TEST_F(DynamicControl, TimedMovesArriveWhenTheirTimeIsReached)
{
    struct sCase
    {
        const char* name;
        float time;
        int frames;
    };
    // A time of 0 or less lands on the target in the first frame, with one call.
    const sCase cases[] = {{"half a second", 0.5f, 4}, {"no time", 0.0f, 1}, {"negative time", -1.0f, 1}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.events.clear();
        control->setPosition({0.0f, 0.0f});
        control->moveTo_t({100.0f, 0.0f}, c.time, 0.0f, &logMoveEnd);
        int frames = 0;
        // The limit of 20 keeps a move that does not end from hanging the test; the frame count
        // below then fails instead.
        while (control->isMoving() && frames < 20)
        {
            frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(control->getPosition(), Vector2(100.0f, 0.0f));
        // One more frame, so that a callback fired a second time after the arrival would be
        // counted.
        frame();
        EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "move end"), 1);
    }
    control->setPosition({0.0f, 0.0f});
    control->move_t({0.0f, 0.0f}, 0.0f, 0.0f, &logMoveEnd); // nowhere to go, no time: ends once all the same
    frame();
    EXPECT_EQ(log.events.back(), "move end");
}

TEST_F(DynamicControl, MovesBetweenAwkwardFloatsEndWithinAFewFrames)
{
    for (const auto& pair : TestSupport::awkwardMoves)
    {
        SCOPED_TRACE(testing::Message() << pair[0].x << "," << pair[0].y << " to " << pair[1].x << "," << pair[1].y);
        control->setPosition(pair[0]);
        // 0.3 seconds is 2.4 frames, so the arrival falls in the third frame at the earliest. The
        // upper bound of 6 leaves room for rounding, but the final position must equal the target
        // exactly.
        control->moveTo_t(pair[1], 0.3f, 0.0f, nullptr);
        int frames = 0;
        while (control->isMoving() && frames < 10)
        {
            harness.stepFrames(1);
            ++frames;
        }
        EXPECT_GE(frames, 3);
        EXPECT_LE(frames, 6);
        EXPECT_EQ(control->getPosition(), pair[1]);
    }
}

TEST_F(DynamicControl, ACopyMadeMidOperationFinishesWithTheCopy)
{
    // The move advances 80 * 0.125 = 10 a frame and needs three frames. The copy is taken after
    // the first, at y = 10, and has two left.
    control->move({0.0f, 30.0f}, 80.0f, 0.0f, &logMoveEnd);
    control->delay(1.0f, &logMoveEnd);
    frame();
    auto copy = std::make_unique<cTestControl>(*control);
    copy->show();
    copy->enable();
    // Stops the source only. The copy holds its own state of the move and goes on to 30 while the
    // source stays at 10.
    control->stopMove(false);
    EXPECT_TRUE(copy->isMoving());
    frame();
    frame();
    // The callback is handed the copy, not the control it was first set on, hence "(other)". The
    // pending delay calls nothing within these frames.
    EXPECT_EQ(ends(), (Strings{"frame", "frame", "frame", "move end (other)"}));
    EXPECT_EQ(copy->getPosition(), Vector2(0.0f, 30.0f));
    EXPECT_EQ(control->getPosition(), Vector2(0.0f, 10.0f));
}

TEST_F(DynamicControl, LoadingRecordsTheStartStateAndReadsNoKeysOfItsOwn)
{
    const auto document = TestSupport::parseXML(R"(<Flare position="12,34" size="5,6" angle="30" alpha="0.25"/>)");
    // Set before loading, and still 0.75 afterwards: the layout's alpha of 0.25 does not become
    // the start alpha, while position, size and angle are recorded.
    control->setStartAlpha(0.75f);
    control->loadXML(document.get());
    EXPECT_EQ(control->getStartPosition(), Vector2(12.0f, 34.0f));
    EXPECT_EQ(control->getStartSize(), Vector2(5.0f, 6.0f));
    EXPECT_EQ(control->getStartAngle(), 30.0f);
    EXPECT_EQ(control->getStartAlpha(), 0.75f);

    const cTestControl copy(*control);
    EXPECT_EQ(copy.getStartPosition(), Vector2(12.0f, 34.0f));
    EXPECT_EQ(copy.getStartSize(), Vector2(5.0f, 6.0f));
    EXPECT_FALSE(copy.isOperating());
}

TEST_F(DynamicControl, AHiddenControlHoldsItsOperations)
{
    control->rotate(8.0f, 8.0f, nullptr);
    frame();
    control->hide();
    // Five frames that would turn the control by 5 if it were processed. The angle stays at 1, and
    // the rotation resumes from there once the control is shown.
    harness.stepFrames(5);
    EXPECT_EQ(control->getAngle(), 1.0f);
    control->show();
    frame();
    EXPECT_EQ(control->getAngle(), 2.0f);
}
} // namespace

namespace
{
cTestControl* s_doomedControl = nullptr;
// The pointers are compared before the delete, and the global is cleared after it, which tells the
// test that the callback ran.
void deleteItself(cTestControl* _control)
{
    s_dynamicLog->add(_control == s_doomedControl ? "deletes itself" : "deletes another");
    delete _control;
    s_doomedControl = nullptr;
}

// An end callback that deletes the control (an effect thrown away when its flight lands) ends the frame's
// steps there: the steps still due that frame touch nothing of it (the sanitizers see to that), whichever
// kind ended.
TEST_F(DynamicControl, AnEndCallbackThatDeletesTheControlEndsItsFrame)
{
    const char* kinds[] = {"move", "rotation", "realpha", "resize"};
    frame(); // the frame time the direct steps below take
    for (const char* kind : kinds)
    {
        SCOPED_TRACE(kind);
        s_doomedControl = new cTestControl(nullptr);
        s_doomedControl->show();
        s_doomedControl->enable();
        // The kind that ends takes one frame; every other one runs on for eight.
        const std::string k = kind;
        // A speed of 64 covers the 8 units in one frame and 8 needs eight frames; for the alpha, 4
        // covers 0.5 in one frame and 0.5 needs eight. So three operations are still under way
        // when the control is deleted.
        s_doomedControl->move({0.0f, 8.0f}, k == "move" ? 64.0f : 8.0f, 0.0f, k == "move" ? &deleteItself : nullptr);
        s_doomedControl->rotate(8.0f, k == "rotation" ? 64.0f : 8.0f, k == "rotation" ? &deleteItself : nullptr);
        s_doomedControl->realpha(-0.5f, k == "realpha" ? 4.0f : 0.5f, k == "realpha" ? &deleteItself : nullptr);
        s_doomedControl->resize({8.0f, 0.0f}, k == "resize" ? 64.0f : 8.0f, k == "resize" ? &deleteItself : nullptr);
        log.events.clear();
        // Called directly, so the steps of this control run here and the result can be checked at
        // once.
        s_doomedControl->process();
        EXPECT_EQ(s_doomedControl, nullptr);
        ASSERT_FALSE(log.events.empty());
        EXPECT_EQ(log.events.back(), "deletes itself");
        // Does nothing after the callback has run, since the pointer is null then. If it did not
        // run, this frees the control before the next kind.
        delete s_doomedControl;
    }
}
} // namespace
