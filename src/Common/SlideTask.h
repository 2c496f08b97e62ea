#pragma once
#include "src/Common/AnimationTask.h"

#include "engine/base/Math.h"

namespace Engine
{
class cControl;
}

/// Slides a control vertically between a hidden and a shown position along an eased curve that passes
/// the shown position by about a tenth of the way and settles back onto it; hiding runs the curve in
/// reverse. The horizontal position is the shown one throughout. Not copied: owners build each slide.
class cSlideTask : public cAnimationTask
{
public:
    /// _control: the control slid; not owned.
    explicit cSlideTask(Engine::cControl* _control) : m_control(_control) {}
    cSlideTask(const cSlideTask&) = delete;

    /// Puts the control at the end it leaves.
    void start() override;
    Engine::Bool process(Engine::Float _dt) override;

    virtual const Engine::Bool& isShowing() const { return m_showing; }
    virtual cSlideTask* setShowing(Engine::Bool _showing);
    virtual const Engine::Float& getSlideTime() const { return m_slideTime; }
    /// Seconds for the whole way; a time that is no positive number slides in the first frame.
    virtual cSlideTask* setSlideTime(Engine::Float _time);
    virtual const Engine::Vector2& getHiddenPosition() const { return m_hiddenPosition; }
    virtual cSlideTask* setHiddenPosition(const Engine::Vector2& _position);
    virtual const Engine::Vector2& getShownPosition() const { return m_shownPosition; }
    virtual cSlideTask* setShownPosition(const Engine::Vector2& _position);

private:
    Engine::Bool m_showing = true;     // true: from hidden to shown
    Engine::Float m_progress = 0.0f;   // 0 at the hidden end, 1 at the shown end
    Engine::Float m_slideTime = 1.0f;  // seconds for the whole way
    Engine::Vector2 m_hiddenPosition;
    Engine::Vector2 m_shownPosition;
    Engine::cControl* m_control; // not owned
};
