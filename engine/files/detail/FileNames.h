#pragma once
// Name handling shared by the file manager's sources.
#include "engine/base/Text.h"
#include "engine/base/Types.h"

#include <algorithm>

namespace Engine::FileNames
{
inline String withSlashes(String _text)
{
    std::replace(_text.begin(), _text.end(), '\\', '/');
    return _text;
}

inline WString withSlashes(WString _text)
{
    std::replace(_text.begin(), _text.end(), L'\\', L'/');
    return _text;
}

inline WString withFinalSlash(WString _folder)
{
    if (_folder.empty() || _folder.back() != L'/')
        _folder += L'/';
    return _folder;
}

inline String lowered(String _text)
{
    return makeLower(_text);
}

/// Whether _text is well-formed UTF-8 with at least one byte above 0x7F.
inline Bool isNonAsciiUtf8(const String& _text)
{
    Bool nonAscii = false;
    for (std::size_t i = 0; i < _text.size();)
    {
        const auto lead = static_cast<unsigned char>(_text[i]);
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4                                 ? 4
                                                                                                  : 0;
        if (length == 0 || i + length > _text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(_text[i + k]) & 0xC0) != 0x80)
                return false;
        nonAscii = true;
        i += length;
    }
    return nonAscii;
}

/// The index key of a name as it lies on disk or in a pack (UTF-8 there): the name as a data file's text
/// gives it once narrowed with toNarrow (characters up to U+00FF as one byte each), lowered. Bytes that are
/// not UTF-8 stay as they are.
inline String indexKey(const String& _stored)
{
    if (!isNonAsciiUtf8(_stored))
        return lowered(_stored);
    const WString wide = utf8ToWide(static_cast<UInt>(_stored.size()), reinterpret_cast<const Byte*>(_stored.data()));
    return lowered(toNarrow(wide));
}

// A name handed in by data must stay inside the folder it is relative to.
inline Bool staysInside(const String& _name)
{
    if (_name.empty() || _name.front() == '/' || _name.front() == '\\')
        return false;
    for (std::size_t start = 0;;)
    {
        const std::size_t end = _name.find_first_of("/\\", start);
        if (_name.substr(start, end - start) == "..") // the count is clamped for the last part
            return false;
        if (end == String::npos)
            return true;
        start = end + 1;
    }
}

inline void refuseOutside(const String& _name)
{
    if (!staysInside(_name))
        throw String("The file name \"" + _name + "\" is refused: it must stay inside the per-user folder.");
}
} // namespace Engine::FileNames
