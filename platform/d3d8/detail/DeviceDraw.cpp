/*
 * Turns the bound state and the arguments of a draw call into a checked sDrawCall for the backend.
 * Both draw entry points work out the element count and the vertex layout, check the buffers, run
 * software vertex processing if needed and then call drawBackend. That order matters:
 * processVertices reads the stream without checks of its own.
 */
#include "platform/d3d8/detail/DeviceBase.h"

#include "platform/d3d8/detail/MemoryBuffer.h"

// Draw checks. Both backends read vertices straight from system memory, so a draw that names a vertex
// or an index outside its buffer is refused here, before anything reads it.

namespace Platform::detail
{
// For a shader only the vertex size is filled in, which is what checkStream needs. The lookup can
// miss when a state block brings back the handle of a shader deleted since; the draw is then
// refused.
std::optional<sVertexLayout> cDeviceBase::currentLayout() const
{
    if ((m_state.vertex_shader & 1) != 0) // a vertex shader reads its declaration's registers
    {
        const auto shader = m_vertex_shaders.find(m_state.vertex_shader);
        if (shader == m_vertex_shaders.end())
            return std::nullopt;
        sVertexLayout layout;
        layout.size = shader->second.vertexSize();
        return layout;
    }
    return layoutOfFvf(m_state.vertex_shader);
}

// Needs a call that has passed the checks: the stream is dereferenced, and at() would throw for an
// unknown shader handle. A shader takes precedence over blending, and with neither the backend
// reads the stream itself.
void cDeviceBase::processVertices(sDrawCall& _call)
{
    // With base vertex 100 and minimum index 10, processing starts at vertex 110, which becomes
    // entry 0 of the result.
    const UINT first = _call.indexed ? _call.base_vertex + _call.min_index : _call.start_vertex;
    const UINT count = _call.indexed ? _call.vertex_count : _call.element_count;
    const std::uint8_t* data = _call.stream->store().data() + std::size_t{first} * _call.stride;
    if ((m_state.vertex_shader & 1) != 0)
        shadeVertices(m_vertex_shaders.at(m_state.vertex_shader), m_shader_constants.data(), VERTEX_SHADER_CONSTANTS,
                      data, _call.stride, count, m_processed);
    else if (blendsVertices(m_state, _call.layout))
        blendVertices(m_state, _call.layout, data, _call.stride, count, m_processed);
    else
        return;
    // Points at a member reused by later draws, so a backend must not keep it beyond drawBackend.
    _call.processed = &m_processed;
}

HRESULT cDeviceBase::checkStream(const sVertexLayout& _layout, UINT _first_vertex, UINT _vertices) const
{
    const cMemoryVertexBuffer* stream = m_state.stream;
    if (stream == nullptr || stream->store().isLocked() || m_state.stride < _layout.size || _vertices == 0)
        return D3DERR_INVALIDCALL;
    // The last vertex needs only its layout size, not a full stride. Three vertices from vertex 2,
    // with stride 24 and size 20, end at (2 + 3 - 1) * 24 + 20 = 116 bytes. Zero vertices were
    // refused above, which keeps the subtraction from wrapping.
    const std::uint64_t end =
        (std::uint64_t{_first_vertex} + _vertices - 1) * m_state.stride + std::uint64_t{_layout.size};
    return end <= stream->store().size() ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT cDeviceBase::DrawPrimitive(D3DPRIMITIVETYPE _type, UINT _start_vertex, UINT _primitive_count)
{
    const std::optional<UINT> vertices = elementsOfPrimitives(_type, _primitive_count);
    const std::optional<sVertexLayout> layout = currentLayout();
    if (!m_state.in_scene || !vertices || !layout)
        return D3DERR_INVALIDCALL;
    // An empty draw succeeds without any buffer bound, yet still needs an open scene and a valid
    // layout.
    if (_primitive_count == 0)
        return D3D_OK;
    const HRESULT checked = checkStream(*layout, _start_vertex, *vertices);
    if (FAILED(checked))
        return checked;
    sDrawCall call;
    call.type = _type;
    call.primitive_count = _primitive_count;
    call.element_count = *vertices;
    call.start_vertex = _start_vertex;
    call.stream = m_state.stream;
    call.stride = m_state.stride;
    call.layout = *layout;
    processVertices(call);
    drawBackend(call);
    return D3D_OK;
}

HRESULT cDeviceBase::DrawIndexedPrimitive(D3DPRIMITIVETYPE _type, UINT _min_index, UINT _vertex_count,
                                          UINT _start_index, UINT _primitive_count)
{
    const std::optional<UINT> indices = elementsOfPrimitives(_type, _primitive_count);
    const std::optional<sVertexLayout> layout = currentLayout();
    if (!m_state.in_scene || !indices || !layout)
        return D3DERR_INVALIDCALL;
    if (_primitive_count == 0)
        return D3D_OK;
    const cMemoryIndexBuffer* index_buffer = m_state.indices;
    if (index_buffer == nullptr || index_buffer->store().isLocked() ||
        std::uint64_t{_start_index} + *indices > index_buffer->indexCount())
        return D3DERR_INVALIDCALL;
    // This 32-bit sum can wrap: base 0xFFFFFFFF plus minimum 2 gives 1, which might pass
    // checkStream. The 64-bit sum below catches that case.
    const HRESULT checked = checkStream(*layout, m_state.base_vertex + _min_index, _vertex_count);
    if (FAILED(checked) || std::uint64_t{m_state.base_vertex} + _min_index + _vertex_count > 0xFFFFFFFFu)
        return D3DERR_INVALIDCALL;
    for (UINT i = 0; i < *indices; ++i)
    {
        const UINT index = index_buffer->indexAt(_start_index + i);
        // With minimum 10 and 5 vertices, indices 10 to 14 pass. Testing the lower bound first
        // keeps the subtraction from wrapping.
        if (index < _min_index || index - _min_index >= _vertex_count)
            return D3DERR_INVALIDCALL;
    }
    sDrawCall call;
    call.type = _type;
    call.indexed = true;
    call.primitive_count = _primitive_count;
    call.element_count = *indices;
    call.min_index = _min_index;
    call.vertex_count = _vertex_count;
    call.start_index = _start_index;
    call.stream = m_state.stream;
    call.stride = m_state.stride;
    call.indices = index_buffer;
    call.base_vertex = m_state.base_vertex;
    call.layout = *layout;
    processVertices(call);
    drawBackend(call);
    return D3D_OK;
}
} // namespace Platform::detail
