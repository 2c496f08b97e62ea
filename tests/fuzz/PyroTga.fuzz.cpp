// Feeds arbitrary bytes to the particle bitmap loader's TGA decoder. An accepted image must have the
// size its header gives, with every pixel written.
#include "engine/graphics/PyroBitmapLoader.h"
#include "tests/fuzz/Grow.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string grown; // a recipe for a large input (Grow.h)
    if (FuzzSupport::grow(data, size, grown))
    {
        data = reinterpret_cast<const std::uint8_t*>(grown.data());
        size = grown.size();
    }
    Platform::sPyroBitmap bitmap;
    Engine::Bool is_tga = false;
    if (!Engine::decodePyroTga(data, size, bitmap, is_tga))
    {
        if (bitmap.pixels != nullptr)
            std::abort();
        return 0;
    }
    if (!is_tga || bitmap.width <= 0 || bitmap.height <= 0 || bitmap.pixels == nullptr)
        std::abort();
    // Reading every pixel lets the sanitizers see an unwritten or short buffer.
    std::uint32_t sum = 0;
    for (long i = 0; i < long(bitmap.width) * bitmap.height; ++i)
        sum += bitmap.pixels[i];
    delete[] bitmap.pixels;
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
