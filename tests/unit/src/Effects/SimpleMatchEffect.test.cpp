#include "src/Effects/SimpleMatchEffect.h"

#include "src/Common/EffectsManager.h"
#include "tests/unit/src/Effects/EffectTest.h"

#include "engine/UI/PyroEffect.h"

#include <gtest/gtest.h>

using TestSupport::cEffectScene;

namespace
{
const char* const SIMPLE_MATCH_EFFECTS = R"(<Effects>
    <SimpleMatch0 Visible="0" Enable="1"><Pyro pyro_file="Particles/test.pyro" LiveTime="0.5"/></SimpleMatch0>
    <SimpleMatch1 Visible="0" Enable="1"><Pyro pyro_file="Particles/test.pyro" LiveTime="0"/></SimpleMatch1>
    <SimpleMatch2 Visible="0" Enable="1"/>
</Effects>)";

cSimpleMatchEffect* placeBurst(cEffectScene& _scene, cEffectsManager& _manager, const char* _id, float _delay)
{
    cSimpleMatchEffect* burst = _manager.createEffect<cSimpleMatchEffect>(_id);
    burst->setParent(_scene.holder());
    burst->setStartDelay(_delay);
    burst->setPosition(Engine::Vector2(40.0f, 60.0f));
    burst->show();
    burst->enable();
    burst->startEffect();
    return burst;
}

// The burst waits its start delay, plays its live time, then goes: with particles on and off alike.
TEST(SimpleMatchEffect, PlaysItsDelayAndLiveTimeThenDiscardsItselfWithParticlesOnOrOff)
{
    for (bool particles : {true, false})
    {
        SCOPED_TRACE(particles ? "particles on" : "-pyro_off");
        cEffectScene scene(250, SIMPLE_MATCH_EFFECTS, particles);
        cEffectsManager manager;
        cSimpleMatchEffect* burst = placeBurst(scene, manager, "SimpleMatch0", 0.25f);
        Engine::cPyroEffect* pyro = burst->getPyro();
        EXPECT_EQ(pyro->getPosition(), Engine::Vector2(40.0f, 60.0f));
        EXPECT_EQ(pyro->getEmitter() != nullptr, particles);
        // 0.25 s of delay, then 0.5 s of live time; the run ends when the time left goes below 0.
        scene.step(3);
        EXPECT_TRUE(Engine::cView::isValid(burst));
        EXPECT_TRUE(pyro->isRunning());
        scene.step(1);
        EXPECT_FALSE(Engine::cView::isValid(burst));
        EXPECT_FALSE(Engine::cView::isValid(pyro));
    }
}

// Without a live time, or without particle settings at all, nothing ever calls back: the burst stays
// under its parent, idle, until the parent goes.
TEST(SimpleMatchEffect, AnEndlessOrUnconfiguredBurstStaysUntilItsParentGoes)
{
    for (const char* id : {"SimpleMatch1", "SimpleMatch2"})
    {
        SCOPED_TRACE(id);
        cEffectScene scene(250, SIMPLE_MATCH_EFFECTS);
        cEffectsManager manager;
        cSimpleMatchEffect* burst = placeBurst(scene, manager, id, 0.0f);
        scene.step(20);
        EXPECT_TRUE(Engine::cView::isValid(burst));
        EXPECT_EQ(burst->getParent(), scene.holder());
    }
}
} // namespace
