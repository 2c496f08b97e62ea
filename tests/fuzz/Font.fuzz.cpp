// The bitmap-font reader on untrusted bytes, then the text layout and wrapping on what it accepted.
// The input is a whole ".fnt" file; its last 16 bytes, read as text, are also laid out and wrapped to a
// width taken from the input, so glyph tables and widths of every kind (NaN, infinite, negative) reach
// the layout.
#include "engine/base/Trace.h"
#include "engine/UI/Font.h"
#include "engine/UI/TextLayout.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace Engine;

namespace
{
void checkGlyph(const cFont& _font, wchar_t _chr)
{
    const cFont::COORD* coord = _font.getCharCoord(_chr);
    if (!coord)
        return;
    const auto& glyphs = _font.getGlyphs();
    if (coord < glyphs.data() || coord >= glyphs.data() + glyphs.size())
        std::abort(); // a lookup that left the glyph table
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try
    {
        const cFont font("fuzz.fnt", data, size);
        for (const auto& [last, range] : font.getRanges())
        {
            checkGlyph(font, range.first);
            checkGlyph(font, range.last);
            checkGlyph(font, wchar_t(range.first - 1));
            checkGlyph(font, wchar_t(range.last + 1));
        }

        WString text;
        for (std::size_t i = size > 16 ? size - 16 : 0; i < size; ++i)
            text.push_back(wchar_t(data[i] < 0x80 ? data[i] : data[i] + 0x80)); // ASCII and Latin-1
        Float width = 0.0f;
        if (size >= 4)
            std::memcpy(&width, data + size - 4, sizeof width);

        cTextLayout layout;
        layout.setFont(&font, 256.0f, 256.0f);
        layout.setStyle({.letterDistance = 1.0f, .multiplier = 1.5f});
        layout.setText(text);
        layout.update();
        std::vector<sSprite> quads;
        layout.appendQuads(
            quads,
            {.position = {}, .origin = {}, .arc_radius = 40.0f, .arc_length = layout.getWidth(), .angle = 30.0f});
        if (quads.size() != layout.getGlyphs().size() || quads.size() > text.size())
            std::abort();

        for (UInt style : {0u, 1u})
        {
            std::vector<WString> lines;
            wrapLine(text, style, width, cTextMeasure(layout, text), lines);
            if (lines.empty() || lines.size() > text.size() + 1)
                std::abort(); // every wrapped line but a lone empty one holds a character
        }
    }
    catch (const cString&)
    {
        // refused: the expected answer to a malformed file
    }
    return 0;
}
