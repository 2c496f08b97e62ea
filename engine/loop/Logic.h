#pragma once
#include "engine/base/LogicState.h"
#include "engine/base/Math.h"
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/UI/Registry.h"

namespace Engine
{
class cControl;
class cView;

/// The frame step, run whenever the window's message queue is empty: timer, input, the hover pass,
/// the view registries, fades, sleeping tasks, drawing when a frame is due, then the deferred
/// deletions and unused resources. Keeps the pause and minimise state the window procedure sets and
/// the application's exit and pause handlers.
class cLogic : public cSingleton<cLogic>, public iLogicState
{
public:
    using cSingleton<cLogic>::getInstance;

    cLogic();
    ~cLogic() noexcept(false) override;

    virtual void setPaused(Bool _paused);
    virtual Bool isPaused() const { return m_paused; }
    virtual void process();
    virtual void drawProcess();
    const Vector2& getCursorPos() const override { return m_cursorPos; }
    virtual void exit();
    virtual void requestExit();
    virtual void setExitHandler(Bool (*_handler)()) { m_exitHandler = _handler; }
    virtual void setPauseHandler(void (*_handler)()) { m_pauseHandler = _handler; }
    virtual void setResumeHandler(void (*_handler)()) { m_resumeHandler = _handler; }
    virtual void setPostProcess(void (*_hook)()) { m_postProcess = _hook; }
    virtual void setMinimized(Bool _minimized) { m_minimized = _minimized; }
    virtual Bool isMinimized() const { return m_minimized; }

    /// While set, frames run and draw although the window is minimised or the logic paused.
    void setKeepRunning(Bool _keepRunning) { m_keepRunning = _keepRunning; }
    Bool isKeepRunning() const override { return m_keepRunning; }
    /// Set when the window is deactivated; cleared once a frame has been drawn.
    void setRedraw(Bool _redraw) { m_redraw = _redraw; }
    Bool isRedraw() const { return m_redraw; }
    /// Logic steps per second, sampled every 0.2 s of timer time.
    Float getFps() const override { return m_fps; }

    static void draw(cControl* _control);
    static void updateSysCursor();

private:
    void update();
    void sampleFrameRate();

    Bool m_keepRunning = false;
    Float m_fps = 0.0f;
    Bool (*m_exitHandler)() = nullptr;
    void (*m_postProcess)() = nullptr;
    void (*m_pauseHandler)() = nullptr;
    void (*m_resumeHandler)() = nullptr;
    Bool m_paused = false;
    Bool m_minimized = false;
    Vector2 m_cursorPos{};
    Float m_lastSampleTime = 0.0f;
    UInt m_frameCount = 0;
    Bool m_redraw = false;
    UI::VIEW_LIST m_walk; // reused snapshot of a registry, so that walks survive deletions
};

/// Sorts the draw list into draw order and draws every shown control.
void drawRootViews();
} // namespace Engine
