#include "src/Effects/FlyTextEffect.h"

#include "src/Common/EffectsManager.h"
#include "tests/unit/src/Effects/EffectTest.h"

#include "engine/base/Random.h"
#include "engine/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using TestSupport::cEffectScene;

namespace
{
const char* const FLY_TEXT_EFFECTS = R"(<Effects>
    <FlyTextEffect Visible="0" Enable="1" Multiplier="2" Delay="1" Range="100" SizeblerDelay="0.5"
        Sizebler="1" FadeDelay="0.5"/>
</Effects>)";

// The text rises by Range over Delay, swells to base x (1 + Sizebler) by the SizeblerDelay part of the
// flight, fades once t squared passes FadeDelay, and goes when the flight time is used up.
TEST(FlyTextEffect, RisesSwellsAndFadesByTheTableThenGoes)
{
    cEffectScene scene(250, FLY_TEXT_EFFECTS);
    cEffectsManager manager;
    cFlyTextEffect* text = manager.createEffect<cFlyTextEffect>("FlyTextEffect");
    ASSERT_NE(text, nullptr);
    text->setMultiplier(text->getMultiplier() * 1.5f); // the caller's own factor becomes the base
    text->setParent(scene.holder());
    Engine::seedRandom(7);
    const float dx = Engine::randomFloat(-20.0f, 20.0f);
    const float dy = Engine::randomFloat(-20.0f, 20.0f);
    Engine::seedRandom(7);
    text->startEffect(Engine::Vector2(100.0f, 300.0f), L"+30");
    EXPECT_EQ(text->getText(), L"+30");
    EXPECT_EQ(text->getStartPosition(), Engine::Vector2(100.0f + dx, 300.0f + dy));
    EXPECT_EQ(text->getBaseMultiplier(), 3.0f);
    EXPECT_TRUE(text->isShown());
    const float times[] = {0.25f, 0.5f, 0.75f};
    for (float t : times)
    {
        SCOPED_TRACE(t);
        scene.step(1);
        EXPECT_FLOAT_EQ(text->getPosition().y, 300.0f + dy - 100.0f * t);
        EXPECT_FLOAT_EQ(text->getPosition().x, 100.0f + dx);
        const float k = std::min(std::pow(t / 0.5f, 0.4f), 1.0f);
        EXPECT_FLOAT_EQ(text->getMultiplier(), (1.0f + k) * 3.0f);
        EXPECT_FLOAT_EQ(text->getAlpha(), 1.0f - std::max(0.0f, t * t - 0.5f));
    }
    scene.step(1);
    EXPECT_FALSE(Engine::cView::isValid(text));
}

// Each start adds its own offset of -20 to 20 pixels per axis, drawn from the engine generator.
TEST(FlyTextEffect, TheJitterStaysWithinTwentyPixelsPerAxis)
{
    cEffectScene scene(250, FLY_TEXT_EFFECTS);
    cEffectsManager manager;
    Engine::seedRandom(11);
    float lowest = 0.0f, highest = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        cFlyTextEffect* text = manager.createEffect<cFlyTextEffect>("FlyTextEffect");
        text->startEffect(Engine::Vector2(0.0f, 0.0f), L"1");
        for (float v : {text->getStartPosition().x, text->getStartPosition().y})
        {
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    EXPECT_GE(lowest, -20.0f);
    EXPECT_LE(highest, 20.0f);
    EXPECT_LT(lowest, -15.0f); // spread over the range, not stuck at one side
    EXPECT_GT(highest, 15.0f);
}

std::string sampleFont(const char* _name)
{
    std::ifstream file(std::filesystem::path(SUNSTONES_DATA_DIR) / "fonts" / _name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The whole text stays inside its area on every frame of its flight, swelling included: the design area
// by default, an axis the caller leaves empty keeping the design area's extent, and an area narrower than
// the text centring it. The path itself stays as the table gives it.
TEST(FlyTextEffect, TheWholeTextStaysInsideItsArea)
{
    const TestSupport::tDataFiles fonts = {{"fonts/score.fnt", sampleFont("score.fnt")},
                                           {"fonts/score.png", sampleFont("score.png")}};
    cEffectScene scene(50, R"(<Effects><FlyTextEffect Visible="0" Enable="1" Font="fonts/score.fnt"
        Texture="fonts/score.png" Multiplier="1" Delay="1" Range="100" SizeblerDelay="0.5" Sizebler="0.5"/></Effects>)",
                       true, fonts);
    const Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
    ASSERT_NE(graphics, nullptr);
    const Engine::Vector2 design(float(graphics->getWidth()), float(graphics->getHeight()));
    const struct
    {
        const char* name;
        Engine::Vector2 start, areaTopLeft, areaBottomRight; // the area as set; empty: not set
        Engine::Vector2 keepTopLeft, keepBottomRight;         // the area the text must keep inside
        bool centred;                                         // wider than the area: centred on it
    } cases[] = {
        {"top left corner", {0.0f, 0.0f}, {}, {}, {0.0f, 0.0f}, design, false},
        {"bottom right corner", design, {}, {}, {0.0f, 0.0f}, design, false},
        {"columns only", {200.0f, 0.0f}, {212.0f, 0.0f}, {812.0f, 0.0f}, {212.0f, 0.0f}, {812.0f, design.y}, false},
        {"narrower than the text", {100.0f, 300.0f}, {400.0f, 0.0f}, {500.0f, 0.0f}, {400.0f, 0.0f}, {500.0f, design.y},
         true},
    };
    cEffectsManager manager;
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        cFlyTextEffect* text = manager.createEffect<cFlyTextEffect>("FlyTextEffect");
        ASSERT_NE(text, nullptr);
        text->setParent(scene.holder());
        if (test.areaBottomRight.x > test.areaTopLeft.x || test.areaBottomRight.y > test.areaTopLeft.y)
            text->setArea(test.areaTopLeft, test.areaBottomRight);
        text->startEffect(test.start, L"Super combo! +9999");
        const Engine::Vector2 start = text->getStartPosition();
        for (int frame = 0; Engine::cView::isValid(text); ++frame)
        {
            SCOPED_TRACE(frame);
            Engine::Vector2 topLeft, bottomRight;
            text->getBox(topLeft, bottomRight);
            ASSERT_GT(bottomRight.x - topLeft.x, 200.0f) << "laid out in the sample font";
            EXPECT_EQ(text->getStartPosition(), start);
            if (test.centred)
                EXPECT_NEAR((topLeft.x + bottomRight.x) / 2.0f, (test.keepTopLeft.x + test.keepBottomRight.x) / 2.0f,
                            0.01f);
            else
            {
                EXPECT_GE(topLeft.x, test.keepTopLeft.x - 0.01f);
                EXPECT_LE(bottomRight.x, test.keepBottomRight.x + 0.01f);
            }
            EXPECT_GE(topLeft.y, test.keepTopLeft.y - 0.01f);
            EXPECT_LE(bottomRight.y, test.keepBottomRight.y + 0.01f);
            scene.step(1);
        }
    }
}
} // namespace
