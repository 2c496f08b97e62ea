/*
 * Answers questions about the adapter and creates devices for it. The format and multisample
 * checks hand a fixed description of the adapter to shared helpers, while the display mode comes
 * from SDL. CreateDevice validates the request, finds the SDL window behind the HWND and lets
 * cGlDevice build itself on that window.
 */
#include "platform/d3d8/gl/GlDirect3D.h"

#include "platform/d3d8/detail/AdapterChecks.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "platform/win/detail/SdlAccess.h"

#include <SDL.h>

#include <algorithm>

namespace Platform::gl
{
HRESULT cGlDirect3D::GetAdapterDisplayMode(UINT _adapter, D3DDISPLAYMODE* _mode)
{
    if (_adapter != D3DADAPTER_DEFAULT || _mode == nullptr)
        return D3DERR_INVALIDCALL;
    SDL_DisplayMode desktop;
    if (!detail::initSdlVideo() || SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        return D3DERR_NOTAVAILABLE;
    _mode->Width = static_cast<UINT>(desktop.w);
    _mode->Height = static_cast<UINT>(desktop.h);
    _mode->RefreshRate = static_cast<UINT>(desktop.refresh_rate);
    // Reported whatever the desktop's real depth is, and the same format that the support
    // description below names.
    _mode->Format = D3DFMT_X8R8G8B8;
    return D3D_OK;
}

namespace
{
const Platform::detail::sAdapterSupport support{D3DFMT_X8R8G8B8, {D3DFMT_D24S8, D3DFMT_D16}, D3DMULTISAMPLE_NONE};
}

HRESULT cGlDirect3D::CheckDeviceFormat(UINT _adapter, D3DDEVTYPE _type, D3DFORMAT _adapter_format, DWORD _usage,
                                       D3DRESOURCETYPE _resource, D3DFORMAT _check_format)
{
    return Platform::detail::checkDeviceFormat(support, _adapter, _type, _adapter_format, _usage, _resource,
                                               _check_format);
}

HRESULT cGlDirect3D::CheckDeviceMultiSampleType(UINT _adapter, D3DDEVTYPE _type, D3DFORMAT, bool,
                                                D3DMULTISAMPLE_TYPE _samples)
{
    // The samples are the drawing surface's, chosen when the window was made (setSurfaceSamples): any
    // level up to those the last window got.
    Platform::detail::sAdapterSupport surface = support;
    // The enumerators equal their sample counts and end at 16, so a surface with 4 samples gives
    // D3DMULTISAMPLE_4_SAMPLES.
    surface.max_multisample = D3DMULTISAMPLE_TYPE(std::min(detail::madeSurfaceSamples(), 16u));
    return Platform::detail::checkMultiSampleType(surface, _adapter, _type, _samples);
}

HRESULT cGlDirect3D::CreateDevice(UINT _adapter, D3DDEVTYPE _type, HWND _focus, DWORD,
                                  D3DPRESENT_PARAMETERS* _parameters, IDirect3DDevice8** _device)
{
    const HRESULT checked = Platform::detail::checkDeviceRequest(_adapter, _type, _parameters, _device);
    if (FAILED(checked))
        return checked;
    // The focus window stands in when no device window is named.
    const HWND hwnd = _parameters->hDeviceWindow != nullptr ? _parameters->hDeviceWindow : _focus;
    SDL_Window* window = detail::getSdlWindow(hwnd);
    if (window == nullptr)
        return D3DERR_INVALIDCALL;
    // The resolved window goes into a copy, so the caller's structure keeps the value it came
    // with.
    D3DPRESENT_PARAMETERS parameters = *_parameters;
    parameters.hDeviceWindow = hwnd;
    std::unique_ptr<cGlDevice> device = cGlDevice::create(window, parameters);
    if (device == nullptr)
        return D3DERR_NOTAVAILABLE;
    *_device = device.release();
    // The device left its unique_ptr above, so the caller now owns it.
    return D3D_OK;
}
} // namespace Platform::gl
