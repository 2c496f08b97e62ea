/*
 * Checks both ways a wheel event reaches a listener: a direct dispatch() call, and the
 * dispatcher's two-point gesture, which turns a change of distance between two touch points into
 * an amount. The gesture tests place points in a fake source, call process() once per frame and
 * read what the recording listener collected. The gesture keeps the pair from the frame before, so
 * a pair needs one frame to start and a second to report.
 */
#include "engine/loop/WheelDispatcher.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using Engine::Float;
using Engine::UInt;
using Engine::Vector2;

namespace
{
struct sEvent
{
    Vector2 position;
    Float amount;
};

class cRecordingListener : public Engine::iWheelListener
{
public:
    void onWheel(const Vector2& _position, Float _amount) override { events.push_back({_position, _amount}); }
    std::vector<sEvent> events;
};

/// Touch points a test moves by hand: identifier -> position, reported in insertion order.
class cFakeTouches : public Engine::iTouchPointSource
{
public:
    UInt getPointCount() override { return static_cast<UInt>(ids.size()); }
    UInt getPointId(UInt _index) override { return ids[_index]; }
    // The map lookup inserts a default position for an unknown identifier, so that there is always
    // something to refer to. References into a std::map survive later insertions.
    const Vector2& getPointPosition(UInt _id) override { return positions[_id]; }
    // Replaces the list of reported points and its order. Positions of points no longer listed
    // stay in the map but are not reported.
    void set(std::vector<std::pair<UInt, Vector2>> _points)
    {
        ids.clear();
        for (auto& [id, position] : _points)
        {
            ids.push_back(id);
            positions[id] = position;
        }
    }
    std::vector<UInt> ids;
    std::map<UInt, Vector2> positions;
};

TEST(WheelDispatcher, HandsEachWheelStepToEveryListenerInOrder)
{
    Engine::cWheelDispatcher dispatcher;
    dispatcher.dispatch({10, 20}, 1.0f); // no listener: nothing happens
    cRecordingListener first, second;
    dispatcher.addListener(&first);
    dispatcher.addListener(&second);
    dispatcher.dispatch({10, 20}, -0.5f);
    // One event, not two: the step dispatched before registration is not delivered later.
    ASSERT_EQ(first.events.size(), 1u);
    ASSERT_EQ(second.events.size(), 1u);
    EXPECT_EQ(first.events[0].position, Vector2(10, 20));
    EXPECT_FLOAT_EQ(second.events[0].amount, -0.5f);
    dispatcher.removeListener(&first);
    dispatcher.dispatch({0, 0}, 1.0f);
    EXPECT_EQ(first.events.size(), 1u);
    EXPECT_EQ(second.events.size(), 2u);
}

TEST(WheelDispatcher, SecondInstanceThrows)
{
    Engine::cWheelDispatcher dispatcher;
    // The first instance must still be alive here. The error is a plain string literal, so it is
    // caught as const char*.
    EXPECT_THROW(Engine::cWheelDispatcher(), const char*);
}

class GestureTest : public ::testing::Test
{
protected:
    // The dispatcher takes ownership of the source; m_touches only looks at it and is valid while
    // the dispatcher keeps it. The listener is added to the dispatcher, not to the gesture, so
    // gesture events must pass through the dispatcher to be recorded.
    void SetUp() override
    {
        auto source = std::make_unique<cFakeTouches>();
        m_touches = source.get();
        m_dispatcher->setTouchSource(std::move(source));
        m_dispatcher->addListener(&m_listener);
    }
    void frame() { m_dispatcher->getGesture().process(); }

    // Google Test builds a new fixture for each test, which keeps to the limit of one living
    // dispatcher.
    std::unique_ptr<Engine::cWheelDispatcher> m_dispatcher = std::make_unique<Engine::cWheelDispatcher>();
    cFakeTouches* m_touches = nullptr;
    cRecordingListener m_listener;
};

TEST_F(GestureTest, APinchActsLikeTheWheelAtItsCentre)
{
    m_touches->set({{7, {0, 0}}, {9, {100, 0}}});
    frame(); // a new pair: no event
    EXPECT_TRUE(m_listener.events.empty());
    EXPECT_TRUE(m_dispatcher->getGesture().isActive());

    m_touches->set({{7, {20, 0}}, {9, {80, 0}}}); // moving together: positive
    frame();
    ASSERT_EQ(m_listener.events.size(), 1u);
    EXPECT_EQ(m_listener.events[0].position, Vector2(50, 0));
    // The amount is the old distance minus the new one, 100 - 60 = 40, placed at the midpoint of
    // 20 and 80.
    EXPECT_FLOAT_EQ(m_listener.events[0].amount, 40.0f);

    m_touches->set({{7, {0, 0}}, {9, {100, 0}}}); // apart again: negative
    frame();
    ASSERT_EQ(m_listener.events.size(), 2u);
    EXPECT_FLOAT_EQ(m_listener.events[1].amount, -40.0f);
}

TEST_F(GestureTest, AnyChangeOfThePairStartsANewOneWithoutAnEvent)
{
    struct sCase
    {
        const char* what;
        std::vector<std::pair<UInt, Vector2>> next;
    };
    const sCase cases[] = {
        {"a third point ends the gesture", {{7, {0, 0}}, {9, {100, 0}}, {11, {5, 5}}}},
        {"one point left ends it", {{7, {0, 0}}}},
        {"a new identifier", {{7, {0, 0}}, {12, {60, 0}}}},
        {"the same points reported in the other order", {{9, {100, 0}}, {7, {0, 0}}}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_listener.events.clear();
        m_touches->set({{7, {0, 0}}, {9, {100, 0}}});
        // From the second case on, the pair is still active at distance 50 from the pass before,
        // so this frame may report the change to 100. The clear below drops that event.
        frame();
        frame(); // a settled pair
        m_listener.events.clear();
        m_touches->set(c.next);
        frame();
        EXPECT_TRUE(m_listener.events.empty());
        // Back to two points: the first frame only starts the pair.
        m_touches->set({{7, {0, 0}}, {9, {50, 0}}});
        // The distance is now 50, so a pair that had survived the change would report 100 - 50 =
        // 50. This matters most for the reordered case, whose own step moved nothing and would
        // show no distance change.
        frame();
        EXPECT_TRUE(m_listener.events.empty());
        EXPECT_TRUE(m_dispatcher->getGesture().isActive());
    }
}

TEST(TwoPointGesture, WithoutASourceDoesNothing)
{
    // A gesture also works on its own, with listeners added to it directly and no dispatcher
    // alive.
    Engine::cTwoPointGesture gesture;
    cRecordingListener listener;
    gesture.addListener(&listener);
    gesture.process();
    EXPECT_FALSE(gesture.isActive());
    EXPECT_TRUE(listener.events.empty());
}
} // namespace
