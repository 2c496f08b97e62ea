/*
 * Builds small image files in memory as byte vectors, so tests need no files on disk. PNG and JPEG
 * bytes come from the ImageWriters encoders, while BMP, TGA and DDS headers are written field by
 * field in little-endian order. JNG and MNG are chains of big-endian chunks: appendChunk frames
 * each one, and the pictures inside are made by the same JPEG and PNG helpers. The functions share
 * no state, and field order is file order, so moving a put call changes the format.
 */
#include "tests/unit/support/ImageFiles.h"

#include "data/tools/ImageWriters.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace TestSupport
{
namespace
{
// Low byte first; bits above the sixteenth are dropped, so a TGA side of 65536 would be written as
// 0.
void put16(tBytes& _out, unsigned _value)
{
    _out.push_back(static_cast<std::uint8_t>(_value));
    _out.push_back(static_cast<std::uint8_t>(_value >> 8));
}

void put32(tBytes& _out, std::uint32_t _value)
{
    put16(_out, _value & 0xFFFF);
    put16(_out, _value >> 16);
}

// High byte first, as PNG, JNG and MNG store lengths, sizes and checksums.
void put32be(tBytes& _out, std::uint32_t _value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        _out.push_back(static_cast<std::uint8_t>(_value >> shift));
}

tBytes jpegOf(const sPixels& _pixels)
{
    return ImageWriters::encodeJpeg(_pixels.bgra.data(), _pixels.width, _pixels.height,
                                    ImageWriters::ePixelOrder::BGRA, 100);
}

tBytes deflated(const tBytes& _raw)
{
    // compressBound gives the worst-case size for the buffer; compress then replaces size with the
    // bytes really used, and the resize below cuts off the rest.
    uLongf size = compressBound(static_cast<uLong>(_raw.size()));
    tBytes out(size);
    if (compress(out.data(), &size, _raw.data(), static_cast<uLong>(_raw.size())) != Z_OK)
        throw std::runtime_error("compress failed");
    out.resize(size);
    return out;
}
} // namespace

sPixels sPixels::pattern(unsigned _width, unsigned _height)
{
    sPixels pixels{_width, _height, {}};
    // Blue and green wrap after 16 steps: pixel (16, 0) has the colour of (0, 0) and differs from
    // it in alpha, 239 against 255. Up to 16 x 16 the colour alone tells pixels apart.
    for (unsigned y = 0; y < _height; ++y)
        for (unsigned x = 0; x < _width; ++x)
            pixels.bgra.insert(pixels.bgra.end(), {std::uint8_t(x * 16), std::uint8_t(y * 16), 200,
                                                   std::uint8_t(255 - x - y)});
    return pixels;
}

void appendChunk(tBytes& _out, const char* _type, const tBytes& _data)
{
    put32be(_out, static_cast<std::uint32_t>(_data.size()));
    // The checksum covers type and data but not the length, so its start is taken after the length
    // is written. With empty data it covers the four type letters, and the chunk is 12 bytes long.
    const std::size_t start = _out.size();
    _out.insert(_out.end(), _type, _type + 4);
    _out.insert(_out.end(), _data.begin(), _data.end());
    put32be(_out, static_cast<std::uint32_t>(crc32(0, _out.data() + start, static_cast<uInt>(_out.size() - start))));
}

tBytes makePng(const sPixels& _pixels, bool _alpha)
{
    return ImageWriters::encodePng(_pixels.bgra.data(), _pixels.width, _pixels.height,
                                   ImageWriters::ePixelOrder::BGRA, _alpha);
}

tBytes makeJpeg(const sPixels& _pixels)
{
    return jpegOf(_pixels);
}

tBytes makeBmp32(const sPixels& _pixels)
{
    tBytes out{'B', 'M'};
    // The file header takes 14 bytes and the information header 56, the usual 40 plus four colour
    // masks. A 2 x 2 picture has its pixels at 70 and a file size of 86.
    const std::uint32_t pixel_offset = 14 + 56;
    put32(out, pixel_offset + static_cast<std::uint32_t>(_pixels.bgra.size()));
    put32(out, 0);
    put32(out, pixel_offset);
    put32(out, 56);
    put32(out, _pixels.width);
    put32(out, _pixels.height);
    put16(out, 1);
    put16(out, 32);
    put32(out, 3); // bit fields
    put32(out, static_cast<std::uint32_t>(_pixels.bgra.size()));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // Masks for red, green, blue and alpha. Read as little-endian numbers, the stored blue, green,
    // red, alpha bytes match them, so rows are copied without reordering.
    put32(out, 0x00FF0000);
    put32(out, 0x0000FF00);
    put32(out, 0x000000FF);
    put32(out, 0xFF000000);
    // A positive height means the bottom row comes first. Testing before the decrement lets the
    // unsigned counter reach row 0 and stop, and four-byte pixels need no row padding.
    for (unsigned y = _pixels.height; y-- > 0;)
        out.insert(out.end(), _pixels.bgra.begin() + std::size_t{y} * _pixels.width * 4,
                   _pixels.bgra.begin() + std::size_t{y + 1} * _pixels.width * 4);
    return out;
}

tBytes makeBmp8(unsigned _width, unsigned _height, const std::vector<std::uint8_t>& _indices,
                const std::vector<std::uint8_t>& _palette)
{
    const unsigned entries = static_cast<unsigned>(_palette.size() / 3);
    // BMP rows are padded to a multiple of four bytes: a width of 5 gives (5 + 3) / 4 * 4 = 8.
    const unsigned stride = (_width + 3) / 4 * 4;
    tBytes out{'B', 'M'};
    const std::uint32_t pixel_offset = 14 + 40 + entries * 4;
    put32(out, pixel_offset + stride * _height);
    put32(out, 0);
    put32(out, pixel_offset);
    put32(out, 40);
    put32(out, _width);
    put32(out, _height);
    put16(out, 1);
    put16(out, 8);
    put32(out, 0);
    put32(out, stride * _height);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, entries);
    put32(out, 0);
    // Palette entries take four bytes in the file, the last one reserved, against three in
    // _palette; the pixel offset above counts them as four.
    for (unsigned i = 0; i < entries; ++i)
        out.insert(out.end(), {_palette[i * 3], _palette[i * 3 + 1], _palette[i * 3 + 2], 0});
    for (unsigned y = _height; y-- > 0;)
    {
        // _indices holds _width * _height bytes, rows from the top and unpadded; the zeros that
        // fill the stride are added here.
        out.insert(out.end(), _indices.begin() + std::size_t{y} * _width, _indices.begin() + std::size_t{y + 1} * _width);
        out.resize(out.size() + stride - _width, 0);
    }
    return out;
}

tBytes makeTga32(const sPixels& _pixels, bool _rle)
{
    // The third byte is the image type: 2 for plain true colour, 10 for run-length encoded. With
    // the six bytes appended below, the header is 18 bytes long.
    tBytes out{0, 0, std::uint8_t(_rle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(out, _pixels.width);
    put16(out, _pixels.height);
    out.push_back(32);
    out.push_back(0x28); // eight alpha bits, rows from the top
    for (std::size_t i = 0; i < _pixels.bgra.size(); i += 4)
    {
        // The packet byte holds the pixel count minus one, its top bit clear for raw data. Nothing
        // is merged into runs, so the encoded form is larger: 98 bytes for 4 x 4 pixels against
        // 82.
        if (_rle)
            out.push_back(0); // a raw packet of one pixel
        out.insert(out.end(), _pixels.bgra.begin() + i, _pixels.bgra.begin() + i + 4);
    }
    return out;
}

namespace
{
// Makes the 128 bytes that precede DDS pixel data, signature included. Callers choose the pixel
// format through _flags, _code, _bits and _masks.
tBytes ddsHeader(unsigned _width, unsigned _height, std::uint32_t _flags, std::uint32_t _code, std::uint32_t _bits,
                 const std::uint32_t (&_masks)[4])
{
    tBytes out{'D', 'D', 'S', ' '};
    put32(out, 124);
    put32(out, 0x1007);
    // DDS stores the height before the width.
    put32(out, _height);
    put32(out, _width);
    put32(out, 0);
    put32(out, 0);
    put32(out, 1);
    // The reserved words bring the position from 32 to 76, where the 32-byte pixel format block
    // must begin.
    out.resize(out.size() + 44, 0);
    put32(out, 32);
    put32(out, _flags);
    put32(out, _code);
    put32(out, _bits);
    for (std::uint32_t mask : _masks)
        put32(out, mask);
    put32(out, 0x1000);
    out.resize(128, 0);
    return out;
}
} // namespace

tBytes makeDdsArgb(const sPixels& _pixels)
{
    tBytes out = ddsHeader(_pixels.width, _pixels.height, 0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000});
    out.insert(out.end(), _pixels.bgra.begin(), _pixels.bgra.end());
    return out;
}

tBytes makeDdsBlocks(const char* _code, unsigned _width, unsigned _height, const tBytes& _blocks)
{
    // The first letter goes into the lowest byte, so put32 writes the letters in reading order:
    // "DXT1" becomes 0x31545844. The casts to unsigned bytes keep a negative char from spreading
    // its sign into the higher bytes.
    const std::uint32_t code = std::uint32_t(std::uint8_t(_code[0])) | (std::uint32_t(std::uint8_t(_code[1])) << 8) |
                               (std::uint32_t(std::uint8_t(_code[2])) << 16) |
                               (std::uint32_t(std::uint8_t(_code[3])) << 24);
    tBytes out = ddsHeader(_width, _height, 0x4, code, 0, {0, 0, 0, 0});
    // The blocks are appended as given; their number is not compared with the size in the header.
    out.insert(out.end(), _blocks.begin(), _blocks.end());
    return out;
}

tBytes makeJng(const sPixels& _pixels, bool _alpha)
{
    tBytes out{0x8B, 'J', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    tBytes header;
    put32be(header, _pixels.width);
    put32be(header, _pixels.height);
    // Colour type 14 announces an alpha channel and 10 none; the alpha depth of 8 or 0 must agree
    // with it and with whether IDAT is written below.
    header.insert(header.end(), {std::uint8_t(_alpha ? 14 : 10), 8, 8, 0, std::uint8_t(_alpha ? 8 : 0), 0, 0, 0});
    appendChunk(out, "JHDR", header);
    if (_alpha)
    {
        // Alpha travels apart from the JPEG as a greyscale PNG-style stream: a filter byte, then
        // the fourth byte of each pixel in the row. A 2 x 2 picture gives 6 bytes before
        // compression.
        tBytes rows;
        for (unsigned y = 0; y < _pixels.height; ++y)
        {
            rows.push_back(0); // no filter
            for (unsigned x = 0; x < _pixels.width; ++x)
                rows.push_back(_pixels.bgra[(std::size_t{y} * _pixels.width + x) * 4 + 3]);
        }
        appendChunk(out, "IDAT", deflated(rows));
    }
    appendChunk(out, "JDAT", jpegOf(_pixels));
    appendChunk(out, "IEND", {});
    return out;
}

tBytes makeMng(const sPixels& _pixels)
{
    tBytes out{0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    tBytes header;
    for (std::uint32_t value : {_pixels.width, _pixels.height, 1u, 1u, 1u, 0u, 1u})
        put32be(header, value);
    appendChunk(out, "MHDR", header);
    const tBytes png = makePng(_pixels);
    // The PNG keeps its own IEND, which closes the embedded image; MEND then closes the MNG.
    out.insert(out.end(), png.begin() + 8, png.end()); // the PNG's chunks without its signature
    appendChunk(out, "MEND", {});
    return out;
}
} // namespace TestSupport
