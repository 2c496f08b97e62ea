/*
 * Answers adapter queries by comparing a request with an sAdapterSupport, and vets the arguments
 * of device creation. A wrong adapter or device type gives D3DERR_INVALIDCALL, while a well-formed
 * request that is not supported gives D3DERR_NOTAVAILABLE.
 */
#include "platform/d3d8/detail/AdapterChecks.h"

namespace Platform::detail
{
namespace
{
bool isDefaultAdapter(UINT _adapter, D3DDEVTYPE _type)
{
    return _adapter == D3DADAPTER_DEFAULT && _type == D3DDEVTYPE_HAL;
}
} // namespace

HRESULT checkDeviceFormat(const sAdapterSupport& _support, UINT _adapter, D3DDEVTYPE _type, D3DFORMAT _adapter_format,
                          DWORD _usage, D3DRESOURCETYPE _resource, D3DFORMAT _check_format)
{
    if (!isDefaultAdapter(_adapter, _type))
        return D3DERR_INVALIDCALL;
    if (_adapter_format != _support.display_format)
        return D3DERR_NOTAVAILABLE;
    // Depth-stencil requests are settled here and never reach the colour test below; a listed
    // depth format is still refused for a texture.
    if ((_usage & D3DUSAGE_DEPTHSTENCIL) != 0)
        return _resource == D3DRTYPE_SURFACE && _support.depth_formats.count(_check_format) != 0 ? D3D_OK
                                                                                                 : D3DERR_NOTAVAILABLE;
    // Without the depth-stencil flag, neither the resource type nor the other usage bits affect
    // the answer.
    return _check_format == D3DFMT_A8R8G8B8 || _check_format == D3DFMT_X8R8G8B8 ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT checkMultiSampleType(const sAdapterSupport& _support, UINT _adapter, D3DDEVTYPE _type,
                             D3DMULTISAMPLE_TYPE _samples)
{
    if (!isDefaultAdapter(_adapter, _type))
        return D3DERR_INVALIDCALL;
    // With a maximum of 4, the values 0, 2, 3 and 4 pass while 1 and 5 fail; with a maximum of 0
    // only 0 passes.
    const bool accepted = _samples == D3DMULTISAMPLE_NONE ||
                          (_samples >= D3DMULTISAMPLE_2_SAMPLES && _samples <= _support.max_multisample);
    return accepted ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT checkDeviceRequest(UINT _adapter, D3DDEVTYPE _type, const D3DPRESENT_PARAMETERS* _parameters,
                           IDirect3DDevice8** _device)
{
    if (_device == nullptr)
        return D3DERR_INVALIDCALL;
    *_device = nullptr;
    if (!isDefaultAdapter(_adapter, _type) || _parameters == nullptr)
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}
} // namespace Platform::detail
