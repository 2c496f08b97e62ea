/*
 * Gives access to the back buffer through a private copy: LockRect fills m_copy and points the
 * caller into it, and UnlockRect drops it. One lock can be held at a time, and an orphaned surface
 * refuses new locks and descriptions.
 */
#include "platform/d3d8/detail/BackBufferSurface.h"

#include "platform/d3d8/detail/LockArea.h"

namespace Platform::detail
{
HRESULT cBackBufferSurface::GetDesc(D3DSURFACE_DESC* _desc)
{
    if (_desc == nullptr || isOrphan())
        return D3DERR_INVALIDCALL;
    const D3DPRESENT_PARAMETERS& parameters = m_device->parameters();
    *_desc = D3DSURFACE_DESC{};
    _desc->Format = D3DFMT_X8R8G8B8;
    _desc->Type = D3DRTYPE_SURFACE;
    _desc->Usage = D3DUSAGE_RENDERTARGET;
    _desc->Pool = D3DPOOL_DEFAULT;
    _desc->Width = parameters.BackBufferWidth;
    _desc->Height = parameters.BackBufferHeight;
    _desc->Size = _desc->Width * _desc->Height * 4;
    return D3D_OK;
}

HRESULT cBackBufferSurface::LockRect(D3DLOCKED_RECT* _locked, const RECT* _rect, DWORD)
{
    if (_locked == nullptr)
        return D3DERR_INVALIDCALL;
    *_locked = D3DLOCKED_RECT{};
    if (isOrphan() || m_locked)
        return D3DERR_INVALIDCALL;
    // Read into a local first, so a refused rectangle or an empty image leaves the surface
    // unlocked and m_copy untouched.
    sBackBufferImage copy = m_device->readBackBuffer();
    RECT rect;
    if (!findLockArea(_rect, copy.width, copy.height, rect))
        return D3DERR_INVALIDCALL;
    if (copy.pixels.empty())
        return D3DERR_INVALIDCALL;
    m_copy = std::move(copy);
    m_locked = true;
    _locked->Pitch = static_cast<int>(m_copy.width * 4);
    // Rows are packed at four bytes a pixel: width 640, top 2 and left 10 give (2 * 640 + 10) * 4
    // = 5160 bytes.
    _locked->pBits = m_copy.pixels.data() + (std::size_t(rect.top) * m_copy.width + std::size_t(rect.left)) * 4;
    return D3D_OK;
}

HRESULT cBackBufferSurface::UnlockRect()
{
    if (!m_locked)
        return D3DERR_INVALIDCALL;
    m_locked = false;
    m_copy = sBackBufferImage{};
    return D3D_OK;
}
} // namespace Platform::detail
