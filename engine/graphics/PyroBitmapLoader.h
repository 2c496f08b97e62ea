#pragma once
#include "engine/base/Types.h"

#include "platform/pyro/Files.h"

#include <cstddef>
#include <cstdint>

namespace Engine
{
/// The particle kit's bitmap loader: reads the whole input and decodes it as a TGA image (uncompressed or
/// run-length; 8-bit grey or colour-mapped, 16, 24 or 32 bits), or through the JNG decoder (readMNG: JNG,
/// PNG, MNG) when it is no TGA image; a bitmap that decoder refuses is named in "syslog". True when _bitmap was filled (pixels red, green, blue, alpha, top row first); false when the
/// image cannot be decoded, so that the kit reports the bitmap as missing. Throws "Error to read pyro
/// image file" when the input cannot be read whole.
Bool loadPyroBitmap(Platform::cPyroInput& _file, Platform::sPyroBitmap& _bitmap);
/// Frees the pixels of the bitmap loaded last, with the release of the decoder that made them.
void freePyroBitmapPixels(std::uint32_t* _pixels);

/// The TGA decoder alone, over bytes in memory: true with _bitmap filled (its pixels from new[]), false
/// when the bytes are no TGA image it reads (sides above 8192, or more pixels than the bytes can fill,
/// are refused before any allocation); _isTga tells whether the header was one at all.
Bool decodePyroTga(const Byte* _data, std::size_t _size, Platform::sPyroBitmap& _bitmap, Bool& _isTga);
} // namespace Engine
