// Feeds arbitrary bytes to the PVRTC decoder as a whole PVR file; a decoded image must be as large as it
// says, anything else is refused with a message.
#include "engine/graphics/PvrDecoder.h"

#include "engine/base/Trace.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Engine::ULong width = 0, height = 0;
    std::vector<Engine::Byte> pixels;
    try
    {
        if (Engine::decodePVRTC(data, size, width, height, pixels) && pixels.size() != width * height * 4)
            std::abort();
    }
    catch (const Engine::cString&)
    {
        return 0;
    }
    return 0;
}
