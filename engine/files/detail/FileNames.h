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
