#pragma once
#include "engine/graphics/Mask.h"
#include "engine/UI/Picture.h"

#include <vector>

namespace Engine
{
class iResource;

enum class eButtonState : Int
{
    None = -1, // a new button: the first setState always applies its picture
    Disabled = 0,
    Normal = 1,
    Hover = 2,
    Pressed = 3,
};

using fViewCallback = void (*)(cView*);

namespace UI
{
/// Whether a point inside a control's rectangle lies on a solid texel of a mask stretched over it.
Bool maskHit(const cMask& _mask, const Vector2& _position, const Vector2& _size, Float _angle,
             const Vector2& _point);
} // namespace UI

/// Base of everything clickable. Every button is in one global list, which the three static pointer
/// operations walk: `click` (left press), `unclick` (left release) and `Process` (the hover pass).
class cButtonPrototype : public cPicture
{
public:
    explicit cButtonPrototype(cView* _parent = nullptr);
    cButtonPrototype(const cButtonPrototype& _source);
    ~cButtonPrototype() noexcept(false) override;

    Int getType() const override { return 4; }
    void loadXML(iXML* _xml) override;
    void enabled() override;
    void disabled() override;
    /// The control's rectangle, narrowed to the solid texels of the mask when there is one.
    Bool pointInRect(const Vector2& _point) override;

    virtual void setState(eButtonState _state);
    virtual void setStatePicture(eButtonState) {}
    eButtonState getState() const { return m_state; }

    /// Virtual, so that a button that keeps its own click handler can store the caller's beside it.
    virtual fViewCallback getOnClick() const { return m_onClick; }
    virtual void setOnClick(const fViewCallback& _callback) { m_onClick = _callback; }
    fViewCallback getOnPress() const { return m_onPress; }
    void setOnPress(const fViewCallback& _callback) { m_onPress = _callback; }
    fViewCallback getOnExtra() const { return m_onExtra; }
    void setOnExtra(const fViewCallback& _callback) { m_onExtra = _callback; }
    fViewCallback getOnHover() const { return m_onHover; }
    void setOnHover(const fViewCallback& _callback) { m_onHover = _callback; }
    fViewCallback getOnUnhover() const { return m_onUnhover; }
    void setOnUnhover(const fViewCallback& _callback) { m_onUnhover = _callback; }
    Bool getSoundOnUnclick() const { return m_soundOnUnclick; }
    void setSoundOnUnclick(const Bool& _value) { m_soundOnUnclick = _value; }
    Bool getSoundsEnabled() const { return m_soundsEnabled; }
    void setSoundsEnabled(const Bool& _value) { m_soundsEnabled = _value; }
    Bool getDeepProcessing() const { return m_deepProcessing; }
    void setDeepProcessing(const Bool& _deep) { m_deepProcessing = _deep; }
    Bool isPressed() const { return m_pressed; }
    Bool hasMask() const { return m_hasMask; }
    iResource* getClickSound() const { return m_clickSound; }
    iResource* getHoverSound() const { return m_hoverSound; }

    virtual void unclicked();
    virtual void clicked();
    virtual void hovered();
    virtual void unhovered();
    /// Whether the layout gives the disabled state a look of its own: such a button shows it while an
    /// overlay keeps input from it, so that nothing beneath a question or a panel looks live.
    virtual Bool hasDisabledLook() const { return false; }
    /// The disabled look shows because input is kept from the button, not because it is disabled.
    Bool isOutOfScope() const { return m_outOfScope; }

    static void click(cView* _unused);
    static void unclick(cView* _unused);
    /// A key handler that stands for the button bound as its view: the button's click, with its sound, when
    /// the button is on screen and takes clicks; otherwise nothing.
    static void clickByKey(cView* _button);
    /// The keys of a panel's answer: Enter and Space click _yes, Escape clicks _no (either may be null);
    /// whoever binds them unbinds them with the same buttons.
    static void bindAnswerKeys(cButtonPrototype* _yes, cButtonPrototype* _no);
    static void unbindAnswerKeys(cButtonPrototype* _yes, cButtonPrototype* _no);
    static void Process();
    static void ClearStateAll();
    /// Forgets the last press, which the next press compares with to find the rest of a double click.
    static void forgetLastPress();

private:
    static std::vector<cButtonPrototype*>& buttons();
    /// Shows the disabled look while the input scope leaves the button out, and its own state again after.
    void showScope(Bool _admitted);
    void cancelPress();

    eButtonState m_state = eButtonState::None;
    fViewCallback m_onClick = nullptr;
    fViewCallback m_onHover = nullptr;
    fViewCallback m_onUnhover = nullptr;
    fViewCallback m_onPress = nullptr;
    fViewCallback m_onExtra = nullptr; // stored and copied, never called
    iResource* m_clickSound = nullptr; // one reference held
    iResource* m_hoverSound = nullptr; // one reference held
    cMask m_mask;
    Bool m_hasMask = false;
    Bool m_soundsEnabled = true;
    Bool m_soundOnUnclick = false;
    Bool m_deepProcessing = false;
    Bool m_pressed = false; // a press began here and its release is still due
    Bool m_outOfScope = false;
};
} // namespace Engine
