/*
 * Builds a texture's chain of levels in memory and lends out their texels through lock and unlock.
 * Each level carries its own lock state, so different levels can be locked at once, but one level
 * only once at a time. LockRect records the area and the read-only flag, and UnlockRect uses both
 * to tell a derived class what may have changed.
 */
#include "platform/d3d8/detail/MemoryTexture.h"

#include "platform/d3d8/detail/LockArea.h"

#include <algorithm>

namespace Platform::detail
{
cMemoryTexture::cMemoryTexture(iResourceOwner* _owner, UINT _width, UINT _height, UINT _levels, DWORD _usage,
                               D3DFORMAT _format, D3DPOOL _pool)
    : cDeviceResource(_owner, _pool), m_usage(_usage), m_format(_format)
{
    UINT width = _width;
    UINT height = _height;
    while (true)
    {
        sLevel level;
        level.width = width;
        level.height = height;
        level.texels.resize(std::size_t{width} * height * BYTES_PER_TEXEL);
        m_levels.push_back(std::move(level));
        // Tested after the push, so there is at least one level, and a _levels beyond 1 x 1 is cut
        // short. An 8 x 2 texture with _levels 0 gets 8 x 2, 4 x 1, 2 x 1 and 1 x 1.
        if ((width == 1 && height == 1) || (_levels != 0 && m_levels.size() == _levels))
            break;
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
    }
}

bool cMemoryTexture::isSupportedFormat(D3DFORMAT _format)
{
    return _format == D3DFMT_A8R8G8B8 || _format == D3DFMT_X8R8G8B8;
}

HRESULT cMemoryTexture::GetLevelDesc(UINT _level, D3DSURFACE_DESC* _desc)
{
    if (_desc == nullptr || _level >= m_levels.size())
        return D3DERR_INVALIDCALL;
    const sLevel& level = m_levels[_level];
    _desc->Format = m_format;
    _desc->Type = D3DRTYPE_SURFACE;
    _desc->Usage = m_usage;
    _desc->Pool = getPool();
    _desc->Size = level.width * level.height * BYTES_PER_TEXEL;
    _desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    _desc->Width = level.width;
    _desc->Height = level.height;
    return D3D_OK;
}

HRESULT cMemoryTexture::LockRect(UINT _level, D3DLOCKED_RECT* _locked, const RECT* _rect, DWORD _flags)
{
    if (_locked == nullptr)
        return D3DERR_INVALIDCALL;
    *_locked = D3DLOCKED_RECT{};
    if (isOrphan() || _level >= m_levels.size() || m_levels[_level].locked)
        return D3DERR_INVALIDCALL;
    sLevel& level = m_levels[_level];
    RECT rect;
    if (!findLockArea(_rect, level.width, level.height, rect))
        return D3DERR_INVALIDCALL;
    // Must come before data() is read below, since an override may bring the texels back into new
    // memory.
    onLocking(_level);
    level.locked = true;
    level.read_only = (_flags & D3DLOCK_READONLY) != 0;
    level.locked_rect = rect;
    _locked->Pitch = static_cast<int>(getPitch(_level));
    // In a level 8 texels wide the pitch is 32, so a rectangle at left 2, top 3 starts at byte 3 *
    // 32 + 2 * 4 = 104.
    _locked->pBits =
        level.texels.data() + std::size_t(rect.top) * getPitch(_level) + std::size_t(rect.left) * BYTES_PER_TEXEL;
    return D3D_OK;
}

HRESULT cMemoryTexture::UnlockRect(UINT _level)
{
    if (isOrphan() || _level >= m_levels.size() || !m_levels[_level].locked)
        return D3DERR_INVALIDCALL;
    sLevel& level = m_levels[_level];
    level.locked = false;
    if (!level.read_only)
        onUnlocked(_level, level.locked_rect);
    return D3D_OK;
}
} // namespace Platform::detail
