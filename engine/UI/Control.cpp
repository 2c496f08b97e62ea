/*
 * Keeps where a control stands and how it looks, and turns that into coloured, textured corners
 * for drawing. Setters and animation steps change fields and raise m_dirty; the sprite and element
 * getters call makeTransform, which rebuilds the cached result only when that flag is up. A
 * rebuild settles the animation position, picks a frame, takes its geometry from an atlas or a
 * frame grid, and places the corners around the centre. Showing and hiding put the control into
 * the draw list and take it out. Changes of position, depth and render type also pass down to the
 * child controls.
 */
#include "engine/UI/Control.h"

#include "engine/base/Parse.h"
#include "engine/base/Trace.h"
#include "engine/files/Resource.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceInfo.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Engine
{
namespace UI
{
// Corners come back relative to the control's centre and unrotated. With an atlas placement, the
// columns, rows, frame and repeat are ignored, because the placement already describes one frame.
sFrameGeometry frameGeometry(const sTexturePlacement* _atlas, const Vector2& _size, UInt _columns, UInt _rows,
                             UInt _frame, const Vector2& _repeat, Bool _inverceX, Bool _inverceY,
                             const sFrameRules& _rules)
{
    sFrameGeometry g;
    g.x0 = -_size.x * 0.5f;
    g.x1 = _size.x * 0.5f;
    g.y0 = -_size.y * 0.5f;
    g.y1 = _size.y * 0.5f;
    if (_atlas)
    {
        const Float pageWidth = _atlas->page_width;
        const Float pageHeight = _atlas->page_height;
        g.u_left = _atlas->left / pageWidth;
        g.v_top = _atlas->top / pageHeight;
        g.u_right = _atlas->right / pageWidth;
        g.v_bottom = _atlas->bottom / pageHeight;
        // du and dv are taken from the placement itself, so they keep their sign when the edges
        // are swapped for mirroring.
        g.du = (_atlas->right - _atlas->left) / pageWidth;
        g.dv = (_atlas->bottom - _atlas->top) / pageHeight;
        Float left = _atlas->margin_left, right = _atlas->margin_right;
        Float top = _atlas->margin_top, bottom = _atlas->margin_bottom;
        if (_inverceX)
        {
            std::swap(g.u_left, g.u_right);
            // A mirrored picture has its trimmed left border on the right, so the margins follow
            // the swap when the rules ask for it; otherwise the picture flips inside its
            // unmirrored place.
            if (_rules.mirror_margins)
                std::swap(left, right);
        }
        if (_inverceY)
        {
            std::swap(g.v_top, g.v_bottom);
            if (_rules.mirror_margins)
                std::swap(top, bottom);
        }
        // A picture trimmed by the atlas keeps its place inside the untrimmed box.
        if (_atlas->source_width > 0.0f)
        {
            // Margins are in source pixels and are scaled to the control's size. Width 100, source
            // width 50 and margins 10 and 5 move the edges from -50 and 50 to -30 and 40.
            g.x0 += _size.x / _atlas->source_width * left;
            g.x1 -= _size.x / _atlas->source_width * right;
        }
        if (_atlas->source_height > 0.0f)
        {
            g.y0 += _size.y / _atlas->source_height * top;
            g.y1 -= _size.y / _atlas->source_height * bottom;
        }
        return g;
    }
    // Counts of zero become one, since both are divisors below.
    const UInt columns = std::max<UInt>(_columns, 1);
    const UInt rows = std::max<UInt>(_rows, 1);
    g.du = _repeat.x / static_cast<Float>(columns);
    g.dv = _repeat.y / static_cast<Float>(rows);
    // Frames run along a row, then down. In a 4 by 2 grid without repeat, frame 5 is column 1, row
    // 1: u from 0.25 to 0.5, v from 0.5 to 1.
    const UInt column = _frame % columns;
    const UInt row = _frame / columns;
    g.u_left = static_cast<Float>(column) * g.du;
    g.u_right = g.u_left + g.du;
    g.v_top = static_cast<Float>(row) * g.dv;
    g.v_bottom = g.v_top + g.dv;
    if (_inverceX)
        std::swap(g.u_left, g.u_right);
    if (_inverceY)
        std::swap(g.v_top, g.v_bottom);
    return g;
}

// Turns an offset around the centre: at 90 degrees (10, 0) becomes (0, -10). cControl::pointInRect
// applies the inverse turn, so the two must change together.
Vector2 placeCorner(const Vector2& _centre, Float _degrees, Float _x, Float _y)
{
    if (_degrees == 0.0f)
        return {_centre.x + _x, _centre.y + _y};
    const Float a = _degrees * RADIANS_PER_DEGREE;
    const Float c = std::cos(a), s = std::sin(a);
    return {_centre.x + _x * c + _y * s, _centre.y - _x * s + _y * c};
}
} // namespace UI

namespace
{
// Children are controls; anything else under a control has no placement to move.
template <class F> void forEachControlChild(cView* _view, F _operation)
{
    // Walks a copy of the list, so the operation may change the children. Validity is tested
    // before the cast, which has to read the object.
    for (cView* child : UI::VIEW_LIST(_view->getChildren().begin(), _view->getChildren().end()))
        if (cView::isValid(child))
            if (auto* control = dynamic_cast<cControl*>(child))
                _operation(control);
}
} // namespace

cControl::cControl(cView* _parent) : cView(_parent) {}

// The draw list flag, the queued callbacks and the built sprites are not taken from the source, as
// they belong to that one object.
cControl::cControl(const cControl& _source)
    : cView(_source), cState(_source), m_angle(_source.m_angle), m_alphaRef(_source.m_alphaRef),
      m_position(_source.m_position), m_size(_source.m_size), m_tile(_source.m_tile),
      m_renderType(_source.m_renderType), m_animPosition(_source.m_animPosition), m_inverceX(_source.m_inverceX),
      m_inverceY(_source.m_inverceY), m_doubleAnimRender(_source.m_doubleAnimRender),
      m_multiSprites(_source.m_multiSprites), m_color(_source.m_color), m_elementRendering(_source.m_elementRendering),
      m_primitiveType(_source.m_primitiveType), m_deep(_source.m_deep), m_userIndex(_source.m_userIndex),
      m_scale(_source.m_scale), m_yaw(_source.m_yaw), m_pitch(_source.m_pitch),
      m_lightingEnable(_source.m_lightingEnable), m_lightTable(_source.m_lightTable),
      m_ambientColor(_source.m_ambientColor), m_specularColor(_source.m_specularColor),
      m_emissiveColor(_source.m_emissiveColor), m_power(_source.m_power), m_isAniblend(_source.m_isAniblend),
      m_animBlendTime(_source.m_animBlendTime)
{
}

// Takes over less than the copy constructor: the cView part is not assigned, and of the colour
// only the alpha is copied. Depth goes through setDeep, so the children keep their distance to
// this control.
cControl& cControl::operator=(const cControl& _source)
{
    if (this == &_source)
        return *this;
    cState::operator=(_source);
    m_angle = _source.m_angle;
    m_color.a = _source.m_color.a;
    m_position = _source.m_position;
    m_size = _source.m_size;
    m_renderType = _source.m_renderType;
    m_animPosition = _source.m_animPosition;
    m_inverceX = _source.m_inverceX;
    m_inverceY = _source.m_inverceY;
    m_pitch = _source.m_pitch;
    m_yaw = _source.m_yaw;
    m_scale = _source.m_scale;
    m_lightingEnable = _source.m_lightingEnable;
    m_lightTable = _source.m_lightTable;
    m_ambientColor = _source.m_ambientColor;
    m_specularColor = _source.m_specularColor;
    m_emissiveColor = _source.m_emissiveColor;
    m_power = _source.m_power;
    setDeep(_source.m_deep);
    m_dirty = true;
    return *this;
}

cControl::~cControl() noexcept(false)
{
    TRACE_BEGIN
    if (m_inDrawList)
        UI::removeFromDraw(this);
    cView::hid();
    TRACE_END_UNLESS_UNWINDING("cControl::~cControl()")
}

// The flag keeps a control that is shown twice from being listed twice.
void cControl::showed()
{
    if (!m_inDrawList)
        UI::addToDraw(this);
    cView::showed();
}

void cControl::hid()
{
    if (m_inDrawList)
        UI::removeFromDraw(this);
    cView::hid();
}

void cControl::parentTransparenty()
{
    // Corner colours include the root alpha, so sprites built before a parent's transparency
    // changed are stale.
    m_dirty = true;
    cView::parentTransparenty();
}

void cControl::process()
{
    if (m_isAniblend)
        stepAnimBlend();
    // Sees the end only while the position lies beyond the range. makeTransform clamps a position
    // that does not loop, so this check has to come after the animation step and before a sprite
    // getter.
    if (m_animPosition > anim_length && !anim_loop)
        onAnimationEnd();
    else if (m_animPosition < 0.0f && anim_inverce && !anim_loop)
        onAnimationEnd();
}

void cControl::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cView::loadXML(_xml);
    Float deep = 0.0f;
    readAttribute(_xml, L"deep", deep);
    // Depth and position are read into locals and applied by the setters, so that existing
    // children shift along.
    setDeep(deep);
    Vector2 position = m_position;
    readAttribute(_xml, L"position", position);
    setPosition(position);
    readAttribute(_xml, L"size", m_size);
    readAttribute(_xml, L"angle", m_angle);
    readAttribute(_xml, L"tile", m_tile);
    m_animPosition = 0.0f;
    readAttribute(_xml, L"anim_position", m_animPosition);
    readAttribute(_xml, L"color", m_color);
    // Read after the colour, so a separate alpha wins over the one inside it.
    readAttribute(_xml, L"alpha", m_color.a);
    UInt alphaRef = 0;
    readAttribute(_xml, L"AlphaRef", alphaRef);
    // Only the low eight bits are kept: 300 becomes 44.
    m_alphaRef = static_cast<Byte>(alphaRef & 0xFF);
    readAttribute(_xml, L"RenderType", m_renderType);
    // Has to follow the reading of RenderType, which would overwrite the added bit. Tiling needs
    // both sides positive.
    if (m_tile.x > 0.0f && m_tile.y > 0.0f)
        m_renderType |= 0x200;
    readAttribute(_xml, L"InverceX", m_inverceX);
    readAttribute(_xml, L"InverceY", m_inverceY);
    readAttribute(_xml, L"DoubleAnimRender", m_doubleAnimRender);
    readAttribute(_xml, L"MultiSprites", m_multiSprites);
    loadUnitXML(_xml);
    cState::loadXML(_xml);
    m_dirty = true;
    TRACE_END("void cControl::loadXML(iXML* _xml)")
}

void cControl::setPosition(const Vector2& _position)
{
    // Children hold absolute positions, so they move by the same difference, and their own
    // children in turn. A move from (10, 10) to (15, 10) takes a child from (12, 20) to (17, 20).
    const Vector2 difference = _position - m_position;
    forEachControlChild(this, [&](cControl* _child) { _child->setPosition(_child->m_position + difference); });
    m_position = _position;
    m_dirty = true;
}

void cControl::setDeep(Float _deep)
{
    const Float difference = _deep - m_deep;
    forEachControlChild(this, [&](cControl* _child) { _child->setDeep(_child->m_deep + difference); });
    m_deep = _deep;
    m_dirty = true;
}

void cControl::addRenderType(ULong _bits)
{
    m_renderType |= _bits;
    forEachControlChild(this, [&](cControl* _child) { _child->addRenderType(_bits); });
}

// Clears the bits in the whole subtree, also where a child had them before addRenderType was
// called on the parent.
void cControl::removeRenderType(ULong _bits)
{
    m_renderType &= ~_bits;
    forEachControlChild(this, [&](cControl* _child) { _child->removeRenderType(_bits); });
}

UInt cControl::getAnimFrame() const
{
    if (frames_count == 0)
        return 0;
    // The end belongs to the last frame; the formula below would give frames_count there. This
    // test and the next also keep a zero length out of the division. With length 2 and 8 frames,
    // position 0.5 gives frame 2.
    if (m_animPosition >= anim_length)
        return frames_count - 1;
    if (m_animPosition <= 0.0f)
        return 0;
    return static_cast<UInt>(m_animPosition / anim_length * static_cast<Float>(frames_count));
}

void cControl::setAnimFrame(UInt _frame)
{
    // A frame already showing keeps its position, so repeated calls do not throw the animation
    // back to the frame's start.
    if (getAnimFrame() == _frame || frames_count == 0)
        return;
    const Float position = static_cast<Float>(_frame) * anim_length / static_cast<Float>(frames_count);
    // A frame number past the end lands on anim_length and so on the last frame. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp requires.
    m_animPosition = std::clamp(position, 0.0f, std::max(anim_length, 0.0f));
    m_dirty = true;
}

void cControl::addAnimPosition(Float _step)
{
    // The position may leave the range here; process needs to see the overshoot, and the next
    // rebuild wraps or clamps it.
    m_animPosition += _step;
    m_dirty = true;
}

Bool cControl::pointInRect(const Vector2& _point)
{
    // Turns the point back into the control's unrotated frame, then compares it with half the size
    // on each side. Points on the edge count as inside.
    const Vector2 d = _point - m_position;
    Float x = d.x, y = d.y;
    if (m_angle != 0.0f)
    {
        const Float a = m_angle * RADIANS_PER_DEGREE;
        x = d.x * std::cos(a) - d.y * std::sin(a);
        y = d.x * std::sin(a) + d.y * std::cos(a);
    }
    return -m_size.x * 0.5f <= x && x <= m_size.x * 0.5f && -m_size.y * 0.5f <= y && y <= m_size.y * 0.5f;
}

const sSprite& cControl::getSprite()
{
    makeTransform();
    // Double rendering fills m_sprite and not the list, so an empty list falls back to the single
    // sprite.
    if (m_multiSprites && !m_sprites.empty())
        return m_sprites.front();
    return m_sprite;
}

const sSprite& cControl::getSecondSprite()
{
    makeTransform();
    return m_secondSprite;
}

const std::vector<sSprite>& cControl::getSprites()
{
    makeTransform();
    return m_sprites;
}

const sElement& cControl::getElement()
{
    makeTransform();
    return m_element;
}

void cControl::addPendingCallback(fPendingCallback _callback)
{
    // Null is dropped here because runPendingCallbacks calls its entries without a test.
    // Duplicates are kept; hasPendingCallback lets a caller check first.
    if (_callback)
        m_pending.push_back(_callback);
}

Bool cControl::hasPendingCallback(fPendingCallback _callback) const
{
    return std::find(m_pending.begin(), m_pending.end(), _callback) != m_pending.end();
}

void cControl::runPendingCallbacks()
{
    // A callback may queue another or delete the control: walk a copy and stop when the control dies.
    const std::vector<fPendingCallback> due = m_pending;
    std::vector<fPendingCallback> kept;
    for (fPendingCallback callback : due)
    {
        const Bool done = callback(this);
        // After the control has died only locals may be touched, so this leaves without writing
        // m_pending.
        if (!isValid(this))
            return;
        if (!done)
            kept.push_back(callback);
    }
    // Entries queued by the callbacks themselves follow the ones that stay.
    kept.insert(kept.end(), m_pending.begin() + static_cast<std::ptrdiff_t>(due.size()), m_pending.end());
    m_pending.swap(kept);
}

void cControl::normalizeAnimPosition()
{
    if (anim_length <= 0.0f)
    {
        // No length to wrap in: every position shows the last frame, and none may become NaN.
        if (!std::isfinite(m_animPosition) || m_animPosition < 0.0f)
            m_animPosition = 0.0f;
        return;
    }
    if (m_animPosition > anim_length)
    {
        // With length 2, a looping position of 5 wraps to 1. A position equal to the length is
        // left alone and shows the last frame.
        const Float n = std::trunc(m_animPosition / anim_length);
        m_animPosition = anim_loop ? m_animPosition - n * anim_length : anim_length;
    }
    else if (m_animPosition < 0.0f)
    {
        const Float n = std::trunc(m_animPosition / anim_length);
        // One more length is added than was truncated, which brings the result above zero: with
        // length 2, -0.5 becomes 1.5 and -5 becomes 1.
        m_animPosition = anim_loop ? m_animPosition - (n - 1.0f) * anim_length : 0.0f;
    }
}

void cControl::makeTransform()
{
    if (!m_dirty)
        return;
    // Comes before the frame is chosen, so that a looping position is wrapped and not taken for
    // the last frame.
    normalizeAnimPosition();
    const UInt frame = getAnimFrame();
    const UInt first = frames_offset + frame;
    if (m_elementRendering)
        makeElement(m_element, first, 1.0f);
    else if (!m_doubleAnimRender)
    {
        if (m_multiSprites)
            makeSprites(m_sprites, first, 1.0f);
        else
            makeSprite(m_sprite, first, 1.0f);
    }
    else
    {
        const UInt count = std::max<UInt>(frames_count, 1);
        const Float span = anim_length / static_cast<Float>(count);
        // t is the part of the current frame already passed. The old frame stays opaque until t is
        // 0.5 and then fades, while the new one is opaque from 0.5 on: t = 0.2 gives alphas 1 and
        // 0.4, t = 0.75 gives 0.5 and 1.
        const Float t = span > 0.0f ? (m_animPosition - static_cast<Float>(frame) * span) / span : 0.0f;
        makeSprite(m_sprite, first, std::min(2.0f * (1.0f - t), 1.0f));
        UInt next = frame + 1;
        // After the last frame a loop blends into frame 0; otherwise the last frame blends with
        // itself.
        if (next >= count)
            next = anim_loop ? next % count : count - 1;
        makeSprite(m_secondSprite, frames_offset + next, std::min(2.0f * t, 1.0f));
    }
    m_dirty = false;
}

Bool cControl::getAtlasPlacement(UInt _frame, sTexturePlacement& _placement) const
{
    // The first picture decides for all frames whether an atlas is used; a frame without texture
    // info of its own borrows the first one's placement. On false, _placement is left untouched.
    const iTextureInfo* first = iTextureInfo::of(getFirstPicture());
    if (!first || !first->getPlacement().on_page)
        return false;
    const iTextureInfo* picture = iTextureInfo::of(getPicture(_frame));
    _placement = picture ? picture->getPlacement() : first->getPlacement();
    return true;
}

UI::sFrameGeometry cControl::getFrameGeometry(UInt _frame, Bool _tiled, const UI::sFrameRules& _rules) const
{
    sTexturePlacement placement;
    const Bool onAtlas = getAtlasPlacement(_frame, placement);
    Vector2 repeat(1.0f, 1.0f);
    if (_tiled && m_tile.x > 0.0f && m_tile.y > 0.0f)
        repeat = Vector2(m_size.x / m_tile.x, m_size.y / m_tile.y);
    // The repeat has effect only without an atlas: size 300 by 100 with tile 100 by 50 repeats the
    // picture 3 times across and 2 down.
    return UI::frameGeometry(onAtlas ? &placement : nullptr, m_size, anim_columns, anim_rows, _frame, repeat,
                             m_inverceX, m_inverceY, _rules);
}

UInt cControl::getCornerColor(Float _alpha) const
{
    DXColor color = m_color;
    // The three alphas multiply: own 0.5, root 0.5 and a full blend give 0.25.
    color.a = m_color.a * getRootAlpha() * _alpha;
    return color.toARGB();
}

void cControl::makeSprite(sSprite& _sprite, UInt _frame, Float _alpha)
{
    fillSprite(_sprite, getFrameGeometry(_frame, true), _alpha);
}

void cControl::fillSprite(sSprite& _sprite, const UI::sFrameGeometry& g, Float _alpha) const
{
    _sprite.tex_left = g.u_left;
    _sprite.tex_top = g.v_top;
    _sprite.tex_right = g.u_right;
    _sprite.tex_bottom = g.v_bottom;
    // Corners go in Z order: left and right at y0, then left and right at y1. Only positions are
    // rotated; the texture rectangle stays as it is.
    _sprite.corners[0].position = UI::placeCorner(m_position, m_angle, g.x0, g.y0);
    _sprite.corners[1].position = UI::placeCorner(m_position, m_angle, g.x1, g.y0);
    _sprite.corners[2].position = UI::placeCorner(m_position, m_angle, g.x0, g.y1);
    _sprite.corners[3].position = UI::placeCorner(m_position, m_angle, g.x1, g.y1);
    const UInt color = getCornerColor(_alpha);
    for (sCorner& corner : _sprite.corners)
        corner.color = color;
}

void cControl::makeSprites(std::vector<sSprite>& _sprites, UInt _frame, Float _alpha)
{
    // One entry must exist before front() is used.
    _sprites.resize(1);
    makeSprite(_sprites.front(), _frame, _alpha);
}

// Orders by rising depth. At equal depth, controls without a picture come first, and the sequence
// settles what is left. A control compared with itself gives false, as a sort requires.
Bool cControl::compareByDeep(const cControl* _first, const cControl* _second)
{
    if (_first->m_deep != _second->m_deep)
        return _first->m_deep < _second->m_deep;
    // Controls that share a texture stay side by side, so that the device draws them in one batch;
    // textures are ordered by when they were loaded, which repeats from run to run.
    const iResource* firstPicture = _first->getFirstPicture();
    const iResource* secondPicture = _second->getFirstPicture();
    if (firstPicture != secondPicture)
    {
        if (!firstPicture || !secondPicture)
            return !firstPicture;
        return firstPicture->getSerial() < secondPicture->getSerial();
    }
    return _first->getSequence() < _second->getSequence();
}
} // namespace Engine
