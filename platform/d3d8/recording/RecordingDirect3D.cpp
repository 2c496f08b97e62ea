/*
 * Answers capability questions from an editable setup and makes the recording devices. The setup
 * sits in a block held jointly with each device, so fault counts set through the adapter reach
 * devices already made. A new device registers itself in that block, which is how getDevice finds
 * it.
 */
#include "platform/d3d8/recording/RecordingDirect3D.h"

#include "platform/d3d8/detail/AdapterChecks.h"
#include "platform/d3d8/recording/RecordingDevice.h"

namespace Platform
{
cRecordingDirect3D::cRecordingDirect3D() : m_shared(std::make_shared<recording::sShared>()) {}

HRESULT cRecordingDirect3D::GetAdapterDisplayMode(UINT _adapter, D3DDISPLAYMODE* _mode)
{
    if (_adapter != D3DADAPTER_DEFAULT || _mode == nullptr)
        return D3DERR_INVALIDCALL;
    *_mode = setup().display_mode;
    return D3D_OK;
}

namespace
{
// Built anew for each check, so a change to the setup shows in the next answer.
detail::sAdapterSupport supportOf(const sRecordingSetup& _setup)
{
    return {_setup.display_mode.Format, _setup.depth_formats, _setup.max_multisample};
}
} // namespace

HRESULT cRecordingDirect3D::CheckDeviceFormat(UINT _adapter, D3DDEVTYPE _type, D3DFORMAT _adapter_format, DWORD _usage,
                                              D3DRESOURCETYPE _resource, D3DFORMAT _check_format)
{
    return detail::checkDeviceFormat(supportOf(setup()), _adapter, _type, _adapter_format, _usage, _resource,
                                     _check_format);
}

HRESULT cRecordingDirect3D::CheckDeviceMultiSampleType(UINT _adapter, D3DDEVTYPE _type, D3DFORMAT, bool,
                                                       D3DMULTISAMPLE_TYPE _samples)
{
    // The format and the windowed flag play no part in the answer.
    return detail::checkMultiSampleType(supportOf(setup()), _adapter, _type, _samples);
}

HRESULT cRecordingDirect3D::CreateDevice(UINT _adapter, D3DDEVTYPE _type, HWND, DWORD,
                                         D3DPRESENT_PARAMETERS* _parameters, IDirect3DDevice8** _device)
{
    // A bad request gets its own error even when the setup also orders a failure. A success code
    // in create_device_result has no effect: the answer is then D3D_OK. The device is handed over
    // as a raw pointer, and the adapter keeps no ownership of it.
    const HRESULT checked = detail::checkDeviceRequest(_adapter, _type, _parameters, _device);
    if (FAILED(checked))
        return checked;
    if (FAILED(setup().create_device_result))
        return setup().create_device_result;
    *_device = std::make_unique<cRecordingDevice>(m_shared, *_parameters).release();
    return D3D_OK;
}
} // namespace Platform
