/*
 * Checks the fixed 128-byte start of the file, then decodes the pixels after it to blue, green,
 * red, alpha bytes. The header's flags pick one of two paths: block data goes to decodeBlocks,
 * which builds a small colour table for each block and looks its pixels up there, while masked
 * pixels are converted one by one. Both paths take their input from the reader before making the
 * image, so a short file is refused without allocating it.
 */
#include "platform/d3dx8/detail/ImageReaders.h"

#include <algorithm>

// DirectDraw surfaces: the first level of a 2D texture, either block-compressed (DXT1, DXT3, DXT5: 4 x 4
// pixel blocks of 8 or 16 bytes) or uncompressed with bit masks (16, 24 or 32 bits per pixel).

namespace Platform::detail
{
namespace
{
constexpr std::uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr std::uint32_t DDPF_FOURCC = 0x4;
constexpr std::uint32_t DDPF_RGB = 0x40;
constexpr std::uint32_t DDSCAPS2_CUBEMAP = 0x200;
constexpr std::uint32_t DDSCAPS2_VOLUME = 0x200000;

constexpr std::uint32_t fourCC(const char (&_code)[5])
{
    // The first letter lands in the lowest byte, as u32 reads it from the file: DXT1 becomes
    // 0x31545844. The casts to uint8_t stop a negative char from filling the upper bits.
    return std::uint32_t(std::uint8_t(_code[0])) | (std::uint32_t(std::uint8_t(_code[1])) << 8) |
           (std::uint32_t(std::uint8_t(_code[2])) << 16) | (std::uint32_t(std::uint8_t(_code[3])) << 24);
}

/// The 4-colour palette of a colour block, blue, green, red, alpha each.
void blockColours(const std::uint8_t* _block, bool _may_be_transparent, std::uint8_t (&_out)[4][4])
{
    const unsigned c0 = _block[0] | (_block[1] << 8);
    const unsigned c1 = _block[2] | (_block[3] << 8);
    const auto expand = [](unsigned _c, std::uint8_t* _bgra)
    {
        const unsigned r = (_c >> 11) & 0x1F, g = (_c >> 5) & 0x3F, b = _c & 0x1F;
        // Repeating the top bits at the bottom stretches the value over the full range: 31 gives
        // 248 | 7 = 255, where a plain shift would stop at 248.
        _bgra[0] = static_cast<std::uint8_t>((b << 3) | (b >> 2));
        _bgra[1] = static_cast<std::uint8_t>((g << 2) | (g >> 4));
        _bgra[2] = static_cast<std::uint8_t>((r << 3) | (r >> 2));
        _bgra[3] = 0xFF;
    };
    expand(c0, _out[0]);
    expand(c1, _out[1]);
    // The order of the two stored colours selects the mode. In DXT1 equal colours also select the
    // transparent mode; the other codes never use it.
    const bool four = c0 > c1 || !_may_be_transparent;
    for (int i = 0; i < 3; ++i)
    {
        const int a = _out[0][i], b = _out[1][i];
        // For channel values 0 and 255, four-colour mode adds 85 and 170; the other mode adds 127
        // and a black that is made transparent below.
        _out[2][i] = static_cast<std::uint8_t>(four ? (2 * a + b + 1) / 3 : (a + b) / 2);
        _out[3][i] = static_cast<std::uint8_t>(four ? (a + 2 * b + 1) / 3 : 0);
    }
    _out[2][3] = 0xFF;
    _out[3][3] = four ? 0xFF : 0;
}

/// The 16 alphas of a DXT5 alpha block.
void interpolatedAlphas(const std::uint8_t* _block, std::uint8_t (&_out)[16])
{
    const int a0 = _block[0], a1 = _block[1];
    int table[8] = {a0, a1};
    // With a0 = 255 and a1 = 0 the first step is (6 * 255 + 3) / 7 = 219. When a0 <= a1 only four
    // steps are made, in fifths, and the last two entries are set below.
    for (int i = 1; i < 7; ++i)
        table[i + 1] = a0 > a1 ? ((7 - i) * a0 + i * a1 + 3) / 7 : i < 5 ? ((5 - i) * a0 + i * a1 + 2) / 5 : 0;
    if (a0 <= a1)
        table[6] = 0, table[7] = 255;
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= std::uint64_t{_block[2 + i]} << (8 * i);
    for (int i = 0; i < 16; ++i)
        _out[i] = static_cast<std::uint8_t>(table[(bits >> (3 * i)) & 7]);
}

void decodeBlocks(const std::uint8_t* _data, std::uint32_t _code, sImageFile& _image)
{
    const std::size_t block_size = _code == fourCC("DXT1") ? 8 : 16;
    // Rounded up, because a partly used block is stored whole: 5 x 5 pixels take 2 x 2 blocks.
    const UINT blocks_wide = (_image.width + 3) / 4;
    const UINT blocks_high = (_image.height + 3) / 4;
    for (UINT by = 0; by < blocks_high; ++by)
        for (UINT bx = 0; bx < blocks_wide; ++bx)
        {
            const std::uint8_t* block = _data + (std::size_t{by} * blocks_wide + bx) * block_size;
            std::uint8_t alphas[16];
            std::fill_n(alphas, 16, std::uint8_t{0xFF});
            if (_code == fourCC("DXT3"))
                for (int i = 0; i < 16; ++i)
                {
                    // Even pixels use the low half of the byte. Multiplying by 17 maps 15 to 255
                    // and 8 to 136.
                    const unsigned nibble = (block[i / 2] >> (4 * (i % 2))) & 0xF;
                    alphas[i] = static_cast<std::uint8_t>(nibble * 17);
                }
            else if (_code == fourCC("DXT5"))
                interpolatedAlphas(block, alphas);
            // Colours are the last 8 bytes of a block: at offset 0 in DXT1, at offset 8 behind the
            // alphas in the others.
            const std::uint8_t* colour = block + block_size - 8;
            std::uint8_t palette[4][4];
            blockColours(colour, _code == fourCC("DXT1"), palette);
            const std::uint32_t indices = colour[4] | (colour[5] << 8) | (colour[6] << 16) | (std::uint32_t(colour[7]) << 24);
            for (UINT py = 0; py < 4; ++py)
                for (UINT px = 0; px < 4; ++px)
                {
                    const UINT x = bx * 4 + px, y = by * 4 + py;
                    // Blocks on the right and bottom edges may reach beyond the image; without
                    // this test x would spill into the next row and y past the buffer.
                    if (x >= _image.width || y >= _image.height)
                        continue;
                    const UINT i = py * 4 + px;
                    std::uint8_t* out = _image.pixels.data() + (std::size_t{y} * _image.width + x) * 4;
                    std::copy_n(palette[(indices >> (2 * i)) & 3], 4, out);
                    if (_code != fourCC("DXT1"))
                        out[3] = alphas[i];
                }
        }
}

} // namespace

bool isDds(const std::uint8_t* _data, std::size_t _size)
{
    return _size >= 4 && _data[0] == 'D' && _data[1] == 'D' && _data[2] == 'S' && _data[3] == ' ';
}

sImageFile readDds(const std::uint8_t* _data, std::size_t _size)
{
    cByteReader in("DDS", _data, _size);
    in.take(4);
    if (in.u32() != 124)
        in.fail("the header size is not 124");
    in.u32();
    const std::uint32_t height = in.u32();
    const std::uint32_t width = in.u32();
    // Pitch, depth, level count and 44 reserved bytes; the pixel format then starts at byte 76.
    in.take(4 + 4 + 4 + 44);
    if (in.u32() != 32)
        in.fail("the pixel format size is not 32");
    const std::uint32_t flags = in.u32();
    const std::uint32_t code = in.u32();
    const std::uint32_t bits = in.u32();
    std::uint32_t masks[4];
    for (std::uint32_t& mask : masks)
        mask = in.u32();
    in.u32();
    const std::uint32_t caps2 = in.u32();
    // Jumps over the rest of the header to the pixels, and refuses a file shorter than that.
    in.seek(128);
    if ((caps2 & (DDSCAPS2_CUBEMAP | DDSCAPS2_VOLUME)) != 0)
        in.fail("cube maps and volumes are not read");
    checkImageSize("DDS", width, height);

    if ((flags & DDPF_FOURCC) != 0)
    {
        if (code != fourCC("DXT1") && code != fourCC("DXT3") && code != fourCC("DXT5"))
            in.fail("the compression is not DXT1, DXT3 or DXT5");
        const std::size_t block_size = code == fourCC("DXT1") ? 8 : 16;
        const std::size_t bytes = std::size_t{(width + 3) / 4} * ((height + 3) / 4) * block_size;
        const std::uint8_t* blocks = in.take(bytes);
        sImageFile image = makeImage(D3DXIFF_DDS, width, height);
        image.has_alpha = true; // DXT1 blocks may hold transparent pixels too
        decodeBlocks(blocks, code, image);
        return image;
    }
    if ((flags & DDPF_RGB) == 0 || (bits != 16 && bits != 24 && bits != 32))
        in.fail("the pixel format is neither DXT nor 16, 24 or 32-bit RGB");
    const std::size_t pixel_bytes = bits / 8;
    const std::uint8_t* pixels = in.take(pixel_bytes * width * height);
    // The fourth mask counts only when the flag announces alpha; otherwise 0 makes maskedChannel
    // give 255.
    const std::uint32_t alpha_mask = (flags & DDPF_ALPHAPIXELS) != 0 ? masks[3] : 0;
    sImageFile image = makeImage(D3DXIFF_DDS, width, height);
    image.has_alpha = alpha_mask != 0;
    for (std::size_t i = 0; i < std::size_t{width} * height; ++i)
    {
        const std::uint8_t* p = pixels + i * pixel_bytes;
        std::uint32_t value = 0;
        for (std::size_t b = 0; b < pixel_bytes; ++b)
            value |= std::uint32_t{p[b]} << (8 * b);
        std::uint8_t* out = image.pixels.data() + i * 4;
        out[0] = maskedChannel(value, masks[2]);
        out[1] = maskedChannel(value, masks[1]);
        out[2] = maskedChannel(value, masks[0]);
        out[3] = maskedChannel(value, alpha_mask);
    }
    return image;
}
} // namespace Platform::detail
