/*
 * Draws the kit's quads in batches through a Direct3D 8 device. The constructor makes both buffers
 * and fills the index buffer once, since the corner pattern repeats for every quad; after that
 * only vertices change. A batch goes through setup, then lockQuads, then the caller's writing of
 * four corners per quad, then drawQuads, which ends the lock. The states set here stay on the
 * device afterwards.
 */
#include "platform/pyro/Graphics.h"

#include "platform/pyro/Exception.h"
#include "platform/pyro/Library.h"

namespace Platform
{
cParticleGraphics::cParticleGraphics(IDirect3DDevice8* _device, const cParticleLibrary& _library)
    : m_device(_device), m_quads(_library.getQuadsPerBatch())
{
    // 16-bit indices reach 65536 vertices: 16384 quads.
    IDirect3DIndexBuffer8* indices = nullptr;
    // The plain tests come first, so a null device is never called. Each quad takes 6 indices of 2
    // bytes: 512 quads need 6144 bytes.
    if (m_device == nullptr || m_quads == 0 || m_quads > 16384 ||
        FAILED(m_device->CreateIndexBuffer(m_quads * 6 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                           &indices)))
        throw CPyroException("Can't create quad index buffer");
    // Owned before the lock is tried, so the throw below still releases the buffer.
    m_indices.reset(indices);
    std::uint8_t* data = nullptr;
    if (FAILED(m_indices->Lock(0, 0, &data, 0)))
        throw CPyroException("Can't create quad index buffer");
    auto* index = reinterpret_cast<std::uint16_t*>(data);
    for (unsigned q = 0; q < m_quads; ++q)
    {
        // Quad 1 starts at vertex 4 and gets the indices 4, 6, 5, 5, 6, 7: two triangles sharing
        // an edge.
        const auto base = static_cast<std::uint16_t>(q * 4);
        const std::uint16_t corners[6] = {0, 2, 1, 1, 2, 3};
        for (const std::uint16_t corner : corners)
            *index++ = static_cast<std::uint16_t>(base + corner);
    }
    m_indices->Unlock();

    IDirect3DVertexBuffer8* vertices = nullptr;
    if (FAILED(m_device->CreateVertexBuffer(m_quads * 4 * sizeof(sPyroVertex), D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC,
                                            FVF, D3DPOOL_MANAGED, &vertices)))
        throw CPyroException("Can't create quad vertex buffer");
    m_vertices.reset(vertices);
}

cParticleGraphics::~cParticleGraphics() = default;

void cParticleGraphics::setup(IDirect3DTexture8* _texture, ePyroBlend _blend)
{
    IDirect3DDevice8& d = *m_device;
    d.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d.SetRenderState(D3DRS_DESTBLEND, _blend == ePyroBlend::Additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
    d.SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    d.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    d.SetRenderState(D3DRS_ZENABLE, 0);
    d.SetRenderState(D3DRS_ZWRITEENABLE, 0);
    d.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d.SetRenderState(D3DRS_LIGHTING, 0);

    // Without a texture the second argument, the vertex colour, is taken alone, so the quad draws
    // plain.
    const DWORD op = _texture != nullptr ? D3DTOP_MODULATE : D3DTOP_SELECTARG2;
    d.SetTextureStageState(0, D3DTSS_COLOROP, op);
    d.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d.SetTextureStageState(0, D3DTSS_ALPHAOP, op);
    d.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d.SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    d.SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    d.SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    d.SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    d.SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    d.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d.SetTexture(0, _texture);

    // Particles arrive placed: the world transform adds nothing.
    const D3DMATRIX identity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    d.SetTransform(D3DTS_WORLD, &identity);
    d.SetVertexShader(FVF);
    d.SetStreamSource(0, m_vertices.get(), sizeof(sPyroVertex));
    d.SetIndices(m_indices.get(), 0);
}

sPyroVertex* cParticleGraphics::lockQuads(unsigned _quads)
{
    // Zero has to be refused: Direct3D takes a lock size of 0 as the whole buffer.
    if (_quads == 0 || _quads > m_quads)
        return nullptr;
    std::uint8_t* data = nullptr;
    if (FAILED(m_vertices->Lock(0, _quads * 4 * sizeof(sPyroVertex), &data, D3DLOCK_DISCARD)))
        return nullptr;
    return reinterpret_cast<sPyroVertex*>(data);
}

void cParticleGraphics::drawQuads(unsigned _quads)
{
    // The buffer must be unlocked before the device draws from it, so a lockQuads that returned a
    // pointer has to come first. For 3 quads this draws 6 triangles over 12 vertices.
    m_vertices->Unlock();
    m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, _quads * 4, 0, _quads * 2);
}
} // namespace Platform
