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
#include "src/Common/CompositeButton.h"
#include "src/Common/HeartsButton.h"
#include "src/Shop/House.h"
#include "src/Shop/Scroll.h"
#include "src/Shop/Shop.h"
#include "src/Shop/UnlockUpgradePanel.h"
#include "tests/unit/src/GameData.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <gtest/gtest.h>
#include <fstream>
#include <map>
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
} // namespace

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
    // in the same frames: each seed waits a moment of its own, so that each plays boards of its own.
    wait(1 + 0.04 * (m_seed % 50));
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
    for (cHouse* house : shop->getHouses())
    {
        Engine::cControl* build = house->getBuildButton();
        if (!build || !build->isShown() || !build->isEnabled())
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
    click(shop->getElementButton(_colour));
    cScroll* scroll = nullptr;
    if (!stepUntil([&] { return (scroll = shown<cScroll>()) != nullptr; }, 5))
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
