// The blockers on a small board (125 ms frames): the cage a key opens, the lianas a match cuts and the
// stone a blast breaks, with the scores each gives.
#include "src/Game/Board/Items/CagedItem.h"
#include "src/Game/Board/Items/InformalItem.h"
#include "src/Game/Board/Items/LockedItem.h"

#include "src/Effects/MaskedFlareEffect.h"
#include "src/Game/Board/Items/Prizes/Prize.h"
#include "src/Game/Board/Items/HelpCloud.h"
#include "src/Tutorial/BlockingTip.h"
#include "src/Tutorial/Tutorials.h"
#include "tests/unit/src/Game/Board/BoardScene.h"
#include "tests/unit/src/Game/Board/Items/ItemScene.h"
#include "tests/unit/src/GameData.h"

#include "engine/base/Random.h"


#include <gtest/gtest.h>

#include <tuple>
#include <typeinfo>

using ItemScene::cScene;
using Engine::UInt;
using Engine::Vector2;
using Color = cBasicItem::eItemColor;
using Level = cBasicItem::eItemLevel;
using Prize = cBasicItem::eItemPrize;
using Engine::cView;

namespace
{
/// The level-0 item of a colour that a board instance wraps.
struct sTarget
{
    explicit sTarget(cScene& _scene, UInt _color) : item(_scene.board)
    {
        item.setColor(Color(_color));
        item.setLevel(Level(1));
        item.setPrize(cBasicItem::Crystal);
    }
    cRollingItem item;
};

TEST(LockedItem, AKeyOpensTheLockOnceAndLeavesAFreeItemOfTheSameKind)
{
    cScene scene(3, 3);
    scene.rules.unblockScore[1] = 150;
    cLockedItem prototype(scene.board);
    sTarget target(scene, 4);
    auto* lock = scene.place(new cLockedItem(prototype, target.item), 1, 2);
    EXPECT_EQ(lock->getBlock(), cBasicItem::Locked);
    EXPECT_EQ(lock->getColor(), Color(4));
    EXPECT_NE(lock->getCage(), prototype.getCage());
    EXPECT_EQ(lock->getCage()->getParent(), lock);
    EXPECT_FLOAT_EQ(lock->getCage()->getDeep(), lock->getDeep() + 3.0f);

    lock->tryUnlock();
    EXPECT_TRUE(lock->isReserved());
    EXPECT_TRUE(lock->isCaged()) << "reserving does not open";
    lock->unlockCage();
    ASSERT_EQ(scene.rules.scores, std::vector<Engine::Long>{150});
    ASSERT_EQ(scene.board->filled.size(), 1u);
    EXPECT_EQ(scene.board->filled[0], std::make_tuple(scene.cell(1, 2), UInt(4), UInt(1), UInt(cBasicItem::Crystal),
                                                      UInt(cBasicItem::Free)));
    EXPECT_FALSE(lock->isCageLocked());
    EXPECT_EQ(scene.cell(1, 2)->getItem(), nullptr) << "the lock left its cell to the new item";

    lock->unlockCage();
    EXPECT_EQ(scene.rules.scores.size(), 1u) << "a second unlock does nothing";
    EXPECT_EQ(scene.board->filled.size(), 1u);
    scene.step();
    EXPECT_FALSE(Engine::cView::isValid(lock));
}

// A blast takes a reserved lock before its key arrives: the key's unlock must not make an item for the
// cell the lock has left, nor score it a second time.
TEST(LockedItem, AKeyArrivingAfterABlastDoesNothing)
{
    cScene scene(3, 3);
    scene.rules.unblockScore[1] = 150;
    cLockedItem prototype(scene.board);
    sTarget target(scene, 2);
    auto* lock = scene.place(new cLockedItem(prototype, target.item), 0, 2);
    lock->tryUnlock();
    lock->setScoreMultiplier(2);
    lock->destroy();
    EXPECT_EQ(scene.rules.scores, std::vector<Engine::Long>{450}) << "a blast scores the multiplied unblock score";
    lock->unlockCage();
    EXPECT_EQ(scene.rules.scores.size(), 1u);
    EXPECT_TRUE(scene.board->filled.empty());
    EXPECT_TRUE(lock->isCageLocked());

    // A lock whose cell another item has taken stays shut too.
    auto* moved = scene.place(new cLockedItem(prototype, target.item), 1, 2);
    scene.put(2, 2, 1);
    moved->setCell(scene.cell(2, 2));
    moved->unlockCage();
    EXPECT_TRUE(moved->isCageLocked());
    EXPECT_TRUE(scene.board->filled.empty());
}

TEST(LockedItem, TheNearestKeyLeapsWhenTheLockIsClicked)
{
    cScene scene(4, 1);
    cLockedItem prototype(scene.board);
    sTarget target(scene, 0);
    auto* lock = scene.place(new cLockedItem(prototype, target.item), 0, 0);
    EXPECT_EQ(lock->getNearestKeyItem(), nullptr);
    auto* far = scene.put(3, 0, 1);
    auto* near = scene.put(2, 0, 2);
    far->setPrize(cBasicItem::Key);
    near->setPrize(cBasicItem::Key);
    EXPECT_EQ(lock->getNearestKeyItem(), near);
    lock->clicked();
    EXPECT_TRUE(scene.board->selected.empty());
}

// A liana per life, each match cuts one: the score is the unblock score of the kind it held.
TEST(CagedItem, EachMatchCutsOneLianaAndTheLastFreesTheItem)
{
    struct sCase
    {
        UInt life;
        cBasicItem::eItemBlock block;
        std::vector<Engine::Long> scores; // after each match
    };
    const sCase cases[] = {
        {1, cBasicItem::BoundOnce, {200}},
        {2, cBasicItem::BoundTwice, {300, 200}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.life);
        cScene scene(3, 3);
        scene.rules.unblockScore[2] = 200;
        scene.rules.unblockScore[3] = 300;
        cCagedItem prototype(scene.board);
        auto xml = BoardText::parseXML("<Blocker life='" + std::to_string(c.life) +
                                       "'><Front frames_count='2' anim_columns='2'/>"
                                       "<Back frames_count='2' anim_columns='2'/></Blocker>");
        prototype.loadXML(xml.get());
        sTarget target(scene, 3);
        auto* bound = scene.place(new cCagedItem(prototype, target.item), 1, 1);
        bound->setBlock(c.block);
        EXPECT_EQ(bound->getFront()->getAnimFrame(), c.life - 1);
        EXPECT_NE(bound->getFront(), prototype.getFront());
        for (UInt hit = 0; hit < c.life; ++hit)
        {
            bound->scheduleMatch(0.0f);
            bound->match();
            EXPECT_EQ(scene.rules.scores.size(), hit + 1);
            EXPECT_EQ(scene.rules.scores.back(), c.scores[hit]);
            if (hit + 1 < c.life)
            {
                EXPECT_FALSE(bound->isMatched());
                EXPECT_EQ(bound->getBlock(), cBasicItem::BoundOnce);
                EXPECT_EQ(bound->getFront()->getAnimFrame(), 0u);
                EXPECT_EQ(bound->getBack()->getAnimFrame(), 0u);
                EXPECT_TRUE(scene.board->filled.empty());
            }
        }
        ASSERT_EQ(scene.board->filled.size(), 1u);
        EXPECT_EQ(std::get<1>(scene.board->filled[0]), 3u);
        EXPECT_EQ(std::get<4>(scene.board->filled[0]), UInt(cBasicItem::Free));
        EXPECT_EQ(scene.cell(1, 1)->getItem(), nullptr);
    }
}

// "life" 0 or none would show a frame before the first and never free the item.
TEST(CagedItem, ABlockerFileWithoutALifeIsRefused)
{
    cScene scene(1, 1);
    for (const char* text : {"<Blocker life='0'/>", "<Blocker/>"})
    {
        cCagedItem prototype(scene.board);
        auto xml = BoardText::parseXML(text);
        EXPECT_ANY_THROW(prototype.loadXML(xml.get())) << text;
    }
}

TEST(CagedItem, ABlastScoresTheMultipliedUnblockScore)
{
    cScene scene(2, 2);
    scene.rules.unblockScore[2] = 200;
    cCagedItem prototype(scene.board);
    auto xml = BoardText::parseXML("<Blocker life='1'/>");
    prototype.loadXML(xml.get());
    sTarget target(scene, 1);
    auto* bound = scene.place(new cCagedItem(prototype, target.item), 0, 1);
    bound->setBlock(cBasicItem::BoundOnce);
    bound->setScoreMultiplier(1);
    bound->destroy();
    EXPECT_EQ(scene.rules.scores, std::vector<Engine::Long>{400});
    EXPECT_TRUE(scene.board->filled.empty());
}

// The stone scores the unblock score however the blast multiplies, and no click breaks it.
TEST(InformalItem, ABlastBreaksTheStoneForTheUnmultipliedScore)
{
    for (const UInt multiplier : {0u, 3u})
    {
        cScene scene(2, 2);
        scene.rules.unblockScore[4] = 70;
        cInformalItem prototype(scene.board);
        prototype.setBlock(cBasicItem::Blocked);
        auto* stone = scene.place(new cInformalItem(prototype), 1, 1);
        stone->clicked();
        EXPECT_EQ(scene.cell(1, 1)->getItem(), stone);
        EXPECT_TRUE(scene.board->selected.empty());
        stone->setScoreMultiplier(multiplier);
        stone->destroy();
        EXPECT_EQ(scene.rules.scores, std::vector<Engine::Long>{70}) << multiplier;
        EXPECT_EQ(scene.cell(1, 1)->getItem(), nullptr);
    }
}

const char* const LEAP = "<ItemLeap Amplitude='0.5' Level='1' Time='0.5' Phi='0' Tetta='6.2832'/>";

// A lock's leap pulses the item and its cage together, once at a time; the prize stays still. Its flare
// and help cloud come from the blocker when the wrapped item brings none.
TEST(LockedItem, TheLockLeapsWithItsCageAndTakesTheBlockersFlareAndHelpCloud)
{
    cScene scene(3, 1);
    cLockedItem prototype(scene.board);
    auto xml = BoardText::parseXML(std::string("<Blocker><Cage size='60,60' Visible='1' Enable='1'/><Flare size='60,60'/>"
                                               "<HelpCloud size='40,40'/>") + LEAP + "</Blocker>");
    prototype.loadXML(xml.get());
    sTarget target(scene, 1);
    auto* prize = new cPrize(&target.item);
    auto prizeXml = BoardText::parseXML(std::string("<Prize size='20,20'>") + LEAP + "</Prize>");
    prize->loadXML(prizeXml.get());
    target.item.setAttachedControl(prize);
    target.item.setSize({60.0f, 60.0f});
    auto* lock = scene.place(new cLockedItem(prototype, target.item), 2, 0);

    ASSERT_NE(lock->getFlare(), nullptr);
    EXPECT_NE(lock->getFlare(), prototype.getFlare());
    EXPECT_EQ(lock->getFlare()->getParent(), lock);
    EXPECT_EQ(lock->getFlare()->getPosition(), lock->getPosition());
    ASSERT_NE(lock->getHelpCloud(), nullptr);
    EXPECT_EQ(lock->getHelpCloud()->getParent(), lock);

    lock->leap();
    EXPECT_TRUE(lock->isAnimated());
    EXPECT_TRUE(lock->getCage()->isAnimated());
    EXPECT_FALSE(lock->getAttachedControl()->isAnimated()) << "the prize does not leap with a lock";
    scene.step(2);
    EXPECT_NE(lock->getSize(), Vector2(60.0f, 60.0f));
    EXPECT_NE(lock->getCage()->getSize(), Vector2(60.0f, 60.0f));
    lock->getCage()->stopAllAnimations();
    lock->leap(); // the item's pulse still runs: nothing starts
    EXPECT_FALSE(lock->getCage()->isAnimated());
    scene.step(4);
    EXPECT_EQ(lock->getSize(), Vector2(60.0f, 60.0f));
}

// Lianas pulse front and back with the item; the flare shows the frame of the lives left like them.
TEST(CagedItem, TheLianasLeapWithTheItemAndTheFlareShowsTheLife)
{
    cScene scene(2, 1);
    cCagedItem prototype(scene.board);
    auto xml = BoardText::parseXML(std::string("<Blocker life='2'><Front frames_count='2' anim_columns='2'/>"
                                               "<Back frames_count='2' anim_columns='2'/>"
                                               "<Flare frames_count='2' anim_columns='2'/>") + LEAP + "</Blocker>");
    prototype.loadXML(xml.get());
    sTarget target(scene, 0);
    auto* bound = scene.place(new cCagedItem(prototype, target.item), 1, 0);
    bound->setBlock(cBasicItem::BoundTwice);
    ASSERT_NE(bound->getFlare(), nullptr);
    EXPECT_EQ(bound->getFlare()->getAnimFrame(), 1u);
    bound->leap();
    EXPECT_TRUE(bound->isAnimated());
    EXPECT_TRUE(bound->getFront()->isAnimated());
    EXPECT_TRUE(bound->getBack()->isAnimated());
    bound->match();
    EXPECT_EQ(bound->getFlare()->getAnimFrame(), 0u);
}

// The board wraps the colour's own item: a lock or lianas take the item part of that colour's level-0
// item, a stone stays a stone whatever colour is asked of it. A plain item of a level the player has not
// opened (only level 0 is) is that colour's level-0 item.
TEST(BoardBlockers, TheBoardWrapsTheColoursOwnItem)
{
    BoardScene::sScene scene;
    ASSERT_NE(scene.build(), nullptr) << scene.error;
    cBoard& board = *scene.board;
    ASSERT_EQ(board.getItemPrototype(Color(3), Level(1)), nullptr);
    for (UInt block = cBasicItem::Free; block <= cBasicItem::Blocked; ++block)
    {
        SCOPED_TRACE(block);
        cItem* item = createItem(&board, Color(3), Level(1), cBasicItem::Key, cBasicItem::eItemBlock(block));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getBlock(), block);
        EXPECT_EQ(item->getLevel(), 0u);
        EXPECT_EQ(item->getPrize(), cBasicItem::Key);
        ASSERT_NE(item->getAttachedControl(), nullptr);
        const cItem* own = board.getItemPrototype(Color(3), Level(0));
        const bool stone = block == cBasicItem::Blocked;
        EXPECT_EQ(item->getColor(), stone ? board.getBlockerPrototype(cBasicItem::Blocked)->getColor() : Color(3));
        EXPECT_EQ(!(item->getFace().state != own->getFace().state), !stone) << "the look of the wrapped item";
        if (block == cBasicItem::Free)
        {
            const cItem& made = *item;
            EXPECT_EQ(typeid(made), typeid(*own)) << "the class of the colour's level-0 item";
        }
        else if (block == cBasicItem::Locked)
            EXPECT_NE(dynamic_cast<cLockedItem*>(item), nullptr);
        else if (stone)
            EXPECT_NE(dynamic_cast<cInformalItem*>(item), nullptr);
        else
            EXPECT_NE(dynamic_cast<cCagedItem*>(item), nullptr);
        item->release();
    }
}

/// A scene with the game's tip catalogue, on tips that are their own ids.
struct sTipScene : cScene
{
    sTipScene(UInt _cols, UInt _rows) : cScene(_cols, _rows, "<Effects/>", ItemScene::NO_SPECIALS, TestSupport::tutorialFiles())
    {
        try
        {
            catalogue = std::make_unique<cTutorials>(nullptr);
        }
        catch (const Engine::String& _text)
        {
            ADD_FAILURE() << _text;
            throw;
        }
    }
    /// The window's tip, the item it follows and where its arrow points.
    std::tuple<eTip, const cItem*, Vector2> shown() const
    {
        const iTip* window = catalogue->getCurrentWindow();
        if (!window)
            return {Tip_NONE, nullptr, Vector2()};
        return {window->getTip(), dynamic_cast<const cItem*>(window->getItem()), window->getTargetPosition()};
    }
    std::unique_ptr<cTutorials> catalogue;
};

// The cage's tip: a key item's tip check points it from the key at the nearest lock, unforced and only
// while the tip is unlearned; the lock's help cloud shows it again, forced, from the nearest key (or at
// the lock when there is none); the lock's opening takes it away, learned.
TEST(LockedItem, TheCageTipPointsFromTheKeyAndGoesWhenTheLockOpens)
{
    sTipScene scene(4, 1);
    cLockedItem prototype(scene.board);
    sTarget target(scene, 0);
    auto* lock = scene.place(new cLockedItem(prototype, target.item), 0, 0);
    lock->setBlock(cBasicItem::Locked);
    lock->reshowTutorial();
    EXPECT_EQ(scene.shown(), std::make_tuple(Tip_CAGE_ELEMENT, static_cast<const cItem*>(lock), lock->getPosition()))
        << "no key: at the lock itself";
    scene.catalogue->hideTip(Tip_CAGE_ELEMENT);

    auto* key = scene.put(3, 0, 1);
    key->setPrize(cBasicItem::Key);
    auto* other = scene.put(1, 0, 2);
    other->checkTutorialShow();
    EXPECT_FALSE(scene.catalogue->isTipShowing()) << "an item without a key has no cage tip";
    key->checkTutorialShow();
    EXPECT_EQ(scene.shown(), std::make_tuple(Tip_CAGE_ELEMENT, static_cast<const cItem*>(lock), key->getPosition()));

    scene.catalogue->complete(Tip_CAGE_ELEMENT); // the player read it
    scene.catalogue->clear();                    // and the pause between tips runs
    ASSERT_TRUE(scene.catalogue->isTipCompleted(Tip_CAGE_ELEMENT));
    key->checkTutorialShow();
    EXPECT_FALSE(scene.catalogue->isTipShowing()) << "a learned tip stays away from the tip check";
    auto* nearer = scene.put(2, 0, 3);
    nearer->setPrize(cBasicItem::Key);
    cItem::onHelpActive(lock); // the help cloud grew and was clicked
    EXPECT_EQ(scene.shown(), std::make_tuple(Tip_CAGE_ELEMENT, static_cast<const cItem*>(lock), nearer->getPosition()))
        << "forced, from the nearest key";

    lock->unlockCage();
    EXPECT_FALSE(scene.catalogue->isTipShowing()) << "the lock it pointed at is gone";
    EXPECT_EQ(scene.catalogue->getCurrentTip(), Tip_NONE);
}

// The lianas' tip: the tip check shows it at the bound item, unforced, and never the hints of the prize it
// carries; the help cloud shows it again, forced: during the pause between tips and after it is learned.
TEST(CagedItem, TheLianaTipShowsAtTheItemAndAgainFromTheHelpCloud)
{
    sTipScene scene(3, 1);
    cLockedItem lockPrototype(scene.board);
    cCagedItem prototype(scene.board);
    auto xml = BoardText::parseXML("<Blocker life='1'/>");
    prototype.loadXML(xml.get());
    sTarget target(scene, 2);
    target.item.setPrize(cBasicItem::Key);
    auto* lock = scene.place(new cLockedItem(lockPrototype, target.item), 0, 0);
    lock->setBlock(cBasicItem::Locked);
    auto* bound = scene.place(new cCagedItem(prototype, target.item), 2, 0);
    bound->setBlock(cBasicItem::BoundOnce);
    ASSERT_EQ(bound->getPrize(), cBasicItem::Key);

    bound->checkTutorialShow();
    EXPECT_EQ(scene.shown(), std::make_tuple(Tip_LIANS_ELEMENT, static_cast<const cItem*>(bound), bound->getPosition()))
        << "the lianas' tip, not the key's cage tip";
    lock->reshowTutorial(); // forced: the cage's tip takes the window
    ASSERT_EQ(std::get<0>(scene.shown()), Tip_CAGE_ELEMENT);
    bound->checkTutorialShow();
    EXPECT_EQ(std::get<0>(scene.shown()), Tip_CAGE_ELEMENT) << "unforced, it waits for the window";
    scene.catalogue->clear();
    bound->checkTutorialShow();
    EXPECT_FALSE(scene.catalogue->isTipShowing()) << "unforced, it waits for the pause between tips";
    cItem::onHelpActive(bound);
    EXPECT_EQ(std::get<0>(scene.shown()), Tip_LIANS_ELEMENT) << "forced from the help cloud";

    scene.catalogue->complete(Tip_LIANS_ELEMENT);
    scene.catalogue->clear();
    ASSERT_TRUE(scene.catalogue->isTipCompleted(Tip_LIANS_ELEMENT));
    bound->checkTutorialShow();
    EXPECT_FALSE(scene.catalogue->isTipShowing()) << "learned";
    bound->reshowTutorial();
    EXPECT_EQ(scene.shown(), std::make_tuple(Tip_LIANS_ELEMENT, static_cast<const cItem*>(bound), bound->getPosition()))
        << "a learned tip still shows from the help cloud";
}
} // namespace

