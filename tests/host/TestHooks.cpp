#include "tests/host/TestHooks.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/files/XML.h"
#include "engine/input/Input.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/SoundMixer.h"
#include "engine/UI/NewProfile.h"
#include "engine/UI/Border.h"
#include "engine/UI/Button.h"
#include "engine/UI/ButtonPrototype.h"
#include "engine/UI/TextLine.h"
#include "engine/UI/Picture.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/YesNo.h"
#include "engine/base/Random.h"
#include "src/main/Application.h"
#include "src/Common/Balance.h"
#include "src/Common/DynamicControl.h"
#include "src/Common/Player.h"
#include "src/Common/ScrollableSelectProfile.h"
#include "src/Common/EffectsManager.h"
#include "src/Effects/FlyTextEffect.h"
#include "src/Effects/MaskedFlareEffect.h"
#include "src/Effects/ScaleEffect.h"
#include "src/Effects/SimpleMatchEffect.h"
#include "src/Game/Board/Board.h"
#include "src/Game/Board/Items/Item.h"
#include "src/Game/FinishLevelPanel.h"
#include "src/Game/Game.h"
#include "src/Game/GameModule.h"
#include "src/Game/Board/LevelPlay.h"
#include "src/Game/Board/Matcher.h"
#include "src/Tutorial/Tutorials.h"
#include "tests/host/PrizesBoard.h"
#include "tests/host/SampleScreen.h"
#include "tests/host/SpecialsShow.h"

#include <cmath>
#include <cstdio>
#include <cxxabi.h>
#include <fstream>
#include <map>
#include <typeinfo>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::string s_screenshotName;
std::string s_soundPath;
std::unique_ptr<Engine::cPyroEffect> s_effect;
cSampleScreen* s_screen = nullptr;
Engine::cYesNo* s_question = nullptr;
const std::string s_hoverShot = "hover.jpg";
const std::string s_pressedShot = "pressed.jpg";
const std::string s_switchShot = "switch.jpg";
const std::string s_profilesShot = "profiles.jpg";

/// An element read from text the hook writes itself.
void readElement(Engine::cXML& _element, const std::string& _text)
{
    Engine::String error;
    if (!Engine::cXML::readFromMemory(error, &_element, reinterpret_cast<const Engine::Byte*>(_text.data()),
                                      Engine::ULong(_text.size())))
        throw error;
}

/// A looping effect of _spec ("<particle file> <x> <y>") as a root view.
void playEffect(const std::string& _spec)
{
    std::istringstream words(_spec);
    std::string file;
    Engine::Float x = 0.0f, y = 0.0f;
    words >> file >> x >> y;
    const std::string text = "<Effect Visible=\"1\" Enable=\"1\" Loop=\"1\" LiveTime=\"1\" pyro_file=\"" + file + "\"/>";
    Engine::cXML element;
    readElement(element, text);
    s_effect = std::make_unique<Engine::cPyroEffect>(nullptr, "");
    s_effect->loadXML(&element);
    s_effect->setPosition({x, y});
    s_effect->start(0.0f, false, nullptr, nullptr);
    Engine::logToSyslog("Playing particle effect \"" + file + "\"");
}

/// _picture shows the texture at its own size, top-left corner at a design position, above everything else.
void placeTestPicture(Engine::cPicture& _picture, const Engine::String& _texture, const Engine::Vector2& _top_left)
{
    _picture.setPicture(_texture);
    const Engine::iTextureInfo* texture = Engine::iTextureInfo::of(_picture.getFirstPicture());
    if (!texture)
        throw Engine::cString("No picture \"" + _texture + "\"");
    const Engine::sTexturePlacement placement = texture->getPlacement();
    const Engine::Vector2 size = placement.on_page
                                     ? Engine::Vector2(placement.right - placement.left, placement.bottom - placement.top)
                                     : Engine::Vector2(placement.page_width, placement.page_height);
    _picture.setSize(size);
    _picture.setPosition(_top_left + size * 0.5f);
    _picture.setDeep(1000.0f);
    _picture.show();
}

std::vector<std::unique_ptr<Engine::cPicture>> s_pictures;

// The data is the file name, a std::string that outlives the task.
void takeScreenshot(void* _name)
{
    const std::string& name = *static_cast<const std::string*>(_name);
    Engine::cGraphics* graphics = Engine::cGraphics::getInstance();
    graphics->screenshot(Engine::toWide(name), 0.0f, 0.0f, static_cast<Engine::Float>(graphics->getWidth()),
                         static_cast<Engine::Float>(graphics->getHeight()));
    Engine::logToSyslog("Screenshot \"" + name + "\" taken at " +
                        std::to_string(static_cast<int>(Engine::cTimer::getInstance()->getFps())) + " frames per second");
}

// A fifth of a second later the frames showing the change have been drawn.
void shootSoon(const std::string& _name)
{
    Engine::addSleepingTask(0.2f, &takeScreenshot, const_cast<std::string*>(&_name));
}

// The sample screen's play button takes a screenshot the first time it is hovered and when it is
// pressed; its switch takes one when it is toggled.
void watchSampleScreen(cSampleScreen* _screen)
{
    _screen->getPlay()->setOnHover(
        [](Engine::cView*)
        {
            static bool shot = false;
            if (!shot)
                shootSoon(s_hoverShot);
            shot = true;
        });
    _screen->getPlay()->setOnPress([](Engine::cView*) { shootSoon(s_pressedShot); });
    _screen->getSound()->setOnCheck(
        [](Engine::cView*, Engine::Bool _checked)
        {
            Engine::logToSyslog(std::string("Switch \"Sound\" ") + (_checked ? "on" : "off"));
            shootSoon(s_switchShot);
        });
}

std::unique_ptr<cDynamicControl<Engine::cPicture>> s_animated;
const std::string s_animationShots[] = {"animation1.jpg", "animation2.jpg"};

/// _texture at its own size centred at (200, 384): in 2 seconds of frame time it moves to (600, 384), grows
/// to twice its size and fades to alpha 0.5. Screenshots at 1 and 3 seconds of the same frame time.
void animatePicture(const Engine::String& _texture)
{
    s_animated = std::make_unique<cDynamicControl<Engine::cPicture>>(nullptr);
    placeTestPicture(*s_animated, _texture, {0.0f, 0.0f});
    const Engine::Vector2 size = s_animated->getSize();
    s_animated->setPosition({200.0f, 384.0f});
    s_animated->enable();
    s_animated->moveTo_t({600.0f, 384.0f}, 2.0f, 0.0f, nullptr);
    s_animated->resize(size, std::sqrt(size.x * size.x + size.y * size.y) / 2.0f, nullptr);
    s_animated->realphaTo(0.5f, 0.25f, nullptr);
    Engine::addSleepingTask(1.0f, &takeScreenshot, const_cast<std::string*>(&s_animationShots[0]));
    Engine::addSleepingTask(3.0f, &takeScreenshot, const_cast<std::string*>(&s_animationShots[1]));
}

const std::string s_effectsShot = "effects.jpg";

/// Takes "effects.jpg" once a quarter of a second of frame time has passed and the flare's sweep rests at
/// full alpha, in the frame after that state was drawn. A slow machine makes few frames of up to a tenth of a
/// second each, and a sweep starts a frame or two after its flare, so the time alone would not do.
class cEffectsWatcher : public Engine::cView
{
public:
    // Under the effects' root, which takes it down with them.
    cEffectsWatcher(Engine::cView* _parent, cMaskedFlareEffect* _flare) : Engine::cView(_parent), m_flare(_flare)
    {
        show();
        enable();
    }
    void process() override
    {
        if (m_shot)
            return;
        if (m_drawn)
        {
            m_shot = true;
            takeScreenshot(const_cast<std::string*>(&s_effectsShot));
            return;
        }
        m_age += Engine::cTimer::getInstance()->getFrameTime();
        m_drawn = m_age >= 0.25f && Engine::cView::isValid(m_flare) && flareRests();
    }

private:
    bool flareRests() const
    {
        for (Engine::cView* child : m_flare->getChildren())
            if (auto* sweep = dynamic_cast<cMaskedFlareEffect::tFlare*>(child);
                sweep && sweep != m_flare->getFlare() && sweep->isVisible() && sweep->getAlpha() >= 1.0f &&
                !sweep->isRealphaing())
                return true;
        return false;
    }

    cMaskedFlareEffect* m_flare;
    Engine::Float m_age = 0.0f;
    bool m_drawn = false;
    bool m_shot = false;
};

/// The game's effects from the sample prototypes, each in its own part of the screen: a match burst at
/// (200, 200), a beam from (450, 200) to (750, 200) that stays out, the fly text "777" at (200, 550) and a
/// flare that fades in over a picture centred at (800, 550) within a tenth of a second and rests there.
/// "effects.jpg" is taken a quarter of a second of frame time later, once the flare rests (cEffectsWatcher).
/// Called from a sleeping task: the effects manager comes with the game's start.
void placeEffects(void*)
{
    cEffectsManager* effects = cEffectsManager::getInstance();
    cSimpleMatchEffect* burst = effects->createEffect<cSimpleMatchEffect>("SimpleMatch0");
    cScaleEffect* beam = effects->createEffect<cScaleEffect>("ElectroSnakeLightning");
    cFlyTextEffect* text = effects->createEffect<cFlyTextEffect>("FlyTextEffect");
    if (!burst || !beam || !text)
        throw Engine::cString("An effect prototype is missing from the effects file");
    // Copies come hidden: the user of a burst shows it.
    burst->setPosition({200.0f, 200.0f});
    burst->show();
    burst->startEffect();
    beam->setPosition({450.0f, 200.0f});
    beam->setXSize(300.0f);
    beam->setDeathDelay(60.0f);
    beam->startEffect(nullptr, nullptr);
    text->startEffect({200.0f, 550.0f}, L"777");

    Engine::cXML element;
    readElement(element, R"(<Flare Visible="1" Enable="1" Picture="art/dial.png" position="800,550" size="96,96"
        Play="1" Period="60" StartAlpha="0" MiddleAlpha="1" FinishAlpha="1" AlphaSpeed="40">
        <Flare Picture="art/glow.png" position="800,550" size="64,64" color="FF3030" deep="1"/></Flare>)");
    // Under the manager's root, which takes it down with the effects.
    auto* flare = new cMaskedFlareEffect(effects->getRoot());
    flare->loadXML(&element);
    flare->show();
    flare->enable();
    new cEffectsWatcher(effects->getRoot(), flare);
    Engine::logToSyslog("Effects placed");
}

void playSound(void*)
{
    if (Engine::cSoundMixer* mixer = Engine::cSoundMixer::getInstance())
        mixer->playSoundByName(s_soundPath);
    Engine::logToSyslog("Sound \"" + s_soundPath + "\" played");
}

void openSelectProfile(void*);

// A profile was chosen: once the closing screen has faded out and gone, the screen opens again to show
// the list with the new name, and a screenshot is taken.
void onProfileChosen()
{
    Engine::logToSyslog("Profile chosen");
    Engine::addSleepingTask(1.0f, &openSelectProfile, const_cast<std::string*>(&s_profilesShot));
}

void openSelectProfile(void* _shot)
{
    auto* screen = new cScrollableSelectProfile();
    screen->setOnOk(&onProfileChosen);
    screen->hide();
    screen->showTransparently();
    screen->enable();
    if (_shot)
        Engine::addSleepingTask(0.5f, &takeScreenshot, _shot);
}

// On a first start the menu asks for a name: the screen opens over that question, as it would once the
// player opens it from the menu, so that it is the one that takes the keys.
void openSelectProfileOverTheMenu(void*)
{
    const Engine::cNewProfile* question = Engine::cNewProfile::getInstance();
    if (question && question->isShown())
    {
        openSelectProfile(nullptr);
        Engine::logToSyslog("Profile list opened");
    }
    else
        Engine::addSleepingTask(0.25f, &openSelectProfileOverTheMenu, nullptr);
}

template <Engine::UInt tCode> void logControl(Engine::cView*)
{
    Engine::logToSyslog("Control " + std::to_string(tCode));
}
/// The level a board on its own reports to: nothing of it is on screen.
class cHostLevel final : public iLevelPlay
{
public:
    Engine::UInt getBackIndex() const override { return 0; }
    void onFinishBoard(void*) override {}
    void onPlaying() override { Engine::logToSyslog("Board playing"); }
    void addScore(const Engine::Long& _score) override { m_score += _score; }
    void decStep() override {}
    void takeCrystal() override {}
    Engine::UInt getCrystalsLeft() const override { return 0; }
    void decCrystalsLeft() override {}
    Engine::Vector2 getPositionOfNextCrystal() const override { return {}; }
    Engine::Bool showRedminer() override { return false; }
    Engine::UInt getProgressTipCounter() const override { return 0; }
    Engine::Vector2 getPositionOfProgress() const override { return {}; }
    Engine::Vector2 getTimeBarPosition() const override { return {}; }
    Engine::Long getScore() const { return m_score; }

private:
    Engine::Long m_score = 0;
};

std::unique_ptr<cHostLevel> s_level;
cBoard* s_board = nullptr;
const std::string s_boardShots[] = {"board1.jpg", "board2.jpg"};

std::string cellText(const cItem* _item)
{
    const cBasicCell* cell = _item->cBasicItem::getCell();
    const Engine::Vector2 at = _item->getPosition();
    return "(" + std::to_string(cell->getCol()) + "," + std::to_string(cell->getRow()) + ")@" +
           std::to_string(int(at.x)) + "," + std::to_string(int(at.y));
}

/// Swaps two neighbours into a match, as two clicks would select them, and logs where they stood.
void swapOnBoard(void*)
{
    cBasicItem::sPossibleMove move;
    if (!s_board || !s_board->getPossibleMove(move))
    {
        Engine::logToSyslog("Board has no move");
        return;
    }
    auto* first = dynamic_cast<cItem*>(move.first);
    auto* second = dynamic_cast<cItem*>(move.second);
    Engine::logToSyslog("Board swap " + cellText(first) + " " + cellText(second));
    s_board->select(*first);
    s_board->select(*second);
    Engine::addSleepingTask(4.0f, &takeScreenshot, const_cast<std::string*>(&s_boardShots[1]));
}

/// The sample board for the player of the profile list (or the default one), faded in on its own; a
/// screenshot once it has filled, a swap, and another once the match has cleared and the board refilled.
void startBoard(void*)
{
    if (!cPlayer::getInstance())
        new cPlayer(Engine::WString()); // the game's shut-down deletes it
    s_level = std::make_unique<cHostLevel>();
    Engine::seedRandom(5);
    s_board = new cBoard(nullptr);
    s_board->show();
    s_board->fadeBoard(true);
    Engine::addSleepingTask(4.0f, &takeScreenshot, const_cast<std::string*>(&s_boardShots[0]));
    Engine::addSleepingTask(4.5f, &swapOnBoard, nullptr);
}

std::string s_levelMode;
const std::string s_levelShot = "level.jpg";
const std::string s_finishShot = "finish.jpg";

/// Skips the finish panel's count to its end, as Escape does: every sun shows.
void skipFinish(void*)
{
    if (cGame* game = cGame::getInstance(); game && game->getFinishPanel()->isShown())
        game->getFinishPanel()->closedByEscape();
}

/// Scores the level's aim at once: the board finishes and the finish panel comes.
void scoreTheAim(void*)
{
    if (cGame* game = cGame::getInstance(); game && cBalance::getInstance())
        game->addScore(static_cast<Engine::Long>(cBalance::getInstance()->getCurrentWinScores()));
    Engine::addSleepingTask(2.5f, &skipFinish, nullptr);
    Engine::addSleepingTask(4.0f, &takeScreenshot, const_cast<std::string*>(&s_finishShot));
}

/// Raises six items spread over the settled board, each keeping its colour, prize and blocker, to an upgrade
/// level (1 and 2 in turn; startLevel gave the player every upgrade, as if bought): special items at rest,
/// which no match takes since the board already settled with those colours. Then every tip is learned and
/// "Level specials set" logged with each cell as (col,row):colour level.
Engine::Bool raiseSpecials()
{
    cBoard* board = cBoard::getInstance();
    if (!board || !board->isPlaying() || board->isBusy() || cBoard::sItems.size() != board->getCellsCount())
        return false;
    for (const cItem* item : cBoard::sItems)
        if (!item->isIdle())
            return false;
    const std::pair<Engine::UInt, Engine::UInt> cells[] = {{1, 1}, {4, 2}, {7, 1}, {2, 5}, {6, 5}, {4, 7}};
    std::string logged;
    Engine::UInt level = 1;
    for (const auto& [col, row] : cells)
    {
        cBasicCell* cell = board->getCell(col, row);
        auto* item = cell ? dynamic_cast<cItem*>(cell->getItem()) : nullptr;
        if (!item)
            continue;
        const cBasicItem::eItemColor colour = item->getColor();
        item->replaceBy(colour, cBasicItem::eItemLevel(level), item->getPrize(), item->getBlock());
        logged += " (" + std::to_string(col) + "," + std::to_string(row) + "):" + std::to_string(colour) +
                  std::to_string(level);
        level = 3 - level;
    }
    // Every tip learned: none comes up over the items when the level is resumed.
    if (cTutorials* tips = cTutorials::getInstance())
        for (Engine::UInt tip = 0; tip < TIPS_COUNT; ++tip)
            tips->complete(eTip(tip));
    Engine::logToSyslog("Level specials set" + logged);
    return true;
}

/// The longest score texts, at the board's corner cells and the middle of its top row, as a run of
/// combos would place them there; again every second, so that a grab finds them in flight.
void showComboTexts(void*)
{
    cMatcher* matcher = cMatcher::getInstance();
    if (!matcher || !cBoard::getInstance())
        return;
    const struct
    {
        Engine::UInt combo, col, row;
    } texts[] = {{4, 0, 1}, {2, 8, 1}, {3, 0, 7}, {4, 8, 7}, {1, 4, 0}};
    for (const auto& text : texts)
        matcher->showComboScores(text.combo, 995, Engine::Vector2(256.0f + 64.0f * Engine::Float(text.col),
                                                                  144.0f + 64.0f * Engine::Float(text.row)));
    Engine::logToSyslog("Level combo texts shown");
    Engine::addSleepingTask(1.0f, &showComboTexts, nullptr);
}

/// Watches the level once a frame: waits for its board to play, then takes "level.jpg" and goes on as the
/// mode asks; in mode "save" it saves the player (and so the running level) every frame from then on, as
/// focus changes would; in mode "specials" it raises special items on the board once it has settled, for
/// the save that SIGTERM writes.
class cLevelWatcher : public Engine::cView
{
public:
    cLevelWatcher()
    {
        show();
        enable();
    }
    void process() override
    {
        if (m_playing)
        {
            if (s_levelMode == "save" && cPlayer::getInstance())
                cPlayer::save();
            if (s_levelMode == "specials" && !m_raised)
                m_raised = raiseSpecials();
            return;
        }
        const cBoard* board = cBoard::getInstance();
        if (!board || !board->isPlaying())
            return;
        m_playing = true;
        Engine::logToSyslog("Level plays");
        Engine::addSleepingTask(3.0f, &takeScreenshot, const_cast<std::string*>(&s_levelShot));
        if (s_levelMode == "finish")
            Engine::addSleepingTask(3.5f, &scoreTheAim, nullptr);
        if (s_levelMode == "combo")
            Engine::addSleepingTask(1.0f, &showComboTexts, nullptr);
    }

private:
    bool m_playing = false;
    bool m_raised = false;
};
cLevelWatcher* s_levelWatcher = nullptr;

/// Enters the level screen for the profile list's player (or the default one), as Play does.
void startLevel(void*)
{
    cPlayer* player = cPlayer::getInstance();
    if (!player)
        player = new cPlayer(Engine::WString()); // the game's shut-down deletes it
    // The board makes its special items' prototypes for the upgrades the player has when it is built.
    if (s_levelMode == "specials")
        for (Engine::UInt color = 0; color < cBoard::COLOURS; ++color)
            for (Engine::UInt level = 1; level < cBoard::LEVELS; ++level)
                player->setItemAvailable(color, level, true);
    cApplication::getInstance()->startModule(cGameModule::getInstance());
    s_levelWatcher = new cLevelWatcher();
}

/// Writes the controls drawn in this frame, in draw order, to a file every tenth frame, whatever the game
/// has paused or disabled. Each line: index, parent index (-1 for none drawn), kind (panel, button, text or
/// control), class, the classes of the views above it (innermost first, joined by /), the rectangle x0 y0 x1 y1 in design units, alpha on screen, and a text line's text.
/// The first line counts the dumps, so a reader can wait for one written after the state it looks at.
class cViewDumper : public Engine::cView
{
public:
    explicit cViewDumper(std::string _path) : m_path(std::move(_path))
    {
        show();
        absoluteEnable();
    }
    void absoluteProcess() override
    {
        if (++m_frames % 10 == 0)
            dump();
    }

private:
    static std::string className(const Engine::cView& _view)
    {
        int status = 0;
        char* name = abi::__cxa_demangle(typeid(_view).name(), nullptr, nullptr, &status);
        std::string result = status == 0 && name ? name : typeid(_view).name();
        std::free(name);
        for (char& c : result)
            if (c == ' ')
                c = '_';
        return result;
    }
    void dump()
    {
        const Engine::UI::CONTROL_LIST& drawn = Engine::UI::getDrawList();
        std::map<const Engine::cView*, std::size_t> index;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            index[drawn[i]] = i;
        const std::string temporary = m_path + ".new";
        {
            std::ofstream out(temporary, std::ios::trunc);
            out << "dump " << ++m_dumps << '\n';
            for (std::size_t i = 0; i < drawn.size(); ++i)
            {
                Engine::cControl* control = drawn[i];
                if (!Engine::cView::isValid(control) || !control->isShown())
                    continue;
                long parent = -1;
                for (const Engine::cView* up = control->getParent(); up; up = up->getParent())
                    if (const auto found = index.find(up); found != index.end())
                    {
                        parent = static_cast<long>(found->second);
                        break;
                    }
                const char* kind = "control";
                Engine::Vector2 size = control->getSize();
                Engine::Float x = control->getPosition().x;
                std::string text;
                if (dynamic_cast<Engine::cBorder*>(control))
                    kind = "panel";
                else if (dynamic_cast<Engine::cButtonPrototype*>(control))
                    kind = "button";
                else if (auto* line = dynamic_cast<Engine::cTextLine*>(control))
                {
                    kind = "text";
                    text = Engine::toNarrow(line->getText());
                    for (char& c : text)
                        if (c == '\n' || c == '\r')
                            c = ' ';
                    size = {line->getWidth(), line->getHeight()};
                    // The position is the line's centre, left end or right end, as it is aligned.
                    if (line->getAlign() == 1)
                        x += size.x / 2.0f;
                    else if (line->getAlign() == 2)
                        x -= size.x / 2.0f;
                }
                std::string owners;
                for (const Engine::cView* up = control->getParent(); up; up = up->getParent())
                    owners += (owners.empty() ? "" : "/") + className(*up);
                const Engine::Float y = control->getPosition().y;
                out << i << ' ' << parent << ' ' << kind << ' ' << className(*control) << ' ' << (owners.empty() ? "-" : owners) << ' '
                    << static_cast<int>(std::lround(x - size.x / 2.0f)) << ' '
                    << static_cast<int>(std::lround(y - size.y / 2.0f)) << ' '
                    << static_cast<int>(std::lround(x + size.x / 2.0f)) << ' '
                    << static_cast<int>(std::lround(y + size.y / 2.0f)) << ' '
                    << control->getAlpha() * control->getRootAlpha() << ' ' << text << '\n';
            }
        }
        std::rename(temporary.c_str(), m_path.c_str());
    }

    std::string m_path;
    unsigned long m_frames = 0;
    unsigned long m_dumps = 0;
};
cViewDumper* s_viewDumper = nullptr;

} // namespace

void installTestHooks()
{
    if (const char* views = std::getenv("SUNSTONES_TEST_VIEWS"); views && *views)
        s_viewDumper = new cViewDumper(views);
    if (const char* name = std::getenv("SUNSTONES_TEST_SCREENSHOT"); name && *name)
    {
        s_screenshotName = name;
        Engine::addSleepingTask(1.0f, &takeScreenshot, &s_screenshotName);
    }
    if (const char* path = std::getenv("SUNSTONES_TEST_SOUND"); path && *path)
    {
        s_soundPath = path;
        Engine::addSleepingTask(0.25f, &playSound, nullptr);
    }
    if (const char* input = std::getenv("SUNSTONES_TEST_INPUT"); input && *input == '1')
    {
        // Bound for the whole run: the input object goes with the engine.
        Engine::cInput* devices = Engine::cInput::getInstance();
        devices->bind(static_cast<Engine::eControl>(1), &logControl<1>, nullptr);
        devices->bind(static_cast<Engine::eControl>(313), &logControl<313>, nullptr);
        devices->bind(Engine::CONTROL_MOUSE_PRESSED, &logControl<520>, nullptr);
    }
    if (const char* pictures = std::getenv("SUNSTONES_TEST_PICTURES"); pictures && *pictures)
    {
        std::istringstream list(pictures);
        std::string item;
        while (list >> item)
        {
            const std::size_t at = item.rfind('@');
            const std::size_t comma = item.find(',', at);
            if (at == std::string::npos || comma == std::string::npos)
                continue;
            const Engine::Vector2 position(std::stof(item.substr(at + 1, comma - at - 1)),
                                           std::stof(item.substr(comma + 1)));
            s_pictures.push_back(std::make_unique<Engine::cPicture>());
            placeTestPicture(*s_pictures.back(), item.substr(0, at), position);
        }
    }
    if (const char* texture = std::getenv("SUNSTONES_TEST_ANIMATION"); texture && *texture)
        animatePicture(texture);
    if (const char* effects = std::getenv("SUNSTONES_TEST_EFFECTS"); effects && *effects == '1')
        Engine::addSleepingTask(0.5f, &placeEffects, nullptr);
    if (const char* effect = std::getenv("SUNSTONES_TEST_PYRO"); effect && *effect)
        playEffect(effect);
    if (const char* layout = std::getenv("SUNSTONES_TEST_SCREEN"); layout && *layout)
    {
        s_screen = new cSampleScreen(layout);
        watchSampleScreen(s_screen);
    }
    if (const char* select = std::getenv("SUNSTONES_TEST_SELECT_PROFILE"); select && *select == '1')
        openSelectProfileOverTheMenu(nullptr);
    if (const char* board = std::getenv("SUNSTONES_TEST_BOARD"); board && *board == '1')
        Engine::addSleepingTask(0.5f, &startBoard, nullptr);
    if (const char* prizes = std::getenv("SUNSTONES_TEST_PRIZES"); prizes && *prizes == '1')
        startPrizesBoard();
    if (const char* level = std::getenv("SUNSTONES_TEST_LEVEL"); level && *level)
    {
        s_levelMode = level;
        Engine::addSleepingTask(0.5f, &startLevel, nullptr);
    }
    if (const char* specials = std::getenv("SUNSTONES_TEST_SPECIALS"); specials && *specials == '1')
        startSpecialsShow();
    if (const char* layout = std::getenv("SUNSTONES_TEST_YESNO"); layout && *layout)
    {
        s_question = new Engine::cYesNo(nullptr, layout);
        s_question->hide();
        s_question->enable();
        s_question->show();
    }
}

void removeTestHooks()
{
    if (Engine::cView::isValid(s_viewDumper))
        delete s_viewDumper;
    s_viewDumper = nullptr;
    removePrizesBoard();
    stopSpecialsShow();
    if (Engine::cView::isValid(s_board))
        delete s_board;
    s_board = nullptr;
    s_level.reset();
    if (Engine::cView::isValid(s_levelWatcher))
        delete s_levelWatcher;
    s_levelWatcher = nullptr;
    s_pictures.clear();
    s_animated.reset();
    s_effect.reset();
    if (Engine::cView::isValid(s_screen))
        delete s_screen;
    s_screen = nullptr;
    if (Engine::cView::isValid(s_question))
        delete s_question;
    s_question = nullptr;
    if (cScrollableSelectProfile* screen = cScrollableSelectProfile::getInstance())
        delete screen;
}
