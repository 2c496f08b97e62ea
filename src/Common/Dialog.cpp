/*
 * Runs a modal dialog from opening to closing. showModal() blocks the owner, stores the callback
 * and shows the dialog; enabled() binds the input handlers and disabled() unbinds them. The
 * handlers are static, recover the dialog from the view they are given and go through
 * closedByEscape() or closedByMouse() to raise a request. process() turns that request into
 * close(), which other code may also call directly.
 */
#include "src/Common/Dialog.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/input/Input.h"
#include "engine/loop/Logic.h"
#include "engine/UI/Registry.h"
#include "engine/UI/Scavenger.h"

using namespace Engine;

namespace
{
const eControl ESCAPE = eControl(1);
const eControl LEFT_RELEASED = CONTROL_MOUSE_RELEASED;
const eControl LEFT_PRESSED = CONTROL_MOUSE_PRESSED;

// Null when the view is not a dialog; each handler tests for it.
cDialog* asDialog(cView* _view)
{
    return dynamic_cast<cDialog*>(_view);
}
} // namespace

cDialog::cDialog(cView* _parent) : cBorder(_parent)
{
    setOverlay(eOverlay::Blocking);
}

void cDialog::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cBorder::loadXML(_xml);
    readAttribute(_xml, L"CloseByMouse", m_closeByMouse);
    readAttribute(_xml, L"CloseByEscape", m_closeByEscape);
    TRACE_END("void cDialog::loadXML(iXML* _xml)")
}

void cDialog::process()
{
    TRACE_BEGIN
    cPicture::process();
    if (m_closeRequest)
    {
        // close() comes last because it runs a foreign callback and may discard the dialog.
        m_closeRequest = false;
        close();
    }
    TRACE_END("void cDialog::process()")
}

void cDialog::enabled()
{
    TRACE_BEGIN
    UI::addToProcess(this);
    if (cInput* input = cInput::getInstance())
    {
        input->bind(ESCAPE, &cDialog::keyHandler, this);
        input->bind(LEFT_PRESSED, &cDialog::mousePressHandler, this);
        input->bind(LEFT_RELEASED, &cDialog::mouseReleaseHandler, this);
    }
    TRACE_END("void cDialog::enabled()")
}

void cDialog::disabled()
{
    TRACE_BEGIN
    if (cInput* input = cInput::getInstance())
    {
        // Each pair must match the function and object bound in enabled().
        input->unbind(ESCAPE, {&cDialog::keyHandler, this});
        input->unbind(LEFT_PRESSED, {&cDialog::mousePressHandler, this});
        input->unbind(LEFT_RELEASED, {&cDialog::mouseReleaseHandler, this});
    }
    UI::removeFromProcess(this);
    TRACE_END("void cDialog::disabled()")
}

void cDialog::showModal(cView* _owner, fCallback _callback, void* _data)
{
    TRACE_BEGIN
    m_owner = _owner;
    // close() reads m_hideOwner again to choose between show() and enable(), so the flag must not
    // change while the dialog is open.
    if (m_owner)
    {
        if (m_hideOwner)
            m_owner->hide();
        else
            m_owner->disable();
    }
    m_callback = _callback;
    m_callbackData = _data;
    // Hidden first, so that showTransparently() starts from the hidden state even if the dialog
    // was already up.
    hide();
    showTransparently();
    TRACE_END("void cDialog::showModal(cView* _owner, fCallback _callback, void* _data)")
}

void cDialog::close()
{
    TRACE_BEGIN
    // A press or Escape of this showing may still wait for the step when the dialog is closed another way (a
    // tip cleared by the same click that opens the game's menu): the next showing must not close on it.
    m_closeRequest = false;
    m_pressedOutside = false;
    // An owner deleted while the dialog was open is not given back.
    if (m_owner && isValid(m_owner))
    {
        if (m_hideOwner)
            m_owner->show();
        else
            m_owner->enable();
    }
    // The owner is back and forgotten before the callback runs: the callback finds it usable,
    // getOwner() gives null, and another close() has no owner to return.
    m_owner = nullptr;
    if (m_callback)
        m_callback(m_callbackData);
    // Runs after the callback, so the dialog is still up during it.
    hideTransparently();
    if (m_deleteOnClose)
        DISCARD(this);
    TRACE_END("void cDialog::close()")
}

void cDialog::closedByEscape()
{
    // Makes no check of its own: keyHandler() has already tested that the dialog is active and may
    // close by Escape.
    m_closeRequest = true;
}

void cDialog::closedByMouse()
{
    TRACE_BEGIN
    if (isActive() && !isCursorInside())
        m_closeRequest = true;
    TRACE_END("void cDialog::closedByMouse()")
}

Bool cDialog::isActive() const
{
    return isShown() && isEnabled();
}

Bool cDialog::isCursorInside()
{
    const cLogic* logic = cLogic::getInstance();
    // Without a logic instance the cursor counts as outside.
    return logic && pointInRect(logic->getCursorPos());
}

void cDialog::keyHandler(cView* _self)
{
    TRACE_BEGIN
    cDialog* dialog = asDialog(_self);
    if (dialog && dialog->isActive() && dialog->m_closeByEscape)
        dialog->closedByEscape();
    TRACE_END("void cDialog::keyHandler(cView* _self)")
}

void cDialog::mousePressHandler(cView* _self)
{
    TRACE_BEGIN
    cDialog* dialog = asDialog(_self);
    if (!dialog || !dialog->isActive() || !dialog->m_closeByMouse || dialog->isCursorInside())
        return;
    // Either the press closes at once, or it is only remembered and mouseReleaseHandler() decides.
    if (dialog->m_closeOnPress)
        dialog->closedByMouse();
    else
        dialog->m_pressedOutside = true;
    TRACE_END("void cDialog::mousePressHandler(cView* _self)")
}

void cDialog::mouseReleaseHandler(cView* _self)
{
    TRACE_BEGIN
    cDialog* dialog = asDialog(_self);
    if (!dialog || !dialog->isActive() || !dialog->m_closeByMouse)
        return;
    // Both ends of the click must be outside: a drag that starts in the dialog and ends beyond it,
    // or the reverse, does not close it.
    if (dialog->m_pressedOutside && !dialog->isCursorInside())
        dialog->closedByMouse();
    // Cleared whatever the outcome, so one press outside serves one release only.
    dialog->m_pressedOutside = false;
    TRACE_END("void cDialog::mouseReleaseHandler(cView* _self)")
}
