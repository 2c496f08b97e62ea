/*
 * Writes an uncompressed bitmap to a JPEG file. saveBitmapToJpeg opens the file and compress runs
 * libjpeg on it, taking its pixels from bitmapToRgbRows, which turns bottom-up 16, 24 or 32-bit
 * rows into top-down RGB. Failures from each stage end up in the caller's error text, and an empty
 * text at the end means success.
 */
#include "engine/graphics/Screenshot.h"

#include "engine/base/Text.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace Engine
{
namespace
{
const wchar_t* const INVALID_INPUT = L"Invalid input data";

// libjpeg's own error handler ends the process; ours returns to the writer instead.
struct sJpegError
{
    // Must stay the first member: libjpeg hands back a pointer to it, which onJpegError casts to
    // the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr _info)
{
    sJpegError* error = reinterpret_cast<sJpegError*>(_info->err);
    (*_info->err->format_message)(_info, error->message);
    std::longjmp(error->jump, 1);
}

// Kept free of objects with destructors, so that the error handler's jump skips nothing.
Bool compress(std::FILE* _file, const BITMAPINFO* _info, const void* _bits, WString* _error_text, char* _message)
{
    jpeg_compress_struct cinfo;
    sJpegError error;
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = onJpegError;
    error.message[0] = 0;
    // Returns 0 when first called and 1 when onJpegError jumps back, so it has to come before the
    // libjpeg calls that can fail. The message is copied out because error lives in this stack
    // frame.
    if (setjmp(error.jump))
    {
        jpeg_destroy_compress(&cinfo);
        std::strncpy(_message, error.message, JMSG_LENGTH_MAX);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, _file);
    cinfo.image_width = JDIMENSION(_info->bmiHeader.biWidth);
    cinfo.image_height = JDIMENSION(_info->bmiHeader.biHeight);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 80, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const Int row_samples = _info->bmiHeader.biWidth * 3;
    JSAMPARRAY rows = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                 JDIMENSION(row_samples), JDIMENSION(_info->bmiHeader.biHeight));
    // A failed conversion has already put its reason in _error_text, so nothing is compressed and
    // the result is still true; false is kept for libjpeg errors, whose text goes to _message.
    if (bitmapToRgbRows(_bits, _info, _error_text, row_samples, rows))
    {
        jpeg_write_scanlines(&cinfo, rows, JDIMENSION(_info->bmiHeader.biHeight));
        jpeg_finish_compress(&cinfo);
    }
    jpeg_destroy_compress(&cinfo);
    return true;
}
} // namespace

UInt expandRgb555(UInt16 _pixel)
{
    // Widens 5 bits to 8 with both ends exact: 0 stays 0, 1 gives 16, 15 gives 128, 30 gives 248
    // and 31 gives 255.
    auto expand = [](UInt _v) -> UInt { return _v == 0 ? 0 : _v == 31 ? 255 : 8 * _v + 8; };
    const UInt red = expand((_pixel >> 10) & 31);
    const UInt green = expand((_pixel >> 5) & 31);
    const UInt blue = expand(_pixel & 31);
    return red << 16 | green << 8 | blue;
}

Bool bitmapToRgbRows(const void* _bits, const BITMAPINFO* _info, WString* _error_text, Int _row_samples,
                     Byte* const* _rows)
{
    // Top-down bitmaps, which have a negative height, are refused here too. Each output row needs
    // at least three bytes per pixel.
    if (!_info || !_bits || !_rows || _row_samples <= 0 || _info->bmiHeader.biWidth <= 0 ||
        _info->bmiHeader.biHeight <= 0 || ULong(_row_samples) < ULong(_info->bmiHeader.biWidth) * 3)
    {
        if (_error_text)
            *_error_text = INVALID_INPUT;
        return false;
    }
    if (!_error_text)
        return false;
    _error_text->clear();

    const ULong width = ULong(_info->bmiHeader.biWidth);
    const ULong height = ULong(_info->bmiHeader.biHeight);
    const Byte* bits = static_cast<const Byte*>(_bits);
    ULong stride = 0;
    switch (_info->bmiHeader.biBitCount)
    {
    case 32:
        stride = width * 4;
        break;
    case 24:
        // Bitmap rows are padded to a multiple of 4 bytes: at width 5, 15 bytes become 16.
        stride = (width * 3 + 3) / 4 * 4;
        break;
    case 16:
        // Rounds up to an even pixel count, then takes two bytes each: width 5 gives 12 bytes.
        stride = (width + 1) / 2 * 2 * 2;
        break;
    default:
        *_error_text = L"Invalid bitmap bit count";
        return false;
    }
    for (ULong r = 0; r < height; ++r)
    {
        // The source stores its bottom row first, so output row 0 reads the last stored row.
        const Byte* in = bits + (height - 1 - r) * stride;
        Byte* out = _rows[r];
        for (ULong x = 0; x < width; ++x, out += 3)
        {
            switch (_info->bmiHeader.biBitCount)
            {
            case 32:
                out[0] = in[x * 4 + 2], out[1] = in[x * 4 + 1], out[2] = in[x * 4];
                break;
            case 24:
                out[0] = in[x * 3 + 2], out[1] = in[x * 3 + 1], out[2] = in[x * 3];
                break;
            default:
            {
                const UInt rgb = expandRgb555(UInt16(in[x * 2] | in[x * 2 + 1] << 8));
                out[0] = Byte(rgb >> 16), out[1] = Byte(rgb >> 8), out[2] = Byte(rgb);
            }
            }
        }
    }
    return true;
}

Bool saveBitmapToJpeg(const BITMAPINFO* _info, WString* _error_text, const void* _bits, WString _path)
{
    if (!_error_text)
        return false;
    if (!_info || _path.empty())
    {
        *_error_text = INVALID_INPUT;
        return false;
    }
    _error_text->clear();

    std::FILE* file = std::fopen(toNarrowFromCStr(_path.c_str()).c_str(), "wb");
    if (!file)
    {
        *_error_text = L"Cannot open " + _path;
        return false;
    }
    char message[JMSG_LENGTH_MAX] = {};
    if (!compress(file, _info, _bits, _error_text, message))
        *_error_text = toWide(message);
    // Closing flushes buffered data, so a failed write may only show up here. An earlier error
    // text is kept, as it names the first cause.
    if (std::fclose(file) != 0 && _error_text->empty())
        *_error_text = L"Cannot write " + _path;
    return _error_text->empty();
}
} // namespace Engine
