#pragma once
#include "engine/base/Types.h"
#include "src/Common/Shell.h"
#include "src/Effects/FadeEffect.h"

namespace Engine
{
class iXML;
class cView;
class cBack;
} // namespace Engine
class cModule;

/// The game's application object, made first by the start-up callback and deleted last by the
/// shut-down callback. It switches between modules, behind a full-screen loader fade when the new
/// module asks for one; runs the game-wide per-frame work as the engine's idle hook; and answers the
/// engine's close request and pause. It alone knows every module; the code below reaches it as iShell.
class cApplication : public iShell
{
public:
    static cApplication* getInstance() { return static_cast<cApplication*>(iShell::getInstance()); }

    /// Reads "Application.xml" and registers the exit and pause handlers and keepOnDisk with the logic.
    cApplication();
    ~cApplication() noexcept(false) override;

    virtual cModule* getCurrentModule() { return m_currentModule; }

    void loadXML(Engine::iXML* _xml);

    /// Start-up work the logo sequence does not need: it runs once the sequence's first frame is out, or
    /// before another module starts, whichever comes first. What it throws ends the run as an error of the
    /// start-up callback does.
    void deferStart(void (*_start)()) { m_deferredStart = _start; }

    /// Switches to a module: through the loader fade when it needs preloading, else at once.
    void startModule(cModule* _module);
    void startModule(eModuleId _module) override;
    /// The module table: null while that module does not exist.
    static cModule* getModule(eModuleId _module);
    /// Switches at once: the current module hibernates and the new one starts loading.
    void startModuleForce(cModule* _module);
    /// A module reached its prepared status: it runs at once, or once the loader has faded out.
    void onModuleLoaded(cModule* _module) override;
    void fadeOn(cFadeEffect::sParams _params);
    static void onFadeOnFinish(void* _module);
    static void onFadeOffFinish(void* _module);

    /// The engine's idle hook; the argument is not used.
    static void postProcess(void* _unused);
    /// The logic's hook after a frame's updates, before its draw: what the frame changed of the running
    /// level and of the profile goes to disk.
    static void keepOnDisk();
    static void processManagers();

    /// The first enabled and shown of the front screens; remembered, and given again when none is.
    static Engine::cView* getCurrentView();
    static Engine::cView* getLastCurrentView();

    /// The close request: asks before quitting. Further requests are ignored while the panel is open.
    static Engine::Bool onAppFinish();
    /// Sets the exit flag and disables the current view, remembering whether it was enabled; the
    /// exit-cancel handler gives it back.
    static void takeCurrentViewOutOfPlay();
    static void onExitOk(Engine::cView* _panel);
    static void onExitCancel(Engine::cView* _panel);
    /// The end of a comic: the intro leads to the first level, the ending back to the menu.
    static void onComicsFinished();
    /// The logic became paused: what must not be lost is saved.
    static void onAppPaused();
    /// The pause menu's close callback: the level resumes (the menu is its key).
    static void onUppaused(void* _panel);

    Engine::Bool isExitPanelOpen() const override { return m_exitPanel; }
    void askToExit() override { onAppFinish(); }
    void takeViewOutOfPlay() override { takeCurrentViewOutOfPlay(); }
    void giveViewBack(Engine::cView* _panel) override { onExitCancel(_panel); }
    void comicsFinished() override { onComicsFinished(); }
    Engine::cView* getView(eScreenView _view) const override;
    /// The last exit panel opened; it may be gone already (`cView::isValid`).
    Engine::cView* getExitQuestion() const { return m_exitQuestion; }
    void setExitPanelOpen(Engine::Bool _open) { m_exitPanel = _open; }
    Engine::Bool wasViewEnabled() const { return m_viewWasEnabled; }
    void setViewWasEnabled(Engine::Bool _enabled) { m_viewWasEnabled = _enabled; }
    cFadeEffect* getLoaderFade() const { return m_loaderFade; }
    Engine::cBack* getWideScreen() const { return m_wideScreen; }

private:
    void runDeferredStart();

    cModule* m_currentModule = nullptr;
    void (*m_deferredStart)() = nullptr;
    Engine::Bool m_exitPanel = false;
    Engine::Bool m_viewWasEnabled = false;
    Engine::Bool m_logoHeld = false; // the exit question stopped the logo sequence
    Engine::cView* m_exitQuestion = nullptr; // the last exit panel opened; a root view, so not owned by a parent
    cFadeEffect* m_loaderFade;
    cFadeEffect::sParams m_fadeIn;
    cFadeEffect::sParams m_fadeOut;
    Engine::cBack* m_wideScreen; // the background of screens wider than the layouts
};
