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
    m_height = 0.0f;
    m_width = run(m_text, &m_glyphs, &m_height);
    m_due = false;
    return true;
}

Float cTextLayout::measure(const WString& _text) const
{
    return run(_text, nullptr, nullptr);
}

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
    if (counted > 0)
        width += Float(counted - 1) * s.letterDistance * m;
    return width;
}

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
            const Float d = _placement.arc_length / 2.0f - m * glyph.pen;
            const Float theta = d / r; // radians
            cosT = std::cos(theta);
            sinT = std::sin(theta);
            centre = {_placement.origin.x - r * sinT, _placement.origin.y + r - r * cosT};
        }
        const Float hw = glyph.size.x / 2.0f;
        const Float hh = glyph.size.y / 2.0f;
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
    result.append(_text, 0, runEnd);
    return result;
}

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
WString trimSpacesAndTabs(const WString& _text)
{
    const std::size_t first = _text.find_first_not_of(L" \t");
    if (first == WString::npos)
        return _text; // nothing but spaces and tabs stays as it is
    const std::size_t last = _text.find_last_not_of(L" \t");
    return _text.substr(first, last - first + 1);
}

// The last space before _before, or npos.
std::size_t spaceBefore(const WString& _text, std::size_t _before)
{
    return _before == 0 ? WString::npos : _text.rfind(L' ', _before - 1);
}

// The longest head of _cur that fits, searched by halving steps; 0 when not even the empty head fits.
std::size_t longestFittingHead(const WString& _cur, const std::function<Bool(const WString&)>& _fits)
{
    const Long len = Long(_cur.size());
    Long step = len / 2;
    Long pos = 0;
    for (;;)
    {
        if (_fits(_cur.substr(0, std::size_t(pos))))
        {
            if (step < 1)
                return std::size_t(pos);
            pos = std::min(pos + step, len);
            step /= 2;
        }
        else
        {
            step = std::max(step, 1L);
            pos -= step;
            step /= 2;
            if (pos < 0)
                return 0;
        }
    }
}
} // namespace

void wrapLine(const WString& _piece, UInt _style, Float _width, const fMeasure& _measure, std::vector<WString>& _out)
{
    const Bool byCharacters = _style != 0;
    const std::function<Bool(const WString&)> fits = [&](const WString& _line) { return _measure(_line) <= _width; };
    WString cur = _piece;
    _out.push_back(cur);
    for (;;)
    {
        if (fits(_out.back()))
            return;
        // Break at the last space that leaves a head that fits, else at the first space tried last. Word
        // wrap drops the space and takes no break at the very start (the line would be empty); the
        // character fallback carries the space over and trims it below.
        WString carry;
        Bool fitted = false;
        for (std::size_t n = cur.rfind(L' '); n != WString::npos && (byCharacters || n != 0); n = spaceBefore(cur, n))
        {
            carry = cur.substr(byCharacters ? n : n + 1);
            _out.back() = cur.substr(0, n);
            if ((fitted = fits(_out.back())))
                break;
        }
        if (byCharacters)
        {
            if (!fitted)
            {
                const std::size_t pos = longestFittingHead(cur, fits);
                carry = cur.substr(pos);
                _out.back() = cur.substr(0, pos);
            }
            // Every line keeps at least one character, or a width that fits none would never end.
            if (_out.back().empty() && !cur.empty())
            {
                _out.back() = cur.substr(0, 1);
                carry = cur.substr(1);
            }
        }
        if (carry.empty())
            return;
        cur = byCharacters ? trimSpacesAndTabs(carry) : carry;
        _out.push_back(cur);
    }
}
} // namespace Engine
