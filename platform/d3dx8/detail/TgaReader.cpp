/*
 * Decodes in three stages: header fields are checked against each other, since the format opens
 * with no signature; pixels are converted in file order; rows are then placed as the descriptor's
 * origin bits say. One helper, unpack, turns a stored colour into blue, green, red, alpha for both
 * the colour map and direct pixels. The reader has to pass header, id, map and pixels in that
 * order, because each begins where the one before it ends.
 */
#include "platform/d3dx8/detail/ImageReaders.h"

#include <algorithm>

// Truevision TGA: colour-mapped (8-bit indices), true-colour (15, 16, 24, 32 bits) and grey (8 bits),
// plain or run-length encoded. Runs may cross rows but never the end of the image.

namespace Platform::detail
{
namespace
{
/// One stored colour of _bytes bytes as blue, green, red, alpha.
void unpack(const std::uint8_t* _in, UINT _bits, bool _grey, bool _alpha_bit, std::uint8_t* _out)
{
    if (_grey)
    {
        _out[0] = _out[1] = _out[2] = _in[0];
        _out[3] = 0xFF;
        return;
    }
    if (_bits == 15 || _bits == 16)
    {
        const unsigned value = _in[0] | (_in[1] << 8);
        const auto five = [](unsigned _v) { return static_cast<std::uint8_t>((_v << 3) | (_v >> 2)); };
        _out[0] = five(value & 0x1F);
        _out[1] = five((value >> 5) & 0x1F);
        _out[2] = five((value >> 10) & 0x1F);
        // The top bit is alpha only when the descriptor declares alpha bits; taken otherwise, it
        // could make a whole picture transparent.
        _out[3] = _bits == 16 && _alpha_bit ? ((value & 0x8000) ? 0xFF : 0) : 0xFF;
        return;
    }
    _out[0] = _in[0];
    _out[1] = _in[1];
    _out[2] = _in[2];
    // The fourth byte is alpha at 32 bits whatever the descriptor says.
    _out[3] = _bits == 32 ? _in[3] : 0xFF;
}
} // namespace

sImageFile readTga(const std::uint8_t* _data, std::size_t _size)
{
    cByteReader in("TGA", _data, _size);
    const std::uint8_t id_length = in.u8();
    const std::uint8_t map_type = in.u8();
    const std::uint8_t type = in.u8();
    const std::uint16_t map_first = in.u16();
    const std::uint16_t map_length = in.u16();
    const std::uint8_t map_bits = in.u8();
    in.take(4);
    const std::uint16_t width = in.u16();
    const std::uint16_t height = in.u16();
    const std::uint8_t bits = in.u8();
    const std::uint8_t descriptor = in.u8();

    const bool rle = type >= 9;
    // Run-length types are the plain ones plus 8, so 10 becomes kind 2; a type such as 4 stays as
    // it is and is refused.
    const std::uint8_t kind = rle ? type - 8 : type; // 1 colour-mapped, 2 true colour, 3 grey
    if (kind < 1 || kind > 3 || (type != kind && type != kind + 8))
        in.fail("image type " + std::to_string(type) + " is not read");
    // A map is also accepted beside true-colour or grey pixels, and must still be read to get past
    // it.
    if (map_type > 1 || (kind == 1 && map_type != 1))
        in.fail("colour-map type " + std::to_string(map_type) + " does not fit image type " + std::to_string(type));
    checkImageSize("TGA", width, height);
    const bool alpha_bits = (descriptor & 0x0F) != 0;
    if ((kind == 1 && bits != 8) || (kind == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32) ||
        (kind == 3 && bits != 8))
        in.fail(std::to_string(bits) + " bits per pixel do not fit image type " + std::to_string(type));

    // The id field lies between header and map; a length of 0 moves nothing.
    in.take(id_length);
    std::vector<std::uint8_t> map; // blue, green, red, alpha per entry
    if (map_type == 1)
    {
        if (map_bits != 15 && map_bits != 16 && map_bits != 24 && map_bits != 32)
            in.fail("colour-map entries of " + std::to_string(map_bits) + " bits are not read");
        const std::size_t entry = (map_bits + 7u) / 8u;
        const std::uint8_t* stored = in.take(entry * map_length);
        map.resize(std::size_t{map_length} * 4);
        for (std::size_t i = 0; i < map_length; ++i)
            unpack(stored + i * entry, map_bits, false, alpha_bits, map.data() + i * 4);
    }

    // Refuse before allocating when the bytes left cannot hold the pixels: plain pixels take pixel_bytes
    // each, and a run-length packet of at most 128 pixels takes at least 1 + pixel_bytes bytes.
    const std::size_t pixel_bytes = (bits + 7u) / 8u;
    const std::size_t total = std::size_t{width} * height;
    // An upper limit, not a promise: with 100 bytes left, 24-bit runs could cover 100 / 4 * 128 =
    // 3200 pixels. Later reads still check each packet.
    const std::size_t coverable = rle ? (in.remaining() / (1 + pixel_bytes)) * 128 : in.remaining() / pixel_bytes;
    if (coverable < total)
        in.fail("the file ends early: " + std::to_string(total) + " pixels cannot fit in " +
                std::to_string(in.remaining()) + " bytes");
    sImageFile image = makeImage(D3DXIFF_TGA, width, height);
    image.has_alpha = (kind == 2 && bits == 32) || (kind == 2 && bits == 16 && alpha_bits) ||
                      (kind == 1 && (map_bits == 32 || (map_bits == 16 && alpha_bits)));
    const auto pixel = [&](const std::uint8_t* _stored, std::uint8_t* _out)
    {
        if (kind != 1)
        {
            unpack(_stored, bits, kind == 3, alpha_bits, _out);
            return;
        }
        const unsigned index = _stored[0];
        // The first test keeps the subtraction from wrapping below zero. With map_first 16 and
        // map_length 8, index 20 uses entry 4 and index 24 is refused.
        if (index < map_first || index - map_first >= map_length)
            in.fail("pixel index " + std::to_string(index) + " is outside the colour map (" +
                    std::to_string(map_first) + " to " + std::to_string(map_first + map_length - 1) + ")");
        std::copy_n(map.data() + std::size_t{index - map_first} * 4, 4, _out);
    };

    // Decode in file order into a buffer of file rows, then place the rows by the origin bits.
    std::vector<std::uint8_t> stored_order(total * 4);
    std::size_t done = 0;
    while (done < total)
    {
        if (!rle)
        {
            // One read covers all the pixels; the size test above has ensured that they are there.
            const std::uint8_t* run = in.take(pixel_bytes * total);
            for (; done < total; ++done)
                pixel(run + done * pixel_bytes, stored_order.data() + done * 4);
            break;
        }
        const std::uint8_t header = in.u8();
        // The low seven bits hold the count less one: 0x85 is a run of 6. Capping at the pixels
        // left keeps an overlong packet from writing past the buffer.
        const std::size_t count = std::min<std::size_t>((header & 0x7Fu) + 1u, total - done);
        if ((header & 0x80) != 0)
        {
            std::uint8_t colour[4];
            pixel(in.take(pixel_bytes), colour);
            for (std::size_t i = 0; i < count; ++i, ++done)
                std::copy_n(colour, 4, stored_order.data() + done * 4);
        }
        else
        {
            const std::uint8_t* run = in.take(pixel_bytes * count);
            for (std::size_t i = 0; i < count; ++i, ++done)
                pixel(run + i * pixel_bytes, stored_order.data() + done * 4);
        }
    }

    const bool from_top = (descriptor & 0x20) != 0;
    const bool from_right = (descriptor & 0x10) != 0;
    for (UINT y = 0; y < height; ++y)
    {
        // Runs may cross rows, so flipping waits until all pixels are decoded. In a bottom-up file
        // of height 3, output row 0 comes from stored row 2.
        const std::uint8_t* row = stored_order.data() + std::size_t{from_top ? y : height - 1u - y} * width * 4;
        std::uint8_t* out = image.pixels.data() + std::size_t{y} * width * 4;
        if (!from_right)
        {
            std::copy_n(row, std::size_t{width} * 4, out);
            continue;
        }
        // Right-to-left rows are mirrored by whole pixels, so the order of the channels within
        // each stays.
        for (UINT x = 0; x < width; ++x)
            std::copy_n(row + std::size_t{width - 1u - x} * 4, 4, out + std::size_t{x} * 4);
    }
    return image;
}
} // namespace Platform::detail
