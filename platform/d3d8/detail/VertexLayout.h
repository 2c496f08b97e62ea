#pragma once
#include "platform/d3d8/Device.h"

#include <array>
#include <optional>

namespace Platform::detail
{
/// Where each field of a flexible-vertex-format vertex lies, in bytes from the vertex's start.
struct sVertexLayout
{
    static constexpr UINT NONE = 0xFFFFFFFFu;

    UINT size = 0;
    bool transformed = false; // x, y, z, rhw: already in screen pixels
    UINT blend_weights = 0;   // floats after the position (the last may hold bone indices)
    bool blend_indices = false; // the last blend value is four bone index bytes
    UINT normal = NONE;
    UINT diffuse = NONE;
    UINT specular = NONE;
    UINT texture_sets = 0;
    std::array<UINT, 8> texture{}; // offsets of the (u, v) pairs
};

/// The layout of _fvf; nothing for a code with bits we do not know or no position.
std::optional<sVertexLayout> layoutOfFvf(DWORD _fvf);

/// How many vertices (or indices) _primitives of _type read; nothing for an unknown type.
std::optional<UINT> elementsOfPrimitives(D3DPRIMITIVETYPE _type, UINT _primitives);
} // namespace Platform::detail
