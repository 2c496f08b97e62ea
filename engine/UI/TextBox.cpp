#include "engine/UI/TextBox.h"

#include "engine/UI/Font.h"

namespace Engine
{
std::optional<WString> typeCharacter(const WString& _text, wchar_t _ch, const sTypingRoom& _room)
{
    if (_ch == 8)
        return _text.empty() ? _text : _text.substr(0, _text.size() - 1);
    if (_ch == 10 || _ch == 13)
        return std::nullopt;
    Float advance = 0.0f;
    if (_ch == 32 || _ch == 160)
    {
        if (!_room.font)
            return std::nullopt;
        advance = _room.space_advance;
    }
    else
    {
        const cFont::COORD* glyph = _room.font ? _room.font->getCharCoord(_ch) : nullptr;
        if (!glyph)
            return std::nullopt;
        advance = glyph->advance * _room.image_width;
    }
    if (!(_room.caret_advance + _room.text_width + advance < _room.max_length))
        return std::nullopt;
    return _text + _ch;
}
} // namespace Engine
