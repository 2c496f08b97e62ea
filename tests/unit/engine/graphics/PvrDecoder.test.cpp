/*
 * Builds small PVR files in memory and checks what decodePVRTC makes of them. pvrFile() lays out
 * header and blocks through put32(), the decoder fills width, height and a pixel vector, and
 * pixelAt() picks out the four bytes to compare. Where all blocks are identical, the expected
 * pixel can be worked out by hand.
 */
#include "engine/graphics/PvrDecoder.h"

#include "engine/base/Trace.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Engine;

namespace
{
using tBytes = std::vector<Byte>;

// Stores the value lowest byte first whatever the host's byte order: 0x8019 becomes 19 80 00 00.
// The four bytes must already exist in _out.
void put32(tBytes& _out, std::size_t _at, UInt _value)
{
    for (int i = 0; i < 4; ++i)
        _out[_at + i] = Byte(_value >> (8 * i));
}

/// A PVR file of w x h with pixel type _type whose every block holds the two words given.
tBytes pvrFile(UInt _w, UInt _h, UInt _type, UInt _modulation, UInt _colours, UInt _blocks)
{
    // The block count is independent of the sides, so a case can hold fewer blocks than its
    // picture needs.
    tBytes file(PVR_HEADER_SIZE + std::size_t{_blocks} * 8, 0);
    put32(file, 0, 52);
    put32(file, 4, _h);
    put32(file, 8, _w);
    put32(file, 16, 0x8000 | _type);
    std::memcpy(file.data() + 44, "PVR!", 4);
    for (UInt b = 0; b < _blocks; ++b)
    {
        put32(file, PVR_HEADER_SIZE + b * 8, _modulation);
        put32(file, PVR_HEADER_SIZE + b * 8 + 4, _colours);
    }
    return file;
}

tBytes pixelAt(const std::vector<Byte>& _pixels, ULong _width, UInt _x, UInt _y)
{
    // No bounds check here, so the decode must have been asserted first.
    const Byte* p = _pixels.data() + (std::size_t{_y} * _width + _x) * 4;
    return tBytes(p, p + 4);
}

// Black and red end in a zero bit, so in the low half of the colour word they leave the mode bit
// clear; white there sets it.
constexpr UInt OPAQUE_BLACK = 0x8000;
constexpr UInt OPAQUE_WHITE = 0xFFFF;
constexpr UInt OPAQUE_RED = 0xFC00;

struct sWeightCase
{
    const char* name;
    UInt type;
    UInt modulation;
    UInt mode; // bit 0 of the colour word
    tBytes pixel;
};

TEST(PvrDecoder, BlendsEachPixelBetweenItsColoursByItsWeight)
{
    // Every block black to white, so a pixel shows its weight: (0 x 8 + weight x 255) / 8.
    const sWeightCase cases[] = {
        {"4 bpp, index 1 weighs 3", 25, 0x55555555, 0, {95, 95, 95, 255}},
        {"4 bpp, index 2 weighs 5", 25, 0xAAAAAAAA, 0, {159, 159, 159, 255}},
        {"4 bpp punch-through: index 2 weighs 4 and clears alpha", 25, 0xAAAAAAAA, 1, {127, 127, 127, 0}},
        {"2 bpp, one bit a pixel: 1 is index 3", 24, 0xFFFFFFFF, 0, {255, 255, 255, 255}},
        {"2 bpp with stored indices: the others average their neighbours", 24, 0x55555555, 1, {95, 95, 95, 255}},
    };
    for (const sWeightCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A 4 bpp block covers 4 x 4 pixels and a 2 bpp block 8 x 4, so 32 x 32 takes 64 or 32
        // blocks.
        const tBytes file = pvrFile(32, 32, c.type, c.modulation, (OPAQUE_WHITE << 16) | OPAQUE_BLACK | c.mode,
                                    c.type == 25 ? 64 : 32);
        ULong width = 0, height = 0;
        std::vector<Byte> pixels;
        ASSERT_TRUE(decodePVRTC(file.data(), file.size(), width, height, pixels));
        ASSERT_EQ(pixels.size(), 32u * 32u * 4u);
        EXPECT_EQ(pixelAt(pixels, width, 5, 7), c.pixel);
        EXPECT_EQ(pixelAt(pixels, width, 31, 0), c.pixel);
    }
}

TEST(PvrDecoder, DecodesA64By64ImageIntoBlueGreenRedAlpha)
{
    // Red in both halves makes the weights irrelevant, which leaves the byte order as the thing
    // tested.
    const tBytes file = pvrFile(64, 64, 25, 0, (OPAQUE_RED << 16) | OPAQUE_RED, 256);
    ASSERT_EQ(file.size() - PVR_HEADER_SIZE, 2048u);
    ULong width = 0, height = 0;
    std::vector<Byte> pixels;
    ASSERT_TRUE(decodePVRTC(file.data(), file.size(), width, height, pixels));
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 64u);
    EXPECT_EQ(pixelAt(pixels, width, 0, 0), (tBytes{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(pixels, width, 63, 63), (tBytes{0, 0, 255, 255}));
}

TEST(PvrDecoder, FindsBlocksInMortonOrderRowBitFirst)
{
    // 16 x 8 at 4 bpp is 4 x 2 blocks; block (2, 0) is stored fifth (index 4): its own row bit and column
    // bit interleave over the 2 rows, the column's high bit follows.
    tBytes file = pvrFile(16, 8, 25, 0, (OPAQUE_BLACK << 16) | OPAQUE_BLACK, 8);
    put32(file, PVR_HEADER_SIZE + 4 * 8 + 4, (OPAQUE_WHITE << 16) | OPAQUE_WHITE);
    ULong width = 0, height = 0;
    std::vector<Byte> pixels;
    ASSERT_TRUE(decodePVRTC(file.data(), file.size(), width, height, pixels));
    // A block's own colours count fully only at its centre, two pixels in from its left and top
    // edges. Block (2, 0) starts at x = 8, hence (10, 2); nearer an edge the black neighbours
    // would blend in.
    EXPECT_EQ(pixelAt(pixels, width, 10, 2), (tBytes{255, 255, 255, 255})) << "the centre of block (2, 0)";
    EXPECT_EQ(pixelAt(pixels, width, 2, 6), (tBytes{0, 0, 0, 255})) << "the centre of block (0, 1)";
}

TEST(PvrDecoder, LeavesOtherPixelTypesAndRefusesBadSizesAndShortData)
{
    ULong width = 0, height = 0;
    std::vector<Byte> pixels;
    const tBytes other = pvrFile(8, 8, 0x10, 0, 0, 4);
    EXPECT_FALSE(decodePVRTC(other.data(), other.size(), width, height, pixels));
    EXPECT_TRUE(pixels.empty());

    // 16384 x 4 would need 4096 blocks and gets 8, yet the size message is expected, so the sides
    // must be checked before the data length.
    const struct
    {
        const char* name;
        tBytes file;
        const char* message;
    } cases[] = {
        {"width not a power of two", pvrFile(60, 64, 25, 0, 0, 256), "is not a power of two"},
        {"a side above 8192", pvrFile(16384, 4, 25, 0, 0, 8), "is not a power of two from 1 to 8192"},
        {"zero height", pvrFile(64, 0, 25, 0, 0, 256), "is not a power of two"},
        {"data shorter than the blocks", pvrFile(64, 64, 25, 0, 0, 255), "needs 2048 bytes of data, the file has 2040"},
        {"a header cut short", tBytes(30, 0), "the header needs 52 bytes"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            // These refusals must arrive as a thrown cString; returning at all, even with false,
            // fails the case while the remaining ones still run.
            decodePVRTC(c.file.data(), c.file.size(), width, height, pixels);
            ADD_FAILURE() << "decoded";
        }
        catch (const cString& _error)
        {
            EXPECT_NE(_error.find(c.message), std::string::npos) << _error;
        }
    }
}
} // namespace
