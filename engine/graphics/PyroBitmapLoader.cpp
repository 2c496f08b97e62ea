#include "engine/graphics/PyroBitmapLoader.h"

#include "engine/base/Bytes.h"
#include "engine/base/Log.h"

#include "platform/mng/Mng.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace Engine
{
namespace
{
/// A read cursor over the bytes of one image.
class cByteStream
{
public:
    cByteStream(const Byte* _data, std::size_t _size) : m_data(_data), m_size(_size) {}

    Bool read(void* _to, std::size_t _count)
    {
        if (_count > left())
            return false;
        std::memcpy(_to, m_data + m_position, _count);
        m_position += _count;
        return true;
    }
    Bool skip(std::size_t _count)
    {
        if (_count > left())
            return false;
        m_position += _count;
        return true;
    }
    std::size_t left() const { return m_size - m_position; }

private:
    const Byte* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

struct sTgaHeader
{
    Byte id_length = 0;
    Byte map_type = 0;
    Byte image_type = 0;
    UInt16 map_length = 0;
    Byte map_entry_size = 0;
    Int width = 0;
    Int height = 0;
    Byte depth = 0;
    Byte descriptor = 0;
};

constexpr std::size_t HEADER_SIZE = 18;
constexpr std::size_t MAP_ROOM = 256; // an 8-bit index reaches no further
constexpr Byte RUN_LENGTH = 8;
constexpr Byte GREY = 3;

/// The header when the bytes start with one the decoder takes: a pixel depth of 8, 16, 24 or 32 and a
/// positive width and height.
Bool readHeader(cByteStream& _in, sTgaHeader& _header)
{
    Byte b[HEADER_SIZE];
    if (!_in.read(b, HEADER_SIZE))
        return false;
    _header.id_length = b[0];
    _header.map_type = b[1];
    _header.image_type = b[2];
    _header.map_length = readLE16(b + 5);
    _header.map_entry_size = b[7];
    _header.width = std::int16_t(readLE16(b + 12));
    _header.height = std::int16_t(readLE16(b + 14));
    _header.depth = b[16];
    _header.descriptor = b[17];
    const Byte d = _header.depth;
    return (d == 8 || d == 16 || d == 24 || d == 32) && _header.width > 0 && _header.height > 0;
}

// No texture of the engine is larger a side: a bitmap beyond it is refused before its pixels are made.
constexpr Int MAX_SIDE = 8192;

Bool fitsTexture(const sTgaHeader& _header)
{
    return _header.width <= MAX_SIDE && _header.height <= MAX_SIDE;
}

/// Red, green, blue, alpha of a 16-bit value with five bits per channel (bit 15 ignored).
void from16(const Byte* _in, Byte* _out)
{
    const UInt value = readLE16(_in);
    _out[0] = Byte(((value >> 10) & 0x1F) << 3);
    _out[1] = Byte(((value >> 5) & 0x1F) << 3);
    _out[2] = Byte((value & 0x1F) << 3);
    _out[3] = 255;
}

/// Pixels as stored: plain, or in run-length packets that may run on across rows.
class cPixelReader
{
public:
    cPixelReader(cByteStream& _in, std::size_t _size, Bool _packed) : m_in(_in), m_size(_size), m_packed(_packed) {}

    Bool next(Byte* _pixel)
    {
        if (!m_packed)
            return m_in.read(_pixel, m_size);
        if (m_left == 0)
        {
            Byte header = 0;
            if (!m_in.read(&header, 1))
                return false;
            m_repeat = header > 127;
            m_left = m_repeat ? header - 127 : header + 1;
            if (!m_in.read(m_kept.data(), m_size))
                return false;
            std::memcpy(_pixel, m_kept.data(), m_size);
            --m_left;
            return true;
        }
        --m_left;
        if (m_repeat)
        {
            std::memcpy(_pixel, m_kept.data(), m_size);
            return true;
        }
        return m_in.read(_pixel, m_size);
    }

private:
    cByteStream& m_in;
    std::size_t m_size;
    Bool m_packed;
    UInt m_left = 0;
    Bool m_repeat = false;
    std::array<Byte, 4> m_kept{};
};

enum class eDecoder
{
    None,
    Tga,
    Jng,
};
// Which decoder made the pixels of the bitmap loaded last: the kit frees one bitmap before it loads the next.
eDecoder s_lastDecoder = eDecoder::None;
} // namespace

Bool decodePyroTga(const Byte* _data, std::size_t _size, Platform::sPyroBitmap& _bitmap, Bool& _isTga)
{
    cByteStream in(_data, _size);
    sTgaHeader h;
    _isTga = readHeader(in, h);
    if (!_isTga)
        return false;
    const Bool packed = (h.image_type & RUN_LENGTH) != 0;
    const Bool grey = (h.image_type & ~RUN_LENGTH) == GREY;
    const std::size_t size = h.depth / 8;
    if (!in.skip(h.id_length))
        return false;

    std::vector<Byte> map;
    const std::size_t entry_size = (std::size_t(h.map_entry_size) + 7) / 8;
    if (size == 1 && !grey)
    {
        // A colour-mapped image: the map comes first, at most as long as an 8-bit index reaches.
        if (h.map_length > MAP_ROOM || (h.map_entry_size != 15 && h.map_entry_size != 16 && h.map_entry_size != 24 &&
                                        h.map_entry_size != 32))
            return false;
        map.resize(std::size_t(h.map_length) * 4);
        for (std::size_t i = 0; i < h.map_length; ++i)
        {
            Byte e[4] = {0, 0, 0, 255};
            if (!in.read(e, entry_size))
                return false;
            Byte* out = &map[i * 4];
            if (entry_size == 2)
                from16(e, out);
            else
            {
                out[0] = e[2];
                out[1] = e[1];
                out[2] = e[0];
                out[3] = entry_size == 4 ? e[3] : 255;
            }
        }
    }
    else if (h.map_type != 0 && !in.skip(std::size_t(h.map_length) * entry_size))
        return false; // a map before true-colour or grey pixels is stepped over

    // Never allocate more than the bytes left can fill: a packet gives at most 128 pixels.
    if (!fitsTexture(h))
        return false;
    const std::size_t pixels = std::size_t(h.width) * std::size_t(h.height);
    const std::size_t most = packed ? in.left() / (1 + size) * 128 + 128 : in.left() / size;
    if (pixels > most)
        return false;
    auto rgba = std::make_unique<std::uint32_t[]>(pixels);
    auto* out = reinterpret_cast<Byte*>(rgba.get());

    const Bool right_to_left = (h.descriptor & 0x10) != 0;
    const Bool top_down = (h.descriptor & 0x20) != 0;
    cPixelReader reader(in, size, packed);
    for (Int row = 0; row < h.height; ++row)
    {
        const Int y = top_down ? row : h.height - 1 - row;
        for (Int column = 0; column < h.width; ++column)
        {
            const Int x = right_to_left ? h.width - 1 - column : column;
            Byte* p = out + (std::size_t(y) * std::size_t(h.width) + std::size_t(x)) * 4;
            Byte stored[4] = {};
            if (!reader.next(stored))
                return false;
            switch (size)
            {
            case 4:
                p[0] = stored[2], p[1] = stored[1], p[2] = stored[0], p[3] = stored[3];
                break;
            case 3:
                p[0] = stored[2], p[1] = stored[1], p[2] = stored[0], p[3] = 255;
                break;
            case 2:
                from16(stored, p);
                break;
            default:
                if (grey)
                    p[0] = p[1] = p[2] = stored[0], p[3] = 255;
                else if (stored[0] < h.map_length)
                    std::memcpy(p, &map[std::size_t(stored[0]) * 4], 4);
                else
                    return false; // an index past the end of the map
            }
        }
    }
    _bitmap.width = h.width;
    _bitmap.height = h.height;
    _bitmap.pixels = rgba.release();
    return true;
}

Bool loadPyroBitmap(Platform::cPyroInput& _file, Platform::sPyroBitmap& _bitmap)
{
    std::vector<Byte> buffer(_file.getSize());
    if (_file.read(buffer.data(), buffer.size()) != buffer.size())
        throw "Error to read pyro image file";
    s_lastDecoder = eDecoder::None;
    Bool is_tga = false;
    if (decodePyroTga(buffer.data(), buffer.size(), _bitmap, is_tga))
    {
        s_lastDecoder = eDecoder::Tga;
        return true;
    }
    if (is_tga)
        return false;
    // Not a TGA image: a JNG (or PNG) through the JNG decoder, given the data's length.
    unsigned long width = 0, height = 0;
    std::uint32_t* pixels = nullptr;
    String error;
    if (!Platform::readMNG(buffer.data(), buffer.size(), width, height, pixels, Platform::MNG_PIXELS_RGBA, &error))
    {
        logToSyslog("Particle bitmap not read: " + error);
        return false;
    }
    _bitmap.width = Int(width);
    _bitmap.height = Int(height);
    _bitmap.pixels = pixels;
    s_lastDecoder = eDecoder::Jng;
    return true;
}

void freePyroBitmapPixels(std::uint32_t* _pixels)
{
    if (s_lastDecoder == eDecoder::Tga)
        delete[] _pixels;
    else if (s_lastDecoder == eDecoder::Jng)
        Platform::freeData(_pixels);
    s_lastDecoder = eDecoder::None;
}
} // namespace Engine
