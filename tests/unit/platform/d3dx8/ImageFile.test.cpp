/*
 * Tests readImageFile on files built in memory, so no case needs an image on disk. Helper builders
 * turn a pixel pattern, palette indices or raw DXT blocks into file bytes, and the decoded BGRA
 * pixels are compared with what went in. The last test damages valid files or gives them false
 * sizes, and expects a std::runtime_error whose text names the reason.
 */
#include "platform/d3dx8/ImageFile.h"

#include "tests/unit/support/ImageFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace
{
using namespace Platform;
using namespace TestSupport;

/// Largest difference of any byte of two pixel arrays of one size.
int largestDifference(const tBytes& _a, const tBytes& _b)
{
    // The loop runs over _a and uses the same index in _b, so _b must be at least as long. The
    // format test asserts width and height before it gets here.
    int largest = 0;
    for (std::size_t i = 0; i < _a.size(); ++i)
        largest = std::max(largest, std::abs(int(_a[i]) - int(_b[i])));
    return largest;
}

tBytes opaque(tBytes _bgra)
{
    // Alpha is the fourth byte of a BGRA pixel, hence the start at 3 and the step of 4. The
    // argument is a copy, so the caller's pixels keep their alpha.
    for (std::size_t i = 3; i < _bgra.size(); i += 4)
        _bgra[i] = 0xFF;
    return _bgra;
}

struct sFormatCase
{
    const char* name;
    // std::function lets plain builders and lambdas that fix a builder's second argument share one
    // table.
    std::function<tBytes(const sPixels&)> make;
    D3DXIMAGE_FILEFORMAT format;
    // When false, the expected pixels are first made opaque, since the file carries no alpha to
    // give back.
    bool alpha;
    int tolerance; // JPEG loses a little (its colours are subsampled)
};

TEST(ImageFile, EveryFormatDecodesToTheExpectedPixels)
{
    // The sides differ, so a reader that swaps width and height fails the size checks.
    const sPixels pixels = sPixels::pattern(7, 5);
    const sFormatCase cases[] = {
        {"PNG with alpha", [](const sPixels& _p) { return makePng(_p); }, D3DXIFF_PNG, true, 0},
        {"PNG without alpha", [](const sPixels& _p) { return makePng(_p, false); }, D3DXIFF_PNG, false, 0},
        {"JPEG", makeJpeg, D3DXIFF_JPG, false, 16},
        {"BMP 32 bits", makeBmp32, D3DXIFF_BMP, true, 0},
        {"TGA plain", [](const sPixels& _p) { return makeTga32(_p, false); }, D3DXIFF_TGA, true, 0},
        {"TGA run-length", [](const sPixels& _p) { return makeTga32(_p, true); }, D3DXIFF_TGA, true, 0},
        {"DDS A8R8G8B8", makeDdsArgb, D3DXIFF_DDS, true, 0},
    };
    for (const sFormatCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const tBytes file = c.make(pixels);
        const sImageFile image = readImageFile(file.data(), file.size());
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(image.has_alpha, c.alpha);
        ASSERT_EQ(image.width, 7u);
        ASSERT_EQ(image.height, 5u);
        EXPECT_LE(largestDifference(image.pixels, c.alpha ? pixels.bgra : opaque(pixels.bgra)), c.tolerance);
    }
}

TEST(ImageFile, PalettedBitmapsLookUpTheirColours)
{
    // 3 x 2, bottom-up rows padded to 4 bytes: the top row is 0 1 2, the bottom row 2 1 0.
    const tBytes file = makeBmp8(3, 2, {0, 1, 2, 2, 1, 0}, {10, 20, 30, 40, 50, 60, 70, 80, 90});
    const sImageFile image = readImageFile(file.data(), file.size());
    // An index picks three palette bytes, already in blue, green, red order: index 1 takes bytes 3
    // to 5, which are 40 50 60. The palette has no alpha, so 255 is filled in. The top row must
    // come first although the file stores it last.
    EXPECT_EQ(image.pixels, (tBytes{10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255,   //
                                    70, 80, 90, 255, 40, 50, 60, 255, 10, 20, 30, 255})); //
}

TEST(ImageFile, DxtBlocksDecodeTheirPalettesAndAlpha)
{
    // One 4 x 4 block each: colour 0 pure red (0xF800), colour 1 pure blue (0x001F); the first row takes
    // indices 0, 1, 2, 3, the other rows index 0.
    const tBytes colour{0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00};
    {
        SCOPED_TRACE("DXT1, four colours");
        const tBytes file = makeDdsBlocks("DXT1", 4, 4, colour);
        const sImageFile image = readImageFile(file.data(), file.size());
        // Colour 0 is above colour 1, so indices 2 and 3 are mixes in thirds. Index 2 is two parts
        // red and one part blue: red 170, blue 85. Index 3 is the reverse.
        EXPECT_EQ(tBytes(image.pixels.begin(), image.pixels.begin() + 16),
                  (tBytes{0, 0, 255, 255, 255, 0, 0, 255, 85, 0, 170, 255, 170, 0, 85, 255}));
    }
    {
        SCOPED_TRACE("DXT1 with colour 0 below colour 1: index 3 is transparent");
        // The colours are little-endian, so these are 0x001F and then 0xF800. Index byte 0xC0 is
        // 11 00 00 00 in bits with the first pixel lowest, so pixel 3 has index 3; its bytes are
        // 12 to 15.
        const tBytes file = makeDdsBlocks("DXT1", 4, 4, {0x1F, 0x00, 0x00, 0xF8, 0xC0, 0, 0, 0});
        const sImageFile image = readImageFile(file.data(), file.size());
        EXPECT_EQ(tBytes(image.pixels.begin() + 12, image.pixels.begin() + 16), (tBytes{0, 0, 0, 0}));
    }
    {
        SCOPED_TRACE("DXT1 with two equal colours: not above, so three colours and index 3 transparent");
        const tBytes file = makeDdsBlocks("DXT1", 4, 4, {0x00, 0xF8, 0x00, 0xF8, 0xE4, 0, 0, 0});
        const sImageFile image = readImageFile(file.data(), file.size());
        EXPECT_EQ(tBytes(image.pixels.begin() + 8, image.pixels.begin() + 16),
                  (tBytes{0, 0, 255, 255, 0, 0, 0, 0})); // index 2 the midpoint, index 3 transparent black
    }
    {
        SCOPED_TRACE("DXT3: explicit alpha, 4 bits a pixel");
        // The alpha block comes before the colour block. In 0x0F the low half belongs to pixel 0,
        // where 15 widens to 255, and the high half gives pixel 1 alpha 0.
        tBytes block{0x0F, 0, 0, 0, 0, 0, 0, 0};
        block.insert(block.end(), colour.begin(), colour.end());
        const tBytes file = makeDdsBlocks("DXT3", 4, 4, block);
        const sImageFile image = readImageFile(file.data(), file.size());
        EXPECT_EQ(image.pixels[3], 255);
        EXPECT_EQ(image.pixels[7], 0);
    }
    {
        SCOPED_TRACE("DXT5: alphas 200 and 100 interpolated in sevenths");
        // Indices are 3 bits wide from the lowest bit up: 0x08 holds 000 and then 001.
        tBytes block{200, 100, 0x08, 0, 0, 0, 0, 0}; // pixel 0 index 0, pixel 1 index 1
        block.insert(block.end(), colour.begin(), colour.end());
        const tBytes file = makeDdsBlocks("DXT5", 4, 4, block);
        const sImageFile image = readImageFile(file.data(), file.size());
        EXPECT_EQ(image.pixels[3], 200);
        EXPECT_EQ(image.pixels[7], 100);
    }
}

// One file that must be refused, with a fragment its error must contain; a fragment lets the full
// wording vary.
struct sBadCase
{
    const char* name;
    tBytes file;
    const char* message; // part of the error text
};

TEST(ImageFile, HostileFilesAreRefusedWithTheirReason)
{
    const sPixels pixels = sPixels::pattern(4, 4);
    const tBytes png = makePng(pixels);
    const tBytes jpeg = makeJpeg(pixels);
    tBytes huge_tga = makeTga32(pixels, false);
    huge_tga[12] = 0xFF, huge_tga[13] = 0x1F; // 8191 wide, with 64 pixels of data
    tBytes wide_bmp = makeBmp32(pixels);
    // The width is little-endian from byte 18, so a 1 in byte 19 adds 256 to the 4 already there.
    wide_bmp[19] = 0x01; // 260 wide
    // An 18-byte header for a 1 x 1 image, a map of two 3-byte colours, and the pixel index 2.
    // Only indices 0 and 1 exist.
    tBytes mapped_tga{0, 1, 1, 0, 0, 2, 0, 24, 0, 0, 0, 0, 1, 0, 1, 0, 8, 0x20, 1, 2, 3, 4, 5, 6, 2};
    tBytes huge_png = png;
    // PNG stores sizes big-endian, width at 16 and height at 20. The header's checksum is left as
    // it was, so it no longer matches.
    huge_png[16] = 0x00, huge_png[17] = 0x00, huge_png[18] = 0x20, huge_png[19] = 0x00; // 8192 wide
    huge_png[20] = 0x00, huge_png[21] = 0x00, huge_png[22] = 0x20, huge_png[23] = 0x00;
    // 8192 x 8192 JPEG and PNG files long enough for their size, but with the length in comments and text
    tBytes padded_jpeg(jpeg.begin(), jpeg.begin() + 2);
    for (int i = 0; i < 3; ++i)
    {
        // A comment's length field counts its own two bytes: 0xFFFF leaves 0xFFFD bytes of text.
        // Three comments add 196611 bytes without a single pixel.
        padded_jpeg.insert(padded_jpeg.end(), {0xFF, 0xFE, 0xFF, 0xFF});
        padded_jpeg.insert(padded_jpeg.end(), 0xFFFD, 'c');
    }
    padded_jpeg.insert(padded_jpeg.end(), jpeg.begin() + 2, jpeg.end());
    // Finds the frame header, marker 0xC0 (baseline) or 0xC2 (progressive), and overwrites height
    // and then width, which follow the marker, length and precision bytes. The comment text is all
    // 'c', so it cannot be taken for a marker.
    for (std::size_t i = 2; i + 8 < padded_jpeg.size(); ++i)
        if (padded_jpeg[i] == 0xFF && (padded_jpeg[i + 1] == 0xC0 || padded_jpeg[i + 1] == 0xC2))
        {
            padded_jpeg[i + 5] = 0x20, padded_jpeg[i + 6] = 0x00, padded_jpeg[i + 7] = 0x20, padded_jpeg[i + 8] = 0x00;
            break;
        }
    tBytes padded_png(png.begin(), png.begin() + 8);
    // The 13 header bytes with the false size go into a new chunk. The signature takes 8 bytes and
    // the old header chunk 25, so the remaining chunks are copied from byte 33.
    appendChunk(padded_png, "IHDR", tBytes(huge_png.begin() + 16, huge_png.begin() + 29));
    appendChunk(padded_png, "tEXt", tBytes(300000, 'x'));
    padded_png.insert(padded_png.end(), png.begin() + 33, png.end());
    const sBadCase cases[] = {
        {"empty", {}, "no data"},
        {"JPEG of 8192 x 8192 padded with comments", padded_jpeg, "scan data cannot fill 8192 x 8192 pixels"},
        {"PNG of 8192 x 8192 padded with text", padded_png, "cannot fill 8192 x 8192 pixels"},
        {"PNG cut short", tBytes(png.begin(), png.begin() + png.size() / 2), "PNG image"},
        {"PNG with a damaged header", huge_png, "PNG image"},
        {"JPEG cut short", tBytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), "JPEG image"},
        {"BMP rows past the end", wide_bmp, "the pixels need"},
        {"TGA larger than its bytes", huge_tga, "the file ends early"},
        {"TGA index past its colour map", mapped_tga, "outside the colour map"},
        {"DDS blocks cut short", makeDdsBlocks("DXT5", 8, 8, tBytes(16, 0)), "the file ends early"},
        {"DDS of another compression", makeDdsBlocks("ATI2", 4, 4, tBytes(16, 0)), "not DXT1"},
        {"an unknown format", tBytes(40, 0x77), "TGA image"},
    };
    for (const sBadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            readImageFile(c.file.data(), c.file.size());
            // Returning at all means the file was accepted. The failure does not throw, so the
            // remaining cases still run.
            ADD_FAILURE() << "read";
        }
        catch (const std::runtime_error& _error)
        {
            EXPECT_NE(std::string(_error.what()).find(c.message), std::string::npos) << _error.what();
        }
    }
}
} // namespace
