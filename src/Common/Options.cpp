/*
 * Connects the dialog's controls to the mixer, the music volume, the settings and the graphics
 * device. The static callbacks receive just the control that was used, find the dialog through its
 * parent and apply the new value at once. In the other direction, showing the dialog copies the
 * current volumes and display mode into the controls, and process keeps refreshing the mode.
 * Closing stores the volumes in the settings and then saves them.
 */
#include "src/Common/Options.h"

#include "engine/base/Trace.h"
#include "engine/files/Settings.h"
#include "engine/files/XML.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/SoundMixer.h"
#include "engine/UI/Button.h"
#include "engine/UI/Progress.h"
#include "engine/UI/ScrollBox.h"
#include "engine/UI/TextButton.h"
#include "engine/UI/YesNo.h"
#include "src/Common/LayoutNodes.h"
#include "src/Common/Shell.h"

using namespace Engine;

namespace
{
// Without a mixer the sound slider and bar stand at 0.
Float soundVolume()
{
    const cSoundMixer* mixer = cSoundMixer::getInstance();
    return mixer ? mixer->getSoundVolume() : 0.0f;
}

void showOn(cProgressFloat* _bar, Float _value)
{
    _bar->current = _value;
    _bar->progressChanged();
}

void placeOn(cScrollBox* _slider, Float _value)
{
    _slider->m_value = _value;
    _slider->placeSlider();
}

// Gives null for a null control and for one whose parent is not this dialog; the callbacks then do
// nothing.
cOptions* ownerOf(cView* _self)
{
    return _self ? dynamic_cast<cOptions*>(_self->getParent()) : nullptr;
}

/// Either answer to the window question gives the screen back.
void giveViewBack(cView* _panel)
{
    if (iShell* shell = iShell::getInstance())
        shell->giveViewBack(_panel);
}
} // namespace

cOptions::cOptions(cView* _parent, const String& _filename)
    : cDialog(_parent), m_ok(new cTextAnimButton(this)), m_soundSlider(new cScrollBox(this)),
      m_musicSlider(new cScrollBox(this)), m_soundBar(new cProgressFloat(this)), m_musicBar(new cProgressFloat(this)),
      m_fullscreen(new cCheckButton(this))
{
    TRACE_BEGIN
    m_ok->setOnClick(&cOptions::onButtonClick);
    m_soundSlider->setOnChange(&cOptions::onScrollChange);
    m_musicSlider->setOnChange(&cOptions::onScrollChange);
    m_fullscreen->setOnCheck(&cOptions::onFullscreenChange);
    // The controls have to exist by now, because loadXML fills them in through the member
    // pointers.
    loadXML(cResourceManager::getInstance()->getXML(_filename));
    TRACE_END("cOptions::cOptions(cView* _parent, const String& _filename)")
}

void cOptions::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cDialog::loadXML(_xml);
    loadChildInto(_xml, "OkButton", m_ok);
    loadChildInto(_xml, "SoundVolume", m_soundSlider);
    loadChildInto(_xml, "MusicVolume", m_musicSlider);
    loadChildInto(_xml, "SoundFloat", m_soundBar);
    loadChildInto(_xml, "MusicFloat", m_musicBar);
    loadChildInto(_xml, "FullscreenCheck", m_fullscreen);
    // Comes after the layouts, so that the volumes in force replace any values the layouts gave
    // the sliders and bars.
    showVolumes();
    TRACE_END("void cOptions::loadXML(iXML* _xml)")
}

void cOptions::showVolumes()
{
    placeOn(m_musicSlider, getMusicVolume());
    placeOn(m_soundSlider, soundVolume());
    showOn(m_soundBar, soundVolume());
    showOn(m_musicBar, getMusicVolume());
}

void cOptions::showMode()
{
    const cGraphics* graphics = cGraphics::getInstance();
    // With no graphics device the box is shown unchecked.
    m_fullscreen->setChecked(graphics && graphics->isFullscreen());
}

void cOptions::update()
{
    TRACE_BEGIN
    showVolumes();
    showMode();
    TRACE_END("void cOptions::update()")
}

void cOptions::show()
{
    TRACE_BEGIN
    cDialog::show();
    update();
    TRACE_END("void cOptions::show()")
}

void cOptions::showTransparently()
{
    TRACE_BEGIN
    cDialog::showTransparently();
    update();
    TRACE_END("void cOptions::showTransparently()")
}

void cOptions::process()
{
    TRACE_BEGIN
    cDialog::process();
    // A mode changed elsewhere (Alt+Enter, or a change the device refused) shows at once.
    showMode();
    TRACE_END("void cOptions::process()")
}

void cOptions::close()
{
    TRACE_BEGIN
    cDialog::close();
    if (cSettings* settings = cSettings::getInstance())
    {
        // Without a mixer the sliders show no volume of the player's: the stored ones stay.
        if (const cSoundMixer* mixer = cSoundMixer::getInstance())
            mixer->storeVolumes();
        // Follows storeVolumes so that the new volumes are part of what is saved. It also runs
        // without a mixer, since onFullscreenChange may have changed the settings.
        settings->save();
    }
    TRACE_END("void cOptions::close()")
}

void cOptions::onScrollChange(cView* _self, Float _val)
{
    TRACE_BEGIN
    cOptions* options = ownerOf(_self);
    if (!options)
        return;
    // Both sliders share this callback, and the pointer tells which one moved. Any other control
    // is ignored.
    if (_self == options->m_soundSlider)
    {
        if (cSoundMixer* mixer = cSoundMixer::getInstance())
            mixer->setSoundVolume(_val);
        // The bar follows the slider even when there is no mixer to take the volume.
        showOn(options->m_soundBar, _val);
    }
    else if (_self == options->m_musicSlider)
    {
        setMusicVolume(_val);
        showOn(options->m_musicBar, _val);
    }
    TRACE_END("void cOptions::onScrollChange(cView* _self, Float _val)")
}

void cOptions::onButtonClick(cView* _self)
{
    TRACE_BEGIN
    cOptions* options = ownerOf(_self);
    if (options && _self == options->m_ok)
        options->close();
    TRACE_END("void cOptions::onButtonClick(cView* _self)")
}

void cOptions::onFullscreenChange(cView* _self, Bool _checked)
{
    TRACE_BEGIN
    cOptions* options = ownerOf(_self);
    if (!options)
        return;
    // The choice goes into the settings even without a graphics device; the reset request below
    // needs one.
    if (cSettings* settings = cSettings::getInstance())
        settings->setPropertyT("graphics", "fullscreen", _checked);
    cGraphics* graphics = cGraphics::getInstance();
    if (graphics)
        graphics->setNeedReset(true);
    // The question comes up just on leaving full screen with a window that does not fit. Checking
    // the box does not ask.
    if (!_checked && graphics && !graphics->windowFits())
    {
        // Pairs with giveViewBack, which is why both answers are wired to it: an answer without it
        // would leave the view out of play.
        if (iShell* shell = iShell::getInstance())
            shell->takeViewOutOfPlay();
        // The panel gets no parent, so it does not belong to the dialog's tree.
        auto* panel = new cYesNo(nullptr, "UI/WindowCorrupted.xml");
        panel->setOnYes(&giveViewBack);
        panel->setOnNo(&giveViewBack);
        // Hidden first, so that the fade below starts from an invisible panel.
        panel->hide();
        panel->enable();
        panel->showTransparently();
        // Puts the box back to the mode the device reports, whatever the click set.
        options->showMode();
    }
    TRACE_END("void cOptions::onFullscreenChange(cView* _self, Bool _checked)")
}
