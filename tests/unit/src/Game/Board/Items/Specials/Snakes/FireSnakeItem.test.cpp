// The fire snake on a small board (125 ms frames, steps of 0.5 s): the head's turns, its steps onto the
// chain, the body it leaves and takes back, the match and the ends without one.
#include "src/Game/Board/Items/Specials/Snakes/FireSnakeItem.h"

#include "src/Game/Board/Matches/DragonMatch.h"

#include "tests/unit/src/Game/Board/BoardText.h"
#include "tests/unit/src/Game/Board/Items/Specials/Snakes/SnakeScene.h"

#include "engine/UI/PyroEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::UInt;
using SnakeScene::cSnakeScene;

namespace
{
// Fixture for one fire snake at (0, 0), with the board size taken from the text rows. The snake
// gets its settings from a small XML node: EatTime 0.5 makes a step of the head last four frames
// of 0.125 s, and the direction is the one the head starts with, where 3 is +x.
struct sFire : cSnakeScene
{
    explicit sFire(const std::vector<std::string>& _rows, const std::string& _effects = SnakeScene::snakeEffects(),
                   Engine::Bool _matches = true, const std::string& _direction = "3")
        : cSnakeScene(UInt(_rows[0].size() + 1) / 2, UInt(_rows.size()), _effects, _matches)
    {
        snake = fillWithSnake<cFireSnakeItem>(_rows, 4);
        auto xml = BoardText::parseXML("<Item EatTime='0.5' InitEatDirection='" + _direction + "'/>");
        snake->loadXML(xml.get());
        // The qualified call takes the position from cControl itself, whatever the cell's own
        // class declares under that name.
        snake->setPositionPlain(cell(0, 0)->Engine::cControl::getPosition());
        snake->show();
        snake->enable();
    }
    /// Press on the snake, drag the cursor through the cells in one go and let the head crawl.
    void drag(const std::vector<std::pair<UInt, UInt>>& _cells, UInt _frames)
    {
        cursorAt(0, 0);
        snake->clicked();
        step();
        for (const auto& [c, r] : _cells)
        {
            // The cursor stays one frame on each cell, less than the four frames of a step, so the
            // chain is drawn ahead of the head. The frames passed in must then cover the crawl:
            // about four for each cell, plus some slack.
            cursorAt(c, r);
            step();
        }
        step(_frames);
    }
    cFireSnakeItem* snake = nullptr;
};

TEST(FireSnakeItem, TurningDrawsQuarterTurnsByAngleAndReversalsByTheMirror)
{
    // Directions are 0 for +y, 1 for -x, 2 for -y, 3 for +x and 4 for none yet. In these cases the
    // new direction decides the mirror: 1 and 2 end mirrored, 0 and 3 do not. The angle depends on
    // the axis: from horizontal to vertical it is -90, from vertical to horizontal +90, and on the
    // same axis 0. So 2 to 1 keeps the mirror and turns by 90, while 3 to 1 flips it and turns by
    // 0.
    const struct
    {
        UInt from, to;
        Engine::Bool mirrored;
        Snakes::sTurn turn;
    } cases[] = {
        {3, 0, false, {0, false, -90.0f}}, // +x to +y: a quarter turn, no mirror
        {3, 1, false, {1, true, 0.0f}},    // +x to -x: the mirror alone
        {3, 2, false, {2, true, -90.0f}},  // +x to -y: mirrored, so the quarter turn goes the other way
        {3, 3, false, {3, false, 0.0f}},
        {4, 0, false, {0, false, 0.0f}},   // no direction yet: the first turn takes the new one as it is
        {1, 0, true, {0, false, -90.0f}},
        {0, 1, false, {1, true, 90.0f}},
        {2, 1, true, {1, true, 90.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        const Snakes::sTurn turn = Snakes::turnHead(c.from, c.to, c.mirrored);
        EXPECT_EQ(turn.direction, c.turn.direction);
        EXPECT_EQ(turn.mirrored, c.turn.mirrored);
        EXPECT_FLOAT_EQ(turn.delta, c.turn.delta);
    }
}

TEST(FireSnakeItem, AChainOfOneItemMovesTheHeadOntoItAndMakesADragonMatch)
{
    sFire s({"S 4", "0 0"});
    // One frame on the cell and three more are too few to finish the step, so the checks below
    // catch the head on its way.
    s.drag({{1, 0}}, 3);
    EXPECT_EQ(s.names(s.snake->getTrail()), "S (1,0)");
    EXPECT_TRUE(s.snake->isEating());
    ASSERT_TRUE(s.snake->getStartEffect());
    EXPECT_FLOAT_EQ(s.snake->getStartEffect()->getPosition().x, 30.0f) << "midway between the cell and the item";
    // The first item leaves no body segment: the start effect covers the way from the snake's cell
    // to it.
    EXPECT_TRUE(s.snake->getTailEffects().empty());
    EXPECT_GT(s.snake->getPosition().x, 0.0f);
    EXPECT_LT(s.snake->getPosition().x, 60.0f) << "the step takes EatTime";
    // Four more frames are a whole EatTime, enough for the head to arrive whatever part of the
    // step was done before.
    s.step(4);
    EXPECT_FLOAT_EQ(s.snake->getPosition().x, 60.0f);
    EXPECT_EQ(s.snake->getCell(), s.cell(0, 0)) << "the head moves; the cells change in the match";

    // Kept because the getter no longer leads to the effect after the match, while the test still
    // has to see that the object is deleted.
    Engine::cPyroEffect* start = s.snake->getStartEffect();
    s.snake->unclicked();
    s.step();
    EXPECT_EQ(s.rules.steps, 1u);
    ASSERT_EQ(s.matcher.getPendingMatches().size(), 1u);
    EXPECT_NE(dynamic_cast<const cDragonMatch*>(*s.matcher.getPendingMatches().begin()), nullptr);
    // The snake and the one item it ate.
    EXPECT_EQ((*s.matcher.getPendingMatches().begin())->getSize(), 2u);
    EXPECT_TRUE(s.snake->isMatched());
    EXPECT_FALSE(s.snake->isEating());
    s.step();
    EXPECT_FALSE(Engine::cView::isValid(start));
    // The twelve frames give the match time to run and to empty both cells, including the snake's
    // own, which it held although its head had moved on.
    s.step(12, true);
    EXPECT_EQ(s.cell(0, 0)->getItem(), nullptr);
    EXPECT_EQ(s.cell(1, 0)->getItem(), nullptr);
}

TEST(FireSnakeItem, EachLaterItemLeavesABodySegmentAndABackStepTakesExactlyTheNewest)
{
    sFire s({"S 4 2 4", "0 0 0 0"});
    // The cursor goes straight to the last cell, and the items between must join the chain by
    // themselves. Three steps need 12 frames; 24 leave room for the start and the turns.
    s.drag({{3, 0}}, 24);
    EXPECT_EQ(s.names(s.snake->getTrail()), "S (1,0) (2,0) (3,0)");
    EXPECT_FLOAT_EQ(s.snake->getPosition().x, 180.0f);
    // A copy of the list: the step back below shortens the original, and the removed pieces must
    // still be known by their old index.
    const std::vector<Engine::cPyroEffect*> body(s.snake->getTailEffects().begin(), s.snake->getTailEffects().end());
    // Three pieces for each item after the first: the items at (2, 0) and (3, 0) give 2 * 3 = 6.
    // The first piece of a segment sits on the earlier item and carries the other two, so entries
    // 0 to 2 are the older segment and 3 to 5 the newer.
    ASSERT_EQ(body.size(), 6u);
    EXPECT_EQ(body[0]->getParent(), s.at(1, 0)) << "the second item's segment sits on the first";
    EXPECT_EQ(body[1]->getParent(), body[0]);
    EXPECT_EQ(body[2]->getParent(), body[0]);
    // Midway between the cells at 60 and 120.
    EXPECT_FLOAT_EQ(body[2]->getPosition().x, 90.0f);
    EXPECT_EQ(body[3]->getParent(), s.at(2, 0));

    s.cursorAt(2, 0);
    // One step back takes four frames; the rest is slack.
    s.step(8);
    EXPECT_EQ(s.names(s.snake->getTrail()), "S (1,0) (2,0)");
    EXPECT_EQ(s.snake->getTailEffects().size(), 3u);
    EXPECT_EQ(s.snake->getTailEffects().front(), body[0]);
    EXPECT_FALSE(s.at(3, 0)->isMatching());
    // The item given back must return to its resting depth as well as lose its flag, or it would
    // stay drawn at the depth of an eaten one.
    EXPECT_FLOAT_EQ(s.at(3, 0)->getDeep(), s.depthOf(45.0f, *s.at(3, 0)));
    EXPECT_FLOAT_EQ(s.snake->getPosition().x, 120.0f);
    EXPECT_FALSE(Engine::cView::isValid(body[3]));
    EXPECT_TRUE(Engine::cView::isValid(body[0]));
    // Two items are still in the chain, so this release makes a match and spends the step.
    s.snake->unclicked();
    s.step(6);
    EXPECT_EQ(s.rules.steps, 1u);
}

TEST(FireSnakeItem, APressAndReleaseWithoutDrawingTurnsTheHeadToRest)
{
    // The head starts towards -x, so the rest pose, +x without a mirror, has to be reached by
    // turning and cannot be left over from the start.
    sFire s({"S 2"}, SnakeScene::snakeEffects(), true, "1");
    EXPECT_EQ(s.snake->getEatDirection(), 1u);
    s.snake->clicked();
    s.snake->unclicked();
    s.step();
    EXPECT_EQ(s.snake->getEatDirection(), 3u);
    EXPECT_FALSE(s.snake->isMirrored());
    EXPECT_FALSE(s.snake->isBusy());
    EXPECT_TRUE(s.snake->isIdle());
    EXPECT_FLOAT_EQ(s.snake->getDeep(), s.depthOf(45.0f, *s.snake));
    EXPECT_EQ(s.rules.steps, 0u);
    const std::string text = s.snake->_toString();
    // The ending compared is 18 characters long, so whatever the item writes before it does not
    // matter. A text shorter than that would make substr throw std::out_of_range.
    EXPECT_EQ(text.substr(text.size() - 18), ", Snake: 0, Eat: 0");
}

TEST(FireSnakeItem, OnlyIdleFreeItemsOfColoursTwoAndFourMayBeEaten)
{
    // Column c holds colour c - 1 up to column 6, so columns 3 and 5 are colours 2 and 4. The 4 in
    // column 7 is kept out of the loop for the matched case.
    sFire s({"S 0 1 2 3 4 5 4"});
    for (UInt c = 1; c < 7; ++c)
        EXPECT_EQ(s.snake->canCreepOn(*s.at(c, 0)), c == 3 || c == 5) << c;
    s.at(7, 0)->setMatched(true);
    EXPECT_FALSE(s.snake->canCreepOn(*s.at(7, 0)));
}

TEST(FireSnakeItem, AnUpgradedSnakeCarriesTwoSmokesThatFollowItsPlaceAndPose)
{
    sFire s({"S 2"});
    // The text starts with attributes and closes the opening tag itself, so it can be put behind
    // either "<LeftSmoke " or "<RightSmoke ". Each group has an offset of its own, -10, -20, -30
    // and -40 for groups 0 to 3, which lets a smoke's position tell which group is active.
    std::string smoke = "pyro_file='Particles/test.pyro' LiveTime='0' Loop='1'>";
    for (int g = 0; g < 4; ++g) // group g moves the smoke 10 (g + 1) units to the left
        smoke += "<Group" + std::to_string(g) + "><Frame Offset='-" + std::to_string(10 * (g + 1)) + ",0'/></Group" +
                 std::to_string(g) + ">";
    auto xml = BoardText::parseXML("<Item><LeftSmoke " + smoke + "</LeftSmoke><RightSmoke " + smoke + "</RightSmoke></Item>");
    // Declared after the scene, so it is destroyed before the board it was built on. The clones
    // are separate heap objects and are released below.
    cFireSnakeItem prototype(s.board);
    prototype.setColor(cBasicItem::eItemColor(4));
    prototype.setLevel(cBasicItem::eItemLevel(1));
    prototype.loadXML(xml.get());

    auto* plain = static_cast<cFireSnakeItem*>(prototype.clone());
    EXPECT_EQ(plain->getLeftSmoke(), nullptr) << "a snake without upgrade has no smokes";
    EXPECT_EQ(plain->getRightSmoke(), nullptr);
    // No check follows: a snake without smokes just has to get through a change of pose.
    plain->makeHorizontal();

    // The upgrade is set before cloning, because the clone gets its smokes according to the
    // upgrade it is made with.
    prototype.setUpgrade(1);
    auto* snake = static_cast<cFireSnakeItem*>(prototype.clone());
    ASSERT_TRUE(snake->getLeftSmoke() && snake->getRightSmoke());
    EXPECT_NE(snake->getLeftSmoke(), prototype.getLeftSmoke());
    EXPECT_EQ(snake->getLeftSmoke()->getParent(), snake);
    snake->setPositionPlain({100.0f, 50.0f});
    snake->makeHorizontal();
    EXPECT_EQ(snake->getRightSmoke()->getGroup(), 1u);
    // The horizontal pose uses group 1: 100 - 20 = 80. The height stays that of the snake.
    EXPECT_FLOAT_EQ(snake->getLeftSmoke()->getPosition().x, 80.0f);
    EXPECT_FLOAT_EQ(snake->getLeftSmoke()->getPosition().y, 50.0f);
    snake->makeEating();
    // The eating pose uses group 3: 100 - 40 = 60. The snake has not moved; the pose alone shifts
    // the smoke.
    EXPECT_FLOAT_EQ(snake->getLeftSmoke()->getPosition().x, 60.0f);
    snake->makeFace();
    EXPECT_EQ(snake->getLeftSmoke()->getGroup(), 2u);
    snake->setDeep(45.0f);
    // The smokes must follow every change of the snake's depth, or they would be drawn in the
    // wrong order against it.
    EXPECT_FLOAT_EQ(snake->getRightSmoke()->getBaseDeep(), snake->getDeep());
    for (cFireSnakeItem* item : {plain, snake})
        item->release();
    // The released clones are deleted during a frame, so one has to run while the scene still
    // exists.
    s.step();
}

// Effects switched off or missing: no start effect and no body pieces, and the steps go on without them.
TEST(FireSnakeItem, WithoutItsEffectsTheDragonStillCrawlsAndBacksUp)
{
    sFire s({"S 4 4 4", "0 0 0 0"},
            SnakeScene::snakeEffects({"DragonStart", "DragonTailBack", "DragonTail", "DragonTailBridge"}));
    s.drag({{3, 0}}, 24);
    EXPECT_EQ(s.names(s.snake->getTrail()), "S (1,0) (2,0) (3,0)");
    EXPECT_EQ(s.snake->getStartEffect(), nullptr);
    // A piece that cannot be made still takes its place in the list as a null. That keeps three
    // entries for each segment, and the step back can drop the last three, 6 to 3, without asking
    // which effects exist.
    EXPECT_EQ(s.snake->getTailEffects().size(), 6u) << "three empty entries a segment";
    s.cursorAt(2, 0);
    s.step(8);
    EXPECT_EQ(s.snake->getTailEffects().size(), 3u);
    s.snake->unclicked();
    s.step(6);
    EXPECT_EQ(s.rules.steps, 1u);
}

// A match file without "DragonMatch": the dragon must still come back to rest, or it stays busy and the
// level never finishes.
TEST(FireSnakeItem, WithoutItsMatchTheDragonComesBackToRest)
{
    sFire s({"S 4 4", "0 0 0"}, SnakeScene::snakeEffects(), false);
    // Two steps take eight frames, so after 16 the head stands on (2, 0), at x = 120.
    s.drag({{2, 0}}, 16);
    EXPECT_EQ(s.names(s.snake->getTrail()), "S (1,0) (2,0)");
    s.snake->unclicked();
    // Crawling back over two cells would take a second; two frames are 0.25 s. The head is
    // therefore put back in its cell, not walked there.
    s.step(2);
    EXPECT_EQ(s.rules.steps, 0u);
    EXPECT_FALSE(s.snake->isBusy());
    EXPECT_TRUE(s.snake->isIdle());
    EXPECT_EQ(s.snake->getEatDirection(), 3u);
    EXPECT_FLOAT_EQ(s.snake->getPosition().x, 0.0f) << "back in its own cell";
    EXPECT_TRUE(s.snake->getTailEffects().empty());
    EXPECT_EQ(s.snake->getStartEffect(), nullptr);
    // The eaten items have to be freed with the snake: one left matching would be refused by the
    // next drawing.
    for (UInt c = 1; c < 3; ++c)
    {
        EXPECT_FALSE(s.at(c, 0)->isMatching()) << c;
        EXPECT_FLOAT_EQ(s.at(c, 0)->getDeep(), s.depthOf(45.0f, *s.at(c, 0))) << c;
    }
}
// The keys of a turn that takes time and of the eaten item's effect are read and go with every copy of
// the snake (0.3 s each when absent); the effect waits hidden under the snake's parent and goes with the
// snake.
TEST(FireSnakeItem, TheTurnAndEatenItemSettingsAreReadAndCopied)
{
    sFire s({"S 2"});
    // A snake that has read no XML shows the defaults.
    cFireSnakeItem plain(s.board);
    EXPECT_FLOAT_EQ(plain.getRotateOnTime(), 0.3f);
    EXPECT_FLOAT_EQ(plain.getRotateOffTime(), 0.3f);
    EXPECT_FLOAT_EQ(plain.getRotateAroundTime(), 0.3f);

    auto xml = BoardText::parseXML(R"(<Item RotateOnTime="0.2" RotateOffTime="" RotateAroundTime="0.5">
        <RotateOn size="40,50"/><RotateOff size="60,70"/>
        <EatenEffect RotateSpeed="0" RotateAngle="90" MoveSpeed="0" EffectTime="0.4" FinalScale="0.5"/></Item>)");
    // Made with new because it is deleted by hand below, before the scene ends. Cloning after
    // loadXML is what carries the settings over to the copy.
    auto* prototype = new cFireSnakeItem(s.board);
    prototype->loadXML(xml.get());
    auto* snake = static_cast<cFireSnakeItem*>(prototype->clone());
    for (const cFireSnakeItem* item : {prototype, snake})
    {
        EXPECT_FLOAT_EQ(item->getRotateOnTime(), 0.2f);
        EXPECT_FLOAT_EQ(item->getRotateOffTime(), 0.3f) << "an empty key keeps its default";
        EXPECT_FLOAT_EQ(item->getRotateAroundTime(), 0.5f);
        EXPECT_FLOAT_EQ(item->getRotateOnState().size.y, 50.0f);
        EXPECT_FLOAT_EQ(item->getRotateOffState().size.x, 60.0f);
        ASSERT_NE(item->getEatenEffect(), nullptr);
        EXPECT_EQ(item->getEatenEffect()->getParent(), s.board) << "under the snake's parent";
        EXPECT_FALSE(item->getEatenEffect()->isVisible());
        EXPECT_FLOAT_EQ(item->getEatenEffect()->getEffectTime(), 0.4f);
        EXPECT_FLOAT_EQ(item->getEatenEffect()->getRotateAngle(), 90.0f);
    }
    EXPECT_NE(snake->getEatenEffect(), prototype->getEatenEffect()) << "each snake has its own";
    // Taken before the snake is released, since the snake cannot be asked for it afterwards.
    cEatenItemEffect* effect = snake->getEatenEffect();
    snake->release();
    delete prototype;
    s.step(2); // the snake goes at the end of one frame, its effect at the end of the next
    EXPECT_FALSE(Engine::cView::isValid(effect)) << "it goes with its snake";
}

} // namespace
