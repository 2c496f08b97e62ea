// The sample art of the engine's dialogs: a panel for frame pictures, cut into nine slices of 24
// pixels, and a button with one frame per state (normal, hover, pressed, disabled, top to bottom).
//
//     ui-art OUT_FOLDER
#include "data/tools/ImageWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
struct sColor
{
    float r, g, b, a;
};

sColor mix(const sColor& _a, const sColor& _b, float _t)
{
    return {_a.r + (_b.r - _a.r) * _t, _a.g + (_b.g - _a.g) * _t, _a.b + (_b.b - _a.b) * _t, _a.a + (_b.a - _a.a) * _t};
}

class cImage
{
public:
    cImage(int _width, int _height) : m_width(_width), m_height(_height), m_rgba(std::size_t(_width * _height) * 4, 0)
    {
    }

    // A rounded rectangle: a border of _borderWidth in _border around a fill running from _top to _bottom,
    // edges smoothed over one pixel by their distance.
    void roundedRect(int _x, int _y, int _w, int _h, float _radius, float _borderWidth, sColor _border, sColor _top,
                     sColor _bottom)
    {
        for (int y = 0; y < _h; ++y)
            for (int x = 0; x < _w; ++x)
            {
                // Distance from the rounded outline, negative inside.
                const float px = std::fabs(float(x) + 0.5f - float(_w) / 2.0f) - (float(_w) / 2.0f - _radius);
                const float py = std::fabs(float(y) + 0.5f - float(_h) / 2.0f) - (float(_h) / 2.0f - _radius);
                const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f));
                const float d = outside + std::min(std::max(px, py), 0.0f) - _radius;
                const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
                const float inner = std::clamp(-d - _borderWidth + 0.5f, 0.0f, 1.0f);
                sColor c = mix(_border, mix(_top, _bottom, float(y) / float(_h - 1)), inner);
                c.a *= coverage;
                put(_x + x, _y + y, c);
            }
    }

    void save(const std::string& _path) const
    {
        ImageWriters::writePngFile(_path, m_rgba.data(), unsigned(m_width), unsigned(m_height));
    }

private:
    void put(int _x, int _y, const sColor& _c)
    {
        std::uint8_t* p = &m_rgba[(std::size_t(_y) * std::size_t(m_width) + std::size_t(_x)) * 4];
        const float values[4] = {_c.r, _c.g, _c.b, _c.a};
        for (int i = 0; i < 4; ++i)
            p[i] = std::uint8_t(std::lround(std::clamp(values[i], 0.0f, 1.0f) * 255.0f));
    }

    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_rgba;
};
} // namespace

int main(int _argc, char** _argv)
{
    if (_argc != 2)
    {
        std::fprintf(stderr, "usage: %s OUT_FOLDER\n", _argv[0]);
        return 2;
    }
    const std::string folder = _argv[1];
    try
    {
        cImage panel(64, 64);
        panel.roundedRect(0, 0, 64, 64, 18.0f, 4.0f, {0.95f, 0.78f, 0.35f, 1.0f}, {0.16f, 0.20f, 0.42f, 0.94f},
                          {0.08f, 0.10f, 0.25f, 0.94f});
        panel.save(folder + "/panel.png");

        // One frame per state: normal, hover, pressed, disabled.
        const sColor fills[4][2] = {{{0.30f, 0.55f, 0.95f, 1.0f}, {0.15f, 0.30f, 0.70f, 1.0f}},
                                    {{0.45f, 0.70f, 1.00f, 1.0f}, {0.25f, 0.45f, 0.85f, 1.0f}},
                                    {{0.12f, 0.25f, 0.60f, 1.0f}, {0.20f, 0.40f, 0.80f, 1.0f}},
                                    {{0.45f, 0.45f, 0.50f, 1.0f}, {0.30f, 0.30f, 0.35f, 1.0f}}};
        cImage button(256, 256);
        for (int state = 0; state < 4; ++state)
            button.roundedRect(0, state * 64, 256, 64, 24.0f, 3.0f, {0.95f, 0.85f, 0.55f, 1.0f}, fills[state][0],
                               fills[state][1]);
        button.save(folder + "/button.png");
    }
    catch (const std::exception& _error)
    {
        std::fprintf(stderr, "%s: %s\n", _argv[0], _error.what());
        return 1;
    }
    return 0;
}
