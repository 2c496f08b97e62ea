// The comics player, its scene items and the comics module on the whole headless game: the camera and
// its easing, item timing, next and skip against the game's time scale, and the hand-over at the end.
#include "src/Comics/Comics.h"

#include "engine/base/Timer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/TextButton.h"
#include "src/Comics/ComicsModule.h"
#include "src/main/Application.h"
#include "src/Common/HeartsButton.h"
#include "src/Common/Player.h"
#include "src/Game/GameModule.h"
#include "src/MainMenu/MenuModule.h"
#include "tests/unit/src/GameData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using TestSupport::cEngineHarness;

namespace
{
// These stand directly under the root, beside the comics, so both comics and any text given to
// writeComics share them.
const char* const BUTTONS = R"(<NextButton position="900,700" size="100,40" deep="10" Visible="1" Enable="1"/>
    <SkipButton position="100,700" size="100,40" deep="10" Visible="1" Enable="1"/>
    <Fade position="512,384" size="1024,768" deep="30" color="FF000000"/>)";

/// The intro: a long scene with two stop times, a camera from (0, 0) at 1x to (100, 50) at 2x over two
/// seconds and a picture at (200, 100); then a short scene. The ending: three one-second scenes.
const char* const COMIC_1 = R"(<Comics1>
    <Scene1 TimeShowing="20">
        <Pictures><Sun position="200,100" size="40,40" Resize="1"/></Pictures>
        <StaticPictures><Sky position="512,384" size="1024,768"/></StaticPictures>
        <Texts><Title position="200,100" Multiplier="1" String="Title"/></Texts>
        <MultilineTexts><A position="512,600" size="300,40" TimeShow="5" String="a"/>
                        <B position="512,600" size="300,40" TimeShow="15" String="b"/></MultilineTexts>
        <Cameras><p1 pos="0,0" time="0" scale="1"/><p2 pos="100,50" time="2" scale="2"/></Cameras>
    </Scene1>
    <Scene2 TimeShowing="1"><Pictures><Sun position="300,300" size="40,40"/></Pictures></Scene2>
    </Comics1>)";
const char* const COMIC_2 = R"(<Comics2>
    <Scene1 TimeShowing="1"/><Scene2 TimeShowing="1"/><Scene3 TimeShowing="1"/>
    </Comics2>)";

// Works in a fixed order: SetUp writes the data, a test may overwrite it, start() boots the game
// on it, and play() or the comics module then runs a comic. Data written after start() may come
// too late to be read.
class ComicsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The game data goes first, since the comics file written last has to be the one that the
        // game finds.
        TestSupport::writeGameData(harness);
        TestSupport::allowFramesOf(harness, 0.125f);
        writeComics(std::string(COMIC_1) + COMIC_2);
    }
    // The time scale belongs to the shared timer and a test may end during a fast run, so it is
    // put back to 1 while the harness still exists.
    void TearDown() override { timer()->setTimeScale(1.0f); }
    void writeComics(const std::string& _comics)
    {
        // Replaces the whole file. A test that passes only one comic therefore leaves the other
        // one missing, which the test of a comic not found relies on.
        harness.data("Comics/Comics.xml", std::string("<Comics>") + BUTTONS + _comics + "</Comics>");
    }
    void start()
    {
        harness.start();
        // The pointer is not kept because the player registers itself; the tests reach it through
        // cPlayer::getInstance().
        new cPlayer(L"Reader");
    }
    /// A player of comic _index with its scenes, started as the module starts it.
    cComics* play(Int _index)
    {
        // The scenes must be loaded before the comic is started. The tests that go through
        // cComicsModule skip this helper and leave both steps to the module.
        auto* comics = new cComics(_index);
        comics->loadScenes();
        comics->startComics();
        return comics;
    }
    /// Steps until _done holds (at most _limit frames); false when it never did.
    template <class F> bool stepUntil(F _done, int _limit = 200)
    {
        // The condition is tested before each step, so one that already holds costs no frame, and
        // once more after the last step. A frame is an eighth of a second, so a limit of 20 allows
        // 2.5 seconds and the default of 200 allows 25.
        for (int i = 0; i < _limit; ++i)
        {
            if (_done())
                return true;
            harness.stepFrames(1);
        }
        return _done();
    }
    static cTimer* timer() { return cTimer::getInstance(); }
    static cModule* current() { return cApplication::getInstance()->getCurrentModule(); }

    // Declared as a member, so each test has a game of its own, which is destroyed only after
    // TearDown has run.
    cEngineHarness harness{TestSupport::gameOptions(125)};
};

TEST_F(ComicsTest, TheCameraEasesBetweenItsKeysAndCarriesThePictures)
{
    // Movement 0 is linear. Movement 1 fits 2t² up to the middle and its mirror after it: 0.25
    // gives 0.125 and 0.75 gives 1 - 2 × 0.25² = 0.875. Movement 2 fits 4t³ in the same way: 0.25
    // gives 0.0625. Movement 7 at 0.75 gives 1 - 4 × 0.25³ = 0.9375, so it lies on the curve of
    // movement 2.
    struct
    {
        float t;
        unsigned movement;
        float eased;
    } rows[] = {{0.25f, 0, 0.25f},  {0.25f, 1, 0.125f}, {0.75f, 1, 0.875f},   {0.5f, 0, 0.5f},
                {0.5f, 1, 0.5f},    {0.5f, 2, 0.5f},    {0.25f, 2, 0.0625f}, {0.75f, 7, 0.9375f}};
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(cComics::ease(row.t, row.movement), row.eased) << row.t << " movement " << row.movement;

    start();
    cComics* comics = play(0);
    const cComics::sScene& scene = comics->getScenes()[0];
    ASSERT_EQ(scene.cameras.size(), 3u); // the two keys and the last one at the scene's end time
    // The closing key is at 15, not at the 20 that the scene gives as TimeShowing.
    EXPECT_FLOAT_EQ(scene.cameras.back().time, 15.0f);
    ASSERT_TRUE(stepUntil([&] { return comics->getSceneTime() >= 1.0f; }));
    // An exact comparison works here because eighths of a second add up without rounding in
    // binary.
    ASSERT_EQ(comics->getSceneTime(), 1.0f);
    Vector2 camera;
    Float scale = 0.0f;
    // One second is halfway between the keys at 0 and 2, where the easing gives 0.5 for each
    // curve, so the camera is at (50, 25) with scale 1.5.
    cComics::cameraAt(scene.cameras, 1.0f, camera, scale);
    EXPECT_FLOAT_EQ(camera.x, 50.0f);
    EXPECT_FLOAT_EQ(camera.y, 25.0f);
    EXPECT_FLOAT_EQ(scale, 1.5f);
    cComics::cComicsPyroItem* sun = scene.pictures[0];
    // The position fits camera + (position - camera) × scale: 50 + (200 - 50) × 1.5 = 275 across
    // and 25 + (100 - 25) × 1.5 = 137.5 down.
    EXPECT_FLOAT_EQ(sun->getPosition().x, 275.0f);
    EXPECT_FLOAT_EQ(sun->getPosition().y, 137.5f);
    // Resize="1" in the data makes the size follow the scale: 40 × 1.5 = 60.
    EXPECT_FLOAT_EQ(sun->getSize().x, 60.0f); // resized with the camera
    EXPECT_FLOAT_EQ(scene.texts[0]->getMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(scene.staticPictures[0]->getPosition().x, 512.0f); // out of the camera's way
}

TEST_F(ComicsTest, CamerasWithoutTimeOrScaleKeepThePreviousOnesAndNoCamerasMeansTheBase)
{
    writeComics(R"(<Comics1><Scene1 TimeShowing="4"><Cameras><p1 pos="10,10" time="1" scale="3"/><p2 pos="20,20"/></Cameras></Scene1>
        <Scene2 TimeShowing="4"><Pictures><Sun position="200,100" size="40,40"/></Pictures></Scene2></Comics1>)");
    start();
    cComics* comics = play(0);
    const auto& keys = comics->getScenes()[0].cameras;
    // Two keys from the data and the closing one. The second key gives neither time nor scale, so
    // it takes 1 and 3 from the first and changes only the position.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[1].time, 1.0f);
    EXPECT_EQ(keys[1].scale, 3.0f);
    EXPECT_EQ(keys[1].position.x, 20.0f);
    const auto& plain = comics->getScenes()[1].cameras;
    // A scene without cameras still gets two keys, so cameraAt has a pair to work between; both
    // the position and the scale stay at the base.
    ASSERT_EQ(plain.size(), 2u);
    Vector2 camera;
    Float scale = 0.0f;
    cComics::cameraAt(plain, 0.5f, camera, scale);
    EXPECT_EQ(scale, 1.0f);
    EXPECT_EQ(camera.x, 0.0f);
}

TEST_F(ComicsTest, NextRunsTheSceneFastUntilEachStopTimeThenChangesTheScene)
{
    start();
    cComics* comics = play(0);
    harness.stepFrames(2);
    // The stops come from the TimeShow values of the two multiline texts, 5 and 15.
    ASSERT_EQ(comics->getStopTimes().size(), 2u);

    // The handler is static and gets no comic, so it acts on the one that is registered as the
    // current instance.
    cComics::onNextScene(nullptr); // a stop is pending: only faster
    EXPECT_EQ(timer()->getTimeScale(), 100.0f);
    EXPECT_EQ(comics->getNextScene(), 0u);
    // At 100 times the speed a frame of an eighth second is worth 12.5 seconds. From 0.25 that
    // passes the stop at 5 but not the one at 15, so one stop is left and only the first text is
    // active.
    harness.stepFrames(1);
    EXPECT_GE(comics->getSceneTime(), 5.0f);
    EXPECT_EQ(comics->getStopTimes().size(), 1u);
    EXPECT_EQ(timer()->getTimeScale(), 1.0f); // back at the stop
    EXPECT_TRUE(comics->getScenes()[0].multilineTexts[0]->isActive());
    EXPECT_FALSE(comics->getScenes()[0].multilineTexts[1]->isActive());

    // The same again for the stop at 15: one fast frame is enough, and with no stops left the
    // scene runs on at normal speed.
    cComics::onNextScene(nullptr);
    harness.stepFrames(1);
    EXPECT_TRUE(comics->getStopTimes().empty());
    EXPECT_EQ(timer()->getTimeScale(), 1.0f);
    EXPECT_TRUE(comics->getScenes()[0].multilineTexts[1]->isActive());

    // Past the scene's length: the scene changes behind the fade and the old scene's items go.
    ASSERT_TRUE(stepUntil([&] { return comics->getCurrentScene() == 1u; }, 40));
    EXPECT_FALSE(comics->isSwitching());
    EXPECT_FALSE(comics->getScenes()[0].pictures[0]->isShown());
    EXPECT_FALSE(comics->getScenes()[0].texts[0]->isEnabled());
}

TEST_F(ComicsTest, SkipAndTheLastNextEndTheComicAtNormalSpeed)
{
    start();
    cComics* comics = play(0);
    harness.stepFrames(2);
    // Skipping is tested during a fast run, since the comic must not hand its time scale on to the
    // next module.
    cComics::onNextScene(nullptr);
    ASSERT_EQ(timer()->getTimeScale(), 100.0f);
    cComics::onSkipComics(nullptr);
    EXPECT_EQ(timer()->getTimeScale(), 1.0f);
    // The comic leaves its parent at once, within the call, while the new comics state and the
    // change of module take some frames.
    EXPECT_EQ(comics->getParent(), nullptr);
    // State 1 means that the intro is over, and the game module follows; the ending sets 2 and
    // leads to the menu.
    ASSERT_TRUE(stepUntil([] { return cPlayer::getInstance()->getComicsState() == 1u; }, 20));
    EXPECT_TRUE(stepUntil([] { return current() == cGameModule::getInstance(); }, 20));
}

TEST_F(ComicsTest, NextDuringASceneChangeMovesTheTargetOnAndOnTheLastSceneEndsTheComic)
{
    cPlayer* player = nullptr;
    start();
    player = cPlayer::getInstance();
    // The ending is played by a player who has already seen the intro, so the state has to move
    // from 1 to 2.
    player->setComicsState(1);
    cComics* comics = play(1);
    harness.stepFrames(1);
    // The scenes of the ending have no multiline texts and so no stops; a click changes the scene
    // instead of speeding it up.
    cComics::onNextScene(nullptr); // no stops: the next scene
    EXPECT_TRUE(comics->isSwitching());
    cComics::onNextScene(nullptr); // and one further
    // The second click arrives while the change to scene 1 is under way and moves its target to 2.
    // Scene 1 is passed over, and one change ends on scene 2.
    EXPECT_EQ(comics->getNextScene(), 2u);
    ASSERT_TRUE(stepUntil([&] { return !comics->isSwitching(); }, 20));
    EXPECT_EQ(comics->getCurrentScene(), 2u);
    cComics::onNextScene(nullptr); // the last scene without stops: the end
    ASSERT_TRUE(stepUntil([&] { return player->getComicsState() == 2u; }, 20));
    EXPECT_TRUE(stepUntil([] { return current() == cMenuModule::getInstance(); }, 20));
}

TEST_F(ComicsTest, SceneItemsFadeInStayAndFadeOutOnTheirOwnTimes)
{
    harness.data("Comics/Items.xml", R"(<Items>
        <A TimeShow="0" SpeedShowing="2"/>
        <B TimeShow="1.5" SpeedShowing="2"/>
        <C TimeShowing="0.5"/>
        <D TimeShowing="0.5" SpeedHiding="2"/>
        <E TimeShowing="0.5" SpeedHiding="-2"/>
        <F/>
        <Text TimeShow="3" TimeShowing="1" SpeedShowing="2"/>
        <Pyro position="100,100" size="10,10"><Effects><Glow EffectOffset="10,0"/></Effects></Pyro>
    </Items>)");
    start();
    iXML* items = cResourceManager::getInstance()->getXML("Comics/Items.xml");
    // Reads the named node into the given item and returns the item, so that it can be created and
    // loaded in one expression. The caller owns the item and deletes it.
    auto load = [items](const char* _name, auto* _item) {
        iXML* node = nullptr;
        items->get(_name, node);
        _item->loadXML(node);
        return _item;
    };
    struct sRow
    {
        const char* name;
        int frames;       // eighth seconds after coming into view
        float alpha;      // then
        bool shown;
    };
    // A has TimeShow 0 and is opaque at once in spite of its speed. B fades in from the moment it
    // comes into view: 2 frames are 0.25 s, times speed 2 gives 0.5. C has no hiding speed and
    // vanishes once its 0.5 s are past, still opaque at 4 frames and gone at 5. D fades instead:
    // at 0.75 s it has lost 0.25 × 2 = 0.5. E shows that the sign of the speed does not matter,
    // and F, with no times, stays.
    const sRow rows[] = {
        {"A", 0, 1.0f, true},  {"B", 0, 0.0f, true},  {"B", 2, 0.5f, true},   {"B", 4, 1.0f, true},
        {"C", 4, 1.0f, true},  {"C", 5, 0.0f, false}, {"D", 6, 0.5f, true},   {"D", 8, 0.0f, false},
        {"E", 6, 0.5f, true},  {"F", 40, 1.0f, true},
    };
    for (const sRow& row : rows)
    {
        SCOPED_TRACE(std::string(row.name) + " after " + std::to_string(row.frames));
        auto* item = load(row.name, new cComics::cStaticPicture(nullptr));
        // The times of an item count from this call, not from its creation or loading, so each row
        // starts at zero.
        item->comeIntoView();
        harness.stepFrames(UInt(row.frames));
        EXPECT_NEAR(item->getAlpha(), row.alpha, 1e-5f);
        EXPECT_EQ(item->isShown(), row.shown);
        delete item;
    }
    // This kind of text does not take its times from the data: 3 and 1 are given, and both stay 0.
    auto* text = load("Text", new cComics::cComicsText(nullptr));
    EXPECT_EQ(text->getTimeShow(), 0.0f);
    EXPECT_EQ(text->getTimeShowing(), 0.0f);
    delete text;

    auto* pyro = load("Pyro", new cComics::cComicsPyroItem(nullptr));
    ASSERT_EQ(pyro->getEffects().size(), 1u);
    // The scale applies to the offset of the effect: 200 + 10 × 2 = 220 across, while the zero
    // offset down leaves 50. The scale is set first, so the new position is worked out with it.
    pyro->setEffectsScale(2.0f);
    pyro->setPosition(Vector2(200.0f, 50.0f));
    EXPECT_FLOAT_EQ(pyro->getEffects()[0].effect->getPosition().x, 220.0f);
    EXPECT_FLOAT_EQ(pyro->getEffects()[0].effect->getPosition().y, 50.0f);
    delete pyro;
}

TEST_F(ComicsTest, TheIntroInItsModuleLeadsToTheFirstLevelAndTheModuleDropsThePlayer)
{
    start();
    // The comic registers itself as the instance, and the module picks it up from there when it
    // starts.
    new cComics(0);
    cApplication::getInstance()->startModule(cComicsModule::getInstance());
    ASSERT_TRUE(stepUntil([] { return cComicsModule::getInstance()->getStatus() == MODULE_RUNNING; }, 40));
    cComics* comics = cComics::getInstance();
    // The test has not loaded the scenes, so finding two shows that the module did.
    ASSERT_EQ(comics->getScenes().size(), 2u);
    EXPECT_TRUE(comics->isShown());
    EXPECT_TRUE(comics->getNextButton()->isShown());
    cComics::onNextScene(nullptr);
    cComics::onNextScene(nullptr);
    ASSERT_TRUE(stepUntil([] { return cPlayer::getInstance()->getComicsState() == 1u; }));
    EXPECT_TRUE(stepUntil([] { return current() == cGameModule::getInstance(); }, 20));
    // The module deletes the comic after the hand-over, so the local pointer must not be used from
    // here on.
    ASSERT_TRUE(stepUntil([] { return cComics::getInstance() == nullptr; }, 20));
    EXPECT_EQ(timer()->getTimeScale(), 1.0f);
    // The lives button made only to take the life goes again; the level's own has a parent.
    const cHeartsButton* hearts = cHeartsButton::getInstance();
    EXPECT_TRUE(!hearts || hearts->getParent() != nullptr);
}

TEST_F(ComicsTest, LeavingTheModuleDuringAFastRunLeavesTheGameAtNormalSpeed)
{
    start();
    new cComics(0);
    cApplication::getInstance()->startModule(cComicsModule::getInstance());
    ASSERT_TRUE(stepUntil([] { return cComicsModule::getInstance()->getStatus() == MODULE_RUNNING; }, 40));
    cComics::onNextScene(nullptr);
    // Makes sure that the run really is fast; without this the check at the end could pass for
    // nothing.
    ASSERT_EQ(timer()->getTimeScale(), 100.0f);
    cApplication::getInstance()->startModule(cMenuModule::getInstance());
    // No frame is stepped in between, so the speed has to be normal as soon as the change of
    // module is requested.
    EXPECT_EQ(timer()->getTimeScale(), 1.0f);
}

TEST_F(ComicsTest, AComicThatIsNotFoundEndsAtOnceAndTheNextComicStillPlays)
{
    writeComics(COMIC_2); // no intro
    start();
    auto* intro = new cComics(0);
    ASSERT_FALSE(intro->isFound());
    // A comic without data has no scene to play but must still set the state and start the next
    // module, or the player would be stuck before the first level.
    intro->finishComics(); // as the main menu does
    EXPECT_EQ(cPlayer::getInstance()->getComicsState(), 1u);
    EXPECT_TRUE(stepUntil([] { return current() == cGameModule::getInstance(); }, 20));
    // The deletion is not immediate; the extra frame gives it time before the instance is checked.
    harness.stepFrames(1);
    ASSERT_EQ(cComics::getInstance(), nullptr); // gone, so the ending can be made
    auto* ending = new cComics(1);
    EXPECT_TRUE(ending->isFound());
    cApplication::getInstance()->startModule(cComicsModule::getInstance());
    ASSERT_TRUE(stepUntil([] { return cComicsModule::getInstance()->getStatus() == MODULE_RUNNING; }, 40));
    EXPECT_TRUE(ending->isShown());
    // Nobody clicks here: the three scenes of one second each run out by themselves well within
    // the default limit of 25 seconds.
    ASSERT_TRUE(stepUntil([] { return cPlayer::getInstance()->getComicsState() == 2u; }));
    EXPECT_TRUE(stepUntil([] { return current() == cMenuModule::getInstance(); }, 20));
}

// The module may be started before a comic exists. It must reach the running state all the same
// and must not create a comic itself.
TEST_F(ComicsTest, TheModuleWithoutAPlayerRunsWithNothingOnScreen)
{
    start();
    cApplication::getInstance()->startModule(cComicsModule::getInstance());
    EXPECT_TRUE(stepUntil([] { return cComicsModule::getInstance()->getStatus() == MODULE_RUNNING; }, 40));
    EXPECT_EQ(cComics::getInstance(), nullptr);
}

// The sample comics of the game's own data read whole: each has scenes with pictures, texts and cameras.
TEST(SampleComics, BothComicsReadTheirScenes)
{
    // A harness of its own and not the fixture, because SetUp there would write the small test
    // comics in place of the sample data.
    cEngineHarness harness;
    TestSupport::copySampleData(harness, {"Comics", "Particles", "fonts", "UI/Art"});
    harness.start();
    for (Int index : {0, 1})
    {
        SCOPED_TRACE(index);
        cComics* comics = nullptr;
        // The engine throws cString, which GoogleTest could report only as an unknown exception;
        // caught here, its text appears in the failure.
        try
        {
            comics = new cComics(index);
            comics->loadScenes();
        }
        catch (const cString& _error)
        {
            FAIL() << _error;
        }
        ASSERT_TRUE(comics->isFound());
        ASSERT_GE(comics->getScenes().size(), 2u);
        // Totals over the whole comic, since a single scene may lack one of these kinds. Times,
        // cameras and multiline texts are instead required of each scene.
        UInt pictures = 0, effects = 0, texts = 0;
        for (const cComics::sScene& scene : comics->getScenes())
        {
            EXPECT_GT(scene.duration, 0.0f);
            EXPECT_GE(scene.cameras.size(), 2u);
            EXPECT_FALSE(scene.multilineTexts.empty());
            for (const auto* picture : scene.pictures)
                effects += UInt(picture->getEffects().size());
            // Both kinds of picture are counted together, but effects come only from the moving
            // ones.
            pictures += UInt(scene.pictures.size() + scene.staticPictures.size());
            texts += UInt(scene.texts.size());
        }
        EXPECT_GT(pictures, 0u);
        EXPECT_GT(effects, 0u);
        EXPECT_GT(texts, 0u);
        // One comic can be the instance at a time, so this one must go before the next index is
        // tried.
        delete comics;
    }
}

TEST_F(ComicsTest, AComicWithoutScenesIsRefusedNamingTheFile)
{
    writeComics("<Comics1/>");
    start();
    auto* comics = new cComics(0);
    try
    {
        comics->loadScenes();
        // A non-fatal failure, unlike FAIL, does not return from the test, so the comic is still
        // deleted at the end.
        ADD_FAILURE() << "no error";
    }
    catch (const cString& _error)
    {
        // The message must hold both the file and the reason, so that whoever edits the data can
        // find the fault. Only these parts are looked for, and the wording around them is free.
        EXPECT_NE(std::string(_error.c_str()).find("Comics/Comics.xml"), std::string::npos);
        EXPECT_NE(std::string(_error.c_str()).find("Comics scenes not found"), std::string::npos);
    }
    delete comics;
}
} // namespace
