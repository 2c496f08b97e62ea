/*
 * Lays out one line of text as glyph places, turns those into textured quads, and prepares and
 * wraps strings beforehand. The setters only mark the layout as due; update() then rebuilds the
 * glyphs, width and height, and has to run before appendQuads(), which reads them as they stand.
 * measure() walks a text the same way without storing anything. wrapLine() knows no font: it asks
 * a measuring function about spans of the piece, a question cTextMeasure answers from running
 * totals.
 */
#include "engine/UI/TextLayout.h"

#include "engine/UI/Font.h"
#include "engine/files/StringManager.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
void cTextLayout::setText(const WString& _text)
{
    if (_text == m_text)
        return;
    m_text = _text;
    m_due = true;
}

void cTextLayout::setFont(const cFont* _font, Float _imageWidth, Float _imageHeight)
{
    // Fonts are compared by address, so a font whose glyphs change in place does not make the
    // layout due.
    if (_font == m_font && _imageWidth == m_imageWidth && _imageHeight == m_imageHeight)
        return;
    m_font = _font;
    m_imageWidth = _imageWidth;
    m_imageHeight = _imageHeight;
    m_due = true;
}

void cTextLayout::setStyle(const sTextStyle& _style)
{
    if (_style == m_style)
        return;
    m_style = _style;
    m_due = true;
}

Bool cTextLayout::update()
{
    if (!m_due)
        return false;
    m_glyphs.clear();
    // run() only ever raises the height, so it has to start from 0.
    m_height = 0.0f;
    m_width = run(m_text, &m_glyphs, &m_height);
    m_due = false;
    return true;
}

Float cTextLayout::measure(const WString& _text) const
{
    return run(_text, nullptr, nullptr);
}

// Gaps between letters are left out, because they depend on the neighbours; _counted tells the
// caller whether this character takes part in them. A character the font lacks has no width but
// still counts, as it does in run().
Float cTextLayout::widthOf(wchar_t _c, Bool& _counted) const
{
    _counted = false;
    if (_c == 10 || _c == 13)
        return 0.0f;
    if (_c == 32 || _c == 160 || (_c == 9 && m_style.tabIsSpace))
        return m_style.multiplier * m_style.spaceWidth * m_style.intersymbol;
    _counted = true;
    const cFont::COORD* glyph = m_font ? m_font->getCharCoord(_c) : nullptr;
    return glyph ? m_imageWidth * glyph->advance * m_style.intersymbol * m_style.multiplier : 0.0f;
}

// The pen stays unscaled, as appendQuads() applies the multiplier to it, while the width and glyph
// sizes are already scaled. Two glyphs of advance 16 with letter distance 2 and multiplier 2 get
// pens 8 and 26, and the width is 2 * 32 + 1 * 4 = 68.
Float cTextLayout::run(const WString& _text, std::vector<sGlyphPlace>* _glyphs, Float* _height) const
{
    const sTextStyle& s = m_style;
    const Float m = s.multiplier;
    Float pen = 0.0f;
    Float width = 0.0f;
    UInt counted = 0;
    for (std::size_t i = 0; i < _text.size(); ++i)
    {
        const wchar_t c = _text[i];
        if (c == 10 || c == 13)
            continue;
        if (c == 32 || c == 160 || (c == 9 && s.tabIsSpace))
        {
            pen += s.spaceWidth;
            width += m * s.spaceWidth * s.intersymbol;
            continue;
        }
        if (const cFont::COORD* glyph = m_font ? m_font->getCharCoord(c) : nullptr)
        {
            const Float advance = m_imageWidth * glyph->advance * s.intersymbol;
            // Half the advance goes before the glyph and half after it, so the stored pen is its
            // centre.
            pen += advance / 2.0f;
            if (_glyphs)
            {
                sGlyphPlace place;
                place.pen = pen;
                place.size = {(glyph->right - glyph->left) * m_imageWidth * m,
                              (glyph->upper - glyph->lower) * m_imageHeight * m};
                place.tex_left = glyph->left;
                place.tex_top = 1.0f - glyph->upper;
                place.tex_right = glyph->right;
                place.tex_bottom = 1.0f - glyph->lower;
                // Spaces and missing glyphs leave no place behind, so a place's position in the
                // list does not tell its character.
                place.index = UInt(i);
                _glyphs->push_back(place);
            }
            if (_height)
                *_height = std::max(*_height, std::fabs((glyph->upper - glyph->lower) * m_imageHeight * m));
            pen += advance / 2.0f;
            width += advance * m;
        }
        pen += s.letterDistance;
        ++counted;
    }
    // Gaps lie between counted characters, one fewer than their number; the check also keeps the
    // unsigned subtraction from wrapping at 0.
    if (counted > 0)
        width += Float(counted - 1) * s.letterDistance * m;
    return width;
}

// A width of 80 shifts by -40 for alignment 0 and by -80 for 2; other values leave the line
// starting at the origin.
Float cTextLayout::alignShift(Int _align, Float _width)
{
    if (_align == 0)
        return -_width / 2.0f;
    if (_align == 2)
        return -_width;
    return 0.0f;
}

void cTextLayout::appendQuads(std::vector<sSprite>& _out, const sQuadPlacement& _placement) const
{
    _out.reserve(_out.size() + m_text.size());
    // The caller's list may already hold quads; the final pass starts here so that it moves only
    // the new ones.
    const std::size_t first = _out.size();
    const Float m = m_style.multiplier;
    const Float r = _placement.arc_radius;
    const Bool arc = r != 0.0f && _placement.arc_length != 0.0f;
    for (const sGlyphPlace& glyph : m_glyphs)
    {
        Vector2 centre{_placement.origin.x + m * glyph.pen, _placement.origin.y};
        Float cosT = 1.0f;
        Float sinT = 0.0f;
        if (arc)
        {
            // The distance is measured from the middle of the arc, so a glyph there stays upright
            // at the origin. With length 100 and radius 100, a glyph at pen 0 has d = 50 and theta
            // = 0.5, which puts it about 47.9 to the left and adds 12.2 to y.
            const Float d = _placement.arc_length / 2.0f - m * glyph.pen;
            const Float theta = d / r; // radians
            cosT = std::cos(theta);
            sinT = std::sin(theta);
            centre = {_placement.origin.x - r * sinT, _placement.origin.y + r - r * cosT};
        }
        const Float hw = glyph.size.x / 2.0f;
        const Float hh = glyph.size.y / 2.0f;
        // Corners 1 and 2 are opposite each other; the text button averages their heights to find
        // a glyph's centre, so this order matters there.
        const Vector2 offsets[4] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
        sSprite& quad = _out.emplace_back();
        for (int k = 0; k < 4; ++k)
        {
            const Vector2 o = offsets[k];
            quad.corners[k].position = {centre.x + o.x * cosT + o.y * sinT, centre.y - o.x * sinT + o.y * cosT};
            quad.corners[k].color = _placement.color;
        }
        quad.tex_left = glyph.tex_left;
        quad.tex_top = glyph.tex_top;
        quad.tex_right = glyph.tex_right;
        quad.tex_bottom = glyph.tex_bottom;
    }
    // An arc is laid out around the origin already; a straight line is aligned on it.
    const Float dx = _placement.arc_radius == 0.0f ? alignShift(_placement.align, m_width) : 0.0f;
    const Bool turned = _placement.angle != 0.0f;
    const Float a = _placement.angle * RADIANS_PER_DEGREE;
    const Float cosA = std::cos(a);
    const Float sinA = std::sin(a);
    const Vector2 p = _placement.position;
    for (std::size_t q = first; q < _out.size(); ++q)
        for (sCorner& corner : _out[q].corners)
        {
            corner.position.x += dx;
            if (turned)
            {
                // The turn is about the placement's position, not its origin, and comes after the
                // alignment shift. At 90 degrees a corner 10 to the right of the position ends up
                // at y - 10.
                const Float x = corner.position.x - p.x;
                const Float y = corner.position.y - p.y;
                corner.position = {p.x + x * cosA + y * sinA, p.y - x * sinA + y * cosA};
            }
        }
}

void unescapeLineBreaks(WString& _text)
{
    for (std::size_t at = _text.find(L"/n"); at != WString::npos; at = _text.find(L"/n", at))
        _text.replace(at, 2, 1, L'\n');
}

WString translateText(const WString& _text)
{
    if (const cStringManager* strings = cStringManager::getInstance())
        return strings->getString(_text);
    return _text;
}

// Reverses the text but keeps each run of Latin letters and digits readable: "ab 12-c" becomes
// "c-12 ab".
WString rotateString(const WString& _text)
{
    const auto isRunChar = [](wchar_t _c)
    { return (_c >= L'0' && _c <= L'9') || (_c >= L'A' && _c <= L'Z') || (_c >= L'a' && _c <= L'z'); };
    WString result;
    result.reserve(_text.size());
    std::size_t runEnd = _text.size(); // the run is _text[i + 1, runEnd) while walking backwards
    for (std::size_t i = _text.size(); i-- > 0;)
    {
        if (isRunChar(_text[i]))
            continue;
        result.append(_text, i + 1, runEnd - (i + 1));
        result.push_back(_text[i]);
        runEnd = i;
    }
    // A run at the very start has no other character before it to trigger its copy, so it is added
    // here.
    result.append(_text, 0, runEnd);
    return result;
}

// Empty lines in the middle are kept, a final line break adds none: "a", break, break, "b" gives
// three pieces, "a" and a break give one. An empty text gives no pieces.
std::vector<WString> splitLines(const WString& _text)
{
    std::vector<WString> pieces;
    std::size_t start = 0;
    for (std::size_t at = _text.find(L'\n'); at != WString::npos; at = _text.find(L'\n', start))
    {
        pieces.emplace_back(_text, start, at - start);
        start = at + 1;
    }
    if (start < _text.size())
        pieces.emplace_back(_text, start);
    return pieces;
}

namespace
{

// A half-open range of character positions: end is one past the last character.
struct sSpan
{
    std::size_t begin;
    std::size_t end;
    Bool empty() const { return begin == end; }
};

// The last space of _text inside [_within.begin, _before), or npos.
std::size_t spaceBefore(const WString& _text, sSpan _within, std::size_t _before)
{
    // Returning here also keeps _before - 1 from wrapping when _before is 0.
    if (_before <= _within.begin)
        return WString::npos;
    const std::size_t at = _text.rfind(L' ', _before - 1);
    return at != WString::npos && at >= _within.begin ? at : WString::npos;
}

sSpan trimSpacesAndTabs(const WString& _text, sSpan _span)
{
    const auto isBlank = [&_text](std::size_t _at) { return _text[_at] == L' ' || _text[_at] == L'\t'; };
    sSpan trimmed = _span;
    while (!trimmed.empty() && isBlank(trimmed.begin))
        ++trimmed.begin;
    if (trimmed.empty())
        return _span; // nothing but spaces and tabs stays as it is
    // A character that is not blank is known to be left, so this loop needs no check for an empty
    // span.
    while (isBlank(trimmed.end - 1))
        --trimmed.end;
    return trimmed;
}

// The length of the longest head of _cur that fits, searched by halving steps; 0 when not even the
// empty head fits.
std::size_t longestFittingHead(sSpan _cur, const std::function<Bool(sSpan)>& _fits)
{
    // Signed, because stepping back can take the position below 0.
    const Long len = Long(_cur.end - _cur.begin);
    Long step = len / 2;
    Long pos = 0;
    for (;;)
    {
        if (_fits({_cur.begin, _cur.begin + std::size_t(pos)}))
        {
            if (step < 1)
                return std::size_t(pos);
            pos = std::min(pos + step, len);
            step /= 2;
        }
        else
        {
            // A miss moves back by at least one character even when the step has run down to 0, so
            // the search cannot stall.
            step = std::max(step, 1L);
            pos -= step;
            step /= 2;
            if (pos < 0)
                return 0;
        }
    }
}
} // namespace

// Style 0 wraps at spaces only, so a word wider than the line stays whole on its own line; other
// styles fall back to cutting inside words. At five characters' width "aa bb cc" gives "aa bb" and
// "cc" either way. At four, "abcdef" stays whole in style 0 and otherwise becomes "abcd" and "ef".
// An empty piece still yields one empty line.
void wrapLine(const WString& _piece, UInt _style, Float _width, const fMeasure& _measure, std::vector<WString>& _out)
{
    // Every candidate line is a part of the piece, so the lines are spans of it until the end.
    const Bool byCharacters = _style != 0;
    const std::function<Bool(sSpan)> fits = [&](sSpan _line) { return _measure(_line.begin, _line.end) <= _width; };
    sSpan cur{0, _piece.size()};
    sSpan line = cur;
    std::vector<sSpan> lines;
    for (;;)
    {
        if (fits(line))
        {
            lines.push_back(line);
            break;
        }
        // Break at the last space that leaves a head that fits, else at the first space tried last. Word
        // wrap drops the space and takes no break at the very start (the line would be empty); the
        // character fallback carries the space over and trims it below.
        sSpan carry{cur.end, cur.end};
        Bool fitted = false;
        for (std::size_t n = spaceBefore(_piece, cur, cur.end); n != WString::npos && (byCharacters || n != cur.begin);
             n = spaceBefore(_piece, cur, n))
        {
            carry = {byCharacters ? n : n + 1, cur.end};
            line = {cur.begin, n};
            if ((fitted = fits(line)))
                break;
        }
        if (byCharacters)
        {
            if (!fitted)
            {
                const std::size_t head = cur.begin + longestFittingHead(cur, fits);
                line = {cur.begin, head};
                carry = {head, cur.end};
            }
            // Every line keeps at least one character, or a width that fits none would never end.
            if (line.empty() && !cur.empty())
            {
                line = {cur.begin, cur.begin + 1};
                carry = {cur.begin + 1, cur.end};
            }
        }
        lines.push_back(line);
        // Nothing is left to carry when word wrap found no space to break at, or when the break
        // dropped a final space.
        if (carry.empty())
            break;
        cur = byCharacters ? trimSpacesAndTabs(_piece, carry) : carry;
        line = cur;
    }
    for (const sSpan& span : lines)
        _out.emplace_back(_piece, span.begin, span.end - span.begin);
}

// Entry i of both lists totals the first i characters, so a span is measured by subtraction
// instead of another walk over the text. Widths and letter gap are taken now; a later change of
// style or font needs a new object.
cTextMeasure::cTextMeasure(const cTextLayout& _layout, const WString& _text)
    : m_letterGap(_layout.getStyle().letterDistance * _layout.getStyle().multiplier)
{
    m_widths.reserve(_text.size() + 1);
    m_counted.reserve(_text.size() + 1);
    m_widths.push_back(0.0);
    m_counted.push_back(0);
    for (const wchar_t c : _text)
    {
        Bool counted = false;
        m_widths.push_back(m_widths.back() + _layout.widthOf(c, counted));
        m_counted.push_back(m_counted.back() + (counted ? 1 : 0));
    }
}

// Positions refer to the text given to the constructor, with _begin not above _end. Three letters
// of widths 10, 12 and 11 around a space of 6, with a gap of 2, measure 39 + 2 * 2 = 43.
Float cTextMeasure::operator()(std::size_t _begin, std::size_t _end) const
{
    const UInt counted = m_counted[_end] - m_counted[_begin];
    Double width = m_widths[_end] - m_widths[_begin];
    if (counted > 0)
        width += Double(counted - 1) * m_letterGap;
    return Float(width);
}
} // namespace Engine
