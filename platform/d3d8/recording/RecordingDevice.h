#pragma once
#include "platform/d3d8/detail/DeviceBase.h"
#include "platform/d3d8/recording/RecordingDirect3D.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform
{
/// One draw as the device saw it: the call, the state it was drawn with, and a copy of what it read.
struct sRecordedDraw
{
    std::string call; // as in the call list
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    bool indexed = false;
    UINT primitive_count = 0;
    UINT start_vertex = 0; // DrawPrimitive
    UINT min_index = 0;    // DrawIndexedPrimitive
    UINT vertex_count = 0;
    UINT start_index = 0;
    UINT base_vertex = 0;

    IDirect3DTexture8* texture = nullptr; // stage 0 at the time; not owned, may be gone since
    DWORD vertex_shader = 0;
    std::array<DWORD, D3DRS_COUNT> render{};
    std::array<DWORD, D3DTSS_COUNT> stage0{};
    D3DMATRIX world{};
    D3DMATRIX view{};
    D3DMATRIX projection{};

    UINT stride = 0;
    std::vector<std::uint8_t> vertices; // the vertices read: from start_vertex, or from base + min_index
    std::vector<UINT> indices;          // the indices read, as stored (relative to base_vertex)
    /// What software vertex processing made of the vertices read (blending or a vertex shader), in the
    /// order of `vertices`; empty when the draw needed none.
    std::vector<detail::sProcessedVertex> processed;
    bool clip_space = false; // processed by a vertex shader

    /// The bytes of the _k-th vertex the draw used, in drawing order.
    const std::uint8_t* vertex(UINT _k) const;
    /// A field of the _k-th vertex: _offset bytes into it.
    template <class T> T read(UINT _k, UINT _offset) const
    {
        T value;
        std::memcpy(&value, vertex(_k) + _offset, sizeof value);
        return value;
    }
    UINT elementCount() const { return indexed ? static_cast<UINT>(indices.size()) : vertex_count; }
};

/// The recording backend's device: keeps every state and call and draws nothing, except that Clear
/// paints its back buffer. Tests read what it kept and make it lose the device.
class cRecordingDevice final : public detail::cDeviceBase
{
public:
    cRecordingDevice(std::shared_ptr<recording::sShared> _shared, const D3DPRESENT_PARAMETERS& _parameters);
    ~cRecordingDevice() override;

    // Device loss, as a full-screen device loses its screen: Present and TestCooperativeLevel answer
    // D3DERR_DEVICELOST until the device may be reset; then TestCooperativeLevel answers
    // D3DERR_DEVICENOTRESET and a Reset brings it back.
    void loseDevice();
    void makeResettable();
    bool isLost() const { return m_loss != eLoss::None; }

    /// Every call that changes something, in order, as text: "SetRenderState(D3DRS_ZENABLE, FALSE)". A
    /// failed call ends with " -> " and its result's name. Queries (Get...) are not listed.
    const std::vector<std::string>& calls() const { return m_calls; }
    /// How many listed calls start with _prefix ("SetRenderState(D3DRS_ZENABLE").
    std::size_t countCalls(std::string_view _prefix) const;
    const std::vector<sRecordedDraw>& draws() const { return m_draws; }
    UINT presentCount() const { return m_presents; }
    /// The part the last Present showed, or none when it showed the whole back buffer.
    const std::optional<RECT>& presentedPart() const { return m_presented_part; }
    UINT resetCount() const { return m_resets; }
    /// Forgets the calls and draws kept so far.
    void clearRecord();
    /// Off, nothing is kept (for long runs such as benchmarks); the device still checks every call.
    void setRecording(bool _on) { m_recording = _on; }

    /// The back buffer: Clear paints it, tests may paint it too; GetBackBuffer's surface reads it.
    detail::sBackBufferImage& backBuffer()
    {
        paintPendingClear();
        return m_back_buffer;
    }
    detail::sBackBufferImage readBackBuffer() override
    {
        paintPendingClear();
        return m_back_buffer;
    }

    HRESULT TestCooperativeLevel() override;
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
    HRESULT SetMaterial(const D3DMATERIAL8* _material) override;
    HRESULT SetLight(DWORD _index, const D3DLIGHT8* _light) override;
    HRESULT LightEnable(DWORD _index, bool _enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE _state, DWORD _value) override;
    HRESULT SetTextureStageState(DWORD _stage, D3DTEXTURESTAGESTATETYPE _type, DWORD _value) override;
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

    void forgetResource(detail::cDeviceResource& _resource) override;

private:
    enum class eLoss
    {
        None,
        Lost,     // not yet resettable
        NotReset, // may be reset
    };

    HRESULT admitCreation(D3DRESOURCETYPE _type, D3DPOOL _pool) override;
    HRESULT resetBackend(const D3DPRESENT_PARAMETERS& _parameters) override;
    HRESULT presentBackend(const RECT* _part) override;
    void clearBackend(DWORD _count, const D3DRECT* _rects, DWORD _flags, D3DCOLOR _color, float _z,
                      DWORD _stencil) override;
    void drawBackend(const detail::sDrawCall& _call) override;
    void scissorBackend(const RECT* _rect) override;

    /// Lists the call that _text() describes with its result, and passes the result on. The text is made
    /// only while recording, and a call not recorded puts no closure on the heap: a long run draws a lot.
    template <class tText> HRESULT note(HRESULT _result, const tText& _text)
    {
        if (m_recording)
            list(_result, _text());
        return _result;
    }
    void list(HRESULT _result, std::string _text);
    /// The name a created object goes by in the call list ("texture 3"); _object may be null.
    std::string nameOf(const IUnknown* _object) const;
    void nameCreated(const IUnknown* _object, const char* _kind);
    void resizeBackBuffer();
    /// Paints the colour over the pixels from (_x1, _y1) up to (_x2, _y2), a rectangle inside the buffer.
    void paint(LONG _x1, LONG _y1, LONG _x2, LONG _y2, const std::array<std::uint8_t, 4>& _bgrx);
    void paintPendingClear();

    std::shared_ptr<recording::sShared> m_shared;
    eLoss m_loss = eLoss::None;
    bool m_recording = true;
    std::vector<std::string> m_calls;
    std::vector<sRecordedDraw> m_draws;
    std::string m_pending_draw; // the text of the draw call being checked
    UINT m_presents = 0;
    std::optional<RECT> m_presented_part;
    UINT m_resets = 0;
    UINT m_created = 0;
    std::unordered_map<const detail::cDeviceResource*, std::string> m_names; // of live objects
    detail::sBackBufferImage m_back_buffer;
    std::optional<RECT> m_scissor; // Clear paints only inside it
    // A clear of the whole buffer, painted only once someone reads or paints the buffer: every frame of a
    // long run clears the screen, and almost none is read.
    std::optional<std::array<std::uint8_t, 4>> m_pending_clear;
};
} // namespace Platform
