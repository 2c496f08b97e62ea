#include "src/Effects/EatenItemEffect.h"

#include "tests/unit/src/Effects/EffectTest.h"

#include "engine/UI/Picture.h"

#include <gtest/gtest.h>

#include <memory>

using TestSupport::cEffectScene;

namespace
{
struct sMeal
{
    explicit sMeal(cEffectScene& _scene) : item(_scene.holder())
    {
        item.setPosition(Engine::Vector2(100.0f, 100.0f));
        item.setSize(Engine::Vector2(40.0f, 40.0f));
        item.setAngle(10.0f);
    }
    Engine::cPicture item;
};

// With the defaults (100 units and 360 degrees a second) a slide of 50 takes half a second and turns by
// 180 degrees; each frame shrinks the size reached so far by 1 + (FinalScale - 1) x p.
TEST(EatenItemEffect, TakesTheItemsLookThenTurnsSlidesAndShrinksOverItsTime)
{
    cEffectScene scene(125, "<Effects/>");
    sMeal meal(scene);
    auto* effect = new cEatenItemEffect(scene.holder());
    effect->setTarget(&meal.item);
    effect->setMoveVector(Engine::Vector2(30.0f, 40.0f));
    effect->startEffect();
    EXPECT_FLOAT_EQ(effect->getEffectTime(), 0.5f);
    EXPECT_FLOAT_EQ(effect->getRotateAngle(), 180.0f);
    EXPECT_EQ(effect->getPosition(), Engine::Vector2(100.0f, 100.0f));
    EXPECT_TRUE(effect->isShown());
    float size = 40.0f;
    for (int k = 1; k <= 3; ++k)
    {
        scene.step(1);
        const float p = k / 4.0f;
        size *= 1.0f - 0.3f * p;
        EXPECT_FLOAT_EQ(effect->getAngle(), 10.0f + 180.0f * p);
        EXPECT_FLOAT_EQ(effect->getPosition().x, 100.0f + 30.0f * p);
        EXPECT_FLOAT_EQ(effect->getPosition().y, 100.0f + 40.0f * p);
        EXPECT_FLOAT_EQ(effect->getSize().x, size);
    }
    scene.step(1);
    EXPECT_FALSE(Engine::cView::isValid(effect));
    EXPECT_EQ(meal.item.getPosition(), Engine::Vector2(100.0f, 100.0f)); // the item is not touched
}

// A slide of nothing lasts no time: the end values on the first frame, then it goes; no target, no show.
TEST(EatenItemEffect, AZeroSlideEndsOnItsFirstFrameAndNoTargetShowsNothing)
{
    cEffectScene scene(125, "<Effects/>");
    sMeal meal(scene);
    auto* effect = new cEatenItemEffect(scene.holder());
    effect->setTarget(&meal.item);
    effect->startEffect();
    EXPECT_EQ(effect->getEffectTime(), 0.0f);
    scene.step(1);
    EXPECT_FALSE(Engine::cView::isValid(effect));

    auto* lonely = new cEatenItemEffect(scene.holder());
    lonely->startEffect();
    EXPECT_FALSE(lonely->isShown());
    scene.step(1);
    EXPECT_FALSE(Engine::cView::isValid(lonely));
}
} // namespace
