#include "engine/UI/NewProfile.h"

#include "engine/base/Trace.h"
#include "engine/files/Profile.h"
#include "engine/files/XML.h"
#include "engine/input/Input.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/TextBox.h"
#include "engine/UI/TextButton.h"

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
    return refused.find(_c) != WString::npos || (_c >= 0x7B && _c <= 0x7E) || (_c >= 0xA0 && _c <= 0xBF) ||
           _c == 0x84 || (_c >= 0x93 && _c <= 0x96);
}

cNewProfile::cNewProfile() : cBack(nullptr), m_okButton(new cTextAnimButton(this)), m_nameEdit(new cTextBox(this))
{
    TRACE_BEGIN
    setOverlay(eOverlay::Blocking);
    m_okButton->setOnClick(onOk);
    loadXML(cResourceManager::getInstance()->getXML("UI/NewUser.xml"));
    m_nameEdit->setConfirmCharCallback(OnConfirmChar);
    m_nameEdit->setChangedCallback(onNameChanged);
    TRACE_END("cNewProfile::cNewProfile()")
}

cNewProfile::~cNewProfile() noexcept(false)
{
    TRACE_BEGIN
    cView::disabled();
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
    if (*_ch == 8)
        return true;
    if (isRefusedInProfileName(*_ch))
        return false;
    const cNewProfile* dialog = getInstance();
    return dialog && dialog->m_nameEdit->isCharAvail(*_ch);
}

void cNewProfile::onNameChanged(cView*)
{
    cNewProfile* dialog = getInstance();
    if (!dialog)
        return;
    if (isNameEmpty())
        dialog->m_okButton->disable();
    else if (!dialog->m_okButton->isEnabled())
        dialog->m_okButton->enable();
}

void cNewProfile::onOk(cView*)
{
    TRACE_BEGIN
    cNewProfile* dialog = getInstance();
    if (!dialog || isNameEmpty())
        return;
    delete cProfile::getInstance(); // writes the open profile
    new cProfile(getName());
    dialog->discardTransparently();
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
    return dialog ? dialog->m_nameEdit->getText() : WString();
}

Bool cNewProfile::isNameEmpty()
{
    return getName().empty();
}
} // namespace Engine
