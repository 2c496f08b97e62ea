/*
 * Loads a screen's root view in two steps, the view's own attributes first and then its decorative
 * layers, whose pointers m_layers keeps without owning them.
 */
#include "engine/UI/Back.h"

#include "engine/base/Trace.h"
#include "engine/UI/Border.h"

namespace Engine
{
cBack::cBack(cView* _parent) : cView(_parent) {}

cBack::~cBack() noexcept(false)
{
    m_layers.clear();
}

void cBack::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cView::loadXML(_xml);
    loadBack(_xml);
    TRACE_END("void cBack::loadXML(iXML* _xml)")
}

void cBack::loadBack(iXML* _xml)
{
    TRACE_BEGIN
    UI::loadLayers(this, _xml, &m_layers);
    TRACE_END("void cBack::loadBack(iXML* _xml)")
}
} // namespace Engine
