/*
 * Converts text between wide strings, byte strings, UTF-8 and UTF-16, and adds a few helpers for
 * escaping, replacing and reading length-prefixed strings. The UTF-16 functions share two
 * templates, decodeUtf16 and encodeUtf16, which take the access to a unit as a callable, so arrays
 * of units and little-endian bytes use the same surrogate logic. Both directions to UTF-8 bytes
 * meet in appendUtf8, whose callers filter the code points first. The Pascal readers check the
 * stored count against the bytes left before they touch the characters.
 */
#include "engine/base/Text.h"

#include "engine/base/Bytes.h"
#include "engine/base/Trace.h"

#include <cwchar>

namespace Engine
{
namespace
{
constexpr UInt LAST_CODE_POINT = 0x10FFFF;
constexpr ULong MAX_PASCAL_UNITS = 65536;

// Where wchar_t is signed, a negative character becomes a huge unsigned value here, so one
// comparison with LAST_CODE_POINT rejects it too.
UInt codeOf(wchar_t _character)
{
    return static_cast<UInt>(_character);
}

bool isSurrogate(UInt _code)
{
    return _code >= 0xD800 && _code <= 0xDFFF;
}

// Expects a code up to LAST_CODE_POINT; callers check that. Surrogates are not refused and take
// the three-byte form. U+00E9 gives C3 A9: E9 >> 6 is 3, added to C0, and the low six bits, 29,
// are added to 80.
void appendUtf8(String& _out, UInt _code)
{
    if (_code < 0x80)
        _out += static_cast<char>(_code);
    else if (_code < 0x800)
    {
        _out += static_cast<char>(0xC0 | (_code >> 6));
        _out += static_cast<char>(0x80 | (_code & 0x3F));
    }
    else if (_code < 0x10000)
    {
        _out += static_cast<char>(0xE0 | (_code >> 12));
        _out += static_cast<char>(0x80 | ((_code >> 6) & 0x3F));
        _out += static_cast<char>(0x80 | (_code & 0x3F));
    }
    else
    {
        _out += static_cast<char>(0xF0 | (_code >> 18));
        _out += static_cast<char>(0x80 | ((_code >> 12) & 0x3F));
        _out += static_cast<char>(0x80 | ((_code >> 6) & 0x3F));
        _out += static_cast<char>(0x80 | (_code & 0x3F));
    }
}

// Reads UTF-16 units through _unitAt(i), joining surrogate pairs.
template <class tUnitAt> WString decodeUtf16(std::size_t _count, tUnitAt _unitAt)
{
    WString out;
    out.reserve(_count);
    for (std::size_t i = 0; i < _count; ++i)
    {
        const UInt unit = _unitAt(i);
        // The bound on i + 1 keeps a high surrogate at the very end from reading past the input.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < _count)
        {
            const UInt low = _unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                // Each half carries ten bits: D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600.
                out += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                // Steps over the low half as well. When the next unit is no low surrogate it is
                // not consumed, and the next round reads it by itself.
                ++i;
                continue;
            }
        }
        out += static_cast<wchar_t>(unit);
    }
    return out;
}

// Calls _emit(unit) for each UTF-16 unit of _text; code points above U+FFFF become surrogate pairs.
template <class tEmit> void encodeUtf16(const WString& _text, tEmit _emit)
{
    for (const wchar_t character : _text)
    {
        const UInt code = codeOf(character);
        if (code < 0x10000)
            _emit(static_cast<UInt16>(code));
        else if (code <= LAST_CODE_POINT)
        {
            // The reverse of decodeUtf16: 1F600 - 10000 is F600, whose upper bits 3D give D83D and
            // whose lower ten bits 200 give DE00.
            _emit(static_cast<UInt16>(0xD800 + ((code - 0x10000) >> 10)));
            _emit(static_cast<UInt16>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
    }
}

// The count of a length-prefixed string, checked against the bytes left after it.
UInt readCheckedCount(const Byte* _data, std::size_t _size, std::size_t _unitSize)
{
    // Must come first: with fewer than 4 bytes the count could not be read, and _size - 4 below
    // would wrap to a huge number.
    if (_size < 4)
        throw cString("Pascal string: the count needs 4 bytes, " + std::to_string(_size) + " left");
    const UInt count = readLE32(_data);
    if (_unitSize == 2 && count > MAX_PASCAL_UNITS)
        throw cString("Pascal string: " + std::to_string(count) + " wide units is above the limit of " +
                      std::to_string(MAX_PASCAL_UNITS));
    // Dividing the space instead of multiplying the count avoids overflow. With 10 bytes left and
    // 2-byte units, (10 - 4) / 2 allows a count of up to 3.
    if (count > (_size - 4) / _unitSize)
        throw cString("Pascal string: count " + std::to_string(count) + " runs past the " + std::to_string(_size - 4) +
                      " bytes left");
    return count;
}
} // namespace

String& appendUInt(String& _text, const UInt& _value)
{
    return _text += std::to_string(_value);
}

WString toWide(const String& _text)
{
    WString out;
    out.reserve(_text.size());
    for (const char byte : _text)
    {
        if (byte == '\0')
            break;
        // Without the step through unsigned char, a signed char would extend its sign and the byte
        // E9 would not become U+00E9.
        out += static_cast<wchar_t>(static_cast<unsigned char>(byte));
    }
    return out;
}

WString toWideFromChars(const char* _text)
{
    return _text ? toWide(String(_text)) : WString();
}

String toNarrow(const WString& _text)
{
    String out;
    out.reserve(_text.size());
    std::size_t i = 0;
    // Tries the byte-for-byte form first and stops at the first character that does not fit. A
    // zero met before that ends the text, so characters behind it cannot force UTF-8.
    for (; i < _text.size() && codeOf(_text[i]) <= 0xFF; ++i)
    {
        if (_text[i] == L'\0')
            return out;
        out += static_cast<char>(codeOf(_text[i]));
    }
    if (i == _text.size())
        return out;

    // A character above U+00FF: the whole text goes to UTF-8, the system code page here.
    out.clear();
    // Starts again from the first character so the two forms are never mixed: U+00E9 followed by
    // U+20AC gives C3 A9 E2 82 AC, not E9 and then UTF-8.
    for (const wchar_t character : _text)
    {
        const UInt code = codeOf(character);
        if (code == 0)
            break;
        if (code > LAST_CODE_POINT || isSurrogate(code))
            out += '?'; // no exact mapping: the code page's default character
        else
            appendUtf8(out, code);
    }
    return out;
}

String toNarrowFromCStr(const wchar_t* _text)
{
    return _text ? toNarrow(WString(_text)) : String();
}

String wideToUtf8(const wchar_t* _units, UInt _count)
{
    String out;
    out.reserve(_count);
    for (UInt i = 0; i < _count; ++i)
    {
        const UInt code = codeOf(_units[i]);
        // A zero is skipped and the rest still converted, whereas toNarrow ends there. Surrogates
        // pass through to appendUtf8.
        if (code != 0 && code <= LAST_CODE_POINT)
            appendUtf8(out, code);
    }
    return out;
}

void toUtf8(const WString& _text, String& _result)
{
    _result = wideToUtf8(_text.data(), static_cast<UInt>(_text.size()));
}

WString utf8ToWide(UInt _byteCount, const Byte* _bytes)
{
    // The marker bits that the plain sum below picks up, by number of trailing bytes. For one it
    // is (C0 << 6) + 80 = 3080, so C3 A9 sums to 3169 and leaves E9.
    static constexpr UInt offsets[4] = {0, 0x3080, 0xE2080, 0x3C82080};
    WString out;
    out.reserve(_byteCount);
    UInt pos = 0;
    const bool byteOrderMark = _byteCount >= 3 && _bytes[0] == 0xEF && _bytes[1] == 0xBB && _bytes[2] == 0xBF;
    if (byteOrderMark)
        pos = 3;
    while (pos < _byteCount)
    {
        const Byte lead = _bytes[pos];
        const UInt trailing = lead < 0xC0   ? 0
                              : lead < 0xE0 ? 1
                              : lead < 0xF0 ? 2
                              : lead < 0xF8 ? 3
                              : lead < 0xFC ? 4
                                            : 5;
        // pos is below _byteCount here, so the subtraction cannot wrap.
        if (_byteCount - pos < trailing + 1)
            break;
        // Has to precede the lookup in offsets, which has entries for 0 to 3 trailing bytes.
        if (trailing > 3)
        {
            pos += trailing + 1; // never valid UTF-8: consumed, nothing made
            continue;
        }
        UInt value = 0;
        for (UInt k = 0; k <= trailing; ++k)
            value = (value << 6) + _bytes[pos + k];
        value -= offsets[trailing];
        pos += trailing + 1;
        // Unchecked continuation bytes can take the subtraction below zero; the mask keeps the low
        // 16 bits. Four-byte results must lie from 10000 to 10FFFF, which drops overlong forms.
        if (trailing < 3)
            out += static_cast<wchar_t>(value & 0xFFFF);
        else if (value >= 0x10000 && value <= LAST_CODE_POINT)
            out += static_cast<wchar_t>(value);
    }
    // After a mark was skipped by its bytes, a second one stays in the text. Without that skip,
    // unchecked continuation bytes can still produce U+FEFF, as EF BC 7F does.
    if (!byteOrderMark && !out.empty() && out[0] == 0xFEFF)
        out.erase(0, 1);
    return out;
}

void fromUtf8(const String& _text, WString& _result)
{
    _result = utf8ToWide(static_cast<UInt>(_text.size()), reinterpret_cast<const Byte*>(_text.data()));
}

std::vector<UInt16> toUtf16(const WString& _text)
{
    std::vector<UInt16> units;
    units.reserve(_text.size());
    encodeUtf16(_text, [&units](UInt16 _unit) { units.push_back(_unit); });
    return units;
}

WString fromUtf16(const UInt16* _units, std::size_t _count)
{
    return decodeUtf16(_count, [_units](std::size_t _i) { return UInt(_units[_i]); });
}

String toUtf16Le(const WString& _text)
{
    String bytes;
    bytes.reserve(_text.size() * 2);
    encodeUtf16(_text,
                [&bytes](UInt16 _unit)
                {
                    // Low byte first whatever the host's byte order: D83D is written as 3D D8.
                    bytes += static_cast<char>(_unit & 0xFF);
                    bytes += static_cast<char>(_unit >> 8);
                });
    return bytes;
}

WString fromUtf16Le(const Byte* _bytes, std::size_t _byteCount)
{
    // Building each unit from two bytes needs no alignment of _bytes and does not depend on the
    // host's byte order.
    return decodeUtf16(_byteCount / 2,
                       [_bytes](std::size_t _i) { return UInt(_bytes[2 * _i]) | UInt(_bytes[2 * _i + 1]) << 8; });
}

WString escapeXml(const WString& _text)
{
    WString out = _text;
    replaceAll(out, L"&", L"&amp;");
    replaceAll(out, L"'", L"&apos;");
    replaceAll(out, L">", L"&gt;");
    replaceAll(out, L"<", L"&lt;");
    replaceAll(out, L"\"", L"&quot;");
    return out;
}

String& makeLower(String& _text)
{
    for (char& byte : _text)
        if (byte >= 'A' && byte <= 'Z')
            byte = static_cast<char>(byte - 'A' + 'a');
    return _text;
}

void replaceAll(WString& _text, const WString& _what, const WString& _with)
{
    if (_what.empty())
        return; // nothing to find; searching for it would never end
    // Continuing behind the insertion matters when _with contains _what: replacing & by &amp;
    // would otherwise find its own & again without end.
    for (std::size_t pos = _text.find(_what); pos != WString::npos; pos = _text.find(_what, pos + _with.size()))
        _text.replace(pos, _what.size(), _with);
}

ULong readStringAsPascal(const Byte* _data, std::size_t _size, String& _result)
{
    TRACE_BEGIN
    const UInt count = readCheckedCount(_data, _size, 1);
    if (count != 0)
        _result.assign(reinterpret_cast<const char*>(_data + 4), count);
    return 4 + ULong(count);
    TRACE_END("ULong readStringAsPascal(const Byte* _data, std::size_t _size, String& _result)")
}

ULong readWStringAsPascal(const Byte* _data, std::size_t _size, WString& _result)
{
    TRACE_BEGIN
    const UInt count = readCheckedCount(_data, _size, 2);
    if (count != 0)
        _result = fromUtf16Le(_data + 4, 2 * std::size_t(count));
    // Lets the caller advance to the next field: a count of 3 consumes 4 + 2 x 3 = 10 bytes, and a
    // count of 0 still consumes the 4 of the prefix.
    return 4 + 2 * ULong(count);
    TRACE_END("ULong readWStringAsPascal(const Byte* _data, std::size_t _size, WString& _result)")
}
} // namespace Engine
