// The desktop icons: a sun of eight rays on a rounded blue tile, drawn at each size from the shape itself
// rather than scaled, into OUTPUT/<size>x<size>/apps/NAME.png as the hicolor theme lays them out.

#include "data/tools/ImageWriters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
struct sColour
{
    float r, g, b, a;
};

// The shape in unit coordinates (0..1 across the icon): the colour at a point, or none (alpha 0).
sColour shapeAt(float _x, float _y)
{
    const float dx = _x - 0.5f;
    const float dy = _y - 0.5f;
    const float distance = std::hypot(dx, dy);
    // The sun: disc, rim and eight rays between the rim and the tile's edge.
    if (distance < 0.20f)
        return {1.0f, 0.86f, 0.25f, 1.0f};
    if (distance < 0.235f)
        return {0.95f, 0.55f, 0.10f, 1.0f};
    const float angle = std::atan2(dy, dx) * 4.0f / std::numbers::pi_v<float>;
    const float offRay = std::fabs(angle - std::round(angle));
    if (distance > 0.27f && distance < 0.43f && offRay < 0.16f * (0.43f - distance) / 0.16f + 0.02f)
        return {0.98f, 0.72f, 0.19f, 1.0f};
    // The tile: a rounded square of deep blue, lighter towards its top.
    const float half = 0.46f;
    const float corner = 0.12f;
    const float qx = std::max(std::fabs(dx) - (half - corner), 0.0f);
    const float qy = std::max(std::fabs(dy) - (half - corner), 0.0f);
    if (std::hypot(qx, qy) < corner)
    {
        const float light = 0.25f * (1.0f - _y);
        return {0.10f + light, 0.22f + light, 0.45f + light, 1.0f};
    }
    return {0, 0, 0, 0};
}

std::vector<std::uint8_t> drawIcon(unsigned _size)
{
    // 8 x 8 samples a pixel: smooth edges at 16 pixels as at 256.
    constexpr int Samples = 8;
    std::vector<std::uint8_t> pixels(std::size_t(_size) * _size * 4);
    for (unsigned y = 0; y < _size; ++y)
        for (unsigned x = 0; x < _size; ++x)
        {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx)
                {
                    const sColour c = shapeAt((float(x) + (float(sx) + 0.5f) / Samples) / float(_size),
                                              (float(y) + (float(sy) + 0.5f) / Samples) / float(_size));
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            std::uint8_t* p = &pixels[(std::size_t(y) * _size + x) * 4];
            const float n = Samples * Samples;
            p[0] = std::uint8_t(std::lround(a > 0 ? 255.0f * r / a : 0));
            p[1] = std::uint8_t(std::lround(a > 0 ? 255.0f * g / a : 0));
            p[2] = std::uint8_t(std::lround(a > 0 ? 255.0f * b / a : 0));
            p[3] = std::uint8_t(std::lround(255.0f * a / n));
        }
    return pixels;
}
} // namespace

int main(int _argc, char** _argv)
{
    if (_argc != 3)
    {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER ICON_NAME\n", _argv[0]);
        return 2;
    }
    try
    {
        for (const unsigned size : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u})
        {
            const std::string edge = std::to_string(size);
            const std::filesystem::path folder = std::filesystem::path(_argv[1]) / (edge + "x" + edge) / "apps";
            std::filesystem::create_directories(folder);
            const std::vector<std::uint8_t> pixels = drawIcon(size);
            ImageWriters::writePngFile((folder / (std::string(_argv[2]) + ".png")).string(), pixels.data(), size,
                                       size);
        }
    }
    catch (const std::exception& _error)
    {
        std::fprintf(stderr, "%s\n", _error.what());
        return 1;
    }
    return 0;
}
