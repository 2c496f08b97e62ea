#include "engine/graphics/PvrDecoder.h"

#include "engine/base/Bytes.h"
#include "engine/base/Trace.h"

#include <algorithm>
#include <cstring>

// PVRTC keeps two low-precision colours (A and B) per block of 4 x 4 pixels (4 bits a pixel) or 8 x 4 (2 bits
// a pixel) and a weight per pixel. A pixel's A and B are blended bilinearly from the four blocks whose
// centres surround it, the image tiling at its edges, and the pixel is A moved towards B by its weight in
// eighths. Blocks are stored in Morton order.
//
// Images smaller than two blocks a side are decoded on a grid of two blocks and their top-left corner kept.

namespace Engine
{
namespace
{
constexpr UInt PVRTC_2BPP = 24;
constexpr UInt PVRTC_4BPP = 25;
constexpr ULong LARGEST_SIDE = 8192;

struct sColour
{
    Int r = 0, g = 0, b = 0, a = 0;
};

Bool isPowerOfTwo(ULong _value)
{
    return _value != 0 && (_value & (_value - 1)) == 0;
}

/// The Morton index of block (x, y) on a grid of _columns x _rows blocks (both powers of two): row and
/// column bits interleaved, the row's bit first, over the smaller side; the larger side's high bits follow.
UInt blockIndex(UInt _x, UInt _y, UInt _columns, UInt _rows)
{
    const UInt smaller = std::min(_columns, _rows);
    UInt index = 0;
    UInt shift = 0;
    for (UInt bit = 1; bit < smaller; bit <<= 1, ++shift)
    {
        if (_y & bit)
            index |= 1u << (2 * shift);
        if (_x & bit)
            index |= 1u << (2 * shift + 1);
    }
    const UInt rest = _columns > _rows ? _x : _y;
    return index | ((rest >> shift) << (2 * shift));
}

/// Colours A and B of a block's colour word, 5 bits a colour channel and 4 bits of alpha.
void unpackColours(UInt _word, sColour& _a, sColour& _b)
{
    const UInt a = _word & 0xFFFEu;
    const UInt b = _word >> 16;
    const auto translucent = [](UInt _c, sColour& _out)
    {
        _out.a = Int((_c >> 12) & 7) << 1;
        _out.r = Int(((_c >> 8) & 0xF) << 1 | ((_c >> 11) & 1));
        _out.g = Int(((_c >> 4) & 0xF) << 1 | ((_c >> 7) & 1));
        _out.b = Int((_c & 0xF) << 1);
    };
    if (a & 0x8000)
    {
        _a = {Int((a >> 10) & 31), Int((a >> 5) & 31), Int(a & 31), 15};
        _a.b |= _a.b >> 4;
    }
    else
    {
        translucent(a, _a);
        _a.b |= _a.b >> 3;
    }
    if (b & 0x8000)
        _b = {Int((b >> 10) & 31), Int((b >> 5) & 31), Int(b & 31), 15};
    else
    {
        translucent(b, _b);
        _a.b |= _a.b >> 4;
    }
}

const Int directWeights[4] = {0, 3, 5, 8};
const Int punchWeights[4] = {0, 4, 4, 8};
constexpr Int PUNCH_THROUGH = -1;

/// The decoder's view of the block grid: the colours of every block and the weight index of every pixel.
class cPvrtcImage
{
public:
    cPvrtcImage(const Byte* _blocks, UInt _block_width, UInt _columns, UInt _rows)
        : m_block_width(_block_width), m_columns(_columns), m_rows(_rows), m_width(_columns * _block_width),
          m_height(_rows * 4), m_colour_a(std::size_t{_columns} * _rows), m_colour_b(m_colour_a.size()),
          m_index(std::size_t{m_width} * m_height), m_mode(m_colour_a.size())
    {
        for (UInt y = 0; y < _rows; ++y)
            for (UInt x = 0; x < _columns; ++x)
            {
                const Byte* block = _blocks + std::size_t{blockIndex(x, y, _columns, _rows)} * 8;
                const std::size_t at = std::size_t{y} * _columns + x;
                unpackColours(readLE32(block + 4), m_colour_a[at], m_colour_b[at]);
                m_mode[at] = readLE32(block + 4) & 1;
                unpackIndices(readLE32(block), m_mode[at], x, y);
            }
    }

    UInt width() const { return m_width; }
    UInt height() const { return m_height; }

    /// The pixel (x, y) as red, green, blue, alpha.
    void pixel(UInt _x, UInt _y, Byte* _out) const
    {
        // The block whose centre is up and left of the pixel, and the pixel's place from that centre.
        const UInt tx = _x + m_width - m_block_width / 2;
        const UInt ty = _y + m_height - 2;
        const UInt px = (tx / m_block_width) % m_columns, lx = tx % m_block_width;
        const UInt py = (ty / 4) % m_rows, ly = ty % 4;
        const UInt qx = (px + 1) % m_columns, ry = (py + 1) % m_rows;
        const Int total_shift = m_block_width == 4 ? 4 : 5; // the four weights add up to 4 x block width
        const auto blend = [&](const std::vector<sColour>& _colours, Int sColour::*_channel, Bool _alpha)
        {
            const Int w = Int(m_block_width), x = Int(lx), y = Int(ly);
            const Int value = (w - x) * (4 - y) * (_colours[block(px, py)].*_channel) +
                              x * (4 - y) * (_colours[block(qx, py)].*_channel) +
                              (w - x) * y * (_colours[block(px, ry)].*_channel) +
                              x * y * (_colours[block(qx, ry)].*_channel);
            return _alpha ? (value >> total_shift) + (value >> (total_shift - 4))
                          : (value >> (total_shift + 2)) + (value >> (total_shift - 3));
        };
        const Int weight = weightAt(_x, _y);
        const Int mod = weight == PUNCH_THROUGH ? 4 : weight;
        Int sColour::*channels[4] = {&sColour::r, &sColour::g, &sColour::b, &sColour::a};
        for (Int c = 0; c < 4; ++c)
        {
            const Int a = blend(m_colour_a, channels[c], c == 3);
            const Int b = blend(m_colour_b, channels[c], c == 3);
            _out[c] = Byte((a * 8 + mod * (b - a)) / 8);
        }
        if (weight == PUNCH_THROUGH)
            _out[3] = 0;
    }

private:
    std::size_t block(UInt _x, UInt _y) const { return std::size_t{_y} * m_columns + _x; }

    void unpackIndices(UInt _bits, UInt _mode, UInt _bx, UInt _by)
    {
        for (UInt y = 0; y < 4; ++y)
            for (UInt x = 0; x < m_block_width; ++x)
            {
                Byte& index = m_index[std::size_t{_by * 4 + y} * m_width + _bx * m_block_width + x];
                if (m_block_width == 4)
                    index = Byte(_bits & 3), _bits >>= 2;
                else if (_mode == 0)
                    index = (_bits & 1) ? 3 : 0, _bits >>= 1;
                else if (((x ^ y) & 1) == 0)
                    index = Byte(_bits & 3), _bits >>= 2;
            }
    }

    /// The weight in eighths of pixel (x, y), or PUNCH_THROUGH.
    Int weightAt(UInt _x, UInt _y) const
    {
        const Byte index = m_index[std::size_t{_y} * m_width + _x];
        const UInt mode = m_mode[block(_x / m_block_width, _y / 4)];
        if (m_block_width == 4)
            return mode == 0 ? directWeights[index] : index == 2 ? PUNCH_THROUGH : punchWeights[index];
        if (mode == 0 || ((_x ^ _y) & 1) == 0)
            return directWeights[index];
        // Pixels without an index of their own take the mean of their four neighbours, which all have one.
        const auto at = [&](UInt _nx, UInt _ny)
        { return directWeights[m_index[std::size_t{_ny % m_height} * m_width + _nx % m_width]]; };
        return (at(_x + m_width - 1, _y) + at(_x + 1, _y) + at(_x, _y + m_height - 1) + at(_x, _y + 1) + 2) / 4;
    }

    UInt m_block_width;
    UInt m_columns;
    UInt m_rows;
    UInt m_width;
    UInt m_height;
    std::vector<sColour> m_colour_a;
    std::vector<sColour> m_colour_b;
    std::vector<Byte> m_index; // per pixel: its stored weight index (0 to 3)
    std::vector<UInt> m_mode;  // per block: the mode bit of its colour word
};
} // namespace

Bool isPVRFile(const Byte* _file, ULong _file_size)
{
    return _file_size > 48 && std::memcmp(_file + PVR_TAG_OFFSET, "PVR!", 4) == 0;
}

Bool decodePVRTC(const Byte* _file, ULong _file_size, ULong& _width, ULong& _height, std::vector<Byte>& _pixels)
{
    TRACE_BEGIN
    if (_file_size < PVR_HEADER_SIZE)
        throw cString("PVR texture: the header needs " + std::to_string(PVR_HEADER_SIZE) + " bytes, the file has " +
                      std::to_string(_file_size));
    const UInt type = readLE32(_file + 16) & 0xFF;
    if (type != PVRTC_2BPP && type != PVRTC_4BPP)
        return false;
    const ULong height = readLE32(_file + 4);
    const ULong width = readLE32(_file + 8);
    if (!isPowerOfTwo(width) || !isPowerOfTwo(height) || width > LARGEST_SIDE || height > LARGEST_SIDE)
        throw cString("PVR texture: size " + std::to_string(width) + " x " + std::to_string(height) +
                      " is not a power of two from 1 to " + std::to_string(LARGEST_SIDE));
    const UInt block_width = type == PVRTC_2BPP ? 8 : 4;
    const UInt columns = std::max<UInt>(2, UInt(width / block_width));
    const UInt rows = std::max<UInt>(2, UInt(height / 4));
    const ULong needed = ULong{columns} * rows * 8;
    if (_file_size - PVR_HEADER_SIZE < needed)
        throw cString("PVR texture: " + std::to_string(width) + " x " + std::to_string(height) + " needs " +
                      std::to_string(needed) + " bytes of data, the file has " +
                      std::to_string(_file_size - PVR_HEADER_SIZE));

    const cPvrtcImage image(_file + PVR_HEADER_SIZE, block_width, columns, rows);
    _pixels.assign(std::size_t(width) * height * 4, 0);
    for (UInt y = 0; y < height; ++y)
        for (UInt x = 0; x < width; ++x)
        {
            Byte* out = _pixels.data() + (std::size_t{y} * width + x) * 4;
            image.pixel(x, y, out);
            std::swap(out[0], out[2]);
        }
    _width = width;
    _height = height;
    return true;
    TRACE_END("Bool decodePVRTC(const Byte* file, ULong file_size, ULong& width, ULong& height, Byte*& pixels)")
}
} // namespace Engine
