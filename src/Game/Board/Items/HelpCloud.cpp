/*
 * Runs the bubble as a countdown followed by a button animation, played forwards to grow and
 * backwards to shrink. wait() loads the timer, absoluteProcess() spends it and calls active(), and
 * deactive() turns the animation round, after which onAnimationEnd() hides the bubble at position
 * 0.
 */
#include "src/Game/Board/Items/HelpCloud.h"

#include "engine/base/LogicState.h"
#include "engine/base/Parse.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"

using namespace Engine;

void cHelpCloud::absoluteProcess()
{
    if (m_waitTimer <= 0.0f)
        return;
    m_waitTimer -= cTimer::getInstance()->getFrameTime();
    if (m_waitTimer <= 0.0f)
        active();
}

void cHelpCloud::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cButtonPrototype::loadXML(_xml);
    fromWString((*_xml)[L"ShowDelay"], m_showDelay);
    TRACE_END("void cHelpCloud::loadXML(iXML* _xml)")
}

void cHelpCloud::onAnimationEnd()
{
    if (getAnimPosition() <= 0.0f)
        hide();
}

void cHelpCloud::clicked()
{
    TRACE_BEGIN
    cButtonPrototype::clicked();
    if (isActive() && m_onActivate)
        m_onActivate(m_onActivateData);
    TRACE_END("void cHelpCloud::clicked()")
}

void cHelpCloud::unhovered()
{
    TRACE_BEGIN
    cButtonPrototype::unhovered();
    cView* parent = getParent();
    auto* control = dynamic_cast<cControl*>(parent);
    const iLogicState* logic = iLogicState::getInstance();
    // Moving from the bubble back onto its item keeps it open; leaving the parent's rectangle as
    // well starts the shrinking.
    if (control && logic && !control->pointInRect(logic->getCursorPos()))
        deactive();
    TRACE_END("void cHelpCloud::unhovered()")
}

void cHelpCloud::setOnActivate(fOnActivate _callback, void* _data)
{
    m_onActivate = _callback;
    m_onActivateData = _data;
}

Bool cHelpCloud::isActive() const
{
    // On screen: a grown cloud under a hidden item is not there to click.
    return isShown() && isEnabled() && getAnimPosition() == anim_length;
}

void cHelpCloud::wait()
{
    m_waitTimer = m_showDelay;
    absoluteEnable();
}

void cHelpCloud::active()
{
    absoluteDisable();
    show();
    PlayAnimation = true;
    anim_inverce = false;
}

void cHelpCloud::deactive()
{
    absoluteDisable();
    m_waitTimer = 0.0f;
    // A bubble under the cursor stays up, yet its timer is already cleared, so a show that was
    // still pending is cancelled in either case.
    if (getState() == eButtonState::Hover)
        return;
    PlayAnimation = true;
    anim_inverce = true;
}
