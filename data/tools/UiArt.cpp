// The sample art of the engine's dialogs: a panel for frame pictures, cut into nine slices of 24
// pixels, a text field cut into slices of 10, a button with one frame per state (normal, hover,
// pressed, disabled, top to bottom) and its grey twin for a price that buys nothing yet, the labelled
// buttons: the same frames with their label drawn in (picture-only buttons draw no text of their own),
// and the plates that name a counter (score, stars), in the face given first.
// With a second folder, also the front end's pictures: backgrounds, the more-games screenshots,
// the achievement panel and icons, the slider, bar, check box, arrows, page dots and the list mask.
// With a third folder, the comics' pictures; with a fourth, the level screen's: the four backgrounds
// (each in a folder of its own), the progress fill with its socket and crystal, the three budget rings,
// the count-down, the sun and the labelled buy-steps button.
//
//     ui-art LABEL_FACE.ttf OUT_FOLDER [MENU_FOLDER [COMICS_FOLDER [GAME_FOLDER]]]
#include <ft2build.h>
#include FT_FREETYPE_H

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

    // A vertical gradient over the whole picture.
    void gradient(sColor _top, sColor _bottom)
    {
        for (int y = 0; y < m_height; ++y)
        {
            put(0, y, mix(_top, _bottom, float(y) / float(m_height - 1)));
            const std::uint8_t* first = &m_rgba[std::size_t(y) * std::size_t(m_width) * 4];
            for (int x = 1; x < m_width; ++x)
                std::copy(first, first + 4, &m_rgba[(std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 4]);
        }
    }

    // A filled disc, its edge smoothed over one pixel, blended over what is there.
    void disc(float _cx, float _cy, float _radius, sColor _color)
    {
        const int x0 = std::max(int(std::floor(_cx - _radius - 1.0f)), 0);
        const int x1 = std::min(int(std::ceil(_cx + _radius + 1.0f)), m_width);
        const int y0 = std::max(int(std::floor(_cy - _radius - 1.0f)), 0);
        const int y1 = std::min(int(std::ceil(_cy + _radius + 1.0f)), m_height);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const float d = std::hypot(float(x) + 0.5f - _cx, float(y) + 0.5f - _cy) - _radius;
                const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (coverage > 0.0f)
                    blend(x, y, _color, coverage);
            }
    }

    // Clears a disc out of what is there, its edge smoothed over one pixel.
    void hole(float _cx, float _cy, float _radius)
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
            {
                const float d = std::hypot(float(x) + 0.5f - _cx, float(y) + 0.5f - _cy) - _radius;
                const float kept = std::clamp(0.5f + d, 0.0f, 1.0f);
                std::uint8_t& alpha = m_rgba[(std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 4 + 3];
                alpha = std::uint8_t(std::lround(float(alpha) * kept));
            }
    }

    enum eTowards
    {
        UP,
        RIGHT,
    };

    // A triangle pointing up or right, inside the rectangle, blended over what is there; each pixel by the
    // share of its 4 x 4 sample points inside, for smooth slopes.
    void triangle(int _x, int _y, int _w, int _h, eTowards _towards, sColor _color)
    {
        for (int y = 0; y < _h; ++y)
            for (int x = 0; x < _w; ++x)
            {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                    {
                        const float px = float(x) + (float(sx) + 0.5f) / 4.0f;
                        const float py = float(y) + (float(sy) + 0.5f) / 4.0f;
                        const bool inside =
                            _towards == UP
                                ? std::fabs(px - float(_w) / 2.0f) <= float(_w) / 2.0f * py / float(_h)
                                : std::fabs(py - float(_h) / 2.0f) <= float(_h) / 2.0f * (float(_w) - px) / float(_w);
                        hits += inside ? 1 : 0;
                    }
                if (hits > 0 && _x + x >= 0 && _y + y >= 0 && _x + x < m_width && _y + y < m_height)
                    blend(_x + x, _y + y, _color, float(hits) / 16.0f);
            }
    }

    // A line of text in _face, _pixels high, blended over what is there: its ink centred across on _cx,
    // its capitals centred on _cy. Centring the whole ink would lift a label with a descender ("Buy")
    // above its neighbours ("Back"); on the capitals every label shares one baseline.
    void label(FT_Face _face, const std::string& _text, int _pixels, float _cx, float _cy, sColor _color)
    {
        check(FT_Set_Pixel_Sizes(_face, 0, FT_UInt(_pixels)), "FT_Set_Pixel_Sizes");
        check(FT_Load_Char(_face, FT_ULong('H'), FT_LOAD_RENDER), "FT_Load_Char");
        const int capTop = -_face->glyph->bitmap_top; // above the baseline at 0
        const int originY = int(std::lround(_cy - float(capTop) / 2.0f));
        // Two passes: the first finds the ink's width, the second draws it centred.
        int left = 0, right = 0;
        bool inked = false;
        for (int pass = 0; pass < 2; ++pass)
        {
            const int originX = int(std::lround(_cx - float(left + right) / 2.0f));
            int pen = 0;
            for (const char c : _text)
            {
                check(FT_Load_Char(_face, FT_ULong(static_cast<unsigned char>(c)), FT_LOAD_RENDER), "FT_Load_Char");
                const FT_GlyphSlot glyph = _face->glyph;
                const FT_Bitmap& bitmap = glyph->bitmap;
                const int x0 = pen + glyph->bitmap_left;
                const int y0 = -glyph->bitmap_top;
                if (pass == 0 && bitmap.width > 0 && bitmap.rows > 0)
                {
                    const int x1 = x0 + int(bitmap.width);
                    left = inked ? std::min(left, x0) : x0;
                    right = inked ? std::max(right, x1) : x1;
                    inked = true;
                }
                if (pass == 1)
                    for (unsigned row = 0; row < bitmap.rows; ++row)
                        for (unsigned column = 0; column < bitmap.width; ++column)
                        {
                            const int x = originX + x0 + int(column);
                            const int y = originY + y0 + int(row);
                            const std::uint8_t coverage = bitmap.buffer[int(row) * bitmap.pitch + int(column)];
                            if (coverage && x >= 0 && y >= 0 && x < m_width && y < m_height)
                                blend(x, y, _color, float(coverage) / 255.0f);
                        }
                pen += int(glyph->advance.x >> 6);
            }
        }
    }

    void save(const std::string& _path)
    {
        ImageWriters::bleedIntoTransparent(m_rgba.data(), unsigned(m_width), unsigned(m_height));
        ImageWriters::writePngFile(_path, m_rgba.data(), unsigned(m_width), unsigned(m_height));
    }

private:
    void blend(int _x, int _y, const sColor& _c, float _coverage)
    {
        const std::uint8_t* p = &m_rgba[(std::size_t(_y) * std::size_t(m_width) + std::size_t(_x)) * 4];
        const sColor old{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
        const float a = _c.a * _coverage;
        // Over what is there; over transparent pixels the colour stays its own, not darkened towards black.
        const float out = a + old.a * (1.0f - a);
        if (out <= 0.0f)
            return;
        const auto over = [&](float _new, float _old) { return (_new * a + _old * old.a * (1.0f - a)) / out; };
        put(_x, _y, {over(_c.r, old.r), over(_c.g, old.g), over(_c.b, old.b), out});
    }

    void put(int _x, int _y, const sColor& _c)
    {
        std::uint8_t* p = &m_rgba[(std::size_t(_y) * std::size_t(m_width) + std::size_t(_x)) * 4];
        const float values[4] = {_c.r, _c.g, _c.b, _c.a};
        for (int i = 0; i < 4; ++i)
            p[i] = std::uint8_t(std::lround(std::clamp(values[i], 0.0f, 1.0f) * 255.0f));
    }

    static void check(FT_Error _error, const char* _what)
    {
        if (_error)
            throw std::runtime_error(std::string(_what) + " failed (FreeType error " + std::to_string(_error) + ")");
    }

    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_rgba;
};

using tButtonFills = sColor[4][2]; // per state, the top and the bottom of the fill

const tButtonFills LIVE_FILLS = {{{0.30f, 0.55f, 0.95f, 1.0f}, {0.15f, 0.30f, 0.70f, 1.0f}},
                                 {{0.45f, 0.70f, 1.00f, 1.0f}, {0.25f, 0.45f, 0.85f, 1.0f}},
                                 {{0.12f, 0.25f, 0.60f, 1.0f}, {0.20f, 0.40f, 0.80f, 1.0f}},
                                 {{0.45f, 0.45f, 0.50f, 1.0f}, {0.30f, 0.30f, 0.35f, 1.0f}}};
// A button that answers the pointer but offers nothing to buy: grey in every state, as a disabled one,
// a little lighter under the pointer and darker pressed, so that a click still feels taken.
const tButtonFills LOCKED_FILLS = {{{0.45f, 0.45f, 0.50f, 1.0f}, {0.30f, 0.30f, 0.35f, 1.0f}},
                                   {{0.52f, 0.52f, 0.57f, 1.0f}, {0.36f, 0.36f, 0.41f, 1.0f}},
                                   {{0.26f, 0.26f, 0.30f, 1.0f}, {0.36f, 0.36f, 0.41f, 1.0f}},
                                   {{0.45f, 0.45f, 0.50f, 1.0f}, {0.30f, 0.30f, 0.35f, 1.0f}}};

// A button picture of four frames _width x _height, one per state: normal, hover, pressed, disabled,
// top to bottom.
cImage buttonFrames(int _width, int _height, const tButtonFills& _fills = LIVE_FILLS)
{
    const float scale = float(_height) / 64.0f;
    cImage button(_width, _height * 4);
    for (int state = 0; state < 4; ++state)
        button.roundedRect(0, state * _height, _width, _height, 24.0f * scale, 3.0f * scale,
                           {0.95f, 0.85f, 0.55f, 1.0f}, _fills[state][0], _fills[state][1]);
    return button;
}

// The button frames with their label: white over a soft shadow, pressed a little lower, grey when
// disabled. Drawn at twice the size the layout gives the button, so that it keeps its proportions.
void labelledButton(FT_Face _face, const std::string& _path, const std::string& _text, int _width, int _height)
{
    cImage button = buttonFrames(_width * 2, _height * 2);
    const int pixels = _height * 2 * 9 / 20;
    const float shadow = float(_height) / 24.0f;
    for (int state = 0; state < 4; ++state)
    {
        const float cx = float(_width);
        const float cy = float(_height) * (2.0f * float(state) + 1.0f) + (state == 2 ? shadow : 0.0f);
        const float light = state == 3 ? 0.63f : 1.0f; // the disabled texts' A0A0A0
        button.label(_face, _text, pixels, cx + shadow, cy + shadow, {0.0f, 0.0f, 0.1f, 0.55f});
        button.label(_face, _text, pixels, cx, cy, {light, light, light, 1.0f});
    }
    button.save(_path);
}
// The plate under a counter (the score, the stars), 240 x 48 drawn at twice that: its word on the left, the
// number beside it.
void namedPlate(FT_Face _face, const std::string& _path, const std::string& _word)
{
    cImage plate(480, 96);
    plate.roundedRect(0, 0, 480, 96, 32.0f, 5.0f, {0.95f, 0.78f, 0.35f, 1.0f}, {0.05f, 0.06f, 0.15f, 0.85f},
                      {0.10f, 0.12f, 0.25f, 0.85f});
    plate.label(_face, _word, 44, 100.0f, 48.0f, {1.0f, 0.85f, 0.47f, 1.0f});
    plate.save(_path);
}

// The six item colours of the board.
const sColor ITEM_COLOURS[6] = {{0.90f, 0.25f, 0.25f, 1.0f}, {0.95f, 0.65f, 0.20f, 1.0f}, {0.95f, 0.90f, 0.30f, 1.0f},
                                {0.30f, 0.80f, 0.35f, 1.0f}, {0.30f, 0.55f, 0.95f, 1.0f}, {0.70f, 0.40f, 0.90f, 1.0f}};

void drawMenuArt(const std::string& _folder)
{
    // The pictures are drawn at the size the layouts show them in the 1024 x 768 design, so that nothing is
    // stretched into steps; the backgrounds' coordinates are in quarters of it.
    cImage background(1024, 768);
    background.gradient({0.10f, 0.12f, 0.35f, 1.0f}, {0.85f, 0.45f, 0.30f, 1.0f});
    background.disc(800.0f, 600.0f, 120.0f, {1.0f, 0.85f, 0.45f, 1.0f});
    background.save(_folder + "/background.png");

    cImage credits(1024, 768);
    credits.gradient({0.05f, 0.15f, 0.20f, 1.0f}, {0.15f, 0.40f, 0.35f, 1.0f});
    // The row of balls runs along the bottom edge, below the Back button.
    for (int i = 0; i < 6; ++i)
        credits.disc(4.0f * (28.0f + 40.0f * float(i)), 4.0f * 183.0f, 4.0f * 5.5f, ITEM_COLOURS[i]);
    credits.save(_folder + "/credits.png");

    // Screenshots of boards: a grid of items, each shot with its own colour order.
    for (int shot = 0; shot < 3; ++shot)
    {
        cImage picture(512, 320);
        picture.gradient({0.12f, 0.10f, 0.25f, 1.0f}, {0.20f, 0.15f, 0.35f, 1.0f});
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 8; ++column)
                picture.disc(32.0f + 64.0f * float(column), 32.0f + 64.0f * float(row), 24.0f,
                             ITEM_COLOURS[(row * 3 + column * (shot + 1) + shot) % 6]);
        picture.save(_folder + "/shot" + std::to_string(shot) + ".png");
    }

    // The achievement panel: opened (gold) above, not opened (grey) below.
    cImage panel(520, 192);
    panel.roundedRect(0, 0, 520, 96, 21.0f, 4.0f, {1.0f, 0.85f, 0.40f, 1.0f}, {0.35f, 0.28f, 0.10f, 0.95f},
                      {0.20f, 0.15f, 0.05f, 0.95f});
    panel.roundedRect(0, 96, 520, 96, 21.0f, 4.0f, {0.60f, 0.60f, 0.65f, 1.0f}, {0.22f, 0.22f, 0.26f, 0.95f},
                      {0.14f, 0.14f, 0.17f, 0.95f});
    panel.save(_folder + "/achievement.png");
    for (int id = 0; id < 11; ++id)
    {
        cImage icon(64, 64);
        icon.disc(32.0f, 32.0f, 28.0f, {1.0f, 0.90f, 0.55f, 1.0f});
        icon.disc(32.0f, 32.0f, 22.0f, ITEM_COLOURS[id % 6]);
        for (int dot = 0; dot <= id / 6; ++dot)
            icon.disc(24.0f + 16.0f * float(dot), 32.0f, 5.0f, {1.0f, 1.0f, 1.0f, 1.0f});
        icon.save(_folder + "/icon" + std::to_string(id) + ".png");
    }

    cImage track(256, 16);
    track.roundedRect(0, 0, 256, 16, 8.0f, 2.0f, {0.95f, 0.85f, 0.55f, 1.0f}, {0.10f, 0.10f, 0.20f, 1.0f},
                      {0.20f, 0.20f, 0.30f, 1.0f});
    track.save(_folder + "/track.png");
    cImage knob(32, 32);
    knob.disc(16.0f, 16.0f, 15.0f, {0.95f, 0.85f, 0.55f, 1.0f});
    knob.disc(16.0f, 16.0f, 11.0f, {0.30f, 0.55f, 0.95f, 1.0f});
    knob.save(_folder + "/knob.png");
    cImage bar(256, 16);
    bar.roundedRect(0, 0, 256, 16, 8.0f, 0.0f, {0.40f, 0.85f, 0.45f, 1.0f}, {0.50f, 0.95f, 0.55f, 1.0f},
                    {0.25f, 0.65f, 0.30f, 1.0f});
    bar.save(_folder + "/bar.png");
    // The check box: one frame per state, as the buttons have.
    cImage check(64, 256);
    for (int state = 0; state < 4; ++state)
        check.roundedRect(4, state * 64 + 4, 56, 56, 10.0f, 3.0f, {0.95f, 0.85f, 0.55f, 1.0f},
                          {0.15f + 0.1f * float(state == 1), 0.20f, 0.40f, 1.0f}, {0.10f, 0.12f, 0.30f, 1.0f});
    check.save(_folder + "/check.png");
    cImage arrow(64, 32);
    arrow.triangle(0, 0, 64, 32, cImage::UP, {0.95f, 0.85f, 0.55f, 1.0f});
    arrow.save(_folder + "/arrow.png");
    // The tips' pointing arrow points right, where a turn of no angle points it.
    cImage arrowRight(32, 64);
    arrowRight.triangle(0, 0, 32, 64, cImage::RIGHT, {0.95f, 0.85f, 0.55f, 1.0f});
    arrowRight.save(_folder + "/arrow_right.png");
    cImage dots(32, 128);
    const sColor dotColours[4] = {{0.60f, 0.60f, 0.70f, 1.0f}, {0.90f, 0.90f, 1.00f, 1.0f},
                                  {0.40f, 0.40f, 0.50f, 1.0f}, {1.00f, 0.85f, 0.40f, 1.0f}};
    for (int state = 0; state < 4; ++state)
        dots.disc(16.0f, 16.0f + 32.0f * float(state), 10.0f, dotColours[state]);
    dots.save(_folder + "/dot.png");
    // The list's mask writes the stencil where its texels are solid: all of it, in the panel's colour,
    // since it also backs the rows.
    cImage mask(16, 16);
    mask.gradient({0.14f, 0.17f, 0.38f, 1.0f}, {0.10f, 0.12f, 0.30f, 1.0f});
    mask.save(_folder + "/mask.png");
}
// The comics' pictures: two skies, the sun, the dunes, a pyramid and the enemy's dark moon.
void drawComicArt(const std::string& _folder)
{
    // At the largest size the scenes show each picture; coordinates in units of the first sketches: a
    // quarter of the screen's pixel for the skies and dunes, a half for the sun, a third for the pyramid.
    cImage sky(1024, 768);
    sky.gradient({0.20f, 0.45f, 0.85f, 1.0f}, {0.95f, 0.80f, 0.55f, 1.0f});
    sky.save(_folder + "/sky.png");
    cImage dusk(1024, 768);
    dusk.gradient({0.10f, 0.06f, 0.25f, 1.0f}, {0.85f, 0.35f, 0.25f, 1.0f});
    dusk.save(_folder + "/dusk.png");
    cImage sun(256, 256);
    sun.disc(128.0f, 128.0f, 120.0f, {1.0f, 0.75f, 0.25f, 0.35f});
    sun.disc(128.0f, 128.0f, 92.0f, {1.0f, 0.88f, 0.40f, 1.0f});
    sun.save(_folder + "/sun.png");
    cImage dunes(1024, 340);
    const float duneScale = 340.0f / 86.0f;
    for (int i = 0; i < 3; ++i)
        dunes.disc(4.0f * (40.0f + 90.0f * float(i)), duneScale * 150.0f, duneScale * 110.0f,
                   {0.80f - 0.08f * float(i), 0.60f, 0.32f, 1.0f});
    dunes.save(_folder + "/dunes.png");
    cImage pyramid(384, 324);
    pyramid.triangle(0, 0, 384, 324, cImage::UP, {0.85f, 0.68f, 0.38f, 1.0f});
    pyramid.triangle(120, 24, 144, 120, cImage::UP, {0.95f, 0.82f, 0.50f, 1.0f});
    pyramid.save(_folder + "/pyramid.png");
    cImage enemy(192, 192);
    enemy.disc(96.0f, 96.0f, 87.0f, {0.22f, 0.10f, 0.30f, 1.0f});
    enemy.disc(69.0f, 81.0f, 13.5f, {0.95f, 0.20f, 0.15f, 1.0f});
    enemy.disc(123.0f, 81.0f, 13.5f, {0.95f, 0.20f, 0.15f, 1.0f});
    enemy.save(_folder + "/enemy.png");
}

void drawLevelArt(FT_Face _face, const std::string& _folder)
{
    labelledButton(_face, _folder + "/Art/buy_steps.png", "+5 steps", 160, 48);

    // Background colours, top and bottom, by folder.
    const struct
    {
        const char* name;
        sColor top, bottom;
    } backs[] = {{"back_green", {0.05f, 0.25f, 0.15f, 1.0f}, {0.35f, 0.65f, 0.30f, 1.0f}},
                 {"back_yellow", {0.35f, 0.25f, 0.05f, 1.0f}, {0.90f, 0.75f, 0.30f, 1.0f}},
                 {"back_violet", {0.15f, 0.05f, 0.30f, 1.0f}, {0.55f, 0.35f, 0.75f, 1.0f}},
                 {"back_blue", {0.03f, 0.08f, 0.30f, 1.0f}, {0.30f, 0.55f, 0.90f, 1.0f}}};
    // At the size the level shows them; the backgrounds' coordinates in quarters of a pixel.
    for (const auto& back : backs)
    {
        cImage picture(1024, 768);
        picture.gradient(back.top, back.bottom);
        picture.disc(160.0f, 600.0f, 240.0f, {1.0f, 1.0f, 1.0f, 0.08f});
        picture.disc(920.0f, 80.0f, 180.0f, {1.0f, 1.0f, 1.0f, 0.10f});
        picture.save(_folder + "/back/" + back.name + "/back.png");
        cImage glow(560, 560);
        glow.disc(280.0f, 280.0f, 262.5f, {back.bottom.r, back.bottom.g, back.bottom.b, 0.35f});
        glow.save(_folder + "/back/" + back.name + "/glow.png");
    }

    cImage fill(32, 550);
    fill.roundedRect(0, 0, 32, 550, 12.0f, 2.0f, {1.0f, 0.95f, 0.70f, 1.0f}, {1.0f, 0.85f, 0.30f, 1.0f},
                     {0.90f, 0.45f, 0.10f, 1.0f});
    fill.save(_folder + "/Art/progress.png");
    cImage trough(40, 264);
    trough.roundedRect(0, 0, 40, 264, 16.0f, 3.0f, {0.95f, 0.78f, 0.35f, 1.0f}, {0.05f, 0.06f, 0.15f, 0.85f},
                       {0.10f, 0.12f, 0.25f, 0.85f});
    trough.save(_folder + "/Art/trough.png");
    cImage socket(32, 32);
    socket.disc(16.0f, 16.0f, 14.0f, {0.95f, 0.78f, 0.35f, 1.0f});
    socket.disc(16.0f, 16.0f, 10.0f, {0.08f, 0.10f, 0.25f, 1.0f});
    socket.save(_folder + "/Art/socket.png");
    // Four frames, top to bottom: the crystal brightens and dims again.
    cImage crystal(32, 128);
    for (int frame = 0; frame < 4; ++frame)
    {
        const float light = frame == 2 ? 1.0f : frame == 1 || frame == 3 ? 0.85f : 0.7f;
        crystal.disc(16.0f, 16.0f + 32.0f * float(frame), 9.0f, {0.35f * light, 0.85f * light, 1.0f * light, 1.0f});
    }
    crystal.save(_folder + "/Art/crystal.png");

    const struct
    {
        const char* name;
        sColor colour;
    } rings[] = {{"ring_bronze", {0.80f, 0.50f, 0.25f, 1.0f}},
                 {"ring_silver", {0.80f, 0.82f, 0.88f, 1.0f}},
                 {"ring_gold", {1.0f, 0.82f, 0.25f, 1.0f}}};
    // The step rings are bands, so that the steps' number stands on the dial's dark middle; the dial's disc
    // reaches past them (the rings are shown at 124 of the dial's 150) with a rim of its own.
    for (const auto& ring : rings)
    {
        cImage picture(128, 128);
        picture.disc(64.0f, 64.0f, 62.0f, ring.colour);
        picture.hole(64.0f, 64.0f, 45.0f);
        picture.save(_folder + "/Art/" + ring.name + ".png");
    }
    cImage dial(160, 160);
    dial.disc(80.0f, 80.0f, 73.0f, {0.95f, 0.78f, 0.35f, 1.0f});
    dial.disc(80.0f, 80.0f, 70.0f, {0.08f, 0.10f, 0.25f, 1.0f});
    dial.save(_folder + "/Art/dial.png");

    // The count-down: three, two and one discs, one frame each, top to bottom.
    cImage counter(256, 768);
    for (int frame = 0; frame < 3; ++frame)
    {
        const int discs = 3 - frame;
        for (int i = 0; i < discs; ++i)
            counter.disc(128.0f + (float(i) - float(discs - 1) / 2.0f) * 72.0f, 128.0f + 256.0f * float(frame), 32.0f,
                         {1.0f, 0.90f, 0.45f, 1.0f});
    }
    counter.save(_folder + "/Art/counter.png");

    // The rays keep a margin of a tenth of the picture from its edges: drawn smaller than its 128 pixels, a ray
    // that reaches the edge is cut flat.
    cImage sun(128, 128);
    for (int ray = 0; ray < 12; ++ray)
    {
        const float angle = float(ray) * 3.14159265f / 6.0f;
        sun.disc(64.0f + 42.0f * std::cos(angle), 64.0f + 42.0f * std::sin(angle), 9.0f, {1.0f, 0.75f, 0.20f, 1.0f});
    }
    sun.disc(64.0f, 64.0f, 35.0f, {1.0f, 0.88f, 0.30f, 1.0f});
    sun.save(_folder + "/Art/sun.png");
    // The finish panel's field behind its score and stars, at the size it shows: sunk into the panel.
    cImage field(280, 116);
    field.roundedRect(0, 0, 280, 116, 16.0f, 2.0f, {0.62f, 0.68f, 0.90f, 1.0f}, {0.03f, 0.04f, 0.12f, 1.0f},
                      {0.09f, 0.11f, 0.26f, 1.0f});
    field.save(_folder + "/Art/score_field.png");
}
} // namespace

int main(int _argc, char** _argv)
{
    if (_argc < 3 || _argc > 6)
    {
        std::fprintf(stderr, "usage: %s LABEL_FACE.ttf OUT_FOLDER [MENU_FOLDER [COMICS_FOLDER [GAME_FOLDER]]]\n",
                     _argv[0]);
        return 2;
    }
    const std::string folder = _argv[2];
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int result = 0;
    try
    {
        if (FT_Init_FreeType(&library) || FT_New_Face(library, _argv[1], 0, &face))
            throw std::runtime_error(std::string("cannot read the face ") + _argv[1]);

        cImage panel(64, 64);
        // Solid: the screen under a dialog must not show through it.
        panel.roundedRect(0, 0, 64, 64, 18.0f, 4.0f, {0.95f, 0.78f, 0.35f, 1.0f}, {0.16f, 0.20f, 0.42f, 1.0f},
                          {0.08f, 0.10f, 0.25f, 1.0f});
        panel.save(folder + "/panel.png");
        // A frame with nothing inside: it marks stones on the board and leaves them to be seen.
        cImage outline(64, 64);
        outline.roundedRect(0, 0, 64, 64, 18.0f, 5.0f, {1.0f, 0.90f, 0.45f, 1.0f}, {1.0f, 0.90f, 0.45f, 0.0f},
                            {1.0f, 0.90f, 0.45f, 0.0f});
        outline.save(folder + "/outline.png");
        // A text field, sunk into the panel: darker at the top, as a shadow falls into a hollow.
        cImage field(32, 32);
        field.roundedRect(0, 0, 32, 32, 8.0f, 2.0f, {0.62f, 0.68f, 0.90f, 1.0f}, {0.03f, 0.04f, 0.12f, 1.0f},
                          {0.09f, 0.11f, 0.26f, 1.0f});
        field.save(folder + "/field.png");
        buttonFrames(256, 64).save(folder + "/button.png");
        buttonFrames(256, 64, LOCKED_FILLS).save(folder + "/button_locked.png");
        // Picture-only buttons, by the size their layouts give them.
        labelledButton(face, folder + "/button_buy.png", "Buy", 180, 56);
        labelledButton(face, folder + "/button_back.png", "Back", 180, 56);
        labelledButton(face, folder + "/button_back_wide.png", "Back", 240, 56);
        labelledButton(face, folder + "/button_back_small.png", "Back", 120, 48);
        labelledButton(face, folder + "/button_menu.png", "Menu", 130, 48);
        labelledButton(face, folder + "/button_no.png", "No", 120, 56);
        labelledButton(face, folder + "/button_photo.png", "Photo", 100, 40);
        labelledButton(face, folder + "/button_play.png", "Play", 220, 64);
        // The player's whole score, which the level screen counts on from and the finish panel's level score
        // is paid into: "Total" tells it from the level's own.
        namedPlate(face, folder + "/plate_score.png", "Total");
        namedPlate(face, folder + "/plate_stars.png", "Stars");
        if (_argc >= 4)
            drawMenuArt(_argv[3]);
        if (_argc >= 5)
            drawComicArt(_argv[4]);
        if (_argc == 6)
            drawLevelArt(face, _argv[5]);
    }
    catch (const std::exception& _error)
    {
        std::fprintf(stderr, "%s: %s\n", _argv[0], _error.what());
        result = 1;
    }
    if (face)
        FT_Done_Face(face);
    if (library)
        FT_Done_FreeType(library);
    return result;
}
