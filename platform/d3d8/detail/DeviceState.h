#pragma once
#include "platform/d3d8/Device.h"

#include <array>
#include <map>

namespace Platform::detail
{
class cMemoryTexture;
class cMemoryVertexBuffer;
class cMemoryIndexBuffer;

constexpr DWORD TEXTURE_STAGES = 8;

/// A light the device was told about, and whether it shines.
struct sLightSlot
{
    D3DLIGHT8 light;
    bool enabled = false;
};

/// Everything a device remembers between calls, starting with Direct3D's documented defaults.
struct sDeviceState
{
    sDeviceState();

    std::array<DWORD, D3DRS_COUNT> render{};
    std::array<std::array<DWORD, D3DTSS_COUNT>, TEXTURE_STAGES> stage{};
    std::map<UINT, D3DMATRIX> transforms; // absent means identity
    D3DMATERIAL8 material;
    std::map<DWORD, sLightSlot> lights; // by index; absent: never set nor enabled

    std::array<cMemoryTexture*, TEXTURE_STAGES> textures{}; // not owned
    cMemoryVertexBuffer* stream = nullptr;                  // stream 0; not owned
    UINT stride = 0;
    cMemoryIndexBuffer* indices = nullptr; // not owned
    UINT base_vertex = 0;
    DWORD vertex_shader = 0; // an FVF code or a shader handle
    bool in_scene = false;

    const D3DMATRIX& transform(D3DTRANSFORMSTATETYPE _state) const;
};

bool isValidRenderState(D3DRENDERSTATETYPE _state);
bool isValidStageState(D3DTEXTURESTAGESTATETYPE _type);
bool isValidTransform(D3DTRANSFORMSTATETYPE _state);
} // namespace Platform::detail
