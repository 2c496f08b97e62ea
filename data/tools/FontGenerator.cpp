// Renders the glyphs of a TrueType face with FreeType into the game's bitmap-font pair: a ".fnt"
// character table and its glyph page (RGBA PNG, white with the coverage as alpha, so that a text's
// colour tints it). Every glyph's cell is one line high (ascender to descender) and centred on the
// middle of its advance, because the text layout centres each cell on the pen and on the line.
// With OUTLINE, every glyph is ringed that many pixels wide in a dark brown that no tint lightens, so
// that a text reads on light and dark ground alike; the line and each advance grow by the ring.
//
//     font-generator FACE.ttf PIXEL_HEIGHT OUT.fnt OUT.png [OUTLINE]
//
// Characters: U+0020 to U+007E and U+00A0 to U+00FF, as two ranges.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "data/tools/ImageWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
struct sRange
{
    std::uint16_t first;
    std::uint16_t last;
};
constexpr sRange RANGES[] = {{0x20, 0x7E}, {0xA0, 0xFF}};
constexpr int PADDING = 2; // empty pixels around every cell, so that filtering never bleeds

constexpr std::uint8_t OUTLINE_COLOR[3] = {48, 28, 12};

struct sGlyph
{
    std::vector<std::uint8_t> coverage; // bitmap rows, width x rows
    std::vector<std::uint8_t> ring;     // the outline's coverage, the same size; empty without one
    int width = 0;
    int rows = 0;
    int bearingX = 0; // from the pen to the bitmap's left edge
    int bearingY = 0; // from the baseline up to the bitmap's top edge
    int advance = 0;
    int cellLeft = 0; // cell edges relative to the pen, the cell centred on advance / 2
    int cellWidth = 0;
    int x = 0; // cell position on the page
    int y = 0;
};

void check(FT_Error _error, const char* _what)
{
    if (_error)
        throw std::runtime_error(std::string(_what) + " failed (FreeType error " + std::to_string(_error) + ")");
}

void putU32(std::string& _out, std::uint32_t _value)
{
    for (int i = 0; i < 4; ++i)
        _out.push_back(char(_value >> (8 * i)));
}

void putU16(std::string& _out, std::uint16_t _value)
{
    _out.push_back(char(_value));
    _out.push_back(char(_value >> 8));
}

void putFloat(std::string& _out, float _value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &_value, sizeof bits);
    putU32(_out, bits);
}

// Widens the glyph's bitmap by _outline on every side and rings its ink: each pixel of the ring takes
// the strongest coverage within _outline pixels of it.
void addOutline(sGlyph& _glyph, int _outline)
{
    const int width = _glyph.width + 2 * _outline;
    const int rows = _glyph.rows + 2 * _outline;
    std::vector<std::uint8_t> coverage(std::size_t(width) * std::size_t(rows), 0);
    for (int row = 0; row < _glyph.rows; ++row)
        for (int column = 0; column < _glyph.width; ++column)
            coverage[std::size_t(row + _outline) * std::size_t(width) + std::size_t(column + _outline)] =
                _glyph.coverage[std::size_t(row) * std::size_t(_glyph.width) + std::size_t(column)];
    std::vector<std::uint8_t> ring(coverage.size(), 0);
    const float reach = float(_outline) + 0.5f;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < width; ++column)
        {
            std::uint8_t strongest = 0;
            for (int dy = -_outline; dy <= _outline; ++dy)
                for (int dx = -_outline; dx <= _outline; ++dx)
                {
                    const int y = row + dy;
                    const int x = column + dx;
                    if (x < 0 || y < 0 || x >= width || y >= rows || float(dx * dx + dy * dy) > reach * reach)
                        continue;
                    strongest = std::max(strongest, coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)]);
                }
            ring[std::size_t(row) * std::size_t(width) + std::size_t(column)] = strongest;
        }
    _glyph.coverage = std::move(coverage);
    _glyph.ring = std::move(ring);
    _glyph.width = width;
    _glyph.rows = rows;
    _glyph.bearingX -= _outline;
    _glyph.bearingY += _outline;
    _glyph.advance += _outline;
}

// Row packing into the narrowest power-of-two page that stays at most as high as it is wide.
void pack(std::vector<sGlyph>& _glyphs, int _lineHeight, int& _pageWidth, int& _pageHeight)
{
    for (_pageWidth = 64;; _pageWidth *= 2)
    {
        int x = 0;
        int y = 0;
        for (sGlyph& glyph : _glyphs)
        {
            const int w = glyph.cellWidth + 2 * PADDING;
            if (x + w > _pageWidth)
            {
                x = 0;
                y += _lineHeight + 2 * PADDING;
            }
            glyph.x = x + PADDING;
            glyph.y = y + PADDING;
            x += w;
        }
        const int used = y + _lineHeight + 2 * PADDING;
        if (used <= _pageWidth)
        {
            for (_pageHeight = 1; _pageHeight < used; _pageHeight *= 2)
            {
            }
            return;
        }
    }
}

void generate(const char* _face, int _pixelHeight, int _outline, const std::string& _fntPath,
              const std::string& _pngPath)
{
    FT_Library library = nullptr;
    check(FT_Init_FreeType(&library), "FT_Init_FreeType");
    FT_Face face = nullptr;
    std::vector<sGlyph> glyphs;
    int ascender = 0;
    int lineHeight = 0;
    try
    {
        check(FT_New_Face(library, _face, 0, &face), "FT_New_Face");
        check(FT_Set_Pixel_Sizes(face, 0, FT_UInt(_pixelHeight)), "FT_Set_Pixel_Sizes");
        ascender = int(face->size->metrics.ascender >> 6) + _outline;
        lineHeight = ascender - int(face->size->metrics.descender >> 6) + _outline;
        for (const sRange& range : RANGES)
            for (unsigned code = range.first; code <= range.last; ++code)
            {
                check(FT_Load_Char(face, code, FT_LOAD_RENDER), "FT_Load_Char");
                const FT_GlyphSlot slot = face->glyph;
                sGlyph glyph;
                glyph.width = int(slot->bitmap.width);
                glyph.rows = int(slot->bitmap.rows);
                glyph.bearingX = slot->bitmap_left;
                glyph.bearingY = slot->bitmap_top;
                glyph.advance = int((slot->advance.x + 32) >> 6);
                glyph.coverage.resize(std::size_t(glyph.width) * std::size_t(glyph.rows));
                for (int row = 0; row < glyph.rows; ++row)
                    std::memcpy(glyph.coverage.data() + std::size_t(row) * std::size_t(glyph.width),
                                slot->bitmap.buffer + std::ptrdiff_t(row) * slot->bitmap.pitch,
                                std::size_t(glyph.width));
                if (_outline > 0)
                    addOutline(glyph, _outline);
                // The cell spans the advance and the ink, symmetric about the advance's middle.
                const int inkLeft = std::min(0, glyph.bearingX);
                const int inkRight = std::max(glyph.advance, glyph.bearingX + glyph.width);
                int span = std::max(glyph.advance - 2 * inkLeft, 2 * inkRight - glyph.advance);
                if ((span - glyph.advance) % 2 != 0)
                    ++span; // keeps the cell's middle on a whole pixel of the advance's middle
                glyph.cellWidth = std::max(1, span);
                glyph.cellLeft = (glyph.advance - glyph.cellWidth) / 2;
                glyphs.push_back(std::move(glyph));
            }
    }
    catch (...)
    {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        throw;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    int pageWidth = 0;
    int pageHeight = 0;
    pack(glyphs, lineHeight, pageWidth, pageHeight);

    std::vector<std::uint8_t> rgba(std::size_t(pageWidth) * std::size_t(pageHeight) * 4, 0);
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 255; // white, so that the alpha alone shapes the glyph
    for (const sGlyph& glyph : glyphs)
        for (int row = 0; row < glyph.rows; ++row)
            for (int column = 0; column < glyph.width; ++column)
            {
                const int x = glyph.x + glyph.bearingX - glyph.cellLeft + column;
                const int y = glyph.y + ascender - glyph.bearingY + row;
                if (x < 0 || y < 0 || x >= pageWidth || y >= pageHeight)
                    continue;
                std::uint8_t* pixel = &rgba[(std::size_t(y) * std::size_t(pageWidth) + std::size_t(x)) * 4];
                const std::size_t at = std::size_t(row) * std::size_t(glyph.width) + std::size_t(column);
                if (glyph.ring.empty())
                {
                    pixel[3] = glyph.coverage[at];
                    continue;
                }
                // The white ink over its ring.
                const float ink = float(glyph.coverage[at]) / 255.0f;
                const float ring = float(glyph.ring[at]) / 255.0f * (1.0f - ink);
                const float alpha = ink + ring;
                if (alpha <= 0.0f)
                {
                    pixel[3] = 0;
                    continue;
                }
                for (int c = 0; c < 3; ++c)
                    pixel[c] = std::uint8_t(std::lround((255.0f * ink + float(OUTLINE_COLOR[c]) * ring) / alpha));
                pixel[3] = std::uint8_t(std::lround(255.0f * alpha));
            }
    if (_outline > 0)
        ImageWriters::bleedIntoTransparent(rgba.data(), unsigned(pageWidth), unsigned(pageHeight));
    ImageWriters::writePngFile(_pngPath, rgba.data(), unsigned(pageWidth), unsigned(pageHeight));

    std::string table;
    putU32(table, 0x666F6E74);
    putU32(table, std::uint32_t(std::size(RANGES)));
    std::uint16_t firstGlyph = 0;
    for (const sRange& range : RANGES)
    {
        putU16(table, range.first);
        putU16(table, range.last);
        putU16(table, firstGlyph);
        firstGlyph = std::uint16_t(firstGlyph + range.last - range.first + 1);
    }
    putU32(table, std::uint32_t(glyphs.size()));
    const float w = float(pageWidth);
    const float h = float(pageHeight);
    for (const sGlyph& glyph : glyphs)
    {
        putFloat(table, float(glyph.x) / w);                     // left
        putFloat(table, 1.0f - float(glyph.y) / h);              // upper, from the bottom
        putFloat(table, float(glyph.x + glyph.cellWidth) / w);   // right
        putFloat(table, 1.0f - float(glyph.y + lineHeight) / h); // lower, from the bottom
        putFloat(table, float(glyph.advance) / w);
    }
    std::ofstream out(_fntPath, std::ios::binary);
    out.write(table.data(), std::streamsize(table.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + _fntPath);
}
} // namespace

int main(int _argc, char** _argv)
{
    const int outline = _argc == 6 ? std::atoi(_argv[5]) : 0;
    if ((_argc != 5 && _argc != 6) || std::atoi(_argv[2]) < 4 || outline < 0 || outline > 16)
    {
        std::fprintf(stderr, "usage: %s FACE.ttf PIXEL_HEIGHT OUT.fnt OUT.png [OUTLINE]\n", _argv[0]);
        return 2;
    }
    try
    {
        generate(_argv[1], std::atoi(_argv[2]), outline, _argv[3], _argv[4]);
    }
    catch (const std::exception& _error)
    {
        std::fprintf(stderr, "%s: %s: %s\n", _argv[0], _argv[1], _error.what());
        return 1;
    }
    return 0;
}
