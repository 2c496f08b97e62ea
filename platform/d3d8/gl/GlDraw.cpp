/*
 * Turns a draw call from the device base into OpenGL calls. drawBackend makes the context current,
 * brings the OpenGL state up to date through m_states, points the client arrays at raw or
 * processed vertices, and then draws with or without indices. m_colours and m_indices are scratch
 * buffers reused from draw to draw; OpenGL reads them during the draw call, so they must stay
 * unchanged between binding and drawing.
 */
#include "platform/d3d8/gl/GlDevice.h"

#include "platform/d3d8/detail/MemoryBuffer.h"
#include "platform/d3d8/gl/GlCheck.h"
#include "platform/d3d8/gl/GlTexture.h"

#include <SDL_opengl.h>

// Drawing. Vertices stay in system memory and reach OpenGL as client arrays pointing into the vertex buffer;
// only the colours are copied, because Direct3D packs them blue first and OpenGL 2.1 reads red first.

namespace Platform::gl
{
namespace
{
// Triangle lists take the default case.
GLenum primitiveMode(D3DPRIMITIVETYPE _type)
{
    switch (_type)
    {
    case D3DPT_POINTLIST:
        return GL_POINTS;
    case D3DPT_LINELIST:
        return GL_LINES;
    case D3DPT_LINESTRIP:
        return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

// Client state outlives a draw. An array the next vertex layout lacks must be switched off, or
// OpenGL would read it through the previous draw's pointer.
void clientArray(GLenum _array, bool _on)
{
    if (_on)
        GL_CHECK(glEnableClientState(_array));
    else
        GL_CHECK(glDisableClientState(_array));
}
} // namespace

void cGlDevice::bindArrays(const detail::sDrawCall& _call, UINT _first, UINT _count)
{
    // Vertex k of the draw is vertex _first + k of the buffer; OpenGL sees the arrays from vertex _first.
    const detail::sVertexLayout& layout = _call.layout;
    // Widened before multiplying so that a large offset does not wrap at 32 bits. With _first 100
    // and a stride of 24 the arrays start 2400 bytes in.
    const std::uint8_t* vertices = _call.stream->store().data() + std::size_t{_first} * _call.stride;
    const auto stride = static_cast<GLsizei>(_call.stride);
    GL_CHECK(glVertexPointer(3, GL_FLOAT, stride, vertices));
    GL_CHECK(glEnableClientState(GL_VERTEX_ARRAY));

    clientArray(GL_NORMAL_ARRAY, layout.normal != detail::sVertexLayout::NONE);
    if (layout.normal != detail::sVertexLayout::NONE)
        GL_CHECK(glNormalPointer(GL_FLOAT, stride, vertices + layout.normal));

    clientArray(GL_COLOR_ARRAY, layout.diffuse != detail::sVertexLayout::NONE);
    if (layout.diffuse != detail::sVertexLayout::NONE)
    {
        // _count must cover the highest vertex the draw reaches, because colours past it are not
        // converted.
        m_colours.resize(std::size_t{_count} * 4);
        for (UINT k = 0; k < _count; ++k)
        {
            const std::uint8_t* bgra = vertices + std::size_t{k} * _call.stride + layout.diffuse;
            std::uint8_t* rgba = m_colours.data() + std::size_t{k} * 4;
            // The colour 0xFF336699 lies in memory as 99 66 33 FF and becomes 33 66 99 FF.
            rgba[0] = bgra[2];
            rgba[1] = bgra[1];
            rgba[2] = bgra[0];
            rgba[3] = bgra[3];
        }
        // Stride 0 means tightly packed: the copy holds four bytes per vertex, unlike the
        // interleaved source.
        GL_CHECK(glColorPointer(4, GL_UNSIGNED_BYTE, 0, m_colours.data()));
    }
    else
        GL_CHECK(glColor4f(1.0f, 1.0f, 1.0f, 1.0f)); // Direct3D's diffuse without a colour field

    const DWORD set = state().stage[0][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
    // A set number beyond those the vertex has, such as 1 when there is one set, leaves the array
    // off instead of pointing outside the vertex.
    const bool textured = set < layout.texture_sets;
    clientArray(GL_TEXTURE_COORD_ARRAY, textured);
    if (textured)
        GL_CHECK(glTexCoordPointer(2, GL_FLOAT, stride, vertices + layout.texture[set]));
}

void cGlDevice::bindProcessedArrays(const detail::sProcessedVertices& _processed)
{
    constexpr auto stride = static_cast<GLsizei>(detail::sProcessedVertices::STRIDE);
    const detail::sProcessedVertex* first = _processed.vertices.data();
    // Four components, so that w reaches OpenGL and clip-space vertices still get their
    // perspective division.
    GL_CHECK(glVertexPointer(4, GL_FLOAT, stride, first->position));
    GL_CHECK(glEnableClientState(GL_VERTEX_ARRAY));
    clientArray(GL_NORMAL_ARRAY, _processed.normals);
    if (_processed.normals)
        GL_CHECK(glNormalPointer(GL_FLOAT, stride, first->normal));
    clientArray(GL_COLOR_ARRAY, _processed.colours);
    if (_processed.colours)
    {
        m_colours.resize(_processed.vertices.size() * 4);
        for (std::size_t k = 0; k < _processed.vertices.size(); ++k)
        {
            const D3DCOLOR argb = _processed.vertices[k].diffuse;
            std::uint8_t* rgba = m_colours.data() + k * 4;
            // Shifting the value does not depend on byte order: 0x80FF4020 becomes FF 40 20 80.
            rgba[0] = static_cast<std::uint8_t>(argb >> 16);
            rgba[1] = static_cast<std::uint8_t>(argb >> 8);
            rgba[2] = static_cast<std::uint8_t>(argb);
            rgba[3] = static_cast<std::uint8_t>(argb >> 24);
        }
        GL_CHECK(glColorPointer(4, GL_UNSIGNED_BYTE, 0, m_colours.data()));
    }
    else
        GL_CHECK(glColor4f(1.0f, 1.0f, 1.0f, 1.0f));
    clientArray(GL_TEXTURE_COORD_ARRAY, _processed.textured);
    if (_processed.textured)
        GL_CHECK(glTexCoordPointer(2, GL_FLOAT, stride, first->texture));
}

void cGlDevice::drawBackend(const detail::sDrawCall& _call)
{
    if (_call.layout.transformed)
        return; // screen-space vertices: no caller draws them
    makeCurrent();
    // An empty stage gives null, which m_states takes as untextured.
    cGlTexture* texture = dynamic_cast<cGlTexture*>(state().textures[0]);
    if (_call.processed != nullptr)
    {
        // Processed vertices are in world space (blended) or clip space (shaded): drop the transforms
        // already applied to them.
        detail::sDeviceState drawn = state();
        // Clip-space vertices have been through all three transforms. Blended ones still need view
        // and projection, so just the world matrix goes. The depth and half-pixel adjustment is
        // added in cGlStates::apply in both cases.
        if (_call.processed->clip_space)
            drawn.transforms.clear();
        else
            drawn.transforms.erase(D3DTS_WORLD);
        m_states.apply(drawn, texture, parameters().BackBufferWidth, parameters().BackBufferHeight);
    }
    else
        m_states.apply(state(), texture, parameters().BackBufferWidth, parameters().BackBufferHeight);
    const GLenum mode = primitiveMode(_call.type);
    if (!_call.indexed)
    {
        if (_call.processed != nullptr)
            bindProcessedArrays(*_call.processed);
        else
            bindArrays(_call, _call.start_vertex, _call.element_count);
        // Starts at 0 because bindArrays already moved the pointers to start_vertex.
        GL_CHECK(glDrawArrays(mode, 0, static_cast<GLsizei>(_call.element_count)));
        return;
    }
    // The arrays start at the draw's lowest vertex, so each index is taken relative to min_index.
    if (_call.processed != nullptr)
        bindProcessedArrays(*_call.processed);
    else
        bindArrays(_call, _call.base_vertex + _call.min_index, _call.vertex_count);
    // With base_vertex 50 and min_index 100 the arrays begin at vertex 150, and indices 100, 102,
    // 101 become 0, 2, 1. Subtracting min_index keeps the colour copy down to vertex_count
    // entries. Processed vertices must begin at the same lowest vertex.
    m_indices.resize(_call.element_count);
    for (UINT i = 0; i < _call.element_count; ++i)
        m_indices[i] = _call.indices->indexAt(_call.start_index + i) - _call.min_index;
    GL_CHECK(glDrawElements(mode, static_cast<GLsizei>(_call.element_count), GL_UNSIGNED_INT, m_indices.data()));
}
} // namespace Platform::gl
