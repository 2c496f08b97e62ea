// The two snake matches on a small board: when each item of the chain goes, the electric snake's links to
// the nearest items of the same colour, and where the dragon ends its meal.
#include "src/Game/Board/Matches/DragonMatch.h"
#include "src/Game/Board/Matches/ElectroSnakeMatch.h"

#include "src/Game/Board/Items/Specials/BombItem.h"

#include "tests/unit/src/Game/Board/Items/ItemScene.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using Engine::Float;
using Engine::UInt;
using ItemScene::cScene;
using ItemScene::cTestItem;

namespace
{
constexpr Float BASE_DELAY = 0.25f; // the test items' own destroy delay

/// The chain a snake hands over: its items in order, each joined to the next, the first as main item.
template <class tMatch> tMatch* chainMatch(const std::vector<cItem*>& _chain, cItem* _snake, UInt _upgrade)
{
    auto* match = new tMatch;
    cItem* earlier = nullptr;
    for (cItem* item : _chain)
    {
        match->addNode(item);
        if (earlier)
            match->addArc(earlier, item, cCell::getDirection(item->getPosition() - earlier->getPosition()));
        earlier = item;
    }
    match->setMainItem(_chain.front());
    match->setSnake(_snake);
    match->setSnakeUpgrade(_upgrade);
    match->analyze();
    return match;
}

TEST(ElectroSnakeMatch, AnUpgradedChainGoesItemByItemAndEachTakesTheNearestItemOfItsColour)
{
    cScene scene(3, 3);
    scene.fill({"3 3 3", "0 0 0", "3 3 3"});
    std::vector<cItem*> chain{scene.at(0, 0), scene.at(1, 0), scene.at(2, 0)};
    chainMatch<cElectroSnakeMatch>(chain, scene.at(0, 0), 1)->match();
    const Float extra[] = {0.0f, 0.2f, 0.4f};
    for (UInt c = 0; c < 3; ++c)
    {
        SCOPED_TRACE(c);
        EXPECT_TRUE(scene.at(c, 0)->isDestroyed());
        EXPECT_FLOAT_EQ(scene.at(c, 0)->getDestroyDelay(), BASE_DELAY + extra[c]);
        EXPECT_TRUE(scene.at(c, 2)->isDestroyed()) << "the link's target goes with the item that threw it";
        EXPECT_FLOAT_EQ(scene.at(c, 2)->getDestroyDelay(), BASE_DELAY + extra[c]);
        EXPECT_FALSE(scene.at(c, 1)->isDestroyed());
    }
    EXPECT_EQ(scene.player->getMaxMatchLengthByOneSnake(), 3u);

    chainMatch<cElectroSnakeMatch>({scene.at(0, 1), scene.at(1, 1)}, scene.at(0, 1), 0)->match();
    EXPECT_EQ(scene.player->getMaxMatchLengthByOneSnake(), 3u) << "the longest chain only grows";
}

TEST(ElectroSnakeMatch, WithoutUpgradeTheChainSpreadsOverMatchTimeAndThrowsNoLinks)
{
    cScene scene(3, 2);
    scene.fill({"3 3 3", "3 3 3"});
    chainMatch<cElectroSnakeMatch>({scene.at(0, 0), scene.at(1, 0), scene.at(2, 0)}, scene.at(0, 0), 0)->match();
    const Float extra[] = {0.0f, 0.7f / 3.0f, 1.4f / 3.0f};
    for (UInt c = 0; c < 3; ++c)
    {
        EXPECT_FLOAT_EQ(scene.at(c, 0)->getDestroyDelay(), BASE_DELAY + extra[c]) << c;
        EXPECT_FALSE(scene.at(c, 1)->isDestroyed()) << c;
    }
}

TEST(ElectroSnakeMatch, LinkAnglesFollowTheTargetsSide)
{
    const struct
    {
        Engine::Vector2 delta;
        Float angle;
    } cases[] = {
        {{60.0f, 0.0f}, 0.0f},     // straight to the right
        {{-60.0f, 0.0f}, 180.0f},  // straight to the left
        {{0.0f, -60.0f}, 90.0f},   // dy negative
        {{0.0f, 60.0f}, -90.0f},   // dy positive
        {{60.0f, 60.0f}, -45.0f},
        {{-60.0f, -60.0f}, 135.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.angle);
        EXPECT_NEAR(cElectroSnakeMatch::linkAngle(c.delta), c.angle, 1e-4f);
    }
}

TEST(DragonMatch, TheSnakeLeavesItsCellAtOnceAndEndsInTheLastItemsCell)
{
    cScene scene(3, 1);
    scene.fill({"4 4 4"});
    cItem* snake = scene.at(0, 0);
    cItem* first = scene.at(1, 0);
    cItem* second = scene.at(2, 0);
    chainMatch<cDragonMatch>({first, second}, snake, 0)->match();
    const Float step = 1.0f / 3.0f; // MatchTime over the items and the snake
    EXPECT_EQ(scene.cell(0, 0)->getItem(), nullptr);
    EXPECT_FLOAT_EQ(first->getDestroyDelay(), BASE_DELAY);
    EXPECT_FLOAT_EQ(second->getDestroyDelay(), BASE_DELAY + step);
    EXPECT_EQ(scene.cell(2, 0)->getItem(), snake);
    EXPECT_EQ(snake->getCell(), scene.cell(2, 0));
    EXPECT_FLOAT_EQ(snake->getDestroyDelay(), BASE_DELAY + step);
    EXPECT_EQ(first->getMatchLength(), 3u);
    EXPECT_EQ(snake->getMatchLength(), 3u);
    EXPECT_TRUE(scene.rules.calls.empty()) << "a snake colour without upgrade ends without a blast";
    scene.step(12);
    EXPECT_FALSE(Engine::cView::isValid(snake)) << "the meal ends with the snake";
    EXPECT_EQ(scene.cell(2, 0)->getItem(), nullptr);
}

TEST(DragonMatch, OnlyAChainLongerThanTheUpgradeLengthLevelsTheSnakeUp)
{
    for (const auto& [length, levelUp] : {std::pair{2u, 0u}, std::pair{1u, 1u}})
    {
        SCOPED_TRACE(length);
        cScene scene(3, 1);
        scene.fill({"4 4 4"});
        scene.rules.upgradeLength = length;
        chainMatch<cDragonMatch>({scene.at(1, 0), scene.at(2, 0)}, scene.at(0, 0), 0)->match();
        EXPECT_EQ(scene.cell(2, 0)->getItem() ? dynamic_cast<cItem*>(scene.cell(2, 0)->getItem())->getLevelUp() : 99u,
                  levelUp);
        scene.step(12);
    }
}

// An upgraded snake colour ends the meal with the match bomb pattern around the cell the snake ended in
// (one above it and one down-left of it here); without the upgrade nothing around the path goes.
TEST(DragonMatch, AnUpgradedSnakeEndsTheMealWithABlastAroundItsLastCell)
{
    const std::string special = ItemScene::NO_SPECIALS + "<MatchBombPattern><a Point='0,-1'/><a Point='-1,1'/>"
                                                         "</MatchBombPattern>";
    for (const auto& [upgrade, after] :
         {std::pair<UInt, std::vector<std::string>>{0, {"0 2 3", "0 2 3"}}, {1, {"0 2 x", "0 x 3"}}})
    {
        SCOPED_TRACE(upgrade);
        cScene scene(3, 3, "<Effects/>", special);
        scene.fill({"0 2 3", "4 4 4", "0 2 3"});
        cBombItem::setWaveDivisor(250000.0f);
        chainMatch<cDragonMatch>({scene.at(1, 1), scene.at(2, 1)}, scene.at(0, 1), upgrade)->match();
        scene.step(12);
        for (UInt row : {0u, 2u})
            for (UInt col = 0; col < 3; ++col)
            {
                const char mark = after[row / 2][col * 2];
                const cBasicItem* item = scene.cell(col, row)->getItem();
                if (mark == 'x')
                    EXPECT_EQ(item, nullptr) << col << "," << row;
                else
                    EXPECT_TRUE(item && item->getColor() == cBasicItem::eItemColor(mark - '0')) << col << "," << row;
            }
    }
}
} // namespace
