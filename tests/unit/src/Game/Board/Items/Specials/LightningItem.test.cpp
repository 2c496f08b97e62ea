// The lightning item and its bolts, on the headless engine (125 ms frames) and on the board model.
#include "src/Game/Board/Items/Specials/LightningItem.h"

#include "src/Game/Board/CellTable.h"
#include "tests/unit/src/Game/Board/Items/ItemScene.h"
#include "tests/unit/src/Game/Board/Items/Specials/SpecialScene.h"

#include <gtest/gtest.h>

using Dir = cBasicCell::eCellDirection;
using Engine::Vector2;
using ItemScene::cScene;
using SpecialScene::putSpecial;
using SpecialScene::childrenOf;
using SpecialScene::emptyCells;

namespace
{
TEST(Bolt, PicturesLieAlongTheirLineAcrossTheBoard)
{
    const Vector2 board(100.0f, 200.0f), cell(30.0f, 40.0f);
    const struct
    {
        Dir direction;
        float angle;
        Vector2 position;
        Dir perpendicular;
    } cases[] = {
        {Dir::NextRow, 90.0f, {30.0f, 200.0f}, Dir::PrevColumn},
        {Dir::PrevColumn, 0.0f, {100.0f, 40.0f}, Dir::PrevRow},
        {Dir::PrevRow, 90.0f, {30.0f, 200.0f}, Dir::NextColumn},
        {Dir::NextColumn, 0.0f, {100.0f, 40.0f}, Dir::NextRow},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.direction);
        EXPECT_FLOAT_EQ(Bolt::angleOf(c.direction), c.angle);
        EXPECT_EQ(Bolt::positionOf(c.direction, board, cell), c.position);
        EXPECT_EQ(Bolt::singleDirection(c.direction, true), c.perpendicular);
        EXPECT_EQ(Bolt::singleDirection(c.direction, false), c.direction);
    }
}

// From the left edge the bolt crosses the whole row: past an empty cell and past the items it must
// spare (matched, busy), which stay, to the items behind them. With the picture the items die its
// delay after their own destroy delay; without it (no prototype) on their own delay alone.
TEST(LightningItem, ARowBoltCrossesTheRowAndSparesWhatIsNotValid)
{
    const struct
    {
        const char* effects;
        Engine::UInt framesToDie; // 0.25 s destroy delay + the picture's 0.5 s
        size_t pictures;
    } cases[] = {
        {"<Effects><Lightning DeferDestroyTime='0.5' LiveTime='1'/></Effects>", 6, 1},
        {"<Effects/>", 2, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.effects);
        cScene scene(6, 2, c.effects);
        scene.fill({". 1 . 2 3 1", "0 0 0 0 0 0"});
        cLightningItem* lightning = putSpecial<cLightningItem>(scene, 0, 0, 5);
        scene.at(1, 0)->setMatched(true);
        scene.at(3, 0)->setBusy(true);
        lightning->setScoreMultiplier(2);
        lightning->destroy();

        const auto pictures = childrenOf<cLightningItem::cLightningEffect>(scene.board);
        ASSERT_EQ(pictures.size(), c.pictures);
        if (!pictures.empty())
        {
            EXPECT_FLOAT_EQ(pictures[0]->getAngle(), 0.0f);
            EXPECT_EQ(pictures[0]->getPosition(),
                      Bolt::positionOf(Dir::PrevColumn, scene.board->getPosition(), Vector2(0.0f, 0.0f)));
            EXPECT_TRUE(pictures[0]->isVisible());
        }
        EXPECT_EQ(scene.at(5, 0)->getScoreMultiplier(), 2u);
        scene.step(c.framesToDie - 1);
        EXPECT_EQ(emptyCells(scene), (std::set<std::pair<Engine::UInt, Engine::UInt>>{{0, 0}, {2, 0}}));
        scene.step(1);
        EXPECT_EQ(emptyCells(scene), (std::set<std::pair<Engine::UInt, Engine::UInt>>{{0, 0}, {2, 0}, {4, 0}, {5, 0}}));
        EXPECT_TRUE(scene.at(1, 0)->isMatched());
        // Each item hit scores its level-0 score times the chain depth plus one.
        EXPECT_EQ(std::count(scene.rules.scores.begin(), scene.rules.scores.end(), 30), 2);
    }
}

// Only the upgrade and the item's setting pick the lines: the row, the column, or the cross.
TEST(LightningItem, TheSettingTurnsTheSingleBoltAndAnUpgradeFiresTheCross)
{
    const struct
    {
        const char* node;
        Engine::UInt upgrade;
        std::set<std::pair<Engine::UInt, Engine::UInt>> emptied; // besides the lightning's own cell
    } cases[] = {
        {"<Item/>", 0, {{0, 1}, {2, 1}}},
        {"<Item PerpendicularBolt='1'/>", 0, {{1, 0}, {1, 2}}},
        {"<Item PerpendicularBolt='1'/>", 1, {{0, 1}, {2, 1}, {1, 0}, {1, 2}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.node);
        cScene scene(3, 3);
        scene.fill({"0 1 2", "3 . 0", "1 2 3"});
        cLightningItem* lightning = putSpecial<cLightningItem>(scene, 1, 1, 5, c.upgrade);
        lightning->loadXML(BoardText::parseXML(c.node).get());
        std::unique_ptr<cItem> copy(lightning->clone());
        EXPECT_EQ(static_cast<cLightningItem*>(copy.get())->isPerpendicularBolt(), lightning->isPerpendicularBolt());
        lightning->destroy();
        scene.step(3);
        auto expected = c.emptied;
        expected.insert({1, 1});
        EXPECT_EQ(emptyCells(scene), expected);
    }
}

// A lightning hit by another's bolt fires its own when its delay has passed, with the depth the first
// gave it: here the upgraded one's cross reaches down its column.
TEST(LightningItem, ALightningHitByABoltFiresItsOwnWhenItDies)
{
    cScene scene(3, 3);
    scene.fill({". 1 .", "0 1 2", "2 0 1"});
    cLightningItem* first = putSpecial<cLightningItem>(scene, 0, 0, 5);
    cLightningItem* second = putSpecial<cLightningItem>(scene, 2, 0, 5, 1);
    first->setScoreMultiplier(4);
    first->destroy();
    EXPECT_TRUE(first->isExploded());
    EXPECT_EQ(second->getScoreMultiplier(), 4u);
    EXPECT_FALSE(second->isExploded()) << "it fires only when it dies";
    scene.step(3);
    EXPECT_EQ(scene.at(2, 2)->getScoreMultiplier(), 4u);
    scene.step(3);
    EXPECT_EQ(emptyCells(scene), (std::set<std::pair<Engine::UInt, Engine::UInt>>{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}));
}

// The picture stays its live time from the start and then fades; a live time of 0 never ends it.
TEST(LightningEffect, ThePictureFadesOutAfterItsLiveTimeUnlessItHasNone)
{
    for (const char* live : {"0.25", "0"})
    {
        SCOPED_TRACE(live);
        cScene scene(1, 1, std::string("<Effects><Lightning LiveTime='") + live + "'/></Effects>");
        auto* picture = scene.effects.createEffect<cLightningItem::cLightningEffect>("Lightning");
        ASSERT_NE(picture, nullptr);
        EXPECT_FLOAT_EQ(picture->getDeferDestroyTime(), 0.3f);
        picture->setParent(scene.board);
        picture->enable();
        picture->start(false);
        EXPECT_TRUE(picture->isVisible());
        scene.step(20);
        EXPECT_EQ(picture->isVisible(), std::string(live) == "0");
    }
}

// On the board model a destroyed lightning fires the cross at once; only matched or matching items
// are spared, and the board model knows no picture, delay or setting.
TEST(LightningItem, TheSilentCrossDestroysTheModelsRowAndColumnAtOnce)
{
    BoardText::cSpyRules rules;
    cCellTable table;
    table.setRules(rules);
    BoardText::make(table, {"1 2 3 4", "4 5^^ 0 1", "1 2 3 4"});
    BoardText::at(table, 1, 0)->setMatching(true);
    BoardText::at(table, 3, 1)->setMatched(true);
    BoardText::at(table, 1, 1)->destroy();
    EXPECT_EQ(BoardText::colours(table), (std::vector<std::string>{"1 2 3 4", ". . . 1", "1 . 3 4"}));
}
} // namespace
