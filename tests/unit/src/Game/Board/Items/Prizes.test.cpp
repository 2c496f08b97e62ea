// The prizes on a small board (125 ms frames): the frame table that places them, their looks and leap,
// the crystal's glints and its flight to the bar, and the key's choice of lock.
#include "src/Common/ResizeSinusTask.h"
#include "src/Game/Board/Items/FramedEffect.h"
#include "src/Game/Board/Items/LockedItem.h"
#include "src/Game/Board/Items/Prizes/CrystalPrize.h"
#include "src/Game/Board/Items/Prizes/KeyPrize.h"

#include "tests/unit/src/Game/Board/BoardScene.h"
#include "tests/unit/src/Game/Board/Items/ItemScene.h"

#include "engine/UI/Picture.h"
#include "engine/UI/PyroEffect.h"

#include <gtest/gtest.h>

#include <string>

using Engine::UInt;
using Engine::Vector2;
using ItemScene::cScene;

namespace
{
using tFramed = cFramedEffect<Engine::cPicture>;

// Builds a framed effect on the scene's board from an XML string. The effect has that board as its
// parent, so a caller declares its scene first and the effect is destroyed before it.
std::unique_ptr<tFramed> framed(cScene& _scene, const std::string& _xml)
{
    auto effect = std::make_unique<tFramed>(_scene.board);
    auto xml = BoardText::parseXML(_xml);
    effect->loadXML(xml.get());
    return effect;
}

TEST(FramedEffect, TheGroupsAreReadInOrderUntilTheFirstMissingOne)
{
    cScene scene(1, 1);
    struct sCase
    {
        const char* xml;
        size_t groups;
    };
    // The first case has no Group0, so reading stops at once with 0 groups. The second has a gap
    // at Group1, so Group2 is not reached and the count is 1. In the third, Group0 has no frames
    // but still counts, which gives 3.
    const sCase cases[] = {
        {"<E><Group1><F/></Group1></E>", 0},
        {"<E><Group0><F/><F/></Group0><Group2><F/></Group2></E>", 1},
        {"<E><Group0/><Group1><F/></Group1><Group2><F/></Group2></E>", 3},
    };
    for (const sCase& c : cases)
    {
        auto effect = framed(scene, c.xml);
        EXPECT_EQ(effect->getGroups().size(), c.groups) << c.xml;
    }

    // A frame without attributes is visible, in place, one unit deeper; a missing one is hidden at the
    // base depth.
    auto plain = framed(scene, "<E deep='10'><Group0><F/></Group0></E>");
    EXPECT_TRUE(plain->isShown());
    EXPECT_EQ(plain->getPosition(), Vector2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(plain->getDeep(), 11.0f);
    auto none = framed(scene, "<E deep='10'><Group1><F/></Group1></E>");
    EXPECT_FALSE(none->isVisible());
    EXPECT_FLOAT_EQ(none->getDeep(), 10.0f);
}

TEST(FramedEffect, OutOfRangeGroupsAndFramesFallBackToZero)
{
    cScene scene(1, 1);
    // Group 0 has three frames and group 1 has two, so frame 2 exists in one group and is out of
    // range in the other. The first frame of group 0 has no DeepOffset and takes the default of 1.
    auto effect = framed(scene, "<E position='50,50'>"
                                "<Group0><F Offset='3,-2'/><F Offset='0,0' Visible='0'/><F DeepOffset='4'/></Group0>"
                                "<Group1><F Offset='7,7'/><F Offset='8,8'/></Group1></E>");
    EXPECT_EQ(effect->getPosition(), Vector2(3.0f, -2.0f)) << "the frame placement wins over a loaded position";
    // The position set here is a base to which the current frame's offset is added: 100 + 3 = 103
    // and 100 - 2 = 98.
    effect->setPosition({100.0f, 100.0f});
    EXPECT_EQ(effect->getPosition(), Vector2(103.0f, 98.0f));
    // Frame 1 has offset 0,0, so the position returns to exactly the base. Offsets replace one
    // another and do not add up from frame to frame.
    effect->setEffectFrame(1);
    EXPECT_EQ(effect->getPosition(), Vector2(100.0f, 100.0f));
    EXPECT_FALSE(effect->isVisible());

    effect->setGroup(1); // frame 1 fits the shorter group
    EXPECT_EQ(effect->getEffectFrame(), 1u);
    EXPECT_EQ(effect->getPosition(), Vector2(108.0f, 108.0f));
    EXPECT_TRUE(effect->isVisible());
    // Group 1 has frames 0 and 1, so asking for 2 selects frame 0 and does not clamp to the last
    // frame.
    effect->setEffectFrame(2);
    EXPECT_EQ(effect->getEffectFrame(), 0u);
    effect->setGroup(2);
    EXPECT_EQ(effect->getGroup(), 0u) << "a group equal to the count is group 0";

    // Back in group 0, frame 2 exists and is accepted. Its DeepOffset of 4 takes the place of the
    // default 1, so a depth of 10 reads back as 14.
    effect->setEffectFrame(2);
    effect->setDeep(10.0f);
    EXPECT_FLOAT_EQ(effect->getDeep(), 14.0f);
    // Changing the group checks the frame again. Frame 0 of group 1 has the default depth offset,
    // so the same base of 10 now gives 11.
    effect->setGroup(1); // frame 2 is past the end of group 1
    EXPECT_EQ(effect->getEffectFrame(), 0u);
    EXPECT_FLOAT_EQ(effect->getDeep(), 11.0f);
}

// The looks differ in size, so a size check tells which one is on: 20 as loaded, 24 vertical, 22
// horizontal, 26 face. The pictures have eight frames but the groups have four, one and one, so
// the animation can run past the placement table. The leap lasts 0.5 s, which is four frames of
// 125 ms.
const char* const PRIZE = "<Prize size='20,20' frames_count='8' anim_columns='8' Offset='14,14'>"
                          "<Group0><F/><F/><F/><F Offset='1,1'/></Group0>"
                          "<Group1><F Offset='0,5'/></Group1><Group2><F Offset='0,9'/></Group2>"
                          "<Vertical size='24,24' frames_count='8' anim_columns='8'/>"
                          "<Horizontal size='22,22' frames_count='8' anim_columns='8'/>"
                          "<Face size='26,26' frames_count='8' anim_columns='8'/>"
                          "<ItemLeap Amplitude='0.5' Level='1' Time='0.5' Phi='0' Tetta='6.2832'/></Prize>";

// Makes a prize of the given class with the board as its parent, loads it and enables it. The
// tests keep the raw pointer and do not delete it.
template <class tPrize> tPrize* loadPrize(cScene& _scene, const std::string& _xml = PRIZE)
{
    auto* prize = new tPrize(_scene.board);
    auto xml = BoardText::parseXML(_xml);
    prize->loadXML(xml.get());
    prize->enable();
    return prize;
}

TEST(Prize, LooksFollowTheBallAndFramesPastTheGroupPlaceByFrameZero)
{
    cScene scene(1, 1);
    cPrize* prize = loadPrize<cPrize>(scene);
    EXPECT_NE(prize->getRenderType() & 8, 0u) << "always drawn as a prize";
    EXPECT_EQ(prize->getOffset(), Vector2(14.0f, 14.0f));
    prize->setPosition({60.0f, 60.0f});

    // The animation frame also picks the placement frame. Frame 3 of group 0 has offset 1,1, which
    // moves the prize from 60 to 61 on both axes.
    prize->setAnimFrame(3);
    EXPECT_EQ(prize->getPosition(), Vector2(61.0f, 61.0f));
    // The face uses group 2, whose one frame has offset 0,9, hence y = 69. Frame 3 does not exist
    // there, so the placement frame drops to 0 and is still 0 after the change to vertical.
    prize->makeFace();
    EXPECT_EQ(prize->getGroup(), 2u);
    EXPECT_EQ(prize->getSize(), Vector2(26.0f, 26.0f));
    EXPECT_EQ(prize->getPosition(), Vector2(60.0f, 69.0f));
    prize->makeVertical();
    EXPECT_EQ(prize->getSize(), Vector2(24.0f, 24.0f));
    EXPECT_EQ(prize->getEffectFrame(), 0u) << "the face group had one frame";
    prize->setAnimFrame(5);
    EXPECT_EQ(prize->getAnimFrame(), 5u) << "the picture shows the frame";
    EXPECT_EQ(prize->getPosition(), Vector2(60.0f, 60.0f)) << "the table places it by frame 0";
    prize->makeHorizontal();
    EXPECT_EQ(prize->getGroup(), 1u);
    EXPECT_EQ(prize->getSize(), Vector2(22.0f, 22.0f));
}

TEST(Prize, ALeapPulsesOnceAtATimeAndACloneLeapsItself)
{
    cScene scene(1, 1);
    cPrize* prototype = loadPrize<cPrize>(scene);
    std::unique_ptr<cPrize> prize(prototype->clone());
    ASSERT_NE(prize->getLeapTask(), nullptr);
    // The clone needs a leap task that controls the clone itself. A task still pointing at the
    // prototype would resize the wrong prize.
    EXPECT_EQ(prize->getLeapTask()->getControl(), prize.get());
    prize->setParent(scene.board);
    prize->show();
    prize->makeVertical();

    prize->leap();
    EXPECT_TRUE(prize->isAnimated());
    scene.step(2);
    EXPECT_NE(prize->getSize(), Vector2(24.0f, 24.0f)) << "the pulse runs on the clone";
    EXPECT_EQ(prototype->getSize(), Vector2(20.0f, 20.0f));
    prize->leap(); // ignored: one pulse at a time
    // Five frames, or 0.625 s, have now passed since the first leap, so its half second is over.
    // Had the second call restarted the pulse, it would run until 0.75 s and the prize would still
    // be animated here.
    scene.step(3);
    EXPECT_FALSE(prize->isAnimated()) << "a single pulse of half a second";
    EXPECT_EQ(prize->getSize(), Vector2(24.0f, 24.0f));
    prize->leap();
    EXPECT_TRUE(prize->isAnimated());

    // This prize is loaded without an ItemLeap element, and leap() must then be a harmless call
    // that starts nothing.
    cPrize* still = loadPrize<cPrize>(scene, "<Prize/>");
    still->leap();
    EXPECT_FALSE(still->isAnimated()) << "no ItemLeap, no leap";
}

// Effects for the crystal tests. FlyCrystal takes 0.5 s to arrive, four frames, and its presence
// makes a destroyed crystal fly before it is counted.
const char* const GLINTS = R"(<Effects>
    <CrystalFlareEffect pyro_file="Particles/test.pyro" LiveTime="0.25"/>
    <CrystalSparkleEffect pyro_file="Particles/test.pyro" LiveTime="0.25"/>
    <FlyCrystal size="20,20" MiddleSize="30,30" MoveTime="0.5" Visible="0" Enable="1"/>
</Effects>)";

TEST(CrystalPrize, GlintsKeepTheirOwnPeriodsAndStandAboveTheCrystal)
{
    cScene scene(1, 1, GLINTS);
    cCrystalPrize* prototype = loadPrize<cCrystalPrize>(
        scene, "<Prize FlareEffectDelta='1' SparkleEffectDelta='0.5'><Group0><F/></Group0></Prize>");
    prototype->hide();
    ASSERT_NE(prototype->getFlare(), nullptr);
    ASSERT_NE(prototype->getSparkle(), nullptr);
    // The cast relies on clone() making an object of the prototype's own class.
    std::unique_ptr<cCrystalPrize> crystal(static_cast<cCrystalPrize*>(prototype->clone()));
    crystal->setParent(scene.board);
    crystal->show();
    // The clone has its own flare. With a shared one, moving or starting the glint of one crystal
    // would affect the other.
    EXPECT_NE(crystal->getFlare(), prototype->getFlare());
    EXPECT_FALSE(crystal->getFlare()->isVisible());

    // The crystal's frame adds 1 to the depth, giving 11. The flare and the sparkle then stand two
    // and three units above that, so they are drawn in a fixed order.
    crystal->setDeep(10.0f);
    EXPECT_FLOAT_EQ(crystal->getDeep(), 11.0f);
    EXPECT_FLOAT_EQ(crystal->getFlare()->getDeep(), 13.0f);
    EXPECT_FLOAT_EQ(crystal->getSparkle()->getDeep(), 14.0f);
    crystal->setPosition({30.0f, 40.0f});
    EXPECT_EQ(crystal->getFlare()->getPosition(), Vector2(30.0f, 40.0f));

    // With the crystal at frame 0 throughout: the sparkle every four frames, the flare every eight.
    std::string flares, sparkles;
    for (UInt frame = 1; frame <= 16; ++frame)
    {
        // Both glints are stopped before each step, so one found running afterwards was started in
        // that very frame. Their live time of 0.25 s would otherwise carry a start over into the
        // next frame.
        crystal->getFlare()->setRunning(false);
        crystal->getSparkle()->setRunning(false);
        scene.step();
        flares += crystal->getFlare()->isRunning() ? 'F' : '.';
        sparkles += crystal->getSparkle()->isRunning() ? 'S' : '.';
    }
    // A period of 1 s is eight frames and one of 0.5 s is four. At frames 8 and 16 both are due,
    // and neither holds the other back.
    EXPECT_EQ(flares, ".......F.......F");
    EXPECT_EQ(sparkles, "...S...S...S...S");
    EXPECT_TRUE(crystal->getFlare()->isVisible());
}

// The count goes down when a crystal leaves and the level takes it when it lands: a second crystal
// destroyed while the bar waits for one gives nothing.
TEST(CrystalPrize, TwoCrystalsDestroyedInOneFrameFillOneWaitingSocket)
{
    for (const bool flying : {true, false})
    {
        SCOPED_TRACE(flying);
        // Without a FlyCrystal effect there is no flight, and the level gets the crystal inside
        // destroy().
        cScene scene(1, 1, flying ? GLINTS : "<Effects/>");
        // The level is not passed to the scene or the prizes; constructing it is enough for them
        // to find it.
        BoardScene::cFakeLevel level;
        level.crystalsLeft = 1;
        cCrystalPrize* first = loadPrize<cCrystalPrize>(scene, "<Prize/>");
        cCrystalPrize* second = loadPrize<cCrystalPrize>(scene, "<Prize/>");
        first->destroy();
        second->destroy();
        EXPECT_EQ(level.crystalsLeft, 0u);
        EXPECT_EQ(level.crystals, flying ? 0 : 1);
        // Eight frames are 1 s, twice the flight time, so a second crystal wrongly sent off would
        // also have landed by now.
        scene.step(8);
        EXPECT_EQ(level.crystals, 1) << "taken once, when the flight ends";
    }
}

/// A lock registered on the board at a cell, as the board stands its instances.
cLockedItem* lockAt(cScene& _scene, const cLockedItem& _prototype, const cItem& _target, UInt _col)
{
    return _scene.place(new cLockedItem(_prototype, _target), _col, 0);
}

const char* const KEYS = R"(<Effects>
    <FlyKey Visible="0" Enable="1" size="20,20" MiddleSize="30,30" MoveTime="0.5" FlyawayTime="0.5"/>
    <MatchKey pyro_file="Particles/test.pyro" LiveTime="0.25"/>
</Effects>)";

TEST(KeyPrize, EachKeyOpensTheNearestLockNoOtherKeyHasTaken)
{
    cScene scene(6, 1, KEYS);
    scene.rules.unblockScore[1] = 150;
    cLockedItem prototype(scene.board);
    cRollingItem target(scene.board);
    // The key starts at column 2. The lock called far, at column 0, is two cells from it, and the
    // one called near, at column 5, is three.
    cLockedItem* near = lockAt(scene, prototype, target, 5);
    cLockedItem* far = lockAt(scene, prototype, target, 0);
    cKeyPrize* key = loadPrize<cKeyPrize>(scene, "<Prize/>");
    // The qualified call runs the base control's getPosition() and bypasses any override in the
    // cell's class.
    key->setPosition(scene.cell(2, 0)->Engine::cControl::getPosition());

    // One prize object serves as three keys, since destroy() can be called on it again. The lock
    // is reserved within the call, before the key arrives, which is what turns the next key to
    // another lock.
    key->destroy();
    EXPECT_TRUE(near->isReserved() != far->isReserved());
    EXPECT_TRUE(far->isReserved()) << "two cells away beats three";
    key->destroy();
    EXPECT_TRUE(near->isReserved());
    key->destroy(); // no lock left untaken: this key flies off
    scene.step(8);
    // Two locks opened at 150 each. The third key adds no score, and the cells are filled in the
    // order in which the keys were sent.
    EXPECT_EQ(scene.rules.scores, (std::vector<Engine::Long>{150, 150}));
    ASSERT_EQ(scene.board->filled.size(), 2u);
    EXPECT_EQ(std::get<0>(scene.board->filled[0]), scene.cell(0, 0));
    EXPECT_EQ(std::get<0>(scene.board->filled[1]), scene.cell(5, 0));
}

TEST(KeyPrize, WithoutAFlyingKeyTheNearestLockOpensAtOnce)
{
    cScene scene(6, 1);
    scene.rules.unblockScore[1] = 150;
    cLockedItem prototype(scene.board);
    cRollingItem target(scene.board);
    // Columns 0 and 4 are both two cells from the key at column 2, so distance alone cannot
    // decide.
    lockAt(scene, prototype, target, 0);
    lockAt(scene, prototype, target, 4);
    cKeyPrize* key = loadPrize<cKeyPrize>(scene, "<Prize/>");
    key->setPosition(scene.cell(2, 0)->Engine::cControl::getPosition());
    key->destroy();
    // No frame is stepped after destroy(), so the lock must have opened inside that call. The
    // single entry also shows that one key opens one lock.
    ASSERT_EQ(scene.board->filled.size(), 1u);
    EXPECT_EQ(std::get<0>(scene.board->filled[0]), scene.cell(0, 0)) << "the first of two at equal distance";
    EXPECT_EQ(scene.rules.scores, std::vector<Engine::Long>{150});
}

// A crystal's item points at its crystal only when the bar agrees to show its crystal hint.
TEST(CrystalPrize, TheTipCheckLeapsTheCrystalWhenTheBarShowsItsHint)
{
    for (const bool hint : {false, true})
    {
        cScene scene(1, 1);
        BoardScene::cFakeLevel level;
        level.redminer = hint;
        auto* item = scene.put(0, 0, 0);
        // The default XML matters here: it has an ItemLeap, without which the prize could not
        // become animated even when the hint is shown.
        cPrize* prize = loadPrize<cPrize>(scene);
        prize->setParent(item);
        // The item reaches the prize through its attached control, and setPrize() marks the item
        // as carrying a crystal. Both are in place before the check runs.
        item->setAttachedControl(prize);
        item->setPrize(cBasicItem::Crystal);
        item->checkTutorialShow();
        EXPECT_EQ(prize->isAnimated(), hint);
    }
}
} // namespace
