/*
 * Loads a comic picture with its particle effects, then notes the values from which the camera's
 * scaling starts.
 */
#include "src/Comics/ComicsItem.h"

#include "engine/UI/PyroEffect.h"

using namespace Engine;

cComicsPicture::~cComicsPicture() noexcept(false) = default;

void cComicsPicture::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cPicture::loadXML(_xml);
    readAttribute(_xml, L"Resize", m_resize);
    iXML* group = nullptr;
    if (_xml->get("Effects", group) && group)
    {
        iXML* node = nullptr;
        // Indices run from 0 until get() finds no further node.
        for (UInt i = 0; group->get(i, node); ++i)
        {
            auto* effect = new cPyroEffect(this, String());
            effect->loadXML(node);
            Vector2 offset{};
            readAttribute(node, L"EffectOffset", offset);
            effect->setPosition(getPosition() + offset);
            m_effects.push_back({effect, offset});
        }
    }
    // Recorded after the layout is read, so the camera scales from the layout's own values.
    m_basePosition = getPosition();
    m_baseScale = getScale();
    m_baseSize = getSize();
    TRACE_END("void cComicsPicture::loadXML(iXML* _xml)")
}
