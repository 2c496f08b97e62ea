#pragma once
#include "engine/base/Types.h"

#include <optional>

namespace Engine
{
class cFont;

/// What a text box measures a typed character against. Widths are image pixels; the text width and
/// the space advance carry the multiplier, the caret and glyph advances do not.
struct sTypingRoom
{
    const cFont* font = nullptr; // none: only backspace is taken
    Float image_width = 0.0f;    // the font image's width in pixels
    Float max_length = 10.0f;    // text plus caret must stay below this
    Float caret_advance = 0.0f;
    Float text_width = 0.0f;     // the text's width at its last layout
    Float space_advance = 10.0f; // space width times multiplier
};

/// The text after one typed character, or nothing when the key changes nothing: backspace drops
/// the last character, line feed and carriage return are ignored, a character the font cannot draw
/// or one that would make the text reach the maximum length is refused.
std::optional<WString> typeCharacter(const WString& _text, wchar_t _ch, const sTypingRoom& _room);
} // namespace Engine
