#include "platform/d3d8/detail/DeviceBase.h"


// The light calls. Direct3D keeps any number of lights by index; a light enabled before it was ever set
// is a white directional light along +z.

namespace Platform::detail
{
namespace
{
D3DLIGHT8 defaultLight()
{
    D3DLIGHT8 light;
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    light.Direction = {0.0f, 0.0f, 1.0f};
    return light;
}

bool isValidLight(const D3DLIGHT8& _light)
{
    switch (_light.Type)
    {
    case D3DLIGHT_POINT:
        return _light.Range >= 0.0f;
    case D3DLIGHT_SPOT:
        return _light.Range >= 0.0f && _light.Theta >= 0.0f && _light.Phi >= _light.Theta;
    case D3DLIGHT_DIRECTIONAL:
        // A directional light needs a direction to shine along.
        return _light.Direction.x != 0.0f || _light.Direction.y != 0.0f || _light.Direction.z != 0.0f;
    }
    return false;
}
} // namespace

HRESULT cDeviceBase::SetLight(DWORD _index, const D3DLIGHT8* _light)
{
    if (_light == nullptr || !isValidLight(*_light))
        return D3DERR_INVALIDCALL;
    m_state.lights[_index].light = *_light;
    return D3D_OK;
}

HRESULT cDeviceBase::GetLight(DWORD _index, D3DLIGHT8* _light)
{
    const auto found = m_state.lights.find(_index);
    if (_light == nullptr || found == m_state.lights.end())
        return D3DERR_INVALIDCALL;
    *_light = found->second.light;
    return D3D_OK;
}

HRESULT cDeviceBase::LightEnable(DWORD _index, bool _enable)
{
    const auto [slot, created] = m_state.lights.try_emplace(_index);
    if (created)
        slot->second.light = defaultLight();
    slot->second.enabled = _enable;
    return D3D_OK;
}

HRESULT cDeviceBase::GetLightEnable(DWORD _index, bool* _enable)
{
    const auto found = m_state.lights.find(_index);
    if (_enable == nullptr || found == m_state.lights.end())
        return D3DERR_INVALIDCALL;
    *_enable = found->second.enabled;
    return D3D_OK;
}
} // namespace Platform::detail
