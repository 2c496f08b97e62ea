/*
 * Fades a picture in and out through realphaTo, with durations read from the layout. hide passes
 * onHide as the callback for the end of the fade, and that callback does the actual hiding, so the
 * picture stays shown while it fades.
 */
#include "src/Effects/ComboHighlightEffect.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"

using namespace Engine;

cComboHighlightEffect::cComboHighlightEffect(cView* _parent) : tBase(_parent) {}

cComboHighlightEffect::~cComboHighlightEffect() noexcept(false) {}

void cComboHighlightEffect::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    tBase::loadXML(_xml);
    readAttribute(_xml, L"ShowTime", m_showTime);
    readAttribute(_xml, L"HideTime", m_hideTime);
    TRACE_END("void cComboHighlightEffect::loadXML(iXML* _xml)")
}

void cComboHighlightEffect::show(cItem*)
{
    TRACE_BEGIN
    tBase::show();
    setAlpha(0.0f);
    // A fade-out's onHide left stored would otherwise hide the highlight at the end of the fade-in.
    setOnRealphaEnd(nullptr);
    // The fade is given as a rate, the reciprocal of the time: a show time of 0.5 seconds gives 2.
    realphaTo(1.0f, 1.0f / m_showTime, nullptr);
    TRACE_END("void cComboHighlightEffect::show(cItem*)")
}

void cComboHighlightEffect::hide()
{
    // Unlike show, this sets no starting alpha, so an unfinished fade-in is not first forced to
    // full alpha.
    TRACE_BEGIN
    realphaTo(0.0f, 1.0f / m_hideTime, &cComboHighlightEffect::onHide);
    TRACE_END("void cComboHighlightEffect::hide()")
}

void cComboHighlightEffect::onHide(tBase* _effect)
{
    // The effect is checked with isValid before it is touched.
    TRACE_BEGIN
    if (cView::isValid(_effect))
        _effect->cView::hide();
    TRACE_END("void cComboHighlightEffect::onHide(tBase* _effect)")
}
