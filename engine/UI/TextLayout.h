#pragma once
#include "engine/base/Math.h"
#include "engine/base/Types.h"
#include "engine/graphics/RenderRecords.h"

#include <functional>
#include <vector>

namespace Engine
{
class cFont;

/// How a text line spaces its glyphs. Pen values are image pixels before the multiplier.
struct sTextStyle
{
    Float spaceWidth = 10.0f;
    Float letterDistance = 0.0f; // extra pen advance after every looked-up character
    Float multiplier = 1.0f;     // scale of glyph sizes and pen positions
    Float intersymbol = 1.0f;    // factor on every glyph advance
    Bool tabIsSpace = false;     // the quad layout treats a tab as a space; the letter layout looks it up

    bool operator==(const sTextStyle&) const = default;
};

/// One drawn glyph of a layout.
struct sGlyphPlace
{
    Float pen = 0.0f; // centre along the line, image pixels before the multiplier
    Vector2 size;     // drawn size, after the multiplier
    Float tex_left = 0.0f;
    Float tex_top = 0.0f;
    Float tex_right = 1.0f;
    Float tex_bottom = 1.0f;
    UInt index = 0; // the character's index in the laid-out text
};

/// Where the quads of a laid-out line go.
struct sQuadPlacement
{
    Vector2 position;        // the line's position: the pivot of its angle
    Vector2 origin;          // the position plus the glyphs' offset
    Float arc_radius = 0.0f; // after the multiplier; 0 is a straight line
    Float arc_length = 0.0f; // the width the arc is laid out on; 0 is a straight line
    Int align = 0;           // 0 centred, 2 ending at the origin, others starting there
    Float angle = 0.0f;      // degrees, about the position
    UInt color = 0xFFFFFFFF; // packed ARGB of every corner
};

/// The pen layout of one line of bitmap-font text: glyph places, width and tallest glyph. It keeps
/// its result and lays out again only after its text, font or style changed, so moving or
/// recolouring a line never measures it again.
class cTextLayout
{
public:
    /// Each setter marks the layout due only when the value differs.
    void setText(const WString& _text);
    /// _imageWidth and _imageHeight are the pixel size of the font's image; the font's values are
    /// fractions of them. A null font finds no glyphs.
    void setFont(const cFont* _font, Float _imageWidth, Float _imageHeight);
    void setStyle(const sTextStyle& _style);

    const WString& getText() const { return m_text; }
    const sTextStyle& getStyle() const { return m_style; }
    const cFont* getFont() const { return m_font; }
    Float getImageWidth() const { return m_imageWidth; }
    Float getImageHeight() const { return m_imageHeight; }
    Bool isDue() const { return m_due; }

    /// Lays the text out when due; true when it did.
    Bool update();
    /// Width after the multiplier: glyph advances, spaces and the letter distances between
    /// looked-up characters.
    Float getWidth() const { return m_width; }
    /// The tallest drawn glyph, after the multiplier.
    Float getHeight() const { return m_height; }
    const std::vector<sGlyphPlace>& getGlyphs() const { return m_glyphs; }

    /// The width _text would take in this font and style; the stored layout is not touched.
    Float measure(const WString& _text) const;
    /// The horizontal shift that aligns a line of _width: centred (0), ending at the position (2),
    /// starting there (any other value).
    static Float alignShift(Int _align, Float _width);

    /// What one character adds to the width, after the multiplier, leaving out the letter distance;
    /// _counted tells whether it was looked up in the font (and so takes a letter distance).
    Float widthOf(wchar_t _c, Bool& _counted) const;

    /// Appends one quad per glyph of the current layout to _out (after reserving room for the text),
    /// straight or bent on the arc, aligned and turned as _placement says.
    void appendQuads(std::vector<sSprite>& _out, const sQuadPlacement& _placement) const;

private:
    Float run(const WString& _text, std::vector<sGlyphPlace>* _glyphs, Float* _height) const;

    WString m_text;
    const cFont* m_font = nullptr;
    Float m_imageWidth = 0.0f;
    Float m_imageHeight = 0.0f;
    sTextStyle m_style;
    Bool m_due = true;

    std::vector<sGlyphPlace> m_glyphs;
    Float m_width = 0.0f;
    Float m_height = 0.0f;
};

/// Replaces every "/n" by a line feed, left to right.
void unescapeLineBreaks(WString& _text);
/// The translation of _text through the string table; _text itself without a table.
WString translateText(const WString& _text);
/// Reverses the characters for right-to-left display, keeping every run of ASCII letters and
/// digits in its own order: "abc 12" becomes "12 abc".
WString rotateString(const WString& _text);

/// The pieces of a text split at its line feeds: a piece between two line feeds may be empty, the
/// piece after the last one counts only when it is not empty, so an empty text gives none.
std::vector<WString> splitLines(const WString& _text);

/// The width of every part of one text as the layout would measure it (to within rounding), each in
/// constant time after one pass over the text.
class cTextMeasure
{
public:
    cTextMeasure(const cTextLayout& _layout, const WString& _text);
    /// The width of the characters [_begin, _end).
    Float operator()(std::size_t _begin, std::size_t _end) const;

private:
    std::vector<Double> m_widths; // before each character
    std::vector<UInt> m_counted;  // looked-up characters before each character
    Float m_letterGap;
};

/// Measures the characters [_begin, _end) of the piece being wrapped.
using fMeasure = std::function<Float(std::size_t _begin, std::size_t _end)>;
/// Wraps one piece into lines no wider than _width (as _measure counts), appending them to _out.
/// Style 0 breaks at spaces, dropping the space at each break; a word wider than _width overflows
/// on its own line. Any other style also breaks inside words where no space helps, trimming spaces
/// and tabs from the start and end of each following line; every line then keeps at least one
/// character, so even a width that fits no character ends.
void wrapLine(const WString& _piece, UInt _style, Float _width, const fMeasure& _measure, std::vector<WString>& _out);
} // namespace Engine
