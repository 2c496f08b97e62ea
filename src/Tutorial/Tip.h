#pragma once
#include "src/Common/Dialog.h"
#include "src/Tutorial/TipIds.h"

#include "engine/base/Math.h"
#include "engine/base/Types.h"

class iTipItem;

/// A window that shows one tutorial tip: its text, an arrow at a target point and a frame over a target
/// rectangle. The tip catalogue drives it through these operations.
class iTip : public cDialog
{
public:
    // A tip points at what to do and lets the player do it: the pointer and the keys pass it by.
    explicit iTip(Engine::cView* _parent = nullptr) : cDialog(_parent) { setOverlay(eOverlay::Passing); }
    ~iTip() noexcept(false) override = default;

    /// _angle in degrees; a target of (-1, -1) is none.
    virtual void setTargetPosition(const Engine::Vector2& _target, Engine::Float _angle) = 0;
    virtual void setShowArrow(Engine::Bool _show) = 0;
    virtual void setTipRect(const Engine::cRect& _rect) = 0;
    virtual void setText(const Engine::WString& _text) = 0;
    virtual Engine::WString getText() const = 0;
    virtual void setAutoclose(Engine::Bool _autoclose) = 0;
    virtual void setShowButton(Engine::Bool _show) = 0;
    virtual void setBlockCloseTimer(Engine::Float _seconds) = 0;
    virtual Engine::Vector2 getTargetPosition() const = 0;
    /// The board item the window follows; null for none.
    virtual iTipItem* getItem() const = 0;
    virtual void update() = 0;
    virtual eTip getTip() const { return m_tip; }
    virtual void setTip(eTip _tip) { m_tip = _tip; }

private:
    eTip m_tip = Tip_Some;
};
