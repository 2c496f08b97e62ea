#include "src/Effects/ArcMoveEffect.h"

#include "tests/unit/src/Effects/EffectTest.h"

#include "engine/UI/PyroEffect.h"

#include <gtest/gtest.h>

#include <memory>

using TestSupport::cEffectScene;

namespace
{
int s_arrivals = 0;
void onArrive(cArcMoveEffect* _effect, void* _data)
{
    ++s_arrivals;
    EXPECT_TRUE(Engine::cView::isValid(_effect));
    *static_cast<Engine::Vector2*>(_data) = _effect->getPosition();
}

struct sFlight
{
    explicit sFlight(cEffectScene& _scene) : control(_scene.holder())
    {
        control.setPosition(Engine::Vector2(0.0f, 0.0f));
        params.control = &control;
        params.target = Engine::Vector2(200.0f, 0.0f);
        params.bow = Engine::Vector2(0.0f, 100.0f);
        params.speed = 400.0f; // half a second
        params.callback = &onArrive;
        params.callback_data = &arrivedAt;
    }
    Engine::cControl control;
    cArcMoveEffect::sParams params;
    Engine::Vector2 arrivedAt{};
};

// The path is the straight line plus the bow on a half sine: the full bow halfway, the target exactly
// at the end, where the callback comes once and a flight without a trail goes in the same frame.
TEST(ArcMoveEffect, FliesTheBowedPathAndArrivesOnce)
{
    cEffectScene scene(125, "<Effects/>");
    sFlight flight(scene);
    flight.params.depth = 3.0f;
    s_arrivals = 0;
    auto* effect = new cArcMoveEffect(flight.params, scene.holder());
    scene.step(1);
    EXPECT_EQ(effect->getDeep(), 3.0f); // on every flight frame
    scene.step(1);
    EXPECT_NEAR(effect->getPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(effect->getPosition().y, 100.0f, 1e-3f);
    scene.step(1);
    EXPECT_EQ(s_arrivals, 0);
    scene.step(1);
    EXPECT_EQ(s_arrivals, 1);
    EXPECT_EQ(flight.arrivedAt, Engine::Vector2(200.0f, 0.0f));
    EXPECT_FALSE(Engine::cView::isValid(effect));
}

// A start delay holds everything; a flight onto its own start arrives on its first frame.
TEST(ArcMoveEffect, AStartDelayHoldsTheFlightAndAZeroFlightArrivesAtOnce)
{
    cEffectScene scene(125, "<Effects/>");
    sFlight flight(scene);
    flight.params.start_delay = 1.0f;
    s_arrivals = 0;
    auto* delayed = new cArcMoveEffect(flight.params, scene.holder());
    scene.step(8);
    EXPECT_EQ(delayed->getPosition(), Engine::Vector2(0.0f, 0.0f));
    scene.step(4);
    EXPECT_EQ(s_arrivals, 1);

    flight.params.start_delay = 0.0f;
    flight.params.target = Engine::Vector2(0.0f, 0.0f);
    auto* still = new cArcMoveEffect(flight.params, scene.holder());
    scene.step(1);
    EXPECT_EQ(s_arrivals, 2);
    EXPECT_FALSE(Engine::cView::isValid(still));
}

const TestSupport::tDataFiles TRAILS = {
    {"Effects/EndlessTrail.xml", R"(<Trail pyro_file="Particles/test.pyro" LiveTime="0"/>)"},
    {"Effects/ShortTrail.xml", R"(<Trail pyro_file="Particles/test.pyro" LiveTime="0.75"/>)"},
};

struct sTrailCase
{
    const char* name;
    float trailWait;
    const char* trailFile;
    int framesAfterArrival; // until the effect and its trail are gone
};

// With a trail the effect waits at the target: for its trail wait, or, with no wait, until the trail
// has run out (one dust effect per match would otherwise stay for the whole level).
TEST(ArcMoveEffect, WithATrailItWaitsAtTheTargetThenGoesWithItsTrail)
{
    const sTrailCase cases[] = {
        {"wait of 2 s", 2.0f, "Effects/EndlessTrail.xml", 15},
        {"no wait, trail of 0.75 s", 0.0f, "Effects/ShortTrail.xml", 4},
    };
    for (const sTrailCase& c : cases)
    {
        for (bool particles : {true, false})
        {
            SCOPED_TRACE(testing::Message() << c.name << (particles ? "" : ", -pyro_off"));
            cEffectScene scene(125, "<Effects/>", particles, TRAILS);
            sFlight flight(scene);
            Engine::cPyroEffect trail(scene.holder(), c.trailFile);
            trail.setPosition(Engine::Vector2(5.0f, 0.0f));
            flight.params.trail = &trail;
            flight.params.trail_wait = c.trailWait;
            auto* effect = new cArcMoveEffect(flight.params, scene.holder());
            Engine::cPyroEffect* copy = effect->getTrail();
            EXPECT_EQ(copy->getPosition(), Engine::Vector2(5.0f, 0.0f));
            scene.step(4);
            ASSERT_TRUE(effect->hasArrived());
            EXPECT_EQ(copy->getPosition(), Engine::Vector2(205.0f, 0.0f)); // it rides along
            scene.step(c.framesAfterArrival - 1);
            EXPECT_TRUE(Engine::cView::isValid(effect));
            scene.step(1);
            EXPECT_FALSE(Engine::cView::isValid(effect));
            EXPECT_FALSE(Engine::cView::isValid(copy));
        }
    }
}
} // namespace
