/*
 * Takes the front end from building its screens to a loaded profile, and down again. The screens
 * are built hidden, one per creation step, and the main menu is shown when preparation ends.
 * Starting to run then calls cMainMenu::onUserOk() directly if a profile is loaded, or opens a
 * dialog that gets it as callback. The screens are children of the module, the profile dialogs and
 * the notice are not, so the two groups are torn down in different places.
 */
#include "src/MainMenu/MenuModule.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/files/Profile.h"
#include "engine/UI/NewProfile.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/YesNo.h"
#include "src/Common/Player.h"
#include "src/Common/ScrollableSelectProfile.h"
#include "src/MainMenu/Achivements.h"
#include "src/MainMenu/Credits.h"
#include "src/MainMenu/MainMenu.h"
#include "src/MainMenu/MoreGames.h"
#include "src/Common/Options.h"
#include "src/Common/LayoutNodes.h"

using namespace Engine;

cMenuModule::~cMenuModule() noexcept(false)
{
    TRACE_BEGIN
    cView* const roots[] = {cNewProfile::getInstance(), cScrollableSelectProfile::getInstance(),
                            cView::isValid(m_notice) ? m_notice : nullptr};
    // Nothing resets m_notice when the notice closes, which is why it went through isValid()
    // before it may be discarded here.
    for (cView* root : roots)
        if (root)
            DISCARD(root);
    TRACE_END_UNLESS_UNWINDING("cMenuModule::~cMenuModule()")
}

void cMenuModule::onCreating()
{
    TRACE_BEGIN
    switch (getStep())
    {
    case 0:
    {
        auto* menu = new cMainMenu(this, "MainMenu/MainMenu.xml");
        menu->hide();
        menu->disable();
        break;
    }
    case 1:
        (new cOptions(this, "MainMenu/Options.xml"))->hide();
        break;
    // The qualified call runs cView's own hide(), even where a derived class overrides it.
    case 2:
        (new cCredits(this))->cView::hide();
        break;
    case 3:
        (new cMoreGames(this))->hide();
        break;
    case 4:
        (new cAchivements(this))->hide();
        break;
    default:
        break;
    }
    cModule::onCreating();
    TRACE_END("void cMenuModule::onCreating()")
}

void cMenuModule::onPrepared()
{
    TRACE_BEGIN
    cModule::onPrepared();
    if (cMainMenu* menu = cMainMenu::getInstance())
        menu->show();
    TRACE_END("void cMenuModule::onPrepared()")
}

void cMenuModule::startRunning()
{
    TRACE_BEGIN
    cModule::startRunning();
    if (!cProfile::isHeadersExist())
    {
        auto* dialog = new cNewProfile();
        dialog->m_userOkCallback = &cMainMenu::onUserOk;
        openFaded(dialog);
        logToSyslog("New profile asked");
        return;
    }
    // An existing profile is taken as it is, without rebuilding the player.
    if (cProfile::getInstance())
    {
        cMainMenu::onUserOk();
        return;
    }
    // Deleting null does nothing, so a missing player needs no check. The profile is fetched again
    // after the new player is made, because there was none before.
    delete cPlayer::getInstance();
    const WString name = cProfile::getCurrentUserName();
    new cPlayer(name);
    const cProfile* profile = cProfile::getInstance();
    if (profile && profile->m_loaded)
    {
        cMainMenu::onUserOk();
        return;
    }
    // The damaged profile goes; the first remaining one plays until the players list settles who does.
    cPlayer::deleteProfile(name);
    auto* notice = new cYesNo(nullptr, "UI/ProfileCorrupted.xml");
    // Kept for the destructor, as the notice has no parent that would take it along.
    m_notice = notice;
    notice->setOnYes(&cMenuModule::onCorruptedOk);
    notice->setOnNo(&cMenuModule::onCorruptedOk);
    notice->hide();
    notice->enable();
    notice->showTransparently();
    TRACE_END("void cMenuModule::startRunning()")
}

void cMenuModule::onCorruptedOk(cView* _self)
{
    TRACE_BEGIN
    if (_self)
        _self->discardTransparently();
    // A selection that already exists is reused and only gets its callbacks set again.
    cScrollableSelectProfile* select = cScrollableSelectProfile::getInstance();
    if (!select)
        select = new cScrollableSelectProfile();
    select->setOnOk(&cMainMenu::onUserOk);
    select->setOnCancel(&cMainMenu::onUserCancel);
    openFaded(select);
    TRACE_END("void cMenuModule::onCorruptedOk(cView* _self)")
}

void cMenuModule::discardUnions()
{
    TRACE_BEGIN
    if (cMainMenu* menu = cMainMenu::getInstance())
        menu->disable();
    cView* const unions[] = {cMainMenu::getInstance(), cOptions::getInstance(), cCredits::getInstance(),
                             cAchivements::getInstance(), cMoreGames::getInstance()};
    // A screen whose creation step has not run yet gives null and is skipped.
    for (cView* view : unions)
        if (view)
            DISCARD(view);
    cModule::discardUnions();
    TRACE_END("void cMenuModule::discardUnions()")
}
