#pragma once
#include "engine/UI/Control.h"

#include <vector>

namespace Engine
{
enum class eButtonState : Int
{
    None = -1, // a new button: the first setState always applies its picture
    Disabled = 0,
    Normal = 1,
    Hover = 2,
    Pressed = 3,
};

using fViewCallback = void (*)(cView*);

/// Base of everything clickable. Every button is in one global list, which the three static pointer
/// operations walk: `click` (left press), `unclick` (left release) and `Process` (the hover pass).
class cButtonPrototype : public cControl
{
public:
    explicit cButtonPrototype(cView* _parent = nullptr);
    cButtonPrototype(const cButtonPrototype& _source);
    ~cButtonPrototype() noexcept(false) override;

    Int getType() const override { return 4; }
    void enabled() override;
    void disabled() override;

    virtual void setState(eButtonState _state);
    virtual void setStatePicture(eButtonState) {}
    eButtonState getState() const { return m_state; }

    fViewCallback& getOnClick() { return m_onClick; }
    void setOnClick(const fViewCallback& _callback) { m_onClick = _callback; }
    fViewCallback& getOnPress() { return m_onPress; }
    void setOnPress(const fViewCallback& _callback) { m_onPress = _callback; }
    fViewCallback& getOnExtra() { return m_onExtra; }
    void setOnExtra(const fViewCallback& _callback) { m_onExtra = _callback; }
    fViewCallback& getOnHover() { return m_onHover; }
    void setOnHover(const fViewCallback& _callback) { m_onHover = _callback; }
    fViewCallback& getOnUnhover() { return m_onUnhover; }
    void setOnUnhover(const fViewCallback& _callback) { m_onUnhover = _callback; }
    Bool& getDeepProcessing() { return m_deepProcessing; }
    void setDeepProcessing(const Bool& _deep) { m_deepProcessing = _deep; }
    Bool isPressed() const { return m_pressed; }

    virtual void unclicked();
    virtual void clicked();
    virtual void hovered();
    virtual void unhovered();

    static void click(cView* _unused);
    static void unclick(cView* _unused);
    static void Process();
    static void ClearStateAll();

private:
    static std::vector<cButtonPrototype*>& buttons();

    eButtonState m_state = eButtonState::None;
    fViewCallback m_onClick = nullptr;
    fViewCallback m_onHover = nullptr;
    fViewCallback m_onUnhover = nullptr;
    fViewCallback m_onPress = nullptr;
    fViewCallback m_onExtra = nullptr; // stored and copied, never called
    Bool m_deepProcessing = false;
    Bool m_pressed = false; // a press began here and its release is still due
};
} // namespace Engine
