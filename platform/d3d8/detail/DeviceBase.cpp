/*
 * Carries the device work that does not depend on how pixels are produced: reset, present,
 * resource creation, the scene bracket, clearing, the scissor and state blocks. Public calls check
 * their arguments first and then go on to virtual hooks such as resetBackend, presentBackend and
 * clearBackend. Created resources pass through adopt, which lists them in m_resources without
 * owning them; forgetResource takes them off the list again. State blocks are whole copies of
 * m_state, raw binding pointers included, so whatever drops a binding has to visit the blocks as
 * well.
 */
#include "platform/d3d8/detail/DeviceBase.h"

#include "platform/d3d8/detail/BackBufferSurface.h"
#include "platform/d3d8/detail/MemoryBuffer.h"
#include "platform/d3d8/detail/MemoryTexture.h"
#include "platform/win/Window.h"

namespace Platform::detail
{
namespace
{
bool isValidPool(D3DPOOL _pool)
{
    return _pool == D3DPOOL_DEFAULT || _pool == D3DPOOL_MANAGED || _pool == D3DPOOL_SYSTEMMEM;
}

// sDeviceState itself starts with depth testing on. This turns it off for a device without an
// automatic depth buffer, and serves both construction and Reset so that the two begin alike.
sDeviceState defaultState(const D3DPRESENT_PARAMETERS& _parameters)
{
    sDeviceState state;
    state.render[D3DRS_ZENABLE] = _parameters.EnableAutoDepthStencil ? 1 : 0;
    return state;
}
} // namespace

// m_state is built from m_parameters, which works because the class declares m_parameters first;
// swapping the two members would read unset parameters. The constants take 96 * 4 = 384 floats,
// all zero.
cDeviceBase::cDeviceBase(const D3DPRESENT_PARAMETERS& _parameters)
    : m_parameters(completeParameters(_parameters)), m_state(defaultState(m_parameters)),
      m_shader_constants(VERTEX_SHADER_CONSTANTS * 4, 0.0f)
{
}

cDeviceBase::~cDeviceBase()
{
    // The derived backend is already gone by now. If it orphaned the resources itself, the list is
    // empty and this call has nothing left to do.
    orphanResources();
}

void cDeviceBase::orphanResources()
{
    m_state.textures.fill(nullptr);
    m_state.stream = nullptr;
    m_state.indices = nullptr;
    // Blocks hold copies of the bindings, so they go together with the pointers cleared above.
    m_state_blocks.clear();
    // orphan() must not call forgetResource on this device: that would erase from the set while
    // the loop walks it.
    for (cDeviceResource* resource : m_resources)
        resource->orphan();
    m_resources.clear();
}

// Clears the resource from the current state and from each saved block. Without the second step,
// ApplyStateBlock could bring back a pointer to a resource that no longer exists.
void cDeviceBase::forgetResource(cDeviceResource& _resource)
{
    m_resources.erase(&_resource);
    forgetBinding(m_state, _resource);
    for (auto& [token, block] : m_state_blocks)
        forgetBinding(block, _resource);
}

// Compares addresses as cDeviceResource pointers, since the bindings have different types and a
// cast to the base may shift the address. One texture can sit in several stages, so the loop does
// not stop at the first match. Stride and base vertex stay; a null stream alone makes checkStream
// refuse the next draw.
void cDeviceBase::forgetBinding(sDeviceState& _state, const cDeviceResource& _resource)
{
    for (cMemoryTexture*& texture : _state.textures)
        if (texture != nullptr && static_cast<cDeviceResource*>(texture) == &_resource)
            texture = nullptr;
    if (_state.stream != nullptr && static_cast<const cDeviceResource*>(_state.stream) == &_resource)
        _state.stream = nullptr;
    if (_state.indices != nullptr && static_cast<const cDeviceResource*>(_state.indices) == &_resource)
        _state.indices = nullptr;
}

// Works on a copy and fills each zero dimension on its own: a request of 0 x 480 in a window with
// an 800 x 600 client area becomes 800 x 480. Zeros remain when the device is fullscreen or
// GetClientRect fails.
D3DPRESENT_PARAMETERS cDeviceBase::completeParameters(const D3DPRESENT_PARAMETERS& _parameters)
{
    D3DPRESENT_PARAMETERS parameters = _parameters;
    RECT client;
    if (parameters.Windowed && (parameters.BackBufferWidth == 0 || parameters.BackBufferHeight == 0) &&
        GetClientRect(parameters.hDeviceWindow, &client))
    {
        if (parameters.BackBufferWidth == 0)
            parameters.BackBufferWidth = static_cast<UINT>(client.right - client.left);
        if (parameters.BackBufferHeight == 0)
            parameters.BackBufferHeight = static_cast<UINT>(client.bottom - client.top);
    }
    return parameters;
}

HRESULT cDeviceBase::Reset(D3DPRESENT_PARAMETERS* _parameters)
{
    if (_parameters == nullptr)
        return D3DERR_INVALIDCALL;
    const D3DPRESENT_PARAMETERS parameters = completeParameters(*_parameters);
    // Fullscreen has no client area to take a size from, so both dimensions must be given.
    if (!parameters.Windowed && (parameters.BackBufferWidth == 0 || parameters.BackBufferHeight == 0))
        return D3DERR_INVALIDCALL;
    scissorBackend(nullptr);
    const HRESULT result = resetBackend(parameters);
    // After a failure the parameters, state and blocks are still the old ones, but the scissor has
    // already been lifted.
    if (FAILED(result))
        return result;
    // A reset device starts over from the default state, as Direct3D's does. Vertex shaders are programs
    // run on the CPU here and hold nothing of the lost device: their handles stay valid, so a shaded
    // sprite still draws after a reset that nobody told its shader of.
    m_parameters = parameters;
    // This also drops all bindings and leaves the scene. The resources themselves stay listed in
    // m_resources.
    m_state = defaultState(m_parameters);
    // m_next_state_block keeps counting, so a token from before the reset is refused instead of
    // naming a newer block.
    m_state_blocks.clear();
    return D3D_OK;
}

HRESULT cDeviceBase::Present(const RECT* _source, const RECT* _destination, HWND _override, const void* _dirty)
{
    // A part of the back buffer may be shown at its own place in the window, nothing else.
    const bool same_place = _source == nullptr
                                ? _destination == nullptr
                                : _destination != nullptr && _source->left == _destination->left &&
                                      _source->top == _destination->top && _source->right == _destination->right &&
                                      _source->bottom == _destination->bottom;
    // Source (0, 0, 100, 50) needs the very same destination; (10, 0, 110, 50) would move the
    // picture and is refused. Two null rectangles mean the whole buffer.
    if (!same_place || _override != nullptr || _dirty != nullptr)
        return D3DERR_INVALIDCALL;
    if (_source != nullptr && (_source->left >= _source->right || _source->top >= _source->bottom))
        return D3DERR_INVALIDCALL;
    return presentBackend(_source);
}

HRESULT cDeviceBase::GetBackBuffer(UINT _index, D3DBACKBUFFER_TYPE _type, IDirect3DSurface8** _surface)
{
    if (_surface == nullptr)
        return D3DERR_INVALIDCALL;
    *_surface = nullptr;
    if (_index != 0 || _type != D3DBACKBUFFER_TYPE_MONO)
        return D3DERR_INVALIDCALL;
    // Each call makes a new surface object and lists it like any other resource, so the caller has
    // one to release per call.
    adopt(std::make_unique<cBackBufferSurface>(this), _surface);
    return D3D_OK;
}

// Hands ownership to the caller as a raw interface pointer. The insert comes before release(), so
// if it throws, the unique_ptr still frees the object.
template <class tObject, class tInterface> void cDeviceBase::adopt(std::unique_ptr<tObject> _object, tInterface** _out)
{
    m_resources.insert(_object.get());
    *_out = _object.release();
}

// Virtual so that a backend can supply its own kind of cMemoryTexture while CreateTexture keeps
// the checks and the bookkeeping.
std::unique_ptr<cMemoryTexture> cDeviceBase::makeTexture(UINT _width, UINT _height, UINT _levels, DWORD _usage,
                                                         D3DFORMAT _format, D3DPOOL _pool)
{
    return std::make_unique<cMemoryTexture>(this, _width, _height, _levels, _usage, _format, _pool);
}

HRESULT cDeviceBase::CreateTexture(UINT _width, UINT _height, UINT _levels, DWORD _usage, D3DFORMAT _format,
                                   D3DPOOL _pool, IDirect3DTexture8** _texture)
{
    if (_texture == nullptr)
        return D3DERR_INVALIDCALL;
    *_texture = nullptr;
    constexpr UINT largest = 8192;
    // The limit is inclusive: a side of 8192 passes and 8193 does not. The level count is not
    // checked here but handed on to the texture.
    if (_width == 0 || _height == 0 || _width > largest || _height > largest || !isValidPool(_pool) ||
        (_usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0)
        return D3DERR_INVALIDCALL;
    if (!cMemoryTexture::isSupportedFormat(_format))
        return D3DERR_INVALIDCALL;
    // Asked only once the arguments have passed, so a backend that refuses creations never sees a
    // malformed request. The output is already null if it refuses.
    const HRESULT admitted = admitCreation(D3DRTYPE_TEXTURE, _pool);
    if (FAILED(admitted))
        return admitted;
    adopt(makeTexture(_width, _height, _levels, _usage, _format, _pool), _texture);
    return D3D_OK;
}

HRESULT cDeviceBase::CreateVertexBuffer(UINT _length, DWORD _usage, DWORD _fvf, D3DPOOL _pool,
                                        IDirect3DVertexBuffer8** _buffer)
{
    if (_buffer == nullptr)
        return D3DERR_INVALIDCALL;
    *_buffer = nullptr;
    // An FVF of 0 is accepted and means the buffer names no vertex format; any other code must be
    // one that layoutOfFvf can describe.
    if (_length == 0 || !isValidPool(_pool) || (_fvf != 0 && !layoutOfFvf(_fvf)))
        return D3DERR_INVALIDCALL;
    const HRESULT admitted = admitCreation(D3DRTYPE_VERTEXBUFFER, _pool);
    if (FAILED(admitted))
        return admitted;
    D3DVERTEXBUFFER_DESC desc;
    desc.Usage = _usage;
    desc.Pool = _pool;
    desc.Size = _length;
    desc.FVF = _fvf;
    adopt(std::make_unique<cMemoryVertexBuffer>(this, desc), _buffer);
    return D3D_OK;
}

HRESULT cDeviceBase::CreateIndexBuffer(UINT _length, DWORD _usage, D3DFORMAT _format, D3DPOOL _pool,
                                       IDirect3DIndexBuffer8** _buffer)
{
    if (_buffer == nullptr)
        return D3DERR_INVALIDCALL;
    *_buffer = nullptr;
    if (_length == 0 || !isValidPool(_pool) || (_format != D3DFMT_INDEX16 && _format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    const HRESULT admitted = admitCreation(D3DRTYPE_INDEXBUFFER, _pool);
    if (FAILED(admitted))
        return admitted;
    D3DINDEXBUFFER_DESC desc;
    desc.Format = _format;
    desc.Usage = _usage;
    desc.Pool = _pool;
    desc.Size = _length;
    adopt(std::make_unique<cMemoryIndexBuffer>(this, desc), _buffer);
    return D3D_OK;
}

// BeginScene and EndScene must alternate; a second call of either in a row fails. The flag gates
// both draw calls, while Clear and Present do not look at it.
HRESULT cDeviceBase::BeginScene()
{
    if (m_state.in_scene)
        return D3DERR_INVALIDCALL;
    m_state.in_scene = true;
    return D3D_OK;
}

HRESULT cDeviceBase::EndScene()
{
    if (!m_state.in_scene)
        return D3DERR_INVALIDCALL;
    m_state.in_scene = false;
    return D3D_OK;
}

HRESULT cDeviceBase::Clear(DWORD _count, const D3DRECT* _rects, DWORD _flags, D3DCOLOR _color, float _z, DWORD _stencil)
{
    if ((_count > 0 && _rects == nullptr) || (_flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0)
        return D3DERR_INVALIDCALL;
    // Depth and stencil exist only when the device was created or reset with an automatic depth
    // buffer.
    if ((_flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 && !m_parameters.EnableAutoDepthStencil)
        return D3DERR_INVALIDCALL;
    clearBackend(_count, _rects, _flags, _color, _z, _stencil);
    return D3D_OK;
}

// Only the copying swap effects leave the back buffer intact after Present, and only without
// multisampling. SetScissorRect relies on this, because a partial redraw needs the previous frame
// underneath.
bool cDeviceBase::keepsBackBuffer() const
{
    return (m_parameters.SwapEffect == D3DSWAPEFFECT_COPY || m_parameters.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC) &&
           m_parameters.MultiSampleType < D3DMULTISAMPLE_2_SAMPLES;
}

HRESULT cDeviceBase::SetScissorRect(const RECT* _rect)
{
    // Lifting the limit succeeds even on a device that cannot keep its back buffer, so callers may
    // do it unconditionally.
    if (_rect == nullptr)
    {
        scissorBackend(nullptr);
        return D3D_OK;
    }
    // An empty rectangle, with left equal to right, is allowed here, unlike in Present. The
    // back-buffer size is not compared.
    if (_rect->left < 0 || _rect->top < 0 || _rect->right < _rect->left || _rect->bottom < _rect->top)
        return D3DERR_INVALIDCALL;
    if (!keepsBackBuffer())
        return D3DERR_NOTAVAILABLE;
    scissorBackend(_rect);
    return D3D_OK;
}

// Tokens count up from 1, which leaves 0 to mean that no block was made. Only complete blocks are
// supported.
HRESULT cDeviceBase::CreateStateBlock(D3DSTATEBLOCKTYPE _type, DWORD* _token)
{
    if (_token == nullptr)
        return D3DERR_INVALIDCALL;
    *_token = 0;
    if (_type != D3DSBT_ALL)
        return D3DERR_INVALIDCALL;
    *_token = m_next_state_block++;
    m_state_blocks[*_token] = m_state;
    return D3D_OK;
}

HRESULT cDeviceBase::CaptureStateBlock(DWORD _token)
{
    const auto found = m_state_blocks.find(_token);
    if (found == m_state_blocks.end())
        return D3DERR_INVALIDCALL;
    // Replaces the block's whole content; the token stays the same.
    found->second = m_state;
    return D3D_OK;
}

// Restores everything in sDeviceState except the scene flag. The scissor and the vertex shader
// constants live outside that struct, so they keep their present values.
HRESULT cDeviceBase::ApplyStateBlock(DWORD _token)
{
    const auto found = m_state_blocks.find(_token);
    if (found == m_state_blocks.end())
        return D3DERR_INVALIDCALL;
    // The scene bracket is not state: a block applied inside a scene stays inside it.
    const bool in_scene = m_state.in_scene;
    m_state = found->second;
    m_state.in_scene = in_scene;
    return D3D_OK;
}

HRESULT cDeviceBase::DeleteStateBlock(DWORD _token)
{
    return m_state_blocks.erase(_token) == 1 ? D3D_OK : D3DERR_INVALIDCALL;
}
} // namespace Platform::detail
