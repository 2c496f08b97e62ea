/*
 * Checks cTextLayout and the free text helpers, with a small font built in memory so that the
 * expected numbers can be worked out by hand. A layout takes font, style and text through setters,
 * update() turns them into glyphs, a width and a height, and appendQuads() places the glyphs on
 * the screen as sprites. The later tests cover rotating, unescaping, splitting, translating and
 * wrapping strings, and cTextMeasure, which must agree with cTextLayout::measure().
 */
#include "engine/UI/TextLayout.h"

#include "engine/UI/Font.h"
#include "engine/files/Constants.h"
#include "engine/files/StringManager.h"
#include "tests/unit/support/DataFolder.h"
#include "tests/unit/support/FontFile.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;

namespace
{
// 'a' and 'b' advance 0.05 of the width and are 0.1 x 0.1 of the image; 'g' is twice as tall.
std::unique_ptr<cFont> abgFont()
{
    // The first table maps a character range to its first glyph: 'a' and 'b' take glyphs 0 and 1,
    // 'g' takes glyph 2. In the second, vertical coordinates count from the bottom of the image,
    // so 1.0 and 0.9 come out as tex_top 0 and tex_bottom 0.1.
    const std::string bytes = TestSupport::makeFontFile(
        {{'a', 'b', 0}, {'g', 'g', 2}},
        {{0.0f, 1.0f, 0.1f, 0.9f, 0.05f}, {0.1f, 1.0f, 0.2f, 0.9f, 0.05f}, {0.2f, 1.0f, 0.3f, 0.8f, 0.05f}});
    return std::make_unique<cFont>("abg.fnt", bytes.data(), bytes.size());
}

// Corner 0 is the top left and corner 3 the bottom right, so their mean is the centre.
Float layoutCentreX(const sSprite& _quad)
{
    return (_quad.corners[0].position.x + _quad.corners[3].position.x) / 2.0f;
}
} // namespace

TEST(TextLayout, PlacesGlyphsByAdvanceSpaceAndLetterDistanceAndAlignsTheWidth)
{
    const auto font = abgFont();
    cTextLayout layout;
    layout.setFont(font.get(), 256.0f, 256.0f);
    layout.setStyle({.spaceWidth = 10.0f, .letterDistance = 2.0f, .multiplier = 2.0f});
    layout.setText(L"a b");
    ASSERT_TRUE(layout.update());

    ASSERT_EQ(layout.getGlyphs().size(), 2u);
    // Pens are the centres of the advances before the multiplier. 'a' advances 0.05 * 256 = 12.8,
    // so its pen is 6.4; 'b' follows at 12.8 + 2 + 10 + 6.4 = 31.2. The space adds its width but
    // no letter distance of its own.
    EXPECT_FLOAT_EQ(layout.getGlyphs()[0].pen, 6.4f);
    EXPECT_FLOAT_EQ(layout.getGlyphs()[1].pen, 31.2f);
    // The index is the character's place in the text, not its glyph in the font: the space at 1 is
    // counted although it has no entry.
    EXPECT_EQ(layout.getGlyphs()[1].index, 2u);
    EXPECT_FLOAT_EQ(layout.getWidth(), 75.2f);
    EXPECT_FLOAT_EQ(layout.getGlyphs()[0].size.x, 0.1f * 256.0f * 2.0f);
    EXPECT_FLOAT_EQ(layout.getGlyphs()[0].tex_top, 0.0f);
    EXPECT_FLOAT_EQ(layout.getGlyphs()[0].tex_bottom, 0.1f);

    std::vector<sSprite> quads;
    layout.appendQuads(quads,
                       {.position = {100.0f, 50.0f}, .origin = {100.0f, 50.0f}, .align = 0, .color = 0x80FF0000});
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(layoutCentreX(quads[0]), 100.0f - 24.8f, 1e-4f);
    EXPECT_NEAR(layoutCentreX(quads[1]), 100.0f + 24.8f, 1e-4f);
    EXPECT_FLOAT_EQ(quads[0].corners[0].position.y, 50.0f - 25.6f); // centred on the line's y
    EXPECT_EQ(quads[1].corners[2].color, 0x80FF0000u);
    EXPECT_FLOAT_EQ(quads[1].tex_left, 0.1f);

    // Align 0 centres the line and 2 ends it at the position; the other values tried, -1 and 7
    // included, start it there.
    for (const auto& [align, shift] : {std::pair{0, -37.6f}, {2, -75.2f}, {1, 0.0f}, {7, 0.0f}, {-1, 0.0f}})
        EXPECT_FLOAT_EQ(cTextLayout::alignShift(align, 75.2f), shift) << align;
}

TEST(TextLayout, MissingCharactersCostOnlyTheLetterDistanceAndLineBreaksNothing)
{
    const auto font = abgFont();
    cTextLayout layout;
    layout.setFont(font.get(), 256.0f, 256.0f);
    layout.setStyle({.letterDistance = 3.0f, .multiplier = 2.0f});
    const Float ab = layout.measure(L"ab");
    // The literal is split because a hex escape takes in every hex digit after it, and 'b' is one.
    // The euro sign has no glyph and so no advance, but its letter distance stays.
    EXPECT_FLOAT_EQ(layout.measure(L"a\x20AC"
                                   L"b") -
                        ab,
                    3.0f * 2.0f);
    EXPECT_FLOAT_EQ(layout.measure(L"a\nb\r"), ab);
    EXPECT_FLOAT_EQ(layout.measure(L"\x20AC"), 0.0f);
    EXPECT_FLOAT_EQ(layout.measure(L""), 0.0f);

    // A tab is a space for the quad layout and a (missing) glyph for the letter layout.
    EXPECT_FLOAT_EQ(layout.measure(L"\t"), 0.0f);
    layout.setStyle({.letterDistance = 3.0f, .multiplier = 2.0f, .tabIsSpace = true});
    EXPECT_FLOAT_EQ(layout.measure(L"\t"), 20.0f);
}

TEST(TextLayout, LaysOutAgainOnlyAfterAChangeAndMeasuringLeavesTheLayout)
{
    const auto font = abgFont();
    cTextLayout layout;
    layout.setFont(font.get(), 256.0f, 256.0f);
    layout.setText(L"ag");
    EXPECT_TRUE(layout.update());
    EXPECT_FLOAT_EQ(layout.getHeight(), 0.2f * 256.0f);
    EXPECT_FALSE(layout.update());

    // Setting equal values must not make a new layout due. The style was never set, so {} equals
    // the current one.
    layout.setText(L"ag");
    layout.setFont(font.get(), 256.0f, 256.0f);
    layout.setStyle({});
    EXPECT_FALSE(layout.isDue());
    layout.measure(L"abababab");
    EXPECT_FALSE(layout.update());
    EXPECT_EQ(layout.getGlyphs().size(), 2u);

    layout.setStyle({.multiplier = 0.5f});
    EXPECT_TRUE(layout.update());
    EXPECT_FLOAT_EQ(layout.getHeight(), 0.2f * 256.0f * 0.5f);
}

TEST(TextLayout, BendsOnAnArcAndTurnsAboutThePosition)
{
    const auto font = abgFont();
    cTextLayout layout;
    layout.setFont(font.get(), 256.0f, 256.0f);
    layout.setText(L"aba");
    layout.update();
    const Float width = layout.getWidth(); // 38.4
    std::vector<sSprite> quads;

    // The middle glyph sits at the origin on the arc; the others drop below it on both sides.
    layout.appendQuads(quads, {.position = {0, 0}, .origin = {0, 0}, .arc_radius = 100.0f, .arc_length = width});
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_NEAR(layoutCentreX(quads[1]), 0.0f, 1e-4f);
    EXPECT_NEAR(quads[1].corners[0].position.y, -12.8f, 1e-4f);
    EXPECT_LT(layoutCentreX(quads[0]), 0.0f);
    EXPECT_GT(quads[0].corners[0].position.y, quads[1].corners[0].position.y);
    EXPECT_NEAR(quads[0].corners[0].position.y, quads[2].corners[1].position.y, 1e-4f);

    // Straight, starting at x 10, turned by 90 degrees about (10, 0): the line runs upwards.
    quads.clear();
    layout.appendQuads(quads, {.position = {10, 0}, .origin = {10, 0}, .align = 1, .angle = 90.0f});
    // The first glyph's top-left corner lies 6.4 left of and 12.8 above the pivot: it turns to 12.8 left
    // of it and 6.4 below.
    EXPECT_NEAR(quads[0].corners[0].position.x, 10.0f - 12.8f, 1e-4f);
    EXPECT_NEAR(quads[0].corners[0].position.y, 6.4f, 1e-4f);
    // The third pen is 6.4 + 2 * 12.8 = 32 and half a glyph is 12.8 wide, so the right edge, 44.8
    // along the line, ends up 44.8 above the pivot.
    EXPECT_NEAR(quads[2].corners[3].position.y, -(32.0f + 12.8f), 1e-4f);
}

TEST(TextLayout, TextHelpers)
{
    // Reverses the order of the pieces, while a run of letters or digits stays readable; a space
    // or a punctuation mark is a piece of its own.
    EXPECT_EQ(rotateString(L"Level 12"), L"12 Level");
    EXPECT_EQ(rotateString(L"abc 12"), L"12 abc");
    EXPECT_EQ(rotateString(L"a-b, c!"), L"!c ,b-a");
    EXPECT_EQ(rotateString(L""), L"");

    // Of two slashes before an n, the first is kept and the second forms the break; a slash at the
    // end stays.
    WString text = L"Line/nTwo//nn/";
    unescapeLineBreaks(text);
    EXPECT_EQ(text, L"Line\nTwo/\nn/");

    // A line feed ends a piece rather than separating two, so a final one adds no empty piece, and
    // an empty text has no pieces.
    const struct
    {
        const wchar_t* text;
        std::vector<WString> pieces;
    } cases[] = {
        {L"", {}},      {L"a", {L"a"}}, {L"a\n", {L"a"}}, {L"a\nb", {L"a", L"b"}}, {L"a\n\nb", {L"a", L"", L"b"}},
        {L"\n", {L""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitLines(c.text), c.pieces) << testing::PrintToString(WString(c.text));
}

TEST(TextLayout, TranslatesThroughTheStringTable)
{
    EXPECT_EQ(translateText(L"Play"), L"Play"); // no table yet

    TestSupport::cDataFolder folder;
    folder.data("sys/strings.xml", "<Strings><s><text>Play</text><translation>Jouer/nvite</translation></s>"
                                   "<s><text>Jouer/nvite</text><translation>twice</translation></s></Strings>");
    folder.start();
    cConstants constants("sys/constants.xml");
    cStringManager strings;
    EXPECT_EQ(translateText(L"Play"), L"Jouer/nvite");
    // One call makes one lookup: a result that is itself a key needs a second call. The "/n" comes
    // back as written, since unescaping is a separate step.
    EXPECT_EQ(translateText(translateText(L"Play")), L"twice");
    EXPECT_EQ(translateText(L"Quit"), L"Quit");
    EXPECT_EQ(translateText(L""), L"");
}

TEST(TextLayout, WrapsByWordsAndByCharacters)
{
    const fMeasure tenEach = [](std::size_t _begin, std::size_t _end) { return Float(_end - _begin) * 10.0f; };
    const struct
    {
        const wchar_t* piece;
        // Style 0 breaks at spaces; style 1 can also cut inside a word. With "ab cdefghij" and 40,
        // "ab c" would fit, but the line ends at the space; "cdefghij" has none and is cut into
        // fours. A part exactly as wide as the box still fits.
        UInt style;
        Float width;
        std::vector<WString> lines;
    } cases[] = {
        {L"aaaa bbbb", 0, 90, {L"aaaa bbbb"}},
        {L"aaaa bbbb", 0, 50, {L"aaaa", L"bbbb"}},
        {L"aa bb cc dd", 0, 50, {L"aa bb", L"cc dd"}},
        {L"aa bb cc dd ee", 0, 20, {L"aa", L"bb", L"cc", L"dd", L"ee"}},
        {L"abcdefghij", 0, 50, {L"abcdefghij"}},     // a word wider than the box overflows
        {L"aaaa  bbbb", 0, 45, {L"aaaa", L" bbbb"}}, // only the space at the break goes
        {L" aaaa", 0, 20, {L" aaaa"}},               // a leading space is no break
        {L"ab cd", 0, -1, {L"ab", L"cd"}},
        {L"", 0, 10, {L""}},
        {L"aaaa  bbbb", 1, 50, {L"aaaa ", L"bbbb"}},        // the next line starts without spaces
        {L"ab cdefghij", 1, 40, {L"ab", L"cdef", L"ghij"}}, // breaks inside a word no space helps
        {L"abcdefghij", 1, 35, {L"abc", L"def", L"ghi", L"j"}},
        {L"abc", 1, 5, {L"a", L"b", L"c"}},   // no character fits: one a line
        {L"abc", 1, -10, {L"a", L"b", L"c"}}, // nor with a negative width
        {L"   ", 1, 5, {L" ", L" ", L" "}},
        {L"ab\tcd", 2, 30, {L"ab\t", L"cd"}},
    };
    for (const auto& c : cases)
    {
        std::vector<WString> lines;
        wrapLine(c.piece, c.style, c.width, tenEach, lines);
        EXPECT_EQ(lines, c.lines) << testing::PrintToString(WString(c.piece)) << " style " << c.style << " width "
                                  << c.width;
    }
}

TEST(TextLayout, MeasuresEveryPartOfATextAsTheLayoutWould)
{
    const auto font = abgFont();
    cTextLayout layout;
    layout.setFont(font.get(), 256.0f, 256.0f);
    layout.setStyle({.spaceWidth = 7.0f, .letterDistance = 3.0f, .multiplier = 1.5f, .intersymbol = 0.9f});
    const WString text = L"ab g\x20AC\n ba\xA0gg";
    const cTextMeasure parts(layout, text);
    // Covers all 91 ranges of the 12 characters, empty ones included, so a range may start or end
    // at a space, a missing character or the line feed.
    for (std::size_t begin = 0; begin <= text.size(); ++begin)
        for (std::size_t end = begin; end <= text.size(); ++end)
            EXPECT_NEAR(parts(begin, end), layout.measure(text.substr(begin, end - begin)), 1e-4f)
                << begin << " " << end;
}
