// The sounds the board's and the level's moments play, heard on a recording sound device: each sound of
// the catalogue is a file of its own length, so the voices started by a moment name the sounds it played.
#include "engine/UI/Picture.h"
#include "engine/UI/TextButton.h"
#include "src/Common/CompositeButton.h"
#include "src/Common/EffectsManager.h"
#include "src/Common/GameSounds.h"
#include "src/Game/Board/Items/CagedItem.h"
#include "src/Game/Board/Items/InformalItem.h"
#include "src/Game/Board/Items/LockedItem.h"
#include "src/Game/Board/Items/RollingItem.h"
#include "src/Game/Board/Items/Specials/BombItem.h"
#include "src/Game/Board/Matches/DragonMatch.h"
#include "src/Game/Board/Matches/TypicalMatch.h"
#include "src/Game/BuyStepsPanel.h"
#include "src/Game/BuyTimeDialog.h"
#include "src/Game/FinishLevelPanel.h"
#include "src/Game/Game.h"
#include "src/Game/ProgressBar.h"
#include "src/Game/StartLevelCounter.h"
#include "src/Game/TimeBar.h"
#include "tests/unit/src/Game/Board/Items/ItemScene.h"
#include "tests/unit/src/Game/LevelFixture.h"
#include "tests/unit/src/GameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Engine::UInt;
using ItemScene::cTestBoard;
using ItemScene::cTestItem;
using Color = cBasicItem::eItemColor;
using Level = cBasicItem::eItemLevel;

namespace
{
const std::vector<std::string> SOUNDS = {
    "Matching0",    "Matching1",    "Matching2",     "Matching3",        "BonusRedDragon", "BobmExplosion",
    "LianaDamage",  "LianaDestroy", "CageUnlock",    "BreakInformal",    "MatchingKey",    "LevelFinishTheme",
    "EndLevel",     "ItemCantMove", "MatchComboX1",  "ElementFalldown1", "BonusGoldExp",   "BonusBlueExp",
};

/// A 3 x 3 board of 125 ms frames with the game's sound catalogue on a recording device: spy rules, the
/// match manager and a player, as the item scenes have them.
class cSoundScene
{
public:
    cSoundScene() : m_harness(options()), m_ear(m_harness, SOUNDS, "<matching_deley>0.25</matching_deley>")
    {
        for (const auto& [name, content] : ItemScene::boardFiles(ItemScene::NO_SPECIALS))
            m_harness.data(name, content);
        m_harness.data("Effects/Effects.xml", "<Effects/>");
        TestSupport::allowFramesOf(m_harness, 0.125f);
        m_harness.start();
        sounds = std::make_unique<cGameSounds>();
        effects = std::make_unique<cEffectsManager>();
        player = ItemScene::boardPlayer();
        holder = std::make_unique<Engine::cView>();
        holder->show();
        holder->enable();
        board = new cTestBoard(holder.get());
        board->show();
        board->enable();
        board->setRules(rules);
        board->generateTable(3, 3);
        for (UInt c = 0; c < 3; ++c)
            for (UInt r = 0; r < 3; ++r)
                cell(c, r)->Engine::cControl::setPosition(Engine::Vector2(60.0f * c, 60.0f * r));
        cMatcher::getInstance()->setRules(rules);
        cBoard::sPlaying = true;
    }
    ~cSoundScene()
    {
        cBoard::sPlaying = false;
        holder.reset();
        effects.reset();
        sounds.reset();
        player.reset();
    }

    cCell* cell(UInt _col, UInt _row) const { return dynamic_cast<cCell*>(board->getCell(_col, _row)); }
    template <class tItem> tItem* place(tItem* _item, UInt _col, UInt _row)
    {
        _item->setCell(cell(_col, _row));
        cell(_col, _row)->setItem(_item);
        _item->setPositionPlain(cell(_col, _row)->Engine::cControl::getPosition());
        cBoard::sItems.insert(_item);
        _item->show();
        _item->enable();
        return _item;
    }
    cTestItem* put(UInt _col, UInt _row, UInt _color)
    {
        auto* item = new cTestItem(board);
        item->setColor(Color(_color));
        return place(item, _col, _row);
    }

    /// The sounds played while _moment ran and the next _frames frames passed (long enough for every
    /// item it destroyed to go), a name for every play, in name order.
    std::vector<std::string> heard(const std::function<void()>& _moment, UInt _frames = 24)
    {
        m_ear.heard();
        _moment();
        for (UInt f = 0; f < _frames; ++f)
        {
            m_harness.stepFrames(1);
            sounds->process();
        }
        return m_ear.heard();
    }

    BoardText::cSpyRules rules;
    std::unique_ptr<cGameSounds> sounds;
    std::unique_ptr<cEffectsManager> effects;
    std::unique_ptr<cPlayer> player;
    std::unique_ptr<Engine::cView> holder;
    cTestBoard* board = nullptr; // under the holder

private:
    static TestSupport::cEngineHarness::sOptions options()
    {
        TestSupport::cEngineHarness::sOptions result = TestSupport::frameOptions(125);
        result.sound = true;
        return result;
    }
    TestSupport::cEngineHarness m_harness;
    TestSupport::cSoundEar m_ear;
};

/// A board item of a colour for a blocker to wrap.
struct sTarget
{
    sTarget(cSoundScene& _scene, UInt _color) : item(_scene.board) { item.setColor(Color(_color)); }
    cRollingItem item;
};

/// A liana of _life cuts left round an item, cut by a match in the next frame.
void cutLiana(cSoundScene& _s, int _life, decltype(cBasicItem::BoundOnce) _block)
{
    cCagedItem prototype(_s.board);
    auto xml = BoardText::parseXML("<Blocker life='" + std::to_string(_life) + "'/>");
    prototype.loadXML(xml.get());
    sTarget target(_s, 3);
    auto* bound = _s.place(new cCagedItem(prototype, target.item), 1, 1);
    bound->setBlock(_block);
    bound->scheduleMatch(0.0f);
}

TEST(SoundMoments, EachMomentPlaysItsOwnSounds)
{
    struct sMoment
    {
        const char* name;
        std::function<void(cSoundScene&)> run;
        std::vector<std::string> sounds; // sorted
    } moments[] = {
        {"a match of colour 2",
         [](cSoundScene& _s) {
             auto* match = new cTypicalMatch;
             cItem* earlier = nullptr;
             for (UInt c = 0; c < 3; ++c)
             {
                 cItem* item = _s.put(c, 1, 2);
                 match->addNode(item);
                 if (earlier)
                     match->addArc(earlier, item, cBasicCell::NextColumn);
                 earlier = item;
             }
             match->setMainItem(earlier);
             match->match();
         },
         {"Matching2"}},
        {"the dragon eats its chain",
         [](cSoundScene& _s) {
             cItem* snake = _s.put(0, 0, 4);
             cItem* first = _s.put(1, 0, 4);
             cItem* second = _s.put(2, 0, 4);
             auto* match = new cDragonMatch;
             match->addNode(first);
             match->addNode(second);
             match->addArc(first, second, cBasicCell::NextColumn);
             match->setMainItem(first);
             match->setSnake(snake);
             match->setSnakeUpgrade(0);
             match->analyze();
             match->match();
         },
         {"BonusRedDragon"}},
        {"a bomb blast",
         [](cSoundScene& _s) {
             _s.put(1, 1, 0);
             cBombItem::bombExplosion(cMatcher::getInstance()->getMatchBombPattern(), _s.cell(1, 1), 0);
         },
         {"BobmExplosion"}},
        {"a liana cut with one left",
         [](cSoundScene& _s) { cutLiana(_s, 2, cBasicItem::BoundTwice); },
         {"LianaDamage"}},
        {"the last liana cut",
         [](cSoundScene& _s) { cutLiana(_s, 1, cBasicItem::BoundOnce); },
         {"LianaDestroy"}},
        {"a key opens a lock",
         [](cSoundScene& _s) {
             cLockedItem prototype(_s.board);
             sTarget target(_s, 4);
             auto* lock = _s.place(new cLockedItem(prototype, target.item), 1, 2);
             lock->tryUnlock();
             lock->unlockCage();
         },
         {"CageUnlock"}},
        {"a blast breaks a stone",
         [](cSoundScene& _s) {
             cInformalItem prototype(_s.board);
             prototype.setBlock(cBasicItem::Blocked);
             _s.place(new cInformalItem(prototype), 1, 1)->destroy();
         },
         {"BreakInformal"}},
        {"the level ends on the board", [](cSoundScene& _s) { _s.board->finish(nullptr); },
         {"EndLevel", "LevelFinishTheme"}},
    };
    for (const sMoment& moment : moments)
    {
        SCOPED_TRACE(moment.name);
        cSoundScene scene;
        EXPECT_EQ(scene.heard([&] { moment.run(scene); }), moment.sounds);
    }
}

/// The level screen (no board) with the game's sound catalogue on the recording device.
class LevelSounds : public TestSupport::cLevelFixture
{
protected:
    LevelSounds()
        : cLevelFixture(true),
          ear(harness, {"StartLevel", "BreakCrystal", "UseTimeBonus", "LevelFinishSunGet1", "LevelFinishSunGet2",
                        "LevelFinishSunGet3", "LevelFinishScoresGet", "LevelFinishTimeSpend", "LevelFinishStarsGet"})
    {
    }
    /// Starts a level and lets its count-down run out; what it played is heard and forgotten.
    void startLevel()
    {
        newLevel();
        game->startGame(false);
        ASSERT_TRUE(stepUntil([&] { return !game->getStartCounter()->isShown(); }, 40));
        ear.heard();
    }
    /// The panel's sun sounds among what was heard since the last call, in name order.
    std::vector<std::string> sunSounds()
    {
        std::vector<std::string> suns;
        for (const std::string& name : ear.heard())
            if (name.rfind("LevelFinishSunGet", 0) == 0)
                suns.push_back(name);
        return suns;
    }
    UInt sunsShown() const
    {
        UInt shown = 0;
        for (UInt i = 0; i < 3; ++i)
            shown += game->getFinishPanel()->getSun(i)->isShown() ? 1 : 0;
        return shown;
    }

    TestSupport::cSoundEar ear;
};

using Names = std::vector<std::string>;

// The level's start sound waits for the level's first frame and plays once; a replay starts with it again.
TEST_F(LevelSounds, ALevelStartsWithItsSoundInItsFirstFrameOnly)
{
    newLevel();
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run == 0 ? "the first start" : "a replay");
        game->startGame(false);
        EXPECT_EQ(ear.heard(), Names{}) << "before the level's first frame";
        harness.stepFrames(1);
        EXPECT_EQ(ear.heard(), Names{"StartLevel"});
        ASSERT_TRUE(stepUntil([&] { return !game->getStartCounter()->isShown(); }, 40));
        EXPECT_EQ(ear.heard(), Names{});
    }
}

// Every crystal taken breaks with its own sound, two in one frame included; scores alone play nothing.
TEST_F(LevelSounds, EveryCrystalTakenBreaksWithItsSound)
{
    startLevel();
    game->addScore(100);
    EXPECT_EQ(ear.heard(), Names{});
    for (int crystal = 0; crystal < 2; ++crystal)
    {
        game->getProgressBar()->decCrystalsLeft();
        game->takeCrystal();
    }
    EXPECT_EQ(ear.heard(), (Names{"BreakCrystal", "BreakCrystal"}));
}

// Steps bought without the flying effect land at once, each purchase with the time bonus sound; from
// the buy-steps panel and from the buy-time dialog alike.
TEST_F(LevelSounds, EveryPurchaseOfStepsLandsWithTheTimeBonusSound)
{
    startLevel();
    cGame::OnButton(game->getBuyStepsButton());
    cBuyStepsPanel* panel = game->getBuyStepsPanel();
    cBuyStepsPanel::onBtnClick(panel->getYesButton());
    cBuyStepsPanel::onBtnClick(panel->getYesButton());
    EXPECT_EQ(game->getTimeBar()->getTime(), 40.0f);
    EXPECT_EQ(ear.heard(), (Names{"UseTimeBonus", "UseTimeBonus"}));
    panel->close();

    auto* dialog = new cBuyTimeDialog(root);
    cCompositeButton* small = nullptr;
    for (const auto& [button, pack] : dialog->getPacks())
        if (pack.price == 10)
            small = button;
    ASSERT_NE(small, nullptr);
    cBuyTimeDialog::onButton(small);
    EXPECT_EQ(ear.heard(), Names{"UseTimeBonus"});
    cBuyTimeDialog::onButton(dialog->getBackButton());
    EXPECT_EQ(ear.heard(), Names{});
}

// With the game's flying effect the sound waits for the landing: it plays in the frame the steps reach
// the bar, not at the purchase.
TEST_F(LevelSounds, TheTimeBonusSoundWaitsForTheFlightToLand)
{
    TestSupport::copySampleData(harness, {"Effects", "Particles"});
    newLevel();
    auto effects = std::make_unique<cEffectsManager>();
    game->startGame(false);
    ASSERT_TRUE(stepUntil([&] { return !game->getStartCounter()->isShown(); }, 40));
    ear.heard();
    cTimeBar* bar = game->getTimeBar();
    const Engine::Float before = bar->getTime();
    cGame::OnButton(game->getBuyStepsButton());
    cBuyStepsPanel::onBtnClick(game->getBuyStepsPanel()->getYesButton());
    EXPECT_EQ(ear.heard(), Names{}) << "paid, still flying";
    for (int frame = 0; frame < 100 && bar->getTime() == before; ++frame)
    {
        harness.stepFrames(1);
        if (bar->getTime() == before)
        {
            EXPECT_EQ(ear.heard(), Names{}) << "frame " << frame;
        }
    }
    ASSERT_EQ(bar->getTime(), before + 5.0f);
    EXPECT_EQ(ear.heard(), Names{"UseTimeBonus"});
    // The level goes before the effects it holds.
    delete root;
    root = nullptr;
    game = nullptr;
}

// The finish panel plays a sun's own sound in the frame that sun rises, one per sun of the result; a
// skip raises the rest at once, each with its sound, and a second skip plays nothing.
TEST_F(LevelSounds, EachSunOfTheResultRisesWithItsOwnSound)
{
    const Names all = {"LevelFinishSunGet1", "LevelFinishSunGet2", "LevelFinishSunGet3"};
    struct sCase
    {
        float time; // marks 10, 20, 30
        Names suns;
    } cases[] = {{25.0f, all}, {15.0f, {all[0], all[1]}}, {5.0f, {all[0]}}, {-2.0f, {}}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.time);
        startLevel();
        game->getTimeBar()->setTime(c.time);
        cFinishLevelPanel* panel = game->getFinishPanel();
        cGame::OnFinishBoard(game);
        Names risen = sunSounds();
        EXPECT_EQ(risen, Names{}) << "no sun before the score is counted";
        UInt shown = 0;
        for (int frame = 0; frame < 400 && !panel->isFinished(); ++frame)
        {
            harness.stepFrames(1);
            const Names heard = sunSounds();
            EXPECT_EQ(heard.size(), sunsShown() - shown) << "a sound with each sun, in the frame it rises";
            shown = sunsShown();
            risen.insert(risen.end(), heard.begin(), heard.end());
        }
        EXPECT_TRUE(panel->isFinished());
        EXPECT_EQ(risen, c.suns);
    }

    startLevel();
    game->getTimeBar()->setTime(25.0f);
    cGame::OnFinishBoard(game);
    ASSERT_EQ(sunsShown(), 0u);
    game->getFinishPanel()->closedByEscape(); // while the score still counts
    EXPECT_EQ(sunSounds(), all);
    game->getFinishPanel()->closedByEscape();
    harness.stepFrames(2);
    EXPECT_EQ(sunSounds(), Names{});
}

// The drain's sound loops while the budget drains into the suns and is silent once the animation ends,
// played out or skipped in the middle of a band.
TEST_F(LevelSounds, TheDrainSoundLoopsWhileABandDrainsAndEndsWithTheAnimation)
{
    const auto draining = [this]
    {
        const Names now = ear.sounding();
        return std::count(now.begin(), now.end(), "LevelFinishTimeSpend") == 1;
    };
    for (bool skip : {false, true})
    {
        SCOPED_TRACE(skip ? "skipped" : "played out");
        startLevel();
        game->getTimeBar()->setTime(25.0f);
        cFinishLevelPanel* panel = game->getFinishPanel();
        cGame::OnFinishBoard(game);
        ASSERT_TRUE(stepUntil(draining, 100));
        if (skip)
            panel->closedByEscape();
        ASSERT_TRUE(stepUntil([&] { return panel->isFinished(); }, 400));
        EXPECT_FALSE(draining());
        harness.stepFrames(2);
        EXPECT_FALSE(draining());
    }
}
} // namespace
