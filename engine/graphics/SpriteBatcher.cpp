/*
 * Turns a frame's sprites and vertex lists into vertices, indices and draw chunks. addSprite and
 * addElement first ask hasRoom for space, which may swap the buffers through the grow hook; then
 * joinOrCut settles whether the draw extends m_current, and last the data goes in behind
 * m_vertex_count and m_index_count. addUnit and addPyro write no vertices and record a pointer in
 * a chunk of their own. Sprites and lists are ignored before beginFrame; endFrame closes the last
 * chunk, after which getChunks gives the frame in draw order.
 */
#include "engine/graphics/SpriteBatcher.h"

namespace Engine
{
namespace
{
// Compares addresses, so two constant sets with equal contents at different places still split the
// batch. Unit and pyro are left out because joinOrCut tests them before it calls this.
Bool sameKey(const sChunk& _a, const sChunk& _b)
{
    return _a.texture == _b.texture && _a.render_type == _b.render_type && _a.alpha_ref == _b.alpha_ref &&
           _a.shader == _b.shader && _a.constants == _b.constants && _a.draw_type == _b.draw_type;
}

// Primitives a list of _m vertices makes; fans and strips as the UI uses them.
UInt primitivesOf(ULong _draw_type, UInt _m)
{
    // Vertices left over after the last whole primitive do not count: 7 vertices make 2 triangles
    // of a list. The strip and fan cases test the size first because the unsigned subtraction
    // would wrap for a shorter list.
    switch (_draw_type)
    {
    case Platform::D3DPT_POINTLIST:
        return _m;
    case Platform::D3DPT_LINELIST:
        return _m / 2;
    case Platform::D3DPT_LINESTRIP:
        return _m > 1 ? _m - 1 : 0;
    case Platform::D3DPT_TRIANGLESTRIP:
    case Platform::D3DPT_TRIANGLEFAN:
        return _m > 2 ? _m - 2 : 0;
    default: // 0 and D3DPT_TRIANGLELIST
        return _m / 3;
    }
}

// Leaves unit and pyro null, so openChunk with this key gives a chunk that draws from the frame
// buffers.
sChunk drawKey(const sTextureRef& _texture, ULong _render_type, Byte _alpha_ref, const iResource* _shader,
               const SHADER_CONSTANTS* _constants, ULong _draw_type)
{
    sChunk key;
    key.texture = _texture.texture;
    key.render_type = _render_type;
    key.alpha_ref = _alpha_ref;
    key.shader = _shader;
    key.constants = _constants;
    key.draw_type = _draw_type;
    return key;
}

// Bilinear mix with c0 at (0,0), c1 at (1,0), c2 at (0,1) and c3 at (1,1). The weights add up to
// 1: at u = v = 0.5 each corner gives a quarter.
Float lerpChannel(Float _c0, Float _c1, Float _c2, Float _c3, Float _u, Float _v)
{
    return (1.0f - _u) * (1.0f - _v) * _c0 + _u * (1.0f - _v) * _c1 + (1.0f - _u) * _v * _c2 + _u * _v * _c3;
}
} // namespace

// A null buffer counts as capacity 0, so hasRoom refuses draws instead of letting them write
// through it. The written counts stay as they are, which lets the grow hook call this in the
// middle of a frame.
void cSpriteBatcher::setBuffers(sFrameVertex* _vertices, UInt _vertex_capacity, UInt16* _indices, UInt _index_capacity)
{
    m_vertices = _vertices;
    m_vertex_capacity = _vertices ? _vertex_capacity : 0;
    m_indices = _indices;
    m_index_capacity = _indices ? _index_capacity : 0;
}

// The chunk list and the drop count outlive endFrame and are cleared only here, so they can be
// read between frames.
void cSpriteBatcher::beginFrame()
{
    m_current = sChunk{};
    m_chunks.clear();
    m_vertex_count = 0;
    m_index_count = 0;
    m_dropped = 0;
    m_in_frame = true;
}

void cSpriteBatcher::endFrame()
{
    // A chunk without primitives still counts when it carries a unit or pyro, since those draw
    // from their own data.
    if (m_current.primitive_count > 0 || m_current.unit || m_current.pyro)
        cutChunk();
    m_in_frame = false;
    m_vertex_count = 0;
    m_index_count = 0;
}

// The next chunk starts where this one's data ends: after a first chunk of two quads it starts at
// vertex 8 and index 12. All other fields return to their defaults, so a caller that needs an old
// state must copy it beforehand.
void cSpriteBatcher::cutChunk()
{
    m_chunks.push_back(m_current);
    const UInt next_vertex = m_current.start_vertex + m_current.vertex_count;
    m_current = sChunk{};
    m_current.start_vertex = next_vertex;
    m_current.start_index = m_index_count;
}

// Copies the states only; the start positions and counts remain those that cutChunk or beginFrame
// set.
void cSpriteBatcher::openChunk(const sChunk& _key)
{
    m_current.texture = _key.texture;
    m_current.render_type = _key.render_type;
    m_current.alpha_ref = _key.alpha_ref;
    m_current.shader = _key.shader;
    m_current.constants = _key.constants;
    m_current.draw_type = _key.draw_type;
    m_current.unit = _key.unit;
    m_current.pyro = _key.pyro;
}

void cSpriteBatcher::joinOrCut(const sChunk& _key, Bool _must_cut)
{
    // While the frame holds no vertices the current chunk can simply take over the new key, so a
    // frame's first draw leaves no empty chunk before it. A unit or pyro chunk is always closed,
    // even at that point.
    if (_must_cut || m_current.unit || m_current.pyro || (m_vertex_count > 0 && !sameKey(m_current, _key)))
    {
        cutChunk();
        openChunk(_key);
    }
    else if (m_vertex_count == 0)
        openChunk(_key);
}

// May replace m_vertices and m_indices through the hook, so callers must take pointers into the
// buffers only after this returns true.
Bool cSpriteBatcher::hasRoom(UInt _vertices, UInt _indices)
{
    const ULong vertices = ULong(m_vertex_count) + _vertices;
    const ULong indices = ULong(m_index_count) + _indices;
    if (vertices <= m_vertex_capacity && indices <= m_index_capacity)
        return true;
    // A total of exactly 65536 may still grow, as its last index is 65535, the highest that 16
    // bits hold.
    if (vertices > MAX_FRAME_VERTICES || !m_grow)
        return false;
    // The hook's answer alone is not enough: the capacities are compared again, since setBuffers
    // may have changed them.
    return m_grow(UInt(vertices), UInt(indices)) && vertices <= m_vertex_capacity && indices <= m_index_capacity;
}

// The mapping is applied while vertices are written, so a later setScreenMapping leaves those
// already in the buffer unchanged.
sFrameVertex cSpriteBatcher::mapVertex(Float _x, Float _y, UInt _color, Float _u, Float _v) const
{
    // Windowed, texel centres sit half a pixel off the pixel grid; the full-screen mode scales
    // instead and leaves the filter to even it out.
    if (m_mapping.fullscreen)
        return {_x * m_mapping.scale_x + m_mapping.offset_x,
                _y * m_mapping.scale_y + m_mapping.offset_y,
                0.0f,
                _color,
                _u,
                _v};
    return {_x - 0.5f, _y - 0.5f, 0.0f, _color, _u, _v};
}

void cSpriteBatcher::addSprite(const sSprite& _p, const sTextureRef& _texture, ULong _render_type, Byte _alpha_ref)
{
    if (!m_in_frame || _p.subdivision == 0)
        return;
    const ULong n = _p.subdivision;
    const ULong side = n + 1;
    // The size is tested before the narrowing casts. A subdivision of 255 gives 256 x 256 = 65536
    // vertices and may pass; 256 gives 66049 and is dropped.
    if (side * side > MAX_FRAME_VERTICES || !hasRoom(UInt(side * side), UInt(6 * n * n)))
    {
        ++m_dropped;
        return;
    }

    // A unit chunk draws only its mesh and a list chunk only its list: a quad never joins either.
    joinOrCut(drawKey(_texture, _render_type, _alpha_ref, _p.shader, _p.constants, 0), m_current.draw_type != 0);

    const sCorner* c = _p.corners;
    const UInt base = m_vertex_count;
    const Float tex_w = _p.tex_right - _p.tex_left;
    const Float tex_h = _p.tex_bottom - _p.tex_top;
    if (n == 1)
    {
        // One cell: the corners are the vertices, their colours exact.
        sFrameVertex* out = m_vertices + base;
        for (UInt k = 0; k < 4; ++k)
        {
            // Bit 0 of the corner number selects the right side and bit 1 the bottom, so the
            // corners run top-left, top-right, bottom-left, bottom-right.
            const Float u = Float(k & 1);
            const Float v = Float(k >> 1);
            out[k] =
                mapVertex(c[k].position.x, c[k].position.y, c[k].color, (_p.tex_left + u * tex_w) * _texture.scale_u,
                          (_p.tex_top + v * tex_h) * _texture.scale_v);
        }
        UInt16* index = m_indices + m_index_count;
        // Two triangles that share the edge between corners 1 and 2: with base 8 the indices are
        // 8, 10, 9 and 9, 10, 11.
        index[0] = UInt16(base), index[1] = UInt16(base + 2), index[2] = UInt16(base + 1);
        index[3] = UInt16(base + 1), index[4] = UInt16(base + 2), index[5] = UInt16(base + 3);
        m_current.vertex_count += 4;
        m_current.primitive_count += 2;
        m_vertex_count += 4;
        m_index_count += 6;
        return;
    }

    const DXColor c0 = DXColor::fromARGB(c[0].color), c1 = DXColor::fromARGB(c[1].color),
                  c2 = DXColor::fromARGB(c[2].color), c3 = DXColor::fromARGB(c[3].color);
    const Vector2 d1 = c[1].position - c[0].position;
    const Vector2 d2 = c[2].position - c[0].position;
    // The part of the fourth corner that a parallelogram would miss. At u = v = 1 the sum c0 + d1
    // + d2 + d3 comes out as c3, so any four corners are met exactly.
    const Vector2 d3 = c[3].position - c[1].position - c[2].position + c[0].position;
    const UInt N = UInt(side);

    sFrameVertex* out = m_vertices + base;
    for (UInt i = 0; i < N; ++i)
    {
        const Float v = Float(i) / Float(n);
        for (UInt j = 0; j < N; ++j)
        {
            const Float u = Float(j) / Float(n);
            const Vector2 p = c[0].position + d1 * u + d2 * v + d3 * (u * v);
            const DXColor color(lerpChannel(c0.r, c1.r, c2.r, c3.r, u, v), lerpChannel(c0.g, c1.g, c2.g, c3.g, u, v),
                                lerpChannel(c0.b, c1.b, c2.b, c3.b, u, v), lerpChannel(c0.a, c1.a, c2.a, c3.a, u, v));
            *out++ = mapVertex(p.x, p.y, color.toARGB(), (_p.tex_left + u * tex_w) * _texture.scale_u,
                               (_p.tex_top + v * tex_h) * _texture.scale_v);
        }
    }

    UInt16* index = m_indices + m_index_count;
    for (UInt i = 0; i < n; ++i)
        for (UInt j = 0; j < n; ++j)
        {
            // a is the cell's upper left vertex and b the one below it, N vertices further on.
            // With subdivision 2 and base 0, the cell at i = 1, j = 0 has a = 3 and b = 6 and
            // gives 3, 6, 4 and 4, 6, 7.
            const UInt a = base + i * N + j;
            const UInt b = base + (i + 1) * N + j;
            *index++ = UInt16(a);
            *index++ = UInt16(b);
            *index++ = UInt16(a + 1);
            *index++ = UInt16(a + 1);
            *index++ = UInt16(b);
            *index++ = UInt16(b + 1);
        }

    m_current.vertex_count += N * N;
    m_current.primitive_count += UInt(2 * n * n);
    m_vertex_count += N * N;
    m_index_count += UInt(6 * n * n);
}

void cSpriteBatcher::addElement(const sElement& _e, const sTextureRef& _texture, ULong _render_type, ULong _draw_type,
                                Byte _alpha_ref)
{
    if (!m_in_frame)
        return;
    const ULong m = _e.vertices.size();
    // A list too short for one primitive would report a wrapped-around primitive count.
    const UInt primitives = m > MAX_FRAME_VERTICES ? 0 : primitivesOf(_draw_type, UInt(m));
    if (primitives == 0)
        return;
    if (!hasRoom(UInt(m), UInt(m)))
    {
        ++m_dropped;
        return;
    }

    // Two fans or strips in one chunk would be drawn as one: each list of those starts its own chunk.
    joinOrCut(drawKey(_texture, _render_type, _alpha_ref, _e.shader, _e.constants, _draw_type),
              m_current.draw_type != 0 && m_current.primitive_count > 0);

    // A list's texture coordinates are in image space like a sprite's, so they take the atlas's scale
    // too: unscaled, a texture enlarged to a power of two would show its padding.
    const UInt base = m_vertex_count;
    // The indices merely count upwards, so lists can be drawn with the same indexed call as quads.
    for (UInt k = 0; k < UInt(m); ++k)
    {
        const sElementVertex& in = _e.vertices[k];
        m_vertices[base + k] = mapVertex(in.x, in.y, in.color, in.u * _texture.scale_u, in.v * _texture.scale_v);
        m_indices[m_index_count + k] = UInt16(base + k);
    }
    m_current.vertex_count += UInt(m);
    m_current.primitive_count += primitives;
    m_vertex_count += UInt(m);
    m_index_count += UInt(m);
}

void cSpriteBatcher::addUnit(const sUnit& _u, ULong _render_type, Byte _alpha_ref)
{
    // Closes the current chunk even when it is empty, so readers of getChunks can meet a chunk
    // with no primitives and must pass over it.
    cutChunk();
    sChunk key;
    key.render_type = _render_type;
    key.alpha_ref = _alpha_ref;
    // Only the address is kept: the unit must stay alive and in place until the chunks are drawn.
    key.unit = &_u;
    openChunk(key);
}

void cSpriteBatcher::addPyro(sPyroData& _d, ULong _render_type)
{
    // Read before cutChunk, which resets m_current and with it the alpha reference that the
    // particles inherit.
    const Byte alpha_ref = m_current.alpha_ref;
    // An empty quad chunk is taken over instead of being closed.
    if (m_current.unit || m_current.pyro || m_current.primitive_count > 0)
        cutChunk();
    sChunk key;
    key.render_type = _render_type;
    key.alpha_ref = alpha_ref;
    key.pyro = &_d;
    openChunk(key);
}
} // namespace Engine
