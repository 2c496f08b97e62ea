/*
 * Routes clicks on the title screen to other screens, dialogs and game modules. Buttons placed
 * directly on the menu report to onClick, while the profile button sits on an inner layer and
 * reports to onClickLayer; both find the menu by climbing from the sender. The continue question
 * and the profile list disable the menu while they are up, and their callbacks must enable it
 * again. Modules are started through the shell, and the waterfall sound is created with the menu
 * but first played from process.
 */
#include "src/MainMenu/MainMenu.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/Profile.h"
#include "engine/files/XML.h"
#include "engine/loop/Logic.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/SoundMixer.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/TextButton.h"
#include "engine/UI/TextLine.h"
#include "engine/UI/YesNo.h"
#include "src/Comics/Comics.h"
#include "src/Common/Shell.h"
#include "src/Common/CompositeButton.h"
#include "src/Common/GameSounds.h"
#include "src/Common/Player.h"
#include "src/Common/ScrollableSelectProfile.h"
#include "src/Effects/MaskedFlareEffect.h"
#include "src/Game/Game.h"
#include "src/MainMenu/Achivements.h"
#include "src/MainMenu/Credits.h"
#include "src/MainMenu/MoreGames.h"
#include "src/Common/Options.h"
#include "src/Tutorial/Tutorials.h"
#include "src/Common/LayoutNodes.h"

using namespace Engine;

namespace
{
// Does nothing when there is no shell.
void startModule(eModuleId _module)
{
    if (iShell* application = iShell::getInstance())
        application->startModule(_module);
}
} // namespace

cMainMenu::cMainMenu(cView* _parent, const String& _filename)
    : cBack(_parent), m_layer(new cView(this)), m_play(new cTextAnimButton(this)), m_moreGames(nullptr),
      m_options(new cTextAnimButton(this)), m_achievements(new cTextAnimButton(this)), m_info(nullptr),
      m_profiles(nullptr), m_profileText(nullptr), m_exit(nullptr), m_flareFirst(new cMaskedFlareEffect(this)),
      m_flareSecond(new cMaskedFlareEffect(this))
{
    TRACE_BEGIN
    m_layer->show();
    m_layer->enable();
    m_moreGames = new cTextAnimButton(this);
    m_info = new cTextAnimButton(this);
    // The name and the profile button hang under m_layer, one level deeper than the other buttons,
    // which is why onClickLayer climbs two parents.
    m_profileText = new cTextLine(m_layer);
    m_profiles = new cTextAnimButton(m_layer);
    m_exit = new cTextAnimButton(this);
    // m_profiles is left out: onClick expects the menu as the sender's direct parent and would
    // ignore it.
    for (cTextAnimButton* button : {m_play, m_options, m_achievements, m_moreGames, m_info, m_exit})
        button->setOnClick(&cMainMenu::onClick);
    m_profiles->setOnClick(&cMainMenu::onClickLayer);
    loadXML(cResourceManager::getInstance()->getXML(_filename));
    // Only created here; process starts it. Without cGameSounds the pointer stays null, and both
    // process and the destructor skip it.
    if (cGameSounds* sounds = cGameSounds::getInstance())
        m_waterfall = sounds->createSound("Waterfall", true, false);
    TRACE_END("cMainMenu::cMainMenu(cView* _parent, const String& _filename)")
}

cMainMenu::~cMainMenu() noexcept(false)
{
    // The continue question is a root view: when it is still up it goes with the menu.
    if (cView::isValid(m_continuePanel))
        DISCARD(m_continuePanel);
    // Freed exactly once: through the mixer when there is one, as process may have handed it the
    // sound to play, otherwise directly.
    if (m_waterfall)
    {
        if (cSoundMixer* mixer = cSoundMixer::getInstance())
            mixer->stopAndDeleteSound(m_waterfall);
        else
            delete m_waterfall;
        m_waterfall = nullptr;
    }
}

void cMainMenu::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cBack::loadXML(_xml);
    loadChildInto(_xml, "PlayButton", m_play);
    loadChildInto(_xml, "OptionsButton", m_options);
    loadChildInto(_xml, "AchivButton", m_achievements);
    loadChildInto(_xml, "LogoBremmitFlareEffect", m_flareFirst);
    loadChildInto(_xml, "LogoVorrelsFlareEffect", m_flareSecond);
    loadChildInto(_xml, "MoreGamesButton", m_moreGames);
    // The composite button exists only when the layout has this node. No member keeps it; it lives
    // as a child of the menu.
    iXML* proto = nullptr;
    if (_xml->get("ButtonProto", proto) && proto)
        (new cCompositeButton(this))->loadXML(proto);
    loadChildInto(_xml, "InfoButton", m_info);
    loadChildInto(_xml, "ProfileText", m_profileText);
    loadChildInto(_xml, "ProfilesButton", m_profiles);
    loadChildInto(_xml, "ExitButton", m_exit);
    TRACE_END("void cMainMenu::loadXML(iXML* _xml)")
}

void cMainMenu::process()
{
    TRACE_BEGIN
    cBack::process();
    // While the exit panel is open the call ends here, so a waterfall not yet started waits for a
    // later call with the panel closed.
    const iShell* application = iShell::getInstance();
    if (application && application->isExitPanelOpen())
    {
        cLogic::getInstance()->exit();
        return;
    }
    // The flag makes this a single start per menu, however often process runs.
    if (m_waterfall && !m_waterfallStarted)
    {
        m_waterfallStarted = true;
        m_waterfall->paused = false;
        if (cSoundMixer* mixer = cSoundMixer::getInstance())
            mixer->play(m_waterfall);
    }
    TRACE_END("void cMainMenu::process()")
}

// Picks the action by comparing the sender with the menu's own buttons. A null sender, or one
// whose parent is not a cMainMenu, is ignored.
void cMainMenu::onClick(cView* _sender)
{
    TRACE_BEGIN
    cMainMenu* menu = dynamic_cast<cMainMenu*>(_sender ? _sender->getParent() : nullptr);
    if (!menu)
        return;
    if (_sender == menu->m_play)
    {
        // The order of the tests sets what Play does. A saved level brings the question whatever
        // the comics state is. With no save, a player whose comics state is 1 goes to the shop,
        // while state 0, or no player at all, leads to the comic.
        if (cGame::isSaveGameExist())
        {
            auto* panel = new cYesNo(nullptr, "UI/YesNoContinue.xml");
            // Remembered so that the destructor can remove the question if the menu goes first.
            menu->m_continuePanel = panel;
            panel->setOnYes(&cMainMenu::onLoadGameYes);
            panel->setOnNo(&cMainMenu::onLoadGameNo);
            panel->setOnEscape(&cMainMenu::onLoadGameLater);
            openFaded(panel);
            // Keeps a second click on Play from stacking another question; closeContinueQuestion
            // enables the menu again for all three answers.
            menu->disable();
        }
        else if (const cPlayer* player = cPlayer::getInstance(); player && player->getComicsState() != 0)
            startModule(eModuleId::Shop);
        else
        {
            // An existing comic is reused. When its content is not found, finishComics is called
            // in place of starting the module.
            cComics* comics = cComics::getInstance();
            if (!comics)
                comics = new cComics(0);
            if (comics->isFound())
                startModule(eModuleId::Comics);
            else
                comics->finishComics();
        }
    }
    else if (_sender == menu->m_options)
    {
        if (cOptions* options = cOptions::getInstance())
            options->showModal(menu, nullptr, nullptr);
    }
    else if (_sender == menu->m_exit)
    {
        if (iShell* application = iShell::getInstance())
            application->askToExit();
    }
    else if (_sender == menu->m_achievements)
    {
        // The menu hides before the other screen appears, and that screen's back handler shows it
        // again.
        menu->hide();
        if (cAchivements* achievements = cAchivements::getInstance())
            achievements->openScreen();
    }
    else if (_sender == menu->m_info)
    {
        menu->hide();
        if (cCredits* credits = cCredits::getInstance())
            credits->show();
    }
    else if (_sender == menu->m_moreGames)
    {
        menu->hide();
        if (cMoreGames* moreGames = cMoreGames::getInstance())
            moreGames->show();
    }
    TRACE_END("void cMainMenu::onClick(cView* _sender)")
}

void cMainMenu::onClickLayer(cView* _sender)
{
    TRACE_BEGIN
    cView* layer = _sender ? _sender->getParent() : nullptr;
    cMainMenu* menu = dynamic_cast<cMainMenu*>(layer ? layer->getParent() : nullptr);
    // The last test allows one profile list at a time, so a repeated click does nothing while it
    // is open.
    if (!menu || _sender != menu->m_profiles || cScrollableSelectProfile::getInstance())
        return;
    auto* select = new cScrollableSelectProfile();
    select->setOnOk(&cMainMenu::onUserOk);
    select->setOnCancel(&cMainMenu::onUserCancel);
    openFaded(select);
    // onUserOk enables the menu again, for OK and for cancel alike.
    if (menu->isEnabled())
        menu->disable();
    TRACE_END("void cMainMenu::onClickLayer(cView* _sender)")
}

void cMainMenu::onUserOk()
{
    TRACE_BEGIN
    cMainMenu* menu = getInstance();
    if (menu)
        menu->enable();
    if (cProfile* profile = cProfile::getInstance())
    {
        // A copy, not a reference: the profile may be deleted just below while the name is still
        // needed for the new player, the title and the log.
        const WString name = profile->m_name;
        // A profile that is not backed by a cPlayer is replaced by one of the same name. The old
        // object is deleted first, so the two do not exist side by side.
        if (!cPlayer::getInstance())
        {
            delete profile;
            new cPlayer(name);
        }
        if (menu)
            menu->m_profileText->setText(name);
        logToSyslog("Player \"" + wideToUtf8(name.c_str(), static_cast<UInt>(name.size())) + "\" plays");
    }
    // Comes after the swap, so that the tips are updated with the new player in place. It runs
    // even when there is no profile.
    if (cTutorials* tutorials = cTutorials::getInstance())
        tutorials->updateTutorial();
    TRACE_END("void cMainMenu::onUserOk()")
}

void cMainMenu::onUserCancel()
{
    TRACE_BEGIN
    // The players list replaces the player as soon as one is picked or deleted, before OK: the one it
    // leaves is the one who plays, so the title and the tips follow them as after OK.
    onUserOk();
    TRACE_END("void cMainMenu::onUserCancel()")
}

// The common end of the three answers. m_continuePanel is not cleared here, which is why the
// destructor checks that the view is still valid before discarding it.
void cMainMenu::closeContinueQuestion(cView* _self)
{
    if (_self)
        _self->discardTransparently();
    if (cMainMenu* menu = getInstance())
        menu->enable();
}

// The save stays untouched here; only the refusal deletes it.
void cMainMenu::onLoadGameYes(cView* _self)
{
    TRACE_BEGIN
    closeContinueQuestion(_self);
    startModule(eModuleId::Game);
    TRACE_END("void cMainMenu::onLoadGameYes(cView* _self)")
}

void cMainMenu::onLoadGameNo(cView* _self)
{
    TRACE_BEGIN
    closeContinueQuestion(_self);
    // Refusing gives up the saved level, so the next Play no longer asks. The shop opens without a
    // look at the comics state.
    if (cGame::isSaveGameExist())
        cGame::deleteSaveGame();
    startModule(eModuleId::Shop);
    TRACE_END("void cMainMenu::onLoadGameNo(cView* _self)")
}

// Starts no module and keeps the save, so the next Play brings the same question again.
void cMainMenu::onLoadGameLater(cView* _self)
{
    TRACE_BEGIN
    closeContinueQuestion(_self);
    logToSyslog("Continue question put away");
    TRACE_END("void cMainMenu::onLoadGameLater(cView* _self)")
}
