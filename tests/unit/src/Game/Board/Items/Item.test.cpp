// The on-screen item, frame by frame on the headless engine (125 ms frames): its view, swaps, falls,
// destruction, eyes, shake and hit test.
#include "src/Game/Board/Items/Item.h"

#include "src/Effects/ArcMoveEffect.h"
#include "src/Effects/ScaleEffect.h"
#include "src/Game/Board/Items/Specials/BombItem.h"
#include "src/Game/Board/Matches/TypicalMatch.h"
#include "tests/unit/src/Game/Board/BoardScene.h"
#include "tests/unit/src/Game/Board/Items/ItemScene.h"

#include "engine/UI/PyroEffect.h"

#include <gtest/gtest.h>

#include <cmath>

using ItemScene::cScene;
using ItemScene::cTestItem;
using Engine::Vector2;

namespace
{
using Color = cBasicItem::eItemColor;
using Level = cBasicItem::eItemLevel;

// Rows where no line of three stands, before or after swapping the first two items of row 0.
const std::vector<std::string> QUIET = {"0 1 2", "1 2 0", "2 0 1"};

// No XML is loaded, so the getters show the built-in values. The depth that is set is not the
// depth that is read: colour 3 at level 1 adds 19 to 45, giving 64, and the shadow lies one below
// at 63.
TEST(ItemView, AnItemWithoutBalanceKeepsItsDefaultsAndDrawsAtItsKindsDepth)
{
    cScene scene(2, 2);
    cItem item(scene.board);
    EXPECT_FLOAT_EQ(item.getMovingSpeed(), 600.0f);
    EXPECT_FLOAT_EQ(item.getAccelerationSpeed(), 5000.0f);
    EXPECT_FLOAT_EQ(item.getDestroyDelay(), 0.3f);
    EXPECT_FLOAT_EQ(item.getInterchangeTime(), 0.2f);
    EXPECT_FLOAT_EQ(item.getInterchangeBackTime(), 0.2f);
    EXPECT_FLOAT_EQ(item.getIncorrectMoveTime(), 0.3f);

    item.setColor(Color(3));
    item.setLevel(Level(1));
    item.setDeep(45.0f);
    EXPECT_FLOAT_EQ(item.getDeep(), 64.0f);
    EXPECT_FLOAT_EQ(item.getShadow()->getDeep(), 63.0f);

    const std::string text = item._toString();
    // The front of the text is only searched for colour and level; the tail from I-ed on is
    // compared whole, so a new, renamed or reordered field there must be changed here too.
    EXPECT_NE(text.find("Clr: 3, Lvl: 1"), std::string::npos);
    EXPECT_EQ(text.substr(text.find(", I-ed: ")),
              ", I-ed: 0, I-ing: 0, Busy: 0, D-ed: 0, Moving: 0, Shaking: 0, InertM-ing: 0, IncorM-ing: 0, "
              "R-ed: 0, A-ed: 0, CanFall: 0, LvlUp: 0, Task: 0");
}

TEST(ItemView, TheOverlayFollowsTheUpgradeAndOnlyThePrototypeHasOne)
{
    cScene scene(2, 2,
                 "<Effects><Plain pyro_file='Particles/test.pyro' LiveTime='0'/>"
                 "<Upgraded pyro_file='Particles/test.pyro' LiveTime='0'/></Effects>");
    const auto node = BoardText::parseXML(
        "<Item ItemColor='2' ItemLevel='0'><OverlayEffect EffectAlias='Plain' EffectAlias1='Upgraded'/></Item>");
    for (const auto& [upgrade, file] : {std::pair{0u, "Plain"}, std::pair{1u, "Upgraded"}})
    {
        SCOPED_TRACE(upgrade);
        cItem prototype(scene.board);
        // The upgrade has to be set before loading, because the overlay already exists and runs
        // when loadXML returns.
        prototype.setUpgrade(upgrade);
        prototype.loadXML(node.get());
        EXPECT_EQ(prototype.getColor(), Color(2));
        ASSERT_NE(prototype.getOverlayEffect(), nullptr);
        EXPECT_EQ(prototype.getOverlayEffect()->getParent(), &prototype);
        EXPECT_TRUE(prototype.getOverlayEffect()->isRunning());
        // The clone belongs to the caller. It gets no overlay but a shadow of its own, parented to
        // itself; sharing the prototype's would tie the copy's shadow to another view. Its depth
        // is 45 plus 12, the offset for colour 2 at level 0.
        std::unique_ptr<cItem> copy(prototype.clone());
        EXPECT_EQ(copy->getOverlayEffect(), nullptr);
        EXPECT_NE(copy->getShadow(), prototype.getShadow());
        EXPECT_EQ(copy->getShadow()->getParent(), copy.get());
        EXPECT_FLOAT_EQ(copy->getDeep(), 45.0f + 12.0f);
        (void)file;
    }
}

// Both swap in the swap time, wait the incorrect-move time, then go back in the back time; no step is
// counted and the match manager receives nothing.
TEST(ItemMoves, ASwapWithoutAMatchGoesThereWaitsAndComesBack)
{
    cScene scene(3, 3);
    scene.fill(QUIET);
    cTestItem* a = scene.at(0, 0);
    cTestItem* b = scene.at(1, 0);
    // The call itself marks the roles before a frame runs: 1 for the item that started the swap, 2
    // for its partner. Both must be back at 0 once the pair has returned.
    ASSERT_TRUE(a->interchange(*b));
    EXPECT_EQ(a->getInterchanged(), 1u);
    EXPECT_EQ(b->getInterchanged(), 2u);
    // Cells are 60 apart. The 0.2 s swap takes two frames of half a cell each, the 0.3 s wait
    // three frames, and the way back two: 2 + 3 + 2 gives the seven positions. The partner mirrors
    // them, so both x values add up to 60 in each frame.
    const float expected[] = {30, 60, 60, 60, 60, 30, 0};
    for (float x : expected)
    {
        scene.step(1, true);
        EXPECT_NEAR(a->getPosition().x, x, 1e-3f);
        EXPECT_NEAR(b->getPosition().x, 60.0f - x, 1e-3f);
    }
    EXPECT_EQ(scene.at(0, 0), a);
    EXPECT_EQ(scene.at(1, 0), b);
    EXPECT_EQ(a->getInterchanged(), 0u);
    EXPECT_EQ(b->getInterchanged(), 0u);
    EXPECT_TRUE(a->isIdle());
    EXPECT_EQ(scene.rules.steps, 0u);
    EXPECT_FALSE(scene.matcher.hasMatches());
    EXPECT_TRUE(scene.rules.scores.empty());
}

// Only the partner's side lines up: one match, flagged as the move's, one step; the pair stays
// swapped and the line leaves the board.
TEST(ItemMoves, ASwapWhereOnlyThePartnerMatchesStaysAndTheLineGoes)
{
    cScene scene(3, 3);
    // After the swap column 0 reads 0 0 0, which is the partner's line, while the 2 now in column
    // 1 stands over 1 and 2 and matches nothing.
    scene.fill({"2 0 1", "0 1 2", "0 2 1"});
    cTestItem* a = scene.at(0, 0);
    cTestItem* b = scene.at(1, 0);
    ASSERT_TRUE(a->interchange(*b));
    // Checked before a frame has run: the step is counted and the match queued inside interchange,
    // not when the pair arrives.
    EXPECT_EQ(scene.rules.steps, 1u);
    ASSERT_EQ(scene.matcher.getPendingMatches().size(), 1u);
    cBasicMatch* match = *scene.matcher.getPendingMatches().begin();
    EXPECT_TRUE(match->isMoveMatch());
    EXPECT_TRUE(match->hasNode(b));
    EXPECT_EQ(match->getSize(), 3u);

    // 30 frames are 3.75 s, ample for the swap, the match and the destroy delays. Nothing refills
    // column 0 here, so its cells stay empty.
    scene.step(30, true);
    EXPECT_EQ(scene.at(1, 0), a);
    EXPECT_NEAR(a->getPosition().x, 60.0f, 1e-3f);
    for (Engine::UInt row = 0; row < 3; ++row)
        EXPECT_EQ(scene.cell(0, row)->getItem(), nullptr) << row;
    EXPECT_FALSE(scene.rules.scores.empty());
}

// The swap completes 0 0 0 in column 0 and 2 2 2 in column 1. Column 2 holds 1 1 1 from the start,
// yet two matches are pending, not three: a swap checks the lines of the pair, not the whole
// board. Two matches still cost one step.
TEST(ItemMoves, WhenBothSidesMatchTheInitiatorsLeadsWithoutTheComboColour)
{
    cScene scene(3, 3);
    scene.fill({"2 0 1", "0 2 1", "0 2 1"});
    cTestItem* a = scene.at(0, 0);
    cTestItem* b = scene.at(1, 0);
    ASSERT_TRUE(a->interchange(*b));
    EXPECT_EQ(scene.rules.steps, 1u);
    ASSERT_EQ(scene.matcher.getPendingMatches().size(), 2u);
    for (cBasicMatch* match : scene.matcher.getPendingMatches())
        EXPECT_EQ(match->isMoveMatch(), match->hasNode(a)) << "the initiator's match leads";
}

// One refusal for distance, one for a diagonal, and one for the state of a partner that would
// otherwise be in reach. The lock comes last so that the first two fail for their position alone.
// A refused call must leave neither a role nor a changed cell behind.
TEST(ItemMoves, RefusedSwaps)
{
    cScene scene(3, 3);
    scene.fill(QUIET);
    cTestItem* a = scene.at(0, 0);
    EXPECT_FALSE(a->interchange(*scene.at(2, 0))) << "not a neighbour";
    EXPECT_FALSE(a->interchange(*scene.at(1, 1))) << "not a neighbour";
    scene.at(1, 0)->setBlock(cBasicItem::Locked);
    EXPECT_FALSE(a->interchange(*scene.at(1, 0))) << "a locked partner";
    EXPECT_EQ(a->getInterchanged(), 0u);
    EXPECT_EQ(scene.at(0, 0), a);
}

// A fall over three empty cells is three moves into the last cell; the swing starts only there.
TEST(ItemMoves, AFallRunsToTheLastEmptyCellThenSwings)
{
    cScene scene(1, 4);
    cTestItem* item = scene.put(0, 0, 1);
    item->setMoveDelay(0.25f);
    EXPECT_TRUE(item->canFall());
    // The board asks every item to fall once a frame; the delay runs out over those asks.
    scene.step(); // a frame has run: the clock gives its length
    // Counts calls of fall, including the one that succeeds. The first two each use up 0.125 s of
    // the 0.25 s delay and fail, the third starts the fall. The limit of 10 ends the loop if the
    // item never falls.
    int asks = 1;
    for (; asks < 10 && !item->fall(); ++asks)
        scene.step();
    EXPECT_EQ(asks, 3) << "two frames of 125 ms wait out 0.25 s";
    // The item owns the next cell as soon as fall succeeds, before it has been drawn there; cell
    // and position agree again only after the landing.
    EXPECT_EQ(scene.at(0, 1), item);
    Engine::Bool swung = false;
    for (int frame = 0; frame < 40 && !item->isIdle(); ++frame)
    {
        scene.step();
        if (item->isInertionMoving())
        {
            EXPECT_EQ(scene.at(0, 3), item) << "the swing follows the landing";
            swung = true;
        }
    }
    // Without this flag the check inside the loop could pass by never being reached.
    EXPECT_TRUE(swung);
    EXPECT_TRUE(item->isIdle());
    EXPECT_EQ(scene.at(0, 3), item);
    // Three rows of 60 make 180. The swing has to end exactly on the centre of the cell, with no
    // remainder of its motion.
    EXPECT_EQ(item->getPosition(), Vector2(0.0f, 180.0f));
}

// Scheduled match 0.5 s, then the destroy delay 0.25 s: gone after six frames; a second mark while
// pending adds nothing.
TEST(ItemDestruction, DelaysAddUpOnceAndTheItemLeaves)
{
    cScene scene(2, 2);
    cTestItem* matched = scene.put(0, 0, 1);
    matched->scheduleMatch(0.5f);
    EXPECT_TRUE(matched->isMatched());
    EXPECT_TRUE(matched->isMatching());
    // Five frames are 0.625 s of the 0.75 s total: the item is already marked as destroyed but
    // still exists. The sixth frame completes the time and deletes it.
    scene.step(5);
    ASSERT_TRUE(Engine::cView::isValid(matched));
    EXPECT_TRUE(matched->isDestroyed());
    scene.step(1);
    EXPECT_FALSE(Engine::cView::isValid(matched));
    EXPECT_EQ(scene.cell(0, 0)->getItem(), nullptr);

    // The mark's 0.25 s and the destroy delay of 0.25 s make 0.5 s, or four frames. Had the second
    // call added its time, the item would still be there after the fourth.
    cTestItem* marked = scene.put(1, 1, 2);
    marked->markDestroyed(0.25f);
    marked->markDestroyed(0.25f);
    scene.step(3);
    ASSERT_TRUE(Engine::cView::isValid(marked));
    scene.step(1);
    EXPECT_FALSE(Engine::cView::isValid(marked));

    cTestItem* replaced = scene.put(0, 1, 3);
    // The first request wins: the second asks for another kind with no delay and is ignored. The
    // item is invalid from the call on, although its replacement comes only when the 0.2 s have
    // passed, in the second frame.
    replaced->scheduleReplace(Color(4), Level(1), cBasicItem::NoPrize, cBasicItem::Free, 0.2f);
    replaced->scheduleReplace(Color(5), Level(2), cBasicItem::Key, cBasicItem::Free, 0.0f);
    EXPECT_FALSE(replaced->isValid());
    scene.step(2);
    ASSERT_EQ(scene.board->filled.size(), 1u);
    EXPECT_EQ(scene.board->filled[0], std::make_tuple(scene.cell(0, 1), 4u, 1u, 0u, 0u));
}

TEST(ItemDestruction, AnItemDestroyedOutsideAMatchScoresItself)
{
    cScene scene(6, 2);
    cTestItem* blasted = scene.put(2, 1, 0);
    blasted->setUpgrade(1);
    blasted->setScoreMultiplier(2);
    blasted->destroy();
    ASSERT_EQ(scene.rules.scores.size(), 1u);
    // The upgrade adds 1 to the base of 10, and a multiplier of 2 counts the result three times,
    // since it means extra shares on top of the first: 3 * 11 = 33.
    EXPECT_EQ(scene.rules.scores[0], 3 * (10 + 1));

    cTestItem* matched = scene.put(3, 1, 0);
    matched->setMatched(true);
    matched->destroy();
    cTestItem* locked = scene.put(4, 1, 0);
    locked->setBlock(cBasicItem::Locked);
    locked->destroy();
    EXPECT_EQ(scene.rules.scores.size(), 1u) << "matched and blocked items add nothing here";

    // The item above waits its column times CalFallDelay.
    scene.board->setCalFallDelay(0.1f);
    // The delay grows with the column: column 5 times 0.1 s gives 0.5 s. Column 0 would give 0 and
    // prove nothing, hence the board of six columns.
    cTestItem* upper = scene.put(5, 0, 1);
    scene.put(5, 1, 2)->destroy();
    EXPECT_FLOAT_EQ(upper->getMoveDelay(), 0.5f);
}

// A destroyed item is replaced by its own colour at level plus level-up, provided there is a
// level-up, the board uses that kind, and the sum stays within level 2. The case 2 + 1 has its
// kind listed as used and is still refused, so the level limit is tested apart from the kind.
TEST(ItemDestruction, LevelUpTable)
{
    struct sCase
    {
        Engine::UInt level, levelUp;
        Engine::Bool kindUsed;
        Engine::Bool replaced;
    } cases[] = {{1, 1, true, true}, {0, 1, true, true}, {2, 1, true, false}, {1, 1, false, false}, {1, 0, true, false}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.level << "+" << c.levelUp << " used " << c.kindUsed);
        cScene scene(1, 1);
        if (c.kindUsed)
            scene.board->kinds.insert({4, c.level + c.levelUp});
        cTestItem* item = scene.put(0, 0, 4, c.level);
        // The prize is there to be lost: the replacement is expected with prize 0, whatever the
        // old item carried.
        item->setPrize(cBasicItem::Crystal);
        item->setLevelUp(c.levelUp);
        item->destroy();
        ASSERT_EQ(scene.board->filled.size(), c.replaced ? 1u : 0u);
        if (c.replaced)
        {
            EXPECT_EQ(scene.board->filled[0], std::make_tuple(scene.cell(0, 0), 4u, c.level + c.levelUp, 0u, 0u));
        }
        // Reaching the top level is reported to the board. Of the replaced cases 1 + 1 does so,
        // while 0 + 1 ends at level 1 and reports nothing.
        EXPECT_EQ(scene.board->maxima.size(), c.replaced && c.level + c.levelUp == 2 ? 1u : 0u);
    }
}

TEST(ItemMatching, FallingItemsAndAStillBoardNeverMatch)
{
    cScene scene(1, 5);
    scene.fill({"1", ".", "1", "1", "1"});
    EXPECT_FALSE(scene.at(0, 0)->checkMatch(nullptr)) << "it can fall";
    EXPECT_TRUE(scene.at(0, 2)->checkMatch(nullptr));
    // The flag belongs to the class, so it holds for all boards at once. The same line of three
    // that matched a moment ago is now refused, with no change to its items.
    cBoard::sPlaying = false;
    EXPECT_FALSE(scene.at(0, 2)->checkMatch(nullptr)) << "the board does not play";
}

// ---- eyes, selection, shake, hit test ------------------------------------------------------------------

TEST(ItemEyes, HoverOpensThemAndLeavingEarlyClosesThemAfterTheDelay)
{
    cScene scene(2, 2);
    cTestItem* item = scene.put(0, 1, 1);
    // This test sets the state by hand and calls the hover handlers itself, so the state must be
    // right before each call. Opening takes two frames, which puts the animation at 0.5 after the
    // first.
    item->setState(Engine::eButtonState::Hover);
    item->hovered();
    EXPECT_TRUE(item->isEyesOpening());
    scene.step();
    EXPECT_NEAR(item->getAnimPosition(), 0.5f, 1e-4f);
    item->setState(Engine::eButtonState::Normal);
    item->unhovered(); // before they are open: nothing yet
    scene.step();
    EXPECT_TRUE(item->isEyesOpened());
    // The early leave is remembered: the frame that finishes the opening also starts the 1 s
    // delay, because the cursor is gone by then. Eight frames use it up and closing begins, and
    // two more bring the animation back to 0.
    EXPECT_FLOAT_EQ(item->getEyesDelay(), 1.0f) << "a close is due after the close delay";
    scene.step(8);
    EXPECT_FALSE(item->isEyesOpening());
    scene.step(2);
    EXPECT_FALSE(item->isEyesOpened());
    EXPECT_FLOAT_EQ(item->getAnimPosition(), 0.0f);
}

// The cursor as the player's hand moves it: onto the item the eyes open, away they close after the delay.
TEST(ItemEyes, TheCursorOverTheItemOpensThemThroughTheHoverPass)
{
    cScene scene(2, 2);
    cTestItem* item = scene.put(1, 1, 1);
    // The item's centre is at (60, 60), so this point lies slightly off it but well inside the
    // cell. The state changes in the next step, not when the cursor is set.
    scene.harness().setCursor(62, 58);
    scene.step();
    EXPECT_EQ(item->getState(), Engine::eButtonState::Hover);
    EXPECT_TRUE(item->isEyesOpening());
    scene.step(2);
    EXPECT_TRUE(item->isEyesOpened());
    scene.harness().setCursor(400, 400);
    scene.step();
    EXPECT_NE(item->getState(), Engine::eButtonState::Hover);
    EXPECT_FLOAT_EQ(item->getEyesDelay(), 1.0f);
    // Eight frames for the delay of 1 s and two for closing, with one to spare.
    scene.step(11);
    EXPECT_FALSE(item->isEyesOpened());
}

TEST(ItemEyes, SelectionKeepsThemOpenAndDeselectionClosesThemAtOnce)
{
    cScene scene(2, 2);
    cTestItem* item = scene.put(0, 1, 1);
    item->select();
    ASSERT_EQ(scene.board->selected, std::vector<const cItem*>{item});
    scene.step(2);
    EXPECT_TRUE(item->isEyesOpened());
    // Pretends that hovering had opened the eyes, so that the selection is the one thing that
    // keeps unhovered from starting the close delay.
    item->m_eyesOpenedByHover = true;
    item->unhovered();
    EXPECT_FLOAT_EQ(item->getEyesDelay(), 0.0f) << "a selected item keeps them open";
    // Deselecting skips the 1 s delay: closing starts within the call, and the two frames of the
    // animation are all that is left to wait for.
    item->deselect();
    EXPECT_FALSE(item->isEyesOpening());
    EXPECT_EQ(scene.board->deselected.size(), 1u);
    scene.step(2);
    EXPECT_FALSE(item->isEyesOpened());
}

// The position goes 1.0 when open, 0.5 after one frame of closing, and stays 0.5 when opening
// starts again. One more frame is then enough; a restart from 0 would need two.
TEST(ItemEyes, OpeningWhileTheyCloseTurnsBackFromWhereTheyAre)
{
    cScene scene(2, 2);
    cTestItem* item = scene.put(0, 1, 1);
    item->openEyes();
    scene.step(2);
    item->closeEyes();
    scene.step();
    EXPECT_NEAR(item->getAnimPosition(), 0.5f, 1e-4f);
    item->openEyes();
    EXPECT_NEAR(item->getAnimPosition(), 0.5f, 1e-4f) << "no jump to the first frame";
    scene.step();
    EXPECT_TRUE(item->isEyesOpened());
    EXPECT_FLOAT_EQ(item->getAnimPosition(), 1.0f);
}

// Delay 0.25, time 0.25: still, out and back by 0.5 s, then snapped to the cell's centre.
TEST(ItemShake, StandsSwingsOutAndBackThenSnapsToItsCell)
{
    cScene scene(2, 2);
    cTestItem* item = scene.put(1, 1, 1);
    // Puts the item 5 beside its cell's centre, so that the final snap can be seen: x stays 65
    // through the whole shake and becomes 60 only when it ends.
    item->setPosition(Vector2(65.0f, 60.0f));
    item->shake(Vector2(0.0f, 8.0f), 0.25f, 0.25f);
    EXPECT_TRUE(item->isShaking());
    // Two frames of delay, one at the full offset of 8 and one back at rest. The shake still
    // counts as running after the fourth frame; the fifth ends it.
    const float expectedY[] = {60, 60, 68, 60};
    for (float y : expectedY)
    {
        scene.step();
        EXPECT_NEAR(item->getPosition().y, y, 1e-3f);
        EXPECT_FLOAT_EQ(item->getPosition().x, 65.0f);
    }
    scene.step();
    EXPECT_FALSE(item->isShaking());
    EXPECT_EQ(item->getPosition(), Vector2(60.0f, 60.0f));

    item->setBusy(true);
    item->shake(Vector2(0.0f, 8.0f), 0.25f, 0.0f);
    EXPECT_FALSE(item->isShaking()) << "a busy item does not shake";
}

// The box reaches 30 from the centre and its border counts as inside. Turned by 45 degrees its
// corner points along x and reaches about 42.4, so 35 is inside and 43 outside. The middle of an
// edge now lies on the diagonal at (d, d) with d about 21.2, and one more on both axes leaves the
// box.
TEST(ItemHitTest, TheCellBoxTurnsWithTheItem)
{
    cScene scene(2, 2);
    cTestItem* item = scene.put(1, 1, 1);
    const Vector2 centre = item->getPosition();
    const float d = 30.0f / std::sqrt(2.0f);
    struct sCase
    {
        float angle;
        Vector2 offset;
        bool inside;
    } cases[] = {{0, {30, 0}, true},     {0, {31, 0}, false},  {0, {0, -30}, true},      {45, {35, 0}, true},
                 {45, {43, 0}, false},   {45, {d, d}, true},   {45, {d + 1, d + 1}, false}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.angle << ": " << c.offset.x << "," << c.offset.y);
        item->setAngle(c.angle);
        EXPECT_EQ(item->pointInCell(centre + c.offset), c.inside);
    }
}

// Released, an item leaves its cell and the live set at once and is deleted at the end of the frame.
TEST(ItemView, AReleasedItemLeavesItsCellAndTheLiveSetThenGoes)
{
    cScene scene(3, 1);
    cTestItem* item = scene.put(0, 0, 1);
    // Selected first to show that release also ends the selection: the board hears of the
    // deselection without a call to deselect.
    item->select();
    item->release();
    EXPECT_EQ(scene.cell(0, 0)->getItem(), nullptr);
    EXPECT_EQ(item->getCell(), nullptr);
    EXPECT_EQ(cBoard::sItems.count(item), 0u);
    EXPECT_EQ(scene.board->deselected, std::vector<const cItem*>{item});
    // The object still exists here, although cell and live set have dropped it, so pointers to it
    // hold until the step below.
    EXPECT_TRUE(Engine::cView::isValid(item));
    scene.step();
    EXPECT_FALSE(Engine::cView::isValid(item));
}

// ---- the typical match's wave --------------------------------------------------------------------------

/// A horizontal line of three on row 0 with arcs from left to right, the main item at _main.
cTypicalMatch* lineOfThree(cScene& _scene, Engine::UInt _main, const std::vector<Engine::UInt>& _levels = {0, 0, 0},
                           Engine::Bool _secondArcBack = false, Engine::UInt _cores = 1)
{
    auto* match = new cTypicalMatch;
    std::vector<cTestItem*> items;
    for (Engine::UInt c = 0; c < 3; ++c)
    {
        items.push_back(_scene.put(c, 0, 1, _levels[c]));
        match->addNode(items.back());
    }
    match->addArc(items[0], items[1], cBasicCell::NextColumn);
    // With the second arc turned round both arcs point at the middle item, so no straight run of
    // two leads through the line.
    if (_secondArcBack)
        match->addArc(items[2], items[1], cBasicCell::PrevColumn);
    else
        match->addArc(items[1], items[2], cBasicCell::NextColumn);
    match->setMainItem(items[_main]);
    match->loadXML(BoardText::parseXML("<M MatchTime='1' CoreCount='" + std::to_string(_cores) + "'/>").get());
    return match;
}

// The match time of 1 s is divided by the number of layers. From the middle there are two, the
// main item and its neighbours, so a step is 0.5 s; from either end there are three and a step is
// 1/3 s. The delays are set by match itself, before a frame runs.
TEST(TypicalMatch, TheWaveSpreadsFromTheMainItemOneLayerPerStep)
{
    struct sCase
    {
        Engine::UInt main;
        float delays[3];
    } cases[] = {{1, {0.5f, 0.0f, 0.5f}}, {0, {0.0f, 1.0f / 3, 2.0f / 3}}, {2, {2.0f / 3, 1.0f / 3, 0.0f}}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.main);
        cScene scene(3, 1);
        lineOfThree(scene, c.main)->match();
        for (Engine::UInt col = 0; col < 3; ++col)
        {
            cTestItem* item = scene.at(col, 0);
            EXPECT_NEAR(item->m_matchDelay, c.delays[col], 1e-5f) << col;
            EXPECT_TRUE(item->isMatched());
            EXPECT_FALSE(item->isBusy());
            EXPECT_EQ(item->getMatchLength(), 3u);
            EXPECT_EQ(item->getSearchBits(), 0u);
        }
    }
}

// The match's dust flies from the main item to the bar's progress point in half a second and stays
// there with its trail.
TEST(TypicalMatch, TheDustFliesFromTheMainItemToTheProgressPoint)
{
    cScene scene(3, 1, "<Effects><MatchDust1 Visible='0' Enable='1' pyro_file='Particles/test.pyro' LiveTime='2'/>"
                       "</Effects>");
    // Not passed to anything, but it supplies the progress point the dust flies to, so it must
    // exist before the match runs.
    BoardScene::cFakeLevel level;
    cTypicalMatch* match = lineOfThree(scene, 1);
    match->analyze(); // the match's colour names the dust
    const Vector2 start = dynamic_cast<cItem*>(match->getMainItem())->getPosition();
    match->match();
    cArcMoveEffect* dust = nullptr;
    for (Engine::cView* child : scene.board->getChildren())
        if (auto* flight = dynamic_cast<cArcMoveEffect*>(child))
            dust = flight;
    ASSERT_NE(dust, nullptr);
    EXPECT_NE(dust->getTrail(), nullptr);
    EXPECT_EQ(dust->getPosition(), start);
    // Three frames are 0.375 s, short of the half second of flight; the two that follow bring it
    // to 0.625 s. The dust must still exist then, so its validity is asserted before it is used.
    scene.step(3);
    EXPECT_FALSE(dust->hasArrived());
    scene.step(2);
    ASSERT_TRUE(Engine::cView::isValid(dust));
    EXPECT_TRUE(dust->hasArrived());
    EXPECT_EQ(dust->getPosition(), level.getPositionOfProgress());
}

// Cores run from an item along the straight run ahead of it: half an item for a run of one, one and a
// half for two; an item a run already covers throws none of its own.
TEST(TypicalMatch, CoresCoverEachStraightRunOnce)
{
    // With items 60 wide, the middle main item has a run of one on both sides, two cores of 30.
    // From the left end a run of two gives a single core of 90. With the second arc reversed the
    // left run is one long and the right item throws its own core, 30 and 30. The core count
    // multiplies the cores per run: 3 * 2 = 6.
    struct sCase
    {
        Engine::UInt main;
        Engine::Bool secondArcBack;
        Engine::UInt cores;
        std::vector<float> lengths;
    } cases[] = {
        {1, false, 1, {30, 30}},
        {0, false, 1, {90}},
        {0, true, 1, {30, 30}},
        {1, false, 0, {}},
        {1, false, 3, {30, 30, 30, 30, 30, 30}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "main " << c.main << " back " << c.secondArcBack << " cores " << c.cores);
        cScene scene(3, 1, "<Effects><MatchWaveCore1 Delay='0'/></Effects>");
        lineOfThree(scene, c.main, {0, 0, 0}, c.secondArcBack, c.cores)->match();
        std::vector<float> lengths;
        // The cores are read straight after match, without a step. Their order among the children
        // does not matter, as the lengths within a case are equal.
        for (Engine::cView* child : scene.board->getChildren())
            if (auto* core = dynamic_cast<cScaleEffect*>(child))
                lengths.push_back(core->getXSize());
        EXPECT_EQ(lengths, c.lengths);
    }
}

// A long straight match fires two bolts across its line, from the main item and from the far end of the
// node list; a shorter one the bomb; each item hit scores itself when it dies.
TEST(TypicalMatch, LongMatchesFireTheirSpecialAction)
{
    struct sCase
    {
        // Continues a tag that is already open: attributes first, then the closing bracket, then
        // child nodes. A length of 9 cannot be reached on five columns and so turns that action
        // off.
        const char* special;
        Engine::UInt length;
        std::vector<std::string> after; // "x" a cell the action emptied, "m" the match's own items
    } cases[] = {
        {"BombMatchLength='9' LineLightningMatchLength='5' CrossLightningMatchLength='9'>", 5,
         {"x 2 x 0 2", "m m m m m", "x 2 x 0 2"}},
        {"BombMatchLength='4' LineLightningMatchLength='9' CrossLightningMatchLength='9'>"
         "<MatchBombPattern><a Point='0,-1'/><a Point='1,1'/></MatchBombPattern>", 4,
         {"0 2 x 0 2", "m m m m 3", "0 2 3 x 2"}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.length);
        cScene scene(5, 3, "<Effects/>", c.special);
        scene.fill({"0 2 3 0 2", c.length == 5 ? "" : ". . . . 3", "0 2 3 0 2"});
        auto* match = new cTypicalMatch;
        std::vector<cTestItem*> line;
        for (Engine::UInt col = 0; col < c.length; ++col)
        {
            line.push_back(scene.put(col, 1, 1));
            match->addNode(line.back());
            if (col > 0)
                match->addArc(line[col - 1], line[col], cBasicCell::NextColumn);
        }
        // The main item in column 2 is the origin of both actions. The bolts clear columns 2 and 0
        // above and below the line. The bomb's points (0,-1) and (1,1) lead from (2, 1) to (2, 0)
        // and (3, 2).
        match->setMainItem(line[2]);
        cBombItem::setWaveDivisor(250000.0f);
        match->match();
        for (Engine::UInt col = 0; col < c.length; ++col)
            EXPECT_TRUE(line[col]->isMatched()) << col;
        scene.step(3); // the items hit die after their own destroy delay (and the blast's short wave)
        for (Engine::UInt row = 0; row < 3; ++row)
            for (Engine::UInt col = 0; col < 5; ++col)
            {
                // Marks are one character with a space between them, so column 3 is found at index
                // 6.
                const char mark = c.after[row][col * 2];
                cBasicItem* item = scene.cell(col, row)->getItem();
                if (mark == 'x')
                {
                    EXPECT_EQ(item, nullptr) << col << "," << row;
                }
                else if (mark != 'm')
                {
                    EXPECT_TRUE(item && item->getColor() == Color(mark - '0')) << col << "," << row;
                }
            }
        // Two bolts hit two items each, and the bomb's pattern has two points. The match's own
        // items add no score here.
        EXPECT_EQ(scene.rules.scores.size(), c.length == 5 ? 4u : 2u);
    }
}

// Chooses the one item of a match that gains a level. The list of available kinds holds levels 1
// and 2 of the line's colour, so a case that expects -1 is refused by its sweep, its length or its
// level, not for want of a kind.
TEST(TypicalMatch, UpgradeChoiceTable)
{
    struct sCase
    {
        std::vector<Engine::UInt> levels;
        Engine::UInt main;
        Engine::Bool sweep;
        Engine::UInt upgradeLength;
        int chosen; // column that gets the level-up, -1 none
    } cases[] = {
        {{0, 0, 0}, 1, false, 3, 1},  // ties keep the main item
        {{0, 0, 1}, 1, false, 3, 2},  // the highest level wins
        {{1, 0, 1}, 1, false, 3, 0},  // among higher equals the first node
        {{0, 0, 0}, 1, true, 3, -1},  // the board's sweep never upgrades
        {{0, 0, 0}, 1, false, 4, -1}, // too short
        {{0, 0, 2}, 1, false, 3, -1}, // the candidate is at the top already
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.levels[0] << c.levels[1] << c.levels[2] << " main " << c.main);
        cScene scene(3, 1);
        scene.rules.upgradeLength = c.upgradeLength;
        scene.rules.available = {{1, 1}, {1, 2}};
        cTypicalMatch* match = lineOfThree(scene, c.main, c.levels);
        match->setProcessing(c.sweep);
        match->match();
        // Checks all three columns, so a level-up given to a second item fails the case as well.
        for (Engine::UInt col = 0; col < 3; ++col)
            EXPECT_EQ(scene.at(col, 0)->getLevelUp(), int(col) == c.chosen ? 1u : 0u) << col;
    }
}

TEST(TypicalMatch, AnItemThatAlreadyCarriesALevelUpStopsTheChoice)
{
    cScene scene(3, 1);
    scene.rules.available = {{1, 1}};
    cTypicalMatch* match = lineOfThree(scene, 1);
    // Set on an item that is not the main one, before the match runs. Otherwise the main item
    // would win the tie of equal levels; now nobody is chosen and it stays at 0.
    scene.at(2, 0)->setLevelUp(1);
    match->match();
    EXPECT_EQ(scene.at(1, 0)->getLevelUp(), 0u);
}

// The same line as in the test before, but no available kind is listed. The main item is still the
// candidate, yet level 1 of its colour is not open to the player, so its level-up stays 0.
TEST(TypicalMatch, ACandidateWhoseNextLevelThePlayerLacksGetsNothing)
{
    cScene scene(3, 1);
    lineOfThree(scene, 1)->match();
    EXPECT_EQ(scene.at(1, 0)->getLevelUp(), 0u);
}
} // namespace
