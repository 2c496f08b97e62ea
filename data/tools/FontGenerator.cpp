// Renders the glyphs of a TrueType face with FreeType into the game's bitmap-font pair: a ".fnt"
// character table and its glyph page (RGBA PNG, white with the coverage as alpha, so that a text's
// colour tints it). Every glyph's cell is one line high (ascender to descender) and centred on the
// middle of its advance, because the text layout centres each cell on the pen and on the line.
//
//     font-generator FACE.ttf PIXEL_HEIGHT OUT.fnt OUT.png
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

struct sGlyph
{
    std::vector<std::uint8_t> coverage; // bitmap rows, width x rows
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

void generate(const char* _face, int _pixelHeight, const std::string& _fntPath, const std::string& _pngPath)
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
        ascender = int(face->size->metrics.ascender >> 6);
        lineHeight = ascender - int(face->size->metrics.descender >> 6);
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
                rgba[(std::size_t(y) * std::size_t(pageWidth) + std::size_t(x)) * 4 + 3] =
                    glyph.coverage[std::size_t(row) * std::size_t(glyph.width) + std::size_t(column)];
            }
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
    if (_argc != 5 || std::atoi(_argv[2]) < 4)
    {
        std::fprintf(stderr, "usage: %s FACE.ttf PIXEL_HEIGHT OUT.fnt OUT.png\n", _argv[0]);
        return 2;
    }
    try
    {
        generate(_argv[1], std::atoi(_argv[2]), _argv[3], _argv[4]);
    }
    catch (const std::exception& _error)
    {
        std::fprintf(stderr, "%s: %s: %s\n", _argv[0], _argv[1], _error.what());
        return 1;
    }
    return 0;
}
