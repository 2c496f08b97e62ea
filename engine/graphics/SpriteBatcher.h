#pragma once
#include "engine/base/Types.h"
#include "engine/graphics/RenderRecords.h"

#include <functional>
#include <vector>

namespace Engine
{
/// The frame vertex: position (z always 0), packed ARGB colour, texture coordinates; 24 bytes,
/// FVF D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1.
struct sFrameVertex
{
    Float x;
    Float y;
    Float z;
    UInt color;
    Float u;
    Float v;
};
static_assert(sizeof(sFrameVertex) == 24);

/// What a draw needs of its texture: the device texture and the scale from image to texture
/// coordinates (image size over texture size).
struct sTextureRef
{
    Platform::IDirect3DTexture8* texture = nullptr;
    Float scale_u = 1.0f;
    Float scale_v = 1.0f;
};

/// One draw batch of the frame.
struct sChunk
{
    Platform::IDirect3DTexture8* texture = nullptr;
    UInt start_index = 0;
    UInt primitive_count = 0;
    UInt vertex_count = 0;
    ULong render_type = 0;
    UInt start_vertex = 0;
    Byte alpha_ref = 0;
    const iResource* shader = nullptr;
    const SHADER_CONSTANTS* constants = nullptr;
    const sUnit* unit = nullptr;
    sPyroData* pyro = nullptr;
    ULong draw_type = 0; // 0: quads, drawn as a triangle list
};

/// A chunk of quads only, each four vertices of its own with the batcher's two triangles (six indices):
/// two primitives for every four vertices (a subdivided sprite's grid has fewer, so never passes).
inline Bool isQuadChunk(const sChunk& _chunk)
{
    return _chunk.draw_type == 0 && _chunk.vertex_count % 4 == 0 && _chunk.primitive_count * 2 == _chunk.vertex_count;
}

/// Where the frame's vertices go and how positions reach the device.
struct sScreenMapping
{
    Bool fullscreen = false;
    Float scale_x = 1.0f;
    Float scale_y = 1.0f;
    Float offset_x = 0.0f;
    Float offset_y = 0.0f;
};

/// Writes the frame's quads and vertex lists into the locked frame buffers and cuts them into
/// chunks: consecutive draws that share every state join one chunk. A draw that does not fit asks
/// the owner for larger buffers (the grow hook); when none can be had the draw is dropped, so
/// nothing is ever written past the buffers.
class cSpriteBatcher
{
public:
    /// Asked for room for at least this many vertices and indices in all; true when the buffers
    /// given through setBuffers now hold them (the written contents kept).
    using fGrow = std::function<Bool(UInt _vertices, UInt _indices)>;

    /// Indices are 16-bit and absolute, so a frame holds at most this many vertices.
    static constexpr UInt MAX_FRAME_VERTICES = 65536;

    void setGrowHook(fGrow _grow) { m_grow = std::move(_grow); }
    void setBuffers(sFrameVertex* _vertices, UInt _vertex_capacity, UInt16* _indices, UInt _index_capacity);
    void setScreenMapping(const sScreenMapping& _mapping) { m_mapping = _mapping; }

    /// Starts a frame: no chunk, nothing written, quads and vertex lists accepted.
    void beginFrame();
    /// Ends the frame's writing: the current chunk joins the list when it holds anything to draw.
    void endFrame();
    Bool isInFrame() const { return m_in_frame; }

    void addSprite(const sSprite& _p, const sTextureRef& _texture, ULong _render_type, Byte _alpha_ref);
    void addElement(const sElement& _e, const sTextureRef& _texture, ULong _render_type, ULong _draw_type,
                    Byte _alpha_ref);
    /// Units and particle placements are drawn by reference, also when queued outside a frame.
    void addUnit(const sUnit& _u, ULong _render_type, Byte _alpha_ref);
    void addPyro(sPyroData& _d, ULong _render_type);

    const std::vector<sChunk>& getChunks() const { return m_chunks; }
    const sFrameVertex* getVertexData() const { return m_vertices; }
    const UInt16* getIndexData() const { return m_indices; }
    const sChunk& getCurrentChunk() const { return m_current; }
    UInt getVertexCount() const { return m_vertex_count; }
    UInt getIndexCount() const { return m_index_count; }
    /// Draws dropped in this frame because no room could be had.
    UInt getDroppedCount() const { return m_dropped; }

private:
    void cutChunk();
    Bool hasRoom(UInt _vertices, UInt _indices);
    void openChunk(const sChunk& _key);
    /// A quad or list with _key joins the current chunk when it may, else closes it and opens its own.
    void joinOrCut(const sChunk& _key, Bool _must_cut);
    sFrameVertex mapVertex(Float _x, Float _y, UInt _color, Float _u, Float _v) const;

    sFrameVertex* m_vertices = nullptr;
    UInt16* m_indices = nullptr;
    UInt m_vertex_capacity = 0;
    UInt m_index_capacity = 0;
    fGrow m_grow;
    sScreenMapping m_mapping;

    Bool m_in_frame = false;
    UInt m_vertex_count = 0;
    UInt m_index_count = 0;
    UInt m_dropped = 0;
    sChunk m_current;
    std::vector<sChunk> m_chunks;
};
} // namespace Engine
