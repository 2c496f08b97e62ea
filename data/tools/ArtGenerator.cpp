// Makes the sample data's art: an atlas of simple shapes (its PNG and its XML document), a plain PNG image,
// a JPEG gradient, the sample screen's pictures, the board items' page and the upgrade scroll's schemes.
// Usage: sunstones-art OUTPUT_FOLDER (the folder "art" of the data folder).
#include "data/tools/ImageWriters.h"

#include <algorithm>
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
    std::uint32_t at(int _x, int _y) const
    {
        const std::uint8_t* p = rgba.data() + (std::size_t(_y) * width + _x) * 4;
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    }
    /// Lays _rgba over the pixel, its alpha scaled by _coverage.
    void blend(int _x, int _y, std::uint32_t _rgba, float _coverage)
    {
        std::uint8_t* p = rgba.data() + (std::size_t(_y) * width + _x) * 4;
        const float a = float(_rgba & 0xFFu) / 255.0f * _coverage;
        const float old = float(p[3]) / 255.0f;
        const float out = a + old * (1.0f - a);
        for (int i = 0; i < 3; ++i)
        {
            const float c = float((_rgba >> (24 - 8 * i)) & 0xFFu);
            p[i] = std::uint8_t(std::lround(out > 0.0f ? (c * a + float(p[i]) * old * (1.0f - a)) / out : 0.0f));
        }
        p[3] = std::uint8_t(std::lround(out * 255.0f));
    }
};

/// Lays _colour over the pixels of the _width x _height rectangle at (_left, _top) where _inside(x, y) holds
/// (x, y in pixels from the rectangle's corner), each pixel by the share of its 4 x 4 sample points inside:
/// smooth edges for any shape.
template <class tInside>
void fillShape(sImage& _image, int _left, int _top, int _width, int _height, std::uint32_t _colour,
               const tInside& _inside)
{
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
        {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += _inside(float(x) + (float(sx) + 0.5f) / 4.0f, float(y) + (float(sy) + 0.5f) / 4.0f) ? 1 : 0;
            if (hits > 0)
                _image.blend(_left + x, _top + y, _colour, float(hits) / 16.0f);
        }
}

void writeFile(const std::vector<std::uint8_t>& _bytes, const std::filesystem::path& _path)
{
    std::ofstream file(_path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(_bytes.data()), std::streamsize(_bytes.size()));
    if (!file)
        throw std::runtime_error(_path.string() + ": cannot be written");
}

void writePngAsIs(const sImage& _image, const std::filesystem::path& _path)
{
    writeFile(ImageWriters::encodePng(_image.rgba.data(), unsigned(_image.width), unsigned(_image.height),
                                      ImageWriters::ePixelOrder::RGBA),
              _path);
}

/// A picture's transparent pixels take its edge colours first (bleedIntoTransparent).
void writePng(sImage _image, const std::filesystem::path& _path)
{
    ImageWriters::bleedIntoTransparent(_image.rgba.data(), unsigned(_image.width), unsigned(_image.height));
    writePngAsIs(_image, _path);
}

void writeJpeg(const sImage& _image, const std::filesystem::path& _path)
{
    writeFile(ImageWriters::encodeJpeg(_image.rgba.data(), unsigned(_image.width), unsigned(_image.height),
                                       ImageWriters::ePixelOrder::RGBA, 90),
              _path);
}

/// A disc of _colour centred in the cell at (_left, _top) of _size pixels, edges softened over one pixel, laid
/// over what is there.
void disc(sImage& _image, int _left, int _top, int _size, float _radius, std::uint32_t _colour)
{
    const float centre = float(_size) / 2.0f;
    for (int y = 0; y < _size; ++y)
        for (int x = 0; x < _size; ++x)
        {
            const float distance = std::hypot(float(x) + 0.5f - centre, float(y) + 0.5f - centre);
            const float coverage = std::fmin(1.0f, std::fmax(0.0f, _radius - distance + 0.5f));
            if (coverage > 0.0f)
                _image.blend(_left + x, _top + y, _colour, coverage);
        }
}

/// An atlas page: its image and its frames. Each frame keeps a gutter of GUTTER pixels around it free of other
/// frames, which write() fills with the frame's own edge pixels: a picture drawn larger than its pixels (the
/// full screen scales the design up) is filtered between neighbouring texels, and at a frame's edge that must
/// read the frame's own colours, never its neighbour's.
class cAtlasPage
{
public:
    static constexpr int GUTTER = 2;

    cAtlasPage(int _width, int _height) : m_image(_width, _height) {}
    sImage& image() { return m_image; }

    /// A frame of _width x _height pixels at (_left, _top); a trimmed one gives its untrimmed size and where it
    /// stands in it. Frames may share a rectangle, but no frame may reach into another's gutter.
    void frame(const std::string& _id, int _left, int _top, int _width, int _height, int _sourceWidth = 0,
               int _sourceHeight = 0, int _offsetX = 0, int _offsetY = 0)
    {
        const sFrame added{_id,
                           _left,
                           _top,
                           _width,
                           _height,
                           _sourceWidth ? _sourceWidth : _width,
                           _sourceHeight ? _sourceHeight : _height,
                           _offsetX,
                           _offsetY};
        if (_left < 0 || _top < 0 || _width < 1 || _height < 1 || _left + _width > m_image.width ||
            _top + _height > m_image.height)
            throw std::runtime_error("the atlas frame \"" + _id + "\" lies outside its page");
        for (const sFrame& other : m_frames)
        {
            const bool same = other.left == _left && other.top == _top && other.width == _width &&
                              other.height == _height;
            const bool apart = _left + _width + GUTTER <= other.left - GUTTER ||
                               other.left + other.width + GUTTER <= _left - GUTTER ||
                               _top + _height + GUTTER <= other.top - GUTTER ||
                               other.top + other.height + GUTTER <= _top - GUTTER;
            if (!same && !apart)
                throw std::runtime_error("the atlas frames \"" + other.id + "\" and \"" + _id +
                                         "\" lie within each other's gutter");
        }
        m_frames.push_back(added);
    }

    /// Fills the gutters and writes the image as _folder/_name.png and its document as _folder/_name.atlas.
    void write(const std::filesystem::path& _folder, const std::string& _name)
    {
        ImageWriters::bleedIntoTransparent(m_image.rgba.data(), unsigned(m_image.width), unsigned(m_image.height));
        for (const sFrame& f : m_frames)
            extrude(f);
        writePngAsIs(m_image, _folder / (_name + ".png"));
        const std::filesystem::path path = _folder / (_name + ".atlas");
        std::ofstream xml(path);
        xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<atlas texture=\"art/" << _name << ".png\">\n";
        for (const sFrame& f : m_frames)
            xml << "    <frame id=\"" << f.id << "\" rect=\"" << f.left << "," << f.top << "," << f.left + f.width - 1
                << "," << f.top + f.height - 1 << "\" source_size=\"" << f.source_width << "," << f.source_height
                << "\" source_offset=\"" << f.offset_x << "," << f.offset_y << "\" rotated=\"0\"/>\n";
        xml << "</atlas>\n";
        if (!xml)
            throw std::runtime_error(path.string() + ": cannot be written");
    }

private:
    struct sFrame
    {
        std::string id;
        int left, top, width, height;
        int source_width, source_height;
        int offset_x, offset_y;
    };

    /// Every gutter pixel takes the colour of the frame's pixel nearest to it.
    void extrude(const sFrame& _f)
    {
        const int right = _f.left + _f.width - 1, bottom = _f.top + _f.height - 1;
        for (int y = std::max(_f.top - GUTTER, 0); y <= std::min(bottom + GUTTER, m_image.height - 1); ++y)
            for (int x = std::max(_f.left - GUTTER, 0); x <= std::min(right + GUTTER, m_image.width - 1); ++x)
                if (x < _f.left || x > right || y < _f.top || y > bottom)
                    m_image.put(x, y, m_image.at(std::clamp(x, _f.left, right), std::clamp(y, _f.top, bottom)));
    }

    sImage m_image;
    std::vector<sFrame> m_frames;
};

void writeAtlas(const std::filesystem::path& _folder)
{
    // A red square, a green disc, a blue triangle and a white ring trimmed to its 24 x 24 pixels.
    cAtlasPage atlas(128, 70);
    sImage& page = atlas.image();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            page.put(x, y, 0xE02020FFu);
    atlas.frame("square", 0, 0, 32, 32);
    disc(page, 36, 0, 32, 14.0f, 0x20C040FFu);
    atlas.frame("circle", 36, 0, 32, 32);
    fillShape(page, 0, 36, 32, 32, 0x3050E0FFu,
              [](float _x, float _y) { return _y >= 2.0f && _y <= 30.0f && std::fabs(_x - 16.0f) * 2.0f <= _y - 2.0f; });
    atlas.frame("triangle", 0, 36, 32, 32);
    fillShape(page, 96, 0, 24, 24, 0xFFFFFFFFu,
              [](float _x, float _y)
              {
                  const float distance = std::hypot(_x - 12.0f, _y - 12.0f);
                  return distance <= 12.0f && distance >= 8.0f;
              });
    atlas.frame("ring", 96, 0, 24, 24, 32, 32, 4, 4);
    atlas.write(_folder, "shapes");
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
    const float size = float(_size);
    fillShape(_image, _left, _top, _size, _size, _colour,
              [size](float _px, float _py)
              {
                  const float x = (_px - size / 2.0f) / (size * 0.4f);
                  const float y = -(_py - size * 0.45f) / (size * 0.4f);
                  const float r = x * x + y * y - 1.0f;
                  return r * r * r - x * x * y * y * y <= 0.0f;
              });
}

/// The board cell's fill and rim (the frame of ui.atlas), which the upgrade scroll's schemes take up too.
constexpr std::uint32_t CELL_FILL = 0x2C3A5CFFu, CELL_RIM = 0xC8B070FFu;

/// The art of the sample screen (data/UI/Sample.xml): an atlas of a tick, a bar and a nine-slice panel with a
/// 12-pixel rim, with the hearts of the play button and the nine-slice frame of the profile screen; a strip of
/// the four button states (normal, hover, pressed, disabled), a strip of the switch's two states and the
/// radial timer's dial, as plain images.
void writeUiArt(const std::filesystem::path& _folder)
{
    cAtlasPage atlas(128, 80);
    sImage& page = atlas.image();
    disc(page, 2, 2, 32, 14.0f, 0xF2C230FFu);
    atlas.frame("tick", 2, 2, 32, 32);
    box(page, 2, 58, 64, 16, 0, 0xE0603AFFu, 0xE0603AFFu);
    atlas.frame("bar", 2, 58, 64, 16);
    heart(page, 38, 2, 32, 0xE2384DFFu);
    atlas.frame("heart", 38, 2, 32, 32);
    box(page, 2, 38, 16, 16, 6, CELL_FILL, CELL_RIM);
    atlas.frame("frame", 2, 38, 16, 16);
    box(page, 74, 2, 48, 48, 12, 0xC89B5AFFu, 0x7A5230FFu);
    atlas.frame("panel", 74, 2, 48, 48);
    atlas.write(_folder, "ui");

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

    // A diamond, its left half lit.
    sImage crystal(32, 32);
    const auto diamond = [](float _x, float _y) { return std::fabs(_x - 16.0f) * 1.6f + std::fabs(_y - 16.0f) <= 15.0f; };
    fillShape(crystal, 0, 0, 32, 32, 0x70E0FFFFu, [&](float _x, float _y) { return _x < 16.0f && diamond(_x, _y); });
    fillShape(crystal, 0, 0, 32, 32, 0x30A0E0FFu, [&](float _x, float _y) { return _x >= 16.0f && diamond(_x, _y); });
    writePng(crystal, _folder / "crystal.png");

    // A ring bow and a shaft with two teeth, gold in a dark rim: the sun stone it rides on is gold too.
    const auto keyShape = [](float _x, float _y)
    {
        const float distance = std::hypot(_x - 10.0f, _y - 16.0f);
        const bool bow = distance <= 7.5f && distance >= 3.5f;
        const bool shaft = _x >= 17.0f && _x < 29.0f && _y >= 14.0f && _y < 18.0f;
        const bool teeth = (_x >= 22.0f && _x < 25.0f && _y >= 18.0f && _y < 23.0f) ||
                           (_x >= 26.0f && _x < 29.0f && _y >= 18.0f && _y < 22.0f);
        return bow || shaft || teeth;
    };
    sImage key(32, 32);
    fillShape(key, 0, 0, 32, 32, 0x3A2408FFu,
              [&](float _x, float _y)
              {
                  for (float dy = -2.0f; dy <= 2.0f; dy += 1.0f)
                      for (float dx = -2.0f; dx <= 2.0f; dx += 1.0f)
                          if (dx * dx + dy * dy <= 4.5f && keyShape(_x + dx, _y + dy))
                              return true;
                  return false;
              });
    fillShape(key, 0, 0, 32, 32, 0xFFD850FFu, keyShape);
    writePng(key, _folder / "key.png");
}
/// The board items' colours, one per element: fire, leaf, water, sun, spirit, amber.
constexpr std::uint32_t ITEM_COLOURS[] = {0xE04848FFu, 0x48C060FFu, 0x4878E0FFu, 0xE8C840FFu, 0xA058D0FFu, 0xF08830FFu};

/// An item's ball in the cell at (_left, _top) of _size pixels (drawn for 48, scaled to the cell): a disc of its
/// colour; level 1 adds a pale ring, level 2 a second one. _band >= 0 draws the lighter band of a rolling ball
/// at that offset; _eyes >= 0 draws the eyes opened that far (0 shut, 1 open).
void itemBall(sImage& _image, int _left, int _top, int _size, std::uint32_t _colour, int _level, float _band,
              float _eyes)
{
    const float scale = float(_size) / 48.0f;
    // Lays _colour where _inside holds, _inside taking the point in the 48-pixel cell's units.
    const auto shape = [&](std::uint32_t _shapeColour, const auto& _inside)
    {
        fillShape(_image, _left, _top, _size, _size, _shapeColour,
                  [&](float _x, float _y) { return _inside(_x / scale, _y / scale); });
    };
    const auto centre = [](float _x, float _y) { return std::hypot(_x - 24.0f, _y - 24.0f); };
    disc(_image, _left, _top, _size, 21.0f * scale, _colour);
    if (_level >= 1)
        shape(0xFFF4D8FFu, [&](float _x, float _y) { return centre(_x, _y) >= 16.5f && centre(_x, _y) <= 19.5f; });
    if (_level >= 2)
        shape(0xFFF4D8FFu, [&](float _x, float _y) { return centre(_x, _y) >= 11.5f && centre(_x, _y) <= 14.0f; });
    if (_band >= 0.0f)
        shape(0xFFFFFF90u,
              [&](float _x, float _y) { return std::fabs(_x - _band) < 3.0f && centre(_x, _y) <= 20.5f; });
    if (_eyes < 0.0f)
        return;
    const float height = 1.0f + 4.0f * _eyes;
    for (const float ex : {17.0f, 31.0f})
    {
        const auto eye = [ex, height](float _x, float _y)
        {
            const float dx = (_x - ex) / 5.0f, dy = (_y - 20.0f) / height;
            return dx * dx + dy * dy <= 1.0f;
        };
        shape(_eyes > 0.0f ? 0xFFFFFFFFu : 0x301010FFu, eye);
        if (_eyes > 0.3f)
            shape(0x101010FFu,
                  [&](float _x, float _y)
                  { return eye(_x, _y) && std::fabs(_x - ex) < 2.25f && std::fabs(_y - 20.0f) < height * 0.5f; });
    }
}

/// The board items' page "items.png" and its atlas: for each colour and level a strip of four faces with
/// the eyes opening ("itemCL"), a strip of four rolling frames ("rollCL"); a shadow and the blockers'
/// pictures: a cage, one and two lianas, a stone; the help cloud; the fire snake's mouth opening ("eat41", two by two).
/// Every picture has a 48 x 48 cell of its own, cells a gutter apart.
void writeItemArt(const std::filesystem::path& _folder)
{
    constexpr int CELL = 48, STRIDE = CELL + 2 * cAtlasPage::GUTTER;
    const auto left = [](int _column) { return cAtlasPage::GUTTER + _column * STRIDE; };
    const auto top = [](int _row) { return cAtlasPage::GUTTER + _row * STRIDE; };
    cAtlasPage atlas(10 * STRIDE, 18 * STRIDE);
    sImage& page = atlas.image();
    for (int colour = 0; colour < 6; ++colour)
        for (int level = 0; level < 3; ++level)
        {
            const int row = colour * 3 + level;
            const std::string kind = std::to_string(colour) + std::to_string(level);
            // A picture per frame, numbered as a state reads numbered frames: an atlas picture is drawn
            // whole, so a strip in one picture would show all its frames at once.
            for (int frame = 0; frame < 4; ++frame)
            {
                // Appended, not "#" + ...: GCC 12 at -O2 takes the literal's operator+ for an overlapping copy.
                const std::string number = std::string("#").append(std::to_string(frame)).append(".png");
                itemBall(page, left(frame), top(row), CELL, ITEM_COLOURS[colour], level, -1.0f, float(frame) / 3.0f);
                atlas.frame("item" + kind + number, left(frame), top(row), CELL, CELL);
                // Frame 0 of the rolling strip is the ball's front, where it rests: the face with its eyes shut.
                if (frame == 0)
                    itemBall(page, left(4), top(row), CELL, ITEM_COLOURS[colour], level, -1.0f, 0.0f);
                else
                    itemBall(page, left(4 + frame), top(row), CELL, ITEM_COLOURS[colour], level,
                             6.0f + 12.0f * float(frame), -1.0f);
                atlas.frame("roll" + kind + number, left(4 + frame), top(row), CELL, CELL);
            }
        }
    // The shadow is laid at its layout's alpha.
    disc(page, left(8), top(0), CELL, 20.0f, 0x000000FFu);
    atlas.frame("shadow", left(8), top(0), CELL, CELL);
    box(page, left(8), top(1), CELL, CELL, 4, 0x00000000u, 0x9A9AA8FFu);
    for (int x = 8; x < 40; x += 10)
        box(page, left(8) + x, top(1), 3, CELL, 0, 0x9A9AA8FFu, 0x9A9AA8FFu);
    atlas.frame("cage", left(8), top(1), CELL, CELL);
    for (int i = 0; i < 2; ++i)
    {
        fillShape(page, left(8), top(2 + i), CELL, CELL, 0x2F8A3AFFu,
                  [i](float _x, float _y)
                  {
                      for (int liana = 0; liana <= i; ++liana)
                          if (std::fabs(_x - (14.5f + 20.0f * float(liana) + 4.0f * std::sin(_y / 5.0f))) < 2.5f)
                              return true;
                      return false;
                  });
        atlas.frame("liana" + std::to_string(i + 1), left(8), top(2 + i), CELL, CELL);
    }
    // A picture per life, numbered as a state reads numbered frames: one liana, then two.
    atlas.frame("liana#0.png", left(8), top(2), CELL, CELL);
    atlas.frame("liana#1.png", left(8), top(3), CELL, CELL);
    disc(page, left(8), top(4), CELL, 22.0f, 0x7A7068FFu);
    atlas.frame("stone", left(8), top(4), CELL, CELL);
    // The help cloud: a pale bubble with a tail to the lower left and three dots.
    disc(page, left(9) + 2, top(0), 44, 18.0f, 0xF4F4F8FFu);
    disc(page, left(9) + 2, top(0) + 34, 12, 5.0f, 0xF4F4F8FFu);
    for (const int x : {11, 21, 31})
        disc(page, left(9) + x, top(0) + 19, 6, 2.6f, 0x404860FFu);
    atlas.frame("cloud", left(9), top(0), CELL, CELL);
    // The fire snake's head eating: its ball with a mouth opening towards +x, two frames a row.
    for (int frame = 0; frame < 4; ++frame)
    {
        const int x = left(8 + frame % 2), y = top(5 + frame / 2);
        itemBall(page, x, y, CELL, ITEM_COLOURS[4], 1, -1.0f, 1.0f);
        const float opening = 0.15f + 0.2f * float(frame);
        fillShape(page, x, y, CELL, CELL, 0x301010FFu,
                  [opening](float _x, float _y)
                  { return _x >= 24.0f && _x < 46.0f && std::fabs(_y - 24.0f) < (_x - 24.0f) * opening; });
        atlas.frame("eat41#" + std::to_string(frame) + ".png", x, y, CELL, CELL);
    }
    atlas.write(_folder, "items");
}

/// The upgrade scroll's schemes "schemeCL.png", one per colour C and level L: that item, eyes open, on a board
/// cell with round corners, at the size the scroll shows them.
void writeSchemeArt(const std::filesystem::path& _folder)
{
    constexpr int SIZE = 96, BALL = 84;
    const auto cell = [](float _inset)
    {
        return [_inset](float _x, float _y)
        {
            const float corner = 16.0f - _inset;
            const float dx = std::fmax(std::fabs(_x - SIZE / 2.0f) - (SIZE / 2.0f - 16.0f), 0.0f);
            const float dy = std::fmax(std::fabs(_y - SIZE / 2.0f) - (SIZE / 2.0f - 16.0f), 0.0f);
            return std::hypot(dx, dy) <= corner;
        };
    };
    for (int colour = 0; colour < 6; ++colour)
        for (int level = 0; level < 3; ++level)
        {
            sImage scheme(SIZE, SIZE);
            fillShape(scheme, 0, 0, SIZE, SIZE, CELL_RIM, cell(1.0f));
            fillShape(scheme, 0, 0, SIZE, SIZE, CELL_FILL, cell(5.0f));
            itemBall(scheme, (SIZE - BALL) / 2, (SIZE - BALL) / 2, BALL, ITEM_COLOURS[colour], level, -1.0f, 1.0f);
            writePng(scheme, _folder / ("scheme" + std::to_string(colour) + std::to_string(level) + ".png"));
        }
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
        writeSchemeArt(folder);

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
