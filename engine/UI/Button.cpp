/*
 * Turns the state kept by the base class into what the player sees. On a change of state, setState
 * calls setStatePicture, which swaps the texture in cButton and picks a frame in cAnimButton. Each
 * loadXML runs its base class first, because the looks build on the picture loaded there.
 * cCheckButton adds a flag that unclicked toggles and that process carries over to the tick.
 */
#include "engine/UI/Button.h"

#include "engine/base/Parse.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/Resource.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"

namespace Engine
{
cButton::cButton(cView* _parent) : cButtonPrototype(_parent) {}

cButton::~cButton() noexcept(false)
{
    TRACE_BEGIN
    releaseResource(m_textureNormal);
    releaseResource(m_texturePressed);
    releaseResource(m_textureHover);
    releaseResource(m_textureDisabled);
    TRACE_END_UNLESS_UNWINDING("cButton::~cButton()")
}

void cButton::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cButtonPrototype::loadXML(_xml);
    releaseResource(m_textureNormal);
    m_textureNormal = shareResource(getFirstPicture());
    const std::pair<const wchar_t*, iResource**> states[] = {
        {L"texture_pressed", &m_texturePressed},
        {L"texture_hover", &m_textureHover},
        {L"texture_disabled", &m_textureDisabled},
    };
    for (const auto& [key, texture] : states)
    {
        const String name = toNarrow((*_xml)[key]);
        // A state without a texture of its own shares the normal one and takes a separate
        // reference, so the destructor can release all four slots alike. The equal pointers also
        // make hasDisabledLook false.
        iResource* loaded = name.empty() ? shareResource(m_textureNormal) : cResourceManager::getInstance()->getTexture(name);
        // The old texture is released only after the new one is in hand: if loading throws, the
        // slot still holds a valid reference.
        releaseResource(*texture);
        *texture = loaded;
    }
    TRACE_END("void cButton::loadXML(iXML* _xml)")
}

void cButton::setStatePicture(eButtonState _state)
{
    iResource* texture = nullptr;
    switch (_state)
    {
    case eButtonState::Disabled:
        texture = m_textureDisabled;
        break;
    case eButtonState::Normal:
        texture = m_textureNormal;
        break;
    case eButtonState::Hover:
        texture = m_textureHover;
        break;
    case eButtonState::Pressed:
        texture = m_texturePressed;
        break;
    default:
        setDirty();
        return;
    }
    // Without a texture for the state the button keeps what it shows now.
    setPicture(texture ? texture : getFirstPicture());
    setDirty();
}

cAnimButton::cAnimButton(cView* _parent) : cButtonPrototype(_parent) {}

cAnimButton::cAnimButton(const cAnimButton& _source)
    : cButtonPrototype(_source), m_frameNormal(_source.m_frameNormal), m_framePressed(_source.m_framePressed),
      m_frameHover(_source.m_frameHover), m_frameDisabled(_source.m_frameDisabled)
{
}

void cAnimButton::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cButtonPrototype::loadXML(_xml);
    readAttribute(_xml, L"frame_normal", m_frameNormal);
    readAttribute(_xml, L"frame_pressed", m_framePressed);
    readAttribute(_xml, L"frame_hover", m_frameHover);
    readAttribute(_xml, L"frame_disabled", m_frameDisabled);
    // The frames stand for states here, so the sequence must not run on by itself and replace the
    // frame chosen for the state.
    PlayAnimation = false;
    setState(isEnabled() ? eButtonState::Normal : eButtonState::Disabled);
    TRACE_END("void cAnimButton::loadXML(iXML* _xml)")
}

void cAnimButton::setStatePicture(eButtonState _state)
{
    switch (_state)
    {
    case eButtonState::Disabled:
        setAnimFrame(m_frameDisabled);
        break;
    case eButtonState::Normal:
        setAnimFrame(m_frameNormal);
        break;
    case eButtonState::Hover:
        setAnimFrame(m_frameHover);
        break;
    case eButtonState::Pressed:
        setAnimFrame(m_framePressed);
        break;
    default:
        break;
    }
    setDirty();
}

cCheckButton::cCheckButton(cView* _parent) : cAnimButton(_parent), m_tick(new cPicture(this)) {}

void cCheckButton::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cAnimButton::loadXML(_xml);
    iXML* tick = nullptr;
    if (_xml->get("Tick", tick) && tick)
        m_tick->loadXML(tick);
    readAttribute(_xml, L"Checked", m_checked);
    syncTick();
    TRACE_END("void cCheckButton::loadXML(iXML* _xml)")
}

void cCheckButton::process()
{
    cAnimButton::process();
    // The base class call may have deleted this button, so no member is touched before the check.
    if (isValid(this))
        syncTick();
}

void cCheckButton::syncTick()
{
    if (!isValid(m_tick))
        return;
    // show and hide are called only when the tick on screen disagrees with m_checked.
    const Bool tickShown = m_tick->isVisible() && m_tick->isParentVisible();
    if (m_checked == tickShown)
        return;
    if (m_checked)
        m_tick->show();
    else
        m_tick->hide();
}

void cCheckButton::unclicked()
{
    // The click callback runs inside this call and still sees the old m_checked; m_onCheck below
    // receives the new one.
    cAnimButton::unclicked();
    if (!isValid(this))
        return;
    m_checked = !m_checked;
    // This stays the last step, since the callback may delete the button.
    if (m_onCheck)
        m_onCheck(this, m_checked);
}
} // namespace Engine
