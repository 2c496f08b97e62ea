#pragma once
#include "platform/d3dx8/ImageFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

// One reader per file format, each given the whole file. Readers throw std::runtime_error.
namespace Platform::detail
{
bool isPng(const std::uint8_t* _data, std::size_t _size);
bool isJpeg(const std::uint8_t* _data, std::size_t _size);
bool isBmp(const std::uint8_t* _data, std::size_t _size);
bool isDds(const std::uint8_t* _data, std::size_t _size);

/// A JPEG file, its header read (size checked), decoded on demand into rows the caller provides (a locked
/// texture's, say): 4 bytes a pixel, blue, green, red, alpha 255. Throws std::runtime_error naming the fault.
/// The file's bytes must outlive it.
class cJpegDecoder
{
public:
    cJpegDecoder(const std::uint8_t* _data, std::size_t _size);
    ~cJpegDecoder();
    cJpegDecoder(const cJpegDecoder&) = delete;
    cJpegDecoder& operator=(const cJpegDecoder&) = delete;

    UINT width() const;
    UINT height() const;
    /// Every pixel of the image, row y at _rows + y x _pitch; once only.
    void decodeInto(std::uint8_t* _rows, std::size_t _pitch);

private:
    struct sState;
    [[noreturn]] static void fail(const std::string& _what);
    std::unique_ptr<sState> m_state;
};

sImageFile readPng(const std::uint8_t* _data, std::size_t _size);
sImageFile readJpeg(const std::uint8_t* _data, std::size_t _size);
sImageFile readBmp(const std::uint8_t* _data, std::size_t _size);
sImageFile readTga(const std::uint8_t* _data, std::size_t _size);
sImageFile readDds(const std::uint8_t* _data, std::size_t _size);

/// Refuses a size of 0 or above MAX_IMAGE_SIDE, naming the format.
void checkImageSize(const char* _format, std::uint64_t _width, std::uint64_t _height);
/// The channel stored under _mask in _value, scaled to 8 bits; 255 when the mask is empty.
std::uint8_t maskedChannel(std::uint32_t _value, std::uint32_t _mask);
/// An image of that size with every pixel zero.
sImageFile makeImage(D3DXIMAGE_FILEFORMAT _format, UINT _width, UINT _height);

/// Little-endian reads over a byte range that refuse to pass its end.
class cByteReader
{
public:
    cByteReader(const char* _format, const std::uint8_t* _data, std::size_t _size)
        : m_format(_format), m_data(_data), m_size(_size)
    {
    }

    std::uint8_t u8() { return *take(1); }
    std::uint16_t u16()
    {
        const std::uint8_t* b = take(2);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::uint32_t u32()
    {
        const std::uint8_t* b = take(4);
        return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
               (std::uint32_t{b[3]} << 24);
    }
    /// _count bytes from the position, which moves past them.
    const std::uint8_t* take(std::size_t _count)
    {
        if (_count > m_size - m_position)
            fail("the file ends early");
        const std::uint8_t* at = m_data + m_position;
        m_position += _count;
        return at;
    }
    void seek(std::size_t _position)
    {
        if (_position > m_size)
            fail("an offset points past the end of the file");
        m_position = _position;
    }
    std::size_t position() const { return m_position; }
    std::size_t remaining() const { return m_size - m_position; }
    [[noreturn]] void fail(const std::string& _what) const
    {
        throw std::runtime_error(std::string(m_format) + " image: " + _what);
    }

private:
    const char* m_format;
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};
} // namespace Platform::detail
