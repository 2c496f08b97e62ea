#pragma once
#include "platform/win/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform
{
/// The file formats the extension library reads; numbered as its D3DXIMAGE_FILEFORMAT.
enum D3DXIMAGE_FILEFORMAT : UINT
{
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
};

/// A decoded image file: width x height pixels, rows from the top, 4 bytes each in the order blue, green,
/// red, alpha (alpha 255 where the file keeps none).
struct sImageFile
{
    UINT width = 0;
    UINT height = 0;
    bool has_alpha = false; // the file stores an alpha channel or transparency
    D3DXIMAGE_FILEFORMAT format = D3DXIFF_BMP;
    std::vector<std::uint8_t> pixels;
};

/// Images wider or taller than this are refused before anything is allocated for them.
constexpr UINT MAX_IMAGE_SIDE = 8192;

/// Decodes a PNG, JPEG, BMP, TGA or DDS file held in memory (DDS: uncompressed or DXT1/3/5, the first
/// level). Recognises the format by its content (TGA, which has no signature, is tried last). Throws
/// std::runtime_error naming the format and the fault for anything it cannot read; never reads outside
/// the _size bytes at _data.
sImageFile readImageFile(const void* _data, std::size_t _size);
} // namespace Platform
