#pragma once
#include "platform/d3d8/Results.h"
#include "platform/d3dx8/Math.h"
#include "platform/win/Types.h"

#include <cstdint>
#include <functional>
#include <memory>

// The graphics device the engine draws through, under Direct3D 8's names. Two backends: OpenGL 2.1
// (fixed function, on the SDL window of an HWND) and recording (draws nothing, keeps every state and call,
// and can be told to lose the device or to run out of memory; see platform/d3d8/recording/).
//
// Ownership: every object comes from a Create... call or GetBackBuffer and has exactly one owner, the
// caller. There is no reference count: Release() destroys the object (as does deleting it, so
// std::unique_ptr holds them too). A failed Create... returns its result and leaves the out-pointer null,
// so a failed creation can never be locked. Objects that outlive their device stay safe to release
// and refuse every other call with D3DERR_INVALIDCALL.
//
// Enumerator values are our own except where the engine's data depends on them (FVF bits, primitive 6
// as the triangle fan, pools 0 and 1, the SDK version 120).
namespace Platform
{
using D3DCOLOR = std::uint32_t; // packed A8R8G8B8

constexpr UINT D3D_SDK_VERSION = 120;
constexpr UINT D3DADAPTER_DEFAULT = 0;

enum D3DFORMAT : UINT
{
    D3DFMT_UNKNOWN = 0,
    D3DFMT_A8R8G8B8 = 1, // bytes in memory: blue, green, red, alpha
    D3DFMT_X8R8G8B8 = 2, // as A8R8G8B8 with the fourth byte unused (reads as opaque)
    D3DFMT_D16 = 10,
    D3DFMT_D24S8 = 11,
    D3DFMT_D15S1 = 12,
    D3DFMT_INDEX16 = 20,
    D3DFMT_INDEX32 = 21,
};

enum D3DDEVTYPE : UINT
{
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
};

enum D3DRESOURCETYPE : UINT
{
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_TEXTURE = 2,
    D3DRTYPE_VERTEXBUFFER = 3,
    D3DRTYPE_INDEXBUFFER = 4,
};

enum D3DPOOL : UINT
{
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
};

enum D3DMULTISAMPLE_TYPE : UINT
{
    D3DMULTISAMPLE_NONE = 0, // 2 to 16 samples are the numbers 2 to 16
    D3DMULTISAMPLE_2_SAMPLES = 2,
    D3DMULTISAMPLE_4_SAMPLES = 4,
    D3DMULTISAMPLE_16_SAMPLES = 16,
};

enum D3DSWAPEFFECT : UINT
{
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
    D3DSWAPEFFECT_COPY_VSYNC = 4, // presentation waits for the vertical blank
};

constexpr UINT D3DPRESENT_INTERVAL_DEFAULT = 0; // full screen: one vertical blank; windowed: immediate
constexpr UINT D3DPRESENT_INTERVAL_ONE = 1;
constexpr UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;
constexpr UINT D3DPRESENT_RATE_DEFAULT = 0;

// CreateDevice behaviour flags.
constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x1;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x2;

// Usage flags of resources.
constexpr DWORD D3DUSAGE_RENDERTARGET = 0x1;
constexpr DWORD D3DUSAGE_DEPTHSTENCIL = 0x2;
constexpr DWORD D3DUSAGE_WRITEONLY = 0x8;
constexpr DWORD D3DUSAGE_DYNAMIC = 0x200;

// Lock flags.
constexpr DWORD D3DLOCK_READONLY = 0x10;
constexpr DWORD D3DLOCK_NOSYSLOCK = 0x800;
constexpr DWORD D3DLOCK_NOOVERWRITE = 0x1000;
constexpr DWORD D3DLOCK_DISCARD = 0x2000;

// Clear flags.
constexpr DWORD D3DCLEAR_TARGET = 0x1;
constexpr DWORD D3DCLEAR_ZBUFFER = 0x2;
constexpr DWORD D3DCLEAR_STENCIL = 0x4;

// Flexible vertex formats: which fields a vertex has, in this order, each of floats unless said otherwise.
constexpr DWORD D3DFVF_POSITION_MASK = 0x00E;
constexpr DWORD D3DFVF_XYZ = 0x002;   // x, y, z
constexpr DWORD D3DFVF_XYZB1 = 0x006; // x, y, z and 1 to 5 blend weights
constexpr DWORD D3DFVF_XYZB2 = 0x008;
constexpr DWORD D3DFVF_XYZB3 = 0x00A;
constexpr DWORD D3DFVF_XYZB4 = 0x00C;
constexpr DWORD D3DFVF_XYZB5 = 0x00E;
constexpr DWORD D3DFVF_NORMAL = 0x010;  // nx, ny, nz
constexpr DWORD D3DFVF_DIFFUSE = 0x040; // packed D3DCOLOR
constexpr DWORD D3DFVF_SPECULAR = 0x080;
constexpr DWORD D3DFVF_TEXCOUNT_MASK = 0xF00; // number of (u, v) pairs
constexpr DWORD D3DFVF_TEXCOUNT_SHIFT = 8;
constexpr DWORD D3DFVF_TEX0 = 0x000;
constexpr DWORD D3DFVF_TEX1 = 0x100;
constexpr DWORD D3DFVF_TEX2 = 0x200;
constexpr DWORD D3DFVF_LASTBETA_UBYTE4 = 0x1000; // the last blend weight holds four bone index bytes

enum D3DPRIMITIVETYPE : UINT
{
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

enum D3DRENDERSTATETYPE : UINT
{
    D3DRS_ZENABLE = 1,
    D3DRS_FILLMODE,
    D3DRS_ZWRITEENABLE,
    D3DRS_ALPHATESTENABLE,
    D3DRS_SRCBLEND,
    D3DRS_DESTBLEND,
    D3DRS_CULLMODE,
    D3DRS_ZFUNC,
    D3DRS_ALPHAREF,
    D3DRS_ALPHAFUNC,
    D3DRS_DITHERENABLE,
    D3DRS_ALPHABLENDENABLE,
    D3DRS_STENCILENABLE,
    D3DRS_STENCILFAIL,
    D3DRS_STENCILZFAIL,
    D3DRS_STENCILPASS,
    D3DRS_STENCILFUNC,
    D3DRS_STENCILREF,
    D3DRS_STENCILMASK,
    D3DRS_STENCILWRITEMASK,
    D3DRS_TEXTUREFACTOR,
    D3DRS_LIGHTING,
    D3DRS_AMBIENT,
    D3DRS_VERTEXBLEND,
    D3DRS_INDEXEDVERTEXBLENDENABLE,
    D3DRS_BLENDOP,
    D3DRS_COUNT // not a state: sizes tables
};

enum D3DFILLMODE : DWORD
{
    D3DFILL_POINT = 1,
    D3DFILL_WIREFRAME = 2,
    D3DFILL_SOLID = 3,
};

enum D3DBLEND : DWORD
{
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE,
    D3DBLEND_SRCCOLOR,
    D3DBLEND_INVSRCCOLOR,
    D3DBLEND_SRCALPHA,
    D3DBLEND_INVSRCALPHA,
    D3DBLEND_DESTALPHA,
    D3DBLEND_INVDESTALPHA,
    D3DBLEND_DESTCOLOR,
    D3DBLEND_INVDESTCOLOR,
};

enum D3DBLENDOP : DWORD
{
    D3DBLENDOP_ADD = 1,
    D3DBLENDOP_SUBTRACT,
    D3DBLENDOP_REVSUBTRACT,
    D3DBLENDOP_MIN,
    D3DBLENDOP_MAX,
};

enum D3DCULL : DWORD
{
    D3DCULL_NONE = 1,
    D3DCULL_CW = 2,  // triangles wound clockwise on screen are not drawn
    D3DCULL_CCW = 3, // likewise counter-clockwise
};

enum D3DCMPFUNC : DWORD
{
    D3DCMP_NEVER = 1,
    D3DCMP_LESS,
    D3DCMP_EQUAL,
    D3DCMP_LESSEQUAL,
    D3DCMP_GREATER,
    D3DCMP_NOTEQUAL,
    D3DCMP_GREATEREQUAL,
    D3DCMP_ALWAYS,
};

enum D3DSTENCILOP : DWORD
{
    D3DSTENCILOP_KEEP = 1,
    D3DSTENCILOP_ZERO,
    D3DSTENCILOP_REPLACE,
    D3DSTENCILOP_INCRSAT,
    D3DSTENCILOP_DECRSAT,
    D3DSTENCILOP_INVERT,
    D3DSTENCILOP_INCR,
    D3DSTENCILOP_DECR,
};

enum D3DVERTEXBLENDFLAGS : DWORD
{
    D3DVBF_DISABLE = 0,
    D3DVBF_1WEIGHTS = 1,
    D3DVBF_2WEIGHTS = 2,
    D3DVBF_3WEIGHTS = 3,
};

enum D3DTEXTURESTAGESTATETYPE : UINT
{
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1,
    D3DTSS_COLORARG2,
    D3DTSS_ALPHAOP,
    D3DTSS_ALPHAARG1,
    D3DTSS_ALPHAARG2,
    D3DTSS_TEXCOORDINDEX,
    D3DTSS_ADDRESSU,
    D3DTSS_ADDRESSV,
    D3DTSS_MAGFILTER,
    D3DTSS_MINFILTER,
    D3DTSS_MIPFILTER,
    D3DTSS_COUNT // not a state: sizes tables
};

enum D3DTEXTUREOP : DWORD
{
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1,
    D3DTOP_SELECTARG2,
    D3DTOP_MODULATE,
    D3DTOP_MODULATE2X,
    D3DTOP_ADD,
};

// Texture stage arguments.
constexpr DWORD D3DTA_DIFFUSE = 0;
constexpr DWORD D3DTA_CURRENT = 1;
constexpr DWORD D3DTA_TEXTURE = 2;
constexpr DWORD D3DTA_TFACTOR = 3;

enum D3DTEXTUREADDRESS : DWORD
{
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
};

enum D3DTEXTUREFILTERTYPE : DWORD
{
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DTEXF_ANISOTROPIC = 3,
};

enum D3DTRANSFORMSTATETYPE : UINT
{
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_WORLD = 256, // the first of the world matrices used for vertex blending
};
/// World matrix _index of vertex blending; D3DTS_WORLDMATRIX(0) is D3DTS_WORLD.
constexpr D3DTRANSFORMSTATETYPE D3DTS_WORLDMATRIX(UINT _index)
{
    return static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_WORLD + _index);
}
constexpr UINT MAX_WORLD_MATRICES = 256;

enum D3DSTATEBLOCKTYPE : UINT
{
    D3DSBT_ALL = 1, // every render, texture-stage and transform state, the material and the bindings
};

enum D3DBACKBUFFER_TYPE : UINT
{
    D3DBACKBUFFER_TYPE_MONO = 0,
};

struct D3DDISPLAYMODE
{
    UINT Width = 0;
    UINT Height = 0;
    UINT RefreshRate = 0;
    D3DFORMAT Format = D3DFMT_UNKNOWN;
};

struct D3DPRESENT_PARAMETERS
{
    UINT BackBufferWidth = 0;
    UINT BackBufferHeight = 0;
    D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
    UINT BackBufferCount = 0;
    D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
    D3DSWAPEFFECT SwapEffect = D3DSWAPEFFECT_DISCARD;
    HWND hDeviceWindow = nullptr;
    bool Windowed = false;
    bool EnableAutoDepthStencil = false;
    D3DFORMAT AutoDepthStencilFormat = D3DFMT_UNKNOWN;
    DWORD Flags = 0;
    UINT FullScreen_RefreshRateInHz = 0;
    UINT FullScreen_PresentationInterval = 0;
};

struct D3DCOLORVALUE
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

struct D3DMATERIAL8
{
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    float Power = 0.0f;
};

struct D3DVECTOR
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

enum D3DLIGHTTYPE : UINT
{
    D3DLIGHT_POINT = 1,
    D3DLIGHT_SPOT = 2,
    D3DLIGHT_DIRECTIONAL = 3,
};

/// One light of the fixed-function lighting. Position and direction are in world space; the direction
/// is the way the light travels.
struct D3DLIGHT8
{
    D3DLIGHTTYPE Type = static_cast<D3DLIGHTTYPE>(0); // 0 is no type: SetLight refuses it
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Ambient;
    D3DVECTOR Position;
    D3DVECTOR Direction;
    float Range = 0.0f;
    float Falloff = 0.0f;
    float Attenuation0 = 0.0f;
    float Attenuation1 = 0.0f;
    float Attenuation2 = 0.0f;
    float Theta = 0.0f; // radians: the inner cone of a spot light
    float Phi = 0.0f;   // radians: the outer cone
};

struct D3DRECT
{
    LONG x1 = 0;
    LONG y1 = 0;
    LONG x2 = 0;
    LONG y2 = 0;
};

struct D3DLOCKED_RECT
{
    int Pitch = 0; // bytes from one row to the next
    void* pBits = nullptr;
};

struct D3DSURFACE_DESC
{
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    D3DRESOURCETYPE Type = D3DRTYPE_SURFACE;
    DWORD Usage = 0;
    D3DPOOL Pool = D3DPOOL_DEFAULT;
    UINT Size = 0;
    D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
    UINT Width = 0;
    UINT Height = 0;
};

struct D3DVERTEXBUFFER_DESC
{
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    D3DRESOURCETYPE Type = D3DRTYPE_VERTEXBUFFER;
    DWORD Usage = 0;
    D3DPOOL Pool = D3DPOOL_DEFAULT;
    UINT Size = 0;
    DWORD FVF = 0;
};

struct D3DINDEXBUFFER_DESC
{
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    D3DRESOURCETYPE Type = D3DRTYPE_INDEXBUFFER;
    DWORD Usage = 0;
    D3DPOOL Pool = D3DPOOL_DEFAULT;
    UINT Size = 0;
};

// Vertex shader declarations: a stream of tokens ending with D3DVSD_END().
constexpr DWORD D3DVSDE_POSITION = 0;
constexpr DWORD D3DVSDE_DIFFUSE = 5;
constexpr DWORD D3DVSDE_TEXCOORD0 = 7;
constexpr DWORD D3DVSDE_BLENDWEIGHT = 1;
constexpr DWORD D3DVSDE_BLENDINDICES = 2;
constexpr DWORD D3DVSDE_NORMAL = 3;
constexpr DWORD D3DVSDT_FLOAT1 = 0;
constexpr DWORD D3DVSDT_FLOAT2 = 1;
constexpr DWORD D3DVSDT_FLOAT3 = 2;
constexpr DWORD D3DVSDT_FLOAT4 = 3;
constexpr DWORD D3DVSDT_D3DCOLOR = 4; // read as red, green, blue, alpha from 0 to 1
constexpr DWORD D3DVSDT_UBYTE4 = 5;
constexpr DWORD D3DVSDT_SHORT2 = 6;
constexpr DWORD D3DVSDT_SHORT4 = 7;
constexpr DWORD D3DVSD_STREAM(UINT _stream)
{
    return 0x10000000u | _stream;
}
constexpr DWORD D3DVSD_REG(DWORD _register, DWORD _type)
{
    return 0x20000000u | (_type << 16) | _register;
}
constexpr DWORD D3DVSD_END()
{
    return 0xFFFFFFFFu;
}

/// Base of every device object: see the ownership note at the top.
class IUnknown
{
public:
    IUnknown() = default;
    IUnknown(const IUnknown&) = delete;
    IUnknown& operator=(const IUnknown&) = delete;
    virtual ~IUnknown() = default;

    /// Destroys the object and returns 0 (the references left).
    unsigned long Release()
    {
        delete this;
        return 0;
    }
};

class IDirect3DVertexBuffer8 : public IUnknown
{
public:
    /// _size 0 locks from _offset to the end. The pointer stays valid until Unlock.
    virtual HRESULT Lock(UINT _offset, UINT _size, std::uint8_t** _data, DWORD _flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* _desc) = 0;
};

class IDirect3DIndexBuffer8 : public IUnknown
{
public:
    virtual HRESULT Lock(UINT _offset, UINT _size, std::uint8_t** _data, DWORD _flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* _desc) = 0;
};

class IDirect3DSurface8 : public IUnknown
{
public:
    virtual HRESULT GetDesc(D3DSURFACE_DESC* _desc) = 0;
    /// A back-buffer surface locks a copy of what the back buffer holds at the moment of the lock
    /// (A8R8G8B8, top row first); writes to it are not shown.
    virtual HRESULT LockRect(D3DLOCKED_RECT* _locked, const RECT* _rect, DWORD _flags) = 0;
    virtual HRESULT UnlockRect() = 0;
};

class IDirect3DTexture8 : public IUnknown
{
public:
    virtual DWORD GetLevelCount() = 0;
    virtual HRESULT GetLevelDesc(UINT _level, D3DSURFACE_DESC* _desc) = 0;
    /// A null _rect locks the whole level. The device sees the new texels after UnlockRect.
    virtual HRESULT LockRect(UINT _level, D3DLOCKED_RECT* _locked, const RECT* _rect, DWORD _flags) = 0;
    virtual HRESULT UnlockRect(UINT _level) = 0;
};

/// The drawing device of one window.
class IDirect3DDevice8 : public IUnknown
{
public:
    /// D3D_OK, D3DERR_DEVICELOST (wait) or D3DERR_DEVICENOTRESET (Reset now).
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* _parameters) = 0;
    /// Shows the back buffer. Every argument must be null (whole buffer to the device window).
    virtual HRESULT Present(const RECT* _source, const RECT* _destination, HWND _override, const void* _dirty) = 0;
    virtual HRESULT GetBackBuffer(UINT _index, D3DBACKBUFFER_TYPE _type, IDirect3DSurface8** _surface) = 0;

    virtual HRESULT CreateTexture(UINT _width, UINT _height, UINT _levels, DWORD _usage, D3DFORMAT _format,
                                  D3DPOOL _pool, IDirect3DTexture8** _texture) = 0;
    virtual HRESULT CreateVertexBuffer(UINT _length, DWORD _usage, DWORD _fvf, D3DPOOL _pool,
                                       IDirect3DVertexBuffer8** _buffer) = 0;
    virtual HRESULT CreateIndexBuffer(UINT _length, DWORD _usage, D3DFORMAT _format, D3DPOOL _pool,
                                      IDirect3DIndexBuffer8** _buffer) = 0;

    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    /// _count rectangles of _rects, or the whole target when _count is 0.
    virtual HRESULT Clear(DWORD _count, const D3DRECT* _rects, DWORD _flags, D3DCOLOR _color, float _z,
                          DWORD _stencil) = 0;
    /// Limits clearing and drawing to _rect (back-buffer pixels, right and bottom edges excluded) until it is
    /// called with null or the device is reset. Drawing part of a frame needs the rest of the last one:
    /// only a back buffer kept by Present (swap effect COPY or COPY_VSYNC, no multisampling) takes a
    /// rectangle; elsewhere the answer is D3DERR_NOTAVAILABLE and nothing is limited.
    virtual HRESULT SetScissorRect(const RECT* _rect) = 0;

    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE _state, const D3DMATRIX* _matrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE _state, D3DMATRIX* _matrix) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL8* _material) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL8* _material) = 0;
    /// Lights are numbered freely; a light set or enabled for the first time starts as a white directional
    /// light pointing along +z. Lighting uses the enabled lights while D3DRS_LIGHTING is TRUE.
    virtual HRESULT SetLight(DWORD _index, const D3DLIGHT8* _light) = 0;
    virtual HRESULT GetLight(DWORD _index, D3DLIGHT8* _light) = 0;
    virtual HRESULT LightEnable(DWORD _index, bool _enable) = 0;
    virtual HRESULT GetLightEnable(DWORD _index, bool* _enable) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE _state, DWORD _value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE _state, DWORD* _value) = 0;
    virtual HRESULT SetTextureStageState(DWORD _stage, D3DTEXTURESTAGESTATETYPE _type, DWORD _value) = 0;
    virtual HRESULT GetTextureStageState(DWORD _stage, D3DTEXTURESTAGESTATETYPE _type, DWORD* _value) = 0;
    /// Not owned: the device forgets a texture or buffer when it is released.
    virtual HRESULT SetTexture(DWORD _stage, IDirect3DTexture8* _texture) = 0;

    virtual HRESULT SetStreamSource(UINT _stream, IDirect3DVertexBuffer8* _buffer, UINT _stride) = 0;
    virtual HRESULT SetIndices(IDirect3DIndexBuffer8* _buffer, UINT _base_vertex) = 0;
    /// An FVF code (even) or the handle of a vertex shader (odd).
    virtual HRESULT SetVertexShader(DWORD _handle) = 0;
    virtual HRESULT CreateVertexShader(const DWORD* _declaration, const DWORD* _function, DWORD* _handle,
                                       DWORD _usage) = 0;
    /// As CreateVertexShader, reading no more than _function_tokens tokens of _function: a function that
    /// does not end within them is refused. For functions that come from files.
    virtual HRESULT CreateVertexShaderFromTokens(const DWORD* _declaration, const DWORD* _function,
                                                 UINT _function_tokens, DWORD* _handle, DWORD _usage) = 0;
    virtual HRESULT DeleteVertexShader(DWORD _handle) = 0;
    /// _count constants of four floats from _data, starting at register _register.
    virtual HRESULT SetVertexShaderConstant(DWORD _register, const void* _data, DWORD _count) = 0;

    /// A state block holds a copy of the device state, taken at creation and by CaptureStateBlock; applying
    /// it sets that state again (textures and buffers released since are left unbound). Tokens are never 0.
    virtual HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE _type, DWORD* _token) = 0;
    virtual HRESULT CaptureStateBlock(DWORD _token) = 0;
    virtual HRESULT ApplyStateBlock(DWORD _token) = 0;
    virtual HRESULT DeleteStateBlock(DWORD _token) = 0;

    /// Draws from stream 0; a draw that would read past a buffer is refused with D3DERR_INVALIDCALL.
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE _type, UINT _start_vertex, UINT _primitive_count) = 0;
    /// Indices are read from _start_index and offset by the base vertex of SetIndices; every one
    /// must lie in [_min_index, _min_index + _vertex_count).
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE _type, UINT _min_index, UINT _vertex_count, UINT _start_index,
                                         UINT _primitive_count) = 0;
};

/// The adapter: display modes, format support and device creation.
class IDirect3D8 : public IUnknown
{
public:
    virtual HRESULT GetAdapterDisplayMode(UINT _adapter, D3DDISPLAYMODE* _mode) = 0;
    virtual HRESULT CheckDeviceFormat(UINT _adapter, D3DDEVTYPE _type, D3DFORMAT _adapter_format, DWORD _usage,
                                      D3DRESOURCETYPE _resource, D3DFORMAT _check_format) = 0;
    virtual HRESULT CheckDeviceMultiSampleType(UINT _adapter, D3DDEVTYPE _type, D3DFORMAT _format, bool _windowed,
                                               D3DMULTISAMPLE_TYPE _samples) = 0;
    virtual HRESULT CreateDevice(UINT _adapter, D3DDEVTYPE _type, HWND _focus, DWORD _behaviour,
                                 D3DPRESENT_PARAMETERS* _parameters, IDirect3DDevice8** _device) = 0;
};

enum class eDeviceBackend
{
    OpenGL,    // draws on the SDL window of the device's HWND
    Recording, // draws nothing; for tests and headless runs
};

/// A new adapter object of the given backend.
std::unique_ptr<IDirect3D8> createDirect3D8(eDeviceBackend _backend);

/// The adapter object the engine starts with; null for an SDK version other than D3D_SDK_VERSION. It comes
/// from the factory set by setDirect3DFactory when there is one; otherwise the backend is recording when
/// SUNSTONES_DEVICE=recording or the window layer is headless, else OpenGL.
std::unique_ptr<IDirect3D8> Direct3DCreate8(UINT _sdk_version);

/// Lets tests hand the engine an adapter they prepared (a recording one with a chosen display mode or
/// faults). An empty function restores the default.
using fDirect3DFactory = std::function<std::unique_ptr<IDirect3D8>()>;
void setDirect3DFactory(fDirect3DFactory _factory);
} // namespace Platform
