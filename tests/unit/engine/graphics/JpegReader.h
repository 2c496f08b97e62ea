#pragma once
#include <string>
#include <vector>

namespace TestSupport
{
/// A JPEG file decoded with libjpeg: RGB bytes, top row first; width 0 when it cannot be read.
struct sDecodedJpeg
{
    unsigned width = 0;
    unsigned height = 0;
    unsigned components = 0;
    std::vector<unsigned char> pixels;

    const unsigned char* at(unsigned _x, unsigned _y) const { return pixels.data() + (_y * width + _x) * components; }
};

sDecodedJpeg decodeJpeg(const std::string& _path);
} // namespace TestSupport
