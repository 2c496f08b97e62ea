#pragma once
#include "platform/d3d8/Device.h"
#include "platform/d3d8/recording/RecordingDevice.h"
#include "platform/d3d8/recording/RecordingDirect3D.h"

#include <memory>

namespace TestSupport
{
/// A windowed X8R8G8B8 recording device of the given back-buffer size with software vertex processing,
/// as the engine creates its device; null when _d3d refuses it.
inline std::unique_ptr<Platform::cRecordingDevice> makeRecordingDevice(Platform::cRecordingDirect3D& _d3d,
                                                                       Platform::UINT _width, Platform::UINT _height)
{
    using namespace Platform;
    D3DPRESENT_PARAMETERS parameters;
    parameters.BackBufferWidth = _width;
    parameters.BackBufferHeight = _height;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.Windowed = true;
    IDirect3DDevice8* device = nullptr;
    if (_d3d.CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                          &parameters, &device) != D3D_OK)
        return nullptr;
    return std::unique_ptr<cRecordingDevice>(static_cast<cRecordingDevice*>(device));
}
} // namespace TestSupport
