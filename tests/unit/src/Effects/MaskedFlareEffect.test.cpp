#include "src/Effects/MaskedFlareEffect.h"

#include "tests/unit/src/Effects/EffectTest.h"

#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Scavenger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

using TestSupport::cEffectScene;

namespace
{
/// A flare effect loaded from the element of _tag in "UI/Flares.xml".
cMaskedFlareEffect* loadFlare(cEffectScene& _scene, const char* _tag)
{
    auto* effect = new cMaskedFlareEffect(_scene.holder());
    Engine::iXML* element = nullptr;
    Engine::cResourceManager::getInstance()->getXML("UI/Flares.xml")->get(_tag, element);
    effect->loadXML(element);
    effect->show();
    effect->enable();
    return effect;
}

/// The sweeps under way or resting: the effect's children but its template.
std::vector<cMaskedFlareEffect::tFlare*> sweeps(cMaskedFlareEffect* _effect)
{
    std::vector<cMaskedFlareEffect::tFlare*> found;
    for (Engine::cView* child : _effect->getChildren())
        if (child != _effect->getFlare() && !Engine::getDeferredDeletions().count(child))
            found.push_back(static_cast<cMaskedFlareEffect::tFlare*>(child));
    return found;
}

const TestSupport::tDataFiles FLARES = {{"UI/Flares.xml", R"(<Flares>
    <Moving Play="1" Period="1" StartPosition="0,0" EndPosition="100,0" Speed="200"><Flare alpha="0.5"/></Moving>
    <Middle Play="1" Period="10" StartAlpha="0.2" MiddleAlpha="1" FinishAlpha="0" AlphaSpeed="4"/>
    <Straight Play="1" Period="10" StartAlpha="0" MiddleAlpha="0" FinishAlpha="1" AlphaSpeed="2"/>
    <Still Play="1" Period="0.5" StartDelay="0.5"/>
    <Stuck Play="1" Period="0.5" StartAlpha="0" MiddleAlpha="1" FinishAlpha="1" AlphaSpeed="4"/>
    <NoSpeed Play="1" Period="0.5" StartAlpha="0.3" MiddleAlpha="1" FinishAlpha="0"/>
</Flares>)"}};

// Sweeps start on the first frame with time and then a period after the frame that started the last;
// a moving sweep runs from the start to the end position and goes when it arrives.
TEST(MaskedFlareEffect, MovingSweepsComeEveryPeriodAndGoOnArrival)
{
    cEffectScene scene(250, "<Effects/>", true, FLARES);
    cMaskedFlareEffect* effect = loadFlare(scene, "Moving");
    EXPECT_FALSE(effect->getFlare()->isVisible());
    std::vector<int> sweepFrames;
    for (int frame = 1; frame <= 11; ++frame)
    {
        scene.step(1);
        for (cMaskedFlareEffect::tFlare* sweep : sweeps(effect))
            if (sweep->getPosition().x == 0.0f)
            {
                sweepFrames.push_back(frame);
                EXPECT_EQ(sweep->getAlpha(), 0.5f); // a moving sweep keeps its picture's alpha
                EXPECT_TRUE(sweep->isShown());
            }
    }
    EXPECT_EQ(sweepFrames, (std::vector<int>{1, 6, 11}));
    scene.step(1);
    ASSERT_EQ(sweeps(effect).size(), 1u);
    EXPECT_EQ(sweeps(effect).front()->getPosition().x, 50.0f);
    scene.step(1);
    EXPECT_TRUE(sweeps(effect).empty());
}

struct sFadeCase
{
    const char* tag;
    std::vector<float> alphas; // after each frame of a quarter second
    bool goes;                 // the sweep ends by itself
};

// A sweep in place fades to the middle alpha at half the alpha speed and on to the finish alpha at half
// of it again, or straight to the finish at the full speed when the middle is the start.
TEST(MaskedFlareEffect, SweepsInPlaceFadeThroughTheirAlphas)
{
    const sFadeCase cases[] = {
        {"Middle", {0.2f, 0.7f, 1.0f, 0.5f}, true},
        {"Straight", {0.0f, 0.5f}, true},
        {"NoSpeed", {0.3f, 0.3f, 0.3f}, false},
    };
    for (const sFadeCase& c : cases)
    {
        SCOPED_TRACE(c.tag);
        cEffectScene scene(250, "<Effects/>", true, FLARES);
        cMaskedFlareEffect* effect = loadFlare(scene, c.tag);
        for (float alpha : c.alphas)
        {
            scene.step(1);
            ASSERT_EQ(sweeps(effect).size(), 1u);
            EXPECT_NEAR(sweeps(effect).front()->getAlpha(), alpha, 1e-5f);
        }
        scene.step(1);
        EXPECT_EQ(sweeps(effect).empty(), c.goes);
    }
}

// A sweep with nothing left to animate stays shown; each later one that comes to rest takes its place,
// so at most one stays however long the effect plays.
TEST(MaskedFlareEffect, SweepsThatComeToRestLeaveAtMostOneCopy)
{
    for (const char* tag : {"Still", "Stuck", "NoSpeed"})
    {
        SCOPED_TRACE(tag);
        cEffectScene scene(250, "<Effects/>", true, FLARES);
        cMaskedFlareEffect* effect = loadFlare(scene, tag);
        scene.step(42);
        const auto resting = sweeps(effect);
        ASSERT_EQ(resting.size(), 1u);
        EXPECT_TRUE(resting.front()->isShown());
    }
}

// Stopping and playing again waits the start delay anew; moving the effect moves the path of later
// sweeps; a copy keeps the playing state and countdown, with its own template.
TEST(MaskedFlareEffect, ReplayMovesAndCopies)
{
    cEffectScene scene(250, "<Effects/>", true, FLARES);
    cMaskedFlareEffect* effect = loadFlare(scene, "Still");
    scene.step(3); // first sweep on frame 3 (0.5 s of delay, then below 0)
    effect->stopEffect();
    scene.step(4);
    effect->playEffect();
    EXPECT_EQ(effect->getCountdown(), 0.5f);

    cMaskedFlareEffect* moving = loadFlare(scene, "Moving");
    scene.step(2);
    moving->setPosition(Engine::Vector2(10.0f, 20.0f));
    ASSERT_EQ(sweeps(moving).size(), 1u);
    EXPECT_EQ(sweeps(moving).front()->getPosition(), Engine::Vector2(60.0f, 20.0f)); // shifted with the effect
    scene.step(4);
    const auto later = sweeps(moving);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later.front()->getPosition(), Engine::Vector2(10.0f, 20.0f)); // the shifted path

    auto* copy = new cMaskedFlareEffect(*moving);
    EXPECT_TRUE(copy->isPlaying());
    EXPECT_EQ(copy->getCountdown(), moving->getCountdown());
    EXPECT_NE(copy->getFlare(), moving->getFlare());
    EXPECT_EQ(copy->getFlare()->getParent(), copy);
}

// The title's two glints in the sample menu: the first sweeps across the word after its delay, the second
// swells over the word's end later; the effects' own pictures stay clear.
TEST(MaskedFlareEffect, TheSampleMenuTitleGlintsSweepAndSwell)
{
    std::ifstream file(std::filesystem::path(SUNSTONES_SOURCE_DIR) / "data/MainMenu/MainMenu.xml", std::ios::binary);
    std::ostringstream menu;
    menu << file.rdbuf();
    cEffectScene scene(250, "<Effects/>", true, {{"UI/Flares.xml", menu.str()}});
    cMaskedFlareEffect* sweep = loadFlare(scene, "LogoBremmitFlareEffect");
    cMaskedFlareEffect* swell = loadFlare(scene, "LogoVorrelsFlareEffect");
    EXPECT_EQ(sweep->getColor().a, 0.0f);
    EXPECT_EQ(swell->getColor().a, 0.0f);
    scene.step(8); // two seconds: the sweep is under way, the swell still waits
    ASSERT_EQ(sweeps(sweep).size(), 1u);
    const Engine::Vector2 along = sweeps(sweep).front()->getPosition();
    EXPECT_GT(along.x, 320.0f);
    EXPECT_LT(along.x, 704.0f);
    EXPECT_EQ(along.y, 120.0f);
    EXPECT_TRUE(sweeps(swell).empty());
    scene.step(16); // six seconds: the sweep has arrived, the swell shows
    EXPECT_TRUE(sweeps(sweep).empty());
    ASSERT_EQ(sweeps(swell).size(), 1u);
    EXPECT_GT(sweeps(swell).front()->getAlpha(), 0.0f);
}
} // namespace
