/*
 * Checks how fromWString and fromString turn text into numbers, words, vectors, rectangles and
 * colours. A conversion writes into a target that the caller supplies and returns that same
 * target; text it can't use leaves the old value standing, so callers can preset a default. The
 * tables run through checkCases, which presets a sentinel and then expects either the parsed value
 * or the sentinel.
 */
#include "engine/base/Parse.h"

#include "engine/base/Math.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Engine;

namespace
{
// One text and what the target holds afterwards: nullopt when it must stay as it was.
template <class T> struct sCase
{
    const wchar_t* text;
    std::optional<T> result;
};

// Every case starts from the same sentinel so that "unchanged" is visible.
template <class T> void checkCases(std::initializer_list<sCase<T>> _cases, T _sentinel)
{
    for (const sCase<T>& c : _cases)
    {
        SCOPED_TRACE(testing::PrintToString(WString(c.text)));
        T target = _sentinel;
        // Comparing addresses proves that the target itself is returned and not a copy.
        EXPECT_EQ(&fromWString<T>(c.text, target), &target);
        // An empty result stands for the sentinel. A case whose parsed value equals the sentinel
        // proves nothing, so the sentinel has to differ from the expected values.
        EXPECT_EQ(target, c.result.value_or(_sentinel));
    }
}

TEST(Parse, BoolIsZeroOrOne)
{
    checkCases<Bool>({{L"1", true}, {L" 1", true}, {L"0", false}, {L"2", {}}, {L"true", {}}, {L"", {}}}, false);
    // Repeated with true as the sentinel: with false, a written 0 and an untouched target would
    // look the same.
    checkCases<Bool>({{L"0", false}, {L"false", {}}, {L"-1", {}}}, true);
}

TEST(Parse, IntegersStopAtTheFirstForeignCharacterAndKeepTheTargetOutOfRange)
{
    checkCases<Int>({{L"-7", -7},
                     {L"  42", 42},
                     {L"12abc", 12},
                     {L"abc", {}},
                     {L"", {}},
                     {L"2147483647", 2147483647},
                     {L"2147483648", {}}},
                    99);
    // A minus sign is accepted and wraps, so -1 becomes 4294967295, while a value one above the
    // maximum is refused.
    checkCases<UInt>({{L"4294967295", 4294967295u}, {L"4294967296", {}}, {L"-1", 4294967295u}}, 99);
    checkCases<UInt16>({{L"65535", 65535}, {L"65536", {}}}, 99);
    // Long is read as a 32-bit value whatever its width in memory.
    checkCases<Long>({{L"-2147483648", -2147483648l}, {L"2147483648", {}}}, 99);
    checkCases<LongLong>({{L"9223372036854775807", 9223372036854775807ll}, {L"9223372036854775808", {}}}, 99);
}

TEST(Parse, ULongReadsHexadecimalAfterALowerCase0x)
{
    // Without a lower-case prefix at index 0 the text is read as decimal, so " 0x1F" yields the 0
    // before the x. A prefix with no digits after it counts as a failure and changes nothing.
    checkCases<ULong>({{L"0x1F", 31ul},
                       {L"0X1F", 0ul}, // decimal 0, stopped by the upper-case X
                       {L"0xffffffff", 4294967295ul},
                       {L"0x100000000", {}},
                       {L"0x", {}},
                       {L"4294967295", 4294967295ul},
                       {L"4294967296", {}},
                       {L" 0x1F", 0ul}}, // the prefix counts only at the very start
                      99ul);
}

TEST(Parse, FloatsReadDecimalTextInNoLocale)
{
    // The decimal mark is the point whatever the locale, so "12,5" stops at the comma and gives
    // 12. 1e50 does not fit a Float and is refused, but the Double table below accepts it.
    checkCases<Float>({{L"1.5", 1.5f},
                       {L"-2e3", -2000.0f},
                       {L" .25x", 0.25f},
                       {L"12,5", 12.0f},
                       {L"1e50", {}},
                       {L"abc", {}},
                       {L"", {}}},
                      7.0f);
    checkCases<Double>({{L"1e50", 1e50}, {L"0.1", 0.1}}, 7.0);
    Float narrow = 7.0f;
    EXPECT_EQ(fromString<Float>("2.5", narrow), 2.5f);
    // The target still holds 2.5 from the call above, not the initial 7.
    EXPECT_EQ(fromString<Float>("x", narrow), 2.5f);
}

TEST(Parse, StringKeepsTheFirstWordOfTheNarrowedText)
{
    // The text is narrowed before the word is cut out, which turns U+00E9 into the single byte E9.
    checkCases<String>({{L"  hello world", "hello"}, {L"caf\u00E9 au lait", "caf\xE9"}, {L"   ", {}}, {L"", {}}},
                       "kept");
}

TEST(Parse, VectorsTakeOneSeparatorOfAnyKindAndStopAtTheFirstFailure)
{
    // Components are written one at a time, so a failure can leave a half-changed vector. In
    // "1,,2" the first comma is the separator and the second one is no number: x becomes 1 and y
    // keeps its -1.
    checkCases<Vector2>({{L"12,5", Vector2(12, 5)},
                         {L"12 5", Vector2(12, 5)},
                         {L"1, 2", Vector2(1, 2)}, // the second number skips its leading space
                         {L"3", Vector2(3, -1)},
                         {L"1,,2", Vector2(1, -1)},
                         {L"x,2", {}},
                         {L"", {}}},
                        Vector2(-1, -1));
    checkCases<Vector3>({{L"1;2;3", Vector3(1, 2, 3)}, {L"1;2", Vector3(1, 2, -1)}}, Vector3(-1, -1, -1));
    checkCases<cRect>({{L"0 1 31 63", cRect(0, 1, 31, 63)}, {L"0,1,2", cRect(0, 1, 2, -1)}}, cRect(-1, -1, -1, -1));
}

TEST(Parse, ColoursAreHexadecimalWithAlphaFromSevenCharactersOn)
{
    const Float unit = 1.0f / 255.0f;
    const DXColor keep(0.25f, 0.25f, 0.25f, 0.75f);
    // The length that decides about alpha includes the prefix. "FF8000" has six characters and
    // keeps the old alpha of 0.75, whereas "0xFF8000" has eight and takes alpha from the top byte,
    // which is 0.
    checkCases<DXColor>({{L"FF8000", DXColor(1, 128 * unit, 0, 0.75f)},
                         {L"0xFF8000", DXColor(1, 128 * unit, 0, 0)},
                         {L"80FF8000", DXColor(1, 128 * unit, 0, 128 * unit)},
                         {L"0X0000FF", DXColor(0, 0, 1, 0)},
                         {L"ff", DXColor(0, 0, 1, 0.75f)},
                         {L"xyz", {}},
                         {L"", {}}},
                        keep);
}
} // namespace
