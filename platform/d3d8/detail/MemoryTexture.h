#pragma once
#include "platform/d3d8/Device.h"
#include "platform/d3d8/detail/ResourceOwner.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace Platform::detail
{
/// Zeroed memory from calloc, which takes large blocks from fresh pages that are zero already instead of
/// clearing them once more; elements made without a value are left as calloc gave them.
template <class T> struct sZeroedAllocator
{
    using value_type = T;
    sZeroedAllocator() = default;
    template <class U> sZeroedAllocator(const sZeroedAllocator<U>&) noexcept {}
    T* allocate(std::size_t _count)
    {
        void* memory = std::calloc(_count, sizeof(T));
        if (memory == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* _memory, std::size_t) noexcept { std::free(_memory); }
    template <class U> void construct(U*) noexcept {}
    template <class U, class... A> void construct(U* _at, A&&... _args) { ::new (_at) U(std::forward<A>(_args)...); }
    template <class U> bool operator==(const sZeroedAllocator<U>&) const noexcept { return true; }
};

/// A texture whose levels live in system memory, 4 bytes per texel (A8R8G8B8 or X8R8G8B8), each level
/// half the size of the one before. The OpenGL backend derives from it to send unlocked texels on.
class cMemoryTexture : public IDirect3DTexture8, public cDeviceResource
{
public:
    /// _levels 0 makes every level down to 1 x 1. The caller checks the sizes and the format.
    cMemoryTexture(iResourceOwner* _owner, UINT _width, UINT _height, UINT _levels, DWORD _usage, D3DFORMAT _format,
                   D3DPOOL _pool);
    ~cMemoryTexture() override { leaveOwner(); }

    DWORD GetLevelCount() override { return static_cast<DWORD>(m_levels.size()); }
    HRESULT GetLevelDesc(UINT _level, D3DSURFACE_DESC* _desc) override;
    HRESULT LockRect(UINT _level, D3DLOCKED_RECT* _locked, const RECT* _rect, DWORD _flags) override;
    HRESULT UnlockRect(UINT _level) override;

    static constexpr UINT BYTES_PER_TEXEL = 4;
    static bool isSupportedFormat(D3DFORMAT _format);

    struct sLevel
    {
        UINT width = 0;
        UINT height = 0;
        // Rows top to bottom, width x 4 bytes each; a new texture's are zero.
        std::vector<std::uint8_t, sZeroedAllocator<std::uint8_t>> texels;
        bool locked = false;
        bool read_only = false;
        RECT locked_rect;
    };
    const sLevel& level(UINT _level) const { return m_levels[_level]; }
    D3DFORMAT getFormat() const { return m_format; }
    UINT getPitch(UINT _level) const { return m_levels[_level].width * BYTES_PER_TEXEL; }

protected:
    /// The texels of _rect of _level may have changed.
    virtual void onUnlocked(UINT /*_level*/, const RECT& /*_rect*/) {}
    /// _level is about to be handed out: a backend that let its texels go brings them back here.
    virtual void onLocking(UINT /*_level*/) {}
    std::vector<sLevel>& levels() { return m_levels; }

private:
    std::vector<sLevel> m_levels;
    DWORD m_usage;
    D3DFORMAT m_format;
};
} // namespace Platform::detail
