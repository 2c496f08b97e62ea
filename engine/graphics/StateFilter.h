#pragma once
#include "engine/base/Types.h"

#include "platform/d3d8/Device.h"

namespace Engine
{
/// Sets a render or texture-stage state only when the device holds another value, so that a frame
/// of many chunks with the same states costs no redundant device calls.
class cStateFilter
{
public:
    explicit cStateFilter(Platform::IDirect3DDevice8* _device) : m_device(_device) {}

    void setDevice(Platform::IDirect3DDevice8* _device) { m_device = _device; }
    void setRenderState(Platform::D3DRENDERSTATETYPE _state, Platform::DWORD _value);
    void setTextureStageState(Platform::DWORD _stage, Platform::D3DTEXTURESTAGESTATETYPE _type, Platform::DWORD _value);

private:
    Platform::IDirect3DDevice8* m_device;
};
} // namespace Engine
