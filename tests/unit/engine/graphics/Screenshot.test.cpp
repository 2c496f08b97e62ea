/*
 * Checks how a bitmap in memory becomes RGB rows and then a JPEG file. Pixel expansion is tested
 * first, then the row conversion alone, then the save, whose file is decoded again and compared
 * with the source colours. Source rows lie bottom-up and padded, with 24-bit pixels in B, G, R
 * order, while results are top-down R, G, B, so the expected values carry both the flip and the
 * swap. Refused input must return false and leave a reason in the caller's string, when there is
 * one.
 */
#include "engine/graphics/Screenshot.h"

#include "tests/unit/engine/graphics/JpegReader.h"
#include "tests/unit/support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

using namespace Engine;

namespace
{
BITMAPINFO header(Int _width, Int _height, UInt16 _bits)
{
    BITMAPINFO info;
    info.bmiHeader.biWidth = _width;
    info.bmiHeader.biHeight = _height;
    info.bmiHeader.biBitCount = _bits;
    return info;
}

} // namespace

TEST(Screenshot, FiveBitChannelsExpandThroughTheirTable)
{
    struct sCase
    {
        UInt16 pixel;
        UInt rgb;
    };
    // A plain shift does not give these values: blue 1 would become 8 instead of 16, and green 30
    // would become 240 instead of 248. Repeating the top bits gives 8 and 247, which is also
    // wrong.
    const sCase cases[] = {
        {0x7FFF, 0xFFFFFF}, // all 31: white
        {0x0001, 0x000010}, // blue 1 -> 16
        {0x8000, 0x000000}, // the top bit is ignored
        {0x7C00, 0xFF0000}, // red alone
        {0x03C0, 0x00F800}, // green 30 -> 248
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.pixel);
        EXPECT_EQ(expandRgb555(c.pixel), c.rgb);
    }
}

TEST(Screenshot, BottomUpRowsOfEveryDepthBecomeTopDownRgb)
{
    // Two rows of three pixels; the bottom row is stored first. Source rows are padded: 24 bits to
    // 12 bytes, 16 bits to an even pixel count.
    const std::vector<Byte> bits24 = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0xEE, 0xEE, 0xEE, // bottom
                                      10, 20, 30, 40, 50, 60, 70, 80, 90, 0xEE, 0xEE, 0xEE};
    const std::vector<Byte> bits32 = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0};
    const std::vector<Byte> bits16 = {0x00, 0x7C, 0,    0,    0, 0, 0xEE, 0xEE, // bottom: red, black, black
                                      0x1F, 0x00, 0xFF, 0x7F, 0, 0, 0xEE, 0xEE};
    struct sCase
    {
        UInt16 bits;
        const std::vector<Byte>& data;
        // Samples in R, G, B order: the first pixel of the top row, stored as 10, 20, 30, must
        // come out as 30, 20, 10.
        std::vector<Byte> top;
        std::vector<Byte> bottom;
    };
    const sCase cases[] = {
        {24, bits24, {30, 20, 10, 60, 50, 40, 90, 80, 70}, {3, 2, 1, 6, 5, 4, 9, 8, 7}},
        {32, bits32, {30, 20, 10, 60, 50, 40, 90, 80, 70}, {3, 2, 1, 6, 5, 4, 9, 8, 7}},
        {16, bits16, {0, 0, 255, 255, 255, 255, 0, 0, 0}, {255, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.bits);
        const BITMAPINFO info = header(3, 2, c.bits);
        std::vector<Byte> top(9), bottom(9);
        // Entry 0 receives the top picture row, which is the second row in the source data.
        Byte* rows[] = {top.data(), bottom.data()};
        // Starts with old text because a successful conversion must clear the string, not merely
        // leave it alone.
        WString error = L"stale";
        // Nine samples are the exact need of a row: three pixels of three channels.
        ASSERT_TRUE(bitmapToRgbRows(c.data.data(), &info, &error, 9, rows));
        EXPECT_EQ(error, L"");
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(bottom, c.bottom);
    }
}

TEST(Screenshot, RowConversionRefusesWhatItCannotConvertSafely)
{
    std::vector<Byte> bits(64), row(64);
    // Both entries may share one buffer because no case here is meant to produce rows.
    Byte* rows[] = {row.data(), row.data()};
    const BITMAPINFO ok = header(3, 2, 24);
    struct sCase
    {
        const char* what;
        BITMAPINFO info;
        Int row_samples;
        const wchar_t* error;
    };
    // The 3 x 2 bitmap needs 9 samples a row, so 8 is one too few even though the buffer behind it
    // holds 64 bytes: the stated size counts, not the real one.
    const sCase cases[] = {
        {"no room", ok, 0, L"Invalid input data"},
        {"rows shorter than the pixels", ok, 8, L"Invalid input data"},
        {"no width", header(0, 2, 24), 9, L"Invalid input data"},
        {"palette", header(3, 2, 8), 9, L"Invalid bitmap bit count"},
        {"unknown depth", header(3, 2, 12), 9, L"Invalid bitmap bit count"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        WString error;
        EXPECT_FALSE(bitmapToRgbRows(bits.data(), &c.info, &error, c.row_samples, rows));
        EXPECT_EQ(error, c.error);
    }
    WString error;
    // A missing header is reported like other bad input, while a missing error string can only be
    // reported by the return value, though the bitmap itself is convertible.
    EXPECT_FALSE(bitmapToRgbRows(bits.data(), nullptr, &error, 9, rows));
    EXPECT_EQ(error, L"Invalid input data");
    EXPECT_FALSE(bitmapToRgbRows(bits.data(), &ok, nullptr, 9, rows));
}

TEST(Screenshot, WritesAJpegThatDecodesBackToTheBitmap)
{
    TestSupport::cTempFolder folder;
    // 64 x 64: four solid quadrants, aligned to the compressor's 16 x 16 colour blocks.
    const Int size = 64;
    const BITMAPINFO info = header(size, size, 24);
    // 64 pixels of 3 bytes make 192, already a multiple of four, so these rows carry no padding.
    const UInt stride = paddedRowBytes24(size);
    std::vector<Byte> bits(stride * size);
    // Takes y counted from the top, so the same function fills the bottom-up source and checks the
    // top-down result.
    auto colourAt = [](Int _x, Int _top_y) -> std::array<Byte, 3>
    {
        if (_top_y < 32)
            return _x < 32 ? std::array<Byte, 3>{200, 30, 30} : std::array<Byte, 3>{30, 200, 30};
        return _x < 32 ? std::array<Byte, 3>{30, 30, 200} : std::array<Byte, 3>{240, 240, 240};
    };
    for (Int y = 0; y < size; ++y)
        for (Int x = 0; x < size; ++x)
        {
            const auto rgb = colourAt(x, size - 1 - y); // stored bottom-up, as B, G, R
            Byte* p = bits.data() + y * stride + x * 3;
            p[0] = rgb[2], p[1] = rgb[1], p[2] = rgb[0];
        }

    const std::filesystem::path path = folder.path() / "shot.jpg";
    WString error;
    ASSERT_TRUE(saveBitmapToJpeg(&info, &error, bits.data(), path.wstring()));
    EXPECT_EQ(error, L"");

    const TestSupport::sDecodedJpeg decoded = TestSupport::decodeJpeg(path.string());
    ASSERT_EQ(decoded.width, 64u);
    ASSERT_EQ(decoded.height, 64u);
    ASSERT_EQ(decoded.components, 3u);
    // Points inside each quadrant, where quality 80 keeps solid colours within a few levels.
    for (Int y : {4, 20, 44, 60})
        for (Int x : {4, 20, 44, 60})
        {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const auto want = colourAt(x, y);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(decoded.pixels[(y * size + x) * 3 + c], want[c], 6);
        }
}

TEST(Screenshot, TheWriterReportsWhyNothingWasWritten)
{
    TestSupport::cTempFolder folder;
    const BITMAPINFO info = header(2, 2, 24);
    // Two pixels of 3 bytes are padded from 6 to 8, and two such rows take 16 bytes.
    std::vector<Byte> bits(16);
    WString error;

    EXPECT_FALSE(saveBitmapToJpeg(&info, &error, bits.data(), L""));
    EXPECT_EQ(error, L"Invalid input data");

    // The folder "missing" is never created, so opening the file fails; the message must carry the
    // full path.
    const WString missing = (folder.path() / "missing" / "shot.jpg").wstring();
    EXPECT_FALSE(saveBitmapToJpeg(&info, &error, bits.data(), missing));
    EXPECT_EQ(error, L"Cannot open " + missing);

    // The path itself is writable, so a file found here afterwards would mean that the refusal
    // left something behind.
    const WString unwritten = (folder.path() / "none.jpg").wstring();
    EXPECT_FALSE(saveBitmapToJpeg(&info, nullptr, bits.data(), unwritten));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "none.jpg"));

    // A bitmap that cannot be converted leaves its error text and no finished picture.
    const BITMAPINFO palette = header(2, 2, 8);
    EXPECT_FALSE(saveBitmapToJpeg(&palette, &error, bits.data(), (folder.path() / "p.jpg").wstring()));
    EXPECT_EQ(error, L"Invalid bitmap bit count");
}
