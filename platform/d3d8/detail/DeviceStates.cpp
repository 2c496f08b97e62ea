/*
 * Stores what the caller sets in m_state and reads it back, and manages the vertex shaders and
 * their constants. Setters refuse bad indices and foreign objects, but whether the bindings fit
 * together is checked only when something is drawn. Bindings are plain pointers without a
 * reference count; forgetResource clears them when a resource goes.
 */
#include "platform/d3d8/detail/DeviceBase.h"

#include "platform/d3d8/detail/MemoryBuffer.h"
#include "platform/d3d8/detail/MemoryTexture.h"

#include <cstring>

// The state calls: transforms, material, render and texture-stage states, bindings and vertex shaders.

namespace Platform::detail
{
HRESULT cDeviceBase::SetTransform(D3DTRANSFORMSTATETYPE _state, const D3DMATRIX* _matrix)
{
    if (_matrix == nullptr || !isValidTransform(_state))
        return D3DERR_INVALIDCALL;
    m_state.transforms[_state] = *_matrix;
    return D3D_OK;
}

// A valid transform that was never set reads back as identity and adds no entry to the map.
HRESULT cDeviceBase::GetTransform(D3DTRANSFORMSTATETYPE _state, D3DMATRIX* _matrix)
{
    if (_matrix == nullptr || !isValidTransform(_state))
        return D3DERR_INVALIDCALL;
    *_matrix = m_state.transform(_state);
    return D3D_OK;
}

HRESULT cDeviceBase::SetMaterial(const D3DMATERIAL8* _material)
{
    if (_material == nullptr)
        return D3DERR_INVALIDCALL;
    m_state.material = *_material;
    return D3D_OK;
}

HRESULT cDeviceBase::GetMaterial(D3DMATERIAL8* _material)
{
    if (_material == nullptr)
        return D3DERR_INVALIDCALL;
    *_material = m_state.material;
    return D3D_OK;
}

HRESULT cDeviceBase::SetRenderState(D3DRENDERSTATETYPE _state, DWORD _value)
{
    // Only the state number is checked, because it indexes a fixed array. The value is stored as
    // given, whatever it is.
    if (!isValidRenderState(_state))
        return D3DERR_INVALIDCALL;
    m_state.render[_state] = _value;
    return D3D_OK;
}

HRESULT cDeviceBase::GetRenderState(D3DRENDERSTATETYPE _state, DWORD* _value)
{
    if (_value == nullptr || !isValidRenderState(_state))
        return D3DERR_INVALIDCALL;
    *_value = m_state.render[_state];
    return D3D_OK;
}

HRESULT cDeviceBase::SetTextureStageState(DWORD _stage, D3DTEXTURESTAGESTATETYPE _type, DWORD _value)
{
    if (_stage >= TEXTURE_STAGES || !isValidStageState(_type))
        return D3DERR_INVALIDCALL;
    m_state.stage[_stage][_type] = _value;
    return D3D_OK;
}

HRESULT cDeviceBase::GetTextureStageState(DWORD _stage, D3DTEXTURESTAGESTATETYPE _type, DWORD* _value)
{
    if (_value == nullptr || _stage >= TEXTURE_STAGES || !isValidStageState(_type))
        return D3DERR_INVALIDCALL;
    *_value = m_state.stage[_stage][_type];
    return D3D_OK;
}

HRESULT cDeviceBase::SetTexture(DWORD _stage, IDirect3DTexture8* _texture)
{
    if (_stage >= TEXTURE_STAGES)
        return D3DERR_INVALIDCALL;
    auto* texture = dynamic_cast<cMemoryTexture*>(_texture);
    // The cast yields null both for a null argument and for a texture of another class. Null
    // unbinds the stage; the other class is refused, as is a texture that belongs to another
    // device.
    if (_texture != nullptr && (texture == nullptr || !texture->isOwnedBy(this)))
        return D3DERR_INVALIDCALL;
    m_state.textures[_stage] = texture;
    return D3D_OK;
}

HRESULT cDeviceBase::SetStreamSource(UINT _stream, IDirect3DVertexBuffer8* _buffer, UINT _stride)
{
    auto* buffer = dynamic_cast<cMemoryVertexBuffer*>(_buffer);
    if (_stream != 0 || (_buffer != nullptr && (buffer == nullptr || !buffer->isOwnedBy(this))))
        return D3DERR_INVALIDCALL;
    m_state.stream = buffer;
    // Stored unchecked, since the layout may still change before the draw. checkStream later
    // refuses a stride smaller than the vertex.
    m_state.stride = _stride;
    return D3D_OK;
}

HRESULT cDeviceBase::SetIndices(IDirect3DIndexBuffer8* _buffer, UINT _base_vertex)
{
    auto* buffer = dynamic_cast<cMemoryIndexBuffer*>(_buffer);
    if (_buffer != nullptr && (buffer == nullptr || !buffer->isOwnedBy(this)))
        return D3DERR_INVALIDCALL;
    m_state.indices = buffer;
    // The base vertex comes with the index buffer and is added to the indices of each indexed
    // draw.
    m_state.base_vertex = _base_vertex;
    return D3D_OK;
}

// The lowest bit tells the two kinds of value apart: an odd one must be a living shader handle, an
// even one an FVF code that layoutOfFvf understands. A refused value leaves the previous choice in
// place.
HRESULT cDeviceBase::SetVertexShader(DWORD _handle)
{
    const bool shader = (_handle & 1) != 0;
    if (shader ? m_vertex_shaders.count(_handle) == 0 : !layoutOfFvf(_handle))
        return D3DERR_INVALIDCALL;
    m_state.vertex_shader = _handle;
    return D3D_OK;
}

// This form receives no token count, so it passes UNBOUNDED as the limit. The usage argument is
// ignored in both forms.
HRESULT cDeviceBase::CreateVertexShader(const DWORD* _declaration, const DWORD* _function, DWORD* _handle, DWORD)
{
    return createVertexShader(_declaration, _function, cVertexShader::UNBOUNDED, _handle);
}

HRESULT cDeviceBase::CreateVertexShaderFromTokens(const DWORD* _declaration, const DWORD* _function,
                                                  UINT _function_tokens, DWORD* _handle, DWORD)
{
    return createVertexShader(_declaration, _function, _function_tokens, _handle);
}

// The handle is set to 0 first, so every later failure leaves the caller with no shader. Creating
// a shader does not select it; that takes SetVertexShader.
HRESULT cDeviceBase::createVertexShader(const DWORD* _declaration, const DWORD* _function,
                                        std::size_t _function_tokens, DWORD* _handle)
{
    if (_handle == nullptr)
        return D3DERR_INVALIDCALL;
    *_handle = 0;
    if (_declaration == nullptr || _function == nullptr)
        return D3DERR_INVALIDCALL;
    if (!supportsVertexShaders())
        return D3DERR_NOTAVAILABLE;
    std::optional<cVertexShader> shader = cVertexShader::create(_declaration, _function, _function_tokens);
    if (!shader)
        return D3DERR_INVALIDCALL;
    *_handle = m_next_shader;
    m_vertex_shaders.emplace(m_next_shader, std::move(*shader));
    // Steps of two from 1 give 1, 3, 5 and so on, which keeps handles odd and distinct from FVF
    // codes.
    m_next_shader += 2;
    return D3D_OK;
}

HRESULT cDeviceBase::DeleteVertexShader(DWORD _handle)
{
    if (m_vertex_shaders.erase(_handle) == 0)
        return D3DERR_INVALIDCALL;
    // Keeps the current state from naming a shader that is gone. Saved blocks are not changed,
    // which is why currentLayout looks the handle up again.
    if (m_state.vertex_shader == _handle)
        m_state.vertex_shader = 0;
    return D3D_OK;
}

HRESULT cDeviceBase::SetVertexShaderConstant(DWORD _register, const void* _data, DWORD _count)
{
    // Registers 92 to 95 fit, as 92 + 4 = 96, while 93 + 4 = 97 is refused. The sum is 64 bits
    // wide because a huge register number could wrap to a small one in 32 bits.
    if (_data == nullptr || std::uint64_t{_register} + _count > VERTEX_SHADER_CONSTANTS)
        return D3DERR_INVALIDCALL;
    // A register is four floats: starting at register 4 with a count of 2 writes 32 bytes from
    // float 16 on.
    std::memcpy(m_shader_constants.data() + std::size_t{_register} * 4, _data, std::size_t{_count} * 4 * sizeof(float));
    return D3D_OK;
}

} // namespace Platform::detail
