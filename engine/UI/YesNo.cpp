/*
 * Asks a yes/no question in a root panel that blocks the input beneath it. Construction creates
 * the buttons and the message as children, wires the clicks and then loads the layout into them.
 * Enabling the panel disables its owner and binds the answer keys, and disabling it undoes both,
 * so the two hooks must stay mirror images. Clicks and keys meet in the same static handlers,
 * which find the panel through the button's parent and run the callback stored for that answer.
 */
#include "engine/UI/YesNo.h"

#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/input/Input.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/MultilineTextBox.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/TextButton.h"

namespace Engine
{
namespace
{
// Key release codes: Enter, Space, Escape.
constexpr eControl KEY_ENTER = eControl(28);
constexpr eControl KEY_SPACE = eControl(57);
constexpr eControl KEY_ESCAPE = eControl(1);

// Handler and view together name the binding, so both must be the same pair that enabled() passed
// to bind. Without an input instance there is nothing to release.
void unbindPair(eControl _control, fHandler _handler, cView* _view)
{
    if (cInput* input = cInput::getInstance())
        input->unbind(_control, {_handler, _view});
}
} // namespace

cYesNo::cYesNo(cView* _owner, const char* _layout)
    : cBorder(nullptr), m_yesButton(new cTextAnimButton(this)), m_noButton(new cTextAnimButton(this)),
      m_message(new cMultilineText(this)), m_owner(_owner)
{
    TRACE_BEGIN
    // A question keeps the pointer and the keys from everything beneath it.
    setOverlay(eOverlay::Blocking);
    m_yesButton->setOnClick(onYes);
    m_noButton->setOnClick(onNo);
    // Loading comes last because loadXML writes into the buttons and the message, which must exist
    // by then.
    loadXML(cResourceManager::getInstance()->getXML(_layout ? _layout : "UI/YesNo.xml"));
    TRACE_END("cYesNo::cYesNo(cView* _owner, const char* _layout)")
}

// The call to disabled() has to happen here: in a destructor it runs this class's version, and the
// buttons that name the key bindings still exist, since the tree deletes them only afterwards.
cYesNo::~cYesNo() noexcept(false)
{
    TRACE_BEGIN
    // A panel deleted while open gives its keys and its owner back.
    if (isEnabled())
        disabled();
    TRACE_END_UNLESS_UNWINDING("cYesNo::~cYesNo()")
}

void cYesNo::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cBorder::loadXML(_xml);
    iXML* child = nullptr;
    // Frame settings may stand on the root element or in a nested one; the border's loader reads
    // the root first, then the nested element.
    if (_xml->get("Background", child) && child)
        cBorder::loadXML(child);
    readAttribute(_xml, L"PauseYes", m_pauseYes);
    if (_xml->get("YesButton", child) && child)
        m_yesButton->loadXML(child);
    if (_xml->get("NoButton", child) && child)
        m_noButton->loadXML(child);
    if (_xml->get("Text", child) && child)
        m_message->loadXML(child);
    TRACE_END("void cYesNo::loadXML(iXML* _xml)")
}

void cYesNo::showed()
{
    cBorder::showed();
    // Each showing starts the wait again from the full pause, whatever was left of the previous
    // one.
    m_yesCountdown = m_pauseYes;
}

void cYesNo::enabled()
{
    TRACE_BEGIN
    cBorder::enabled();
    if (m_owner)
        m_owner->disable();
    if (cInput* input = cInput::getInstance())
    {
        // The flag is read only at this moment, so changing it on an enabled panel has no effect
        // until the next enabling.
        if (m_enterIsYes)
            input->bind(KEY_ENTER, onYes, m_yesButton);
        input->bind(KEY_SPACE, onYes, m_yesButton);
        // The keys are bound to the buttons and not to the panel, because answer() looks for the
        // panel in the parent of the view it is given.
        input->bind(KEY_ESCAPE, onEscape, m_noButton);
    }
    TRACE_END("void cYesNo::enabled()")
}

void cYesNo::disabled()
{
    TRACE_BEGIN
    cBorder::disabled();
    // The owner may have been destroyed while the question stood, so the pointer is checked before
    // it is used.
    if (m_owner && isValid(m_owner))
        m_owner->enable();
    // Enter is released even if it was never bound: m_enterIsYes is public and may have changed
    // since enabled() read it.
    unbindPair(KEY_ENTER, onYes, m_yesButton);
    unbindPair(KEY_SPACE, onYes, m_yesButton);
    unbindPair(KEY_ESCAPE, onEscape, m_noButton);
    TRACE_END("void cYesNo::disabled()")
}

void cYesNo::process()
{
    TRACE_BEGIN
    cBorder::process();
    // Other code may enable the owner while the question is open; this puts it back to disabled on
    // the next pass.
    if (m_owner && isValid(m_owner) && m_owner->isEnabled())
        m_owner->disable();
    if (m_pauseYes != 0.0f)
    {
        // With a pause of 1.5 and frames of 0.5 the countdown goes 1.0, 0.5, 0.0, and the button
        // is still disabled at exactly zero; the fourth frame falls below it and enables the
        // button.
        m_yesCountdown -= cTimer::getInstance()->getFrameTime();
        if (m_yesCountdown < 0.0f)
        {
            // Held just below zero, so the countdown stays expired without sinking further each
            // frame.
            m_yesCountdown = -0.1f;
            m_yesButton->enable();
        }
        else
            m_yesButton->disable();
    }
    TRACE_END("void cYesNo::process()")
}

void cYesNo::answer(cView* _self, onSelect cYesNo::*_callback)
{
    // A null view, or one whose parent is not a question panel, makes the cast give null and the
    // answer is dropped.
    auto* panel = _self ? dynamic_cast<cYesNo*>(_self->getParent()) : nullptr;
    if (!panel)
        return;
    // A null callback closes the panel as the default does.
    const onSelect callback = panel->*_callback ? panel->*_callback : onDefault;
    // The callback may discard the panel, so nothing here touches it afterwards.
    callback(panel);
}

void cYesNo::onYes(cView* _self)
{
    answer(_self, &cYesNo::m_onYes);
}

void cYesNo::onNo(cView* _self)
{
    answer(_self, &cYesNo::m_onNo);
}

void cYesNo::onEscape(cView* _self)
{
    const auto* panel = _self ? dynamic_cast<const cYesNo*>(_self->getParent()) : nullptr;
    answer(_self, panel && panel->m_onEscape ? &cYesNo::m_onEscape : &cYesNo::m_onNo);
}

void cYesNo::onDefault(cView* _panel)
{
    DISCARD(_panel);
}
} // namespace Engine
