/*
 * Builds the decorative layers that a layout node declares and draws a picture cut into nine
 * pieces. loadLayers and cBorder::loadXML call each other when a sliced background holds layers of
 * its own, and the depth check bounds that recursion. For drawing, makeSprites cuts the view's
 * rectangle and the picture's page with the same slices, swaps target places when mirrored, and
 * passes each piece through addPiece to addQuad. Those two read m_pageWidth, m_pageHeight and
 * m_onAtlas, which makeSprites must have set first.
 */
#include "engine/UI/Border.h"

#include "engine/base/Parse.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/MultilineTextBox.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/TextLine.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine
{
namespace
{
// A background layer is a frame picture only when it is sliced by at least one whole unit and has no
// frame grid.
cView* makeBackgroundLayer(cView* _owner, iXML* _node)
{
    UInt columns = 0, rows = 0;
    Vector2 topLeft{}, bottomRight{};
    readAttribute(_node, L"anim_columns", columns);
    readAttribute(_node, L"anim_rows", rows);
    readAttribute(_node, L"sliceTopLeft", topLeft);
    readAttribute(_node, L"sliceBottomRight", bottomRight);
    // A frame grid needs both counts and wins over any slices; 4 columns with 0 rows is no grid
    // and goes on to the slice test.
    if (columns != 0 && rows != 0)
        return new cPicture(_owner);
    // Truncation drops the fraction: a slice of 0.9 becomes 0 and does not count, while 1.0 or
    // -1.5 does. One such component is enough.
    const Bool sliced = std::trunc(topLeft.x) != 0.0f || std::trunc(topLeft.y) != 0.0f ||
                        std::trunc(bottomRight.x) != 0.0f || std::trunc(bottomRight.y) != 0.0f;
    if (sliced)
        return new cBorder(_owner);
    return new cPicture(_owner);
}
} // namespace

namespace
{
// A layer may hold layers of its own; a layout nesting them without end would build a tree no frame
// can walk.
void checkLayoutDepth(const cView* _owner, const iXML* _xml)
{
    UInt depth = 0;
    for (const cView* view = _owner; view; view = view->getParent())
        if (++depth >= UI::MAX_LAYOUT_DEPTH)
        {
            const cResourceManager* resources = cResourceManager::getInstance();
            const String file = resources ? resources->findDocumentOf(_xml) : String();
            throw cString("layers nested deeper than " + std::to_string(UI::MAX_LAYOUT_DEPTH) + " levels in \"" +
                          (file.empty() ? String("a layout") : file) + "\"");
        }
}
} // namespace

namespace UI
{
void loadLayers(cView* _owner, iXML* _xml, UI::VIEW_SET* _made)
{
    TRACE_BEGIN
    // Each child of a group makes one layer, loaded from that child.
    const auto eachChild = [&](const char* _group, auto _make)
    {
        iXML* group = nullptr;
        if (!_xml->get(_group, group) || !group)
            return;
        // All layers of a group share one owner, so one check covers them. An empty group adds no
        // level and is let through at any depth.
        if (group->getChildCount() != 0)
            checkLayoutDepth(_owner, _xml);
        iXML* node = nullptr;
        for (UInt i = 0; group->get(i, node); ++i)
        {
            // _make constructs the layer and also loads it, so if loading throws, the layer is not
            // recorded in _made.
            cView* layer = _make(node);
            if (_made)
                _made->insert(layer);
        }
    };
    eachChild("Background",
              [&](iXML* _node)
              {
                  cView* layer = makeBackgroundLayer(_owner, _node);
                  layer->loadXML(_node);
                  return layer;
              });
    eachChild("BackText",
              [&](iXML* _node)
              {
                  cView* line = new cTextLine(_owner);
                  line->loadXML(_node);
                  return line;
              });
    eachChild("BackMultitext",
              [&](iXML* _node)
              {
                  cView* text = new cMultilineText(_owner);
                  text->loadXML(_node);
                  return text;
              });
    eachChild("BackPyro",
              [&](iXML* _node)
              {
                  auto* effect = new cPyroEffect(_owner, "");
                  effect->loadXML(_node);
                  effect->start(0.0f, false, nullptr, nullptr);
                  return effect;
              });
    TRACE_END("void UI::loadLayers(cView* _owner, iXML* _xml, UI::VIEW_SET* _made)")
}
} // namespace UI

cBorder::cBorder(cView* _parent) : cPicture(_parent) {}

void cBorder::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cPicture::loadXML(_xml);
    UI::loadLayers(this, _xml);
    setMultiSprites(true);
    setDirty();
    readAttribute(_xml, L"sliceTopLeft", m_sliceTopLeft);
    readAttribute(_xml, L"sliceBottomRight", m_sliceBottomRight);
    readAttribute(_xml, L"outset", m_outset);
    readAttribute(_xml, L"tileTop", m_tileTop);
    readAttribute(_xml, L"tileLeft", m_tileLeft);
    readAttribute(_xml, L"tileRight", m_tileRight);
    readAttribute(_xml, L"tileBottom", m_tileBottom);
    readAttribute(_xml, L"tileMiddle", m_tileMiddle);
    TRACE_END("void cBorder::loadXML(iXML* _xml)")
}

void cBorder::makeSprites(std::vector<sSprite>& _sprites, UInt, Float _alpha)
{
    _sprites.clear();
    const Vector2& position = getPosition();
    const Vector2& size = getSize();
    const Float left = position.x - size.x * 0.5f;
    const Float top = position.y - size.y * 0.5f;
    // The outset widens only the target: a view 100 wide with an outset of 4 is drawn 108 wide,
    // and the middle column takes up the extra 8.
    const sRect outer{left - m_outset.x, top - m_outset.y, left + size.x + m_outset.x, top + size.y + m_outset.y};
    const Vector2 a = m_sliceTopLeft;
    const Vector2 b = m_sliceBottomRight;

    // The nine rectangles of a frame around r, in the order top-left, top, top-right, left, middle,
    // right, bottom-left, bottom, bottom-right.
    auto nine = [&](const sRect& _r)
    {
        // The cuts are measured inwards from both ends: for a span from 0 to 100 with slices 10
        // and 20 they lie at 0, 10, 80 and 100.
        const Float x[4] = {_r.left, _r.left + a.x, _r.right - b.x, _r.right};
        const Float y[4] = {_r.top, _r.top + a.y, _r.bottom - b.y, _r.bottom};
        std::array<sRect, 9> pieces;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                pieces[row * 3 + column] = {x[column], y[row], x[column + 1], y[row + 1]};
        return pieces;
    };
    // These values index the arrays that nine returns and must keep its row by row order: row 1,
    // column 2 is 1 * 3 + 2 = 5, RIGHT.
    enum
    {
        TOP_LEFT,
        TOP,
        TOP_RIGHT,
        LEFT,
        MIDDLE,
        RIGHT,
        BOTTOM_LEFT,
        BOTTOM,
        BOTTOM_RIGHT
    };
    std::array<sRect, 9> target = nine(outer);
    const Bool mirrorX = getInverceX(), mirrorY = getInverceY();
    // Only the target places swap, while source keeps its order. addQuad then flips the texture
    // inside each quad; without this swap the pieces would be mirrored one by one but stay on
    // their old sides.
    if (mirrorX && !mirrorY)
    {
        std::swap(target[TOP_LEFT], target[TOP_RIGHT]);
        std::swap(target[LEFT], target[RIGHT]);
        std::swap(target[BOTTOM_LEFT], target[BOTTOM_RIGHT]);
    }
    else if (mirrorY && !mirrorX)
    {
        std::swap(target[TOP_LEFT], target[BOTTOM_LEFT]);
        std::swap(target[TOP], target[BOTTOM]);
        std::swap(target[TOP_RIGHT], target[BOTTOM_RIGHT]);
    }
    else if (mirrorX && mirrorY)
    {
        std::swap(target[TOP_LEFT], target[BOTTOM_RIGHT]);
        std::swap(target[TOP_RIGHT], target[BOTTOM_LEFT]);
        std::swap(target[LEFT], target[RIGHT]);
        std::swap(target[TOP], target[BOTTOM]);
    }

    // Start from zero on each call, so a picture that is gone leaves no old page size behind and
    // addQuad writes zero texture coordinates.
    sRect page{0.0f, 0.0f, 0.0f, 0.0f};
    m_pageWidth = m_pageHeight = 0.0f;
    m_onAtlas = false;
    if (const iTextureInfo* picture = iTextureInfo::of(getFirstPicture()))
    {
        const sTexturePlacement placement = picture->getPlacement();
        page = {placement.left, placement.top, placement.right, placement.bottom};
        m_pageWidth = placement.page_width;
        m_pageHeight = placement.page_height;
        m_onAtlas = placement.on_page;
    }
    const std::array<sRect, 9> source = nine(page);

    const UInt color = getCornerColor(_alpha);
    struct sStep
    {
        int piece;
        Bool present;
        Bool tiled;
    };
    // A corner needs a size in at least one direction, an edge needs its thickness, and the middle
    // is always drawn. With all slices at 0 just the middle is left, and it covers the whole outer
    // rectangle.
    const sStep steps[] = {
        {TOP_LEFT, a.x > 0 || a.y > 0, false},   {TOP_RIGHT, b.x > 0 || a.y > 0, false},
        {TOP, a.y > 0, m_tileTop},               {BOTTOM_LEFT, a.x > 0 || b.y > 0, false},
        {LEFT, a.x > 0, m_tileLeft},             {BOTTOM_RIGHT, b.x > 0 || b.y > 0, false},
        {RIGHT, b.x > 0, m_tileRight},           {BOTTOM, b.y > 0, m_tileBottom},
        {MIDDLE, true, m_tileMiddle},
    };
    for (const sStep& step : steps)
        if (step.present)
            addPiece(_sprites, source[step.piece], target[step.piece], step.tiled, color);
}

void cBorder::addPiece(std::vector<sSprite>& _sprites, const sRect& _source, const sRect& _target, Bool _tiled,
                       UInt _color) const
{
    if (!_tiled)
    {
        addQuad(_sprites, _source, _target, _color);
        return;
    }
    // A whole image's source counts its right and bottom texels in, an atlas frame's ends one past them; a
    // last column or row that does not fit whole is cut at the edge and shows the matching part of the
    // texture.
    const Float inclusive = m_onAtlas ? 0.0f : 1.0f;
    // With no slices, a whole image 32 texels wide runs from 0 to 31 and needs the added 1 to give
    // 32, while an atlas frame runs from 0 to 32 and gives 32 as it is.
    const Float tileWidth = _source.right - _source.left + inclusive;
    const Float tileHeight = _source.bottom - _source.top + inclusive;
    // Whole and cut tiles: i = 0, 1, ... while i < the piece's width in tiles (likewise down).
    const auto count = [](Float _extent, Float _tile)
    {
        // A target of 100 over tiles of 32 gives 3.125, so 4 tiles, the last one cut. A positive
        // target over a zero tile gives infinity, which the limit below stops.
        const Double tiles = Double(_extent) / Double(_tile);
        return tiles > 0.0 ? std::ceil(tiles) : 0.0; // also 0 for NaN
    };
    const Double columns = count(_target.right - _target.left, tileWidth);
    const Double rows = count(_target.bottom - _target.top, tileHeight);
    // A tile count beyond what a screen can show is a broken layout, not a reason to allocate without end.
    constexpr Double MAX_TILES = 65536.0;
    // The product alone is not enough: with 0 rows it is 0 or NaN however many columns there are.
    // Checking each count as well also keeps the conversions to UInt in range.
    if (columns * rows > MAX_TILES || columns > MAX_TILES || rows > MAX_TILES)
        throw cString("A tiled piece of a frame picture needs more than 65536 tiles");
    for (UInt i = 0; i < UInt(columns); ++i)
        for (UInt j = 0; j < UInt(rows); ++j)
        {
            const Float x0 = _target.left + Float(i) * tileWidth;
            const Float y0 = _target.top + Float(j) * tileHeight;
            const Float x1 = std::min(x0 + tileWidth, _target.right);
            const Float y1 = std::min(y0 + tileHeight, _target.bottom);
            // The source is cut to the drawn size, one texel per unit: with 100 over 32, the last
            // tile spans 96 to 100 and takes 4 texels from the source's left.
            addQuad(_sprites, {_source.left, _source.top, _source.left + (x1 - x0), _source.top + (y1 - y0)},
                    {x0, y0, x1, y1}, _color);
        }
}

void cBorder::addQuad(std::vector<sSprite>& _sprites, const sRect& _source, const sRect& _target, UInt _color) const
{
    sSprite& sprite = _sprites.emplace_back();
    // For a whole image one texel wide or high, the divisor below would be 0; without a picture it
    // would be negative.
    if (m_pageWidth > 1.0f && m_pageHeight > 1.0f)
    {
        // A whole image runs from its first to its last texel; an atlas frame ends one past its last texel,
        // and dividing it by one less would reach into the neighbouring frame.
        const Float width = m_onAtlas ? m_pageWidth : m_pageWidth - 1.0f;
        const Float height = m_onAtlas ? m_pageHeight : m_pageHeight - 1.0f;
        sprite.tex_left = _source.left / width;
        sprite.tex_right = _source.right / width;
        sprite.tex_top = _source.top / height;
        sprite.tex_bottom = _source.bottom / height;
    }
    else
        sprite.tex_left = sprite.tex_right = sprite.tex_top = sprite.tex_bottom = 0.0f;
    if (getInverceX())
        std::swap(sprite.tex_left, sprite.tex_right);
    if (getInverceY())
        std::swap(sprite.tex_top, sprite.tex_bottom);
    const Vector2& centre = getPosition();
    const Float angle = getAngle();
    const Float xs[4] = {_target.left, _target.right, _target.left, _target.right};
    const Float ys[4] = {_target.top, _target.top, _target.bottom, _target.bottom};
    for (int i = 0; i < 4; ++i)
    {
        // Offsets are taken from the centre of the view, not of the piece, so a turned frame keeps
        // its pieces together.
        sprite.corners[i].position = UI::placeCorner(centre, angle, xs[i] - centre.x, ys[i] - centre.y);
        sprite.corners[i].color = _color;
    }
}
} // namespace Engine
