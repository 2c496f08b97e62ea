#pragma once
#include "engine/base/Types.h"
#include "engine/UI/Border.h"
#include "src/Common/Callback.h"

/// The game's modal window: a framed picture shown over an owner, which it disables (or hides) while it
/// is up and gives back when it closes, then calls its close callback. Escape or a click outside closes
/// it. Input handlers only raise a close request; the close itself runs in the dialog's next process,
/// never inside the input dispatch. Concrete dialogs add their own children in their loadXML.
class cDialog : public Engine::cBorder
{
public:
    explicit cDialog(Engine::cView* _parent = nullptr);
    ~cDialog() noexcept(false) override = default;

    void process() override;
    void loadXML(Engine::iXML* _xml) override;
    void enabled() override;
    void disabled() override;

    virtual const Engine::Bool& getDeleteOnClose() const { return m_deleteOnClose; }
    virtual void setDeleteOnClose(const Engine::Bool& _value) { m_deleteOnClose = _value; }
    virtual const Engine::Bool& getHideOwner() const { return m_hideOwner; }
    virtual void setHideOwner(const Engine::Bool& _value) { m_hideOwner = _value; }
    virtual const Engine::Bool& getCloseByMouse() const { return m_closeByMouse; }
    virtual void setCloseByMouse(const Engine::Bool& _value) { m_closeByMouse = _value; }
    virtual const Engine::Bool& getCloseByEscape() const { return m_closeByEscape; }
    virtual void setCloseByEscape(const Engine::Bool& _value) { m_closeByEscape = _value; }

    /// Opens the dialog over _owner (may be null); _callback (may be null) gets _data when it closes.
    virtual void showModal(Engine::cView* _owner, fCallback _callback, void* _data);
    // Overridable forms of the view's operations, so that a dialog can act when it is shown.
    virtual void show() { Engine::cView::show(); }
    virtual void hide() { Engine::cView::hide(); }
    virtual void showTransparently() { Engine::cView::showTransparently(); }
    virtual void hideTransparently() { Engine::cView::hideTransparently(); }
    /// Ends the modal showing: owner back, callback, fade out, and the deferred deletion when asked.
    virtual void close();
    virtual void closedByEscape();
    /// Raises the close request when the dialog is on screen, enabled and the cursor is outside it.
    virtual void closedByMouse();
    virtual Engine::cView* getOwner() { return m_owner; }

    Engine::Bool isCloseRequested() const { return m_closeRequest; }

    static void keyHandler(Engine::cView* _self);
    static void mousePressHandler(Engine::cView* _self);
    static void mouseReleaseHandler(Engine::cView* _self);

protected:
    /// Set by derived dialogs that close at the press outside instead of waiting for its release.
    Engine::Bool m_closeOnPress = false;

private:
    /// On screen and enabled: the handlers act only then.
    Engine::Bool isActive() const;
    Engine::Bool isCursorInside();

    fCallback m_callback = nullptr;
    void* m_callbackData = nullptr;
    Engine::cView* m_owner = nullptr;
    Engine::Bool m_deleteOnClose = false;
    Engine::Bool m_hideOwner = false;
    Engine::Bool m_closeByEscape = true;
    Engine::Bool m_closeByMouse = true;
    Engine::Bool m_closeRequest = false;
    Engine::Bool m_pressedOutside = false;
};
