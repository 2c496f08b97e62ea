#pragma once
#include "engine/base/Types.h"
#include "engine/UI/Registry.h"

#include <cstdint>

namespace Engine
{
class iXML;
enum eControl : UInt;

/// One node of the UI tree. Owns its children (visited in creation order); dies by delete or through
/// the engine's deferred `discard`, never in the middle of a frame's walk. A new view is hidden,
/// disabled and transparent, and joins no registry until its hooks run.
class cView
{
public:
    enum class eFade
    {
        None,
        Showing,
        Hiding,
        Discarding,
    };

    /// What a view standing over the others does with the pointer and the keys while it is shown: a
    /// blocking one keeps them from everything beneath it; a passing one (a tip) takes them too, but lets
    /// the pointer through to what it points at (`letsThrough`), and under a blocking one takes nothing.
    enum class eOverlay
    {
        None,
        Blocking,
        Passing,
    };

    explicit cView(cView* _parent = nullptr);
    /// A clone: same parent and flags, no children, alpha 0.
    cView(const cView& _source);
    cView& operator=(const cView&) = delete;
    virtual ~cView() noexcept(false);

    /// Kind code: 0 view, 1 control, 2 picture, 4 button, 5 particle effect.
    virtual Int getType() const { return 0; }
    virtual void process() {}
    virtual void absoluteProcess() {}
    virtual void disable();
    virtual void lock();
    virtual void unlock();
    virtual Bool isLocked() const { return m_locked; }
    virtual void addChild(cView* _child);
    virtual void removeChild(cView* _child);
    virtual Bool isEnabled() const { return m_enabled && m_parentEnabled; }
    virtual void loadXML(iXML* _xml);
    virtual void showed();
    virtual void hid();
    virtual void parentTransparenty();
    virtual void enabled();
    virtual void disabled();
    virtual void absoluteEnabled();
    virtual void absoluteDisabled();

    void show();
    void hide();
    void enable();
    void absoluteEnable();
    void absoluteDisable();
    void setParent(cView* _parent);
    /// An overlay is raised above the others each time it comes on screen.
    void setOverlay(eOverlay _overlay);
    eOverlay getOverlay() const { return m_overlay; }
    /// A passing overlay on top lets the pointer through to _view (the view itself, not its children).
    virtual Bool letsThrough(const cView* _view) const
    {
        (void)_view;
        return false;
    }

    void showTransparently();
    void hideTransparently();
    void discardTransparently();
    /// One fade step by the timer's scaled frame time.
    void changeTransparency();

    /// True while _view is constructed and not yet destroyed; safe on dangling pointers.
    static Bool isValid(const cView* _view);

    Float getRootAlpha() const;
    Float getViewAlpha() const { return m_alpha; }
    Float getTranparencySpeed() const { return m_tranparencySpeed; }
    void setTranparencySpeed(Float _speed) { m_tranparencySpeed = _speed; }
    eFade getFadeState() const { return m_fade; }
    Bool isVisible() const { return m_visible; }
    Bool isParentVisible() const { return m_parentVisible; }
    Bool isShown() const { return m_visible && m_parentVisible; }
    Bool isAbsoluteActive() const { return m_absolute && m_parentAbsolute; }
    cView* getParent() const { return m_parent; }
    const UI::VIEW_SET& getChildren() const { return m_children; }
    /// Creation order: what the registries, the children and the deferred deletions sort by.
    std::uint64_t getSequence() const { return m_sequence; }

    void forEachChild(void (cView::*_operation)());
    void forEachChildBool(void (cView::*_operation)(Bool), Bool _value);
    void forEachChildFloat(void (cView::*_operation)(Float), Float _value);

private:
    void showWalk();
    void hideWalk();
    void parentEnabledMark();
    void enableWalk();
    void disableWalk();
    void absoluteEnableWalk();
    void absoluteDisableWalk();
    void takeParentFlags();

    std::uint64_t m_sequence;
    Float m_alpha = 0.0f;
    Float m_tranparencySpeed = 13.3f; // alpha units per second: a full fade takes about 75 ms
    eFade m_fade = eFade::None;
    UI::VIEW_SET m_children;   // owned
    cView* m_parent = nullptr; // back-link, not owned
    Bool m_visible = false;
    Bool m_parentVisible = true;
    Bool m_enabled = false;
    Bool m_parentEnabled = true;
    Bool m_absolute = false;
    Bool m_parentAbsolute = true;
    Bool m_locked = false;
    eOverlay m_overlay = eOverlay::None;
};

namespace UI
{
/// The views that take the pointer and the keys at one moment: those inside the overlay drawn on top, when it
/// is a passing one also what it lets through, down to and including the first that blocks; every view when
/// none stands.
struct sInputScope
{
    VIEW_LIST admitted;
    const cView* blocking = nullptr; // the topmost overlay that keeps input from what lies beneath it
    const cView* through = nullptr;  // a passing overlay on top, which lets the pointer through to a few views
    Bool admits(const cView* _view) const;
};

sInputScope getInputScope();
/// The topmost blocking overlay on screen that does not hold _inside (null: any), or null: what a view
/// that stands over its own screen only (a tip) must not show under.
const cView* getCoveringOverlay(const cView* _inside);
/// On screen and not on its way out.
Bool isStanding(const cView* _overlay);
/// Whether a handler bound for this view may run now (a null view always may, a destroyed one never).
Bool takesInput(const cView* _view);
} // namespace UI

/// A mouse handler that does nothing, bound where a binding is wanted for its side effects only.
void emptyMouseHandler(eControl _code, Long _value, cView* _instance);
} // namespace Engine
