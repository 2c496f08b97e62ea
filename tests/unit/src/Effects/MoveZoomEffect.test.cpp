#include "src/Effects/MoveZoomEffect.h"

#include "src/Effects/ComboHighlightEffect.h"
#include "src/Common/EffectsManager.h"
#include "tests/unit/src/Effects/EffectTest.h"

#include <gtest/gtest.h>

using TestSupport::cEffectScene;

namespace
{
const char* const MOVE_ZOOM_EFFECTS = R"(<Effects>
    <FlyCrystal Visible="0" Enable="1" size="20,20" MiddleSize="40,40" MoveTime="0.5"/>
    <Shrinking Visible="0" Enable="1" size="20,20" MoveTime="0.5"/>
    <TouchItem0 Visible="0" Enable="1" size="30,30" ShowTime="0.5" HideTime="0.25"/>
</Effects>)";

int s_zoomArrivals = 0;
void onZoomArrive(cMoveZoomEffect::tBase* _effect)
{
    ++s_zoomArrivals;
    EXPECT_EQ(_effect->getPosition(), Engine::Vector2(350.0f, 0.0f));
}

struct sZoomCase
{
    const char* id;
    float middle; // the size halfway
};

// A flight of 0.5 s over 350 units moves at 700 a second; the picture reaches the middle size halfway
// and the base size again when it arrives (with no middle size it shrinks to nothing and grows back).
TEST(MoveZoomEffect, SwellsToTheMiddleSizeHalfwayAndIsBackWhenItArrives)
{
    for (const sZoomCase& c : {sZoomCase{"FlyCrystal", 40.0f}, sZoomCase{"Shrinking", 0.0f}})
    {
        SCOPED_TRACE(c.id);
        cEffectScene scene(125, MOVE_ZOOM_EFFECTS);
        cEffectsManager manager;
        s_zoomArrivals = 0;
        cMoveZoomEffect* crystal = manager.createEffect<cMoveZoomEffect>(c.id);
        crystal->setParent(scene.holder());
        crystal->show();
        crystal->startEffect(Engine::Vector2(350.0f, 0.0f), &onZoomArrive);
        EXPECT_FLOAT_EQ(crystal->getMoveSpeed(), 700.0f);
        scene.step(2);
        EXPECT_FLOAT_EQ(crystal->getSize().x, c.middle);
        EXPECT_EQ(s_zoomArrivals, 0);
        scene.step(2);
        EXPECT_EQ(s_zoomArrivals, 1);
        EXPECT_FLOAT_EQ(crystal->getSize().x, 20.0f);
    }
}

// The highlight fades in over its show time and out over its hide time, then hides; a second show
// restarts from alpha 0 and cancels the pending hide.
TEST(ComboHighlightEffect, FadesInOverItsShowTimeAndOutOverItsHideTime)
{
    cEffectScene scene(125, MOVE_ZOOM_EFFECTS);
    cEffectsManager manager;
    cComboHighlightEffect* glow = manager.createEffect<cComboHighlightEffect>("TouchItem0");
    glow->setParent(scene.holder());
    glow->show(nullptr);
    EXPECT_TRUE(glow->isShown());
    EXPECT_EQ(glow->getAlpha(), 0.0f);
    scene.step(2);
    EXPECT_FLOAT_EQ(glow->getAlpha(), 0.5f);
    scene.step(2);
    EXPECT_FLOAT_EQ(glow->getAlpha(), 1.0f);
    glow->hide();
    scene.step(1);
    EXPECT_FLOAT_EQ(glow->getAlpha(), 0.5f);
    glow->show(nullptr); // during the fade-out
    EXPECT_EQ(glow->getAlpha(), 0.0f);
    scene.step(4);
    EXPECT_FLOAT_EQ(glow->getAlpha(), 1.0f);
    EXPECT_TRUE(glow->isShown());
    glow->hide();
    scene.step(2);
    EXPECT_EQ(glow->getAlpha(), 0.0f);
    EXPECT_FALSE(glow->isShown());
}
} // namespace
