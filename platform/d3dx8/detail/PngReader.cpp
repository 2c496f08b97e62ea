#include "platform/d3dx8/detail/ImageReaders.h"

#include "platform/mng/DeclaredSize.h"

#include <png.h>

#include <cstring>

namespace Platform::detail
{
bool isPng(const std::uint8_t* _data, std::size_t _size)
{
    return _size >= 8 && png_sig_cmp(_data, 0, 8) == 0;
}

sImageFile readPng(const std::uint8_t* _data, std::size_t _size)
{
    // libpng's simplified reader converts every colour type and bit depth and reports errors as text.
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, _data, _size) == 0)
        throw std::runtime_error(std::string("PNG image: ") + png.message);
    try
    {
        checkImageSize("PNG", png.width, png.height);
        // Refuse before allocating when the image data could not be inflated to the declared size.
        if (const std::string unfillable = checkDeclaredSize(_data, _size); !unfillable.empty())
            throw std::runtime_error("PNG image: " + unfillable);
    }
    catch (...)
    {
        png_image_free(&png);
        throw;
    }
    const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.format = PNG_FORMAT_BGRA;
    sImageFile image = makeImage(D3DXIFF_PNG, png.width, png.height);
    image.has_alpha = alpha;
    if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0)
    {
        const std::string message = png.message;
        png_image_free(&png);
        throw std::runtime_error("PNG image: " + message);
    }
    return image;
}
} // namespace Platform::detail
