/*
 * Compresses 4-byte pixel arrays into PNG or JPEG bytes in memory, through libpng's simplified API
 * and libjpeg. The encoders only read the caller's pixels and return a vector of their own, while
 * bleedIntoTransparent edits the pixels in place and so has to run before encoding. writePngFile
 * is encodePng followed by one binary write. No state is kept between calls.
 */
#include "data/tools/ImageWriters.h"

#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace ImageWriters
{
std::vector<std::uint8_t> encodePng(const std::uint8_t* _pixels, unsigned _width, unsigned _height,
                                    ePixelOrder _order, bool _alpha)
{
    png_image image;
    // libpng requires the struct zeroed, its opaque pointer included, before the version and sizes
    // are set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = _width;
    image.height = _height;
    const bool bgra = _order == ePixelOrder::BGRA;
    image.format = _alpha ? (bgra ? PNG_FORMAT_BGRA : PNG_FORMAT_RGBA) : (bgra ? PNG_FORMAT_BGR : PNG_FORMAT_RGB);
    std::vector<std::uint8_t> source;
    // Drops each fourth byte, so two pixels of 8 bytes become 6. The copy must outlive the write
    // below, because rows points into it.
    if (!_alpha)
        for (std::size_t i = 0; i < std::size_t{_width} * _height * 4; i += 4)
            source.insert(source.end(), _pixels + i, _pixels + i + 3);
    const void* rows = _alpha ? static_cast<const void*>(_pixels) : source.data();
    // Room for the largest PNG the image can give, so that it is compressed once (asking for the size
    // first would compress it twice).
    std::vector<std::uint8_t> out(PNG_IMAGE_PNG_SIZE_MAX(image));
    // Goes in as the buffer's capacity and comes back as the bytes written, to which the vector is
    // then cut.
    png_alloc_size_t size = out.size();
    if (png_image_write_to_memory(&image, out.data(), &size, 0, rows, 0, nullptr) == 0)
        throw std::runtime_error(std::string("PNG encoding: ") + image.message);
    out.resize(size);
    return out;
}

void bleedIntoTransparent(std::uint8_t* _pixels, unsigned _width, unsigned _height)
{
    const std::vector<std::uint8_t> source(_pixels, _pixels + std::size_t(_width) * _height * 4);
    for (unsigned y = 0; y < _height; ++y)
        for (unsigned x = 0; x < _width; ++x)
        {
            std::uint8_t* pixel = _pixels + (std::size_t(y) * _width + x) * 4;
            if (pixel[3] != 0)
                continue;
            unsigned sum[3] = {0, 0, 0}, count = 0;
            // Starting at 0 on the first row and column keeps the unsigned subtraction from
            // wrapping. The pixel itself is in the window but is skipped as transparent.
            for (unsigned ny = y > 0 ? y - 1 : 0; ny <= y + 1 && ny < _height; ++ny)
                for (unsigned nx = x > 0 ? x - 1 : 0; nx <= x + 1 && nx < _width; ++nx)
                {
                    const std::uint8_t* neighbour = source.data() + (std::size_t(ny) * _width + nx) * 4;
                    if (neighbour[3] == 0)
                        continue;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += neighbour[c];
                    ++count;
                }
            // Adding half the count rounds to nearest: a sum of 5 over 2 neighbours gives (5 + 1)
            // / 2 = 3. Without visible neighbours the colour stays and nothing is divided by 0.
            for (int c = 0; c < 3 && count > 0; ++c)
                pixel[c] = std::uint8_t((sum[c] + count / 2) / count);
        }
}

std::vector<std::uint8_t> encodeJpeg(const std::uint8_t* _pixels, unsigned _width, unsigned _height,
                                     ePixelOrder _order, int _quality)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the output itself and leaves it to the
    // caller to free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = _width;
    info.image_height = _height;
    info.input_components = 4;
    info.in_color_space = _order == ePixelOrder::BGRA ? JCS_EXT_BGRA : JCS_EXT_RGBA;
    // The defaults depend on the input colour space, so that is set first; they also reset the
    // quality, so that is set after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, _quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<std::uint8_t*>(_pixels) + std::size_t{info.next_scanline} * _width * 4;
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Finishing flushes the last bytes and settles buffer and size, so the copy has to wait for
    // it.
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

void writePngFile(const std::string& _path, const std::uint8_t* _pixels, unsigned _width, unsigned _height)
{
    // Encoding comes before opening, so a failed encoding leaves an existing file as it was.
    const std::vector<std::uint8_t> png = encodePng(_pixels, _width, _height, ePixelOrder::RGBA);
    std::ofstream out(_path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + _path);
}
} // namespace ImageWriters
