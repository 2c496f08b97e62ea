#pragma once
#include "engine/base/Types.h"

#include <concepts>
#include <cstddef>
#include <string>
#include <vector>

// The engine's free text functions. They keep no state and are re-entrant.
//
// Narrow and wide text:
// - WString holds one wchar_t per Unicode code point. Narrow text holds bytes: either the byte-for-byte
//   form (characters up to U+00FF) or UTF-8, which stands in for the system code page.
// - toWide turns every byte into the character of the same value, so a narrow path widened with toWide
//   and narrowed again with toNarrow comes back byte for byte.
//
// UTF-16 exists only at the edges (Expat's 16-bit output, the UTF-16LE files, binary formats):
// - Reading UTF-16 (fromUtf16, fromUtf16Le, readWStringAsPascal) joins a high surrogate followed by a low
//   surrogate into the one code point above U+FFFF; a surrogate without its partner is kept as it is.
// - Writing UTF-16 (toUtf16, toUtf16Le) writes code points above U+FFFF as surrogate pairs.
// - wideToUtf8 encodes each character by itself: a surrogate unit that sits in a WString becomes its own
//   three-byte sequence, so a stray pair gives six bytes; code points above U+FFFF give four bytes.
// - utf8ToWide decodes a four-byte sequence to the whole code point (F0 9F 98 80 gives U+1F600).
// - Values above U+10FFFF are not characters: the UTF conversions drop them and toNarrow writes '?'.
namespace Engine
{
// Decimal text with standard stream formatting: a minus sign for negative values, nothing else. Every
// integer type keeps its own range (an unsigned value is never shown through Int); an unscoped enum is
// written as its Int value.
template <std::integral T> String toString(T _value)
{
    return std::to_string(_value);
}
template <std::integral T> WString toWString(T _value)
{
    return std::to_wstring(_value);
}
inline String toString(Int _value)
{
    return std::to_string(_value);
}
inline WString toWString(Int _value)
{
    return std::to_wstring(_value);
}
String& appendUInt(String& _text, const UInt& _value);

// Each byte up to the first zero byte becomes the character of the same value.
WString toWide(const String& _text);
WString toWideFromChars(const char* _text);

// Up to the first U+0000. Text whose characters are all at most U+00FF converts byte for byte (U+00E9
// gives the byte E9); any other text is converted whole to UTF-8.
String toNarrow(const WString& _text);
String toNarrowFromCStr(const wchar_t* _text);

// UTF-8. A character 0 gives no byte. The results replace the targets' contents.
String wideToUtf8(const wchar_t* _units, UInt _count);
void toUtf8(const WString& _text, String& _result);
// Skips one leading byte-order mark; an incomplete sequence at the end is dropped; continuation bytes
// are not checked (a stray 80 gives U+0080); lead bytes F8 to FF consume their sequence and give nothing.
WString utf8ToWide(UInt _byteCount, const Byte* _bytes);
void fromUtf8(const String& _text, WString& _result);

// UTF-16 code units and UTF-16LE bytes (no byte-order mark is added or removed).
std::vector<UInt16> toUtf16(const WString& _text);
WString fromUtf16(const UInt16* _units, std::size_t _count);
String toUtf16Le(const WString& _text);
WString fromUtf16Le(const Byte* _bytes, std::size_t _byteCount); // an odd last byte is ignored

// &, ', >, < and " become entities, & first so the later entities are not escaped again.
WString escapeXml(const WString& _text);
// Lowers A to Z in place; other bytes stay as they are.
String& makeLower(String& _text);
// Replaces every occurrence of _what (never empty) and searches on after the inserted text.
void replaceAll(WString& _text, const WString& _what, const WString& _with);

// Length-prefixed strings of binary formats: a 32-bit little-endian count, then that many bytes (narrow)
// or UTF-16LE units (wide). _size is the number of bytes left from _data. A count of 0 leaves _result
// unchanged. Returns the bytes consumed. A count that runs past the bytes left, or a wide count above
// 65,536 units, throws cString naming the count and the bytes left.
ULong readStringAsPascal(const Byte* _data, std::size_t _size, String& _result);
ULong readWStringAsPascal(const Byte* _data, std::size_t _size, WString& _result);
} // namespace Engine

#include "engine/base/Parse.h"
