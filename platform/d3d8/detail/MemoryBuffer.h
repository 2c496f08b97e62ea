/*
 * Keeps a vertex or index buffer's bytes together with the description it was made from. Lock and
 * Unlock first check that the device is still there, then pass the call to the byte store and
 * return its result. The final classes add the destructor that reports to the owner, and the index
 * buffer also derives its element size and count from the description.
 */
#pragma once
#include "platform/d3d8/Device.h"
#include "platform/d3d8/detail/ByteStore.h"
#include "platform/d3d8/detail/ResourceOwner.h"

namespace Platform::detail
{
/// A vertex or index buffer in system memory, shared by both backends (OpenGL draws it as a client array).
template <class tInterface, class tDesc> class cMemoryBuffer : public tInterface, public cDeviceResource
{
public:
    cMemoryBuffer(iResourceOwner* _owner, const tDesc& _desc)
        : cDeviceResource(_owner, _desc.Pool), m_desc(_desc), m_store(_desc.Size)
    {
    }

    HRESULT Lock(UINT _offset, UINT _size, std::uint8_t** _data, DWORD) override
    {
        if (isOrphan())
        {
            // An orphan's caller gets a null pointer as well as the error, so no stale address
            // stays in its variable.
            if (_data != nullptr)
                *_data = nullptr;
            return D3DERR_INVALIDCALL;
        }
        return m_store.lock(_offset, _size, _data);
    }
    HRESULT Unlock() override { return isOrphan() ? D3DERR_INVALIDCALL : m_store.unlock(); }
    HRESULT GetDesc(tDesc* _desc) override
    {
        if (_desc == nullptr)
            return D3DERR_INVALIDCALL;
        *_desc = m_desc;
        return D3D_OK;
    }

    const tDesc& desc() const { return m_desc; }
    const cByteStore& store() const { return m_store; }

private:
    tDesc m_desc;
    cByteStore m_store;
};

class cMemoryVertexBuffer final : public cMemoryBuffer<IDirect3DVertexBuffer8, D3DVERTEXBUFFER_DESC>
{
public:
    using cMemoryBuffer::cMemoryBuffer;
    ~cMemoryVertexBuffer() override { leaveOwner(); }
};

class cMemoryIndexBuffer final : public cMemoryBuffer<IDirect3DIndexBuffer8, D3DINDEXBUFFER_DESC>
{
public:
    using cMemoryBuffer::cMemoryBuffer;
    ~cMemoryIndexBuffer() override { leaveOwner(); }

    UINT indexSize() const { return desc().Format == D3DFMT_INDEX32 ? 4 : 2; }
    // The division rounds down, so a trailing partial index is not counted: 7 bytes of 16-bit
    // indices give 3.
    UINT indexCount() const { return store().size() / indexSize(); }
    /// Index _position of the buffer; the caller checks _position against indexCount().
    UINT indexAt(UINT _position) const;
};
} // namespace Platform::detail
