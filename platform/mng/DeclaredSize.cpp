/*
 * Estimates from the chunk list alone whether a PNG or JNG carries enough compressed bytes for its
 * declared size. checkDeclaredSize walks the chunks once, taking the dimensions and sample depth
 * from the first header and adding up the image data lengths by chunk type. The totals are then
 * held against lower bounds, one for deflated rows and one for JPEG blocks, and a total below its
 * bound yields the text of the refusal.
 */
#include "platform/mng/DeclaredSize.h"

#include <cstring>

namespace Platform
{
namespace
{
const std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
const std::uint8_t JNG_SIGNATURE[8] = {0x8B, 'J', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

std::uint32_t readBE32(const std::uint8_t* _p)
{
    return std::uint32_t{_p[0]} << 24 | std::uint32_t{_p[1]} << 16 | std::uint32_t{_p[2]} << 8 | _p[3];
}

// The bytes of deflated rows _height x (filter byte + _bits_per_row / 8) take at the least.
std::uint64_t leastDeflated(std::uint64_t _width, std::uint64_t _height, std::uint64_t _bits_per_pixel)
{
    // Each row is rounded up to whole bytes plus its filter byte. For 1000 x 1000 at 24 bits that
    // is 1000 x 3001 = 3001000 bytes; less the slack and divided by 1032, rounded up, at least
    // 2907 must be present.
    const std::uint64_t raw = _height * (1 + (_width * _bits_per_pixel + 7) / 8);
    return raw <= DEFLATE_SLACK ? 0 : (raw - DEFLATE_SLACK + DEFLATE_MOST_RATIO - 1) / DEFLATE_MOST_RATIO;
}

std::string tooShort(const char* _what, std::uint64_t _has, std::uint64_t _width, std::uint64_t _height)
{
    return std::string(_what) + " of " + std::to_string(_has) + " bytes cannot fill " + std::to_string(_width) +
           " x " + std::to_string(_height) + " pixels";
}
} // namespace

std::uint64_t leastJpegBytes(std::uint64_t _width, std::uint64_t _height)
{
    // Partial blocks at the right and bottom edges count as whole ones: 100 x 50 gives 13 x 7 = 91
    // blocks, so 91 bits, which round up to 12 bytes.
    const std::uint64_t blocks = (_width + 7) / 8 * ((_height + 7) / 8);
    return (blocks + 7) / 8;
}

std::string checkDeclaredSize(const std::uint8_t* _data, std::size_t _size)
{
    if (_data == nullptr || _size < 8)
        return {};
    const bool png = std::memcmp(_data, PNG_SIGNATURE, 8) == 0;
    const bool jng = std::memcmp(_data, JNG_SIGNATURE, 8) == 0;
    if (!png && !jng)
        return {};
    std::uint64_t width = 0, height = 0;
    std::uint64_t bits_per_pixel = 0; // PNG: of the image; JNG: of the alpha channel (0 without one)
    bool alpha_is_jpeg = false;
    bool header = false;
    std::uint64_t idat = 0, jdat = 0, jdaa = 0;
    // A chunk takes 12 bytes besides its body: length, type and checksum. The position never
    // passes _size, so the unsigned subtraction cannot wrap.
    for (std::size_t at = 8; _size - at >= 12;)
    {
        const std::uint64_t length = readBE32(_data + at);
        const std::uint8_t* type = _data + at + 4;
        const std::uint8_t* body = _data + at + 8;
        // Comparing with what is left, rather than adding length to the position, avoids overflow
        // and keeps the body reads below inside the buffer.
        if (length > _size - at - 12)
            break; // a chunk past the end: the decoder says so
        if (!header && (std::memcmp(type, "IHDR", 4) == 0 || std::memcmp(type, "JHDR", 4) == 0))
        {
            // The fields read below reach body[9] for a PNG; the JNG alpha fields reach body[13]
            // and have their own length test.
            if (length < 13)
                return {};
            header = true;
            width = readBE32(body);
            height = readBE32(body + 4);
            if (png)
            {
                const std::uint8_t depth = body[8];
                const std::uint8_t colour = body[9];
                // Samples per pixel by PNG colour type; grey and palette images have one. Type 6
                // at depth 8 gives 32 bits.
                const std::uint64_t channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
                bits_per_pixel = channels * depth;
            }
            else if (length >= 16 && (body[8] == 12 || body[8] == 14)) // grey or colour with alpha
            {
                bits_per_pixel = body[12]; // the alpha sample depth
                alpha_is_jpeg = body[13] == 8;
            }
        }
        else if (std::memcmp(type, "IDAT", 4) == 0)
            idat += length;
        else if (std::memcmp(type, "JDAT", 4) == 0)
            jdat += length;
        else if (std::memcmp(type, "JDAA", 4) == 0)
            jdaa += length;
        else if (std::memcmp(type, "IEND", 4) == 0)
            break;
        at += 12 + length;
    }
    if (!header || width == 0 || height == 0)
        return {};
    if (png)
        return idat < leastDeflated(width, height, bits_per_pixel) ? tooShort("image data", idat, width, height)
                                                                     : std::string();
    if (jdat < leastJpegBytes(width, height))
        return tooShort("JPEG data", jdat, width, height);
    // For a JNG a nonzero depth doubles as the sign that there is an alpha channel, whose data
    // lies in JDAA chunks when it is JPEG and in IDAT chunks when it is deflated.
    if (bits_per_pixel != 0)
    {
        if (alpha_is_jpeg && jdaa < leastJpegBytes(width, height))
            return tooShort("alpha JPEG data", jdaa, width, height);
        if (!alpha_is_jpeg && idat < leastDeflated(width, height, bits_per_pixel))
            return tooShort("alpha data", idat, width, height);
    }
    return {};
}
} // namespace Platform
