// The extinguisher, on the headless engine (125 ms frames) and on the board model.
#include "src/Game/Board/Items/Specials/ExtinguisherItem.h"

#include "src/Common/AnimatedControl.h"
#include "src/Effects/SimpleMatchEffect.h"
#include "src/Game/Board/Matches/BasicMatch.h"
#include "src/Game/Board/CellTable.h"
#include "tests/unit/src/Game/Board/Items/ItemScene.h"
#include "tests/unit/src/Game/Board/Items/Specials/SpecialScene.h"

#include "engine/UI/PyroEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

using Engine::Vector2;
using ItemScene::cScene;
using SpecialScene::putSpecial;
using SpecialScene::childrenOf;

namespace
{
// Pattern 0 the row two cells either way, pattern 1 the whole board.
const char* const EXTINGUISHER_PATTERNS = "BombMatchLength='9' LineLightningMatchLength='9' CrossLightningMatchLength='9'>"
                             "<ExtinguisherPatterns><P><a Point='-2,0'/><a Point='-1,0'/><a Point='1,0'/>"
                             "<a Point='2,0'/></P><P ForAll='1'/></ExtinguisherPatterns>";

/// What the put-out items turn into, by cell: the board's refills the scene records.
std::map<std::pair<Engine::UInt, Engine::UInt>, std::vector<Engine::UInt>> refills(const cScene& _scene)
{
    std::map<std::pair<Engine::UInt, Engine::UInt>, std::vector<Engine::UInt>> found;
    for (const auto& [cell, colour, level, prize, block] : _scene.board->filled)
        found[{cell->getCol(), cell->getRow()}] = {colour, level, prize, block};
    return found;
}

TEST(Extinguish, TheWaterPointsFromTheExtinguisherToItsTarget)
{
    const struct
    {
        Vector2 to;
        float angle;
    } cases[] = {
        {{60.0f, 0.0f}, 0.0f},    {{0.0f, 60.0f}, 90.0f},  {{0.0f, -60.0f}, -90.0f},
        {{-60.0f, 0.0f}, 180.0f}, {{60.0f, 60.0f}, 45.0f}, {{-60.0f, -60.0f}, -135.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Extinguish::waterAngle({0.0f, 0.0f}, c.to), c.angle, 1e-4f) << c.to.x << "," << c.to.y;
}

// Only valid, not busy, plain items of the fire colour are put out, blocked ones too, each keeping its
// level, prize and block; they change when the replace time has passed.
TEST(ExtinguisherItem, PutsOutOnlyValidPlainFireItems)
{
    cScene scene(5, 2, "<Effects/>", EXTINGUISHER_PATTERNS);
    scene.fill({"4 . 4 4 4", "4 4 4 1 4"});
    cExtinguisherItem* extinguisher = putSpecial<cExtinguisherItem>(scene, 1, 0, 3, 1);
    scene.at(2, 0)->setLevel(cBasicItem::eItemLevel(1));
    scene.at(3, 0)->setLevel(cBasicItem::eItemLevel(2));
    scene.at(4, 0)->setBusy(true);
    scene.at(1, 1)->setMatching(true);
    scene.at(2, 1)->setBlock(cBasicItem::Locked);
    scene.at(4, 1)->scheduleReplace(cBasicItem::eItemColor(2), cBasicItem::eItemLevel(0), cBasicItem::NoPrize,
                                    cBasicItem::Free, 0.5f);
    extinguisher->destroy();
    EXPECT_TRUE(extinguisher->isExtinguished());
    EXPECT_TRUE(scene.at(0, 0)->isReplaced());

    scene.step(11); // the default replace time is 1.5 s
    EXPECT_EQ(refills(scene).size(), 1u) << "only the earlier replacement";
    scene.step(2);
    using Fill = std::vector<Engine::UInt>;
    EXPECT_EQ(refills(scene), (std::map<std::pair<Engine::UInt, Engine::UInt>, Fill>{
                                  {{0, 0}, Fill{0, 0, 0, 0}},
                                  {{0, 1}, Fill{0, 0, 0, 0}},
                                  {{2, 1}, Fill{0, 0, 0, cBasicItem::Locked}},
                                  {{4, 1}, Fill{2, 0, 0, 0}},
                              }));
}

// A water effect flies from the extinguisher to each item it puts out, turned towards it.
TEST(ExtinguisherItem, EachWaterFliesToItsOwnTarget)
{
    cScene scene(3, 3, "<Effects><ExtinguisherWater pyro_file='Particles/test.pyro' LiveTime='5'/></Effects>",
                 EXTINGUISHER_PATTERNS);
    scene.fill({"1 4 1", "4 . 4", "1 4 1"});
    cExtinguisherItem* extinguisher = putSpecial<cExtinguisherItem>(scene, 1, 1, 3, 1);
    const Vector2 from = extinguisher->getPosition();
    extinguisher->destroy();
    using tWater = cAnimatedControl<Engine::cPyroEffect>;
    const auto waters = childrenOf<tWater>(scene.board);
    ASSERT_EQ(waters.size(), 4u);
    scene.step(8); // past the 0.9 s flight
    std::map<float, Vector2> landed;
    for (tWater* water : waters)
        landed[std::round(water->getAngle())] = water->getPosition();
    EXPECT_EQ(landed, (std::map<float, Vector2>{{-90.0f, from + Vector2(0.0f, -60.0f)},
                                                {0.0f, from + Vector2(60.0f, 0.0f)},
                                                {90.0f, from + Vector2(0.0f, 60.0f)},
                                                {180.0f, from + Vector2(-60.0f, 0.0f)}}));
}

/// A player's hand on the scene: the cursor over the item for a frame, then the left button, and a drag
/// of _dy when given.
void pressExtinguisher(cScene& _scene, const cItem& _item, int _dy = 0)
{
    _scene.harness().setCursor(int(_item.getPosition().x), int(_item.getPosition().y));
    _scene.step();
    _scene.harness().control(520);
    if (_dy != 0)
    {
        _scene.harness().setCursor(int(_item.getPosition().x), int(_item.getPosition().y) + _dy);
        _scene.step();
    }
}

void releaseExtinguisher(cScene& _scene)
{
    _scene.harness().control(512);
}

/// Clicks the extinguisher, then presses it again (dragging it by _dy when given), as a player fires it.
void fire(cScene& _scene, cExtinguisherItem& _extinguisher, int _dy = 0)
{
    pressExtinguisher(_scene, _extinguisher);
    releaseExtinguisher(_scene);
    ASSERT_TRUE(_extinguisher.isSelected());
    ASSERT_FALSE(_extinguisher.isActivated());
    pressExtinguisher(_scene, _extinguisher, _dy);
    EXPECT_TRUE(_extinguisher.isActivated());
}

// The first click selects the extinguisher, the release of the second fires it: one step, and the
// extinguisher alone as the move's match, which puts out the fire around it as it goes. A second press
// dragged into a swap that makes no match fires nothing; the activation stays, so the next click fires.
TEST(ExtinguisherItem, ASecondClickFiresItAloneForOneStep)
{
    for (const bool dragged : {false, true})
    {
        SCOPED_TRACE(dragged);
        cScene scene(5, 2, "<Effects/>", EXTINGUISHER_PATTERNS);
        scene.fill({"4 4 . 4 1", "1 2 1 2 1"});
        cExtinguisherItem* extinguisher = putSpecial<cExtinguisherItem>(scene, 2, 0, 3);
        extinguisher->setSize({60.0f, 60.0f});
        fire(scene, *extinguisher, dragged ? 30 : 0);
        if (dragged)
        {
            EXPECT_FALSE(extinguisher->isSelected()) << "the drag swapped it, and back";
            releaseExtinguisher(scene);
            scene.step(8);
            ASSERT_EQ(scene.cell(2, 0)->getItem(), extinguisher);
            EXPECT_TRUE(scene.matcher.getPendingMatches().empty());
            pressExtinguisher(scene, *extinguisher);
        }
        EXPECT_EQ(scene.rules.steps, 0u) << "not before the release";
        releaseExtinguisher(scene);
        EXPECT_EQ(scene.rules.steps, 1u);
        ASSERT_EQ(scene.matcher.getPendingMatches().size(), 1u);
        const cBasicMatch* match = *scene.matcher.getPendingMatches().begin();
        EXPECT_TRUE(match->isMoveMatch());
        ASSERT_EQ(match->getSize(), 1u);
        EXPECT_EQ(match->getNodes().front(), extinguisher);

        scene.step(12, true); // the match's time, then the item's destroy delay
        EXPECT_EQ(scene.cell(2, 0)->getItem(), nullptr) << "the match took the extinguisher";
        EXPECT_EQ(scene.rules.steps, 1u);
        for (Engine::UInt col : {0u, 1u, 3u})
            EXPECT_TRUE(scene.at(col, 0)->isReplaced()) << col;
        EXPECT_FALSE(scene.at(4, 0)->isReplaced());
    }
}

/// Board rules without a match manager: a fired item can make no match.
class cNoMatcherRules : public BoardText::cSpyRules
{
public:
    cMatcher* getMatcher() const override { return nullptr; }
};

// With no match to be made, firing still spends the step; the colour's burst goes off where the
// extinguisher stood and the extinguisher is destroyed on its own.
TEST(ExtinguisherItem, FiredWithoutAMatchItBurstsOnItsOwn)
{
    cScene scene(3, 1,
                 "<Effects><SimpleMatch3 Visible='0' Enable='1'><Pyro pyro_file='Particles/test.pyro' "
                 "LiveTime='5'/></SimpleMatch3></Effects>",
                 EXTINGUISHER_PATTERNS);
    cNoMatcherRules rules;
    scene.board->setRules(rules);
    scene.fill({"1 . 2"});
    cExtinguisherItem* extinguisher = putSpecial<cExtinguisherItem>(scene, 1, 0, 3);
    extinguisher->setSize({60.0f, 60.0f});
    const Vector2 at = extinguisher->getPosition();
    fire(scene, *extinguisher);
    releaseExtinguisher(scene);
    EXPECT_EQ(rules.steps, 1u);
    const auto bursts = childrenOf<cSimpleMatchEffect>(scene.board);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts.front()->getPosition(), at);
    EXPECT_TRUE(bursts.front()->isShown());
    scene.step(4);
    EXPECT_EQ(scene.cell(1, 0)->getItem(), nullptr);
    scene.board->setRules(scene.rules);
}

// The board model's action recolours at once what the visible one puts out over time; an upgrade past
// the patterns takes the last one in both.
TEST(ExtinguisherItem, SilentAndVisibleGiveTheSameBoard)
{
    const std::vector<std::string> rows = {"4 4^ 4 1 4 4", "2 4 4 4 0 4"};
    for (Engine::UInt upgrade : {0u, 1u, 5u})
    {
        SCOPED_TRACE(upgrade);
        cScene scene(6, 2, "<Effects/>", EXTINGUISHER_PATTERNS);
        for (Engine::UInt row = 0; row < 2; ++row)
        {
            std::istringstream cells(rows[row]);
            std::string text;
            for (Engine::UInt col = 0; cells >> text; ++col)
                if (row != 0 || col != 2)
                    scene.put(col, row, Engine::UInt(text[0] - '0'), text.size() > 1);
        }
        putSpecial<cExtinguisherItem>(scene, 2, 0, 3, upgrade)->destroy();
        scene.step(13);
        std::vector<std::string> visible = {"", ""};
        const auto filled = refills(scene);
        for (Engine::UInt row = 0; row < 2; ++row)
            for (Engine::UInt col = 0; col < 6; ++col)
            {
                const auto at = filled.find({col, row});
                cBasicItem* item = scene.cell(col, row)->getItem();
                visible[row] += std::string(col ? " " : "") +
                                (at != filled.end() ? char('0' + at->second[0]) : item ? char('0' + item->getColor()) : '.');
            }

        BoardText::cSpyRules rules;
        cCellTable table;
        table.setRules(rules);
        BoardText::make(table, {"4 4^ 3^^u" + std::to_string(upgrade) + " 1 4 4", rows[1]});
        BoardText::at(table, 2, 0)->destroy();
        EXPECT_EQ(BoardText::colours(table), visible);
    }
}
} // namespace
