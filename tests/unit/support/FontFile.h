#pragma once
#include "engine/UI/Font.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace TestSupport
{
/// The bytes of a ".fnt" file with the given ranges and glyphs.
inline std::string makeFontFile(const std::vector<Engine::cFont::sRange>& _ranges,
                                const std::vector<Engine::cFont::COORD>& _glyphs)
{
    std::string bytes;
    const auto u32 = [&bytes](std::uint32_t _v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(char(_v >> (8 * i)));
    };
    const auto u16 = [&bytes](std::uint16_t _v)
    {
        bytes.push_back(char(_v));
        bytes.push_back(char(_v >> 8));
    };
    const auto f32 = [&u32](float _v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &_v, 4);
        u32(bits);
    };
    u32(Engine::cFont::MAGIC);
    u32(std::uint32_t(_ranges.size()));
    for (const auto& range : _ranges)
    {
        u16(range.first);
        u16(range.last);
        u16(range.firstGlyph);
    }
    u32(std::uint32_t(_glyphs.size()));
    for (const auto& glyph : _glyphs)
        for (float value : {glyph.left, glyph.upper, glyph.right, glyph.lower, glyph.advance})
            f32(value);
    return bytes;
}

/// A font of the characters '!' to '~' on a 256 x 256 image: every glyph 8 x 16 pixels, advancing
/// 10 pixels, except 'i', which advances 4.
inline std::string makeAsciiFontFile()
{
    std::vector<Engine::cFont::COORD> glyphs;
    for (int c = '!'; c <= '~'; ++c)
    {
        const float left = float((c - '!') % 16) * 16.0f / 256.0f;
        const float top = 1.0f - float((c - '!') / 16) * 16.0f / 256.0f;
        glyphs.push_back({left, top, left + 8.0f / 256.0f, top - 16.0f / 256.0f, (c == 'i' ? 4.0f : 10.0f) / 256.0f});
    }
    return makeFontFile({{'!', '~', 0}}, glyphs);
}
} // namespace TestSupport
