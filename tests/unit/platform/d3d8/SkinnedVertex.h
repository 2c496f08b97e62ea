#pragma once
#include "platform/d3d8/Device.h"

#include <cstdint>

/// A vertex of the skinned mesh format: position, three blend weights, four bone index bytes, normal,
/// texture coordinates.
struct sSkinnedVertex
{
    float x, y, z;
    float w[3];
    std::uint8_t bones[4];
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(sSkinnedVertex) == 48);
constexpr Platform::DWORD SKINNED_FVF =
    Platform::D3DFVF_XYZB4 | Platform::D3DFVF_LASTBETA_UBYTE4 | Platform::D3DFVF_NORMAL | Platform::D3DFVF_TEX1;
