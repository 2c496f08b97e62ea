#include "src/Effects/ScaleEffect.h"

#include "src/Common/EffectsManager.h"
#include "tests/unit/src/Effects/EffectTest.h"

#include <gtest/gtest.h>

using TestSupport::cEffectScene;

namespace
{
const char* const SCALE_EFFECTS = R"(<Effects>
    <MatchWaveCore0 Visible="0" Enable="1" size="50,10" Delay="0.5" Length="1" DeathDelay="0.5"
        DeathLength="0.5" PlayAnimationAfter="1"/>
</Effects>)";

int s_finished = 0;
void countFinish(void*)
{
    ++s_finished;
}

cScaleEffect* startBeam(cEffectScene& _scene, cEffectsManager& _manager, float _xSize, float _angle)
{
    cScaleEffect* beam = _manager.createEffect<cScaleEffect>("MatchWaveCore0");
    beam->setParent(_scene.holder());
    beam->setPosition(Engine::Vector2(100.0f, 200.0f));
    beam->setAngle(_angle);
    beam->setXSize(_xSize);
    beam->startEffect(&countFinish, nullptr);
    return beam;
}

// Delay, growth and death in quarter seconds: the death countdown runs from the first growth frame, and
// the beam goes on the first frame whose death time is past DeathLength.
TEST(ScaleEffect, WaitsGrowsWithdrawsAndFinishesOnce)
{
    cEffectScene scene(250, SCALE_EFFECTS);
    cEffectsManager manager;
    s_finished = 0;
    cScaleEffect* beam = startBeam(scene, manager, 100.0f, 0.0f);
    EXPECT_TRUE(beam->isShown());
    struct sFrame
    {
        float scale, death;
        bool play;
    };
    const sFrame frames[] = {{0.0f, 0.0f, false},  {0.0f, 0.0f, false}, {0.25f, 0.0f, false},
                             {0.5f, 0.0f, false},  {0.75f, 0.5f, false}, {1.0f, 1.0f, false}};
    for (const sFrame& frame : frames)
    {
        scene.step(1);
        SCOPED_TRACE(frame.scale);
        ASSERT_TRUE(Engine::cView::isValid(beam));
        EXPECT_EQ(beam->getScale(), frame.scale);
        EXPECT_EQ(beam->getDeathScale(), frame.death);
        EXPECT_EQ(beam->PlayAnimation, frame.play);
    }
    EXPECT_EQ(s_finished, 0);
    scene.step(1);
    EXPECT_EQ(s_finished, 1);
    EXPECT_FALSE(Engine::cView::isValid(beam));
}

// The strip runs from d x XSize to g x XSize along the angle (y grows downwards: 90 degrees points up
// the screen), and shows the end of the frame as long as the visible part, never squeezing it.
TEST(ScaleEffect, TheStripsCornersAndTextureFollowItsScales)
{
    cEffectScene scene(250, SCALE_EFFECTS);
    cEffectsManager manager;
    struct sCase
    {
        float xSize, angle, scale, death;
        Engine::Vector2 topLeft, topRight, bottomRight;
        float texLeft;
    };
    const sCase cases[] = {
        {100.0f, 0.0f, 1.0f, 0.0f, {100.0f, 195.0f}, {200.0f, 195.0f}, {200.0f, 205.0f}, 0.0f},
        {100.0f, 0.0f, 0.5f, 0.25f, {125.0f, 195.0f}, {150.0f, 195.0f}, {150.0f, 205.0f}, 0.75f},
        {25.0f, 0.0f, 1.0f, 0.0f, {100.0f, 195.0f}, {125.0f, 195.0f}, {125.0f, 205.0f}, 0.5f},
        {100.0f, 0.0f, 0.3f, 0.6f, {130.0f, 195.0f}, {130.0f, 195.0f}, {130.0f, 205.0f}, 1.0f}, // tail held at tip
        {100.0f, 90.0f, 1.0f, 0.0f, {95.0f, 200.0f}, {95.0f, 100.0f}, {105.0f, 100.0f}, 0.0f},
        {0.0f, 0.0f, 1.0f, 0.0f, {100.0f, 195.0f}, {100.0f, 195.0f}, {100.0f, 205.0f}, 1.0f}, // no length: nothing shows
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.xSize << " " << c.angle << " " << c.scale << " " << c.death);
        cScaleEffect* beam = startBeam(scene, manager, c.xSize, c.angle);
        beam->setScale(c.scale);
        beam->setDeathScale(c.death);
        const Engine::sSprite& sprite = beam->getSprite();
        EXPECT_NEAR(sprite.corners[0].position.x, c.topLeft.x, 1e-3f);
        EXPECT_NEAR(sprite.corners[0].position.y, c.topLeft.y, 1e-3f);
        EXPECT_NEAR(sprite.corners[1].position.x, c.topRight.x, 1e-3f);
        EXPECT_NEAR(sprite.corners[1].position.y, c.topRight.y, 1e-3f);
        EXPECT_NEAR(sprite.corners[3].position.x, c.bottomRight.x, 1e-3f);
        EXPECT_NEAR(sprite.corners[3].position.y, c.bottomRight.y, 1e-3f);
        EXPECT_FLOAT_EQ(sprite.tex_left, c.texLeft);
        EXPECT_FLOAT_EQ(sprite.tex_right, 1.0f);
        // Nothing is written back: the scales stay as they were set.
        EXPECT_EQ(beam->getDeathScale(), c.death);
    }
}
} // namespace
