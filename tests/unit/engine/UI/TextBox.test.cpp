#include "engine/UI/TextBox.h"

#include "engine/UI/Font.h"
#include "engine/input/Input.h"
#include "engine/UI/Letter.h"
#include "tests/unit/engine/UI/TextFixture.h"
#include "tests/unit/support/FontFile.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;

TEST(TextBoxTyping, AppendsErasesIgnoresAndRefusesByWidth)
{
    // 'a' advances 0.0625 of a 256-pixel image: 16 pixels.
    const std::string bytes = TestSupport::makeFontFile({{'a', 'a', 0}}, {{0, 1, 0.1f, 0.9f, 0.0625f}});
    const cFont font("a.fnt", bytes.data(), bytes.size());
    const sTypingRoom room{.font = &font,
                           .image_width = 256.0f,
                           .max_length = 40.5f,
                           .caret_advance = 4.0f,
                           .text_width = 20.0f,
                           .space_advance = 16.0f};
    sTypingRoom exact = room;
    exact.max_length = 40.0f; // 4 + 20 + 16 reaches it exactly
    sTypingRoom noFont = room;
    noFont.font = nullptr;
    const sTypingRoom defaults{.font = &font, .image_width = 256.0f};

    const struct
    {
        const char* what;
        const sTypingRoom& room;
        WString text;
        wchar_t ch;
        std::optional<WString> result;
    } cases[] = {
        {"a letter that fits", room, L"xy", L'a', L"xya"},
        {"a space", room, L"xy", L' ', L"xy "},
        {"a no-break space", room, L"xy", wchar_t(160), L"xy\xA0"},
        {"exactly reaching the maximum", exact, L"xy", L'a', std::nullopt},
        {"a space reaching the maximum", exact, L"xy", L' ', std::nullopt},
        {"the default maximum of 10", defaults, L"", L'a', std::nullopt},
        {"a character the font lacks", room, L"xy", L'b', std::nullopt},
        {"a character beyond UTF-16", room, L"xy", wchar_t(0x1F600), std::nullopt},
        {"line feed", room, L"xy", L'\n', std::nullopt},
        {"carriage return", room, L"xy", L'\r', std::nullopt},
        {"backspace", room, L"xy", L'\b', L"x"},
        {"backspace on nothing", room, L"", L'\b', L""},
        {"backspace without a font", noFont, L"xy", L'\b', L"x"},
        {"a letter without a font", noFont, L"xy", L'a', std::nullopt},
        {"a space without a font", noFont, L"xy", L' ', std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typeCharacter(c.text, c.ch, c.room), c.result) << c.what;
}

namespace
{
int s_textBoxChanges = 0;
} // namespace

class TextBoxTest : public TextFixture
{
protected:
    void SetUp() override
    {
        s_textBoxChanges = 0;
        // The ascii font: every glyph, the underscore too, advances 10 on a 256-pixel image.
        start("<Box position='100,50' Font='fonts/ascii.fnt' Texture='fonts/ascii.png' SpaceWidth='10' "
              "MaxLength='45' BlinkingPeriod='0.25'/>",
              "", "", 100);
        m_harness->stepFrames(1); // frames of 0.1 s
        m_box = std::make_unique<cTextBox>();
        m_box->loadXML(layout("Box"));
        m_box->setChangedCallback([](cView*) { ++s_textBoxChanges; });
    }
    void TearDown() override { m_box.reset(); }

    void type(const WString& _keys)
    {
        for (wchar_t key : _keys)
            cTextBox::onChar(key, m_box.get());
    }

    std::unique_ptr<cTextBox> m_box;
};

TEST_F(TextBoxTest, TypedCharactersFitBelowTheMaximumWidthMeasuredAtTheLastLayout)
{
    ASSERT_NE(m_box->getCaret(), nullptr);
    EXPECT_FALSE(m_box->isLocalized());
    type(L"ab");
    EXPECT_EQ(m_box->getText(), L"ab"); // 10 + 0 + 10 < 45, both against the width before either
    EXPECT_FLOAT_EQ(m_box->getWidth(), 20.0f);
    type(L"c"); // 10 + 20 + 10 < 45
    m_box->getWidth();
    type(L"d"); // 10 + 30 + 10 reaches 45
    EXPECT_EQ(m_box->getText(), L"abc");
    EXPECT_EQ(s_textBoxChanges, 4);

    // The caret follows the centred text's right end: 100 + 30 / 2 + 10 / 2.
    EXPECT_FLOAT_EQ(m_box->getCaret()->getPosition().x, 120.0f);
    EXPECT_FLOAT_EQ(m_box->getCaret()->getSize().x, 8.0f);

    type(L"\r\n\b\b\b\b");
    EXPECT_EQ(m_box->getText(), L"");
    EXPECT_EQ(s_textBoxChanges, 10); // line feeds and backspace on nothing still report

    m_box->setConfirmCharCallback([](wchar_t* _ch) { return *_ch != L'x'; });
    type(L"x");
    EXPECT_EQ(s_textBoxChanges, 10); // refused by the filter: no change reported
    m_box->getWidth();        // laid out again: the room is back
    type(L"y");
    EXPECT_EQ(m_box->getText(), L"y");
}

TEST_F(TextBoxTest, TakesKeysOnlyWhileEnabledAndBlinksItsCaret)
{
    m_box->show();
    m_box->enable();
    cInput::getInstance()->insertChar(L'q');
    cInput::getInstance()->process();
    EXPECT_EQ(m_box->getText(), L"q");

    std::vector<Bool> shown;
    for (int frame = 0; frame < 6; ++frame)
    {
        m_box->process();
        shown.push_back(m_box->getCaret()->isVisible());
    }
    EXPECT_EQ(shown, (std::vector<Bool>{true, true, false, false, false, true})); // the timer restarts at each toggle

    m_box->disable();
    cInput::getInstance()->insertChar(L'r');
    cInput::getInstance()->process();
    EXPECT_EQ(m_box->getText(), L"q");
    m_box->hide();
}

// With right-to-left text on, a Hebrew letter moves the caret to the left end of the centred text; a
// backspace keeps the direction it finds, and any other character brings the caret back to the right.
class TextBoxDirectionTest : public TextFixture
{
protected:
    void startBox(bool _rightToLeftText)
    {
        start("<Box position='100,50' Font='fonts/ascii.fnt' Texture='fonts/ascii.png' SpaceWidth='10' "
              "MaxLength='100'/>",
              _rightToLeftText ? "RightToLeftEnable='1'" : "RightToLeftEnable='0'", "", 100);
        m_box = std::make_unique<cTextBox>();
        m_box->loadXML(layout("Box"));
    }
    void TearDown() override { m_box.reset(); }
    // Each glyph advances 10, the caret 10: the right end is at 100 + w / 2 + 5, the left at 100 - w / 2 - 5.
    Float caretAfter(const WString& _keys)
    {
        for (wchar_t key : _keys)
            cTextBox::onChar(key, m_box.get());
        m_box->getWidth();
        return m_box->getCaret()->getPosition().x;
    }

    std::unique_ptr<cTextBox> m_box;
};

TEST_F(TextBoxDirectionTest, AHebrewLetterPutsTheCaretBeforeTheText)
{
    startBox(true);
    EXPECT_FLOAT_EQ(caretAfter(L"ab"), 115.0f);
    // The ascii font has no Hebrew glyph, so the letter itself is refused; its direction holds.
    EXPECT_FLOAT_EQ(caretAfter(L"\x05D0\b"), 90.0f) << "one letter left, the caret before it";
    EXPECT_FLOAT_EQ(caretAfter(L"\b"), 100.0f - 5.0f) << "a backspace keeps the direction";
    EXPECT_FLOAT_EQ(caretAfter(L"c"), 110.0f);
}

TEST_F(TextBoxDirectionTest, LeftToRightTextIgnoresTheDirectionOfALetter)
{
    startBox(false);
    EXPECT_FLOAT_EQ(caretAfter(L"ab\x05D0\b"), 110.0f);
}
