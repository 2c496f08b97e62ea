#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The JNG/PNG/MNG decoder the texture and particle loaders call, over libmng.
namespace Platform
{
/// Byte orders of readMNG's pixels (the flags argument).
constexpr unsigned long MNG_PIXELS_RGBA = 0x1000; // red, green, blue, alpha
constexpr unsigned long MNG_PIXELS_BGRA = 0x1001; // blue, green, red, alpha: an A8R8G8B8 texture's texels

/// Memory that readMNG decodes into, provided by the caller (a locked texture's rows, say).
class iMngCanvas
{
public:
    /// Rows for a _width x _height image, asked for once, before any pixel is written: returns the top row,
    /// each next row _pitch bytes further on (at least _width x 4). Null refuses the image.
    virtual std::uint8_t* getRows(unsigned long _width, unsigned long _height, std::size_t& _pitch) = 0;

protected:
    ~iMngCanvas() = default;
};

/// Decodes the first frame of the JNG (with or without alpha), PNG or MNG image in the _size bytes at
/// _data into the rows _canvas gives: each row's first width x 4 bytes are cleared to transparent black,
/// then drawn (each pixel's bytes in the order _flags names); the rest of the memory is not touched. On
/// success: true and the image's size. On failure: false, and the reason in *_error when given; the
/// rows, when given, may hold part of the picture. Sizes and reads are limited as below.
bool readMNG(const void* _data, std::size_t _size, unsigned long& _width, unsigned long& _height,
             iMngCanvas& _canvas, unsigned long _flags, std::string* _error = nullptr);

/// Decodes the first frame of the JNG (with or without alpha), PNG or MNG image in the _size bytes at
/// _data. On success: true, the image's size, and _pixels pointing at width x height 32-bit pixels (rows
/// from the top, each pixel's bytes in the order _flags names) that the caller frees with freeData. On
/// failure: false, _pixels null, and the reason in *_error when given. Images wider or taller than 8192
/// pixels are refused; nothing is read outside the _size bytes.
bool readMNG(const void* _data, std::size_t _size, unsigned long& _width, unsigned long& _height,
             std::uint32_t*& _pixels, unsigned long _flags, std::string* _error = nullptr);

/// Frees pixels from readMNG and sets the pointer to null; null is ignored.
void freeData(std::uint32_t*& _pixels);
} // namespace Platform
