#include "platform/d3dx8/detail/ImageReaders.h"

#include "platform/mng/DeclaredSize.h"

#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>

// libjpeg reports errors through a callback that must not return: it jumps back to the reader. The
// function that holds the jump point keeps only plain locals, and the pixels live in the caller's memory.

namespace Platform::detail
{
namespace
{
struct sJpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = "";
    bool ended_early = false;
};

void onError(j_common_ptr _info)
{
    auto* errors = reinterpret_cast<sJpegErrors*>(_info->err);
    (*_info->err->format_message)(_info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings are not printed; libjpeg counts them, and a file that ends early is refused after the decode.
void onMessage(j_common_ptr) {}

void onWarning(j_common_ptr _info, int _level)
{
    if (_level < 0)
    {
        ++_info->err->num_warnings;
        if (_info->err->msg_code == JWRN_JPEG_EOF)
            reinterpret_cast<sJpegErrors*>(_info->err)->ended_early = true;
    }
}

/// Decodes into _rows (the image's height, _pitch bytes apart); false with _errors.message set on failure.
bool decode(jpeg_decompress_struct& _info, sJpegErrors& _errors, std::uint8_t* _rows, std::size_t _pitch)
{
    if (setjmp(_errors.jump) != 0)
        return false;
    _info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&_info);
    while (_info.output_scanline < _info.output_height)
    {
        JSAMPROW row = _rows + std::size_t{_info.output_scanline} * _pitch;
        jpeg_read_scanlines(&_info, &row, 1);
    }
    jpeg_finish_decompress(&_info);
    return true;
}

/// The bytes of entropy-coded data from _data on, up to the end of the image: marker segments (comments,
/// tables, further scan headers) do not count, and nothing after the end marker does.
std::uint64_t scanBytes(const std::uint8_t* _data, std::size_t _size)
{
    std::uint64_t count = 0;
    std::size_t at = 0;
    while (at < _size)
    {
        if (_data[at] != 0xFF || at + 1 >= _size)
        {
            ++count, ++at;
            continue;
        }
        const std::uint8_t marker = _data[at + 1];
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7)) // a stuffed byte, a restart marker
        {
            count += 2, at += 2;
            continue;
        }
        if (marker == 0xFF) // fill byte
        {
            ++at;
            continue;
        }
        if (marker == 0xD9) // the end of the image
            break;
        if (at + 4 > _size)
            break;
        at += 2 + (std::size_t{_data[at + 2]} << 8 | _data[at + 3]);
    }
    return count;
}

/// Reads the header; false with _errors.message set on failure.
bool readHeader(jpeg_decompress_struct& _info, sJpegErrors& _errors, const std::uint8_t* _data,
                std::size_t _size)
{
    if (setjmp(_errors.jump) != 0)
        return false;
    jpeg_mem_src(&_info, _data, static_cast<unsigned long>(_size));
    jpeg_read_header(&_info, TRUE);
    jpeg_calc_output_dimensions(&_info);
    return true;
}
} // namespace

bool isJpeg(const std::uint8_t* _data, std::size_t _size)
{
    return _size >= 3 && _data[0] == 0xFF && _data[1] == 0xD8 && _data[2] == 0xFF;
}

struct cJpegDecoder::sState
{
    jpeg_decompress_struct info;
    sJpegErrors errors;
    sState()
    {
        info.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = onError;
        errors.manager.output_message = onMessage;
        errors.manager.emit_message = onWarning;
        jpeg_create_decompress(&info);
    }
    ~sState() { jpeg_destroy_decompress(&info); }
};

cJpegDecoder::cJpegDecoder(const std::uint8_t* _data, std::size_t _size) : m_state(std::make_unique<sState>())
{
    jpeg_decompress_struct& info = m_state->info;
    if (!readHeader(info, m_state->errors, _data, _size))
        fail(m_state->errors.message);
    checkImageSize("JPEG", info.output_width, info.output_height);
    // Every 8 x 8 block takes at least one bit, even in the most compact scan. Only the scans count:
    // comments can pad a file to any length. The header read stopped right after the first scan's header.
    const std::uint64_t scans = scanBytes(info.src->next_input_byte, info.src->bytes_in_buffer);
    if (scans < leastJpegBytes(info.image_width, info.image_height))
        fail(std::to_string(scans) + " bytes of scan data cannot fill " + std::to_string(info.output_width) + " x " +
             std::to_string(info.output_height) + " pixels");
}

cJpegDecoder::~cJpegDecoder() = default;

UINT cJpegDecoder::width() const
{
    return m_state->info.output_width;
}

UINT cJpegDecoder::height() const
{
    return m_state->info.output_height;
}

void cJpegDecoder::decodeInto(std::uint8_t* _rows, std::size_t _pitch)
{
    if (!decode(m_state->info, m_state->errors, _rows, _pitch))
        fail(m_state->errors.message);
    if (m_state->errors.ended_early)
        fail("the file ends early");
}

void cJpegDecoder::fail(const std::string& _what)
{
    throw std::runtime_error("JPEG image: " + _what);
}

sImageFile readJpeg(const std::uint8_t* _data, std::size_t _size)
{
    cJpegDecoder jpeg(_data, _size);
    sImageFile image = makeImage(D3DXIFF_JPG, jpeg.width(), jpeg.height());
    jpeg.decodeInto(image.pixels.data(), std::size_t{image.width} * 4);
    return image;
}
} // namespace Platform::detail
