/*
 * Encodes small pictures in memory, runs them through readMNG and compares the pixels, or the
 * reason for a refusal, with what went in. The decode helper turns the raw result into a value
 * that owns its bytes, so the tests never free pixels themselves. Two further helpers rebuild a
 * finished file chunk by chunk: one changes the declared size, the other cuts the image data into
 * pieces. Both keep the chunk checksums valid, so that a refusal comes from the content and not
 * from a broken CRC.
 */
#include "platform/mng/Mng.h"

#include "tests/unit/support/ImageFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <zlib.h>

namespace
{
using namespace Platform;
using namespace TestSupport;

// The outcome of one decode. The bytes stay empty when no pixels came back, and error then holds
// the reason.
struct sDecoded
{
    bool ok = false;
    unsigned long width = 0;
    unsigned long height = 0;
    tBytes bytes;
    std::string error;
};

// Copies the pixels out before giving them back. freeData runs after a refusal too, and must leave
// the pointer null in both cases.
sDecoded decode(const tBytes& _file, unsigned long _flags)
{
    sDecoded out;
    std::uint32_t* pixels = nullptr;
    out.ok = readMNG(_file.data(), _file.size(), out.width, out.height, pixels, _flags, &out.error);
    if (pixels != nullptr)
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels);
        // Four bytes per pixel in either channel order, rows packed without padding: 6 x 4 pixels
        // give 96 bytes.
        out.bytes.assign(bytes, bytes + out.width * out.height * 4);
    }
    freeData(pixels);
    EXPECT_EQ(pixels, nullptr);
    return out;
}

// Compares only the length both buffers share and gives 0 for an empty one, so the caller checks
// width and height separately.
int largestMngDifference(const tBytes& _a, const tBytes& _b)
{
    int largest = 0;
    for (std::size_t i = 0; i < std::min(_a.size(), _b.size()); ++i)
        largest = std::max(largest, std::abs(int(_a[i]) - int(_b[i])));
    return largest;
}

TEST(Mng, DecodesPngJngAndMngInTheOrderAsked)
{
    sPixels pixels = sPixels::pattern(6, 4);
    for (std::size_t i = 3; i < pixels.bgra.size(); i += 4)
        pixels.bgra[i] = 255; // opaque, so that no decoder's blending shows
    struct sCase
    {
        const char* name;
        tBytes file;
        // The largest difference allowed per channel byte. PNG and MNG are lossless here and must
        // match exactly, while JNG stores its colour as JPEG, which does not return the exact
        // values.
        int tolerance;
    } const cases[] = {
        {"PNG", makePng(pixels), 0},
        {"MNG", makeMng(pixels), 0},
        {"JNG without alpha", makeJng(pixels, false), 16},
        {"JNG with alpha", makeJng(pixels, true), 16},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const sDecoded bgra = decode(c.file, MNG_PIXELS_BGRA);
        ASSERT_TRUE(bgra.ok) << bgra.error;
        EXPECT_EQ(bgra.width, 6u);
        EXPECT_EQ(bgra.height, 4u);
        EXPECT_LE(largestMngDifference(bgra.bytes, pixels.bgra), c.tolerance);
        const sDecoded rgba = decode(c.file, MNG_PIXELS_RGBA);
        ASSERT_TRUE(rgba.ok) << rgba.error;
        // The two orders differ by swapping bytes 0 and 2. The comparison is exact even for JNG,
        // since both results come from the same file.
        EXPECT_EQ(rgba.bytes[0], bgra.bytes[2]);
        EXPECT_EQ(rgba.bytes[2], bgra.bytes[0]);
    }
}

TEST(Mng, JngAlphaReachesThePixels)
{
    sPixels pixels = sPixels::pattern(4, 4);
    for (std::size_t i = 3; i < pixels.bgra.size(); i += 4)
        pixels.bgra[i] = (i / 4) % 2 == 0 ? 255 : 0;
    const sDecoded decoded = decode(makeJng(pixels, true), MNG_PIXELS_BGRA);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.bytes[3], 255);
    EXPECT_EQ(decoded.bytes[7], 0);
}

TEST(Mng, RefusesWhatItCannotDecodeWithAReason)
{
    const tBytes png = makePng(sPixels::pattern(4, 4));
    tBytes wide = makeJng(sPixels::pattern(4, 4), false);
    // JHDR width 9000: rewrite it with a valid CRC.
    tBytes header(wide.begin() + 16, wide.begin() + 16 + 16);
    // The width is big-endian and 9000 is 0x2328. The upper two bytes are already 0, because the
    // picture was 4 wide.
    header[2] = 0x23, header[3] = 0x28;
    tBytes rebuilt(wide.begin(), wide.begin() + 8);
    appendChunk(rebuilt, "JHDR", header);
    // Skips the old header when copying the rest: 8 signature bytes, then 12 bytes of length, type
    // and CRC around 16 bytes of JHDR data.
    rebuilt.insert(rebuilt.end(), wide.begin() + 8 + 12 + 16, wide.end());
    // The PNG cut at 40 bytes keeps its 8-byte signature and 25-byte IHDR chunk, and ends 7 bytes
    // into the next chunk.
    const struct
    {
        const char* name;
        tBytes file;
        const char* reason;
    } cases[] = {
        {"nothing", {}, "no data"},
        {"PNG cut short", tBytes(png.begin(), png.begin() + 40), ""},
        {"not an image", tBytes(64, 0x42), ""},
        {"JNG wider than 8192", rebuilt, "outside 1 to 8192"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const sDecoded decoded = decode(c.file, MNG_PIXELS_BGRA);
        EXPECT_FALSE(decoded.ok);
        EXPECT_FALSE(decoded.error.empty());
        EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << decoded.error;
    }
}
} // namespace

// _file with its header chunk declaring _width x _height, and _padding bytes of text chunk after it.
tBytes declaring(const tBytes& _file, std::uint32_t _width, std::uint32_t _height, std::size_t _padding = 0)
{
    // The first chunk's length, big-endian, directly after the signature. Reading it lets one
    // helper serve both PNG, with 13 header bytes, and JNG, with 16.
    const std::size_t length = std::size_t(_file[8]) << 24 | std::size_t(_file[9]) << 16 | std::size_t(_file[10]) << 8 |
                               _file[11];
    tBytes header(_file.begin() + 16, _file.begin() + 16 + std::ptrdiff_t(length));
    // Width and height are the first two big-endian 32-bit fields in either header. For 8192,
    // which is 0x2000, the shifts 24, 16, 8 and 0 write 0, 0, 0x20, 0.
    for (int i = 0; i < 4; ++i)
    {
        header[std::size_t(i)] = std::uint8_t(_width >> (24 - 8 * i));
        header[std::size_t(4 + i)] = std::uint8_t(_height >> (24 - 8 * i));
    }
    tBytes out(_file.begin(), _file.begin() + 8);
    appendChunk(out, std::string(_file.begin() + 12, _file.begin() + 16).c_str(), header);
    // Text bytes make the file longer without adding image data, so a limit based on file length
    // alone would let the padded cases through.
    if (_padding != 0)
        appendChunk(out, "tEXt", tBytes(_padding, 'x'));
    out.insert(out.end(), _file.begin() + 8 + 12 + std::ptrdiff_t(length), _file.end());
    return out;
}

// A header may declare 8192 x 8192 over a few hundred bytes: refused before the canvas is made, however the
// file is padded, while highly compressible pictures of the same size are taken.
TEST(Mng, RefusesAHeaderItsDataCannotFill)
{
    const tBytes png = makePng(sPixels::pattern(4, 4));
    const tBytes jng = makeJng(sPixels::pattern(16, 16), true);
    const tBytes cases[] = {
        declaring(png, 8192, 8192),
        declaring(png, 8192, 8192, 300000),
        declaring(jng, 8192, 8192),
        declaring(makeJng(sPixels::pattern(16, 16), false), 8192, 8192, 300000),
    };
    for (const tBytes& file : cases)
    {
        const sDecoded decoded = decode(file, MNG_PIXELS_BGRA);
        EXPECT_FALSE(decoded.ok);
        EXPECT_NE(decoded.error.find("cannot fill 8192 x 8192 pixels"), std::string::npos) << decoded.error;
    }

    // The opposite case: 4 MiB of one repeated value deflates to a few kilobytes, and a limit that
    // is too strict would refuse it.
    sPixels flat;
    flat.width = flat.height = 1024;
    flat.bgra.assign(std::size_t(1024) * 1024 * 4, 0x80);
    EXPECT_TRUE(decode(makePng(flat), MNG_PIXELS_BGRA).ok);
}

// The PNG with its one data chunk cut into chunks of at most _piece bytes, as encoders write large images.
tBytes splitDataChunk(const tBytes& _png, std::size_t _piece)
{
    const auto u32 = [&_png](std::size_t _at)
    {
        return std::size_t(_png[_at]) << 24 | std::size_t(_png[_at + 1]) << 16 | std::size_t(_png[_at + 2]) << 8 |
               _png[_at + 3];
    };
    const auto putChunk = [](tBytes& _out, const char* _type, const std::uint8_t* _data, std::size_t _size)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            _out.push_back(std::uint8_t(_size >> shift));
        const std::size_t start = _out.size();
        _out.insert(_out.end(), _type, _type + 4);
        _out.insert(_out.end(), _data, _data + _size);
        // A PNG chunk's CRC covers type and data but not the length, so it starts after the four
        // length bytes.
        const uLong crc = crc32(0, _out.data() + start, uInt(_size + 4));
        for (int shift = 24; shift >= 0; shift -= 8)
            _out.push_back(std::uint8_t(crc >> shift));
    };
    tBytes out(_png.begin(), _png.begin() + 8);
    for (std::size_t at = 8; at + 12 <= _png.size();)
    {
        const std::size_t length = u32(at);
        // PNG joins consecutive IDAT chunks into one stream, so a cut may fall anywhere: 150 bytes
        // in pieces of 64 become 64, 64 and 22.
        if (std::memcmp(&_png[at + 4], "IDAT", 4) == 0)
            for (std::size_t done = 0; done < length; done += _piece)
                putChunk(out, "IDAT", &_png[at + 8 + done], std::min(_piece, length - done));
        else
            out.insert(out.end(), _png.begin() + std::ptrdiff_t(at), _png.begin() + std::ptrdiff_t(at + 12 + length));
        at += 12 + length;
    }
    return out;
}

// An image whose data fills several chunks arrives in parts: every row must come through.
TEST(Mng, DecodesEveryRowOfAPngInSeveralDataChunks)
{
    sPixels pixels = sPixels::pattern(64, 64);
    const sDecoded decoded = decode(splitDataChunk(makePng(pixels), 64), MNG_PIXELS_BGRA);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.bytes, pixels.bgra);
}
