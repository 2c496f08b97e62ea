// Makes the sample particle effects: reads effect sources (".pyro.in") in which a line
// "bitmap <name> @<picture>" stands for a bitmap, draws that picture as a TGA image and writes the
// effect file with the image embedded ("bitmap <name> <bytes>" and the bytes, docs/particles.md).
//
//   particle-art <output folder> <source>...
//
// The pictures are simple shapes, drawn here; they exercise the TGA forms the particle loader reads
// (uncompressed and run-length, true colour and grey, stored top-down and bottom-up).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct sPicture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // top row first
};

/// A picture whose every pixel comes from _shade(x, y) in [-1, 1]² with (0, 0) at the centre.
sPicture draw(int _size, const std::function<void(float, float, std::uint8_t*)>& _shade)
{
    sPicture picture{_size, _size, std::vector<std::uint8_t>(std::size_t(_size) * _size * 4)};
    for (int y = 0; y < _size; ++y)
        for (int x = 0; x < _size; ++x)
        {
            const float fx = (float(x) + 0.5f) / float(_size) * 2.0f - 1.0f;
            const float fy = (float(y) + 0.5f) / float(_size) * 2.0f - 1.0f;
            _shade(fx, fy, &picture.rgba[(std::size_t(y) * _size + x) * 4]);
        }
    return picture;
}

std::uint8_t byte(float _value)
{
    return std::uint8_t(std::clamp(_value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void white(std::uint8_t* _pixel, float _alpha)
{
    _pixel[0] = _pixel[1] = _pixel[2] = 255;
    _pixel[3] = byte(_alpha);
}

/// A small fixed noise: the same picture on every machine.
float noise(int _x, int _y)
{
    std::uint32_t h = std::uint32_t(_x) * 374761393u + std::uint32_t(_y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

sPicture picture(const std::string& _name)
{
    if (_name == "spark") // a soft glow with a faint cross
        return draw(32, [](float x, float y, std::uint8_t* p)
                    {
                        const float r = std::sqrt(x * x + y * y);
                        const float glow = std::pow(std::max(0.0f, 1.0f - r), 2.0f);
                        const float rays = std::max(0.0f, 1.0f - std::min(std::fabs(x), std::fabs(y)) * 12.0f) *
                                           std::max(0.0f, 1.0f - r);
                        white(p, glow + 0.6f * rays);
                    });
    if (_name == "star") // a four-pointed star
        return draw(32, [](float x, float y, std::uint8_t* p)
                    {
                        const float edge = std::pow(std::fabs(x), 0.5f) + std::pow(std::fabs(y), 0.5f);
                        white(p, (1.0f - edge) * 4.0f);
                    });
    if (_name == "puff") // a cloudy disc
        return draw(64, [](float x, float y, std::uint8_t* p)
                    {
                        const float r = std::sqrt(x * x + y * y);
                        const int cx = int((x + 1.0f) * 8.0f), cy = int((y + 1.0f) * 8.0f);
                        const float cloud = 0.7f + 0.3f * noise(cx, cy);
                        white(p, std::max(0.0f, 1.0f - r) * cloud);
                    });
    if (_name == "dot") // a round dot, bright in the middle (grey: drawn additively)
        return draw(16, [](float x, float y, std::uint8_t* p)
                    {
                        const float r = std::sqrt(x * x + y * y);
                        const std::uint8_t v = byte((1.0f - r) * 1.5f);
                        p[0] = p[1] = p[2] = v;
                        p[3] = 255;
                    });
    throw std::runtime_error("no picture \"" + _name + "\"");
}

/// Run-length packets of _count pixels of _size bytes each, never crossing a row.
void runLength(const std::vector<std::uint8_t>& _pixels, int _width, int _size, std::string& _out)
{
    const auto same = [&](std::size_t a, std::size_t b)
    { return std::equal(&_pixels[a * _size], &_pixels[a * _size] + _size, &_pixels[b * _size]); };
    const std::size_t count = _pixels.size() / std::size_t(_size);
    for (std::size_t row = 0; row < count; row += std::size_t(_width))
    {
        std::size_t i = row;
        const std::size_t end = row + std::size_t(_width);
        while (i < end)
        {
            std::size_t run = 1;
            while (i + run < end && run < 128 && same(i, i + run))
                ++run;
            if (run > 1)
            {
                _out += char(0x80 | (run - 1));
                _out.append(reinterpret_cast<const char*>(&_pixels[i * _size]), std::size_t(_size));
                i += run;
                continue;
            }
            std::size_t raw = 1;
            while (i + raw < end && raw < 128 && !(i + raw + 1 < end && same(i + raw, i + raw + 1)))
                ++raw;
            _out += char(raw - 1);
            _out.append(reinterpret_cast<const char*>(&_pixels[i * _size]), raw * std::size_t(_size));
            i += raw;
        }
    }
}

/// The picture as a TGA file: "spark" and "puff" uncompressed 32-bit top-down, "star" run-length 32-bit
/// bottom-up, "dot" run-length 8-bit grey bottom-up.
std::string tga(const std::string& _name, const sPicture& _picture)
{
    const bool grey = _name == "dot";
    const bool packed = _name == "star" || grey;
    const bool top_down = !packed;
    const int size = grey ? 1 : 4;
    std::vector<std::uint8_t> pixels;
    for (int row = 0; row < _picture.height; ++row)
    {
        const int y = top_down ? row : _picture.height - 1 - row;
        for (int x = 0; x < _picture.width; ++x)
        {
            const std::uint8_t* p = &_picture.rgba[(std::size_t(y) * _picture.width + x) * 4];
            if (grey)
                pixels.push_back(p[0]);
            else
                pixels.insert(pixels.end(), {p[2], p[1], p[0], p[3]}); // blue, green, red, alpha
        }
    }
    std::string out(18, '\0');
    out[2] = char((grey ? 3 : 2) | (packed ? 8 : 0));
    out[12] = char(_picture.width & 0xFF);
    out[13] = char(_picture.width >> 8);
    out[14] = char(_picture.height & 0xFF);
    out[15] = char(_picture.height >> 8);
    out[16] = char(size * 8);
    out[17] = char((grey ? 0 : 8) | (top_down ? 0x20 : 0));
    if (packed)
        runLength(pixels, _picture.width, size, out);
    else
        out.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
    return out;
}

std::string assemble(const std::string& _source)
{
    std::istringstream in(_source);
    std::string out, line;
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        std::string key, name, picture_name;
        if (words >> key >> name >> picture_name && key == "bitmap" && picture_name.size() > 1 &&
            picture_name[0] == '@')
        {
            const std::string bytes = tga(picture_name.substr(1), picture(picture_name.substr(1)));
            out += "bitmap " + name + " " + std::to_string(bytes.size()) + "\n" + bytes;
        }
        else
            out += line + "\n";
    }
    return out;
}
} // namespace

int main(int _argc, char** _argv)
{
    if (_argc < 3)
    {
        std::cerr << "usage: particle-art <output folder> <source.pyro.in>...\n";
        return 2;
    }
    try
    {
        for (int i = 2; i < _argc; ++i)
        {
            const std::string source = _argv[i];
            std::ifstream in(source, std::ios::binary);
            if (!in)
                throw std::runtime_error("cannot read " + source);
            std::ostringstream text;
            text << in.rdbuf();
            std::string name = source.substr(source.find_last_of('/') + 1);
            name = name.substr(0, name.size() - 3); // without ".in"
            const std::string target = std::string(_argv[1]) + "/" + name;
            std::ofstream out(target, std::ios::binary);
            out << assemble(text.str());
            if (!out)
                throw std::runtime_error("cannot write " + target);
        }
    }
    catch (const std::exception& error)
    {
        std::cerr << "particle-art: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
