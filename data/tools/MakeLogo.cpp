// Draws the splash pictures of the logo sequence as PNG images with alpha:
// the game's name in block letters over a dusk gradient with a rising sun, and a sun emblem.
// Usage: make-logo OUTPUT_FOLDER
#include "data/tools/ImageWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// A canvas that starts fully transparent and is built up by blend calls, later ones lying over
// earlier ones. Colour is stored unmultiplied by alpha.
struct sImage
{
    int width;
    int height;
    std::vector<std::uint8_t> bgra; // 4 bytes a pixel, rows from the top

    sImage(int _width, int _height) : width(_width), height(_height), bgra(std::size_t(_width) * _height * 4, 0) {}

    // Lays a colour (0 to 1 a channel) over the pixel with opacity _a. Points outside the image
    // are ignored, so shapes may run over its edges.
    void blend(int _x, int _y, float _r, float _g, float _b, float _a)
    {
        if (_x < 0 || _y < 0 || _x >= width || _y >= height || _a <= 0.0f)
            return;
        std::uint8_t* p = &bgra[(std::size_t(_y) * width + _x) * 4];
        const float a = std::min(_a, 1.0f);
        const float old = p[3] / 255.0f;
        // Alpha 0.5 over an opaque pixel gives out = 1 and an even mix of both colours; over an
        // empty pixel it gives out = 0.5 and the new colour unchanged, since the division by out
        // undoes the weighting.
        const float out = a + old * (1.0f - a);
        auto mix = [&](std::uint8_t& _c, float _v) {
            const float c = out > 0.0f ? (_v * a + _c / 255.0f * old * (1.0f - a)) / out : 0.0f;
            _c = std::uint8_t(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        mix(p[2], _r);
        mix(p[1], _g);
        mix(p[0], _b);
        p[3] = std::uint8_t(out * 255.0f + 0.5f);
    }
};

// Block letters, 5 wide and 7 high, one string a row.
const char* glyph(char _c)
{
    // The adjacent literals join into one string of 35 characters, read as row * 5 + column, so a
    // new letter needs exactly seven rows of five. Other characters are blank but still take up
    // their width.
    switch (_c)
    {
    case 'S': return " ####" "#    " "#    " " ### " "    #" "    #" "#### ";
    case 'U': return "#   #" "#   #" "#   #" "#   #" "#   #" "#   #" " ### ";
    case 'N': return "#   #" "##  #" "# # #" "#  ##" "#   #" "#   #" "#   #";
    case 'T': return "#####" "  #  " "  #  " "  #  " "  #  " "  #  " "  #  ";
    case 'O': return " ### " "#   #" "#   #" "#   #" "#   #" "#   #" " ### ";
    case 'E': return "#####" "#    " "#    " "#### " "#    " "#    " "#####";
    default: return "     " "     " "     " "     " "     " "     " "     ";
    }
}

// Draws the text centred across the image, each '#' becoming a square of _cell pixels, with _top
// as the upper edge of the letters.
void drawText(sImage& _image, const std::string& _text, int _cell, int _top)
{
    const int advance = 6 * _cell;
    // Each letter takes five cells and a gap of one, and the last gap is taken off: nine letters
    // at cell 10 make 9 * 60 - 10 = 530 pixels, which start at x = 55 on a 640 wide image.
    const int width = int(_text.size()) * advance - _cell;
    const int left = (_image.width - width) / 2;
    for (std::size_t i = 0; i < _text.size(); ++i)
    {
        const char* rows = glyph(_text[i]);
        for (int gy = 0; gy < 7; ++gy)
            for (int gx = 0; gx < 5; ++gx)
            {
                if (rows[gy * 5 + gx] != '#')
                    continue;
                const int x0 = left + int(i) * advance + gx * _cell;
                const int y0 = _top + gy * _cell;
                for (int y = 0; y < _cell; ++y)
                    for (int x = 0; x < _cell; ++x)
                    {
                        // Gold that warms towards the bottom of each letter, with a dark outline.
                        const float t = float(gy * _cell + y) / float(7 * _cell);
                        // Only the letter's own outline is darker, not the cells inside it.
                        auto empty = [&](int _gx, int _gy) {
                            return _gx < 0 || _gy < 0 || _gx >= 5 || _gy >= 7 || rows[_gy * 5 + _gx] != '#';
                        };
                        // A fifth of the cell, 2 pixels at cell 10, but at least 1 so that small
                        // letters keep an outline.
                        const int rim = std::max(1, _cell / 5);
                        // A pixel is on the outline if it lies within the rim of a cell side that
                        // has no filled cell beyond it; places outside the 5 by 7 grid count as
                        // empty.
                        const bool edge = (x < rim && empty(gx - 1, gy)) || (x >= _cell - rim && empty(gx + 1, gy)) ||
                                          (y < rim && empty(gx, gy - 1)) || (y >= _cell - rim && empty(gx, gy + 1));
                        const float shade = edge ? 0.7f : 1.0f;
                        _image.blend(x0 + x, y0 + y, 1.0f * shade, (0.86f - 0.3f * t) * shade, (0.35f - 0.25f * t) * shade,
                                     1.0f);
                    }
            }
    }
}

// Paints glow, rays and disc over what the image already holds, testing every pixel by its
// distance from the centre. With _rays 0 the rays are left out.
void drawSun(sImage& _image, float _cx, float _cy, float _radius, int _rays)
{
    for (int y = 0; y < _image.height; ++y)
        for (int x = 0; x < _image.width; ++x)
        {
            const float dx = x + 0.5f - _cx, dy = y + 0.5f - _cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Soft glow, then the disc with an antialiased edge.
            const float glow = std::max(0.0f, 1.0f - d / (_radius * 2.2f));
            // Squaring makes the glow fall off quickly from 0.6 at the centre to nothing at 2.2
            // radii.
            _image.blend(x, y, 1.0f, 0.7f, 0.2f, glow * glow * 0.6f);
            if (_rays > 0 && d > _radius * 1.15f && d < _radius * 1.9f)
            {
                // Multiplying by a whole number of rays keeps the cosine continuous where atan2
                // jumps by a full turn; 12 rays peak every 30 degrees.
                const float angle = std::atan2(dy, dx) * float(_rays); // a ray wherever the cosine peaks
                // Negative cosines are cut off, as the even power would turn them into extra rays
                // between the others; the power itself narrows each ray.
                const float ray = std::pow(std::max(0.0f, std::cos(angle)), 8.0f);
                // Fades from full at 1.15 radii to nothing at 1.9, the 0.75 being the difference.
                _image.blend(x, y, 1.0f, 0.8f, 0.3f, ray * (1.0f - (d - _radius * 1.15f) / (_radius * 0.75f)));
            }
            // Coverage drops from 1 to 0 across one pixel, with 0.5 exactly on the radius.
            const float disc = std::clamp(_radius - d + 0.5f, 0.0f, 1.0f);
            const float t = std::clamp((dy + _radius) / (2.0f * _radius), 0.0f, 1.0f);
            _image.blend(x, y, 1.0f, 0.92f - 0.35f * t, 0.45f - 0.35f * t, disc);
        }
}

bool writePng(const sImage& _image, const std::string& _path)
{
    const std::vector<std::uint8_t> png = ImageWriters::encodePng(_image.bgra.data(), unsigned(_image.width),
                                                                  unsigned(_image.height), ImageWriters::ePixelOrder::BGRA);
    std::FILE* file = std::fopen(_path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Closing comes first in the expression, so the file is closed even after a short write, and
    // an error while flushing counts as failure too.
    return std::fclose(file) == 0 && ok;
}
} // namespace

int main(int _argc, char** _argv)
{
    if (_argc != 2)
    {
        std::fprintf(stderr, "usage: make-logo OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = _argv[1];

    // The game's name over a dusk sky with the sun rising behind it.
    sImage title(640, 256);
    for (int y = 0; y < title.height; ++y)
        for (int x = 0; x < title.width; ++x)
        {
            const float t = float(y) / float(title.height - 1);
            const float fx = std::abs(float(x) / float(title.width - 1) - 0.5f) * 2.0f;
            // Opacity rises over the outer twelfth at each side, about 53 pixels across and 21
            // down, so the sky fades out towards the picture's borders.
            const float edge = std::clamp((1.0f - fx) * 6.0f, 0.0f, 1.0f) * std::clamp((1.0f - std::abs(t - 0.5f) * 2.0f) * 6.0f, 0.0f, 1.0f);
            title.blend(x, y, 0.12f + 0.5f * t, 0.12f + 0.2f * t, 0.3f - 0.1f * t, edge);
        }
    // Centred near the bottom edge, the disc shows only from y = 180 down, below the letters,
    // while its glow reaches up behind them.
    drawSun(title, 320.0f, 250.0f, 70.0f, 0);
    // Drawn last so that the opaque letters cover the glow. They are 70 high, and (256 - 70) / 2 =
    // 93 centres them.
    drawText(title, "SUNSTONES", 10, 93);

    // The emblem: a sun with rays on transparent ground.
    sImage emblem(256, 256);
    drawSun(emblem, 128.0f, 128.0f, 52.0f, 12);

    // The folder has to exist already. If the first picture fails, the second is not tried.
    if (!writePng(title, folder + "/Title.png") || !writePng(emblem, folder + "/Emblem.png"))
    {
        std::fprintf(stderr, "make-logo: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
