#pragma once
#include "engine/base/Math.h"
#include "engine/graphics/RenderRecords.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/UI/State.h"
#include "engine/UI/View.h"

#include <vector>

namespace Engine
{
namespace UI
{
/// A frame's texture rectangle and its corners around the control's centre, before rotation.
struct sFrameGeometry
{
    Float u_left = 0.0f;
    Float v_top = 0.0f;
    Float u_right = 1.0f;
    Float v_bottom = 1.0f;
    Float x0 = 0.0f; // left, top, right and bottom of the quad relative to the centre
    Float y0 = 0.0f;
    Float x1 = 0.0f;
    Float y1 = 0.0f;
    Float du = 1.0f; // the texture span of the frame, unmirrored
    Float dv = 1.0f;
};

/// How a frame's rectangle is measured: pixel rectangles on an atlas page end one past their last texel, so
/// every control divides them by the page size; the control's own quad mirrors the trim margins with the
/// picture, the progress controls keep the margins where they are.
struct sFrameRules
{
    Bool mirror_margins = true;
};

/// The geometry of frame _frame: from its atlas placement when _atlas is given, else as a cell of a
/// _columns x _rows grid repeated _repeat times over the quad.
sFrameGeometry frameGeometry(const sTexturePlacement* _atlas, const Vector2& _size, UInt _columns, UInt _rows,
                             UInt _frame, const Vector2& _repeat, Bool _inverceX, Bool _inverceY,
                             const sFrameRules& _rules = {});

/// Turns a corner about the centre by _degrees (y grows downwards) and places it there.
Vector2 placeCorner(const Vector2& _centre, Float _degrees, Float _x, Float _y);
} // namespace UI

/// Waits in a control's pending list until it returns true.
using fPendingCallback = Bool (*)(cView*);

/// A view that is drawn: the view tree with a look (cState), a placement and the draw records the
/// device consumes. It joins the draw list while shown and rebuilds its records only when something
/// that affects them changed. Positions are absolute: moving or re-layering a control moves its whole
/// subtree by the same difference. Its children are controls.
class cControl : public cView, public cState
{
public:
    explicit cControl(cView* _parent = nullptr);
    /// A sibling with the same look and placement; hidden records until it is shown.
    cControl(const cControl& _source);
    cControl& operator=(const cControl& _source);
    ~cControl() noexcept(false) override;

    Int getType() const override { return 1; }
    void process() override;
    void loadXML(iXML* _xml) override;
    void showed() override;
    void hid() override;
    void parentTransparenty() override;

    Bool getElementRendering() const { return m_elementRendering; }
    void setElementRendering(Bool _value) { assign(m_elementRendering, _value); }
    UInt getPrimitiveType() const { return m_primitiveType; }
    void setPrimitiveType(UInt _value) { assign(m_primitiveType, _value); }
    Float getAngle() const { return m_angle; }
    virtual void setAngle(Float _degrees) { assign(m_angle, _degrees); }
    /// The control's own alpha: its colour's alpha.
    Float getAlpha() const { return m_color.a; }
    virtual void setAlpha(Float _alpha) { assign(m_color.a, _alpha); }
    Byte getAlphaRef() const { return m_alphaRef; }
    void setAlphaRef(Byte _value) { assign(m_alphaRef, _value); }
    const Vector2& getSize() const { return m_size; }
    void setSize(const Vector2& _size) { assign(m_size, _size); }
    Float getAnimPosition() const { return m_animPosition; }
    void setAnimPosition(Float _position) { assign(m_animPosition, _position); }
    const Vector2& getTile() const { return m_tile; }
    void setTile(const Vector2& _tile) { assign(m_tile, _tile); }
    Bool getInverceX() const { return m_inverceX; }
    void setInverceX(Bool _value) { assign(m_inverceX, _value); }
    Bool getInverceY() const { return m_inverceY; }
    void setInverceY(Bool _value) { assign(m_inverceY, _value); }
    Bool getDoubleAnimRender() const { return m_doubleAnimRender; }
    void setDoubleAnimRender(Bool _value) { assign(m_doubleAnimRender, _value); }
    Bool getMultiSprites() const { return m_multiSprites; }
    void setMultiSprites(Bool _value) { assign(m_multiSprites, _value); }
    const DXColor& getColor() const { return m_color; }
    virtual void setColor(const DXColor& _color) { assign(m_color, _color); }
    /// The mesh placement drawn instead of everything else when the control's state has a mesh; none
    /// for a control without one.
    virtual const sUnit* getUnit();
    /// A new mesh cancels a running cross-fade.
    void setMesh(iResource* _mesh) override;
    /// On a shown control with blending on, the unit cross-fades from the old animation's pose.
    void setAnimation(iResource* _animation) override;

    Bool getIsAniblend() const { return m_isAniblend; }
    void setIsAniblend(Bool _value) { m_isAniblend = _value; }
    Float getBlendCountdown() const { return m_blendCountdown; }
    void setBlendCountdown(Float _value) { m_blendCountdown = _value; }
    Float getAnimBlendTime() const { return m_animBlendTime; }
    void setAnimBlendTime(Float _value) { m_animBlendTime = _value; }
    const Vector3& getScale() const { return m_scale; }
    void setScale(const Vector3& _scale) { assign(m_scale, _scale); }
    /// Radians; the layout gives degrees.
    Float getYaw() const { return m_yaw; }
    void setYaw(Float _radians) { assign(m_yaw, _radians); }
    Float getPitch() const { return m_pitch; }
    void setPitch(Float _radians) { assign(m_pitch, _radians); }
    Bool getLightingEnable() const { return m_lightingEnable; }
    void setLightingEnable(Bool _value) { assign(m_lightingEnable, _value); }
    Int getLightTable() const { return m_lightTable; }
    void setLightTable(Int _value) { assign(m_lightTable, _value); }
    const DXColor& getAmbientColor() const { return m_ambientColor; }
    void setAmbientColor(const DXColor& _color) { assign(m_ambientColor, _color); }
    const DXColor& getSpecularColor() const { return m_specularColor; }
    void setSpecularColor(const DXColor& _color) { assign(m_specularColor, _color); }
    const DXColor& getEmissiveColor() const { return m_emissiveColor; }
    void setEmissiveColor(const DXColor& _color) { assign(m_emissiveColor, _color); }
    Float getPower() const { return m_power; }
    void setPower(Float _power) { assign(m_power, _power); }
    Bool isInDrawList() const { return m_inDrawList; }
    void setInDrawList(Bool _inDrawList) { m_inDrawList = _inDrawList; }
    const Vector2& getPosition() const { return m_position; }
    virtual void setPosition(const Vector2& _position);
    void setPositionXY(Float _x, Float _y) { setPosition(Vector2(_x, _y)); }
    Float getDeep() const { return m_deep; }
    virtual void setDeep(Float _deep);
    ULong getRenderType() const { return m_renderType; }
    void setRenderType(ULong _renderType) { m_renderType = _renderType; }
    /// Sets or clears render bits on the whole subtree; the records stay as they are.
    void addRenderType(ULong _bits);
    void removeRenderType(ULong _bits);

    /// The frame the animation position shows; the last one at or past the end.
    UInt getAnimFrame() const;
    /// Puts the position on the frame's start, unless the frame shows already.
    void setAnimFrame(UInt _frame);
    /// Moves the animation position by a step; pictures call it each frame they play.
    virtual void addAnimPosition(Float _step);
    /// The rectangle of the control's size centred on its position, turned by its angle, edges included.
    virtual Bool pointInRect(const Vector2& _point);
    /// Called each frame while a non-looping animation stands past its end.
    virtual void onAnimationEnd() {}

    /// The records, rebuilt first when something changed.
    const sSprite& getSprite();
    const sSprite& getSecondSprite();
    const std::vector<sSprite>& getSprites();
    const sElement& getElement();

    void addPendingCallback(fPendingCallback _callback);
    void runPendingCallbacks();
    std::size_t getPendingCount() const { return m_pending.size(); }
    Bool hasPendingCallback(fPendingCallback _callback) const;

    /// A number the owner keeps on the control (a colour, a level, a place); nothing in the engine reads it.
    UInt getUserIndex() const { return m_userIndex; }
    void setUserIndex(UInt _index) { m_userIndex = _index; }

    Bool isDirty() const { return m_dirty; }
    void setDirty() { m_dirty = true; }

    /// The draw order: smaller depth first, then the first picture, then creation order.
    static Bool compareByDeep(const cControl* _first, const cControl* _second);

protected:
    virtual void makeTransform();
    virtual void makeSprite(sSprite& _sprite, UInt _frame, Float _alpha);
    virtual void makeSprites(std::vector<sSprite>& _sprites, UInt _frame, Float _alpha);
    virtual void makeElement(sElement&, UInt, Float) {}
    /// Fills the mesh placement from the state's mesh and animation, the placement and the colours.
    virtual void makeUnit(sUnit& _unit);
    /// One frame of the animation cross-fade.
    void stepAnimBlend();
    /// Reads the mesh keys of a layout node.
    void loadUnitXML(iXML* _xml);

    /// Wraps or clamps the animation position into [0, anim_length].
    void normalizeAnimPosition();
    /// The geometry of a frame of this control's look.
    UI::sFrameGeometry getFrameGeometry(UInt _frame, Bool _tiled, const UI::sFrameRules& _rules = {}) const;
    /// Fills a quad from a frame's geometry: turned about the position, in the corner colour.
    void fillSprite(sSprite& _sprite, const UI::sFrameGeometry& _geometry, Float _alpha) const;
    /// The primary quad from a frame's geometry.
    void placeSprite(const UI::sFrameGeometry& _geometry, Float _alpha) { fillSprite(m_sprite, _geometry, _alpha); }
    void clearDirty() { m_dirty = false; }
    /// The packed corner colour: the colour with its alpha times the root alpha times _alpha.
    UInt getCornerColor(Float _alpha) const;
    /// The placement of the first picture when it is a sub-image of an atlas; false otherwise.
    Bool getAtlasPlacement(UInt _frame, sTexturePlacement& _placement) const;

    /// Stores a changed value and marks the records for a rebuild; an equal value changes nothing.
    template <class T> void assign(T& _field, const T& _value)
    {
        if (_field == _value)
            return;
        _field = _value;
        m_dirty = true;
    }

private:
    Float m_angle = 0.0f; // degrees
    Byte m_alphaRef = 255;
    Vector2 m_position{};
    Vector2 m_size{1.0f, 1.0f};
    Vector2 m_tile{};
    Bool m_inDrawList = false;
    ULong m_renderType = 0;
    sSprite m_sprite;
    std::vector<sSprite> m_sprites; // drawn instead of the sprite when MultiSprites is set
    sSprite m_secondSprite;         // the next frame, cross-faded, when DoubleAnimRender is set
    Float m_animPosition = 0.0f;
    std::vector<fPendingCallback> m_pending;
    Bool m_inverceX = false;
    Bool m_inverceY = false;
    Bool m_doubleAnimRender = false;
    Bool m_multiSprites = false;
    Bool m_dirty = true;
    DXColor m_color{1.0f, 1.0f, 1.0f, 1.0f};
    sElement m_element;
    Bool m_elementRendering = false;
    UInt m_primitiveType = 0;
    Float m_deep = 0.0f; // greater depths are drawn later, on top
    UInt m_userIndex = 0;

    // The mesh placement.
    Vector3 m_scale{1.0f, 1.0f, 1.0f};
    Float m_yaw = 0.0f; // radians
    Float m_pitch = 0.0f;
    Bool m_lightingEnable = false;
    Int m_lightTable = 0;
    DXColor m_ambientColor{1.0f, 1.0f, 1.0f, 1.0f};
    DXColor m_specularColor{1.0f, 1.0f, 1.0f, 1.0f};
    DXColor m_emissiveColor{1.0f, 1.0f, 1.0f, 1.0f};
    Float m_power = 0.0f;
    Bool m_isAniblend = false;
    Float m_animBlendTime = 0.15f; // seconds
    Float m_blendCountdown = 0.0f;
    sUnit m_unit;
    std::vector<UInt> m_keyCursors; // one per track of the animation; the unit points at it
};
} // namespace Engine
