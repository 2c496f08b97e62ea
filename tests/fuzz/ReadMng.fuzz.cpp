// Feeds arbitrary bytes to readMNG (JNG, PNG and MNG through libmng) in both pixel orders; a decoded image
// must come with its pixels and a size within the limit, a refusal with a reason and no pixels.
#include "platform/mng/Mng.h"
#include "tests/fuzz/Grow.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string grown; // a recipe for a large input (Grow.h)
    if (FuzzSupport::grow(data, size, grown))
    {
        data = reinterpret_cast<const std::uint8_t*>(grown.data());
        size = grown.size();
    }
    for (unsigned long flags : {Platform::MNG_PIXELS_BGRA, Platform::MNG_PIXELS_RGBA})
    {
        unsigned long width = 0, height = 0;
        std::uint32_t* pixels = nullptr;
        std::string error;
        const bool ok = Platform::readMNG(data, size, width, height, pixels, flags, &error);
        if (ok != (pixels != nullptr) || (!ok && error.empty()) || (ok && (width > 8192 || height > 8192)))
            std::abort();
        if (ok)
        {
            // Touch the last pixel: the buffer must hold width x height of them.
            std::uint32_t last = 0;
            std::memcpy(&last, pixels + (width * height - 1), sizeof last);
            (void)last;
        }
        Platform::freeData(pixels);
    }
    return 0;
}
