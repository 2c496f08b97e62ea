/*
 * Checks the conversions between narrow, wide, UTF-8 and UTF-16 text, the small editing helpers
 * and the reading of length-prefixed strings. The wide side holds one whole code point per
 * character, so surrogate pairs are joined on the way in from UTF-16 and split on the way out.
 * Broken input has a fixed outcome in each direction, and the tables list these cases by name.
 * Most conversions are run both ways or through two entry points, which must agree.
 */
#include "engine/base/Text.h"

#include "engine/base/Trace.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
// Takes int values because a constant such as 0xE9 in a braced list of char would be a narrowing
// error where char is signed.
String bytes(std::initializer_list<int> _values)
{
    String text;
    for (const int value : _values)
        text += static_cast<char>(value);
    return text;
}

TEST(Text, NumbersAreWrittenInPlainDecimal)
{
    EXPECT_EQ(toString(-7), "-7");
    EXPECT_EQ(toString(0), "0");
    // Written as a subtraction because 2147483648 alone does not fit an Int, so negating it would
    // not give an Int constant.
    EXPECT_EQ(toWString(-2147483647 - 1), L"-2147483648");
    // Unsigned and 64-bit values keep their own range instead of passing through Int.
    EXPECT_EQ(toString(UInt(4294967295u)), "4294967295");
    EXPECT_EQ(toWString(ULong(4294967296ul)), L"4294967296");
    enum eColour
    {
        Red,
        Green,
    };
    // An unscoped enumerator is written as its number, here 1 for the second one.
    EXPECT_EQ(toString(Green), "1");
    String text = "n=";
    // Appends to the existing text instead of replacing it and returns the same object, so calls
    // can be chained.
    EXPECT_EQ(&appendUInt(text, 4294967295u), &text);
    EXPECT_EQ(text, "n=4294967295");
}

TEST(Text, EveryByteWidensToTheCharacterOfTheSameValueAndNarrowsBack)
{
    String all;
    // Starts at 1, since a zero character would end the text during conversion. The character for
    // a value therefore sits at index value - 1.
    for (int value = 1; value < 256; ++value)
        all += static_cast<char>(value);
    const WString wide = toWide(all);
    ASSERT_EQ(wide.size(), 255u);
    EXPECT_EQ(wide[0xE9 - 1], L'\u00E9');
    EXPECT_EQ(toNarrow(wide), all); // a narrow path survives the round trip byte for byte

    // The length of 5 covers the embedded zero, yet the conversion stops there.
    EXPECT_EQ(toWide(String("ab\0cd", 5)), L"ab");
    EXPECT_EQ(toWideFromChars("syslog"), L"syslog");
    EXPECT_EQ(toWideFromChars(nullptr), L"");
    // No fixed buffer: a long text is widened whole.
    EXPECT_EQ(toWide(String(10000, 'x')).size(), 10000u);
}

TEST(Text, NarrowingIsByteForByteUpToU00FFAndUtf8Otherwise)
{
    struct sCase
    {
        const char* name;
        WString text;
        String narrow;
    };
    // The form is chosen once for the whole text. U+00E9 alone becomes the byte E9, but next to
    // U+20AC, which has no single byte, it becomes C3 A9. Code that reads narrow text back can't
    // tell the two forms apart from one character.
    const sCase cases[] = {
        {"empty", L"", ""},
        {"latin-1 stays one byte", L"caf\u00E9", bytes({0x63, 0x61, 0x66, 0xE9})},
        {"one character above U+00FF converts the whole text", L"\u00E9\u20AC", bytes({0xC3, 0xA9, 0xE2, 0x82, 0xAC})},
        {"above U+FFFF", L"\U0001F600", bytes({0xF0, 0x9F, 0x98, 0x80})},
        {"embedded U+0000 ends the text", WString(L"ab\0\u00E9", 4), "ab"},
        {"embedded U+0000 after a wide character", WString(L"\u20AC\0b", 3), bytes({0xE2, 0x82, 0xAC})},
        {"a lone surrogate has no mapping", WString(1, wchar_t(0xD800)) + L"\u20AC", bytes({'?', 0xE2, 0x82, 0xAC})},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toNarrow(c.text), c.narrow);
        // The pointer form sees the text only up to the first zero. It agrees with the other form
        // because that one stops there too.
        EXPECT_EQ(toNarrowFromCStr(c.text.c_str()), c.narrow);
    }
    // No 255-byte cut.
    const WString longText = WString(300, L'a') + L"\u20AC";
    EXPECT_EQ(toNarrow(longText), String(300, 'a') + bytes({0xE2, 0x82, 0xAC}));
}

TEST(Text, WideToUtf8EncodesEachCharacterByItself)
{
    struct sCase
    {
        const char* name;
        WString text;
        String utf8;
    };
    // Unlike toNarrow, this conversion has no one-byte form for U+00E9, skips a zero and carries
    // on, and encodes a lone surrogate as three bytes instead of a question mark. D83D becomes ED
    // A0 BD.
    const sCase cases[] = {
        {"one, two and three bytes", L"A\u00E9\u20AC", bytes({0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC})},
        {"U+0000 gives nothing", WString(L"a\0b", 3), "ab"},
        {"a stray surrogate pair gives two three-byte sequences", WString{wchar_t(0xD83D), wchar_t(0xDE00)},
         bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80})},
        {"a code point above U+FFFF gives four bytes", L"\U0001F600", bytes({0xF0, 0x9F, 0x98, 0x80})},
        {"past U+10FFFF is dropped", WString{L'a', wchar_t(0x110000), L'b'}, "ab"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wideToUtf8(c.text.data(), UInt(c.text.size())), c.utf8);
        // The old content shows that the result replaces the target and is not appended.
        String result = "old";
        toUtf8(c.text, result);
        EXPECT_EQ(result, c.utf8);
    }
}

TEST(Text, Utf8ToWideDecodesWithoutCheckingAndDropsWhatIsCutOff)
{
    struct sCase
    {
        const char* name;
        String utf8;
        WString text;
    };
    // The lead byte alone decides how many bytes are consumed. F8 announces five, so the four
    // bytes after it disappear and the A survives; FC announces six, which runs past the end and
    // finishes the text. A stray 80 is taken as the character of that value.
    const sCase cases[] = {
        {"byte-order mark skipped", bytes({0xEF, 0xBB, 0xBF, 0x41}), L"A"},
        {"only one mark is removed", bytes({0xEF, 0xBB, 0xBF, 0xEF, 0xBB, 0xBF, 0x41}), L"\uFEFFA"},
        {"incomplete sequence dropped", bytes({0x41, 0xC3}), L"A"},
        {"lone lead byte", bytes({0xC3}), L""},
        {"four bytes give the whole code point", bytes({0xF0, 0x9F, 0x98, 0x80}), L"\U0001F600"},
        {"stray continuation byte", bytes({0x80}), L"\u0080"},
        {"two and three bytes", bytes({0xC3, 0xA9, 0xE2, 0x82, 0xAC}), L"\u00E9\u20AC"},
        {"F8 to FF consume their sequence and give nothing", bytes({0xF8, 0x80, 0x80, 0x80, 0x80, 0x41}), L"A"},
        {"a cut six-byte lead ends the text", bytes({0x41, 0xFC, 0x80}), L"A"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8ToWide(UInt(c.utf8.size()), reinterpret_cast<const Byte*>(c.utf8.data())), c.text);
        // fromUtf8 must also replace its target, even when the decoded text is empty.
        WString result = L"old";
        fromUtf8(c.utf8, result);
        EXPECT_EQ(result, c.text);
    }
}

TEST(Text, Utf16JoinsAndSplitsSurrogatePairs)
{
    const WString text = L"A\u00E9\U0001F600";
    const String le = toUtf16Le(text);
    // U+1F600 minus 10000 hexadecimal leaves F600. Its upper ten bits, 3D, give D83D and its lower
    // ten, 200, give DE00. Each unit is stored low byte first.
    EXPECT_EQ(le, bytes({0x41, 0x00, 0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(fromUtf16Le(reinterpret_cast<const Byte*>(le.data()), le.size()), text);
    // Seven bytes hold three whole units; the low surrogate lost its second byte, so the high one
    // stands alone.
    EXPECT_EQ(fromUtf16Le(reinterpret_cast<const Byte*>(le.data()), le.size() - 1), L"A\u00E9" + WString(1, 0xD83D))
        << "an odd last byte is ignored and the unpaired high surrogate kept";

    const std::vector<UInt16> units = toUtf16(text);
    EXPECT_EQ(units, (std::vector<UInt16>{0x41, 0xE9, 0xD83D, 0xDE00}));
    EXPECT_EQ(fromUtf16(units.data(), units.size()), text);

    // A surrogate without its partner survives the round trip as it is.
    const std::vector<UInt16> lone{0xDC00, 0x41, 0xD800};
    const WString decoded = fromUtf16(lone.data(), lone.size());
    EXPECT_EQ(decoded, (WString{wchar_t(0xDC00), L'A', wchar_t(0xD800)}));
    EXPECT_EQ(toUtf16(decoded), lone);
}

TEST(Text, CharactersAtThePlaneBoundaryRoundTripThroughEveryUtf16Form)
{
    struct sCase
    {
        wchar_t character;
        std::vector<UInt16> units;
    };
    // FFFF is the last character that fits one unit, 10000 the first that needs a pair and 10FFFF
    // the last that a pair can express.
    const sCase cases[] = {{0xFFFF, {0xFFFF}}, {0x10000, {0xD800, 0xDC00}}, {0x10FFFF, {0xDBFF, 0xDFFF}}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(static_cast<unsigned>(c.character));
        const WString text(1, c.character);
        EXPECT_EQ(toUtf16(text), c.units);
        EXPECT_EQ(fromUtf16(c.units.data(), c.units.size()), text);

        String le;
        for (const UInt16 unit : c.units)
            le += bytes({unit & 0xFF, unit >> 8});
        EXPECT_EQ(toUtf16Le(text), le);
        EXPECT_EQ(fromUtf16Le(reinterpret_cast<const Byte*>(le.data()), le.size()), text);

        // The count gives UTF-16 units, not bytes or characters. For 10000 it is 2, followed by
        // four bytes, so the reader must report 8 bytes consumed.
        const String pascal = bytes({static_cast<int>(c.units.size()), 0, 0, 0}) + le;
        WString read;
        EXPECT_EQ(readWStringAsPascal(reinterpret_cast<const Byte*>(pascal.data()), pascal.size(), read),
                  pascal.size());
        EXPECT_EQ(read, text);
    }
}

TEST(Text, EscapeXmlReplacesTheFiveCharactersOnce)
{
    EXPECT_EQ(escapeXml(L"a<b & 'c'"), L"a&lt;b &amp; &apos;c&apos;");
    // An ampersand is escaped even if it already starts an entity, so &amp; turns into &amp;amp;.
    // Escaping a text twice therefore changes it again.
    EXPECT_EQ(escapeXml(L"\"x\">&amp;"), L"&quot;x&quot;&gt;&amp;amp;");
}

TEST(Text, MakeLowerChangesOnlyAToZ)
{
    // The last two bytes are accented letters in Latin-1 and have to stay as they are, which rules
    // out a locale-dependent conversion.
    String text = "Ui/MENU.Xml" + bytes({0xC4, 0xE9});
    EXPECT_EQ(&makeLower(text), &text);
    EXPECT_EQ(text, "ui/menu.xml" + bytes({0xC4, 0xE9}));
}

TEST(Text, ReplaceAllNeverRescansAnInsertedText)
{
    struct sCase
    {
        const wchar_t* text;
        const wchar_t* what;
        const wchar_t* with;
        const wchar_t* result;
    };
    // In "abab" the first hit leaves "bab"; the search goes on behind the inserted b, finds the
    // second "ab" and ends with "bb". An empty replacement simply removes the hit.
    const sCase cases[] = {
        {L"XXX points", L"XXX", L"120", L"120 points"},
        {L"aaa", L"a", L"aa", L"aaaaaa"}, // would never end if the replacement were searched again
        {L"abab", L"ab", L"b", L"bb"},    // the search resumes after the replacement
        {L"version %ver%", L"%ver%", L"", L"version "},
        {L"nothing here", L"XXX", L"1", L"nothing here"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(WString(c.text)));
        WString text = c.text;
        replaceAll(text, c.what, c.with);
        EXPECT_EQ(text, c.result);
    }
}

TEST(Text, PascalStringsReturnTheBytesTheyConsume)
{
    const String narrow = bytes({3, 0, 0, 0, 0x61, 0x62, 0x63, 0xFF});
    String result = "old";
    // Four count bytes plus three characters make 7. The FF behind them belongs to whatever
    // follows, and the caller uses the return value to step there.
    EXPECT_EQ(readStringAsPascal(reinterpret_cast<const Byte*>(narrow.data()), narrow.size(), result), 7ul);
    EXPECT_EQ(result, "abc");

    const String empty = bytes({0, 0, 0, 0});
    // Reads into the variable that still holds "abc". A caller who needs an empty string for a
    // count of 0 has to clear the target first.
    EXPECT_EQ(readStringAsPascal(reinterpret_cast<const Byte*>(empty.data()), empty.size(), result), 4ul);
    EXPECT_EQ(result, "abc") << "a count of 0 leaves the target unchanged";

    const String wide = bytes({3, 0, 0, 0, 0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE});
    WString wideResult = L"old";
    // Three units take six bytes, so 10 are consumed, but the last two units join and the text has
    // only two characters.
    EXPECT_EQ(readWStringAsPascal(reinterpret_cast<const Byte*>(wide.data()), wide.size(), wideResult), 10ul);
    EXPECT_EQ(wideResult, L"\u00E9\U0001F600");
    const String wideEmpty = bytes({0, 0, 0, 0});
    EXPECT_EQ(readWStringAsPascal(reinterpret_cast<const Byte*>(wideEmpty.data()), 4, wideResult), 4ul);
    EXPECT_EQ(wideResult, L"\u00E9\U0001F600");
}

TEST(Text, PascalCountsThatOverrunTheBytesLeftAreRefused)
{
    struct sCase
    {
        const char* name;
        bool wide;
        String data;
        const char* message;
    };
    // The count is compared with the bytes left after its own four. Two wide units need four
    // bytes, so three are too few. The count 65537 is reported as above the limit although no
    // bytes follow it at all, so the limit is tested first.
    const sCase cases[] = {
        {"narrow count past the end", false, bytes({4, 0, 0, 0, 0x61, 0x62, 0x63}),
         "count 4 runs past the 3 bytes left"},
        {"wide count past the end", true, bytes({2, 0, 0, 0, 0x61, 0x00, 0x62}), "count 2 runs past the 3 bytes left"},
        {"count cut short", false, bytes({1, 0, 0}), "the count needs 4 bytes, 3 left"},
        {"huge narrow count", false, bytes({0xFF, 0xFF, 0xFF, 0xFF}), "count 4294967295 runs past the 0 bytes left"},
        {"wide count above the limit", true, bytes({0x01, 0x00, 0x01, 0x00}), "65537 wide units is above the limit"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Byte* data = reinterpret_cast<const Byte*>(c.data.data());
        String narrow = "kept";
        WString wide = L"kept";
        try
        {
            if (c.wide)
                readWStringAsPascal(data, c.data.size(), wide);
            else
                readStringAsPascal(data, c.data.size(), narrow);
            ADD_FAILURE() << "not refused";
        }
        catch (const cString& e)
        {
            EXPECT_NE(e.find(c.message), String::npos) << e;
            // The message has to name the reading function, and the thrown object is the
            // String-based cString.
            EXPECT_NE(e.find(c.wide ? "readWStringAsPascal" : "readStringAsPascal"), String::npos) << e;
        }
        // A refused read must not leave partial text, so both targets are compared, including the
        // one this case did not use.
        EXPECT_EQ(narrow, "kept");
        EXPECT_EQ(wide, L"kept");
    }
}
} // namespace
