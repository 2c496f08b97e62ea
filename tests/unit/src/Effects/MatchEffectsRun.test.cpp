// A long run of the board's match effects, made as the matches make them: every effect ends by itself,
// so the number of live views stays bounded by what one second of matches makes.
#include "src/Effects/ArcMoveEffect.h"
#include "src/Common/EffectsManager.h"
#include "src/Effects/FlyTextEffect.h"
#include "src/Effects/ScaleEffect.h"
#include "src/Effects/SimpleMatchEffect.h"
#include "tests/unit/src/Effects/EffectTest.h"

#include "engine/base/Random.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/Scavenger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using TestSupport::cEffectScene;

namespace
{
const char* const MATCH_EFFECTS = R"(<Effects>
    <SimpleMatch0 Visible="0" Enable="1"><Pyro pyro_file="Particles/test.pyro" LiveTime="0.8"/></SimpleMatch0>
    <MatchWaveCore0 Visible="0" Enable="1" size="64,16" Length="0.2" DeathDelay="0.25" DeathLength="0.25"/>
    <FlyTextEffect Visible="0" Enable="1" Delay="1.2" Range="70"/>
    <MatchDust0 Visible="0" Enable="1" pyro_file="Particles/test.pyro" LiveTime="0.6"/>
</Effects>)";

std::size_t countViews(const Engine::cView* _view)
{
    std::size_t count = 1;
    for (const Engine::cView* child : _view->getChildren())
        count += countViews(child);
    return count;
}

Engine::Vector2 randomPlace()
{
    return {Engine::randomFloat(100.0f, 900.0f), Engine::randomFloat(100.0f, 700.0f)};
}

void makeMatch(cEffectsManager& _manager, Engine::cView* _board)
{
    cSimpleMatchEffect* burst = _manager.createEffect<cSimpleMatchEffect>("SimpleMatch0");
    burst->setParent(_board);
    burst->setPosition(randomPlace());
    burst->show();
    burst->startEffect();

    cScaleEffect* beam = _manager.createEffect<cScaleEffect>("MatchWaveCore0");
    beam->setParent(_board);
    beam->setPosition(randomPlace());
    beam->setXSize(128.0f);
    beam->startEffect(nullptr, nullptr);

    cFlyTextEffect* text = _manager.createEffect<cFlyTextEffect>("FlyTextEffect");
    text->setParent(_board);
    text->startEffect(randomPlace(), L"+30");

    // The dust that flies to the progress bar: its control and particle effect are dropped at once.
    auto* control = new Engine::cControl();
    control->setPosition(randomPlace());
    control->show();
    control->enable();
    Engine::cPyroEffect* dust = _manager.createEffect<Engine::cPyroEffect>("MatchDust0");
    cArcMoveEffect::sParams params;
    params.control = control;
    params.trail = dust;
    params.target = Engine::Vector2(512.0f, 20.0f);
    const Engine::Vector2 way = params.target - control->getPosition();
    params.speed = 2.0f * std::sqrt(way.x * way.x + way.y * way.y);
    params.bow = Engine::Vector2(0.0f, Engine::randomUnitFloat() < 0.5f ? -100.0f : 100.0f);
    new cArcMoveEffect(params, _board);
    DISCARD(control);
    DISCARD(dust);
}

TEST(MatchEffectsRun, ALongSeededRunKeepsTheLiveViewsBounded)
{
    cEffectScene scene(50, MATCH_EFFECTS);
    cEffectsManager manager;
    Engine::seedRandom(2024);
    std::size_t most = 0;
    for (int frame = 0; frame < 400; ++frame)
    {
        if (Engine::nextRandom() % 2 == 0)
            makeMatch(manager, scene.holder());
        scene.step(1);
        most = std::max(most, countViews(scene.holder()));
    }
    // The longest effect lives 1.2 s, 24 frames; each match makes six views (the burst and the dust with
    // their particle controls, the beam, the text).
    EXPECT_LE(most, 1u + 6u * 26u);
    EXPECT_GT(most, 30u); // the effects did live a while
    scene.step(40);
    EXPECT_EQ(countViews(scene.holder()), 1u);
}
} // namespace
