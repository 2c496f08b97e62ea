#pragma once
#include "platform/d3d8/Device.h"

#include <set>

// The answers both adapters give from what they support.
namespace Platform::detail
{
struct sAdapterSupport
{
    D3DFORMAT display_format = D3DFMT_X8R8G8B8;
    std::set<D3DFORMAT> depth_formats;                         // usable as depth-stencil
    D3DMULTISAMPLE_TYPE max_multisample = D3DMULTISAMPLE_NONE; // 2 up to this many samples
};

HRESULT checkDeviceFormat(const sAdapterSupport& _support, UINT _adapter, D3DDEVTYPE _type, D3DFORMAT _adapter_format,
                          DWORD _usage, D3DRESOURCETYPE _resource, D3DFORMAT _check_format);
HRESULT checkMultiSampleType(const sAdapterSupport& _support, UINT _adapter, D3DDEVTYPE _type,
                             D3DMULTISAMPLE_TYPE _samples);
/// The checks CreateDevice makes before a backend is asked: D3D_OK or the failure to return. Clears *_device.
HRESULT checkDeviceRequest(UINT _adapter, D3DDEVTYPE _type, const D3DPRESENT_PARAMETERS* _parameters,
                           IDirect3DDevice8** _device);
} // namespace Platform::detail
