#pragma once
#include "platform/d3d8/Device.h"

namespace Platform::gl
{
/// The OpenGL backend's adapter: the desktop as SDL sees it, and devices on the SDL window of an HWND.
/// Depth and stencil come from the window's own OpenGL surface, so D3DFMT_D24S8 and D3DFMT_D16 are
/// offered and D3DFMT_D15S1 is not; multisampling is not offered (the window's surface is fixed when the
/// window is made).
class cGlDirect3D final : public IDirect3D8
{
public:
    HRESULT GetAdapterDisplayMode(UINT _adapter, D3DDISPLAYMODE* _mode) override;
    HRESULT CheckDeviceFormat(UINT _adapter, D3DDEVTYPE _type, D3DFORMAT _adapter_format, DWORD _usage,
                              D3DRESOURCETYPE _resource, D3DFORMAT _check_format) override;
    HRESULT CheckDeviceMultiSampleType(UINT _adapter, D3DDEVTYPE _type, D3DFORMAT _format, bool _windowed,
                                       D3DMULTISAMPLE_TYPE _samples) override;
    HRESULT CreateDevice(UINT _adapter, D3DDEVTYPE _type, HWND _focus, DWORD _behaviour,
                         D3DPRESENT_PARAMETERS* _parameters, IDirect3DDevice8** _device) override;
};
} // namespace Platform::gl
