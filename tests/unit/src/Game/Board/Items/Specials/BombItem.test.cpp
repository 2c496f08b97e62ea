// The bomb and its blasts, on the headless engine (125 ms frames) and on the board model.
#include "src/Game/Board/Items/Specials/BombItem.h"

#include "src/Game/Board/Items/Specials/BombEffect.h"
#include "src/Game/Board/BoardPattern.h"
#include "src/Game/Board/CellTable.h"
#include "tests/unit/src/Game/Board/Items/ItemScene.h"
#include "tests/unit/src/Game/Board/Items/Specials/SpecialScene.h"

#include <gtest/gtest.h>

#include <algorithm>

using Engine::Vector2;
using ItemScene::cScene;
using SpecialScene::putSpecial;
using SpecialScene::emptyCells;
using Cells = std::set<std::pair<Engine::UInt, Engine::UInt>>;

namespace
{
// Pattern 0 the four neighbours, pattern 1 the eight.
const char* const PATTERNS = "BombMatchLength='9' LineLightningMatchLength='9' CrossLightningMatchLength='9'>"
                             "<BombPatterns><P><a Point='-1,0'/><a Point='1,0'/><a Point='0,-1'/><a Point='0,1'/></P>"
                             "<P><a Point='-1,-1'/><a Point='0,-1'/><a Point='1,-1'/><a Point='-1,0'/><a Point='1,0'/>"
                             "<a Point='-1,1'/><a Point='0,1'/><a Point='1,1'/></P></BombPatterns>";

TEST(Blast, TheDelayGrowsWithTheSquareOfTheDistance)
{
    const struct
    {
        Vector2 at;
        float divisor, delay;
    } cases[] = {
        {{100.0f, 0.0f}, 250000.0f, 0.04f},
        {{0.0f, 0.0f}, 250000.0f, 0.0f},
        {{-60.0f, 80.0f}, 250000.0f, 0.04f},
        {{60.0f, 60.0f}, 14400.0f, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Blast::delayOf({0.0f, 0.0f}, c.at, c.divisor), c.delay) << c.at.x << "," << c.at.y;
}

// The blast of an upgraded bomb reaches the eight cells around it: with the divisor at 14400 the side
// neighbours (60 units) die 0.25 s after their own destroy delay, the corners 0.5 s; a busy item is
// passed over. Every item hit carries the bomb's chain depth. The wave effect hands its divisor on
// only after the walk.
TEST(BombItem, ItemsDieAfterTheirWaveDelayWithTheBombsChainDepth)
{
    cScene scene(3, 3, "<Effects><BombEffect DefferTimeDeliver='3600'/></Effects>", PATTERNS);
    scene.fill({"0 1 0", "1 . 1", "0 1 2"});
    cBombItem* bomb = putSpecial<cBombItem>(scene, 1, 1, 4, 1);
    scene.at(2, 2)->setBusy(true);
    bomb->setScoreMultiplier(2);
    cBombItem::setWaveDivisor(14400.0f);
    bomb->destroy();
    EXPECT_TRUE(bomb->isExploded());
    EXPECT_FLOAT_EQ(cBombItem::getWaveDivisor(), 3600.0f);
    EXPECT_EQ(scene.at(0, 0)->getScoreMultiplier(), 2u);
    EXPECT_EQ(scene.at(2, 2)->getScoreMultiplier(), 0u);

    scene.step(3);
    EXPECT_EQ(emptyCells(scene), (Cells{{1, 1}}));
    scene.step(1);
    EXPECT_EQ(emptyCells(scene), (Cells{{1, 1}, {1, 0}, {0, 1}, {2, 1}, {1, 2}}));
    scene.step(2);
    EXPECT_EQ(emptyCells(scene), (Cells{{1, 1}, {1, 0}, {0, 1}, {2, 1}, {1, 2}, {0, 0}, {2, 0}, {0, 2}}));
    EXPECT_EQ(std::count(scene.rules.scores.begin(), scene.rules.scores.end(), 30), 7);
}

// Fault: a wave effect whose divisor is 0 made every later blast's delays endless, so its items never
// died and the level never settled; such a divisor is not taken.
TEST(BombItem, AWaveWithoutAPositiveDivisorLeavesTheLastOne)
{
    for (const char* divisor : {"0", "-5"})
    {
        SCOPED_TRACE(divisor);
        cScene scene(3, 1, std::string("<Effects><BombEffect DefferTimeDeliver='") + divisor + "'/></Effects>", PATTERNS);
        scene.fill({"0 . 1"});
        cBombItem::setWaveDivisor(250000.0f);
        putSpecial<cBombItem>(scene, 1, 0, 4)->destroy();
        EXPECT_FLOAT_EQ(cBombItem::getWaveDivisor(), 250000.0f);
        scene.step(3);
        EXPECT_EQ(emptyCells(scene), (Cells{{0, 0}, {1, 0}, {2, 0}}));
    }
}

// A blast that reaches another bomb sets it off when that bomb dies, and the second blast hands on the
// chain depth the first gave it; what lies beyond both stays.
TEST(BombItem, ABlastReachingAnotherBombSetsItOffWithTheSameDepth)
{
    cScene scene(5, 1, "<Effects/>", PATTERNS);
    scene.fill({". . 0 1 2"});
    cBombItem* first = putSpecial<cBombItem>(scene, 0, 0, 4);
    cBombItem* second = putSpecial<cBombItem>(scene, 1, 0, 4);
    first->setScoreMultiplier(3);
    cBombItem::setWaveDivisor(250000.0f);
    first->destroy();
    EXPECT_FALSE(second->isExploded()) << "it blows when it dies";
    scene.step(3);
    EXPECT_EQ(scene.at(2, 0)->getScoreMultiplier(), 3u);
    scene.step(3);
    EXPECT_EQ(emptyCells(scene), (Cells{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(std::count(scene.rules.scores.begin(), scene.rules.scores.end(), 40), 1) << "10 x (3 + 1)";
}

// Breakable blockers burst and are counted; the player's record rises only when a blast beats it.
// The silent blast resets the count and leaves the record and the divisor alone.
TEST(BombItem, BreakableBlockersRaiseThePlayersRecordOnlyWhenBeaten)
{
    cScene scene(4, 1, "<Effects/>", PATTERNS);
    scene.player->setMaxUnformalsDestroyedByOneBomb(1);
    cBombItem::setWaveDivisor(1e9f); // no wave delay worth a frame
    cBoardPattern row;
    row.loadXML(BoardText::parseXML("<P><a Point='0,0'/><a Point='1,0'/><a Point='2,0'/><a Point='3,0'/></P>").get());
    const struct
    {
        const char* name;
        std::vector<Engine::UInt> blocked; // columns holding a breakable blocker
        Engine::UInt record;
    } cases[] = {
        {"one breakable: the record stays", {1}, 1},
        {"two breakables beat it", {1, 3}, 2},
        {"none: it stays", {}, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        scene.fill({". 1 2 3"});
        for (Engine::UInt col : c.blocked)
            scene.at(col, 0)->setBlock(cBasicItem::Blocked);
        cBombItem::bombExplosion(row, scene.cell(0, 0), 0);
        EXPECT_EQ(cBombItem::getBreakableCount(), Engine::UInt(c.blocked.size()));
        EXPECT_EQ(scene.player->getMaxUnformalsDestroyedByOneBomb(), c.record);
        scene.step(3);
    }

    cBombItem::setWaveDivisor(1234.0f);
    BoardText::cSpyRules rules;
    cCellTable table;
    table.setRules(rules);
    BoardText::make(table, {"0 1X 2X 3"});
    cBombItem::silentBombExplosion(row, table.getCell(0, 0));
    EXPECT_EQ(BoardText::colours(table), (std::vector<std::string>{". . . ."}));
    EXPECT_EQ(cBombItem::getBreakableCount(), 0u);
    EXPECT_EQ(scene.player->getMaxUnformalsDestroyedByOneBomb(), 2u);
    EXPECT_FLOAT_EQ(cBombItem::getWaveDivisor(), 1234.0f);
}
/// A player's hand on the scene: the cursor over the item for a frame, then the left button.
void press(cScene& _scene, const cItem& _item, int _dx = 0)
{
    _scene.harness().setCursor(int(_item.getPosition().x), int(_item.getPosition().y));
    _scene.step();
    _scene.harness().control(520);
    if (_dx != 0)
    {
        _scene.harness().setCursor(int(_item.getPosition().x) + _dx, int(_item.getPosition().y));
        _scene.step();
    }
}

void release(cScene& _scene)
{
    _scene.harness().control(512);
}

// The first click selects the bomb, the second fires it as a match of its own: one step, and the bomb
// goes with its blast. A second press dragged into a swap keeps the activation: the next click fires it.
TEST(BombItem, ASecondClickOnTheSelectedBombFiresItForOneStep)
{
    for (const Engine::Bool dragged : {false, true})
    {
        SCOPED_TRACE(dragged);
        cScene scene(3, 3, "<Effects/>", PATTERNS);
        scene.fill({"0 1 0", "1 . 2", "0 1 2"});
        cBombItem* bomb = putSpecial<cBombItem>(scene, 1, 1, 4);
        bomb->setSize({60.0f, 60.0f});
        cBombItem::setWaveDivisor(1e9f);
        press(scene, *bomb);
        release(scene);
        EXPECT_TRUE(bomb->isSelected());
        EXPECT_FALSE(bomb->isActivated());
        press(scene, *bomb, dragged ? 30 : 0);
        EXPECT_TRUE(bomb->isActivated());
        if (dragged)
        {
            EXPECT_FALSE(bomb->isSelected()) << "the drag swapped it, and back: no match";
            release(scene);
            scene.step(8);
            EXPECT_EQ(scene.rules.steps, 0u);
            press(scene, *bomb);
        }
        release(scene);
        EXPECT_EQ(scene.rules.steps, 1u);
        scene.step(12, true); // the bomb's match, then its blast
        EXPECT_EQ(emptyCells(scene), (Cells{{1, 1}, {1, 0}, {0, 1}, {2, 1}, {1, 2}}));
    }
}
// The eyes and the wick follow the ball: their place is the bomb's plus the offset of the frame in the
// group of the ball's face, vertical or front (0) or horizontal (1); a clone carries its own copies.
TEST(BombItem, TheFaceEffectsFollowTheBall)
{
    cScene scene(2, 2, "<Effects/>", PATTERNS);
    cBombItem* bomb = putSpecial<cBombItem>(scene, 1, 1, 4);
    bomb->loadXML(BoardText::parseXML("<Item ExplosionWaveTime='0.2'><LeftEye pyro_file='Particles/test.pyro'>"
                                      "<Group0><f Offset='5,0'/></Group0><Group1><f Offset='0,7'/></Group1>"
                                      "</LeftEye></Item>")
                      .get());
    EXPECT_FLOAT_EQ(bomb->getExplosionWaveTime(), 0.2f);
    cBombItem::tFace* eye = bomb->getFaceEffects()[0];
    bomb->setPositionPlain({60.0f, 60.0f});
    EXPECT_EQ(eye->getPosition(), Vector2(65.0f, 60.0f));
    bomb->makeHorizontal();
    EXPECT_EQ(eye->getPosition(), Vector2(60.0f, 67.0f));
    bomb->makeFace();
    EXPECT_EQ(eye->getPosition(), Vector2(65.0f, 60.0f));

    std::unique_ptr<cItem> copy(bomb->clone());
    auto* clone = static_cast<cBombItem*>(copy.get());
    EXPECT_FLOAT_EQ(clone->getExplosionWaveTime(), 0.2f);
    EXPECT_NE(clone->getFaceEffects()[0], eye);
    EXPECT_EQ(clone->getFaceEffects()[0]->getParent(), clone);
    clone->setPositionPlain({0.0f, 0.0f});
    EXPECT_EQ(clone->getFaceEffects()[0]->getPosition(), Vector2(5.0f, 0.0f));
}
} // namespace
