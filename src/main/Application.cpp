/*
 * Switches the game between its modules behind a fading loader screen, and handles the program's
 * pause, exit and saving. A start request either fades the loader in first or goes straight to
 * startModuleForce; the loaded module reports to onModuleLoaded, which sets it running, after the
 * loader has faded out if it was visible. The handlers given to the logic and to the fades are
 * static and reach the application through getInstance. The exit question takes the current view,
 * the logo and the level out of play, and its No answer puts them back from the flags kept here.
 */
#include "src/main/Application.h"

#include "engine/base/Log.h"
#include "engine/base/StartupTrace.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/Settings.h"
#include "engine/files/XML.h"
#include "engine/graphics/Graphics.h"
#include "engine/loop/Logic.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Back.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/YesNo.h"
#include "src/Comics/Comics.h"
#include "src/Comics/ComicsModule.h"
#include "src/Common/AchievementManager.h"
#include "src/Common/GameSounds.h"
#include "src/Common/HeartsButton.h"
#include "src/Common/Module.h"
#include "src/Common/Player.h"
#include "src/Game/Board/Board.h"
#include "src/Game/BuyStepsPanel.h"
#include "src/Game/BuyTimeDialog.h"
#include "src/Game/Game.h"
#include "src/Game/GameMenu.h"
#include "src/Game/GameModule.h"
#include "src/Logo/LogoModule.h"
#include "src/Logo/ShowLogo.h"
#include "src/MainMenu/Achivements.h"
#include "src/MainMenu/Credits.h"
#include "src/MainMenu/MainMenu.h"
#include "src/MainMenu/MenuModule.h"
#include "src/MainMenu/MoreGames.h"
#include "src/Common/Options.h"
#include "src/Shop/ShopModule.h"
#include "src/Tutorial/Tutorials.h"

#include <utility>

using namespace Engine;

namespace
{
// Both fades take half a second.
constexpr Float LOADER_FADE_TIME = 0.5f;

// The view getCurrentView found last. It is not owned, and it is kept while no candidate is
// active, so that a view disabled by the exit question can be found again.
cView* s_currentView = nullptr;

Bool isActive(const cView* _view)
{
    return _view && _view->isEnabled() && _view->isShown();
}
} // namespace

// The fades are named after the loader, not the screen: m_fadeIn brings the loader to alpha 1 and
// then starts the module, m_fadeOut takes it to 0 and then lets the module run.
cApplication::cApplication()
    : m_loaderFade(new cFadeEffect(0.0f)), m_fadeIn{1.0f, LOADER_FADE_TIME, &cApplication::onFadeOnFinish, nullptr},
      m_fadeOut{0.0f, LOADER_FADE_TIME, &cApplication::onFadeOffFinish, nullptr}, m_wideScreen(new cBack(nullptr))
{
    TRACE_BEGIN
    // The loader covers the whole screen unless its layout places it.
    if (cGraphics* graphics = cGraphics::getInstance())
    {
        const Vector2 screen(static_cast<Float>(graphics->getWidth()), static_cast<Float>(graphics->getHeight()));
        m_loaderFade->setSize(screen);
        // The position is the middle of the view: on a 1024 by 768 screen it is (512, 384).
        m_loaderFade->setPosition(Vector2(screen.x / 2.0f, screen.y / 2.0f));
    }
    try
    {
        loadXML(cResourceManager::getInstance()->getXML("Application.xml"));
    }
    catch (...)
    {
        // Nothing else owns them yet.
        delete m_wideScreen;
        delete m_loaderFade;
        throw;
    }
    if (cLogic* logic = cLogic::getInstance())
    {
        // The destructor takes these three handlers back, so the logic does not call them once the
        // application is gone.
        logic->setPauseHandler(&cApplication::onAppPaused);
        logic->setExitHandler(&cApplication::onAppFinish);
        logic->setPostProcess(&cApplication::keepOnDisk);
    }
    TRACE_END("cApplication::cApplication()")
}

cApplication::~cApplication() noexcept(false)
{
    TRACE_BEGIN
    if (cLogic* logic = cLogic::getInstance())
    {
        logic->setExitHandler(nullptr);
        logic->setPauseHandler(nullptr);
        logic->setPostProcess(nullptr);
    }
    // A panel still open or still fading out when the program ends goes with the application.
    if (cView::isValid(m_exitQuestion))
        discard(m_exitQuestion, "Application.cpp ~cApplication");
    discard(m_wideScreen, "Application.cpp ~cApplication");
    discard(m_loaderFade, "Application.cpp ~cApplication");
    s_currentView = nullptr;
    TRACE_END_UNLESS_UNWINDING("cApplication::~cApplication()")
}

void cApplication::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    iXML* loader = nullptr;
    // Both nodes are optional; without one, its view keeps what the constructor gave it.
    if (_xml->get("LoaderScreen", loader))
        m_loaderFade->loadXML(loader);
    iXML* wide = nullptr;
    if (_xml->get("WideScreen", wide))
        m_wideScreen->loadXML(wide);
    TRACE_END("void cApplication::loadXML(iXML* _xml)")
}

// The module must not be null; the overload that takes an id checks for that. With NeedPreload the
// old module is only marked finished here and hibernates once the loader is opaque; without it the
// switch happens within this call.
void cApplication::startModule(cModule* _module)
{
    // Any module but the logo may need what the deferred start sets up, so that work is done
    // before the switch begins.
    TRACE_BEGIN
    if (_module != cLogoModule::getInstance())
        runDeferredStart();
    if (cShopModule* shop = cShopModule::getInstance())
        shop->setReady(false);
    // A tip belongs to the screen it points at: leaving the screen takes it away, unread.
    if (cTutorials* tutorials = cTutorials::getInstance())
        tutorials->clear();
    if (_module->NeedPreload)
    {
        if (m_currentModule)
            m_currentModule->setStatus(MODULE_RUN_FINISHED);
        // The fade carries the module to onFadeOnFinish, which gets nothing else to tell it what
        // to start.
        m_fadeIn.data = _module;
        fadeOn(m_fadeIn);
    }
    else
        startModuleForce(_module);
    TRACE_END("void cApplication::startModule(cModule* _module)")
}

void cApplication::startModule(eModuleId _module)
{
    if (cModule* module = getModule(_module))
        startModule(module);
}

// Gives null for an unknown id, and also when the module's singleton does not exist yet.
cModule* cApplication::getModule(eModuleId _module)
{
    switch (_module)
    {
    case eModuleId::Logo:
        return cLogoModule::getInstance();
    case eModuleId::Menu:
        return cMenuModule::getInstance();
    case eModuleId::Shop:
        return cShopModule::getInstance();
    case eModuleId::Game:
        return cGameModule::getInstance();
    case eModuleId::Comics:
        return cComicsModule::getInstance();
    }
    return nullptr;
}

cView* cApplication::getView(eScreenView _view) const
{
    switch (_view)
    {
    case eScreenView::MainMenu:
        return cMainMenu::getInstance();
    case eScreenView::Credits:
        return cCredits::getInstance();
    case eScreenView::MoreGames:
        return cMoreGames::getInstance();
    case eScreenView::Achievements:
        return cAchivements::getInstance();
    }
    return nullptr;
}

void cApplication::startModuleForce(cModule* _module)
{
    TRACE_BEGIN
    if (m_currentModule)
        m_currentModule->setStatus(MODULE_HIBERNATING);
    // Set before loading begins, because onModuleLoaded drops a report from any module but the
    // current one.
    m_currentModule = _module;
    _module->setStatus(MODULE_LOADING);
    TRACE_END("void cApplication::startModuleForce(cModule* _module)")
}

void cApplication::onModuleLoaded(cModule* _module)
{
    // A module that was replaced while it loaded must not start running or fade the loader away
    // from its successor.
    TRACE_BEGIN
    if (_module != m_currentModule)
        return;
    // A loader that is already transparent has nothing to fade, so the module runs at once if it
    // is prepared.
    if (_module->NeedPreload && m_loaderFade->getCurrentAlpha() > 0.0f)
    {
        m_fadeOut.data = _module;
        fadeOn(m_fadeOut);
    }
    else if (_module->getStatus() == MODULE_PREPARED)
        _module->setStatus(MODULE_RUNNING);
    TRACE_END("void cApplication::onModuleLoaded(cModule* _module)")
}

// The pointer is emptied before the call, so the work runs once, even if it starts a module and
// comes back here through startModule.
void cApplication::runDeferredStart()
{
    TRACE_BEGIN
    if (void (*start)() = std::exchange(m_deferredStart, nullptr))
        start();
    TRACE_END("void cApplication::runDeferredStart()")
}

void cApplication::fadeOn(cFadeEffect::sParams _params)
{
    m_loaderFade->fadeTo(_params);
}

void cApplication::onFadeOnFinish(void* _module)
{
    TRACE_BEGIN
    getInstance()->startModuleForce(static_cast<cModule*>(_module));
    TRACE_END("void cApplication::onFadeOnFinish(void* _module)")
}

void cApplication::onFadeOffFinish(void* _module)
{
    TRACE_BEGIN
    cModule* module = static_cast<cModule*>(_module);
    // The status may have changed during the half second of the fade, for instance when another
    // module was asked for; only one that is still prepared is set running.
    if (module && module->getStatus() == MODULE_PREPARED)
        module->setStatus(MODULE_RUNNING);
    TRACE_END("void cApplication::onFadeOffFinish(void* _module)")
}

void cApplication::postProcess(void*)
{
    TRACE_BEGIN
    // The frame step that ran just before has drawn its frame.
    markStartup("first frame");
    if (const cShowLogo* logo = cShowLogo::getInstance(); logo && logo->isShown())
        markStartup("first logo frame");
    const cModule* module = getInstance() ? getInstance()->getCurrentModule() : nullptr;
    // A screen being built takes one step a frame; waiting between those frames only delays it.
    if (cTimer* timer = cTimer::getInstance())
        timer->setPaced(!module || module->getStatus() >= MODULE_RUNNING);
    // The logo sequence's first frame has been drawn once its module runs.
    if (module && (module != cLogoModule::getInstance() || module->getStatus() >= MODULE_RUNNING))
        getInstance()->runDeferredStart();
    cLogic* logic = cLogic::getInstance();
    // The managers stand still while the game is minimized or paused, and with them the pause
    // between two tips, which cTutorials::process counts down.
    if (logic && !logic->isMinimized() && !logic->isPaused() && getInstance())
        processManagers();
    TRACE_END("void cApplication::postProcess(void* _unused)")
}

// The constructor hands this to the logic as its post-process step.
void cApplication::keepOnDisk()
{
    TRACE_BEGIN
    // The level first: steps bought are never on disk as paid for without the steps.
    if (cGame* game = cGame::getInstance())
        game->keepSaved();
    cPlayer::saveChanges();
    TRACE_END("void cApplication::keepOnDisk()")
}

void cApplication::processManagers()
{
    TRACE_BEGIN
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->process();
    if (cAchievementManager* achievements = cAchievementManager::getInstance())
        achievements->checkAchievements();
    if (cTutorials* tutorials = cTutorials::getInstance())
        tutorials->process();
    TRACE_END("void cApplication::processManagers()")
}

// The first enabled and shown candidate wins, so the order of the list decides when two are
// active. When none is, the previous result is returned, which may be a view that is now disabled
// or hidden.
cView* cApplication::getCurrentView()
{
    TRACE_BEGIN
    cView* const candidates[] = {cLogoModule::getInstance(), cMenuModule::getInstance(), cShopModule::getInstance(),
                                 cGameMenu::getInstance(), cComicsModule::getInstance()};
    for (cView* candidate : candidates)
    {
        if (isActive(candidate))
        {
            s_currentView = candidate;
            break;
        }
    }
    return s_currentView;
    TRACE_END("cView* cApplication::getCurrentView()")
}

// Does not search again: a view disabled for the exit question would fail isActive.
cView* cApplication::getLastCurrentView()
{
    return s_currentView;
}

Bool cApplication::onAppFinish()
{
    TRACE_BEGIN
    cApplication* application = getInstance();
    // One question at a time. The flag is lowered only by the No answer, so after Yes no second
    // question can open while the program shuts down.
    if (!application || application->m_exitPanel)
        return true;
    // The options step back first: their close stores the volumes, as leaving them always does.
    if (cOptions* options = cOptions::getInstance(); options && options->isShown() && options->isEnabled())
        options->close();
    takeCurrentViewOutOfPlay();
    // The logo sequence is a view of its own: it stands still and takes no skip while the question is open.
    if (cShowLogo* logo = cShowLogo::getInstance(); logo && logo->isEnabled())
    {
        logo->disable();
        // Remembers that the logo was stopped here, so that No does not enable one that was
        // already disabled.
        application->m_logoHeld = true;
    }
    auto* panel = new cYesNo(nullptr, "UI/YesNoExit.xml");
    // The panel has no parent, so this pointer lets the destructor discard it if the program ends
    // first.
    application->m_exitQuestion = panel;
    panel->setOnYes(&cApplication::onExitOk);
    panel->setOnNo(&cApplication::onExitCancel);
    panel->hide();
    panel->enable();
    panel->showTransparently();
    // Over a level the question stands where the board lies, and the level waits for its answer.
    if (cGame* game = cGame::getInstance(); game && game->isShown())
    {
        if (const cBoard* board = cBoard::getInstance())
            panel->setPosition(board->getExitPanelOffset());
        // Paired with the call in onExitCancel, which passes the same panel to let the level go
        // on.
        game->setupEnabling(false, panel);
    }
    logToSyslog("Exit question asked");
    return true;
    TRACE_END("Engine::Bool cApplication::onAppFinish()")
}

void cApplication::takeCurrentViewOutOfPlay()
{
    TRACE_BEGIN
    cApplication* application = getInstance();
    application->m_exitPanel = true;
    application->m_viewWasEnabled = false;
    // Cleared first so that the search cannot fall back on an older view: either a view active now
    // is found, or none is and No enables nothing.
    s_currentView = nullptr;
    if (cView* view = getCurrentView())
    {
        application->m_viewWasEnabled = view->isEnabled();
        view->disable();
    }
    TRACE_END("void cApplication::takeCurrentViewOutOfPlay()")
}

void cApplication::onExitOk(cView* _panel)
{
    TRACE_BEGIN
    logToSyslog("Exit question answered yes");
    if (_panel)
        _panel->discardTransparently();
    // The profile is saved before the logic is told to exit.
    if (cPlayer::getInstance())
        cPlayer::save();
    cLogic::getInstance()->exit();
    TRACE_END("void cApplication::onExitOk(cView* _panel)")
}

void cApplication::onExitCancel(cView* _panel)
{
    TRACE_BEGIN
    if (_panel)
        _panel->discardTransparently();
    cApplication* application = getInstance();
    // The view is still disabled here, so it has to come from the stored pointer and not from a
    // new search.
    cView* view = getLastCurrentView();
    if (application->m_viewWasEnabled && view)
        view->enable();
    if (cGame* game = cGame::getInstance())
        game->setupEnabling(true, _panel);
    if (cShowLogo* logo = cShowLogo::getInstance(); logo && application->m_logoHeld)
        logo->enable();
    application->m_logoHeld = false;
    application->m_exitPanel = false;
    logToSyslog("Exit question answered no");
    TRACE_END("void cApplication::onExitCancel(cView* _panel)")
}

// The comics state picks the next screen. In state 0, finishing comics 0 stores 1 and starts the
// game; in state 1, finishing comics 1 stores 2 and opens the menu. Other comics leave the state
// as it was, but the next screen still follows from it: the game for 0, the menu for the rest.
void cApplication::onComicsFinished()
{
    TRACE_BEGIN
    cApplication* application = getInstance();
    cPlayer* player = cPlayer::getInstance();
    if (!application || !player)
        return;
    const cComics* comics = cComics::getInstance();
    const UInt state = player->getComicsState();
    if (state == 0)
    {
        player->setComicsState(comics && comics->getComicsIndex() == 0 ? 1 : 0);
        // The first level after the intro costs a life like any other; a button made only for that goes again.
        if (cHeartsButton* hearts = cHeartsButton::getInstance())
            hearts->decHeartsCount();
        else
        {
            hearts = new cHeartsButton(nullptr);
            hearts->decHeartsCount();
            discard(hearts, "Application.cpp onComicsFinished");
        }
        application->startModule(cGameModule::getInstance());
    }
    else
    {
        player->setComicsState(comics && comics->getComicsIndex() == 1 ? 2 : state);
        application->startModule(cMenuModule::getInstance());
    }
    TRACE_END("void cApplication::onComicsFinished()")
}

// Saving comes before the early returns, so it happens on whatever screen the pause arrives. The
// rest opens the game menu over a level in play, and does nothing more if the level is hidden or
// not enabled, the menu is already open or the board is not playing.
void cApplication::onAppPaused()
{
    TRACE_BEGIN
    if (cSettings* settings = cSettings::getInstance())
        settings->save();
    if (cPlayer::getInstance())
        cPlayer::save();
    if (cBuyTimeDialog* dialog = cBuyTimeDialog::getInstance(); dialog && dialog->isShown() && dialog->isEnabled())
        dialog->close();
    cGame* game = cGame::getInstance();
    if (!game || !game->isShown() || !game->isGameEnabled())
        return;
    cGameMenu* menu = cGameMenu::getInstance();
    if (menu && menu->isShown() && menu->isEnabled())
        return;
    if (const cBoard* board = cBoard::getInstance(); board && !board->isPlaying())
        return;
    // Panels over the level are closed before the menu opens, so that it does not come up together
    // with them.
    if (cBuyStepsPanel* panel = cBuyStepsPanel::getInstance(); panel && panel->isShown() && panel->isEnabled())
        panel->close();
    if (cOptions* options = cOptions::getInstance(); options && options->isShown() && options->isEnabled())
        options->close();
    if (!menu)
        return;
    // The menu is also the callback's data: onUppaused hands it back to setupEnabling, so the
    // level is released for the same view that blocked it.
    menu->showModal(nullptr, &cApplication::onUppaused, menu);
    game->setupEnabling(false, menu);
    TRACE_END("void cApplication::onAppPaused()")
}

void cApplication::onUppaused(void* _panel)
{
    TRACE_BEGIN
    if (cGame* game = cGame::getInstance())
        game->setupEnabling(true, static_cast<cView*>(_panel));
    TRACE_END("void cApplication::onUppaused(void* _panel)")
}
