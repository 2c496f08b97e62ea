/*
 * Tests the text views loaded from XML: a single line, its letter mode, a block of several lines,
 * and the layers a background makes from text nodes. The fixture's start() takes the nodes, and
 * optionally further settings and translations, layout() finds a node, and loadXML() fills the
 * view from it. The expected positions follow from the glyph metrics: 'a' and 'b' advance 12.8
 * pixels, and a glyph is centred on its pen.
 */
#include "engine/UI/TextLine.h"

#include "engine/UI/Back.h"
#include "engine/UI/Letter.h"
#include "engine/UI/MultilineTextBox.h"
#include "engine/UI/Registry.h"
#include "tests/unit/engine/UI/TextFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

using TextLineTest = TextFixture;

TEST_F(TextLineTest, LoadsAndLaysOutTheWorkedLineAsQuads)
{
    start("<Line position='100,50' Font='fonts/t.fnt' Texture='fonts/t.png' SpaceWidth='10' LetterDistance='2' "
          "Multiplier='2' color='80FF0000' String='a b' Visible='1' Enable='1'/>");
    cTextLine line;
    line.loadXML(layout("Line"));
    EXPECT_TRUE(line.getMultiSprites());
    EXPECT_FLOAT_EQ(line.getWidth(), 75.2f);
    const auto& quads = line.getSprites();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(centreX(quads[0]), 100.0f - 24.8f, 1e-4f);
    EXPECT_NEAR(centreX(quads[1]), 100.0f + 24.8f, 1e-4f);
    EXPECT_EQ(quads[0].corners[0].color >> 24, 0x80u);
    EXPECT_EQ(line.getFirstPicture(), cResourceManager::getInstance()->getLoadedResource("fonts/t.png"));
    EXPECT_TRUE(line.isInDrawList());

    // Moving the line moves its glyphs; an equal text lays out nothing.
    line.setPosition({200, 50});
    EXPECT_NEAR(centreX(line.getSprites()[0]), 200.0f - 24.8f, 1e-4f);
    line.setText(L"a b");
    EXPECT_FALSE(line.isDirty());
    line.setAlign(2);
    // The line now ends at x 200, so it starts at 124.8; the pen of 'b', 31.2, doubled by the
    // multiplier puts its centre at 187.2.
    EXPECT_NEAR(centreX(line.getSprites()[1]), 200.0f - 75.2f + 2.0f * 31.2f, 1e-4f);
}

TEST_F(TextLineTest, LineBreakEscapesRightToLeftAndHeights)
{
    start("<Line Font='fonts/ascii.fnt' Texture='fonts/ascii.png' String='Line/nTwo'/>"
          "<Kept Font='fonts/ascii.fnt' Texture='fonts/ascii.png' IgnoreRightToLeft='1' String='Level 12'/>"
          "<Turned Font='fonts/ascii.fnt' Texture='fonts/ascii.png' String='Level 12'/>"
          "<Tall Font='fonts/t.fnt' Texture='fonts/t.png' String='ag'/>",
          "RightToLeftEnable='1'");
    cTextLine line;
    line.loadXML(layout("Line"));
    // The stored text keeps its reading order although right-to-left is on; the reordering shows
    // in the drawn glyphs.
    EXPECT_EQ(line.getText(), L"Line\nTwo");
    EXPECT_EQ(line.getSprites().size(), 7u); // the line feed draws nothing

    // The ascii font's glyph of a character is cell c - '!' of a grid of 16 x 16 cells of 16 pixels.
    const auto firstGlyph = [](cTextLine& _line)
    {
        const sSprite& quad = _line.getSprites().front();
        // 'L' lies 43 cells after '!', in row 2 and column 11: 2 * 16 + 11 = 43. Rounding matters
        // because a product just below a whole number would otherwise be cut to the cell before.
        return wchar_t(L'!' + 16 * std::lround(quad.tex_top * 16.0f) + std::lround(quad.tex_left * 16.0f));
    };
    cTextLine kept, turned;
    kept.loadXML(layout("Kept"));
    turned.loadXML(layout("Turned"));
    EXPECT_FALSE(kept.isRightToLeft());
    EXPECT_EQ(firstGlyph(kept), L'L');
    EXPECT_TRUE(turned.isRightToLeft());
    EXPECT_EQ(firstGlyph(turned), L'1'); // shown as "12 Level"

    cTextLine tall;
    tall.loadXML(layout("Tall"));
    EXPECT_FLOAT_EQ(tall.getHeight(), 0.2f * 256.0f);
    tall.setText(L"a");
    EXPECT_FLOAT_EQ(tall.getHeight(), 0.2f * 256.0f); // never shrinks
}

TEST_F(TextLineTest, TranslatesOnSetTextAndAgainAtEveryLayout)
{
    start("<Line Font='fonts/t.fnt' Texture='fonts/t.png' String='key'/>", "",
          "<s><text>key</text><translation>ab</translation></s>"
          "<s><text>ab</text><translation>abab</translation></s>");
    cTextLine line;
    line.loadXML(layout("Line"));
    EXPECT_EQ(line.getText(), L"ab");        // stored translated
    EXPECT_EQ(line.getSprites().size(), 4u); // laid out with the second translation
    // Turns off both translations, the one in setText() and the one at layout, so "key" stays as
    // it is.
    line.setLocalized(false);
    line.setText(L"key");
    EXPECT_EQ(line.getText(), L"key");
    EXPECT_EQ(line.getSprites().size(), 0u); // no glyphs for k, e, y
}

TEST_F(TextLineTest, LetterModeKeepsOneLetterPerDrawnGlyph)
{
    start("<Line Font='fonts/t.fnt' Texture='fonts/t.png'/>");
    cTextLine line;
    line.loadXML(layout("Line"));
    line.setMultiSprites(false); // letter mode
    line.setPosition({100, 50});
    line.setText(L"abg");
    ASSERT_EQ(line.getLetters().size(), 3u);
    line.show();
    line.enable();
    m_harness->stepFrames(1);
    // In this mode the line itself stays out of the draw list although it is shown; its letters
    // carry the sprites.
    EXPECT_FALSE(line.isInDrawList());
    cLetter* first = line.getLetters()[0];
    EXPECT_TRUE(first->isShown());
    EXPECT_FLOAT_EQ(first->getTextureRect()[2], 0.1f);
    // Three advances make 38.4, so the line starts 19.2 left of x 100 and the first pen is 6.4
    // further on.
    EXPECT_NEAR(centreX(first->getSprite()), 100.0f - 19.2f + 6.4f, 1e-4f);

    line.setText(L"a b");
    // The space gets no letter, so 'b' is the second of two; its image starts at 0.1, that of 'g'
    // at 0.2.
    ASSERT_EQ(line.getLetters().size(), 2u);
    m_harness->stepFrames(1);
    EXPECT_FLOAT_EQ(line.getLetters()[1]->getTextureRect()[0], 0.1f); // 'b', not the old 'g'

    // A letter's own alpha byte is not used: a 0x00FFFFFF letter draws opaque.
    cLetter letter;
    letter.setAlpha(1.0f);
    letter.setLetterColor(0x00FFFFFF);
    letter.show();
    EXPECT_EQ(letter.getSprite().corners[0].color, 0xFFFFFFFFu);
}

using MultilineTextTest = TextFixture;

TEST_F(MultilineTextTest, SplitsStacksAndAlignsItsLines)
{
    start("<Text position='100,200' size='400,300' Font='fonts/t.fnt' Texture='fonts/t.png' Interlinear='40' "
          "String='a/nb'/>"
          "<Centred position='100,200' size='400,300' Font='fonts/t.fnt' Texture='fonts/t.png' Interlinear='40' "
          "VerticalAlign='0' String='a/nb/na'/>"
          "<Turned position='100,200' Font='fonts/t.fnt' Texture='fonts/t.png' Interlinear='40' angle='90' "
          "String='a/nb'/>");
    const auto ys = [](const cMultilineText& _text)
    {
        std::vector<Float> result;
        for (cTextLine* line : _text.getLines())
            result.push_back(line->getPosition().y);
        return result;
    };
    cMultilineText text;
    text.loadXML(layout("Text"));
    ASSERT_EQ(text.getLines().size(), 2u);
    EXPECT_EQ(text.getLines()[1]->getText(), L"b");
    // Without a VerticalAlign the first line sits at the position itself, and Interlinear puts the
    // next one 40 below.
    EXPECT_EQ(ys(text), (std::vector<Float>{200, 240}));

    const struct
    {
        const wchar_t* text;
        std::size_t lines;
    } splits[] = {{L"a\n\nb", 3}, {L"a\n", 1}, {L"", 0}, {L"a/n/nb", 3}};
    for (const auto& s : splits)
    {
        // setText() resolves "/n" as loading does, so the last case gives three lines like the
        // first; a final line feed starts no further line.
        text.setText(s.text, true);
        EXPECT_EQ(text.getLines().size(), s.lines) << testing::PrintToString(WString(s.text));
    }

    cMultilineText centred;
    centred.loadXML(layout("Centred"));
    // Align 0 centres the stack on the position: the first of three lines lies (3 - 1) * 40 / 2 =
    // 40 above y 200.
    EXPECT_EQ(ys(centred), (std::vector<Float>{160, 200, 240}));
    // The position is the middle of the box, which spans y 50 to 350. Align 1 stacks from the top,
    // with the first line half an interval in: 50 + 20 = 70. Align 2 fills up to the bottom: 350 -
    // 3 * 40 + 20 = 250.
    for (auto [align, first] : {std::pair{1u, 70.0f}, {2u, 250.0f}})
    {
        centred.setVerticalAlign(align);
        centred.makeLines();
        EXPECT_FLOAT_EQ(ys(centred).front(), first) << align;
    }

    cMultilineText turned;
    turned.loadXML(layout("Turned"));
    ASSERT_EQ(turned.getLines().size(), 2u);
    EXPECT_NEAR(turned.getLines()[1]->getPosition().x, 140.0f, 1e-3f); // (0, 40) turns to (40, 0)
    EXPECT_NEAR(turned.getLines()[1]->getPosition().y, 200.0f, 1e-3f);
    EXPECT_FLOAT_EQ(turned.getLines()[1]->getAngle(), 90.0f);
}

TEST_F(MultilineTextTest, WrapsToItsWidthAndPassesAlphaAndTranslation)
{
    // 'a' and 'b' advance 12.8; a space 10.
    start("<Words position='0,0' size='62,100' Font='fonts/t.fnt' Texture='fonts/t.png' WrapText='1' "
          "String='aa bb aaaa'/>"
          "<Chars position='0,0' size='30,100' Font='fonts/t.fnt' Texture='fonts/t.png' WrapText='1' "
          "WrapStyle='1' String='key'/>",
          "", "<s><text>key</text><translation>abab/nb</translation></s>");
    const auto texts = [](const cMultilineText& _text)
    {
        std::vector<WString> result;
        for (cTextLine* line : _text.getLines())
            result.push_back(line->getText());
        return result;
    };
    cMultilineText words;
    words.loadXML(layout("Words"));
    // "aa bb" takes 4 * 12.8 + 10 = 61.2 and just fits into 62; the next word with its space would
    // need another 61.2.
    EXPECT_EQ(texts(words), (std::vector<WString>{L"aa bb", L"aaaa"}));

    cMultilineText chars;
    chars.loadXML(layout("Chars"));
    // The translation is split at its line break before wrapping. In a width of 30, "ab" takes
    // 25.6 and a third glyph would make 38.4, so "abab" becomes two lines and "b" keeps its own.
    EXPECT_EQ(texts(chars), (std::vector<WString>{L"ab", L"ab", L"b"}));
    // Wrapping changes the lines but not the text, which holds just the real line break.
    EXPECT_EQ(chars.getText(), L"abab\nb");

    chars.setAlpha(chars.getAlpha()); // unchanged, and still reaches every line
    // One line gets an alpha of its own, so the next call shows that the block overwrites it even
    // when its own value has not changed.
    chars.getLines()[0]->setAlpha(0.25f);
    chars.setAlpha(chars.getAlpha());
    EXPECT_FLOAT_EQ(chars.getLines()[0]->getAlpha(), chars.getAlpha());
}

TEST_F(MultilineTextTest, BackgroundsMakeTextLayers)
{
    start("<Screen><BackText><a Font='fonts/t.fnt' Texture='fonts/t.png' String='ab'/><b String='x'/></BackText>"
          "<BackMultitext><m Font='fonts/t.fnt' Texture='fonts/t.png' String='a/nb'/></BackMultitext></Screen>");
    cBack back;
    back.loadXML(layout("Screen"));
    std::vector<std::string> kinds;
    for (cView* layer : back.getLayers())
        kinds.push_back(dynamic_cast<cMultilineText*>(layer) ? "multiline"
                                                             : (dynamic_cast<cTextLine*>(layer) ? "line" : "?"));
    // Each child node makes a layer of its own, in document order, even 'b', which names no font.
    EXPECT_EQ(kinds, (std::vector<std::string>{"line", "line", "multiline"}));
    const auto* multiline = dynamic_cast<cMultilineText*>(*back.getLayers().rbegin());
    ASSERT_NE(multiline, nullptr);
    EXPECT_EQ(multiline->getLines().size(), 2u);
}
