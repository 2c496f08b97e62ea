#pragma once
#include "src/Common/Callback.h"

#include "engine/base/Types.h"

/// One timed change of a control, run by a cAnimatedObject that owns it: it may wait a delay, then
/// calls its start callback, is advanced once per frame until `process` reports the end, and calls its
/// finish callback. Subclasses hold the control they drive (not owned) and only numbers besides.
class cAnimationTask
{
public:
    cAnimationTask() = default;
    cAnimationTask(const cAnimationTask& _source) = default;
    cAnimationTask& operator=(const cAnimationTask&) = delete;
    virtual ~cAnimationTask() = default;

    /// Calls the start callback; overrides call this first, then set up their running state.
    virtual void start();
    /// Advances by _dt seconds; true once the task is done.
    virtual Engine::Bool process(Engine::Float _dt) = 0;
    /// Calls the finish callback; overrides that restore the control do so before calling this.
    virtual void finish();
    virtual cAnimationTask* setFinishCallback(fCallback _callback, void* _data);
    virtual cAnimationTask* setStartCallback(fCallback _callback, void* _data);

    cAnimationTask* setDelay(Engine::Float _delay);
    Engine::Float getDelay() const { return m_delay; }
    /// Counts the delay down by _dt; true once it has run out.
    Engine::Bool waitDelay(Engine::Float _dt);

    /// A finish callback whose data is a view (as cView*): hides it while it still exists.
    static void hideSelfCallback(void* _view);

private:
    fCallback m_finishCallback = nullptr;
    void* m_finishData = nullptr; // not owned
    fCallback m_startCallback = nullptr;
    void* m_startData = nullptr; // not owned
    Engine::Float m_delay = 0.0f; // seconds still to wait
};
