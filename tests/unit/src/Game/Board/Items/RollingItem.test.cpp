// The rolling ball: its maths as tables, then an item rolling, being dragged and turning back to its
// front on the headless engine (125 ms frames).
#include "src/Game/Board/Items/RollingItem.h"

#include "src/Game/Board/Items/Prizes/Prize.h"
#include "tests/unit/src/Game/Board/Items/ItemScene.h"

#include <gtest/gtest.h>

#include <string>

using Engine::Float;
using Engine::Vector2;
using ItemScene::cScene;
using Rolling::eAxis;

namespace
{
TEST(RollingMath, TheDominantAxisPicksTheFaceAndTheSignedTurn)
{
    struct sCase
    {
        Vector2 delta;
        eAxis axis;
        Float roll;
    };
    const sCase cases[] = {
        {{3.0f, 1.0f}, eAxis::Horizontal, 3.0f}, {{-1.0f, -4.0f}, eAxis::Vertical, -4.0f},
        {{2.0f, 2.0f}, eAxis::None, 0.0f},       {{0.0f, 0.0f}, eAxis::None, 0.0f},
        {{-5.0f, 4.0f}, eAxis::Horizontal, -5.0f}, {{0.0f, 7.0f}, eAxis::Vertical, 7.0f},
    };
    for (const sCase& c : cases)
    {
        const Rolling::sRoll roll = Rolling::rollOf(c.delta);
        EXPECT_EQ(roll.axis, c.axis) << c.delta.x << "," << c.delta.y;
        EXPECT_FLOAT_EQ(roll.roll, c.roll) << c.delta.x << "," << c.delta.y;
    }
}

TEST(RollingMath, ADragIsCutToWholeFramesAndKeepsItsDirection)
{
    // anim_length 10 over 8 frames: one frame is 1.25 units of travel.
    struct sCase
    {
        Vector2 delta;
        bool moves;
        Vector2 move;
    };
    const sCase cases[] = {
        {{1.0f, 0.0f}, false, {}},                 // less than a frame
        {{2.6f, 0.0f}, true, {2.51f, 0.0f}},       // two frames
        {{2.6f, 1.3f}, true, {2.51f, 1.255f}},     // keeps the slope
        {{0.5f, 3.9f}, true, {0.5f * 3.76f / 3.9f, 3.76f}},
        {{-2.6f, 0.0f}, true, {-2.49f, 0.0f}},     // backwards: the nudge still goes forwards
        {{2.0f, 2.0f}, false, {}},                 // an exact diagonal turns nothing
    };
    for (const sCase& c : cases)
    {
        const Rolling::sDragStep step = Rolling::cutDrag(c.delta, Rolling::rollOf(c.delta).roll, 10.0f, 8);
        EXPECT_EQ(step.moves, c.moves) << c.delta.x << "," << c.delta.y;
        EXPECT_NEAR(step.move.x, c.move.x, 1e-4f) << c.delta.x << "," << c.delta.y;
        EXPECT_NEAR(step.move.y, c.move.y, 1e-4f) << c.delta.x << "," << c.delta.y;
    }
    EXPECT_FALSE(Rolling::cutDrag({5.0f, 0.0f}, 5.0f, 10.0f, 0).moves);
}

TEST(RollingMath, TheFrontComesBackTheNearerWay)
{
    EXPECT_FLOAT_EQ(Rolling::restoreSpeed(6.0f, 10.0f, 0.5f), 20.0f);
    EXPECT_FLOAT_EQ(Rolling::restoreSpeed(5.0f, 10.0f, 0.5f), 20.0f);
    EXPECT_FLOAT_EQ(Rolling::restoreSpeed(4.0f, 10.0f, 0.5f), -20.0f);
    EXPECT_FLOAT_EQ(Rolling::restoreSpeed(4.0f, 10.0f, 0.0f), 0.0f);
}

/// A ball of circumference 10 (diameter 10/pi) whose faces have 8 frames, resting in a cell.
cRollingItem* putBall(cScene& _scene, Engine::UInt _col, Engine::UInt _row)
{
    auto xml = BoardText::parseXML("<Item diameter='3.1830989' RestoreFrontTime='1'>"
                                   "<Horizontal frames_count='8' anim_columns='8' size='60,60'/>"
                                   "<Vertical frames_count='8' anim_rows='8' size='60,60'/></Item>");
    auto* item = new cRollingItem(_scene.board);
    item->loadXML(xml.get());
    return _scene.place(item, _col, _row);
}

TEST(RollingItem, MovesTurnTheBallAlongTheDominantAxis)
{
    cScene scene(2, 2);
    cRollingItem* ball = putBall(scene, 0, 1);
    EXPECT_NEAR(ball->getHorizontalState().state.anim_length, 10.0f, 1e-4f);
    EXPECT_TRUE(ball->getVerticalState().state.anim_loop);
    EXPECT_FLOAT_EQ(ball->getRestoreFrontTime(), 1.0f);

    const Vector2 start = ball->getPosition();
    ball->setPosition(start + Vector2(3.0f, 1.0f));
    EXPECT_EQ(ball->anim_rows, 1u);
    EXPECT_FLOAT_EQ(ball->getAnimPosition(), 3.0f);
    ball->setPosition(ball->getPosition() + Vector2(-1.0f, -4.0f));
    EXPECT_EQ(ball->anim_rows, 8u) << "vertical face";
    EXPECT_FLOAT_EQ(ball->getAnimPosition(), -4.0f) << "a new face starts from 0";
    const Float turned = ball->getAnimPosition();
    ball->setPosition(ball->getPosition() + Vector2(2.0f, 2.0f));
    EXPECT_FLOAT_EQ(ball->getAnimPosition(), turned);
    EXPECT_EQ(ball->anim_rows, 8u);
    EXPECT_FLOAT_EQ(ball->getPosition().x, start.x + 4.0f);

    ball->setDragging(true);
    const Vector2 before = ball->getPosition();
    ball->setPosition(before + Vector2(1.0f, 0.0f));
    EXPECT_EQ(ball->getPosition().x, before.x) << "a drag under one frame does not move";
    ball->setPosition(before + Vector2(2.6f, 1.3f));
    EXPECT_NEAR(ball->getPosition().x, before.x + 2.51f, 1e-4f);
    EXPECT_NEAR(ball->getPosition().y, before.y + 1.255f, 1e-4f);
    ball->setDragging(false);

    ball->disable();
    const Float kept = ball->getAnimPosition();
    ball->setPosition(ball->getPosition() + Vector2(5.0f, 0.0f));
    EXPECT_FLOAT_EQ(ball->getAnimPosition(), kept) << "a disabled ball slides";
}

TEST(RollingItem, TheFrontComesBackWithinHalfTheRestoreTime)
{
    // Restore time 1 s over a 10-unit loop: 10 units a second, 1.25 a frame.
    for (const Float start : {6.0f, 4.0f})
    {
        cScene scene(2, 2);
        cRollingItem* ball = putBall(scene, 0, 1);
        ball->makeHorizontal();
        ball->setAnimPosition(start);
        ball->restoreFront();
        EXPECT_FALSE(ball->isFrontRestored());
        int frames = 0;
        while (!ball->isFrontRestored() && frames < 20)
        {
            scene.step();
            ++frames;
        }
        EXPECT_TRUE(ball->isFront()) << start;
        EXPECT_LE(frames, 4) << start << ": within 0.5 s";
        EXPECT_GE(frames, 3) << start << ": not before 0.4 s of turning";
    }
}

TEST(RollingItem, ABallAtItsFrontRestoresAtOnceAndACopyKeepsTheRollingFields)
{
    cScene scene(2, 2);
    cRollingItem* ball = putBall(scene, 0, 1);
    ball->makeHorizontal();
    ball->setAnimPosition(0.5f);
    ball->restoreFront();
    EXPECT_TRUE(ball->isFrontRestored());

    ball->setDragging(true);
    ball->setRollOnMove(false);
    std::unique_ptr<cItem> copy(ball->clone());
    auto* rolling = dynamic_cast<cRollingItem*>(copy.get());
    ASSERT_NE(rolling, nullptr);
    EXPECT_TRUE(rolling->isDragging());
    EXPECT_FALSE(rolling->isRollOnMove());
    EXPECT_NEAR(rolling->getHorizontalState().state.anim_length, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rolling->getDiameter(), ball->getDiameter());
}
// A restore time of 0 or less in the item file: the board's ball turns back at once, and a swap with it
// ends. The swap turns each ball by 60 units, which leaves a ball of circumference 100 off its front
// (frame 4 one way, 3 the other).
TEST(RollingItem, ARestoreTimeOfZeroOrLessTurnsAtOnceAndTheSwapEnds)
{
    for (const char* time : {"0", "-1"})
    {
        SCOPED_TRACE(time);
        const std::string file = std::string("<Item diameter='31.830989' RestoreFrontTime='") + time +
                                 "'><Horizontal frames_count='8' anim_columns='8' size='60,60'/>"
                                 "<Vertical frames_count='8' anim_rows='8' size='60,60'/></Item>";
        cScene scene(2, 1, "<Effects/>", ItemScene::NO_SPECIALS, {{"Game/Board/Items/item00.xml", file}});
        const cItem* prototype = scene.board->getItemPrototype(0, 0);
        ASSERT_NE(prototype, nullptr);
        auto* a = scene.place(dynamic_cast<cRollingItem*>(prototype->clone()), 0, 0);
        auto* b = scene.place(dynamic_cast<cRollingItem*>(prototype->clone()), 1, 0);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_FLOAT_EQ(a->getRestoreFrontTime(), std::stof(time)) << "the file's time is read";

        ASSERT_TRUE(a->interchange(*b));
        int frames = 0;
        while ((a->getInterchanged() != 0 || b->getInterchanged() != 0) && frames < 40)
        {
            scene.step(1, true);
            ++frames;
        }
        EXPECT_EQ(a->getInterchanged(), 0u);
        EXPECT_EQ(b->getInterchanged(), 0u);
        scene.step(4);
        EXPECT_EQ(scene.cell(0, 0)->getItem(), a) << "back where it started";
        EXPECT_TRUE(a->isFront());
        EXPECT_TRUE(b->isFront());
        EXPECT_TRUE(a->isFrontRestored());
        EXPECT_TRUE(a->isInterchangeable()) << "the ball can be swapped again";
    }
}

/// A ball with a face of 8 frames whose eyes open and close in four frames of 125 ms.
class cEyedBall : public cRollingItem
{
public:
    explicit cEyedBall(Engine::cView* _parent) : cRollingItem(_parent) { m_eyesAnimationTime = 0.5f; }
};

// The prize riding on a ball shows the ball's frame whichever way the frame moves: the eyes opening (a
// shake opens them too), the eyes closing back to the first frame, and the roll.
TEST(RollingItem, ThePrizeFollowsTheBallsFrameThroughTheEyesTheShakeAndTheRoll)
{
    cScene scene(2, 2);
    auto xml = BoardText::parseXML("<Item diameter='3.1830989'><Face frames_count='8' anim_columns='8' size='60,60'/>"
                                   "<Horizontal frames_count='8' anim_columns='8' size='60,60'/>"
                                   "<Vertical frames_count='8' anim_rows='8' size='60,60'/></Item>");
    auto* ball = new cEyedBall(scene.board);
    ball->loadXML(xml.get());
    scene.place(ball, 0, 1);
    auto* prize = new cPrize(ball);
    auto prizeXml = BoardText::parseXML("<Prize size='20,20' frames_count='8' anim_columns='8'><Group0><F/></Group0>"
                                        "<Face size='20,20' frames_count='8' anim_columns='8'/>"
                                        "<Horizontal size='20,20' frames_count='8' anim_columns='8'/></Prize>");
    prize->loadXML(prizeXml.get());
    ball->setAttachedControl(prize);

    // Steps until the eyes are still, checking the prize's frame after every frame; the frames the ball showed.
    auto follow = [&](const char* _what)
    {
        std::set<Engine::UInt> frames;
        for (int i = 0; i < 8 && (i == 0 || ball->isEyesOpening() != ball->isEyesOpened()); ++i)
        {
            scene.step();
            frames.insert(ball->getAnimFrame());
            EXPECT_EQ(prize->getAnimFrame(), ball->getAnimFrame()) << _what << ", frame " << i;
        }
        return frames;
    };
    ball->openEyes();
    EXPECT_GT(follow("opening").size(), 2u) << "the eyes run through the frames";
    ball->closeEyes();
    follow("closing");
    EXPECT_EQ(ball->getAnimFrame(), 0u);
    EXPECT_EQ(prize->getAnimFrame(), 0u) << "the prize closes its eyes with the ball";

    ball->shake(Vector2(4.0f, 0.0f), 0.25f, 0.0f);
    follow("shaking");
    EXPECT_EQ(prize->getAnimFrame(), ball->getAnimFrame());
    scene.step(4); // the shake ends

    ball->setPosition(ball->getPosition() + Vector2(3.0f, 0.0f));
    EXPECT_NE(ball->getAnimFrame(), 0u);
    EXPECT_EQ(prize->getAnimFrame(), ball->getAnimFrame()) << "rolling";
}

} // namespace
