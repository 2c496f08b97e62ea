#pragma once
#include "platform/d3d8/Results.h"
#include "platform/win/Types.h"

#include <cstdint>
#include <vector>

namespace Platform::detail
{
/// The bytes of a vertex or index buffer with Direct3D's lock rules. Both backends keep buffers in
/// system memory (OpenGL draws them as client arrays).
class cByteStore
{
public:
    explicit cByteStore(UINT _length) : m_bytes(_length) {}

    /// _size 0 locks from _offset to the end; a range past the end is refused.
    HRESULT lock(UINT _offset, UINT _size, std::uint8_t** _data);
    HRESULT unlock();

    bool isLocked() const { return m_locks > 0; }
    UINT size() const { return static_cast<UINT>(m_bytes.size()); }
    const std::uint8_t* data() const { return m_bytes.data(); }

private:
    std::vector<std::uint8_t> m_bytes;
    UINT m_locks = 0; // Direct3D lets a buffer be locked again before it is unlocked
};
} // namespace Platform::detail
