/*
 * Reads one index from the buffer's raw bytes, widening 16-bit indices to UINT; memcpy makes the
 * read valid at any alignment.
 */
#include "platform/d3d8/detail/MemoryBuffer.h"

#include <cstring>

namespace Platform::detail
{
UINT cMemoryIndexBuffer::indexAt(UINT _position) const
{
    const std::uint8_t* at = store().data() + std::size_t{_position} * indexSize();
    if (indexSize() == 4)
    {
        std::uint32_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    std::uint16_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}
} // namespace Platform::detail
