#pragma once
#include "engine/base/Types.h"

#include <vector>

namespace Engine::detail
{
/// The whole content of _path, opened through the file manager; the file manager's error when it cannot
/// be opened.
std::vector<Byte> readImageFileBytes(const String& _path);
} // namespace Engine::detail
