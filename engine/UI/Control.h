#pragma once
#include "engine/base/Math.h"
#include "engine/graphics/RenderRecords.h"
#include "engine/UI/View.h"

#include <vector>

namespace Engine
{
/// A view that is drawn: it joins the draw list while shown and carries the placement and render data
/// that the frame's draw pass reads. Children keep their relative depth and position when it moves.
class cControl : public cView
{
public:
    explicit cControl(cView* _parent = nullptr);
    cControl(const cControl& _source);
    ~cControl() noexcept(false) override;

    Int getType() const override { return 1; }
    void showed() override;
    void hid() override;

    /// The rectangle of the control's size centred on its position, turned by its angle, edges included.
    virtual Bool pointInRect(const Vector2& _point);

    void setDeep(Float _deep);
    Float getDeep() const { return m_deep; }
    void setPosition(const Vector2& _position);
    const Vector2& getPosition() const { return m_position; }
    void setSize(const Vector2& _size)
    {
        m_size = _size;
        m_needUpdate = true;
    }
    const Vector2& getSize() const { return m_size; }
    void setAngle(Float _degrees)
    {
        m_angle = _degrees;
        m_needUpdate = true;
    }
    Float getAngle() const { return m_angle; }

    void setColor(const DXColor& _color)
    {
        m_color = _color;
        m_needUpdate = true;
    }
    const DXColor& getColor() const { return m_color; }

    /// The quad of the control's size around its position, turned by its angle, in its colour times the
    /// root alpha; rebuilt when the placement changed.
    const sSprite& getSprite();
    std::vector<sSprite>& getSprites() { return m_sprites; }
    const sElement& getElement() { return m_element; }
    const sSprite& getSecondSprite() { return m_secondSprite; }
    /// The texture drawn on the quad; none for a bare control.
    virtual cTexture* getFirstPicture() const { return nullptr; }
    /// The mesh placement drawn instead of everything else when the control's state has a mesh; none
    /// for a control without one.
    virtual const sUnit* getUnit() { return nullptr; }

    Bool isInDrawList() const { return m_inDrawList; }
    void setInDrawList(Bool _inDrawList) { m_inDrawList = _inDrawList; }
    Bool needsUpdate() const { return m_needUpdate; }

    // Render data read by the draw pass.
    ULong RenderType = 0;
    Byte AlphaRef = 0;
    Bool MultiSprites = false;
    Bool DoubleAnimRender = false;
    Bool ElementRender = false;
    ULong ElementDrawType = 0;

protected:
    Bool m_needUpdate = true; // the transform is rebuilt before the next draw

private:
    void moveChild(Vector2 _difference);
    void deepenChild(Float _difference);

    void rebuildSprite();

    sSprite m_sprite;
    std::vector<sSprite> m_sprites; // drawn instead of the sprite when MultiSprites is set
    sElement m_element;             // drawn instead when ElementRender is set
    sSprite m_secondSprite;         // drawn after the sprite when DoubleAnimRender is set
    DXColor m_color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector2 m_position{};
    Vector2 m_size{};
    Float m_angle = 0.0f; // degrees
    Float m_deep = 0.0f;  // draw order: greater depths are drawn later, on top
    Bool m_inDrawList = false;
};
} // namespace Engine
