#include "engine/UI/TextBox.h"

#include "engine/UI/Font.h"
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
