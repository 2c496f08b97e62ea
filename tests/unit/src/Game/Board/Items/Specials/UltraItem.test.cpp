// The ultra item: the joker's line test, joining another item's line, the upgraded ultra's swap
// colour, and the comets of its destruction, on small boards drawn as colour rows.
#include "src/Game/Board/Items/Specials/UltraItem.h"

#include "src/Common/DynamicControl.h"
#include "src/Game/Board/Matches/BasicMatch.h"
#include "tests/unit/src/Game/Board/Items/ItemScene.h"

#include "engine/UI/PyroEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ItemScene::cScene;

namespace
{
/// Fills the board from rows of colour digits with the ultra (colour 1) at "U"; "m" a matched item of
/// colour 3. The ultra is multicoloured, as its item file makes it, so that lines grow into it.
cUltraItem* buildUltra(cScene& _scene, const std::vector<std::string>& _rows, Engine::UInt _upgrade = 0)
{
    cUltraItem* ultra = nullptr;
    for (Engine::UInt r = 0; r < _rows.size(); ++r)
        for (Engine::UInt c = 0; c * 2 < _rows[r].size(); ++c)
            switch (const char mark = _rows[r][c * 2])
            {
            case 'U':
                ultra = _scene.place(new cUltraItem(_scene.board), c, r);
                ultra->setColor(cBasicItem::eItemColor(1));
                ultra->setLevel(cBasicItem::eItemLevel(2));
                ultra->setMulticolor(true);
                ultra->setUpgrade(_upgrade);
                break;
            case 'm':
                _scene.put(c, r, 3)->setMatched(true);
                break;
            default:
                _scene.put(c, r, Engine::UInt(mark - '0'));
            }
    return ultra;
}

cScene* makeScene(const std::vector<std::string>& _rows, const std::string& _effects = "<Effects/>")
{
    return new cScene(Engine::UInt(_rows[0].size() + 1) / 2, Engine::UInt(_rows.size()), _effects);
}

struct sJokerCase
{
    const char* name;
    std::vector<std::string> rows;
    Engine::UInt nodes; // 0: no match
    std::vector<Engine::UInt> colors; // of the other items of the match
};

TEST(UltraItem, TheJokerMatchesInTheColourOfTheLinesBesideIt)
{
    const sJokerCase cases[] = {
        {"between a 4 and three 3s", {"0 5 0 5 0", "4 U 3 3 3", "0 2 0 2 0"}, 4, {3}},
        {"a column of 2 and a row of 5 at once", {"0 2 0 0", "4 2 4 0", "0 U 5 5", "4 0 4 0"}, 5, {2, 5}},
        {"at the bottom edge, two of its own colour above", {"0 1 0", "4 1 4", "2 U 0"}, 3, {1}},
        {"a single item of each colour", {"0 5 0", "4 U 3", "0 2 0"}, 0, {}},
        {"a 3 each side", {"0 5 0", "3 U 3", "0 2 0"}, 3, {3}},
    };
    for (const sJokerCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<cScene> scene(makeScene(c.rows));
        cUltraItem* ultra = buildUltra(*scene, c.rows);
        EXPECT_EQ(ultra->checkMatch(nullptr), c.nodes > 0);
        cBasicMatch match;
        EXPECT_EQ(ultra->checkMatch(&match), c.nodes > 0);
        EXPECT_EQ(match.getSize(), c.nodes);
        EXPECT_EQ(ultra->getColor(), cBasicItem::eItemColor(1)) << "its own colour again";
        for (const cItem* item : cBoard::sItems)
            EXPECT_FALSE(item->isMatching());
        ultra->matchAnalyze(&match);
        EXPECT_EQ(std::vector<Engine::UInt>(ultra->getColors().begin(), ultra->getColors().end()), c.colors);
    }
}

// A line of 3 grows into the joker in its own colour; an upgraded ultra stops every line.
TEST(UltraItem, OnlyTheJokerJoinsAnotherItemsLine)
{
    for (const Engine::UInt upgrade : {0u, 1u, 2u})
    {
        SCOPED_TRACE(upgrade);
        const std::vector<std::string> rows = {"0 4 0 4", "3 3 U 5", "0 4 0 4"};
        std::unique_ptr<cScene> scene(makeScene(rows));
        cUltraItem* ultra = buildUltra(*scene, rows, upgrade);
        cBasicMatch match;
        EXPECT_EQ(scene->at(0, 1)->checkMatch(&match), upgrade == 0);
        EXPECT_EQ(match.hasNode(ultra), upgrade == 0);
        EXPECT_EQ(ultra->getColor(), cBasicItem::eItemColor(1));
    }
}

// Upgraded, it never matches in a line; a swap records the partner's colour and it matches alone.
TEST(UltraItem, AnUpgradedUltraMatchesAloneInItsPartnersColour)
{
    const std::vector<std::string> rows = {"0 5 0", "4 U 3", "3 3 0"};
    std::unique_ptr<cScene> scene(makeScene(rows));
    cUltraItem* ultra = buildUltra(*scene, rows, 1);
    EXPECT_TRUE(ultra->checkMatch(nullptr)) << "always a possible move";
    cBasicMatch none;
    EXPECT_FALSE(ultra->checkMatch(&none)) << "no swap yet";
    EXPECT_EQ(none.getSize(), 0u);

    cItem* left = scene->at(0, 1);
    ASSERT_TRUE(ultra->interchange(*left));
    EXPECT_EQ(ultra->getSwapColor(), cBasicItem::eItemColor(4));
    EXPECT_EQ(scene->rules.steps, 1u) << "the ultra's own match makes the move a correct one";
    EXPECT_EQ(ultra->getColors().count(cBasicItem::eItemColor(4)), 1u);
}

TEST(UltraItem, TheSwapColourFollowsEverySwapAndARefusalClearsIt)
{
    const std::vector<std::string> rows = {"0 5 0", "4 U 2", "0 0 0"};
    std::unique_ptr<cScene> scene(makeScene(rows));
    cUltraItem* ultra = buildUltra(*scene, rows, 2);
    scene->at(2, 1)->interchange(*ultra);
    EXPECT_EQ(ultra->getSwapColor(), cBasicItem::eItemColor(2)) << "the passive side records it too";
    scene->step(8);

    cItem* above = scene->at(1, 0);
    ASSERT_NE(above, nullptr);
    above->setBusy(true);
    EXPECT_FALSE(ultra->interchange(*above));
    EXPECT_EQ(ultra->getSwapColor(), cBasicItem::AnyColor);
}

// Every other valid item of the colour set gets a comet and goes 0.5 s later with the ultra's
// multiplier; matched items and the ultra itself are left alone.
TEST(UltraItem, CometsDestroyEveryValidItemOfItsColoursHalfASecondLater)
{
    const std::vector<std::string> rows = {"3 0 3 5", "m U 4 3", "5 3 0 5"};
    std::unique_ptr<cScene> scene(
        makeScene(rows, "<Effects><UltraComete pyro_file='Particles/test.pyro' LiveTime='1'/></Effects>"));
    cUltraItem* ultra = buildUltra(*scene, rows);
    cBasicMatch match;
    match.addNode(ultra);
    match.addNode(scene->at(0, 1));
    match.addNode(scene->at(2, 1));
    ultra->matchAnalyze(&match);
    ASSERT_EQ(ultra->getColors().size(), 2u);
    ultra->setScoreMultiplier(2);
    const std::size_t views = scene->board->getChildren().size();
    ultra->destroyOthers();

    using tComet = cDynamicControl<Engine::cPyroEffect>;
    std::size_t comets = 0;
    for (const Engine::cView* view : scene->board->getChildren())
        comets += dynamic_cast<const tComet*>(view) != nullptr;
    EXPECT_EQ(comets, 5u) << "four 3s and the 4";
    EXPECT_EQ(scene->board->getChildren().size(), views + 5);
    for (const auto& [c, r, hit] : {std::tuple{0u, 0u, true}, std::tuple{2u, 0u, true}, std::tuple{3u, 1u, true},
                                    std::tuple{1u, 2u, true}, std::tuple{2u, 1u, true}, std::tuple{0u, 1u, false},
                                    std::tuple{3u, 0u, false}, std::tuple{1u, 1u, false}})
    {
        SCOPED_TRACE(testing::Message() << c << "," << r);
        cItem* item = dynamic_cast<cItem*>(scene->cell(c, r)->getItem());
        EXPECT_EQ(item->isDestroyed(), hit);
        if (hit)
        {
            EXPECT_EQ(item->getScoreMultiplier(), 2u);
        }
    }
    scene->step(3);
    EXPECT_NE(scene->cell(0, 0)->getItem(), nullptr) << "not before 0.5 s";
    scene->step(3);
    EXPECT_EQ(scene->cell(0, 0)->getItem(), nullptr);
    EXPECT_EQ(scene->cell(2, 1)->getItem(), nullptr);
    EXPECT_NE(scene->cell(0, 1)->getItem(), nullptr);
}

// An upgraded ultra destroyed before any swap has nothing to clear.
TEST(UltraItem, AnEmptyColourSetClearsNothing)
{
    const std::vector<std::string> rows = {"3 U 3"};
    std::unique_ptr<cScene> scene(makeScene(rows));
    cUltraItem* ultra = buildUltra(*scene, rows, 1);
    ultra->destroyOthers();
    for (const cItem* item : cBoard::sItems)
        EXPECT_FALSE(item->isDestroyed());
}

// The whole road through the match manager: the joker's line match resolves, its set takes the line's
// colour, and its destruction clears every other item of that colour.
TEST(UltraItem, AResolvedJokerMatchClearsItsColourFromTheBoard)
{
    const std::vector<std::string> rows = {"3 0 5 0", "4 U 3 3", "0 3 0 3"};
    std::unique_ptr<cScene> scene(makeScene(rows));
    cUltraItem* ultra = buildUltra(*scene, rows);
    cBasicMatch* match = ultra->createMatch();
    ASSERT_TRUE(ultra->checkMatch(match));
    match->setMoveMatch(true);
    scene->matcher.addMatch(match);
    scene->step(30, true);
    Engine::UInt threes = 0;
    for (const cItem* item : cBoard::sItems)
        threes += item->getColor() == cBasicItem::eItemColor(3);
    EXPECT_EQ(threes, 0u);
    EXPECT_EQ(cBoard::sItems.size(), 12u - 3u - 3u) << "the line of three and three comets' targets";
}
} // namespace
