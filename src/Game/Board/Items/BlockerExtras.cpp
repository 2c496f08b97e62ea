/*
 * Loads, copies and starts the optional flare and leap of a blocker. The leap kept here is a
 * template: the item and each picture run copies of it, so one pulse never uses up the original.
 */
#include "src/Game/Board/Items/BlockerExtras.h"

#include "src/Common/ResizeSinusTask.h"
#include "src/Effects/MaskedFlareEffect.h"
#include "src/Game/Board/Items/Item.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"

using namespace Engine;

cBlockerExtras::~cBlockerExtras()
{
    // The flare is left alone because it is a child view of the item.
    delete m_leap;
}

void cBlockerExtras::loadXML(iXML* _xml, cItem& _item)
{
    TRACE_BEGIN
    iXML* node = nullptr;
    if (_xml->get("Flare", node))
    {
        // A second load reuses the flare but replaces the leap.
        if (!m_flare)
            m_flare = new cMaskedFlareEffect(&_item);
        m_flare->loadXML(node);
        m_flare->setPosition(_item.getPosition());
    }
    if (_xml->get("ItemLeap", node))
    {
        delete m_leap;
        m_leap = new cResizeSinusTask(&_item);
        m_leap->loadXML(node);
    }
    TRACE_END("void cBlockerExtras::loadXML(iXML* _xml, cItem& _item)")
}

// Expects an object that has neither extra yet, since the pointers are overwritten without a
// delete.
void cBlockerExtras::copyFrom(const cBlockerExtras& _source, cItem& _item)
{
    TRACE_BEGIN
    if (_source.m_flare)
    {
        m_flare = new cMaskedFlareEffect(*_source.m_flare);
        m_flare->setParent(&_item);
    }
    if (_source.m_leap)
    {
        m_leap = new cResizeSinusTask(*_source.m_leap);
        m_leap->setControl(&_item);
    }
    TRACE_END("void cBlockerExtras::copyFrom(const cBlockerExtras& _source, cItem& _item)")
}

void cBlockerExtras::leap(cItem& _item, std::initializer_list<cAnimatedControl<cPicture>*> _pictures) const
{
    TRACE_BEGIN
    if (!m_leap || _item.isAnimated())
        return;
    _item.startAnimation(new cResizeSinusTask(*m_leap));
    // The template is aimed at the item, so each copy must be pointed at its own picture.
    for (cAnimatedControl<cPicture>* picture : _pictures)
        if (picture)
            picture->startAnimation((new cResizeSinusTask(*m_leap))->setControl(picture));
    TRACE_END("void cBlockerExtras::leap(cItem& _item, ...)")
}
