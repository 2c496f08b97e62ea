/*
 * Hands out pointers into one byte array and counts nested locks, so each successful lock needs
 * its own unlock.
 */
#include "platform/d3d8/detail/ByteStore.h"

namespace Platform::detail
{
HRESULT cByteStore::lock(UINT _offset, UINT _size, std::uint8_t** _data)
{
    if (_data == nullptr)
        return D3DERR_INVALIDCALL;
    *_data = nullptr;
    // Summed in 64 bits so a large _offset plus _size cannot wrap round and pass the range test.
    const std::uint64_t end = std::uint64_t{_offset} + (_size == 0 ? 0 : _size);
    if (_offset > m_bytes.size() || end > m_bytes.size())
        return D3DERR_INVALIDCALL;
    ++m_locks;
    *_data = m_bytes.data() + _offset;
    return D3D_OK;
}

HRESULT cByteStore::unlock()
{
    if (m_locks == 0)
        return D3DERR_INVALIDCALL;
    --m_locks;
    return D3D_OK;
}
} // namespace Platform::detail
