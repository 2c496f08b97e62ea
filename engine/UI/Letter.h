#pragma once
#include "engine/UI/Picture.h"

namespace Engine
{
/// One glyph shown as a picture: an upright rectangle centred on its position with its own texture
/// rectangle and colour. The colour's alpha byte is not used; the control's alpha and the tree's fade
/// decide the opacity.
class cLetter : public cPicture
{
public:
    explicit cLetter(cView* _parent = nullptr);

    virtual UInt getLetterColor() const { return m_letterColor; }
    /// Each setter marks the quad for a rebuild only when the value changes.
    virtual void setLetterColor(UInt _argb);
    /// Top-down texture coordinates: left, top, right, bottom.
    virtual const Float* getTextureRect() const { return m_textureRect; }
    virtual void setTextureRect(Float _left, Float _top, Float _right, Float _bottom);

protected:
    /// The quad: the texture rectangle on an upright rectangle of the control's size.
    void makeSprite(sSprite& _sprite, UInt _frame, Float _alpha) override;

private:
    Float m_textureRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    UInt m_letterColor = 0xFFFFFFFF;
};
} // namespace Engine
