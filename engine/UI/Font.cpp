/*
 * Turns the bytes of a bitmap font into a glyph table and a map of character ranges, then finds
 * glyphs through them. Both constructors hand their bytes to parse, which throws on bad data, so a
 * font that finishes construction has ranges that fit its glyph table. The lookup depends on this
 * and indexes the glyphs without a check of its own.
 */
#include "engine/UI/Font.h"

#include "engine/base/Bytes.h"
#include "engine/base/Trace.h"
#include "engine/files/File.h"
#include "engine/files/FileManager.h"
#include "engine/resources/ResourceManager.h"

#include <memory>

namespace Engine
{
namespace
{
constexpr std::size_t RANGE_BYTES = 6;
constexpr std::size_t GLYPH_BYTES = 20;
} // namespace

cFont::cFont(const String& _path) : iResource(_path)
{
    TRACE_BEGIN
    std::unique_ptr<iFile> file = cFileManager::getInstance()->open(_path);
    std::vector<Byte> buffer(file->getSize());
    // An empty file skips the read and reaches parse with size 0, which rejects it before using
    // the pointer. Passing the count actually read makes a short read look like a truncated file,
    // not like trailing zeros.
    const ULong read = buffer.empty() ? 0 : file->read(buffer.data(), buffer.size());
    file->close();
    parse(buffer.data(), read);
    TRACE_END("cFont::cFont(const String& _path)")
}

cFont::cFont(const String& _path, const void* _source, std::size_t _size) : iResource(_path)
{
    TRACE_BEGIN
    parse(static_cast<const Byte*>(_source), _size);
    TRACE_END("cFont::cFont(const String& _path, const void* _source, std::size_t _size)")
}

void cFont::parse(const Byte* _data, std::size_t _size)
{
    const String& path = getName();
    // The size test comes first so that the magic is not read from fewer than four bytes.
    if (_size < 4 || readLE32(_data) != MAGIC)
        throw cString("Specified resourse (" + path + ") is not font.");
    const auto malformed = [&path](const String& _what)
    { return cString("Font file (" + path + ") is malformed: " + _what + "."); };

    // Counts are checked against the bytes that remain before anything is allocated from them.
    std::size_t at = 4;
    if (_size - at < 4)
        throw malformed("the range count is missing");
    const UInt rangeCount = readLE32(_data + at);
    at += 4;
    // Dividing the remaining bytes avoids the overflow that multiplying a huge count could cause.
    // With 20 bytes left, 20 / 6 = 3, so a count of 4 is refused. Each check also keeps at within
    // _size, so the next subtraction cannot wrap.
    if ((_size - at) / RANGE_BYTES < rangeCount)
        throw malformed("the range table runs past the end of the file");
    const Byte* ranges = _data + at;
    at += std::size_t(rangeCount) * RANGE_BYTES;

    if (_size - at < 4)
        throw malformed("the glyph count is missing");
    const UInt glyphCount = readLE32(_data + at);
    at += 4;
    if ((_size - at) / GLYPH_BYTES < glyphCount)
        throw malformed("the glyph table runs past the end of the file");

    m_glyphs.resize(glyphCount);
    for (UInt i = 0; i < glyphCount; ++i)
    {
        const Byte* glyph = _data + at + std::size_t(i) * GLYPH_BYTES;
        m_glyphs[i] = {readLEFloat(glyph), readLEFloat(glyph + 4), readLEFloat(glyph + 8), readLEFloat(glyph + 12),
                       readLEFloat(glyph + 16)};
    }

    for (UInt i = 0; i < rangeCount; ++i)
    {
        const Byte* entry = ranges + std::size_t(i) * RANGE_BYTES;
        const sRange range{readLE16(entry), readLE16(entry + 2), readLE16(entry + 4)};
        if (range.first > range.last)
            throw malformed("range " + std::to_string(i) + " starts after its end");
        // A later entry with the same last code replaces the earlier, so only that one must fit.
        m_ranges[range.last] = range;
    }
    // Both ends of a range are inclusive: codes 65 to 90 with first glyph 10 reach index 10 + 25 =
    // 35 and need at least 36 glyphs.
    for (const auto& [last, range] : m_ranges)
        if (std::size_t(range.firstGlyph) + (range.last - range.first) >= m_glyphs.size())
            throw malformed("the glyphs of characters " + std::to_string(range.first) + " to " +
                            std::to_string(range.last) + " run past the glyph table");
}

const cFont::COORD* cFont::getCharCoord(const wchar_t _chr) const
{
    // Codes are UTF-16 units: anything wider has no glyph.
    if (_chr < 0 || static_cast<std::uint32_t>(_chr) > 0xFFFF)
        return nullptr;
    // With ranges 65-90 and 97-122, code 70 finds the entry keyed 90 and takes its glyph number 5
    // counted from 0. Code 93 finds the entry keyed 122, but lies before 97 and gets null.
    const auto range = m_ranges.lower_bound(UInt16(_chr));
    if (range == m_ranges.end() || UInt16(_chr) < range->second.first)
        return nullptr;
    return &m_glyphs[range->second.firstGlyph + (UInt16(_chr) - range->second.first)];
}

void cFont::registerResourceType()
{
    cResourceManager::getInstance()->setResourceFactory(
        RT_FONT, [](const String& _path) -> iResource* { return new cFont(_path); });
}
} // namespace Engine
