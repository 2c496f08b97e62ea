/*
 * Feeds hand-built TGA files and generated PNG and JNG files to the bitmap loader and compares the
 * pixels it returns. tga() puts a header before the given bytes, and decode() runs loadPyroBitmap
 * and turns the result into texts, with an empty list standing for a refusal. The last test calls
 * decodePyroTga directly, to see whether it recognises a header as TGA apart from whether the
 * decode succeeds.
 */
#include "engine/graphics/PyroBitmapLoader.h"
#include "tests/unit/support/ImageFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace
{
using tBytes = std::vector<Byte>;

/// A TGA header and what follows it.
tBytes tga(Byte _type, Int _width, Int _height, Byte _depth, Byte _descriptor, const tBytes& _rest,
           Byte _map_type = 0, UInt16 _map_length = 0, Byte _map_entry_size = 0)
{
    // The header is 18 bytes with 16-bit values stored low byte first, so a height of -1 becomes
    // FF FF. The first byte is the length of the image id; cases that need one overwrite b[0]
    // afterwards.
    tBytes b = {0, _map_type, _type, 0, 0, Byte(_map_length), Byte(_map_length >> 8), _map_entry_size, 0, 0, 0, 0,
                Byte(_width), Byte(_width >> 8), Byte(_height), Byte(_height >> 8), _depth, _descriptor};
    b.insert(b.end(), _rest.begin(), _rest.end());
    return b;
}

/// The decoded pixels as "r,g,b,a" texts, top row first; empty when the decode failed.
std::vector<std::string> decode(const tBytes& _file)
{
    Platform::cPyroInput input(_file.data(), _file.size());
    Platform::sPyroBitmap bitmap;
    std::vector<std::string> pixels;
    if (!loadPyroBitmap(input, bitmap))
        return pixels;
    // Reading single bytes shows the channel order as it lies in memory, independent of the type
    // of bitmap.pixels.
    const auto* p = reinterpret_cast<const Byte*>(bitmap.pixels);
    for (Int i = 0; i < bitmap.width * bitmap.height; ++i, p += 4)
        pixels.push_back(std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
                         std::to_string(p[3]));
    // The caller owns the pixels after a successful load; the texts are copies and outlive them.
    freePyroBitmapPixels(bitmap.pixels);
    return pixels;
}

const std::string RED = "255,0,0,255", GREEN = "0,255,0,255", BLUE = "0,0,255,255", WHITE = "255,255,255,255";
// Blue, green, red, white as 24-bit pixels are stored (blue, green, red bytes).
const tBytes BGRW = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};

TEST(PyroBitmapLoader, DecodesEveryTgaFormToTopRowFirstRedGreenBlueAlpha)
{
    struct sCase
    {
        const char* name;
        tBytes file;
        std::vector<std::string> pixels;
    };
    // Descriptor bit 0x20 means top row first and 0x10 means right to left; without 0x20 the
    // stored second row comes out on top. A packet byte with its high bit set repeats one pixel,
    // otherwise raw pixels follow, and the low seven bits plus one give the count: 0x82 is three
    // repeats, 0x01 two raw pixels. Five-bit channels are shifted up by three, so 0x7C00 gives red
    // 31 x 8 = 248, and alpha is 255 although the top bit is clear.
    const sCase cases[] = {
        {"24-bit bottom to top", tga(2, 2, 2, 24, 0, BGRW), {RED, WHITE, BLUE, GREEN}},
        {"24-bit right to left", tga(2, 2, 2, 24, 0x10, BGRW), {WHITE, RED, GREEN, BLUE}},
        {"24-bit top to bottom", tga(2, 2, 2, 24, 0x20, BGRW), {BLUE, GREEN, RED, WHITE}},
        {"32-bit keeps alpha", tga(2, 1, 1, 32, 0, {1, 2, 3, 4}), {"3,2,1,4"}},
        {"run-length repeat and raw packets", tga(10, 5, 1, 32, 0x20, {0x82, 1, 2, 3, 4, 0x01, 9, 9, 9, 9, 5, 6, 7, 8}),
         {"3,2,1,4", "3,2,1,4", "3,2,1,4", "9,9,9,9", "7,6,5,8"}},
        {"packets run on across rows", tga(10, 2, 2, 24, 0x20, {0x83, 0, 0, 255}), {RED, RED, RED, RED}},
        {"16-bit", tga(2, 1, 1, 16, 0, {0x00, 0x7C}), {"248,0,0,255"}},
        {"8-bit grey", tga(3, 2, 1, 8, 0x20, {0, 200}), {"0,0,0,255", "200,200,200,255"}},
        {"8-bit grey, run-length", tga(11, 2, 1, 8, 0x20, {0x81, 7}), {"7,7,7,255", "7,7,7,255"}},
        {"8-bit with a 24-bit map", tga(1, 2, 1, 8, 0x20, {0, 0, 255, 255, 0, 0, 0, 1}, 1, 2, 24), {RED, BLUE}},
        {"8-bit with a 16-bit map", tga(1, 1, 1, 8, 0, {0xE0, 0x03, 0}, 1, 1, 16), {"0,248,0,255"}},
        {"8-bit with a 32-bit map", tga(1, 1, 1, 8, 0, {1, 2, 3, 4, 0}, 1, 1, 32), {"3,2,1,4"}},
        {"24-bit with a colour map steps over it", tga(2, 1, 1, 24, 0, {9, 9, 9, 9, 9, 9, 0, 0, 255}, 1, 2, 24),
         {RED}},
        {"32-bit after its image id",
         [] {
             // The two 7s are the image id, which must be stepped over before the pixel 1, 2, 3, 4
             // is read.
             tBytes b = tga(2, 1, 1, 32, 0, {7, 7, 1, 2, 3, 4});
             b[0] = 2;
             return b;
         }(),
         {"3,2,1,4"}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.file), c.pixels);
    }
}

TEST(PyroBitmapLoader, RefusesDamagedImagesWithoutAllocatingForThem)
{
    tBytes long_map = tga(1, 1, 1, 8, 0, {}, 1, 257, 24);
    // All 257 entries of 3 bytes and the one index byte are present, so only the entry limit can
    // refuse this file.
    long_map.resize(long_map.size() + 257 * 3 + 1, 0);
    // Several cases declare more than they hold: 32767 x 32767 at four bytes a pixel would be
    // 4,294,705,156 bytes of output, asked for by a handful of bytes.
    const struct
    {
        const char* name;
        tBytes file;
    } cases[] = {
        {"pixels cut short", tga(2, 2, 2, 24, 0, {1, 2, 3})},
        {"run-length packet cut short", tga(10, 4, 1, 32, 0, {0x83, 1, 2})},
        {"image id past the end", [] {
             tBytes b = tga(2, 1, 1, 24, 0, {1, 2, 3});
             b[0] = 200;
             return b;
         }()},
        {"a map longer than 256 entries", long_map},
        {"a map entry size of 8", tga(1, 1, 1, 8, 0, {0, 0}, 1, 1, 8)},
        {"an index past the map", tga(1, 1, 1, 8, 0, {0, 0, 255, 1}, 1, 1, 24)},
        {"a skipped map past the end", tga(2, 1, 1, 24, 0, {0, 0, 255}, 1, 200, 24)},
        {"32767 x 32767 from a few bytes", tga(2, 32767, 32767, 32, 0, {1, 2, 3, 4})},
        {"run-length 32767 x 32767 from a few bytes", tga(10, 32767, 32767, 32, 0, {0xFF, 1, 2, 3, 4})},
        {"8193 a side, though the bytes fill it", [] {
             // Each packet repeats a grey pixel 128 times, and 8193 / 128 + 1 = 65 packets cover
             // 8320 pixels. The data is therefore long enough, and the width alone must cause the
             // refusal.
             tBytes packets;
             for (int i = 0; i < 8193 / 128 + 1; ++i)
                 packets.insert(packets.end(), {0xFF, 7});
             return tga(11, 8193, 1, 8, 0, packets);
         }()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(decode(c.file).empty());
    }
}

TEST(PyroBitmapLoader, ReadsJngAndPngBitmapsThroughTheJngDecoderAsRedGreenBlueAlpha)
{
    TestSupport::sPixels pixels = TestSupport::sPixels::pattern(3, 2);
    // Pixel (1, 0) of the pattern: blue 16, green 0, red 200, alpha 254.
    const std::string second = "200,0,16,254";
    const std::vector<std::string> png = decode(TestSupport::makePng(pixels));
    // Stops the test before png[1] could read past the end of an empty list.
    ASSERT_EQ(png.size(), 6u);
    EXPECT_EQ(png[1], second);
    const std::vector<std::string> jng = decode(TestSupport::makeJng(pixels, true));
    ASSERT_EQ(jng.size(), 6u);
    // Compares from the last comma on, which is the alpha value alone.
    EXPECT_EQ(jng[1].substr(jng[1].rfind(',')), ",254"); // JPEG colours come back close, alpha exactly
}

TEST(PyroBitmapLoader, TellsTgaHeadersFromOtherImages)
{
    const struct
    {
        const char* name;
        tBytes file;
        Bool is_tga;
    } cases[] = {
        {"PNG signature, cut short", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 1, 0},
         false},
        {"JNG signature, cut short", {0x8B, 'J', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 16, 'J', 'H', 'D', 'R', 0, 0, 1, 0},
         false},
        {"shorter than a header", {0, 0, 2}, false},
        {"a depth of 15", tga(2, 1, 1, 15, 0, {0, 0}), false},
        {"a width of 0", tga(2, 0, 1, 24, 0, {}), false},
        {"a negative height", tga(2, 1, -1, 24, 0, {}), false},
        {"a plain 24-bit image", tga(2, 1, 1, 24, 0, {0, 0, 0}), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Platform::sPyroBitmap bitmap;
        // Starts as the opposite of the expected answer, so the check fails if decodePyroTga
        // leaves it unwritten.
        Bool is_tga = !c.is_tga;
        const Bool decoded = decodePyroTga(c.file.data(), c.file.size(), bitmap, is_tga);
        EXPECT_EQ(is_tga, c.is_tga);
        EXPECT_EQ(decoded, c.is_tga);
        // Runs after refusals too, so bitmap.pixels must then be null or an array from new[].
        delete[] bitmap.pixels;
        // A damaged file that is no TGA image is refused by the JNG decoder too.
        if (!c.is_tga)
        {
            EXPECT_TRUE(decode(c.file).empty());
        }
    }
}
} // namespace
