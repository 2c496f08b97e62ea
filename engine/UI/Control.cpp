#include "engine/UI/Control.h"

#include <cmath>

namespace Engine
{
cControl::cControl(cView* _parent) : cView(_parent) {}

cControl::cControl(const cControl& _source)
    : cView(_source), RenderType(_source.RenderType), AlphaRef(_source.AlphaRef), MultiSprites(_source.MultiSprites),
      DoubleAnimRender(_source.DoubleAnimRender), ElementRender(_source.ElementRender),
      ElementDrawType(_source.ElementDrawType), m_position(_source.m_position), m_size(_source.m_size),
      m_angle(_source.m_angle), m_deep(_source.m_deep)
{
}

cControl::~cControl() noexcept(false)
{
    UI::removeFromDraw(this);
}

void cControl::showed()
{
    cView::showed();
    if (!m_inDrawList)
        UI::addToDraw(this);
}

void cControl::hid()
{
    cView::hid();
    if (m_inDrawList)
        UI::removeFromDraw(this);
}

Bool cControl::pointInRect(const Vector2& _point)
{
    const Vector2 d = _point - m_position;
    const Float a = m_angle * RADIANS_PER_DEGREE;
    const Float x = d.x * std::cos(a) - d.y * std::sin(a);
    const Float y = d.x * std::sin(a) + d.y * std::cos(a);
    return std::fabs(x) <= m_size.x * 0.5f && std::fabs(y) <= m_size.y * 0.5f;
}

const sSprite& cControl::getSprite()
{
    rebuildSprite();
    return m_sprite;
}

void cControl::rebuildSprite()
{
    // The alpha changes with fades without a placement change: the colour is refreshed every time.
    DXColor color = m_color;
    color.a *= getRootAlpha();
    const UInt packed = color.toARGB();
    for (sCorner& corner : m_sprite.corners)
        corner.color = packed;
    if (!m_needUpdate)
        return;
    const Vector2 half = m_size * 0.5f;
    const Vector2 offsets[4] = {{-half.x, -half.y}, {half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}};
    for (int i = 0; i < 4; ++i)
    {
        Vector2 offset = offsets[i];
        rotateVector2(offset, m_angle);
        m_sprite.corners[i].position = m_position + offset;
    }
    m_needUpdate = false;
}

void cControl::setDeep(Float _deep)
{
    const Float difference = _deep - m_deep;
    m_deep = _deep;
    m_needUpdate = true;
    for (cView* child : UI::VIEW_LIST(getChildren().begin(), getChildren().end()))
        if (isValid(child))
            if (auto* control = dynamic_cast<cControl*>(child))
                control->deepenChild(difference);
}

void cControl::setPosition(const Vector2& _position)
{
    const Vector2 difference = _position - m_position;
    m_position = _position;
    m_needUpdate = true;
    for (cView* child : UI::VIEW_LIST(getChildren().begin(), getChildren().end()))
        if (isValid(child))
            if (auto* control = dynamic_cast<cControl*>(child))
                control->moveChild(difference);
}

void cControl::deepenChild(Float _difference)
{
    setDeep(m_deep + _difference);
}

void cControl::moveChild(Vector2 _difference)
{
    setPosition(m_position + _difference);
}
} // namespace Engine
