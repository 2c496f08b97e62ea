/*
 * Turns text into numbers, words, vectors, rectangles and colours through string streams. Single
 * numbers mostly go through parseAs and several components through parseFloats; the other
 * specialisations run a stream of their own by the same pattern. classicStream builds the stream,
 * the value lands in a local, and the caller's target is written after that read has succeeded. No
 * state outlives a call.
 */
#include "engine/base/Parse.h"

#include "engine/base/Math.h"
#include "engine/base/Text.h"

#include <locale>
#include <sstream>

namespace Engine
{
namespace
{
template <class tChar> std::basic_istringstream<tChar> classicStream(const std::basic_string<tChar>& _text)
{
    std::basic_istringstream<tChar> in(_text);
    // The global locale may use a decimal comma or group digits; with the classic one, 1.5 reads
    // the same whatever the program has set.
    in.imbue(std::locale::classic());
    return in;
}

// Reads one value of type tRead from the text and stores it only when the stream took it whole.
template <class tRead, class T> T& parseAs(const WString& _text, T& _target)
{
    auto in = classicStream(_text);
    // A failed extraction can still write to its operand (0, or the nearest limit when out of
    // range), so the stream must not be given the target itself.
    tRead value{};
    if (in >> value)
        _target = static_cast<T>(value);
    return _target;
}

// Floats separated by exactly one character each; stops at the first component that fails.
void parseFloats(const WString& _text, Float* const* _targets, int _count)
{
    auto in = classicStream(_text);
    for (int i = 0; i < _count; ++i)
    {
        // The separator is taken unseen, then >> skips white space: "1, 2" gives 1 and 2, but in
        // "1 , 2" the space counts as the separator and the comma fails the second read.
        if (i > 0 && in.get() == std::wistringstream::traits_type::eof())
            return;
        Float value = 0.0f;
        if (!(in >> value))
            return;
        *_targets[i] = value;
    }
}
} // namespace

template <> Bool& fromWString(const WString& _text, Bool& _target)
{
    return parseAs<Bool>(_text, _target);
}

template <> UInt16& fromWString(const WString& _text, UInt16& _target)
{
    return parseAs<UInt16>(_text, _target);
}

template <> Int& fromWString(const WString& _text, Int& _target)
{
    return parseAs<Int>(_text, _target);
}

template <> UInt& fromWString(const WString& _text, UInt& _target)
{
    return parseAs<UInt>(_text, _target);
}

template <> Long& fromWString(const WString& _text, Long& _target)
{
    return parseAs<Int>(_text, _target); // Long is a 32-bit value in every stored text
}

template <> ULong& fromWString(const WString& _text, ULong& _target)
{
    // Hexadecimal needs a lower-case 0x at the very start: 0x1F gives 31, while 1F is read as
    // decimal and gives 1.
    if (_text.size() < 2 || _text[0] != L'0' || _text[1] != L'x')
        return parseAs<UInt>(_text, _target);
    auto in = classicStream(_text.substr(2));
    UInt value = 0;
    if (in >> std::hex >> value)
        _target = value;
    return _target;
}

template <> LongLong& fromWString(const WString& _text, LongLong& _target)
{
    return parseAs<LongLong>(_text, _target);
}

template <> Float& fromWString(const WString& _text, Float& _target)
{
    return parseAs<Float>(_text, _target);
}

template <> Double& fromWString(const WString& _text, Double& _target)
{
    return parseAs<Double>(_text, _target);
}

template <> String& fromWString(const WString& _text, String& _target)
{
    auto in = classicStream(toNarrow(_text));
    String word;
    if (in >> word)
        _target = word;
    return _target;
}

template <> Vector2& fromWString(const WString& _text, Vector2& _target)
{
    Float* const fields[] = {&_target.x, &_target.y};
    parseFloats(_text, fields, 2);
    return _target;
}

template <> Vector3& fromWString(const WString& _text, Vector3& _target)
{
    Float* const fields[] = {&_target.x, &_target.y, &_target.z};
    parseFloats(_text, fields, 3);
    return _target;
}

template <> cRect& fromWString(const WString& _text, cRect& _target)
{
    Float* const fields[] = {&_target.left, &_target.top, &_target.right, &_target.bottom};
    parseFloats(_text, fields, 4);
    return _target;
}

template <> DXColor& fromWString(const WString& _text, DXColor& _target)
{
    auto in = classicStream(_text);
    UInt value = 0;
    if (!(in >> std::hex >> value))
        return _target;
    const DXColor parsed = DXColor::fromARGB(value);
    _target.r = parsed.r;
    _target.g = parsed.g;
    _target.b = parsed.b;
    // The length of the text decides, not the value, so 00FF8000 sets alpha to 0 while FF8000
    // keeps the target's alpha.
    if (_text.size() >= 7)
        _target.a = parsed.a;
    return _target;
}

template <> Float& fromString(const String& _text, Float& _target)
{
    auto in = classicStream(_text);
    Float value = 0.0f;
    if (in >> value)
        _target = value;
    return _target;
}
} // namespace Engine
