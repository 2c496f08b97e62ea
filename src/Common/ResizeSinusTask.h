#pragma once
#include "src/Common/SinusTask.h"

#include "engine/base/Math.h"

namespace Engine
{
class cControl;
}

/// Scales a control by the wave, from its size at start, and restores that size when it finishes (a
/// stopped task leaves the last size). With Level 1 and Amplitude 0.1 the control pulses between 0.9
/// and 1.1 times its size.
class cResizeSinusTask : public cSinusTask
{
public:
    /// _control: the control scaled; not owned.
    explicit cResizeSinusTask(Engine::cControl* _control) : m_control(_control) {}
    cResizeSinusTask(const cResizeSinusTask& _source) = default;

    void start() override;
    void finish() override;
    void change(Engine::Float& _value, Engine::Float _dt) override;

    virtual Engine::cControl* getControl() const { return m_control; }
    virtual cResizeSinusTask* setControl(Engine::cControl* _control);

private:
    Engine::Vector2 m_baseSize; // the control's size at start
    Engine::cControl* m_control; // not owned
};
