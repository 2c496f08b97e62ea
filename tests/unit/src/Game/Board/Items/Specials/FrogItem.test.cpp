// The frog, frame by frame on the headless engine (125 ms frames): the targets its pattern lights, the
// jumps the player makes with the mouse and what they hand to the match manager.
#include "src/Game/Board/Items/Specials/FrogItem.h"

#include "src/Common/Player.h"
#include "tests/unit/src/Game/Board/Items/ItemScene.h"

#include "engine/UI/Scavenger.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>

using ItemScene::cScene;
using ItemScene::cTestItem;
using Engine::Vector2;

namespace
{
// Around the frog at (2, 2): its own cell, an empty cell, a cell off the board, two items that match
// nowhere, a locked item that would match, and two targets: (4, 2), where the frog lines up with the
// two 2s above, and (2, 0), whose 0 lines up between the two 0s beside the frog.
const char* FROG_PATTERNS = "BombMatchLength='9' LineLightningMatchLength='9' CrossLightningMatchLength='9'>"
                       "<FrogPatterns><Pattern><Cell Point='0,0'/><Cell Point='-2,-2'/><Cell Point='3,0'/>"
                       "<Cell Point='-2,0'/><Cell Point='-1,-1'/><Cell Point='0,2'/><Cell Point='2,0'/>"
                       "<Cell Point='0,-2'/></Pattern>"
                       "<Pattern><Cell Point='0,-2'/></Pattern></FrogPatterns>";
const std::vector<std::string> AROUND = {". 3 0 4 2", "3 4 1 3 2", "1 0 . 0 3", "4 1 3 1 4", "1 3 0 4 1"};

struct sFrogScene
{
    explicit sFrogScene(const std::vector<std::string>& _rows = AROUND) : scene(5, 5, "<Effects/>", FROG_PATTERNS)
    {
        scene.fill(_rows);
        for (Engine::UInt c = 0; c < 5; ++c)
            for (Engine::UInt r = 0; r < 5; ++r)
                scene.cell(c, r)->setSize({60.0f, 60.0f});
        if (cTestItem* locked = scene.at(2, 4))
            locked->setBlock(cBasicItem::Locked);
        frog = scene.place(new cFrogItem(scene.board), 2, 2);
        frog->setColor(cBasicItem::eItemColor(2));
        frog->setLevel(cBasicItem::eItemLevel(1));
        frog->setSize({60.0f, 60.0f});
    }
    /// The player's hand: over a point, then a press or a release of the left button.
    void pressAt(Vector2 _point)
    {
        moveTo(_point);
        scene.harness().control(520);
    }
    void moveTo(Vector2 _point)
    {
        scene.harness().setCursor(int(_point.x), int(_point.y));
        scene.step();
    }
    void release() { scene.harness().control(512); }
    std::set<cItem*> targets(std::initializer_list<std::pair<int, int>> _cells)
    {
        std::set<cItem*> items;
        for (auto [c, r] : _cells)
            items.insert(scene.at(Engine::UInt(c), Engine::UInt(r)));
        return items;
    }
    Vector2 at(Engine::UInt _col, Engine::UInt _row) { return scene.cell(_col, _row)->cControl::getPosition(); }

    cScene scene;
    cFrogItem* frog = nullptr;
};

std::set<cItem*> asItems(const cFrogItem::tItemSet& _set)
{
    return {_set.begin(), _set.end()};
}
} // namespace

// Selected, the frog lights its cell and those items of its pattern whose exchange makes a match on
// either side; its own cell, empty cells, cells off the board, items that match nowhere and a locked
// item never are targets.
TEST(FrogItem, APressLightsTheTargetsOfItsPattern)
{
    sFrogScene s;
    s.pressAt(s.at(2, 2));
    ASSERT_TRUE(s.frog->isSelected());
    EXPECT_EQ(asItems(s.frog->getTargets()), s.targets({{4, 2}, {2, 0}}));
    for (Engine::UInt c = 0; c < 5; ++c)
        for (Engine::UInt r = 0; r < 5; ++r)
        {
            const Engine::Bool lit = (c == 2 && (r == 2 || r == 0)) || (c == 4 && r == 2);
            EXPECT_EQ(s.scene.cell(c, r)->isDark(), !lit) << c << "," << r;
        }
}

// Letting go over the frog keeps it selected and lit; a second press deselects it and lights the whole
// board; letting go anywhere that is no target does the same.
TEST(FrogItem, ReleasesThatMakeNoJump)
{
    sFrogScene s;
    s.pressAt(s.at(2, 2));
    s.release();
    EXPECT_TRUE(s.frog->isSelected());
    EXPECT_EQ(s.frog->getTargets().size(), 2u);
    s.scene.step();
    EXPECT_TRUE(s.scene.cell(0, 2)->isDark()) << "the light stays while it is selected";

    s.pressAt(s.at(2, 2));
    EXPECT_FALSE(s.frog->isSelected());
    EXPECT_TRUE(s.frog->getTargets().empty());
    EXPECT_FALSE(s.scene.board->isDarkCells());
    s.release();

    s.pressAt(s.at(2, 2));
    s.moveTo(s.at(0, 2)); // an item, but no target
    s.release();
    EXPECT_FALSE(s.frog->isSelected());
    EXPECT_FALSE(s.scene.board->isDarkCells());
    EXPECT_EQ(s.scene.at(0, 2)->getCell(), s.scene.cell(0, 2));
    EXPECT_EQ(s.scene.rules.steps, 0u);
    EXPECT_EQ(s.frog->getUseCount(), 0u);
}

// The jumps, by where the player lets go: the frog and the target change cells directly over any
// distance; the sides that match go to the match manager, the move's match flagged, and one step is
// spent.
TEST(FrogItem, JumpOutcomes)
{
    struct sCase
    {
        const char* name;
        std::vector<std::string> rows;
        Engine::UInt col, row; // the target
        Engine::UInt matches;
        Engine::Bool frogMatches; // the frog's side is among them
    } cases[] = {
        {"only the frog lines up", AROUND, 4, 2, 1, true},
        {"only the target lines up", AROUND, 2, 0, 1, false},
        {"both line up", {"1 2 0 2 1", "3 4 1 3 4", "1 0 . 0 3", "4 1 3 1 4", "1 3 4 4 1"}, 2, 0, 2, true},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        sFrogScene s(c.rows);
        cItem* target = s.scene.at(c.col, c.row);
        s.pressAt(s.at(2, 2));
        s.moveTo(s.at(c.col, c.row));
        s.release();
        EXPECT_EQ(s.scene.rules.steps, 1u);
        ASSERT_EQ(s.scene.matcher.getPendingMatches().size(), c.matches);
        for (cBasicMatch* match : s.scene.matcher.getPendingMatches())
            EXPECT_EQ(match->isMoveMatch(), match->hasNode(s.frog) || c.matches == 1);
        EXPECT_EQ(std::any_of(s.scene.matcher.getPendingMatches().begin(), s.scene.matcher.getPendingMatches().end(),
                              [&](cBasicMatch* _m) { return _m->hasNode(s.frog); }),
                  c.frogMatches);
        EXPECT_EQ(s.frog->getCell(), s.scene.cell(c.col, c.row));
        EXPECT_EQ(target->getCell(), s.scene.cell(2, 2));
        EXPECT_EQ(s.frog->getInterchanged(), 1u);
        EXPECT_FALSE(s.frog->isSelected());
        EXPECT_FALSE(s.scene.board->isDarkCells());
        s.scene.step(4);
        EXPECT_EQ(s.frog->getPosition(), s.at(c.col, c.row));
        EXPECT_EQ(target->getPosition(), s.at(2, 2));
        EXPECT_EQ(s.frog->getInterchanged(), 0u) << "a matched frog ends its jump where it landed";
        EXPECT_EQ(s.frog->getUseCount(), 1u);
    }
}

// A jump over cells makes the frog grow towards the middle and land at its own size.
TEST(FrogItem, TheJumpScalesTheFrogAndTakesTheInterchangeTime)
{
    sFrogScene s;
    const auto document = BoardText::parseXML("<Item UpdatePeriod='0.9'><JumpMoving MaxScale='2' MinScale='1'/></Item>");
    s.frog->loadXML(document.get());
    EXPECT_FLOAT_EQ(s.frog->getUpdatePeriod(), 0.9f);
    s.frog->setSize({60.0f, 60.0f});
    s.frog->show();
    s.frog->enable();
    s.frog->select();
    cItem* target = s.scene.at(4, 2);
    ASSERT_TRUE(s.frog->interchange(*target));
    EXPECT_FALSE(s.frog->isIdle());
    s.scene.step(); // 0.125 of 0.25 s (the target's interchange time): halfway, twice the size
    EXPECT_NEAR(s.frog->getPosition().x, 180.0f, 1e-3f);
    EXPECT_NEAR(s.frog->getSize().x, 120.0f, 1e-3f);
    s.scene.step(2);
    EXPECT_NEAR(s.frog->getPosition().x, 240.0f, 1e-3f);
    EXPECT_NEAR(s.frog->getSize().x, 60.0f, 1e-3f);
}

TEST(FrogItem, RefusedJumpsChangeNothing)
{
    sFrogScene s;
    EXPECT_FALSE(s.frog->interchange(*s.scene.at(4, 2))) << "no targets before a selection";
    s.frog->select();
    EXPECT_FALSE(s.frog->interchange(*s.scene.at(0, 2))) << "not a target";
    s.scene.at(4, 2)->setBusy(true);
    EXPECT_FALSE(s.frog->interchange(*s.scene.at(4, 2))) << "a busy target";
    EXPECT_EQ(s.frog->getCell(), s.scene.cell(2, 2));
    EXPECT_EQ(s.scene.rules.steps, 0u);
    EXPECT_FALSE(s.scene.matcher.hasMatches());
}

// The targets are rebuilt whenever they differ from what the board offers, not only when their number
// changes: a target freed while another item took its place must not stay among them, where the next
// release would read it.
TEST(FrogItem, AFreedTargetLeavesTheTargetsEvenWhenTheirNumberStays)
{
    sFrogScene s;
    s.pressAt(s.at(2, 2));
    s.release();
    cItem* freed = s.scene.at(4, 2);
    const auto freedAddress = reinterpret_cast<std::uintptr_t>(freed);
    freed->release();
    cTestItem* newcomer = s.scene.put(4, 2, 3);
    s.scene.step(); // the frog's search runs, then the freed item is deleted
    std::set<std::uintptr_t> addresses;
    for (cItem* item : s.frog->getTargets())
        addresses.insert(reinterpret_cast<std::uintptr_t>(item));
    EXPECT_EQ(addresses.count(freedAddress), 0u);
    EXPECT_EQ(s.frog->getTargets().count(newcomer), 1u);
    EXPECT_FALSE(s.scene.cell(4, 2)->isDark());

    s.pressAt(s.at(2, 2)); // the frog is selected: this press deselects it
    s.release();
    s.pressAt(s.at(2, 2));
    s.moveTo(s.at(4, 2));
    s.release();
    EXPECT_EQ(s.frog->getCell(), s.scene.cell(4, 2));
    EXPECT_EQ(newcomer->getCell(), s.scene.cell(2, 2));
}

// The pattern is chosen by the upgrade; an upgrade past the list takes its last pattern.
TEST(FrogItem, TheUpgradeChoosesThePatternAndThePastTheListTakesTheLast)
{
    for (Engine::UInt upgrade : {0u, 1u, 7u})
    {
        sFrogScene s;
        s.frog->setUpgrade(upgrade);
        s.frog->select();
        const std::set<cItem*> expected =
            upgrade == 0 ? s.targets({{4, 2}, {2, 0}}) : s.targets({{2, 0}});
        EXPECT_EQ(asItems(s.frog->getTargets()), expected) << upgrade;
    }
}

// The board's hint asks the frog: one jump, with the targets left empty; none without a target.
TEST(FrogItem, TheHintQuery)
{
    sFrogScene s;
    cBasicItem::sPossibleMove move;
    ASSERT_TRUE(s.frog->findPossibleMatch(move));
    EXPECT_EQ(move.first, s.frog);
    EXPECT_TRUE(move.second == s.scene.at(4, 2) || move.second == s.scene.at(2, 0));
    EXPECT_TRUE(s.frog->getTargets().empty());
    EXPECT_FALSE(s.scene.board->isDarkCells()) << "the hint lights nothing";
}

TEST(FrogItem, TheHintQueryWithoutATarget)
{
    sFrogScene quiet({". 3 0 4 2", "3 4 1 3 0", "1 4 . 0 3", "4 1 3 1 4", "1 3 0 4 1"});
    cBasicItem::sPossibleMove none;
    EXPECT_FALSE(quiet.frog->findPossibleMatch(none));
    EXPECT_EQ(none.first, nullptr);
}

// The use count belongs to one frog object; the player's record only grows.
TEST(FrogItem, UseCountAndThePlayersRecord)
{
    for (const auto& [before, after] : {std::pair{0u, 1u}, std::pair{5u, 5u}})
    {
        sFrogScene s;
        ASSERT_NE(cPlayer::getInstance(), nullptr);
        cPlayer::getInstance()->setMaxUsesOfOneFrog(before);
        s.frog->select();
        ASSERT_TRUE(s.frog->interchange(*s.scene.at(4, 2)));
        EXPECT_EQ(s.frog->getUseCount(), 1u);
        EXPECT_EQ(cPlayer::getInstance()->getMaxUsesOfOneFrog(), after);
        cItem* copy = s.frog->clone();
        EXPECT_EQ(static_cast<cFrogItem*>(copy)->getUseCount(), 0u) << "a new frog starts afresh";
        Engine::discard(copy, "FrogItem.test.cpp");
    }
}
