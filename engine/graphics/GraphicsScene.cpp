// The scene walk of cGraphics: one draw call per chunk, with the states its render type asks for.
#include "engine/graphics/Graphics.h"

#include "engine/base/Trace.h"
#include "engine/graphics/Animation.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SpriteBatcher.h"
#include "engine/graphics/StateFilter.h"
#include "engine/graphics/TextureBinding.h"

#include "platform/d3dx8/Math.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace Engine
{
namespace
{
// Must match sFrameVertex: position, one diffuse colour and one set of texture coordinates,
// stepped by sizeof(sFrameVertex).
constexpr Platform::DWORD FRAME_FVF = Platform::D3DFVF_XYZ | Platform::D3DFVF_DIFFUSE | Platform::D3DFVF_TEX1;

// Render type bits.
constexpr ULong RT_MULTIPLY = 0x1;
// Turns off the alpha test along with blending, so the alpha reference bits have no effect on such
// a chunk's colour pass.
constexpr ULong RT_NO_BLEND = 0x2;
// Draws the chunk into the stencil first; the colour pass follows unless RT_MASK_ONLY is set.
constexpr ULong RT_MASK_PASS = 0x4;
// Limits the colour pass to pixels whose stencil value is 1, as marked by this chunk or an earlier
// one.
constexpr ULong RT_MASKED = 0x8;
constexpr ULong RT_CLEAR_STENCIL = 0x10;
constexpr ULong RT_LINEAR = 0x20;
// Blends as RT_MULTIPLY does, but a scaled picture magnifies it with the anisotropic filter, not
// the point filter.
constexpr ULong RT_MULTIPLY_2 = 0x40;
constexpr ULong RT_ANISOTROPIC = 0x80;
constexpr ULong RT_ALPHA_160 = 0x100;
constexpr ULong RT_WRAP = 0x200;
constexpr ULong RT_OWN_ALPHA_REF = 0x400;
constexpr ULong RT_MASK_ONLY = 0x2000;
// Counts only together with RT_WRAP: 0x4200 mirrors, 0x4000 alone clamps.
constexpr ULong RT_MIRROR = 0x4000;

/// Whether a box of vertex positions (left, top, right, bottom) may draw a pixel of _rect: a pixel is
/// drawn when its centre is covered, so a pixel's margin on each side holds it however it is rounded. A
/// box that is not a number is taken to meet anything.
Bool meetsRect(const std::array<Float, 4>& _box, const Platform::RECT& _rect)
{
    // The test is a negated "lies outside", because comparisons with NaN are false and so leave
    // the result true. With _rect.left = 100, a box ending at 99.5 meets (100.5 <= 100 fails),
    // while one ending at 99 misses (100 <= 100 holds).
    return !(_box[0] - 1.0f >= Float(_rect.right) || _box[2] + 1.0f <= Float(_rect.left) ||
             _box[1] - 1.0f >= Float(_rect.bottom) || _box[3] + 1.0f <= Float(_rect.top));
}
} // namespace

// Chunks are drawn in list order, and the order matters: stencil marks left by one chunk are what
// later RT_MASKED chunks are tested against.
void cGraphics::renderScene()
{
    TRACE_BEGIN
    using namespace Platform;
    cStateFilter& s = *m_states;
    auto bindFrameBuffers = [this]
    {
        m_device->SetIndices(m_indices.get(), 0);
        m_device->SetStreamSource(0, m_vertices.get(), sizeof(sFrameVertex));
    };
    bindFrameBuffers();

    for (const sChunk& chunk : m_batcher->getChunks())
    {
        const ULong type = chunk.render_type;
        // Bound before the mask pass, whose alpha test needs the chunk's texels. A unit binds its
        // own texture again in drawUnit.
        m_device->SetTexture(0, m_wireframe ? nullptr : chunk.texture);
        // The vertex format comes before the mask pass, which draws the chunk too.
        if (!chunk.unit && !chunk.pyro)
            bindVertexShader(chunk);
        // Comes before the mask pass, so a chunk with both bits (0x14) starts from an empty
        // stencil and leaves just its own marks.
        if (type & RT_CLEAR_STENCIL)
            m_device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 0.0f, 0);
        if (type & RT_MASK_PASS)
        {
            // Texels with alpha above 136 mark the stencil without touching the colour buffer.
            s.setRenderState(D3DRS_STENCILENABLE, 1);
            s.setRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
            s.setRenderState(D3DRS_STENCILREF, 1);
            s.setRenderState(D3DRS_STENCILMASK, 0xFFFFFFFF);
            s.setRenderState(D3DRS_STENCILWRITEMASK, 0xFFFFFFFF);
            s.setRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
            s.setRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
            s.setRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
            s.setRenderState(D3DRS_ALPHAREF, 136);
            s.setRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
            s.setRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
            drawChunk(chunk, true);
            // The alpha reference block below is skipped for mask pass chunks, so without this the
            // colour pass would still drop texels by the mask's 136.
            s.setRenderState(D3DRS_ALPHAREF, 0);
            // The chunk's own colour pass is then drawn in full, unless RT_MASKED switches the
            // stencil test on again just below.
            s.setRenderState(D3DRS_STENCILENABLE, 0);
        }
        if (type & RT_MASKED)
        {
            s.setRenderState(D3DRS_STENCILENABLE, 1);
            s.setRenderState(D3DRS_STENCILREF, 1);
            s.setRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
            // The marks are kept, so several RT_MASKED chunks in a row can share one mask.
            s.setRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
        }
        if (!(type & (RT_MASK_PASS | RT_MASKED)))
        {
            s.setRenderState(D3DRS_STENCILENABLE, 0);
            // RT_ALPHA_160 wins over the chunk's own reference when both bits are set; with
            // neither, the reference is 0.
            s.setRenderState(D3DRS_ALPHAREF, (type & RT_ALPHA_160)       ? 160
                                             : (type & RT_OWN_ALPHA_REF) ? chunk.alpha_ref
                                                                         : 0);
        }
        // Without RT_MASK_PASS such a chunk draws nothing, but its stencil clear and state changes
        // still hold for the chunks after it.
        if (type & RT_MASK_ONLY)
            continue;

        // The multiplying blend gives destination x (source + source alpha): a source of 0.5 with
        // alpha 0.5 leaves the picture as it was, 0.25 with 0.25 halves it. The usual blend gives
        // source x alpha + destination x (1 - alpha).
        const Bool multiply = type & (RT_MULTIPLY | RT_MULTIPLY_2);
        s.setRenderState(D3DRS_SRCBLEND, multiply ? D3DBLEND_DESTCOLOR : D3DBLEND_SRCALPHA);
        s.setRenderState(D3DRS_DESTBLEND, multiply ? D3DBLEND_SRCALPHA : D3DBLEND_INVSRCALPHA);
        s.setRenderState(D3DRS_ALPHABLENDENABLE, (type & RT_NO_BLEND) ? 0 : 1);
        s.setRenderState(D3DRS_ALPHATESTENABLE, (type & RT_NO_BLEND) ? 0 : 1);

        if (chunk.unit)
            switchTo3D(chunk.unit->light_table, chunk.unit->lighting);
        // RT_LINEAR wins over RT_ANISOTROPIC when both are set.
        const DWORD filter = (type & RT_LINEAR)        ? D3DTEXF_LINEAR
                             : (type & RT_ANISOTROPIC) ? D3DTEXF_ANISOTROPIC
                                                       : D3DTEXF_POINT;
        s.setTextureStageState(0, D3DTSS_MAGFILTER, filter);
        s.setTextureStageState(0, D3DTSS_MINFILTER, filter);
        // The flat states must be back before the next chunk, so switchTo2D runs ahead of the
        // continue. The address bits and the scaled filter below do not apply to units.
        if (chunk.unit)
        {
            drawChunk(chunk, false);
            switchTo2D();
            continue;
        }

        const DWORD address = !(type & RT_WRAP)    ? D3DTADDRESS_CLAMP
                              : (type & RT_MIRROR) ? D3DTADDRESS_MIRROR
                                                   : D3DTADDRESS_WRAP;
        s.setTextureStageState(0, D3DTSS_ADDRESSU, address);
        s.setTextureStageState(0, D3DTSS_ADDRESSV, address);
        // Replaces only the magnification filter chosen above; minification keeps the one the
        // render type asked for.
        if (m_scaled)
            s.setTextureStageState(0, D3DTSS_MAGFILTER, (type & RT_MULTIPLY) ? D3DTEXF_POINT : D3DTEXF_ANISOTROPIC);
        drawChunk(chunk, false);
    }
    TRACE_END("void cGraphics::renderScene()")
}

// Direct3D 8 takes either a vertex format code or a shader handle in SetVertexShader, so one call
// switches between fixed-function and shader drawing.
void cGraphics::bindVertexShader(const sChunk& _chunk)
{
    if (!_chunk.shader)
    {
        m_device->SetVertexShader(FRAME_FVF);
        return;
    }
    m_device->SetVertexShader(getShaderHandle(_chunk.shader));
    // The matrix fills registers 0 to 3. The chunk's blocks are set after it, so a block starting
    // below 4 replaces part of the matrix.
    m_device->SetVertexShaderConstant(0, m_shader_matrix.m, 4);
    if (_chunk.constants)
        for (const sShaderConstants& block : *_chunk.constants)
            m_device->SetVertexShaderConstant(block.start_register, block.data, block.count);
}

Bool cGraphics::meetsPass(UInt _first, UInt _count) const
{
    const std::vector<sFrameVertex>& vertices = m_shown_frame.vertices;
    // In doubt the answer is to draw: with no pass rectangle, or a range that runs past the vertex
    // list. The sum is made in 64 bits so that a large _first cannot wrap round and pass the
    // check.
    if (!m_pass_rect || std::uint64_t(_first) + _count > vertices.size())
        return true;
    // The bounds start inside out, so the first vertex sets all four; an empty range stays that
    // way and meets nothing.
    Float left = std::numeric_limits<Float>::infinity(), top = left, right = -left, bottom = -left;
    for (UInt k = _first; k < _first + _count; ++k)
    {
        left = std::min(left, vertices[k].x), right = std::max(right, vertices[k].x);
        top = std::min(top, vertices[k].y), bottom = std::max(bottom, vertices[k].y);
    }
    return meetsRect({left, top, right, bottom}, *m_pass_rect);
}

// Draws one chunk of any of the three kinds: particles, unit or flat primitives. _mask_only
// matters to units alone, where it leaves out the material and the bone blending.
void cGraphics::drawChunk(const sChunk& _chunk, Bool _mask_only)
{
    if (_chunk.pyro)
    {
        // Its particles' box of this frame, when the frame was compared.
        const std::vector<sChunk>& chunks = m_batcher->getChunks();
        // The index comes from the chunk's address, so _chunk must be an element of the batcher's
        // own list, never a copy. The same index picks its box in m_pyro_boxes.
        const std::size_t c = std::size_t(&_chunk - chunks.data());
        // The effect is skipped only when a usable box misses the pass; a missing box, or one
        // whose left exceeds its right, means it is drawn.
        if (!m_pass_rect || c >= m_pyro_boxes.size() || m_pyro_boxes[c][0] > m_pyro_boxes[c][2] ||
            meetsRect(m_pyro_boxes[c], *m_pass_rect))
            renderPyroChunk(*_chunk.pyro);
        return;
    }
    if (_chunk.unit)
    {
        drawUnit(*_chunk.unit, !_mask_only);
        // Whatever the unit bound, the next chunk reads the frame buffers.
        m_device->SetIndices(m_indices.get(), 0);
        m_device->SetStreamSource(0, m_vertices.get(), sizeof(sFrameVertex));
        return;
    }
    if (_chunk.primitive_count == 0)
        return;
    // A draw type of 0 stands for a triangle list.
    const auto type = _chunk.draw_type ? Platform::D3DPRIMITIVETYPE(_chunk.draw_type) : Platform::D3DPT_TRIANGLELIST;
    // Only quad chunks can be split. Others are drawn whole or not at all, by the box of all their
    // vertices.
    if (!m_pass_rect || !isQuadChunk(_chunk))
    {
        if (!meetsPass(_chunk.start_vertex, _chunk.vertex_count))
            return;
        m_device->DrawIndexedPrimitive(type, _chunk.start_vertex, _chunk.vertex_count, _chunk.start_index,
                                       _chunk.primitive_count);
        m_triangles += _chunk.primitive_count;
        return;
    }
    // A pass over part of the window sets up only the quads that reach into it (a software renderer
    // otherwise sets up every quad of the frame once per pass): each run of them is one draw.
    const UInt quads = _chunk.vertex_count / 4;
    // The first quad of the current run. The loop goes one step past the last quad to close a run
    // that reaches the end. With 5 quads of which quad 2 misses, k = 2 draws quads 0 and 1, run
    // becomes 3, and k = 5 draws quads 3 and 4 from vertex +12 and index +18.
    UInt run = 0;
    for (UInt k = 0; k <= quads; ++k)
    {
        if (k < quads && meetsPass(_chunk.start_vertex + 4 * k, 4))
            continue;
        if (run < k)
        {
            const UInt count = k - run;
            // Relies on each quad owning 4 vertices and 6 indices in order. The indices count from
            // the start of the frame's vertex buffer, since SetIndices is given a base of 0.
            m_device->DrawIndexedPrimitive(type, _chunk.start_vertex + 4 * run, 4 * count,
                                           _chunk.start_index + 6 * run, 2 * count);
            m_triangles += 2 * count;
        }
        run = k + 1;
    }
}

// Leaves the mesh's buffers, vertex format and world matrices bound: drawChunk puts the frame
// buffers back, and switchTo2D the rest after a colour pass.
void cGraphics::drawUnit(const sUnit& _unit, Bool _full)
{
    TRACE_BEGIN
    using namespace Platform;
    iMesh* mesh = _unit.mesh;
    if (!mesh || !mesh->getVertexBuffer() || !mesh->getIndexBuffer())
        return; // between a device reset's release and rebuild the mesh has nothing to draw
    m_device->SetTexture(0, m_wireframe ? nullptr : getTextureRef(_unit.texture).texture);
    m_device->SetIndices(mesh->getIndexBuffer(), 0);
    m_device->SetStreamSource(0, mesh->getVertexBuffer(), mesh->getVertexSize());
    m_device->SetVertexShader(DWORD(mesh->getFVF()));
    if (_full)
        m_device->SetMaterial(&_unit.material);
    const Matrix4 placement = multiplyMatrices(_unit.world, m_screen_matrix);
    const auto draw = [&]
    {
        m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, mesh->getVerticesCount(), 0,
                                       mesh->getTrianglesCount());
    };
    // A unit without animation needs just world matrix 0, and returns before any blending state is
    // touched.
    if (!_unit.animation)
    {
        const D3DXMATRIX world(placement.m);
        m_device->SetTransform(D3DTS_WORLDMATRIX(0), &world);
        draw();
        return;
    }
    cAnimation& animation = *_unit.animation;
    m_device->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 1);
    // Each vertex stores three weights and the fourth is 1 minus their sum: 0.5, 0.3 and 0.1 leave
    // 0.1 for the fourth bone.
    m_device->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_3WEIGHTS);
    m_device->SetRenderState(D3DRS_DITHERENABLE, 1);
    animation.setTime(_unit.time, mesh->getBones(), _unit.key_cursors);
    const Float w = _unit.blend_weight;
    // Bones from MAX_WORLD_MATRICES on are not handed to the device.
    for (std::size_t k = 0; k < animation.m_matrices.size() && k < MAX_WORLD_MATRICES; ++k)
    {
        Matrix4 bone = animation.m_matrices[k];
        // Fades from the previous pose: w = 0.25 takes a quarter of the old matrix and three
        // quarters of the new. Bones with no previous matrix take the new one unblended.
        if (_full && w > 0.0f && k < _unit.previous_bones.size())
            bone = addMatrices(scaledMatrix(_unit.previous_bones[k], w), scaledMatrix(bone, 1.0f - w));
        const D3DXMATRIX world(multiplyMatrices(bone, placement).m);
        m_device->SetTransform(D3DTS_WORLDMATRIX(UINT(k)), &world);
    }
    draw();
    // These states go straight to the device and must be undone here, or the next draw would still
    // be blended by bone indices.
    m_device->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 0);
    m_device->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    m_device->SetRenderState(D3DRS_DITHERENABLE, 0);
    TRACE_END("void cGraphics::drawUnit(const sUnit& unit, Bool full)")
}

// Undoes what a unit's colour pass changed: material, world matrix 0, lighting, culling, depth and
// the mesh's vertex format. The vertex and index buffers are not its concern, as drawChunk has
// rebound them.
void cGraphics::switchTo2D()
{
    using namespace Platform;
    m_states->setTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    m_device->SetMaterial(&m_material);
    const D3DXMATRIX identity(m_identity.m);
    m_device->SetTransform(D3DTS_WORLDMATRIX(0), &identity);
    m_states->setRenderState(D3DRS_LIGHTING, 0);
    m_states->setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_states->setRenderState(D3DRS_ZENABLE, 0);
    m_states->setRenderState(D3DRS_ZWRITEENABLE, 0);
    m_device->SetVertexShader(FRAME_FVF);
}
} // namespace Engine
