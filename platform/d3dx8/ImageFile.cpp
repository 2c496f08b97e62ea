/*
 * Picks the decoder for an image file held in memory by looking at its bytes, and provides the
 * size check, channel scaling and blank image that decoders can share.
 */
#include "platform/d3dx8/ImageFile.h"

#include "platform/d3dx8/detail/ImageReaders.h"

#include <bit>

namespace Platform
{
namespace detail
{
// Takes 64-bit sizes, so a huge value is compared as it is and not cut down to a small one first.
void checkImageSize(const char* _format, std::uint64_t _width, std::uint64_t _height)
{
    if (_width == 0 || _height == 0 || _width > MAX_IMAGE_SIDE || _height > MAX_IMAGE_SIDE)
        throw std::runtime_error(std::string(_format) + " image: size " + std::to_string(_width) + " x " +
                                 std::to_string(_height) + " is outside 1 to " + std::to_string(MAX_IMAGE_SIDE));
}

// Extracts the channel under a mask of adjacent bits and scales it to 0..255; an empty mask gives
// 255, which reads as opaque for alpha.
std::uint8_t maskedChannel(std::uint32_t _value, std::uint32_t _mask)
{
    if (_mask == 0)
        return 0xFF;
    const int shift = std::countr_zero(_mask);
    const int bits = std::popcount(_mask >> shift);
    const std::uint32_t raw = (_value & _mask) >> shift;
    if (bits >= 8)
        return static_cast<std::uint8_t>(raw >> (bits - 8));
    const std::uint32_t top = (1u << bits) - 1;
    // Rounds to nearest: 16 in five bits gives (16 * 255 + 15) / 31 = 132.
    return static_cast<std::uint8_t>((raw * 255 + top / 2) / top);
}

sImageFile makeImage(D3DXIMAGE_FILEFORMAT _format, UINT _width, UINT _height)
{
    sImageFile image;
    image.format = _format;
    image.width = _width;
    image.height = _height;
    image.pixels.assign(std::size_t{_width} * _height * 4, 0);
    return image;
}
} // namespace detail

// The first check that accepts the bytes decides. If its reader then throws, no other format is
// tried.
sImageFile readImageFile(const void* _data, std::size_t _size)
{
    const auto* data = static_cast<const std::uint8_t*>(_data);
    if (data == nullptr || _size == 0)
        throw std::runtime_error("image: no data");
    if (detail::isPng(data, _size))
        return detail::readPng(data, _size);
    if (detail::isJpeg(data, _size))
        return detail::readJpeg(data, _size);
    if (detail::isBmp(data, _size))
        return detail::readBmp(data, _size);
    if (detail::isDds(data, _size))
        return detail::readDds(data, _size);
    return detail::readTga(data, _size);
}
} // namespace Platform
