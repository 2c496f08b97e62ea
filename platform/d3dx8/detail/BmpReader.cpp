/*
 * Recognises a bitmap by its first two bytes and turns it into blue, green, red, alpha bytes with
 * the top row first. Control runs once through the file: header fields, then the palette or the
 * channel masks, then the pixels, each step relying on limits checked before it. One byte reader
 * carries the position and turns a short or odd file into an exception, so a caller gets a
 * complete image or none.
 */
#include "platform/d3dx8/detail/ImageReaders.h"

#include <algorithm>

// Windows bitmaps without compression (or with bit-field masks): 1, 4 and 8 bits through a palette, 16, 24
// and 32 bits direct. Rows are stored bottom-up unless the height is negative, each padded to 4 bytes.

namespace Platform::detail
{
namespace
{
constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;
constexpr std::uint32_t BI_ALPHABITFIELDS = 6;

} // namespace

bool isBmp(const std::uint8_t* _data, std::size_t _size)
{
    return _size >= 2 && _data[0] == 'B' && _data[1] == 'M';
}

sImageFile readBmp(const std::uint8_t* _data, std::size_t _size)
{
    cByteReader in("BMP", _data, _size);
    in.take(10);
    const std::uint32_t pixel_offset = in.u32();
    // Kept because the palette is later found from the start of this header, however many of its
    // fields were read.
    const std::size_t info_start = in.position();
    const std::uint32_t info_size = in.u32();
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t palette_count = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0};
    bool core = info_size == 12;
    if (core)
    {
        width = in.u16();
        height = in.u16();
        in.u16();
        bits = in.u16();
    }
    else if (info_size >= 40 && info_size <= 124)
    {
        // Both sizes are signed here, and held in 64 bits so that negating the lowest 32-bit
        // height cannot overflow.
        width = static_cast<std::int32_t>(in.u32());
        height = static_cast<std::int32_t>(in.u32());
        in.u16();
        bits = in.u16();
        compression = in.u32();
        in.take(12);
        palette_count = in.u32();
        in.u32();
        // Masks follow the 40-byte header when asked for, and are part of the longer headers.
        const bool has_masks = compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS;
        if (has_masks || info_size >= 52)
        {
            // A 40-byte header with BI_BITFIELDS brings three masks, so the alpha mask stays 0 and
            // the image counts as opaque.
            const int count = compression == BI_ALPHABITFIELDS || info_size >= 56 ? 4 : 3;
            for (int i = 0; i < count; ++i)
                masks[i] = in.u32();
        }
        // Longer headers carry mask fields even when the compression does not ask for them;
        // clearing them lets the defaults below take over and keeps has_alpha false.
        if (!has_masks)
            masks[0] = masks[1] = masks[2] = masks[3] = 0;
    }
    else
        in.fail("unknown header size " + std::to_string(info_size));

    if (compression != BI_RGB && compression != BI_BITFIELDS && compression != BI_ALPHABITFIELDS)
        in.fail("compression " + std::to_string(compression) + " is not read");
    const bool top_down = height < 0;
    if (top_down)
        height = -height;
    checkImageSize("BMP", static_cast<std::uint64_t>(std::max<std::int64_t>(width, 0)),
                   static_cast<std::uint64_t>(height));
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        in.fail(std::to_string(bits) + " bits per pixel are not read");
    if (compression != BI_RGB && bits != 16 && bits != 32)
        in.fail("bit-field masks need 16 or 32 bits per pixel");

    // The palette sits between the header and the pixels.
    std::uint8_t palette[256][4] = {};
    std::uint32_t palette_size = 0;
    if (bits <= 8)
    {
        const std::uint32_t largest = std::uint32_t{1} << bits;
        // A count of 0 means a full palette, and larger counts are cut to it: at 4 bits both 0 and
        // 20 give 16.
        palette_size = palette_count == 0 || palette_count > largest ? largest : palette_count;
        in.seek(info_start + info_size + (compression == BI_BITFIELDS && info_size == 40 ? 12 : 0));
        const std::size_t entry = core ? 3 : 4;
        // A palette cut off by the end of the file is shortened, not refused; only a pixel that
        // uses a lost entry fails later.
        if (palette_size * entry > in.remaining())
            palette_size = static_cast<std::uint32_t>(in.remaining() / entry);
        for (std::uint32_t i = 0; i < palette_size; ++i)
        {
            const std::uint8_t* bgr = in.take(entry);
            palette[i][0] = bgr[0];
            palette[i][1] = bgr[1];
            palette[i][2] = bgr[2];
            palette[i][3] = 0xFF;
        }
    }

    // Without stated masks, 16-bit pixels hold 5 bits per channel and 32-bit ones 8. The alpha
    // mask of 0 leaves their spare bits ignored and the pixels opaque.
    if (compression == BI_RGB && bits == 16)
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F, masks[3] = 0;
    else if (compression == BI_RGB && bits == 32)
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF, masks[3] = 0;

    const auto w = static_cast<UINT>(width);
    const auto h = static_cast<UINT>(height);
    // Rounds the row's bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31)
    // / 32 = 4 words, 16 bytes.
    const std::size_t stride = (std::size_t{w} * bits + 31) / 32 * 4;
    in.seek(pixel_offset);
    // Tested before the image is made, so a header that declares more than the file holds costs no
    // allocation.
    if (stride * h > in.remaining())
        in.fail("the pixels need " + std::to_string(stride * h) + " bytes, " + std::to_string(in.remaining()) +
                " are left");
    const std::uint8_t* rows = in.take(stride * h);

    sImageFile image = makeImage(D3DXIFF_BMP, w, h);
    image.has_alpha = masks[3] != 0;
    for (UINT y = 0; y < h; ++y)
    {
        const std::uint8_t* row = rows + stride * (top_down ? y : h - 1 - y);
        std::uint8_t* out = image.pixels.data() + std::size_t{y} * w * 4;
        for (UINT x = 0; x < w; ++x, out += 4)
        {
            if (bits <= 8)
            {
                const std::uint32_t bit = x * bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives bit 12: byte
                // 1, shift 8 - 4 - 4 = 0, the low half.
                const std::uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index >= palette_size)
                    in.fail("pixel index " + std::to_string(index) + " is past the palette of " +
                            std::to_string(palette_size));
                std::copy(palette[index], palette[index] + 4, out);
                continue;
            }
            if (bits == 24)
            {
                const std::uint8_t* p = row + std::size_t{x} * 3;
                out[0] = p[0], out[1] = p[1], out[2] = p[2], out[3] = 0xFF;
                continue;
            }
            const std::uint8_t* p = row + std::size_t{x} * (bits / 8);
            const std::uint32_t value = bits == 16 ? std::uint32_t(p[0] | (p[1] << 8))
                                                   : std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                                         (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
            out[0] = maskedChannel(value, masks[2]);
            out[1] = maskedChannel(value, masks[1]);
            out[2] = maskedChannel(value, masks[0]);
            out[3] = maskedChannel(value, masks[3]);
        }
    }
    return image;
}
} // namespace Platform::detail
