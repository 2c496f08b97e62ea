/*
 * Checks the reading of font files and the lookup of characters in them. The tests build small
 * files in memory from a list of ranges (first code, last code, first glyph) and a list of glyphs,
 * hand the bytes to a font, and look characters up or compare the error it throws. Numbering the
 * glyphs in their left value lets a lookup be traced back to the glyph it found. The last two
 * tests go through real files, so they start a data folder first.
 */
#include "engine/UI/Font.h"

#include "engine/base/Trace.h"
#include "tests/unit/support/DataFolder.h"
#include "tests/unit/support/FontFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace Engine;
using TestSupport::makeFontFile;

namespace
{
// Small whole numbers are exact in a float, so glyphOf can turn the left value back into the
// index.
std::vector<cFont::COORD> numberedGlyphs(int _count)
{
    std::vector<cFont::COORD> glyphs;
    for (int i = 0; i < _count; ++i)
        glyphs.push_back({float(i), 0.0f, 0.0f, 0.0f, 0.0f});
    return glyphs;
}

// The name is only a label here, since the bytes are passed in; the error messages repeat it.
std::unique_ptr<cFont> fontOf(const std::string& _bytes)
{
    return std::make_unique<cFont>("fonts/test.fnt", _bytes.data(), _bytes.size());
}

// The glyph number (its left value) that a character finds, or -1.
int glyphOf(const cFont& _font, wchar_t _chr)
{
    const cFont::COORD* coord = _font.getCharCoord(_chr);
    // Both lookup functions are checked against each other for every character asked for. This has
    // to be an EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(coord != nullptr, _font.isCharAvail(_chr));
    return coord ? int(coord->left) : -1;
}

// Returns the first line of the error, or an empty string when the font loads. An exception of
// another type is not caught and fails the test.
String errorOf(const std::string& _bytes)
{
    try
    {
        fontOf(_bytes);
    }
    catch (const cString& _error)
    {
        return _error.substr(0, _error.find('\n'));
    }
    return "";
}
} // namespace

TEST(Font, LooksCharactersUpByTheRangeOfTheNextLastCode)
{
    // Ranges 65-70 (glyphs 0-5) and 60-90 (glyphs 6-36); 48-57 starting at glyph 40; two entries ending
    // at 100, of which the later (95-100 from glyph 60) counts.
    const auto font = fontOf(
        makeFontFile({{65, 70, 0}, {60, 90, 6}, {48, 57, 40}, {97, 100, 50}, {95, 100, 60}}, numberedGlyphs(70)));
    // A character goes to the range with the smallest last code that is not below it, and no other
    // range is tried. For 71 that is 60-90, giving glyph 6 + (71 - 60) = 17. For 62 it is 65-70,
    // which starts too late, so the answer is none although 60-90 contains it. 0x10041 cut to 16
    // bits would be 65 and wrongly find glyph 0.
    const struct
    {
        wchar_t chr;
        int glyph;
    } cases[] = {
        {66, 1},  {65, 0},  {70, 5},   {71, 17},      {90, 36}, // 71-90 fall to the second range
        {62, -1},                                               // 65-70 decides alone: 62 is before it
        {50, 42}, {47, -1},                                     // first glyph + offset
        {95, 60}, {97, 62}, {101, -1}, {0x10041, -1},           // the later entry ending at 100; beyond UTF-16
    };
    for (const auto& c : cases)
        EXPECT_EQ(glyphOf(*font, c.chr), c.glyph) << int(c.chr);
}

// With no ranges there is no next last code to find, whatever the character, even though the file
// does hold glyphs.
TEST(Font, AnEmptyRangeTableHasNoCharacters)
{
    const auto font = fontOf(makeFontFile({}, numberedGlyphs(3)));
    EXPECT_FALSE(font->isCharAvail(L'a'));
    EXPECT_FALSE(font->isCharAvail(0));
}

TEST(Font, ReadsExactlyItsTablesAndIgnoresTrailingBytes)
{
    const std::string bytes = makeFontFile({{'a', 'b', 0}}, {{0.25f, 0.75f, 0.5f, 0.5f, 0.125f}, {1, 1, 1, 1, 1}});
    // 12 bytes for the magic and the two counts, 6 for one range of three 16-bit values, and 40
    // for two glyphs of five floats.
    ASSERT_EQ(bytes.size(), 12u + 6u + 40u);
    for (const std::string& file : {bytes, bytes + "trailing bytes"})
    {
        const auto font = fontOf(file);
        const cFont::COORD* a = font->getCharCoord(L'a');
        ASSERT_NE(a, nullptr);
        // These values are sums of powers of two, so they survive the trip through the file and
        // can be compared exactly.
        EXPECT_EQ(a->left, 0.25f);
        EXPECT_EQ(a->upper, 0.75f);
        EXPECT_EQ(a->right, 0.5f);
        EXPECT_EQ(a->lower, 0.5f);
        EXPECT_EQ(a->advance, 0.125f);
        EXPECT_EQ(font->getGlyphs().size(), 2u);
    }
}

TEST(Font, RefusesMalformedFilesNamingThem)
{
    const std::string good = makeFontFile({{'a', 'c', 0}}, numberedGlyphs(3));
    std::string hugeRanges = good;
    // The range count sits at offset 4, after the magic. Neither replacement contains a zero byte,
    // which would end the C string early.
    hugeRanges.replace(4, 4, "\xff\xff\xff\xff");
    std::string hugeGlyphs = good;
    // With one range of 6 bytes the glyph count sits at 8 + 6 = 14. This count times 20 bytes a
    // glyph does not fit in 32 bits, so the size check must not be done in them.
    hugeGlyphs.replace(14, 4, "\xff\xff\xff\x7f");
    const String malformed = "Font file (fonts/test.fnt) is malformed: ";
    // The cuts follow the layout of the good file: magic at 0-3, range count at 4-7, range at
    // 8-13, glyph count at 14-17, then 60 bytes of glyphs. Cutting at 6, 12, 16 and one byte
    // before the end stops inside each part in turn. The range 0 to 65535 has 65536 characters, a
    // count that 16 bits would turn into 0. In the last case a-z would need 26 glyphs, but y-z
    // replaces it and needs only glyphs 1 and 2.
    const struct
    {
        std::string bytes;
        String error;
    } cases[] = {
        {"", "Specified resourse (fonts/test.fnt) is not font."},
        {"font" + good.substr(4), "Specified resourse (fonts/test.fnt) is not font."},
        {"tnof", malformed + "the range count is missing."}, // the magic alone
        {good.substr(0, 6), malformed + "the range count is missing."},
        {good.substr(0, 12), malformed + "the range table runs past the end of the file."},
        {hugeRanges, malformed + "the range table runs past the end of the file."},
        {good.substr(0, 16), malformed + "the glyph count is missing."},
        {good.substr(0, good.size() - 1), malformed + "the glyph table runs past the end of the file."},
        {hugeGlyphs, malformed + "the glyph table runs past the end of the file."},
        {makeFontFile({{'c', 'a', 0}}, numberedGlyphs(3)), malformed + "range 0 starts after its end."},
        {makeFontFile({{'a', 'c', 1}}, numberedGlyphs(3)),
         malformed + "the glyphs of characters 97 to 99 run past the glyph table."},
        {makeFontFile({{0, 0xFFFF, 0}}, numberedGlyphs(2)),
         malformed + "the glyphs of characters 0 to 65535 run past the glyph table."},
        {makeFontFile({{'a', 'a', 0}}, {}), malformed + "the glyphs of characters 97 to 97 run past the glyph table."},
        // Only the entry that replaced an earlier one with the same last code must fit.
        {makeFontFile({{'a', 'z', 0}, {'y', 'z', 1}}, numberedGlyphs(3)), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.bytes), c.error) << c.bytes.size();
}

TEST(Font, LoadsThroughTheResourceManagerByExtension)
{
    TestSupport::cDataFolder folder;
    const std::string bytes = makeFontFile({{'a', 'a', 0}}, numberedGlyphs(1));
    folder.data("Fonts/Main.fnt", bytes);
    folder.start();
    // The type has to be registered before the first request, as the manager picks the loader by
    // extension.
    cFont::registerResourceType();

    iResource* font = cResourceManager::getInstance()->getFont("Fonts/Main.fnt");
    EXPECT_EQ(font->getType(), RT_FONT);
    ASSERT_NE(dynamic_cast<cFont*>(font), nullptr);
    EXPECT_TRUE(static_cast<cFont*>(font)->isCharAvail(L'a'));
    // A different case in the path finds the same object, so the font is not loaded twice.
    EXPECT_EQ(cResourceManager::getInstance()->getResourceByExt("fonts/main.fnt"), font);
    // One release for each of the two requests above.
    font->release();
    font->release();

    try
    {
        cResourceManager::getInstance()->getFont("fonts/missing.fnt");
        // Reached only if nothing was thrown; without it a silent success would pass.
        ADD_FAILURE();
    }
    catch (const cString& _error)
    {
        EXPECT_EQ(_error.substr(0, _error.find('\n')), "File \"fonts/missing.fnt\" not found.");
    }
}

TEST(Font, TheGeneratedSampleFontsCoverAsciiAndLatin1InCellsOfOneLineHeight)
{
    for (const char* name : {"main", "title"})
    {
        TestSupport::cDataFolder folder;
        folder.startOn(std::filesystem::path(SUNSTONES_DATA_DIR), false);
        const cFont font(String("fonts/") + name + ".fnt");
        const cFont::COORD* a = font.getCharCoord(L'a');
        ASSERT_NE(a, nullptr) << name;
        // The loop runs over 0x20-0x7E, then jumps to 0xA0-0xFF. The codes between are control
        // characters, and 0x7F is checked below to be absent.
        for (wchar_t c = 0x20; c <= 0xFF; c = c == 0x7E ? 0xA0 : c + 1)
        {
            const cFont::COORD* glyph = font.getCharCoord(c);
            ASSERT_NE(glyph, nullptr) << name << " " << int(c);
            EXPECT_GT(glyph->advance, 0.0f) << name << " " << int(c);
            EXPECT_TRUE(0.0f <= glyph->left && glyph->left < glyph->right && glyph->right <= 1.0f) << int(c);
            EXPECT_TRUE(0.0f <= glyph->lower && glyph->lower < glyph->upper && glyph->upper <= 1.0f) << int(c);
            // Each cell is as high as that of 'a', so glyphs of one line can share a top and a
            // bottom.
            EXPECT_FLOAT_EQ(glyph->upper - glyph->lower, a->upper - a->lower) << name << " " << int(c);
        }
        EXPECT_FALSE(font.isCharAvail(0x7F));
        EXPECT_FALSE(font.isCharAvail(0x100));
    }
}
