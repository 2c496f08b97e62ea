#pragma once
#include "platform/d3d8/Device.h"
#include "platform/d3d8/detail/DeviceState.h"
#include "platform/d3d8/detail/VertexLayout.h"

#include <cstdint>
#include <vector>

// Software vertex processing: the two things the device does on the CPU before a backend draws, indexed
// vertex blending and vertex shaders. Both turn the vertices a draw reads into one plain form.

namespace Platform::detail
{
class cVertexShader;

struct sProcessedVertex
{
    float position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float normal[3] = {0.0f, 0.0f, 0.0f};
    D3DCOLOR diffuse = 0xFFFFFFFFu;
    float texture[2] = {0.0f, 0.0f};
};

struct sProcessedVertices
{
    /// Clip-space positions from a shader: drawn with no transform at all. Otherwise the positions and
    /// normals are in world space, blended, and only the view and projection remain.
    bool clip_space = false;
    bool normals = false;
    bool colours = false;
    bool textured = false;
    std::vector<sProcessedVertex> vertices; // the draw's first vertex first

    static constexpr UINT STRIDE = sizeof(sProcessedVertex);
};

/// Whether a draw with _layout and _state blends vertices: blend weights in the vertices and a vertex
/// blend state that uses them.
bool blendsVertices(const sDeviceState& _state, const sVertexLayout& _layout);

/// Blends _count vertices of _stride bytes from _data with the world matrices: D3DRS_VERTEXBLEND weights
/// (the last one is 1 minus the others), and with D3DRS_INDEXEDVERTEXBLENDENABLE the matrix indices from
/// the four bytes of the last blend value of a D3DFVF_LASTBETA_UBYTE4 layout.
void blendVertices(const sDeviceState& _state, const sVertexLayout& _layout, const std::uint8_t* _data, UINT _stride,
                   UINT _count, sProcessedVertices& _out);

/// Runs _shader on _count vertices of _stride bytes from _data.
void shadeVertices(const cVertexShader& _shader, const float* _constants, DWORD _constant_count,
                   const std::uint8_t* _data, UINT _stride, UINT _count, sProcessedVertices& _out);
} // namespace Platform::detail
