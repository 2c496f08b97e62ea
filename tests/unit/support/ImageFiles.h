#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Image files made at test time, from pixels given as blue, green, red, alpha bytes, rows from the top.
namespace TestSupport
{
using tBytes = std::vector<std::uint8_t>;

struct sPixels
{
    unsigned width = 0;
    unsigned height = 0;
    tBytes bgra;
    /// A picture whose every pixel differs: blue x * 16, green y * 16, red 200, alpha 255 - x - y.
    static sPixels pattern(unsigned _width, unsigned _height);
};

tBytes makePng(const sPixels& _pixels, bool _alpha = true);
/// Baseline JPEG at quality 100 (its colours come back within a few steps).
tBytes makeJpeg(const sPixels& _pixels);
/// 32 bits per pixel with an alpha mask, bottom-up rows.
tBytes makeBmp32(const sPixels& _pixels);
/// 8 bits per pixel through a palette of _palette (blue, green, red), bottom-up rows.
tBytes makeBmp8(unsigned _width, unsigned _height, const std::vector<std::uint8_t>& _indices,
                const std::vector<std::uint8_t>& _palette);
/// True colour, 32 bits, from the top; run-length encoded when _rle.
tBytes makeTga32(const sPixels& _pixels, bool _rle);
/// Uncompressed A8R8G8B8.
tBytes makeDdsArgb(const sPixels& _pixels);
/// One DXT block format ("DXT1", "DXT3", "DXT5") of the given blocks, raw.
tBytes makeDdsBlocks(const char* _code, unsigned _width, unsigned _height, const tBytes& _blocks);
/// JNG of the colours (quality 100), with an 8-bit alpha channel when _alpha.
tBytes makeJng(const sPixels& _pixels, bool _alpha);
/// An MNG of one frame holding a PNG of the pixels.
tBytes makeMng(const sPixels& _pixels);
/// The bytes as a string, as test data folders take file contents.
inline std::string asText(const tBytes& _bytes)
{
    return std::string(_bytes.begin(), _bytes.end());
}
/// A PNG-style chunk: length, type, data, CRC.
void appendChunk(tBytes& _out, const char* _type, const tBytes& _data);
} // namespace TestSupport
