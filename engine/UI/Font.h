#pragma once
#include "engine/base/Types.h"
#include "engine/files/Resource.h"

#include <cstddef>
#include <map>
#include <vector>

namespace Engine
{
/// The character table of a bitmap font ("fnt" files): where each glyph lies in the font's image
/// and how far the pen moves after it, all as fractions of the image's width or height, so one
/// table serves any image laid out the same way. Immutable once loaded; shared through the
/// resource manager.
///
/// The file, little-endian: the magic 0x666F6E74; N; N ranges of three UInt16 (first code, last
/// code, index of the first glyph); M; M glyphs of five floats (COORD order). Bytes after the last
/// glyph are ignored.
class cFont : public iResource
{
public:
    static constexpr Int resourceType = RT_FONT;
    static constexpr UInt MAGIC = 0x666F6E74;

    /// One glyph. The vertical values count from the bottom of the image: the top texture
    /// coordinate is 1 - upper, the bottom one 1 - lower.
    struct COORD
    {
        Float left;
        Float upper;
        Float right;
        Float lower;
        Float advance; // fraction of the image width
    };

    struct sRange
    {
        UInt16 first;
        UInt16 last;
        UInt16 firstGlyph;
    };
    using RANGE_MAP = std::map<UInt16, sRange>; // keyed by the range's last code

    /// Reads the file through the file manager. Throws "Specified resourse (<path>) is not font."
    /// for a file without the magic, and names the file for tables that do not fit it, a range
    /// whose first code is above its last, or a range whose glyphs run past the glyph table.
    explicit cFont(const String& _path);
    /// The same from bytes already in memory; _path only names the font.
    cFont(const String& _path, const void* _source, std::size_t _size);

    Int getType() const override { return RT_FONT; }

    /// The glyph of a character, or null: the range with the smallest last code not below the
    /// character decides alone; a character before its first code has no glyph.
    const COORD* getCharCoord(const wchar_t _chr) const;
    Bool isCharAvail(const wchar_t _chr) const { return getCharCoord(_chr) != nullptr; }

    const RANGE_MAP& getRanges() const { return m_ranges; }
    const std::vector<COORD>& getGlyphs() const { return m_glyphs; }

    /// Registers the font's maker with the resource manager, so that getFont loads "fnt" files.
    static void registerResourceType();

private:
    void parse(const Byte* _data, std::size_t _size);

    RANGE_MAP m_ranges;
    std::vector<COORD> m_glyphs;
};
} // namespace Engine
