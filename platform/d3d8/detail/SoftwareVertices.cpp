/*
 * Turns the raw vertices of a draw into sProcessedVertex records on the CPU, by one of two paths.
 * blendVertices mixes world matrices by the weights stored in each vertex and leaves world-space
 * positions; shadeVertices runs a vertex shader and leaves clip-space ones. Both set the flags
 * that tell the drawing code which fields count, and both replace what _out held before.
 */
#include "platform/d3d8/detail/SoftwareVertices.h"

#include "platform/d3d8/detail/VertexShader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform::detail
{
namespace
{
float readFloat(const std::uint8_t* _at)
{
    float value = 0.0f;
    std::memcpy(&value, _at, sizeof value);
    return value;
}

/// How many weights a draw blends with: the state's count, bounded by the floats the vertex holds.
UINT blendWeights(const sDeviceState& _state, const sVertexLayout& _layout)
{
    // The packed index bytes take up the last blend value, so it is no weight: four blend values
    // with indices leave three weights.
    const bool packed_indices = _layout.blend_indices;
    const UINT stored = _layout.blend_weights - (packed_indices ? 1 : 0);
    const DWORD wanted = _state.render[D3DRS_VERTEXBLEND];
    // States above D3DVBF_3WEIGHTS count as no weights, which leaves one matrix at full weight.
    return std::min<UINT>(stored, wanted <= D3DVBF_3WEIGHTS ? wanted : 0);
}

std::uint8_t toByte(float _channel)
{
    // NaN is caught first because clamp would pass it on and lround has no defined result for it.
    const float clamped = std::isnan(_channel) ? 0.0f : std::clamp(_channel, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}
} // namespace

bool blendsVertices(const sDeviceState& _state, const sVertexLayout& _layout)
{
    return _layout.blend_weights > 0 && _state.render[D3DRS_VERTEXBLEND] != D3DVBF_DISABLE;
}

void blendVertices(const sDeviceState& _state, const sVertexLayout& _layout, const std::uint8_t* _data, UINT _stride,
                   UINT _count, sProcessedVertices& _out)
{
    const UINT weights = blendWeights(_state, _layout);
    const bool indexed = _state.render[D3DRS_INDEXEDVERTEXBLENDENABLE] != 0 && _layout.blend_indices;
    _out.clip_space = false;
    _out.normals = _layout.normal != sVertexLayout::NONE;
    _out.colours = _layout.diffuse != sVertexLayout::NONE;
    _out.textured = _layout.texture_sets > 0;
    _out.vertices.assign(_count, sProcessedVertex{});
    for (UINT k = 0; k < _count; ++k)
    {
        const std::uint8_t* vertex = _data + std::size_t{k} * _stride;
        sProcessedVertex& out = _out.vertices[k];
        float position[3] = {readFloat(vertex), readFloat(vertex + 4), readFloat(vertex + 8)};
        float normal[3] = {};
        if (_out.normals)
            for (int i = 0; i < 3; ++i)
                normal[i] = readFloat(vertex + _layout.normal + 4 * i);
        float blended[3] = {};
        float blended_normal[3] = {};
        float rest = 1.0f;
        // Runs once more than there are weights, the last pass taking what is left of 1: stored
        // weights 0.5 and 0.3 give the third matrix 0.2.
        for (UINT m = 0; m <= weights; ++m)
        {
            float weight = rest;
            if (m < weights)
            {
                weight = readFloat(vertex + 12 + 4 * m);
                rest -= weight;
            }
            // The index bytes follow the true weights: with four blend values they start at byte
            // 12 + 4 * 3 = 24. As m is at most 3, the read stays within those four bytes. Without
            // indices, pass m uses world matrix m.
            const UINT matrix = indexed ? vertex[12 + 4 * (_layout.blend_weights - 1) + m] : m;
            const D3DMATRIX& world = _state.transform(D3DTS_WORLDMATRIX(matrix));
            for (int c = 0; c < 3; ++c)
            {
                blended[c] += weight * (position[0] * world.m[0][c] + position[1] * world.m[1][c] +
                                        position[2] * world.m[2][c] + world.m[3][c]);
                // Normals skip the translation row m[3] and are not brought back to unit length
                // here.
                blended_normal[c] +=
                    weight * (normal[0] * world.m[0][c] + normal[1] * world.m[1][c] + normal[2] * world.m[2][c]);
            }
        }
        // Three floats are copied, so w keeps its default of 1.
        std::copy(blended, blended + 3, out.position);
        std::copy(blended_normal, blended_normal + 3, out.normal);
        if (_out.colours)
            std::memcpy(&out.diffuse, vertex + _layout.diffuse, sizeof out.diffuse);
        if (_out.textured)
        {
            // The low 16 bits hold the set number; the bits above select how coordinates are
            // generated and are masked off. A set the vertex lacks falls back to set 0.
            const DWORD set = _state.stage[0][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
            const UINT offset = _layout.texture[set < _layout.texture_sets ? set : 0];
            out.texture[0] = readFloat(vertex + offset);
            out.texture[1] = readFloat(vertex + offset + 4);
        }
    }
}

void shadeVertices(const cVertexShader& _shader, const float* _constants, DWORD _constant_count,
                   const std::uint8_t* _data, UINT _stride, UINT _count, sProcessedVertices& _out)
{
    _out.clip_space = true;
    _out.normals = false;
    _out.colours = true;
    _out.textured = true;
    _out.vertices.assign(_count, sProcessedVertex{});
    // One result serves the whole loop, because run() resets it for each vertex.
    sShaderOutput result;
    for (UINT k = 0; k < _count; ++k)
    {
        _shader.run(_data + std::size_t{k} * _stride, _constants, _constant_count, result);
        sProcessedVertex& out = _out.vertices[k];
        std::copy(result.position.begin(), result.position.end(), out.position);
        const tFloat4& colour = result.colours[0];
        // Shader colours are ordered red, green, blue, alpha, while D3DCOLOR has alpha in its top
        // byte, then red, green and blue.
        out.diffuse = D3DCOLOR{toByte(colour[3])} << 24 | D3DCOLOR{toByte(colour[0])} << 16 |
                      D3DCOLOR{toByte(colour[1])} << 8 | D3DCOLOR{toByte(colour[2])};
        out.texture[0] = result.textures[0][0];
        out.texture[1] = result.textures[0][1];
    }
}
} // namespace Platform::detail
