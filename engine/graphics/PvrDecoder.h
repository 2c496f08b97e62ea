#pragma once
#include "engine/base/Types.h"

#include <vector>

namespace Engine
{
/// Where a PVR file keeps its tag "PVR!" and its first level's data.
constexpr ULong PVR_TAG_OFFSET = 44;
constexpr ULong PVR_HEADER_SIZE = 52;

/// True when the file image is a PVR texture: longer than 48 bytes with "PVR!" at offset 44.
Bool isPVRFile(const Byte* _file, ULong _file_size);

/// Decodes the first level of a PVR file image (version 2 header) compressed with PVRTC at 2 or 4 bits
/// per pixel into width x height pixels, bytes blue, green, red, alpha, rows from the top. False (nothing
/// decoded) for another pixel type. Throws, naming the fault, for a width or height that is not a power
/// of two or above 8192, and for data shorter than the blocks the size needs.
Bool decodePVRTC(const Byte* _file, ULong _file_size, ULong& _width, ULong& _height, std::vector<Byte>& _pixels);
} // namespace Engine
