/*
 * Runs the dialog that names a new profile. A typed character goes through confirmChar, which sets
 * or clears the message line; the field's change callback then judges the whole text and switches
 * the OK button. The field, button and key callbacks are static and find the dialog through its
 * singleton, so without one they do nothing or refuse. Confirming replaces the open profile first,
 * then fades the dialog out and calls the owner.
 */
#include "engine/UI/NewProfile.h"

#include "engine/base/Trace.h"
#include "engine/files/Profile.h"
#include "engine/files/XML.h"
#include "engine/input/Input.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/TextBox.h"
#include "engine/UI/TextButton.h"
#include "engine/UI/TextLine.h"

namespace Engine
{
namespace
{
constexpr eControl KEY_ENTER = eControl(28); // released

} // namespace

Bool isRefusedInProfileName(wchar_t _c)
{
    // Control characters cannot stand in the profile list's XML: one would make the list unreadable.
    if (_c <= 0x1F || _c == 0x7F)
        return true;
    static const WString refused = L"~`!@#$%^&*()_+=|\\[]{};:'\",<.>/?\x2116";
    // The plain space and the hyphen pass, but the no-break space does not: it is 0xA0, the start
    // of the second range.
    return refused.find(_c) != WString::npos || (_c >= 0x7B && _c <= 0x7E) || (_c >= 0xA0 && _c <= 0xBF) ||
           _c == 0x84 || (_c >= 0x93 && _c <= 0x96);
}

// Takes plain and no-break spaces off both ends and leaves inner ones: for "  Anna " first is 2
// and last is 5, so four characters from index 2 are kept.
WString trimProfileName(const WString& _typed)
{
    const std::size_t first = _typed.find_first_not_of(L" \u00A0");
    if (first == WString::npos)
        return WString();
    const std::size_t last = _typed.find_last_not_of(L" \u00A0");
    return _typed.substr(first, last - first + 1);
}

void cNameMessages::loadXML(iXML* _screen, cTextLine* _line)
{
    TRACE_BEGIN
    m_line = _line;
    m_blank = (*_screen)[L"StringBlank"];
    m_letter = (*_screen)[L"StringLetter"];
    m_long = (*_screen)[L"StringLong"];
    iXML* node = nullptr;
    if (_screen->get("Message", node) && node)
        m_line->loadXML(node);
    // Set after the node is read, so the node's own setting cannot override it; the clearing below
    // likewise removes a text the node brought.
    m_line->setLocalized(false);
    say(WString());
    TRACE_END("void cNameMessages::loadXML(iXML* _screen, cTextLine* _line)")
}

void cNameMessages::say(const WString& _text)
{
    if (!m_line || _text == m_line->getText())
        return;
    m_line->setText(_text);
}

Bool cNameMessages::confirmChar(wchar_t _ch, const cTextBox* _field)
{
    // Backspace must be taken before the control character test, which would refuse it.
    if (_ch == 8)
    {
        say(WString());
        return true;
    }
    // Enter confirms, and no key of the keyboard types any other control character.
    if (_ch < 0x20 || _ch == 0x7F)
        return false;
    if (isRefusedInProfileName(_ch) || !_field || !_field->isCharAvail(_ch))
    {
        say(m_letter);
        return false;
    }
    say(WString());
    return true;
}

// An empty field is not told off, only one holding nothing but spaces. The blank message alone is
// withdrawn here; one about a letter or the length stays until the next accepted character or
// backspace.
void cNameMessages::nameChanged(const cTextBox* _field)
{
    const WString& text = _field->getText();
    if (!text.empty() && trimProfileName(text).empty())
        say(m_blank);
    else if (m_line && m_line->getText() == m_blank)
        say(WString());
}

void cNameMessages::refused(wchar_t)
{
    say(m_long);
}

void cNameMessages::blankConfirmed()
{
    say(m_blank);
}

cNewProfile::cNewProfile() : cBack(nullptr), m_okButton(new cTextAnimButton(this)), m_nameEdit(new cTextBox(this))
{
    TRACE_BEGIN
    setOverlay(eOverlay::Blocking);
    m_okButton->setOnClick(onOk);
    loadXML(cResourceManager::getInstance()->getXML("UI/NewUser.xml"));
    // The callbacks are attached after the layout is read, so loading the field cannot reach them.
    m_nameEdit->setConfirmCharCallback(OnConfirmChar);
    m_nameEdit->setChangedCallback(onNameChanged);
    m_nameEdit->setRefusedCallback(onNameRefused);
    TRACE_END("cNewProfile::cNewProfile()")
}

cNewProfile::~cNewProfile() noexcept(false)
{
    TRACE_BEGIN
    cView::disabled();
    // A dialog destroyed while still enabled would otherwise leave the input with a binding to a
    // dead object.
    if (cInput* input = cInput::getInstance())
        input->unbind(KEY_ENTER, {onOk, this});
    TRACE_END_UNLESS_UNWINDING("cNewProfile::~cNewProfile()")
}

void cNewProfile::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cBack::loadXML(_xml);
    iXML* child = nullptr;
    if (_xml->get("NameEdit", child) && child)
        m_nameEdit->loadXML(child);
    if (_xml->get("OkButton", child) && child)
        m_okButton->loadXML(child);
    // A repeated load reuses the message line instead of adding a second one.
    m_messages.loadXML(_xml, m_messages.getLine() ? m_messages.getLine() : new cTextLine(this));
    if (_xml->get("Texts", child) && child)
    {
        iXML* node = nullptr;
        for (UInt i = 0; child->get(i, node); ++i)
        {
            auto* text = new cTextLine(this);
            text->loadXML(node);
            addLayer(text);
        }
    }
    TRACE_END("void cNewProfile::loadXML(iXML* _xml)")
}

void cNewProfile::enabled()
{
    cBack::enabled();
    // Bound here and released in disabled(), so that Enter confirms only while the dialog is
    // enabled.
    if (cInput* input = cInput::getInstance())
        input->bind(KEY_ENTER, onOk, this);
}

void cNewProfile::disabled()
{
    cBack::disabled();
    if (cInput* input = cInput::getInstance())
        input->unbind(KEY_ENTER, {onOk, this});
}

Bool cNewProfile::OnConfirmChar(wchar_t* _ch)
{
    cNewProfile* dialog = getInstance();
    return dialog && dialog->m_messages.confirmChar(*_ch, dialog->m_nameEdit);
}

void cNewProfile::onNameRefused(cView*, wchar_t _ch)
{
    if (cNewProfile* dialog = getInstance())
        dialog->m_messages.refused(_ch);
}

void cNewProfile::onNameChanged(cView*)
{
    cNewProfile* dialog = getInstance();
    if (!dialog)
        return;
    dialog->m_messages.nameChanged(dialog->m_nameEdit);
    if (isNameEmpty())
        dialog->m_okButton->disable();
    else if (!dialog->m_okButton->isEnabled())
        dialog->m_okButton->enable();
}

void cNewProfile::onOk(cView*)
{
    TRACE_BEGIN
    cNewProfile* dialog = getInstance();
    if (!dialog)
        return;
    // Enter does not go through the OK button, so the button's disabled state cannot stop a blank
    // name; this test does.
    if (isNameEmpty())
    {
        dialog->m_messages.blankConfirmed();
        return;
    }
    // The old profile has to be written and gone before the new one takes its place. Deleting null
    // is harmless when none is open.
    delete cProfile::getInstance(); // writes the open profile
    new cProfile(getName());
    dialog->discardTransparently();
    // Looks the dialog up again, so the singleton must still be there after the discard above.
    callUserOk();
    TRACE_END("void cNewProfile::onOk(cView* _unused)")
}

void cNewProfile::callUserOk()
{
    if (cNewProfile* dialog = getInstance(); dialog && dialog->m_userOkCallback)
        dialog->m_userOkCallback();
}

WString cNewProfile::getName()
{
    const cNewProfile* dialog = getInstance();
    return dialog ? trimProfileName(dialog->m_nameEdit->getText()) : WString();
}

Bool cNewProfile::isNameEmpty()
{
    return getName().empty();
}
} // namespace Engine
