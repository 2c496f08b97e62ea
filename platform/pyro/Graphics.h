#pragma once
#include "platform/d3d8/Device.h"
#include "platform/pyro/Definition.h"

#include <cstdint>
#include <memory>

namespace Platform
{
class cParticleLibrary;

/// One corner of a particle quad as the kit draws it.
struct sPyroVertex
{
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};
static_assert(sizeof(sPyroVertex) == 24);

/// The kit's drawing on a Direct3D 8 device: one quad index buffer shared by every emitter (corners
/// top-left, top-right, bottom-left, bottom-right) and one vertex buffer, each for the library's quads per
/// batch. Emitters set their own states; whoever calls them saves and restores the device's state.
class cParticleGraphics
{
public:
    static constexpr DWORD FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

    /// Throws CPyroException "Can't create quad index buffer" (or vertex buffer) when the device refuses.
    cParticleGraphics(IDirect3DDevice8* _device, const cParticleLibrary& _library);
    ~cParticleGraphics();
    cParticleGraphics(const cParticleGraphics&) = delete;
    cParticleGraphics& operator=(const cParticleGraphics&) = delete;

    IDirect3DDevice8* getDevice() const { return m_device; }
    unsigned getQuadsPerBatch() const { return m_quads; }

    /// The states, texture and buffers of one emitter's quads.
    void setup(IDirect3DTexture8* _texture, ePyroBlend _blend);
    /// Room for _quads quads (at most the quads per batch) in the vertex buffer; null when it cannot be locked.
    sPyroVertex* lockQuads(unsigned _quads);
    /// Draws the _quads quads written since lockQuads.
    void drawQuads(unsigned _quads);

private:
    struct sReleaser
    {
        void operator()(IUnknown* _object) const { _object->Release(); }
    };

    IDirect3DDevice8* m_device; // not owned
    unsigned m_quads;
    std::unique_ptr<IDirect3DIndexBuffer8, sReleaser> m_indices;
    std::unique_ptr<IDirect3DVertexBuffer8, sReleaser> m_vertices;
};
} // namespace Platform
