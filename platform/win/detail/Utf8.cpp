#include "platform/win/detail/Utf8.h"

namespace Platform::detail
{
namespace
{
constexpr char32_t Replacement = 0xFFFD;

bool isValidCodePoint(char32_t _code)
{
    return _code <= 0x10FFFF && (_code < 0xD800 || _code > 0xDFFF);
}
} // namespace

std::string toUtf8(const std::wstring& _text)
{
    std::string out;
    out.reserve(_text.size());
    for (const wchar_t wide : _text)
    {
        char32_t code = static_cast<char32_t>(wide);
        if (!isValidCodePoint(code))
            code = Replacement;
        if (code < 0x80)
            out += static_cast<char>(code);
        else if (code < 0x800)
        {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::u32string fromUtf8(const std::string& _text)
{
    std::u32string out;
    for (std::size_t i = 0; i < _text.size();)
    {
        const auto lead = static_cast<unsigned char>(_text[i]);
        std::size_t length = 0;
        char32_t code = 0;
        char32_t minimum = 0;
        if (lead < 0x80)
            length = 1, code = lead;
        else if ((lead & 0xE0) == 0xC0)
            length = 2, code = lead & 0x1F, minimum = 0x80;
        else if ((lead & 0xF0) == 0xE0)
            length = 3, code = lead & 0x0F, minimum = 0x800;
        else if ((lead & 0xF8) == 0xF0)
            length = 4, code = lead & 0x07, minimum = 0x10000;
        bool valid = length != 0 && i + length <= _text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(_text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid || code < minimum || !isValidCodePoint(code))
        {
            out += Replacement;
            ++i;
            continue;
        }
        out += code;
        i += length;
    }
    return out;
}
} // namespace Platform::detail
