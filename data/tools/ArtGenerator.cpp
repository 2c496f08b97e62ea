// Makes the sample data's art: an atlas of simple shapes (its PNG and its XML document), a plain PNG image,
// a JPEG gradient, the sample screen's pictures and the board items' page. Usage: sunstones-art OUTPUT_FOLDER (the folder "art" of the data folder).
#include "data/tools/ImageWriters.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
/// Pixels as red, green, blue, alpha, rows from the top.
struct sImage
{
    int width;
    int height;
    std::vector<std::uint8_t> rgba;

    sImage(int _width, int _height) : width(_width), height(_height), rgba(std::size_t(_width) * _height * 4, 0) {}
    void put(int _x, int _y, std::uint32_t _rgba)
    {
        std::uint8_t* p = rgba.data() + (std::size_t(_y) * width + _x) * 4;
        p[0] = std::uint8_t(_rgba >> 24), p[1] = std::uint8_t(_rgba >> 16), p[2] = std::uint8_t(_rgba >> 8);
        p[3] = std::uint8_t(_rgba);
    }
};

void writeFile(const std::vector<std::uint8_t>& _bytes, const std::filesystem::path& _path)
{
    std::ofstream file(_path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(_bytes.data()), std::streamsize(_bytes.size()));
    if (!file)
        throw std::runtime_error(_path.string() + ": cannot be written");
}

void writePng(const sImage& _image, const std::filesystem::path& _path)
{
    writeFile(ImageWriters::encodePng(_image.rgba.data(), unsigned(_image.width), unsigned(_image.height),
                                      ImageWriters::ePixelOrder::RGBA),
              _path);
}

void writeJpeg(const sImage& _image, const std::filesystem::path& _path)
{
    writeFile(ImageWriters::encodeJpeg(_image.rgba.data(), unsigned(_image.width), unsigned(_image.height),
                                       ImageWriters::ePixelOrder::RGBA, 90),
              _path);
}

/// A disc of _colour centred in the cell at (_left, _top) of _size pixels, edges softened over one pixel.
void disc(sImage& _image, int _left, int _top, int _size, float _radius, std::uint32_t _colour)
{
    const float centre = float(_size) / 2.0f;
    for (int y = 0; y < _size; ++y)
        for (int x = 0; x < _size; ++x)
        {
            const float distance = std::hypot(float(x) + 0.5f - centre, float(y) + 0.5f - centre);
            const float coverage = std::fmin(1.0f, std::fmax(0.0f, _radius - distance + 0.5f));
            if (coverage > 0.0f)
                _image.put(_left + x, _top + y, (_colour & 0xFFFFFF00u) | std::uint32_t(coverage * 255.0f));
        }
}

struct sFrame
{
    const char* id;
    int x1, y1, x2, y2;   // inclusive
    int source_w, source_h;
    int offset_x, offset_y;
};

/// An atlas document naming its image and listing its frames.
template <std::size_t N>
void writeDocument(const std::filesystem::path& _path, const char* _texture, const sFrame (&_frames)[N])
{
    std::ofstream xml(_path);
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<atlas texture=\"" << _texture << "\">\n";
    for (const sFrame& f : _frames)
        xml << "    <frame id=\"" << f.id << "\" rect=\"" << f.x1 << "," << f.y1 << "," << f.x2 << "," << f.y2
            << "\" source_size=\"" << f.source_w << "," << f.source_h << "\" source_offset=\"" << f.offset_x << ","
            << f.offset_y << "\" rotated=\"0\"/>\n";
    xml << "</atlas>\n";
    if (!xml)
        throw std::runtime_error(_path.string() + ": cannot be written");
}

void writeAtlas(const std::filesystem::path& _folder)
{
    // 128 x 32: a red square, a green disc, a blue triangle and a white ring trimmed to its 24 x 24 pixels.
    sImage atlas(128, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            atlas.put(x, y, 0xE02020FFu);
    disc(atlas, 32, 0, 32, 14.0f, 0x20C040FFu);
    for (int y = 2; y < 30; ++y)
        for (int x = 0; x < 32; ++x)
            if (std::abs(float(x) + 0.5f - 16.0f) * 2.0f <= float(y - 2))
                atlas.put(64 + x, y, 0x3050E0FFu);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
        {
            const float distance = std::hypot(float(x) + 0.5f - 12.0f, float(y) + 0.5f - 12.0f);
            if (distance <= 12.0f && distance >= 8.0f)
                atlas.put(96 + x, y, 0xFFFFFFFFu);
        }
    writePng(atlas, _folder / "shapes.png");

    const sFrame frames[] = {
        {"square", 0, 0, 31, 31, 32, 32, 0, 0},
        {"circle", 32, 0, 63, 31, 32, 32, 0, 0},
        {"triangle", 64, 0, 95, 31, 32, 32, 0, 0},
        {"ring", 96, 0, 119, 23, 32, 32, 4, 4},
    };
    writeDocument(_folder / "shapes.atlas", "art/shapes.png", frames);
}

/// Fills the rectangle from (_left, _top), _width x _height pixels, with _fill inside a rim of _rim pixels
/// of _rimColour.
void box(sImage& _image, int _left, int _top, int _width, int _height, int _rim, std::uint32_t _fill,
         std::uint32_t _rimColour)
{
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
        {
            const bool rim = x < _rim || y < _rim || x >= _width - _rim || y >= _height - _rim;
            _image.put(_left + x, _top + y, rim ? _rimColour : _fill);
        }
}

/// A heart of _colour filling the cell at (_left, _top) of _size pixels: the points where
/// (x² + y² - 1)³ - x²y³ <= 0, with y upwards, scaled to the cell.
void heart(sImage& _image, int _left, int _top, int _size, std::uint32_t _colour)
{
    for (int py = 0; py < _size; ++py)
        for (int px = 0; px < _size; ++px)
        {
            const float x = (float(px) + 0.5f - float(_size) / 2.0f) / (float(_size) * 0.4f);
            const float y = -(float(py) + 0.5f - float(_size) * 0.45f) / (float(_size) * 0.4f);
            const float r = x * x + y * y - 1.0f;
            if (r * r * r - x * x * y * y * y <= 0.0f)
                _image.put(_left + px, _top + py, _colour);
        }
}

/// The art of the sample screen (data/UI/Sample.xml): an atlas of a tick, a bar and a nine-slice panel with a
/// 12-pixel rim, with the hearts of the play button and the nine-slice frame of the profile screen; a strip of
/// the four button states (normal, hover, pressed, disabled), a strip of the switch's two states and the
/// radial timer's dial, as plain images.
void writeUiArt(const std::filesystem::path& _folder)
{
    sImage page(128, 64);
    disc(page, 0, 0, 32, 14.0f, 0xF2C230FFu);
    box(page, 0, 48, 64, 16, 0, 0xE0603AFFu, 0xE0603AFFu);
    heart(page, 32, 0, 32, 0xE2384DFFu);
    box(page, 0, 32, 16, 16, 6, 0x2C3A5CFFu, 0xC8B070FFu);
    box(page, 64, 0, 48, 48, 12, 0xC89B5AFFu, 0x7A5230FFu);
    writePng(page, _folder / "ui.png");
    const sFrame frames[] = {
        {"tick", 0, 0, 31, 31, 32, 32, 0, 0},
        {"bar", 0, 48, 63, 63, 64, 16, 0, 0},
        {"heart", 32, 0, 63, 31, 32, 32, 0, 0},
        {"frame", 0, 32, 15, 47, 16, 16, 0, 0},
        {"panel", 64, 0, 111, 47, 48, 48, 0, 0},
    };
    writeDocument(_folder / "ui.atlas", "art/ui.png", frames);

    sImage button(256, 64);
    const std::uint32_t states[] = {0x3FA34DFFu, 0x7CD67FFFu, 0x1E6B2AFFu, 0x808080FFu};
    for (int i = 0; i < 4; ++i)
        box(button, i * 64, 0, 64, 64, 4, states[i], 0x204A28FFu);
    writePng(button, _folder / "button.png");

    sImage toggle(128, 64);
    box(toggle, 0, 0, 64, 64, 4, 0xD8D8D8FFu, 0x505050FFu);
    box(toggle, 64, 0, 64, 64, 4, 0x9A9A9AFFu, 0x505050FFu);
    writePng(toggle, _folder / "switch.png");

    sImage dial(64, 64);
    box(dial, 0, 0, 64, 64, 0, 0x9FD3F5FFu, 0x9FD3F5FFu);
    writePng(dial, _folder / "dial.png");
}
/// The effects' pictures: a beam that brightens towards its tip, a soft glow for highlights and flares,
/// a crystal and a key.
void writeEffectArt(const std::filesystem::path& _folder)
{
    sImage beam(64, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const float across = 1.0f - std::fabs(float(y) + 0.5f - 8.0f) / 8.0f;
            const float along = 0.35f + 0.65f * (float(x) + 0.5f) / 64.0f;
            const std::uint32_t alpha = std::uint32_t(std::lround(255.0f * across * across * along));
            beam.put(x, y, 0xFFF0A000u | alpha);
        }
    writePng(beam, _folder / "beam.png");

    sImage glow(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const float distance = std::hypot(float(x) + 0.5f - 32.0f, float(y) + 0.5f - 32.0f) / 32.0f;
            const float alpha = std::fmax(0.0f, 1.0f - distance);
            glow.put(x, y, 0xFFFFE000u | std::uint32_t(std::lround(255.0f * alpha * alpha)));
        }
    writePng(glow, _folder / "glow.png");

    sImage crystal(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const float dx = std::fabs(float(x) + 0.5f - 16.0f), dy = std::fabs(float(y) + 0.5f - 16.0f);
            if (dx * 1.6f + dy <= 15.0f)
                crystal.put(x, y, x < 16 ? 0x70E0FFFFu : 0x30A0E0FFu);
        }
    writePng(crystal, _folder / "crystal.png");

    // A ring bow and a shaft with two teeth.
    sImage key(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const float distance = std::hypot(float(x) + 0.5f - 9.0f, float(y) + 0.5f - 16.0f);
            const bool bow = distance <= 8.0f && distance >= 4.0f;
            const bool shaft = x >= 16 && x < 31 && y >= 14 && y < 18;
            const bool teeth = (x >= 24 && x < 27 && y >= 18 && y < 23) || (x >= 28 && x < 31 && y >= 18 && y < 22);
            if (bow || shaft || teeth)
                key.put(x, y, 0xE8C040FFu);
        }
    writePng(key, _folder / "key.png");
}
/// An item's ball in the cell at (_left, _top): a disc of its colour; level 1 adds a pale ring, level 2 a
/// second one. _band >= 0 draws the lighter band of a rolling ball at that offset; _eyes >= 0 draws the
/// eyes opened that far (0 shut, 1 open).
void itemBall(sImage& _image, int _left, int _top, std::uint32_t _colour, int _level, float _band, float _eyes)
{
    const int size = 48;
    disc(_image, _left, _top, size, 21.0f, _colour);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = float(x) + 0.5f - 24.0f, dy = float(y) + 0.5f - 24.0f;
            const float distance = std::hypot(dx, dy);
            if (distance > 20.0f)
                continue;
            if ((_level >= 1 && distance >= 17.0f && distance <= 19.0f) ||
                (_level >= 2 && distance >= 12.0f && distance <= 13.5f))
                _image.put(_left + x, _top + y, 0xFFF4D8FFu);
            if (_band >= 0.0f && std::fabs(dx - (_band - 24.0f)) < 3.0f)
                _image.put(_left + x, _top + y, 0xFFFFFF90u);
        }
    if (_eyes < 0.0f)
        return;
    for (const int ex : {17, 31})
        for (int y = 12; y < 28; ++y)
            for (int x = ex - 6; x <= ex + 6; ++x)
            {
                const float dx = (float(x) + 0.5f - float(ex)) / 5.0f, dy = (float(y) + 0.5f - 20.0f);
                const float height = 1.0f + 4.0f * _eyes;
                const float inside = dx * dx + (dy / height) * (dy / height);
                if (inside <= 1.0f)
                {
                    const bool pupil = _eyes > 0.3f && std::fabs(dx) < 0.45f && std::fabs(dy) < height * 0.5f;
                    _image.put(_left + x, _top + y, pupil ? 0x101010FFu : (_eyes > 0.0f ? 0xFFFFFFFFu : 0x301010FFu));
                }
            }
}

/// The board items' page "items.png" and its atlas: for each colour and level a strip of four faces with
/// the eyes opening ("itemCL"), a strip of four rolling frames ("rollCL"); a shadow and the blockers'
/// pictures: a cage, one and two lianas, a stone; the help cloud; the fire snake's mouth opening ("eat41", two by two).
void writeItemArt(const std::filesystem::path& _folder)
{
    const std::uint32_t colours[] = {0xE04848FFu, 0x48C060FFu, 0x4878E0FFu, 0xE8C840FFu, 0xA058D0FFu, 0xF08830FFu};
    sImage page(512, 864);
    for (int colour = 0; colour < 6; ++colour)
        for (int level = 0; level < 3; ++level)
        {
            const int top = (colour * 3 + level) * 48;
            for (int frame = 0; frame < 4; ++frame)
            {
                itemBall(page, frame * 48, top, colours[colour], level, -1.0f, float(frame) / 3.0f);
                // Frame 0 of the rolling strip is the ball's front, where it rests: the face with its eyes shut.
                if (frame == 0)
                    itemBall(page, 192, top, colours[colour], level, -1.0f, 0.0f);
                else
                    itemBall(page, 192 + frame * 48, top, colours[colour], level, 6.0f + 12.0f * float(frame), -1.0f);
            }
        }
    disc(page, 384, 0, 48, 20.0f, 0x00000070u);
    box(page, 384, 48, 48, 48, 4, 0x00000000u, 0x9A9AA8FFu);
    for (int x = 392; x < 424; x += 10)
        box(page, x, 48, 3, 48, 0, 0x9A9AA8FFu, 0x9A9AA8FFu);
    for (int i = 0; i < 2; ++i)
        for (int lianas = 0; lianas <= i; ++lianas)
            for (int t = 0; t < 48; ++t)
            {
                const int y = 96 + i * 48 + t;
                const int x = 384 + 12 + lianas * 20 + int(std::lround(4.0f * std::sin(float(t) / 5.0f)));
                box(page, x, y, 5, 1, 0, 0x2F8A3AFFu, 0x2F8A3AFFu);
            }
    disc(page, 384, 192, 48, 22.0f, 0x7A7068FFu);
    // The help cloud: a pale bubble with a tail to the lower left and three dots.
    disc(page, 434, 0, 44, 18.0f, 0xF4F4F8FFu);
    disc(page, 434, 34, 12, 5.0f, 0xF4F4F8FFu);
    for (const int x : {443, 453, 463})
        disc(page, x, 19, 6, 2.6f, 0x404860FFu);
    // The fire snake's head eating: its ball with a mouth opening towards +x, two frames a row.
    for (int frame = 0; frame < 4; ++frame)
    {
        const int left = 384 + (frame % 2) * 48, top = 240 + (frame / 2) * 48;
        itemBall(page, left, top, colours[4], 1, -1.0f, 1.0f);
        const float opening = 0.15f + 0.2f * float(frame);
        for (int y = 0; y < 48; ++y)
            for (int x = 24; x < 46; ++x)
                if (std::fabs(float(y) + 0.5f - 24.0f) < (float(x) - 24.0f) * opening)
                    page.put(left + x, top + y, 0x301010FFu);
    }
    writePng(page, _folder / "items.png");

    std::ofstream xml(_folder / "items.atlas");
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<atlas texture=\"art/items.png\">\n";
    const auto frame = [&xml](const std::string& _id, int _x, int _y, int _w, int _h) {
        xml << "    <frame id=\"" << _id << "\" rect=\"" << _x << "," << _y << "," << _x + _w - 1 << "," << _y + _h - 1
            << "\" source_size=\"" << _w << "," << _h << "\" source_offset=\"0,0\" rotated=\"0\"/>\n";
    };
    for (int colour = 0; colour < 6; ++colour)
        for (int level = 0; level < 3; ++level)
        {
            const std::string kind = std::to_string(colour) + std::to_string(level);
            // A picture per frame, numbered as a state reads numbered frames: an atlas picture is drawn
            // whole, so a strip in one picture would show all its frames at once.
            for (int f = 0; f < 4; ++f)
            {
                const std::string number = "#" + std::to_string(f) + ".png";
                frame("item" + kind + number, f * 48, (colour * 3 + level) * 48, 48, 48);
                frame("roll" + kind + number, 192 + f * 48, (colour * 3 + level) * 48, 48, 48);
            }
        }
    frame("shadow", 384, 0, 48, 48);
    frame("cage", 384, 48, 48, 48);
    frame("liana1", 384, 96, 48, 48);
    frame("liana2", 384, 144, 48, 48);
    // A picture per life, numbered as a state reads numbered frames: one liana, then two.
    frame("liana#0.png", 384, 96, 48, 48);
    frame("liana#1.png", 384, 144, 48, 48);
    frame("stone", 384, 192, 48, 48);
    frame("cloud", 432, 0, 48, 48);
    for (int f = 0; f < 4; ++f)
        frame("eat41#" + std::to_string(f) + ".png", 384 + (f % 2) * 48, 240 + (f / 2) * 48, 48, 48);
    xml << "</atlas>\n";
    if (!xml)
        throw std::runtime_error((_folder / "items.atlas").string() + ": cannot be written");
}
} // namespace

int main(int _argc, char** _argv)
{
    if (_argc != 2)
    {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", _argv[0]);
        return 2;
    }
    try
    {
        const std::filesystem::path folder = _argv[1];
        std::filesystem::create_directories(folder);
        writeAtlas(folder);
        writeUiArt(folder);
        writeEffectArt(folder);
        writeItemArt(folder);

        // A yellow sun with an orange rim, alone in its image.
        sImage sun(64, 64);
        disc(sun, 0, 0, 64, 30.0f, 0xF08020FFu);
        disc(sun, 0, 0, 64, 24.0f, 0xFFE040FFu);
        writePng(sun, folder / "sun.png");

        // A sky gradient, for a picture that goes through the JPEG reader.
        sImage sky(256, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 256; ++x)
                sky.put(x, y, (std::uint32_t(40 + y) << 24) | (std::uint32_t(90 + y) << 16) | (220u << 8) | 0xFFu);
        writeJpeg(sky, folder / "sky.jpg");
    }
    catch (const std::exception& _error)
    {
        std::fprintf(stderr, "%s\n", _error.what());
        return 1;
    }
    return 0;
}
