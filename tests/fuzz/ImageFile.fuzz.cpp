// Feeds arbitrary bytes to the image file readers (PNG, JPEG, BMP, TGA, DDS, chosen by content) and checks
// that a decoded image is as large as it says.
#include "platform/d3dx8/ImageFile.h"
#include "tests/fuzz/Grow.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string grown; // a recipe for a large input (Grow.h)
    if (FuzzSupport::grow(data, size, grown))
    {
        data = reinterpret_cast<const std::uint8_t*>(grown.data());
        size = grown.size();
    }
    try
    {
        const Platform::sImageFile image = Platform::readImageFile(data, size);
        if (image.width == 0 || image.height == 0 || image.width > Platform::MAX_IMAGE_SIDE ||
            image.height > Platform::MAX_IMAGE_SIDE ||
            image.pixels.size() != std::size_t{image.width} * image.height * 4)
            std::abort();
    }
    catch (const std::runtime_error&)
    {
        return 0; // refused with a message
    }
    return 0;
}
