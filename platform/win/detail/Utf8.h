#pragma once
#include <string>

namespace Platform::detail
{
/// Wide text (one code point per wchar_t) as UTF-8; invalid code points become U+FFFD.
std::string toUtf8(const std::wstring& _text);
/// UTF-8 as code points; a malformed sequence gives U+FFFD and resumes at the next byte.
std::u32string fromUtf8(const std::string& _text);
} // namespace Platform::detail
