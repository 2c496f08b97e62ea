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
#include "engine/UI/Button.h"
#include "engine/UI/Picture.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/YesNo.h"
#include "src/Common/DynamicControl.h"
#include "src/Common/ScrollableSelectProfile.h"
#include "src/Effects/EffectsManager.h"
#include "src/Effects/FlyTextEffect.h"
#include "src/Effects/MaskedFlareEffect.h"
#include "src/Effects/ScaleEffect.h"
#include "src/Effects/SimpleMatchEffect.h"
#include "tests/host/SampleScreen.h"

#include <cmath>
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

/// The game's effects from the sample prototypes, each in its own part of the screen: a match burst at
/// (200, 200), a beam from (450, 200) to (750, 200) that stays out, the fly text "777" at (200, 550) and a
/// flare that fades in over a picture centred at (800, 550) within a tenth of a second and rests there.
/// "effects.jpg" is taken a quarter of a second later. Called from a sleeping task: the effects manager comes
/// with the game's start.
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
    Engine::addSleepingTask(0.25f, &takeScreenshot, const_cast<std::string*>(&s_effectsShot));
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

template <Engine::UInt tCode> void logControl(Engine::cView*)
{
    Engine::logToSyslog("Control " + std::to_string(tCode));
}
} // namespace

void installTestHooks()
{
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
        openSelectProfile(nullptr);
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
