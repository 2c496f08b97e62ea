/*
 * Builds the quad of one glyph from a texture rectangle and a colour set from outside. The setters
 * only store changed values and mark the control dirty; makeSprite turns them into corners at the
 * next rebuild.
 */
#include "engine/UI/Letter.h"

namespace Engine
{
cLetter::cLetter(cView* _parent) : cPicture(_parent) {}

void cLetter::setLetterColor(UInt _argb)
{
    if (_argb == m_letterColor)
        return;
    m_letterColor = _argb;
    setDirty();
}

void cLetter::setTextureRect(Float _left, Float _top, Float _right, Float _bottom)
{
    if (_left == m_textureRect[0] && _top == m_textureRect[1] && _right == m_textureRect[2] &&
        _bottom == m_textureRect[3])
        return;
    m_textureRect[0] = _left;
    m_textureRect[1] = _top;
    m_textureRect[2] = _right;
    m_textureRect[3] = _bottom;
    setDirty();
}

void cLetter::makeSprite(sSprite& _sprite, UInt, Float _alpha)
{
    _sprite.tex_left = m_textureRect[0];
    _sprite.tex_top = m_textureRect[1];
    _sprite.tex_right = m_textureRect[2];
    _sprite.tex_bottom = m_textureRect[3];
    // The frame number and the control's angle play no part here. The corners run top left, top
    // right, bottom left, bottom right: position (100, 50) and size (10, 20) give x from 95 to 105
    // and y from 40 to 60.
    const Vector2& p = getPosition();
    const Vector2 half = getSize() * 0.5f;
    _sprite.corners[0].position = {p.x - half.x, p.y - half.y};
    _sprite.corners[1].position = {p.x + half.x, p.y - half.y};
    _sprite.corners[2].position = {p.x - half.x, p.y + half.y};
    _sprite.corners[3].position = {p.x + half.x, p.y + half.y};
    // The letter's own red, green and blue; the opacity is the control's and the tree's.
    DXColor color = DXColor::fromARGB(m_letterColor);
    // Replaces the alpha unpacked from the letter colour.
    color.a = getAlpha() * getRootAlpha() * _alpha;
    const UInt packed = color.toARGB();
    for (sCorner& corner : _sprite.corners)
        corner.color = packed;
}
} // namespace Engine
