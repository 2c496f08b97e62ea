/*
 * Draws progress as a cropped picture or as a pie slice. The straight kind moves one edge of the
 * frame and its texture coordinate by the same share, so the picture is uncovered rather than
 * squeezed, and then sets the lid from the finished corners. The round kind turns its fraction
 * into a start and an end angle and fills a triangle fan between them, placing its edge pictures
 * in the same pass.
 */
#include "engine/UI/Progress.h"

#include "engine/base/Parse.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine
{
namespace
{
constexpr Float TWO_PI = 6.2831855f;
constexpr Float HALF_PI = TWO_PI / 4.0f;
constexpr UInt TRIANGLE_FAN = 6;
constexpr UInt MAX_SIDES = 4096;

// Returns null when the layout lacks the node; the callers then keep the part they already have.
// The new picture belongs to the owner's tree.
cPicture* loadPart(cView* _owner, iXML* _xml, const char* _name)
{
    iXML* node = nullptr;
    if (!_xml->get(_name, node) || !node)
        return nullptr;
    auto* picture = new cPicture(_owner);
    picture->loadXML(node);
    return picture;
}
} // namespace

cProgressFloat::cProgressFloat(cView* _parent) : cPicture(_parent) {}

void cProgressFloat::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cPicture::loadXML(_xml);
    readAttribute(_xml, L"ProgressMaxValue", maximum);
    readAttribute(_xml, L"ProgressCurrentValue", current);
    // This local always goes to setSide, so the member's initial 2 does not outlive a load unless
    // the layout asks for it.
    UInt side = 0;
    readAttribute(_xml, L"Side", side);
    setSide(side);
    if (cPicture* lid = loadPart(this, _xml, "Lid"))
        m_lid = lid;
    progressChanged();
    TRACE_END("void cProgressFloat::loadXML(iXML* _xml)")
}

// makeTransform returns early on a clean picture, so the dirty mark must come first; only then do
// the corners read below belong to the new values.
void cProgressFloat::progressChanged()
{
    setDirty();
    makeTransform();
    if (!m_lid || !isValid(m_lid) || m_side > 3)
        return;
    const sSprite& quad = getSprite();
    // The corners run top left, top right, bottom left, bottom right. On an upright picture the
    // lid lands in the middle of the moving edge.
    const Vector2& tl = quad.corners[0].position;
    const Vector2& tr = quad.corners[1].position;
    const Vector2& bl = quad.corners[2].position;
    const Vector2& br = quad.corners[3].position;
    switch (m_side)
    {
    case 0:
        m_lid->setPositionXY(tl.x, (tl.y + bl.y) * 0.5f);
        break;
    case 1:
        m_lid->setPositionXY(tr.x, (tr.y + br.y) * 0.5f);
        break;
    case 2:
        m_lid->setPositionXY((tl.x + tr.x) * 0.5f, tl.y);
        break;
    default:
        m_lid->setPositionXY((bl.x + br.x) * 0.5f, bl.y);
        break;
    }
}

void cProgressFloat::makeTransform()
{
    if (!isDirty())
        return;
    normalizeAnimPosition();
    UI::sFrameGeometry g = getFrameGeometry(getAnimFrame(), false, {false});
    clearDirty();

    // The clamped value is written back, so the owner reads the limited one afterwards: 120 of 100
    // becomes 100.
    current = std::min(current, maximum);
    if (current < 0.0f)
        current = 0.0f;
    // An empty scale shows nothing rather than 0 / 0.
    const Float r = maximum > 0.0f ? std::clamp(current / maximum, 0.0f, 1.0f) : 0.0f;
    // The hidden share. With 25 of 100 it is 0.75: for side 2 and a height of 200 the top edge
    // moves down by 150 and v_top by 0.75 of dv, leaving the lowest quarter.
    const Float u = 1.0f - r;
    const Float width = g.x1 - g.x0;
    const Float height = g.y1 - g.y0;
    switch (m_side)
    {
    case 0:
        g.x0 += u * width;
        g.u_left += u * g.du;
        break;
    case 1:
        g.x1 -= u * width;
        g.u_right -= u * g.du;
        break;
    case 2:
        g.y0 += u * height;
        g.v_top += u * g.dv;
        break;
    case 3:
        g.y1 -= u * height;
        g.v_bottom -= u * g.dv;
        break;
    default:
        break;
    }
    placeSprite(g, 1.0f);
}

cProgressRadial::cProgressRadial(cView* _parent) : cControl(_parent)
{
    setElementRendering(true);
    setPrimitiveType(TRIANGLE_FAN);
}

void cProgressRadial::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cControl::loadXML(_xml);
    readAttribute(_xml, L"angle_offset", m_angleOffset);
    readAttribute(_xml, L"clockwise", m_clockwise);
    readAttribute(_xml, L"increase", m_increase);
    readAttribute(_xml, L"sides", m_sides);
    // Every side is a vertex of the fan: a layout may not ask for more than a frame can draw.
    if (m_sides > MAX_SIDES)
        throw cString("The layout key \"sides\" must not exceed " + std::to_string(MAX_SIDES));
    if (cPicture* part = loadPart(this, _xml, "ShadowBegin"))
        ShadowBegin = part;
    if (cPicture* part = loadPart(this, _xml, "ShadowEnd"))
        ShadowEnd = part;
    if (cPicture* part = loadPart(this, _xml, "CornerBegin"))
        CornerBegin = part;
    if (cPicture* part = loadPart(this, _xml, "CornerEnd"))
        CornerEnd = part;
    setDirty();
    TRACE_END("void cProgressRadial::loadXML(iXML* _xml)")
}

// Keeps the pie's depth between its shadows and its corners, one step from each.
void cProgressRadial::setDeep(Float _deep)
{
    cControl::setDeep(_deep);
    for (cPicture* shadow : {ShadowBegin, ShadowEnd})
        if (shadow && isValid(shadow))
            shadow->setDeep(_deep - 1.0f);
    for (cPicture* corner : {CornerBegin, CornerEnd})
        if (corner && isValid(corner))
            corner->setDeep(_deep + 1.0f);
}

void cProgressRadial::makeElement(sElement& _element, UInt, Float)
{
    // The setters take any value, so the limits are applied here, before the division by the
    // number of sides.
    if (m_sides < 3)
        m_sides = 3;
    m_progress = std::clamp(m_progress, 0.0f, 1.0f);
    // Without m_increase the slice shrinks as progress grows: a progress of 0.25 shows three
    // quarters.
    const Float shown = m_increase ? m_progress : 1.0f - m_progress;
    _element.vertices.clear();

    const Vector2& centre = getPosition();
    const Float step = TWO_PI / static_cast<Float>(m_sides);
    const Float radius = getSize().x * 0.5f;
    const Float edgeDistance = getSize().x * 0.25f;
    const Float offset = m_angleOffset * RADIANS_PER_DEGREE;
    // Start never exceeds end, in either direction, so the loop below can always step upwards.
    // With offset 0 and a quarter shown, clockwise runs from 0 to 90 degrees and counterclockwise
    // from -90 to 0.
    const Float start = m_clockwise ? offset : offset - TWO_PI * shown;
    const Float end = m_clockwise ? offset + TWO_PI * shown : offset;

    // A quarter of the width is half the radius, so each picture sits at the middle of its
    // straight edge. The angle passed in has 0 pointing right, hence the quarter turn taken off by
    // the callers.
    auto placeEdge = [&](cPicture* _picture, Float _t)
    {
        if (!_picture || !isValid(_picture))
            return;
        _picture->setAngle(-_t * DEGREES_PER_RADIAN);
        _picture->setPosition({centre.x + edgeDistance * std::cos(_t), centre.y + edgeDistance * std::sin(_t)});
    };
    placeEdge(ShadowBegin, start - HALF_PI);
    placeEdge(CornerBegin, start - HALF_PI);
    placeEdge(ShadowEnd, end - HALF_PI);
    placeEdge(CornerEnd, end - HALF_PI);

    const UI::sFrameGeometry g = getFrameGeometry(getAnimFrame(), false, {false});
    const Float du = g.u_right - g.u_left;
    const Float dv = g.v_bottom - g.v_top;
    constexpr UInt WHITE = 0xFFFFFFFF;
    // The first vertex is the hub shared by all triangles of the fan; it takes the middle of the
    // texture frame.
    _element.vertices.push_back({centre.x, centre.y, WHITE, g.u_left + du * 0.5f, g.v_top + dv * 0.5f});
    auto rim = [&](Float _a)
    {
        const Float t = _a - HALF_PI;
        const Float c = std::cos(t), s = std::sin(t);
        // Cosine and sine are mapped from -1..1 to 0..1 across the frame. Straight up gives c = 0
        // and s = -1, the middle of the frame's top edge.
        _element.vertices.push_back({centre.x + radius * c, centre.y + radius * s, WHITE,
                                     g.u_left + du * (1.0f + c) * 0.5f, g.v_top + dv * (1.0f + s) * 0.5f});
    };
    rim(start);
    // The sides divide a full circle: with 16 of them a quarter takes 4 steps. The last step is
    // cut to land on the end angle, and the tolerance stops rounding from adding a sliver. With
    // nothing shown, only the hub and one rim point remain, which make no triangle.
    for (Float a = start; a < end - 0.001f;)
    {
        a = std::min(a + step, end);
        rim(a);
    }
}
} // namespace Engine
