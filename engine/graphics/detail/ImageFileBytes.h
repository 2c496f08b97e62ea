#pragma once
#include "engine/base/Trace.h"
#include "engine/base/Types.h"

#include <vector>

namespace Engine::detail
{
/// The whole content of _path, opened through the file manager; the file manager's error when it cannot
/// be opened.
std::vector<Byte> readImageFileBytes(const String& _path);

/// Runs _make; an error it throws gets a line naming the image file, which the decoders do not know.
template <class tMake> decltype(auto) namingImageFile(const String& _path, tMake&& _make)
{
    try
    {
        return _make();
    }
    catch (const cString& _error)
    {
        throw cString(_error + "\nImage file: \"" + _path + "\"");
    }
}
} // namespace Engine::detail
