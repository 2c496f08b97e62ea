#pragma once
#include "engine/base/Types.h"

namespace Engine
{
struct Vector2;
struct Vector3;
struct DXColor;
struct cRect;

// Value parsers for the wide texts of XML attributes, constants, settings and profiles. They read through
// standard string streams in the classic locale: leading white space is skipped, a number ends at the
// first character that cannot continue it and the rest is ignored. A text that does not start with a
// valid number, or a number outside the type's range, leaves the target unchanged, so callers put the
// default in first. Unsigned types wrap a leading minus sign as the streams do. Several components are
// separated by exactly one character of any kind; after a component fails, the later ones stay unchanged.
// Returns the target. The types without a specialisation below do not link.
template <class T> T& fromWString(const WString& _text, T& _target);

template <> Bool& fromWString(const WString& _text, Bool& _target); // 0 or 1; other numbers fail
template <> UInt16& fromWString(const WString& _text, UInt16& _target);
template <> Int& fromWString(const WString& _text, Int& _target);
template <> UInt& fromWString(const WString& _text, UInt& _target);
template <> Long& fromWString(const WString& _text, Long& _target);         // signed 32-bit range
template <> ULong& fromWString(const WString& _text, ULong& _target);       // 32-bit; "0x" then hexadecimal
template <> LongLong& fromWString(const WString& _text, LongLong& _target); // signed 64-bit
template <> Float& fromWString(const WString& _text, Float& _target);
template <> Double& fromWString(const WString& _text, Double& _target);
template <> String& fromWString(const WString& _text, String& _target);   // first word of toNarrow's text
template <> Vector2& fromWString(const WString& _text, Vector2& _target); // x, y
template <> Vector3& fromWString(const WString& _text, Vector3& _target); // x, y, z
template <> cRect& fromWString(const WString& _text, cRect& _target);     // left, top, right, bottom
// One hexadecimal number (0x or 0X allowed): RRGGBB, alpha unchanged, when the text has at most 6
// characters; AARRGGBB when it has 7 or more (a 0x prefix counts). Not a number: colour unchanged.
template <> DXColor& fromWString(const WString& _text, DXColor& _target);

template <class T> T& fromString(const String& _text, T& _target);
template <> Float& fromString(const String& _text, Float& _target);
} // namespace Engine
