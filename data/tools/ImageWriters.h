#pragma once
#include <cstdint>
#include <string>
#include <vector>

// PNG and JPEG encoding for the tools that make images: the art generator, the tests' fixtures and the
// benchmarks. Pixels are 4 bytes each, rows from the top, without padding.
namespace ImageWriters
{
enum class ePixelOrder
{
    RGBA,
    BGRA,
};

/// A PNG of the pixels; without _alpha the fourth byte is left out. Throws std::runtime_error on failure.
std::vector<std::uint8_t> encodePng(const std::uint8_t* _pixels, unsigned _width, unsigned _height,
                                    ePixelOrder _order, bool _alpha = true);
/// A baseline JPEG of the pixels (alpha dropped) at _quality (1 to 100).
std::vector<std::uint8_t> encodeJpeg(const std::uint8_t* _pixels, unsigned _width, unsigned _height,
                                     ePixelOrder _order, int _quality);
/// Gives every transparent pixel beside a visible one the average colour of its visible neighbours (alpha stays
/// 0): a picture filtered between texels then fades towards its own colour at an edge, not towards black.
/// Pixels as in encodePng, either order.
void bleedIntoTransparent(std::uint8_t* _pixels, unsigned _width, unsigned _height);
/// Encodes RGBA pixels as a PNG into the file _path. Throws std::runtime_error naming the file.
void writePngFile(const std::string& _path, const std::uint8_t* _pixels, unsigned _width, unsigned _height);
} // namespace ImageWriters
