// The shop's sample pictures, each painted by a function of the pixel: the background, the element
// statue and its shadow, monument stages, the whole calendar, houses and building sites, the medals,
// sockets, gems, lock and house-number tag of the upgrade scroll, the scroll's halves and parchment, the
// photo, the enemy (four frames side by side), the village's plots, and the one-pixel "pixel.png" that stands for a
// missing scheme.
//
//     shop-art SHOP_ART_FOLDER DATA_FOLDER
#include "data/tools/ImageWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
struct sRgba
{
    float r, g, b, a;
};

using fPaint = std::function<sRgba(float, float)>; // x, y from 0 to 1

/// Paints each pixel by the average of _samples x _samples points of it (weighted by their alpha), so that a
/// painter with hard edges still gives smooth ones; smooth painters need only one.
void paint(const std::string& _path, unsigned _width, unsigned _height, const fPaint& _paint, int _samples = 1)
{
    std::vector<std::uint8_t> pixels(std::size_t(_width) * _height * 4);
    for (unsigned y = 0; y < _height; ++y)
        for (unsigned x = 0; x < _width; ++x)
        {
            sRgba sum{0.0f, 0.0f, 0.0f, 0.0f}, first{0.0f, 0.0f, 0.0f, 0.0f};
            for (int sy = 0; sy < _samples; ++sy)
                for (int sx = 0; sx < _samples; ++sx)
                {
                    const float px = float(x) + (float(sx) + 0.5f) / float(_samples);
                    const float py = float(y) + (float(sy) + 0.5f) / float(_samples);
                    const sRgba c = _paint(px / float(_width), py / float(_height));
                    if (sx == 0 && sy == 0)
                        first = c;
                    const float a = std::clamp(c.a, 0.0f, 1.0f);
                    sum = {sum.r + c.r * a, sum.g + c.g * a, sum.b + c.b * a, sum.a + a};
                }
            const float count = float(_samples * _samples);
            const sRgba c = _samples == 1 ? first
                            : sum.a > 0.0f
                                ? sRgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / count}
                                : sRgba{first.r, first.g, first.b, 0.0f};
            std::uint8_t* p = &pixels[(std::size_t(y) * _width + x) * 4];
            const float values[] = {c.r, c.g, c.b, c.a};
            for (int i = 0; i < 4; ++i)
                p[i] = std::uint8_t(std::clamp(values[i], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    ImageWriters::writePngFile(_path, pixels.data(), _width, _height);
}

/// 1 inside a disc of radius _r about (_cx, _cy), fading out over _edge.
float disc(float _x, float _y, float _cx, float _cy, float _r, float _edge = 0.02f)
{
    const float d = std::hypot(_x - _cx, _y - _cy);
    return std::clamp((_r - d) / _edge, 0.0f, 1.0f);
}

/// 1 inside the box of the given margins, fading out over _edge.
float box(float _x, float _y, float _margin, float _edge = 0.02f)
{
    const float d = std::min({_x - _margin, 1.0f - _margin - _x, _y - _margin, 1.0f - _margin - _y});
    return std::clamp(d / _edge, 0.0f, 1.0f);
}

sRgba shade(sRgba _c, float _f)
{
    return {_c.r * _f, _c.g * _f, _c.b * _f, _c.a};
}
} // namespace

int main(int _argc, char** _argv)
{
    if (_argc < 3)
    {
        std::fprintf(stderr, "usage: shop-art SHOP_ART_FOLDER DATA_FOLDER\n");
        return 2;
    }
    try
    {
        const std::string art = std::string(_argv[1]) + "/";
        const std::string data = std::string(_argv[2]) + "/";
        // Pictures at the size the shop shows them (the background fills the 1024 x 768 design); those with hard
        // edges take 4 x 4 samples a pixel.
        // The horizon runs under the monuments' lowest stages (design y 258), so that they stand on the sand.
        paint(art + "background.png", 1024, 768,
              [](float, float y)
              {
                  const float t = std::clamp((y - 0.325f) * 60.0f, 0.0f, 1.0f);
                  return sRgba{0.35f + 0.2f * (1 - y) * (1 - t) + 0.25f * t, 0.55f + 0.2f * (1 - y) - 0.1f * t,
                               0.85f - 0.6f * t, 1.0f};
              });
        // The statue: a white gem the layout tints per element, lit from the top left.
        paint(art + "statue.png", 96, 96,
              [](float x, float y)
              {
                  const float a = disc(x, y, 0.5f, 0.5f, 0.42f);
                  const float light = 0.7f + 0.3f * (1.0f - std::hypot(x - 0.35f, y - 0.3f));
                  return sRgba{light, light, light, a};
              });
        paint(art + "shadow.png", 64, 24,
              [](float x, float y)
              {
                  const float d = std::hypot((x - 0.5f) * 2.0f, (y - 0.5f) * 2.0f);
                  return sRgba{0.0f, 0.0f, 0.0f, 0.5f * std::clamp(1.0f - d, 0.0f, 1.0f)};
              });
        paint(art + "stage.png", 180, 36,
              [](float x, float y)
              {
                  const float brick =
                      (std::fmod(x * 8.0f + (y > 0.5f ? 0.5f : 0.0f), 1.0f) < 0.06f || std::fabs(y - 0.5f) < 0.04f)
                          ? 0.7f
                          : 1.0f;
                  return shade(sRgba{0.86f, 0.72f, 0.45f, box(x, y, 0.02f, 0.04f)}, brick);
              },
              4);
        paint(art + "calendar.png", 200, 200,
              [](float x, float y)
              {
                  const float ring = std::fabs(std::hypot(x - 0.5f, y - 0.5f) - 0.3f) < 0.03f ? 0.6f : 1.0f;
                  return shade(sRgba{0.8f, 0.75f, 0.6f, disc(x, y, 0.5f, 0.5f, 0.47f)}, ring);
              },
              4);
        paint(art + "house.png", 64, 64,
              [](float x, float y)
              {
                  const bool roof = y < 0.45f && std::fabs(x - 0.5f) < (y - 0.05f);
                  const bool wall = y >= 0.45f && y < 0.95f && x > 0.15f && x < 0.85f;
                  const bool door = y > 0.65f && std::fabs(x - 0.5f) < 0.1f;
                  if (roof)
                      return sRgba{0.7f, 0.25f, 0.2f, 1.0f};
                  if (wall)
                      return door ? sRgba{0.35f, 0.22f, 0.12f, 1.0f} : sRgba{0.92f, 0.85f, 0.7f, 1.0f};
                  return sRgba{0, 0, 0, 0};
              },
              4);
        // A site to clear: a heap of grey stones, plain against the sand.
        paint(art + "site.png", 64, 32,
              [](float x, float y)
              {
                  const float stones[][3] = {{0.22f, 0.62f, 0.2f}, {0.5f, 0.55f, 0.26f}, {0.78f, 0.64f, 0.19f},
                                             {0.36f, 0.34f, 0.2f}, {0.64f, 0.36f, 0.2f}};
                  for (const auto& stone : stones)
                  {
                      const float a = disc(x, y * 0.5f, stone[0], stone[1] * 0.5f, stone[2] * 0.5f, 0.03f);
                      if (a > 0.0f)
                      {
                          const float light = 0.75f + 0.25f * std::clamp((stone[1] - y) * 4.0f + 0.5f, 0.0f, 1.0f);
                          return sRgba{0.52f * light, 0.50f * light, 0.47f * light, a};
                      }
                  }
                  return sRgba{0, 0, 0, 0};
              },
              4);
        // Where a house goes up: a flat stone slab with a dark rim, under the site's stones and the house.
        paint(art + "plot.png", 64, 16,
              [](float x, float y)
              {
                  // The rim is as wide across as up and down: the slab is four times as wide as high.
                  const float edge = std::min({x - 0.06f, 0.94f - x, (y - 0.22f) * 0.25f, (0.78f - y) * 0.25f});
                  const float inner = std::clamp(edge / 0.02f, 0.0f, 1.0f);
                  return sRgba{0.36f + 0.26f * inner, 0.32f + 0.26f * inner, 0.28f + 0.22f * inner,
                               box(x, y, 0.02f, 0.08f)};
              },
              4);
        // The tag of a house's number in the scroll's list of houses to build: flat, drawn in the parchment's
        // ink, one frame for every state, since it names a house and takes no click.
        paint(art + "number_tag.png", 56, 40,
              [](float x, float y)
              {
                  const float outer = box(x, y, 0.04f, 0.04f);
                  const float inner = box(x, y, 0.1f, 0.04f);
                  const sRgba ink{0.31f, 0.19f, 0.13f, outer};
                  return inner > 0.0f ? sRgba{0.93f, 0.84f, 0.64f, 1.0f} : ink;
              },
              4);
        // The medal has four frames, one per button state, top to bottom; the fifth is the selected one.
        paint(art + "medal.png", 96, 480,
              [](float x, float y)
              {
                  const int frame = std::min(int(y * 5.0f), 4);
                  const float fy = y * 5.0f - float(frame);
                  const float tone[] = {0.85f, 1.0f, 0.75f, 0.45f, 1.15f};
                  const float rim = std::fabs(std::hypot(x - 0.5f, fy - 0.5f) - 0.4f) < 0.04f ? 0.75f : 1.0f;
                  return shade(sRgba{0.95f, 0.78f, 0.3f, disc(x, fy, 0.5f, 0.5f, 0.45f)}, tone[frame] * rim);
              },
              4);
        paint(art + "socket.png", 32, 32,
              [](float x, float y) {
                  return sRgba{0.2f, 0.15f, 0.1f, disc(x, y, 0.5f, 0.5f, 0.42f, 0.06f)};
              });
        paint(art + "gem.png", 32, 32,
              [](float x, float y)
              {
                  const float d = std::fabs(x - 0.5f) + std::fabs(y - 0.5f);
                  return sRgba{1.0f, 1.0f, 1.0f, std::clamp((0.42f - d) / 0.05f, 0.0f, 1.0f)};
              });
        paint(art + "lock.png", 24, 24,
              [](float x, float y)
              {
                  const bool shackle = y < 0.5f && std::fabs(std::hypot(x - 0.5f, y - 0.45f) - 0.22f) < 0.07f;
                  const bool body = y >= 0.45f && box(x, y, 0.15f) > 0.0f;
                  return sRgba{0.3f, 0.3f, 0.35f, shackle || body ? 1.0f : 0.0f};
              },
              4);
        for (const char* side : {"left", "right"})
            paint(art + "scroll_" + side + ".png", 48, 460,
                  [](float x, float y)
                  {
                      const float round = 0.75f + 0.25f * std::sin(x * 3.14159f);
                      return shade(sRgba{0.8f, 0.62f, 0.38f, box(x, y, 0.02f, 0.02f)}, round);
                  });
        paint(art + "parchment.png", 640, 480,
              [](float x, float y)
              {
                  const float grain = 0.95f + 0.05f * std::sin(x * 60.0f + y * 13.0f);
                  return shade(sRgba{0.98f, 0.92f, 0.75f, 1.0f}, grain);
              });
        // The photo the shop's Photo button opens: a snapshot of the valley, the pyramids under the sun, in a
        // dark mount on the parchment.
        paint(
            art + "photo.png", 640, 480,
            [](float x, float y)
            {
                const float grain = 0.95f + 0.05f * std::sin(x * 60.0f + y * 13.0f);
                const sRgba parchment = shade(sRgba{0.98f, 0.92f, 0.75f, 1.0f}, grain);
                const float mx = 0.07f, my = 0.09f, mount = 0.018f;
                if (x < mx - mount || x > 1.0f - mx + mount || y < my - mount || y > 1.0f - my + mount)
                    return parchment;
                if (x < mx || x > 1.0f - mx || y < my || y > 1.0f - my)
                    return sRgba{0.30f, 0.20f, 0.12f, 1.0f};
                const float u = (x - mx) / (1.0f - 2.0f * mx), v = (y - my) / (1.0f - 2.0f * my);
                const float horizon = 0.66f + 0.025f * std::sin(u * 9.0f + 1.0f);
                sRgba c{};
                if (v < horizon)
                {
                    const float t = std::clamp(v / horizon, 0.0f, 1.0f);
                    c = sRgba{0.42f + 0.55f * t, 0.62f + 0.22f * t, 0.92f - 0.35f * t, 1.0f};
                    const float glow = std::clamp(1.0f - std::hypot((u - 0.76f) * 1.33f, v - 0.26f) / 0.3f, 0.0f, 1.0f);
                    const float g = 0.6f * glow * glow;
                    c = sRgba{c.r + (1.0f - c.r) * g, c.g + (0.93f - c.g) * g, c.b + (0.78f - c.b) * g, 1.0f};
                    const float sun = disc(u * 1.33f, v, 0.76f * 1.33f, 0.26f, 0.09f, 0.01f);
                    c = sRgba{c.r + (1.0f - c.r) * sun, c.g + (0.84f - c.g) * sun, c.b + (0.32f - c.b) * sun, 1.0f};
                }
                else
                {
                    // Sand in ripples, darker towards the front.
                    const float ripple = 0.92f + 0.08f * std::sin(v * 90.0f + std::sin(u * 7.0f) * 3.0f);
                    c = shade(sRgba{0.90f, 0.72f, 0.42f, 1.0f}, ripple * (1.05f - 0.35f * (v - horizon)));
                }
                // Three pyramids standing on the horizon, lit from the sun's side.
                const struct
                {
                    float centre, half, height;
                } pyramids[] = {{0.16f, 0.10f, 0.16f}, {0.54f, 0.12f, 0.20f}, {0.35f, 0.19f, 0.32f}};
                for (const auto& p : pyramids)
                {
                    const float base = 0.68f;
                    const float top = base - p.height;
                    if (v > top && v < base && std::fabs(u - p.centre) < p.half * (v - top) / p.height)
                        c = u > p.centre ? sRgba{0.93f, 0.76f, 0.44f, 1.0f} : sRgba{0.68f, 0.50f, 0.28f, 1.0f};
                }
                // A little darker at the corners, as an old print is.
                const float vignette = 1.0f - 0.25f * std::pow(std::hypot(u - 0.5f, v - 0.5f) * 1.4f, 3.0f);
                return shade(c, vignette);
            },
            2);
        // The enemy: a dark planet with one eye, four frames of a turning glance.
        paint(art + "enemy.png", 512, 128,
              [](float x, float y)
              {
                  const int frame = std::min(int(x * 4.0f), 3);
                  const float fx = x * 4.0f - float(frame);
                  const float body = disc(fx, y, 0.5f, 0.5f, 0.44f);
                  const float eyeX = 0.38f + 0.08f * float(frame);
                  const float eye = disc(fx, y, eyeX, 0.42f, 0.1f);
                  const float pupil = disc(fx, y, eyeX + 0.02f, 0.42f, 0.04f);
                  sRgba c{0.35f, 0.15f, 0.45f, body};
                  if (eye > 0.0f)
                      c = sRgba{1.0f - pupil, 0.9f - pupil * 0.9f, 0.6f - pupil * 0.6f, body};
                  return c;
              },
              4);
        paint(data + "pixel.png", 1, 1, [](float, float) { return sRgba{1.0f, 1.0f, 1.0f, 1.0f}; });
    }
    catch (const std::exception& _error)
    {
        std::fprintf(stderr, "shop-art: %s\n", _error.what());
        return 1;
    }
    return 0;
}
