#include "tests/unit/src/Play/ScriptedPlayer.h"

#include "engine/base/Random.h"
#include "engine/base/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/UI/NewProfile.h"
#include "engine/UI/TextButton.h"
#include "engine/UI/YesNo.h"
#include "platform/win/Types.h"
#include "src/main/Application.h"
#include "src/Common/Module.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/BasicCell.h"
#include "src/Game/Board/Items/Item.h"
#include "src/Game/FinishLevelPanel.h"
#include "src/Game/Game.h"
#include "src/Game/TimeBar.h"
#include "src/Game/GameMenu.h"
#include "src/Tutorial/BlockingTip.h"
#include "src/Tutorial/Tutorials.h"
#include "src/Common/Balance.h"
#include "src/Common/CompositeButton.h"
#include "src/Common/CurrencyText.h"
#include "src/Common/HeartsButton.h"
#include "src/Common/Player.h"
#include "src/Shop/House.h"
#include "src/Shop/Pyramid.h"
#include "src/Shop/Scroll.h"
#include "src/Shop/Shop.h"
#include "src/Shop/UnlockUpgradePanel.h"
#include "tests/unit/src/GameData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <gtest/gtest.h>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

namespace TestSupport
{
namespace
{
cEngineHarness::sOptions playerOptions(const std::filesystem::path& _userHome, Engine::UInt _frameMs)
{
    cEngineHarness::sOptions options = gameOptions(_frameMs);
    options.user_home = _userHome;
    return options;
}

/// Everything of the game's data folder, generated files included.
void copyWholeSampleData(const cEngineHarness& _harness)
{
    const std::filesystem::path data = std::filesystem::path(SUNSTONES_DATA_DIR);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
        if (entry.is_regular_file())
        {
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            _harness.data(entry.path().lexically_relative(data).generic_string(), bytes.str());
        }
}

/// A digest of what a player sees of the board: every stone's place, colour, block and prize. _still tells
/// whether every stone stands still.
std::size_t lookAtBoard(bool& _still)
{
    std::size_t digest = cBoard::sItems.size();
    const auto mix = [&digest](std::size_t _value) { digest = (digest ^ _value) * 1099511628211u; };
    _still = true;
    for (const cItem* item : cBoard::sItems)
    {
        const cBasicCell* cell = item->getCell();
        mix(reinterpret_cast<std::uintptr_t>(item));
        mix(cell ? cell->getCol() : ~0u);
        mix(cell ? cell->getRow() : ~0u);
        mix(item->getColor());
        mix(item->getBlock());
        mix(item->getPrize());
        _still = _still && item->isIdle();
    }
    return digest;
}

/// A crystal that can move into a line itself: its own hint, the crystal first.
bool crystalMove(cBasicItem::sPossibleMove& _move)
{
    for (cItem* item : cBoard::sItems)
        if (item->getPrize() == cBasicItem::Crystal)
        {
            cBasicItem::sPossibleMove own;
            if (item->findPossibleMatch(own) && own.first == item && own.second)
            {
                _move = own;
                return true;
            }
        }
    return false;
}

/// The upgrade steps a colour has, on every item level.
Engine::UInt stepsOwned(Engine::UInt _colour)
{
    const cPlayer* profile = cPlayer::getInstance();
    Engine::UInt steps = 0;
    for (Engine::UInt level = 0; level < cBalance::ItemLevelsCount; ++level)
        steps += profile->getItemAvailable(_colour, level) ? profile->getItemUpgrade(_colour, level) + 1 : 0;
    return steps;
}

/// The first colour whose scroll opens on a step that the player's stars and the houses built pay for: the
/// scroll opens on the cheapest next step of the colour's item levels, up to the first level not owned.
std::optional<Engine::UInt> openUpgrade()
{
    const cPlayer* profile = cPlayer::getInstance();
    const cBalance* balance = cBalance::getInstance();
    const cShop* shop = cShop::getInstance();
    if (!profile || !balance || !shop)
        return std::nullopt;
    for (Engine::UInt colour = 0; colour < cPlayer::ColoursCount; ++colour)
    {
        if (!profile->getItemAvailable(colour, 0) || !shop->getElementButton(colour))
            continue;
        const sUpgrade* cheapest = nullptr;
        Engine::UInt built = 0;
        for (Engine::UInt level = 0; level < cBalance::ItemLevelsCount; ++level)
        {
            const bool owned = profile->getItemAvailable(colour, level);
            const Engine::UInt step = owned ? profile->getItemUpgrade(colour, level) + 1 : 0;
            if (step <= balance->getMaxUpgrade(colour, level) &&
                (!cheapest || balance->getUpgrade(colour, level, step).Price < cheapest->Price))
            {
                cheapest = &balance->getUpgrade(colour, level, step);
                built = shop->countBuiltHouses(colour, level, step);
            }
            if (!owned)
                break;
        }
        if (cheapest && cheapest->NeedHouseCount <= built && cheapest->Price <= profile->getStars())
            return colour;
    }
    return std::nullopt;
}
} // namespace

std::string quickBalance(Engine::UInt _quickActs)
{
    std::ifstream file(std::filesystem::path(SUNSTONES_DATA_DIR) / "Balance.xml", std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    std::string text = bytes.str();
    if (text.find("<Act0 ") == std::string::npos)
        throw std::runtime_error("the bundled balance has no acts");
    const std::size_t end = std::min(text.find("<Act" + std::to_string(_quickActs) + " "), text.find("</Acts>"));
    const std::string name = " winScores=\"";
    for (std::size_t at = text.find(name); at < end; at = text.find(name, at + 1))
    {
        const std::size_t from = at + name.size(), to = text.find('"', from);
        text.replace(from, to - from, std::to_string(std::stoul(text.substr(from, to - from)) / 15));
    }
    return text;
}

cScriptedPlayer::cScriptedPlayer(unsigned _seed, const std::filesystem::path& _userHome, Engine::UInt _frameMs)
    : m_harness(std::make_unique<cEngineHarness>(playerOptions(_userHome, _frameMs))), m_seed(_seed),
      m_frameMs(_frameMs)
{
    copyWholeSampleData(*m_harness);
}

cScriptedPlayer::~cScriptedPlayer() = default;

bool cScriptedPlayer::startToMenu()
{
    Engine::seedRandom(m_seed);
    m_harness->start();
    if (static_cast<double>(m_frameMs) > Engine::cTimer::getInstance()->getMaxFrameTime() * 1000.0 + 0.01)
        throw std::logic_error("frames of " + std::to_string(m_frameMs) + " ms are longer than the game's clamp");
    // The player looks through views only; a kept record of every draw would grow with every frame.
    m_harness->device().setRecording(false);
    Engine::seedRandom(m_seed);
    // A click skips each logo; the menu comes after the loader's fade.
    return stepUntil(
        [this] {
            if (running("Modules/LogoModule.xml"))
                m_harness->click(512, 384);
            return running("Modules/MenuModule.xml");
        },
        30);
}

bool cScriptedPlayer::stepUntil(const std::function<bool()>& _done, double _seconds)
{
    Platform::cManualClock& clock = m_harness->clock();
    const std::uint64_t end = clock.milliseconds() + static_cast<std::uint64_t>(std::ceil(_seconds * 1000.0));
    while (clock.milliseconds() < end)
    {
        if (_done())
            return true;
        if (m_harness->stepFrames(1) == 0)
            return _done();
    }
    return _done();
}

void cScriptedPlayer::wait(double _seconds)
{
    stepUntil([] { return false; }, _seconds);
}

bool cScriptedPlayer::running(const std::string& _moduleFile)
{
    cApplication* application = cApplication::getInstance();
    cModule* module = application ? application->getCurrentModule() : nullptr;
    return module && module->getName() == _moduleFile && module->getStatus() == MODULE_RUNNING;
}

bool cScriptedPlayer::waitForModule(const std::string& _moduleFile, double _seconds)
{
    return stepUntil([&] { return running(_moduleFile); }, _seconds);
}

void cScriptedPlayer::newPlayerToFirstLevel()
{
    ASSERT_NO_FATAL_FAILURE(newPlayerSkipsTheIntro());
    ASSERT_TRUE(waitForModule("Modules/GameModule.xml"));
}

void cScriptedPlayer::newPlayerSkipsTheIntro()
{
    ASSERT_TRUE(startToMenu());
    ASSERT_TRUE(stepUntil([] { return shown<Engine::cNewProfile>() != nullptr; }, 5)) << "a first start asks for a name";
    type(L"Tester");
    key(28); // Enter
    ASSERT_TRUE(stepUntil([] { return shown<Engine::cNewProfile>() == nullptr; }, 5));
    // The game seeds its levels from the clock when the level screen is first made, and every seed reaches it
    // in the same frames: each seed waits a frame more than the one before, so that each plays boards of its own.
    wait(1 + m_frameMs / 1000.0 * (m_seed % 50));
    click(512, 260); // Play
    ASSERT_TRUE(waitForModule("Modules/ComicsModule.xml")) << "a new player's Play shows the intro";
    wait(1);
    click(880, 720); // Next
    wait(1);
    click(144, 720); // Skip
}

void cScriptedPlayer::click(Engine::Float _x, Engine::Float _y)
{
    // A hand reaches only what the window shows: a control placed off it cannot be pressed.
    const Engine::cGraphics* graphics = Engine::cGraphics::getInstance();
    if (graphics && (_x < 0 || _y < 0 || _x >= static_cast<Engine::Float>(graphics->getWidth()) ||
                     _y >= static_cast<Engine::Float>(graphics->getHeight())))
    {
        ADD_FAILURE() << "a click at " << _x << ", " << _y << " lies off the " << graphics->getWidth() << " x "
                      << graphics->getHeight() << " window\n"
                      << describe();
        return;
    }
    m_harness->click(static_cast<int>(std::lround(_x)), static_cast<int>(std::lround(_y)));
    m_harness->stepFrames(2);
}

void cScriptedPlayer::key(Engine::UInt _scanCode)
{
    m_harness->control(_scanCode + 256);
    m_harness->control(_scanCode);
    m_harness->stepFrames(1);
}

void cScriptedPlayer::type(const std::wstring& _text)
{
    for (const wchar_t c : _text)
        m_harness->post(Platform::WM_CHAR, static_cast<Platform::WPARAM>(c));
    m_harness->stepFrames(1);
}

void cScriptedPlayer::click(const Engine::cControl* _control)
{
    // A tip on screen takes a click beside it: the player reads and closes it first.
    bool inTip = false;
    for (const Engine::cView* view = _control; view && !inTip; view = view->getParent())
        inTip = dynamic_cast<const cBlockingTip*>(view) != nullptr;
    if (!inTip)
        closeTips();
    if (!Engine::cView::isValid(_control))
        return;
    click(_control->getPosition().x, _control->getPosition().y);
}

int cScriptedPlayer::closeTips()
{
    int closed = 0;
    for (int tries = 0; tries < 10; ++tries)
    {
        cBlockingTip* tip = shown<cBlockingTip>();
        if (!tip)
            break;
        wait(1); // a tip takes no answer while it fades in
        if (!Engine::cView::isValid(tip) || !tip->isShown())
            continue;
        if (const Engine::cControl* ok = tip->getOkButton(); ok && ok->isShown() && ok->isEnabled())
            click(ok);
        else
            click(2, 2); // a press away from every control; Escape would also reach the game's menu
        wait(0.5);
        ++closed;
    }
    m_tipsClosed += closed;
    return closed;
}

bool cScriptedPlayer::answer(bool _yes)
{
    Engine::cYesNo* question = nullptr;
    if (!stepUntil([&] { return (question = shown<Engine::cYesNo>()) != nullptr; }, 5))
        return false;
    wait(0.5); // the panel's fade in
    if (!Engine::cView::isValid(question) || !question->isShown())
        return false;
    const Engine::cControl* button = _yes ? question->getYesButton() : question->getNoButton();
    click(button->getPosition().x, button->getPosition().y);
    return true;
}

bool cScriptedPlayer::quitThroughExitPrompt()
{
    m_harness->post(Platform::WM_CLOSE);
    m_harness->stepFrames(1);
    if (!answer(true))
        return false;
    return stepUntil([this] { return m_harness->hasQuit(); }, 10);
}

int cScriptedPlayer::buyFirstHouse()
{
    cShop* shop = cShop::getInstance();
    if (!shop)
        return -1;
    const cPlayer* profile = cPlayer::getInstance();
    for (cHouse* house : shop->getHouses())
    {
        Engine::cControl* build = house->getBuildButton();
        if (!build || !build->isShown() || !build->isEnabled() || !profile || profile->getStars() < house->getStarsCost())
            continue;
        click(build);
        cHousePanel* panel = nullptr;
        if (!stepUntil([&] { return (panel = shown<cHousePanel>()) != nullptr; }, 3))
            continue;
        wait(0.5);
        click(panel->getYesButton());
        wait(2);
        // The house opens an upgrade: its notice.
        if (stepUntil([] { return shown<cUnlockUpgradePanel>() != nullptr; }, 5))
        {
            wait(1);
            click(shown<cUnlockUpgradePanel>()->getNoButton());
            wait(1);
        }
        return static_cast<int>(house->getIndex());
    }
    return -1;
}

bool cScriptedPlayer::buyUpgradeStep(Engine::UInt _colour)
{
    cShop* shop = cShop::getInstance();
    if (!shop || !shop->getElementButton(_colour))
        return false;
    cScroll* scroll = nullptr;
    // A tip that comes up in the frame of the click takes it, as it would a hand's: the player clicks again.
    for (int tries = 0; tries < 3 && !scroll; ++tries)
    {
        click(shop->getElementButton(_colour));
        stepUntil([&] { return (scroll = shown<cScroll>()) != nullptr; }, 5);
    }
    if (!scroll)
        return false;
    wait(1.5);
    click(scroll->getBuyButton());
    wait(1);
    click(scroll->getBackButton());
    return stepUntil([] { return shown<cScroll>() == nullptr; }, 5);
}

bool cScriptedPlayer::playNextLevel()
{
    cHeartsButton* lives = nullptr;
    if (!stepUntil([&] { return (lives = shown<cHeartsButton>()) != nullptr; }, 5))
        return false;
    click(lives);
    return waitForModule("Modules/GameModule.xml");
}

bool cScriptedPlayer::playMove()
{
    cBoard* board = cBoard::getInstance();
    if (!board || !board->isPlaying() || !board->isEnabled() || !cBoard::sPlaying)
        return false;
    // A still board that offered no move offers none until a stone changes: the player looks again once one
    // does, and after two seconds in any case. The hint query is the dearest part of a frame it runs in, and
    // the last act's board, with its blockers, waits without a move for part of its level.
    bool still = true;
    const std::size_t look = lookAtBoard(still);
    const Engine::UInt now = m_harness->clock().milliseconds();
    if (m_stuck && look == m_stuckLook && now - m_stuckAt < 2000)
        return false;
    if (!still && m_waitsForStillBoard)
        return false;
    cBasicItem::sPossibleMove move;
    if (!crystalMove(move) && !board->getPossibleMove(move))
    {
        m_stuck = still;
        m_stuckLook = look;
        m_stuckAt = now;
        return false;
    }
    m_stuck = false;
    auto* first = dynamic_cast<cItem*>(move.first);
    auto* second = dynamic_cast<cItem*>(move.second);
    // A player does not reach for a stone on the move.
    if (!first || !second || !first->isIdle() || !second->isIdle())
        return false;
    const Engine::Vector2 to = second->getPosition();
    // A stone left selected (a swap the board refused) takes the first click as its own swap, or gives
    // way to the first stone.
    if (board->getSelected() != first)
        click(first->getPosition().x, first->getPosition().y);
    if (Engine::cView::isValid(first) && board->getSelected() == first)
        click(to.x, to.y);
    return true;
}

void cScriptedPlayer::playAct(std::vector<sLevelPlayed>& _levels, sActPlayed& _act)
{
    cPlayer* profile = cPlayer::getInstance();
    ASSERT_NE(profile, nullptr);
    const cBalance* balance = cBalance::getInstance();
    const Engine::UInt act = profile->getCurrentAct();
    const bool last = act + 1 == balance->getActsCount();
    bool elementPanel = false;
    bool upgraded = false;
    const int tipsBefore = tipsClosed();
    for (int level = 1; !profile->getActComplete(act); ++level)
    {
        ASSERT_LE(level, 16) << "act " << act << " takes a few levels";
        SCOPED_TRACE(testing::Message() << "act " << act << " level " << level);
        const Engine::ULong starsBefore = profile->getStars();
        const Engine::Float budget = balance->getStartTime();
        const Engine::ULong normalStars = balance->getLevelNormalStars();
        const Engine::ULong scoresBefore = profile->getScores();
        ASSERT_TRUE(winLevel()) << describe();
        EXPECT_GT(cGame::getInstance()->getScore(), 0);
        const Engine::Float left = budgetAtFinish();
        cFinishLevelPanel* panel = shown<cFinishLevelPanel>();
        cHeartsButton* lives = panel->getHeartsButton();
        ASSERT_TRUE(stepUntil([&] { return lives->isShown() && lives->isEnabled() && !lives->isLocked(); }, 60))
            << "the finish panel's count ends and offers the next level";
        _levels.push_back({act, budget - left, panel->getSuns()});
        EXPECT_EQ(panel->getStarsText()->getValue(), profile->getStars() - starsBefore)
            << "the panel shows the stars the level paid";
        if (left >= 0.0f)
        {
            EXPECT_GE(panel->getSuns(), 1u) << "a level won within its steps awards suns";
            EXPECT_GT(profile->getStars(), starsBefore + normalStars) << "and more stars than one won past them";
        }
        else
        {
            EXPECT_EQ(panel->getSuns(), 0u) << "a level won past its steps awards no sun";
            EXPECT_EQ(profile->getStars(), starsBefore + normalStars) << "and the act's normal stars";
            EXPECT_EQ(profile->getDifficulty(), balance->getAct(act).minDifficulty)
                << "and the next level is of the act's least difficulty";
        }
        // One score for the player: the panel's is what the level adds to the total, and the level
        // screen's total comes to the same total that the shop shows next.
        EXPECT_EQ(panel->getScoresText()->getValue(), profile->getScores() - scoresBefore);
        const cCurrencyText* total = cGame::getInstance()->getScoreText();
        EXPECT_TRUE(stepUntil([&] { return total->getCurrent() == profile->getScores(); }, 5))
            << "the level screen's total shows " << total->getCurrent() << ", the player's is " << profile->getScores();
        click(lives);
        ASSERT_TRUE(waitForModule("Modules/ShopModule.xml")) << describe();
        cShop* shop = cShop::getInstance();
        EXPECT_EQ(shop->getScoresText()->getValue(), profile->getScores());
        // The won stages build one by one; tips and, at the act's end, the new element's panel or the ending
        // comic come on the way.
        ASSERT_TRUE(stepUntil(
            [&] {
                if (running("Modules/ComicsModule.xml"))
                    return true;
                _act.tips += closeTips();
                if (auto* unlock = shown<cUnlockUpgradePanel>())
                {
                    elementPanel = elementPanel || profile->getActComplete(act);
                    wait(1);
                    click(unlock->getNoButton());
                }
                // The visit's tips come once the pause between tips has run out.
                return shop->getPendingStages() == 0 && shop->getMenuButton()->isEnabled() &&
                       cTutorials::getInstance()->getPauseCountdown() < 0.0f && !shown<cBlockingTip>() &&
                       !shown<cUnlockUpgradePanel>() &&
                       (!last || !profile->getActComplete(act));
            },
            120))
            << describe();
        if (profile->getActComplete(act))
            break;
        EXPECT_EQ(shop->getCurrentPyramid()->getCurrentStage(), profile->getCurrentStage())
            << "every stage won is built";
        // Once an act, an upgrade step that the stars and the houses built open.
        const std::optional<Engine::UInt> colour = openUpgrade();
        _act.upgradeOpened = _act.upgradeOpened || colour.has_value();
        if (colour && !upgraded)
        {
            const Engine::UInt steps = stepsOwned(*colour);
            EXPECT_TRUE(buyUpgradeStep(*colour)) << describe();
            upgraded = stepsOwned(*colour) == steps + 1;
            EXPECT_TRUE(upgraded) << "the scroll sells a step the stars pay for";
            _act.upgrades += upgraded ? 1 : 0;
        }
        // One house before the act's upgrade step (it may be the one the step waits for), any after it.
        if (const int house = _act.house < 0 || upgraded ? buyFirstHouse() : -1; house >= 0)
        {
            EXPECT_TRUE(profile->getHouseBuilded(static_cast<Engine::UInt>(house)));
            _act.house = _act.house < 0 ? house : _act.house;
            ++_act.houses;
        }
        _act.tips += closeTips();
        ASSERT_TRUE(playNextLevel()) << describe();
    }
    _act.tips = tipsClosed() - tipsBefore; // a click beside a tip closes it first
    if (last)
    {
        EXPECT_TRUE(profile->getStoryComplete());
        ASSERT_TRUE(waitForModule("Modules/ComicsModule.xml", 120)) << "the completed calendar starts the ending comic";
        return;
    }
    EXPECT_EQ(profile->getCurrentAct(), act + 1);
    const iPyramid* pyramid = cShop::getInstance()->getPyramid(act);
    EXPECT_EQ(const_cast<iPyramid*>(pyramid)->getCurrentStage(), pyramid->getStagesCount())
        << "the act's monument stands whole";
    EXPECT_TRUE(elementPanel) << "the completed act shows the new element's panel";
}

bool cScriptedPlayer::winLevel(double _seconds)
{
    return stepUntil(
        [this] {
            // The player never opens the in-game menu here: a key or press meant for something else did.
            if (shown<cFinishLevelPanel>() || shown<cGameMenu>())
                return true;
            // The finish panel counts the score before it drains the budget: until it shows, the budget is
            // the one the level ended on (a special's step and its score may come in one frame).
            if (cGame* game = cGame::getInstance(); game && !game->getFinishPanel()->isShown())
                m_budgetAtFinish = game->getTimeBar()->getTime();
            closeTips();
            if (!playMove())
                wait(0.2);
            return false;
        },
        _seconds) && !shown<cGameMenu>();
}

std::string cScriptedPlayer::describe()
{
    std::ostringstream out;
    cApplication* application = cApplication::getInstance();
    cModule* module = application ? application->getCurrentModule() : nullptr;
    out << "module " << (module ? module->getName() : std::string("none")) << " status "
        << (module ? static_cast<int>(module->getStatus()) : -1) << "; on screen:";
    std::map<std::string, int> kinds;
    for (Engine::cView* view : Engine::UI::getProcessRegistry().views)
        if (view->isShown() && view->isEnabled())
        {
            int status = 0;
            char* name = abi::__cxa_demangle(typeid(*view).name(), nullptr, nullptr, &status);
            ++kinds[status == 0 && name ? name : typeid(*view).name()];
            std::free(name);
        }
    for (const auto& [kind, count] : kinds)
        out << ' ' << kind << (count > 1 ? "x" + std::to_string(count) : "");
    // The hint query would draw from the game's generator: a look must not change the run.
    if (const cBoard* board = cBoard::getInstance())
    {
        int busy = 0;
        for (const cItem* item : cBoard::sItems)
            busy += item->isIdle() ? 0 : 1;
        out << "; board playing " << board->isPlaying() << " enabled " << board->isEnabled() << " takes moves "
            << cBoard::sPlaying << " selected " << (board->getSelected() != nullptr) << " stones moving " << busy;
    }
    return out.str();
}
} // namespace TestSupport
