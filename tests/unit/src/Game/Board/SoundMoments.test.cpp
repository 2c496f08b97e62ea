// The sounds the board's moments play, heard on a recording sound device: each sound of the catalogue
// is a file of its own length, so the voices started by a moment name the sounds it played.
#include "src/Common/GameSounds.h"
#include "src/Game/Board/Items/CagedItem.h"
#include "src/Game/Board/Items/InformalItem.h"
#include "src/Game/Board/Items/LockedItem.h"
#include "src/Game/Board/Items/RollingItem.h"
#include "src/Game/Board/Items/Specials/BombItem.h"
#include "src/Game/Board/Matches/DragonMatch.h"
#include "src/Game/Board/Matches/TypicalMatch.h"
#include "tests/unit/src/Game/Board/Items/ItemScene.h"
#include "tests/unit/support/FakeSoundDevice.h"
#include "tests/unit/support/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Engine::UInt;
using ItemScene::cTestBoard;
using ItemScene::cTestItem;
using TestSupport::cFakeSoundDevice;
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
    cSoundScene() : m_harness(options())
    {
        for (const auto& [name, content] : ItemScene::boardFiles(ItemScene::NO_SPECIALS))
            m_harness.data(name, content);
        m_harness.data("Effects/Effects.xml", "<Effects/>");
        std::string catalogue = "<GameSounds><matching_deley>0.25</matching_deley>";
        for (std::size_t i = 0; i < SOUNDS.size(); ++i)
        {
            catalogue += "<" + SOUNDS[i] + ">Sounds/" + SOUNDS[i] + ".wav</" + SOUNDS[i] + ">";
            m_harness.data("Sounds/" + SOUNDS[i] + ".wav",
                           TestSupport::makeWav(TestSupport::sWavLayout().setData(UInt(2 * (i + 1)))));
        }
        m_harness.data("Sounds/GameSounds.xml", catalogue + "</GameSounds>");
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

    /// The sounds whose voices started while _moment ran and the next _frames frames passed (long enough
    /// for every item it destroyed to go), in name order.
    std::vector<std::string> heard(const std::function<void()>& _moment, UInt _frames = 24)
    {
        const auto& sources = cFakeSoundDevice::last()->sources();
        std::vector<int> before;
        for (const auto& source : sources)
            before.push_back(source->plays);
        _moment();
        for (UInt f = 0; f < _frames; ++f)
        {
            m_harness.stepFrames(1);
            sounds->process();
        }
        std::vector<std::string> names;
        for (std::size_t i = 0; i < sources.size(); ++i)
            if (sources[i]->plays > (i < before.size() ? before[i] : 0) && sources[i]->buffer)
            {
                const std::size_t index = sources[i]->buffer->data.size() / 2 - 1;
                names.push_back(index < SOUNDS.size() ? SOUNDS[index] : "?");
            }
        std::sort(names.begin(), names.end());
        return names;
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
} // namespace
