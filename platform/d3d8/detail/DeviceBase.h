#pragma once
#include "platform/d3d8/Device.h"
#include "platform/d3d8/detail/DeviceState.h"
#include "platform/d3d8/detail/ResourceOwner.h"
#include "platform/d3d8/detail/SoftwareVertices.h"
#include "platform/d3d8/detail/VertexLayout.h"
#include "platform/d3d8/detail/VertexShader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Platform::detail
{
class cMemoryTexture;
class cMemoryVertexBuffer;
class cMemoryIndexBuffer;

/// One checked draw call, as a backend receives it: every vertex and index it reads lies inside its
/// buffers, and the buffers are unlocked.
struct sDrawCall
{
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    bool indexed = false;
    UINT primitive_count = 0;
    UINT element_count = 0; // vertices (DrawPrimitive) or indices (DrawIndexedPrimitive) read
    UINT start_vertex = 0;  // DrawPrimitive
    UINT min_index = 0;     // DrawIndexedPrimitive, relative to base_vertex
    UINT vertex_count = 0;
    UINT start_index = 0;
    const cMemoryVertexBuffer* stream = nullptr;
    UINT stride = 0;
    const cMemoryIndexBuffer* indices = nullptr;
    UINT base_vertex = 0;
    sVertexLayout layout;
    /// Set when the device blended the vertices or ran a vertex shader on them: the backend draws these
    /// (vertex k of the draw range is entry k) instead of the stream's.
    const sProcessedVertices* processed = nullptr;
};

/// A back buffer read back: rows top to bottom, 4 bytes per pixel (blue, green, red, 255).
struct sBackBufferImage
{
    UINT width = 0;
    UINT height = 0;
    std::vector<std::uint8_t> pixels;
};

/// What both backends share: the state with its defaults, resource creation and bookkeeping, the
/// bindings, and the checks that keep every draw inside its buffers. A backend adds presentation,
/// clearing and drawing.
class cDeviceBase : public IDirect3DDevice8, public iResourceOwner
{
public:
    ~cDeviceBase() override;

    HRESULT Reset(D3DPRESENT_PARAMETERS* _parameters) override;
    HRESULT Present(const RECT* _source, const RECT* _destination, HWND _override, const void* _dirty) override;
    HRESULT GetBackBuffer(UINT _index, D3DBACKBUFFER_TYPE _type, IDirect3DSurface8** _surface) override;

    HRESULT CreateTexture(UINT _width, UINT _height, UINT _levels, DWORD _usage, D3DFORMAT _format, D3DPOOL _pool,
                          IDirect3DTexture8** _texture) override;
    HRESULT CreateVertexBuffer(UINT _length, DWORD _usage, DWORD _fvf, D3DPOOL _pool,
                               IDirect3DVertexBuffer8** _buffer) override;
    HRESULT CreateIndexBuffer(UINT _length, DWORD _usage, D3DFORMAT _format, D3DPOOL _pool,
                              IDirect3DIndexBuffer8** _buffer) override;

    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD _count, const D3DRECT* _rects, DWORD _flags, D3DCOLOR _color, float _z,
                  DWORD _stencil) override;
    HRESULT SetScissorRect(const RECT* _rect) override;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE _state, const D3DMATRIX* _matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE _state, D3DMATRIX* _matrix) override;
    HRESULT SetMaterial(const D3DMATERIAL8* _material) override;
    HRESULT GetMaterial(D3DMATERIAL8* _material) override;
    HRESULT SetLight(DWORD _index, const D3DLIGHT8* _light) override;
    HRESULT GetLight(DWORD _index, D3DLIGHT8* _light) override;
    HRESULT LightEnable(DWORD _index, bool _enable) override;
    HRESULT GetLightEnable(DWORD _index, bool* _enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE _state, DWORD _value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE _state, DWORD* _value) override;
    HRESULT SetTextureStageState(DWORD _stage, D3DTEXTURESTAGESTATETYPE _type, DWORD _value) override;
    HRESULT GetTextureStageState(DWORD _stage, D3DTEXTURESTAGESTATETYPE _type, DWORD* _value) override;
    HRESULT SetTexture(DWORD _stage, IDirect3DTexture8* _texture) override;

    HRESULT SetStreamSource(UINT _stream, IDirect3DVertexBuffer8* _buffer, UINT _stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer8* _buffer, UINT _base_vertex) override;
    HRESULT SetVertexShader(DWORD _handle) override;
    HRESULT CreateVertexShader(const DWORD* _declaration, const DWORD* _function, DWORD* _handle,
                               DWORD _usage) override;
    HRESULT CreateVertexShaderFromTokens(const DWORD* _declaration, const DWORD* _function, UINT _function_tokens,
                                         DWORD* _handle, DWORD _usage) override;
    HRESULT DeleteVertexShader(DWORD _handle) override;
    HRESULT SetVertexShaderConstant(DWORD _register, const void* _data, DWORD _count) override;

    HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE _type, DWORD* _token) override;
    HRESULT CaptureStateBlock(DWORD _token) override;
    HRESULT ApplyStateBlock(DWORD _token) override;
    HRESULT DeleteStateBlock(DWORD _token) override;

    HRESULT DrawPrimitive(D3DPRIMITIVETYPE _type, UINT _start_vertex, UINT _primitive_count) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE _type, UINT _min_index, UINT _vertex_count, UINT _start_index,
                                 UINT _primitive_count) override;

    void forgetResource(cDeviceResource& _resource) override;

    const D3DPRESENT_PARAMETERS& parameters() const { return m_parameters; }
    const sDeviceState& state() const { return m_state; }
    /// What the back buffer shows now.
    virtual sBackBufferImage readBackBuffer() = 0;

    static constexpr DWORD VERTEX_SHADER_CONSTANTS = 96; // registers of four floats

protected:
    explicit cDeviceBase(const D3DPRESENT_PARAMETERS& _parameters);

    /// Creation may fail here (the recording backend runs out of memory on request).
    virtual HRESULT admitCreation(D3DRESOURCETYPE /*_type*/, D3DPOOL /*_pool*/) { return D3D_OK; }
    virtual std::unique_ptr<cMemoryTexture> makeTexture(UINT _width, UINT _height, UINT _levels, DWORD _usage,
                                                        D3DFORMAT _format, D3DPOOL _pool);
    virtual bool supportsVertexShaders() const { return true; }
    virtual HRESULT resetBackend(const D3DPRESENT_PARAMETERS& _parameters) = 0;
    /// _part: the back-buffer rectangle that changed since the last Present, or null for all of it.
    virtual HRESULT presentBackend(const RECT* _part) = 0;
    virtual void clearBackend(DWORD _count, const D3DRECT* _rects, DWORD _flags, D3DCOLOR _color, float _z,
                              DWORD _stencil) = 0;
    virtual void drawBackend(const sDrawCall& _call) = 0;
    /// Whether Present keeps the back buffer, so that a frame may be drawn in part.
    virtual bool keepsBackBuffer() const;
    /// The limit of clearing and drawing; null lifts it (and so does a reset, before resetBackend).
    virtual void scissorBackend(const RECT* /*_rect*/) {}

    /// Frees what every live resource holds of the backend; they stay releasable. Backends whose
    /// resources need the backend alive to go call this first in their destructor.
    void orphanResources();
    /// Windowed back buffers of size 0 take the client size of the device window.
    static D3DPRESENT_PARAMETERS completeParameters(const D3DPRESENT_PARAMETERS& _parameters);

private:
    template <class tObject, class tInterface> void adopt(std::unique_ptr<tObject> _object, tInterface** _out);
    static void forgetBinding(sDeviceState& _state, const cDeviceResource& _resource);
    HRESULT checkStream(const sVertexLayout& _layout, UINT _first_vertex, UINT _vertices) const;
    std::optional<sVertexLayout> currentLayout() const;
    HRESULT createVertexShader(const DWORD* _declaration, const DWORD* _function, std::size_t _function_tokens,
                               DWORD* _handle);
    /// Runs software vertex processing for _call when its state asks for it.
    void processVertices(sDrawCall& _call);

    D3DPRESENT_PARAMETERS m_parameters;
    sDeviceState m_state;
    std::unordered_set<cDeviceResource*> m_resources; // live, not owned
    std::map<DWORD, cVertexShader> m_vertex_shaders;
    DWORD m_next_shader = 1; // shader handles are odd; FVF codes are even
    std::vector<float> m_shader_constants;
    sProcessedVertices m_processed; // of the draw being made
    std::map<DWORD, sDeviceState> m_state_blocks;
    DWORD m_next_state_block = 1;
};

} // namespace Platform::detail
