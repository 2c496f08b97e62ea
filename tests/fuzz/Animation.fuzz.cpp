// Feeds arbitrary bytes to the animation loader as a whole file, then poses what it built at a few
// times, with key cursors left from another animation among them.
#include "engine/base/Trace.h"
#include "engine/graphics/Animation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<Engine::cAnimation> animation;
    try
    {
        animation = std::make_unique<Engine::cAnimation>("fuzz.anim", reinterpret_cast<const char*>(data), size);
    }
    catch (const Engine::cString&)
    {
        return 0;
    }
    const std::size_t bones = animation->m_bones.size();
    if (bones * 12 > size || animation->m_matrices.size() != bones)
        std::abort();
    const std::vector<Engine::Matrix4> bind(bones % 3 == 0 ? bones : bones / 2, Engine::Matrix4::identity());
    std::vector<Engine::UInt> hints(bones, 0);
    for (std::size_t i = 0; i < bones; i += 2)
        hints[i] = 7; // a cursor from another animation
    const Engine::Float length = animation->getLength();
    for (Engine::Float time : {0.0f, length * 0.5f, length, -length * 0.25f, length * 3.5f, length * 0.5f})
        animation->setTime(time, &bind, hints.data());
    if (!(animation->m_time >= 0.0f && animation->m_time < length))
        std::abort();
    return 0;
}
