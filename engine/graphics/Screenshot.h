#pragma once
#include "engine/base/Types.h"

namespace Engine
{
/// The header of a device-independent bitmap as the screenshot hands it over: biHeight above 0
/// means the rows are stored bottom-up, each padded to a multiple of 4 bytes (24 bits per pixel).
struct BITMAPINFOHEADER
{
    UInt biSize = 40;
    Int biWidth = 0;
    Int biHeight = 0;
    UInt16 biPlanes = 1;
    UInt16 biBitCount = 24;
    UInt biCompression = 0;
    UInt biSizeImage = 0;
    Int biXPelsPerMeter = 0;
    Int biYPelsPerMeter = 0;
    UInt biClrUsed = 0;
    UInt biClrImportant = 0;
};
struct BITMAPINFO
{
    BITMAPINFOHEADER bmiHeader;
};
inline constexpr UInt BI_RGB = 0;

/// Bytes of one stored row of a 24-bit bitmap _width pixels wide.
inline UInt paddedRowBytes24(Int _width)
{
    return (UInt(_width) * 3 + 3) / 4 * 4;
}

/// Writes the bitmap as a baseline JPEG of quality 80 to the file at _path (a full path). True when
/// _error_text is empty at the end; it holds "Invalid input data", "Invalid bitmap bit count",
/// "Cannot open " and the path, or the compressor's own message when writing fails. Without an
/// error-text target nothing is written and the result is false.
Bool saveBitmapToJpeg(const BITMAPINFO* _info, WString* _error_text, const void* _bits, WString _path);

/// Fills the header's height of rows, top row first, with R, G, B bytes from the bottom-up bitmap
/// _bits of 16, 24 or 32 bits per pixel. Every row must hold _row_samples >= width x 3 bytes.
/// Palette bitmaps (1, 4, 8 bits) have no colour table here and are refused like any other count.
Bool bitmapToRgbRows(const void* _bits, const BITMAPINFO* _info, WString* _error_text, Int _row_samples,
                     Byte* const* _rows);

/// 0x00RRGGBB from a 16-bit pixel of 5 bits per channel (blue lowest, bit 15 ignored).
UInt expandRgb555(UInt16 _pixel);
} // namespace Engine
