/*
 * Runs each Direct3D call through cDeviceBase, then hands the result to note with a callable that
 * builds the call's text. The base call is an argument of note, or is made earlier, so it has
 * finished before the text can be built, and outputs such as a new shader handle can appear in it.
 * Calls that hand out an object name it between the two steps. Draws also leave their text in
 * m_pending_draw before the base runs. What the caller gets back is what note returns.
 */
#include "platform/d3d8/recording/RecordingDevice.h"

#include "platform/d3d8/recording/CallNames.h"

#include <sstream>

// The recording device's calls: each checks and keeps its state through the shared device code, then is
// listed under Direct3D's names.

namespace Platform
{
namespace
{
// Joins the values with commas, so {640, 480} gives "640, 480" and an empty list gives an empty
// string. The 64-bit element type takes UINT and DWORD arguments in the same braces. Signed
// variables would be a narrowing error there, and floats do not fit either; calls with such
// arguments write to a stream.
std::string numbers(std::initializer_list<std::uint64_t> _values)
{
    std::string text;
    for (const std::uint64_t value : _values)
        text += (text.empty() ? "" : ", ") + std::to_string(value);
    return text;
}

// Writes the sixteen elements row by row with a space between them. The stream keeps its default
// six significant digits, so 0.123456789 becomes 0.123457 and matrices that differ only beyond
// that read the same.
std::string matrixText(const D3DMATRIX& _matrix)
{
    std::ostringstream text;
    // The sum of row and column is zero only for the first element, which therefore gets no space
    // before it.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            text << (row + column == 0 ? "" : " ") << _matrix.m[row][column];
    return text.str();
}

// Writes red, green, blue and alpha as floats, unlike the packed D3DCOLOR values, which are
// written in hex.
std::string colourText(const D3DCOLORVALUE& _colour)
{
    std::ostringstream text;
    text << "(" << _colour.r << " " << _colour.g << " " << _colour.b << " " << _colour.a << ")";
    return text.str();
}
} // namespace

HRESULT cRecordingDevice::Reset(D3DPRESENT_PARAMETERS* _parameters)
{
    const HRESULT result = cDeviceBase::Reset(_parameters);
    // The back buffer is resized only after the base has accepted the new parameters; a refused
    // reset leaves it alone.
    if (SUCCEEDED(result))
        resizeBackBuffer();
    return note(result,
                [&]
                {
                    // Spelled as std::string because all returns of a lambda without a declared
                    // return type must have the same type. The other callables with an early
                    // return do the same.
                    if (_parameters == nullptr)
                        return std::string("Reset(null)");
                    return "Reset(" + numbers({_parameters->BackBufferWidth, _parameters->BackBufferHeight}) + ", " +
                           (_parameters->Windowed ? "windowed" : "full screen") + ")";
                });
}

HRESULT cRecordingDevice::Present(const RECT* _source, const RECT* _destination, HWND _override, const void* _dirty)
{
    // The arguments go to the base but not into the text, so all presents read alike.
    return note(cDeviceBase::Present(_source, _destination, _override, _dirty), [] { return "Present()"; });
}

HRESULT cRecordingDevice::GetBackBuffer(UINT _index, D3DBACKBUFFER_TYPE _type, IDirect3DSurface8** _surface)
{
    const HRESULT result = cDeviceBase::GetBackBuffer(_index, _type, _surface);
    // Named before note is called, so that nameOf can find the name when the text is built. The
    // creation calls below keep the same order.
    if (SUCCEEDED(result))
        nameCreated(*_surface, "surface");
    return note(result,
                [&] { return "GetBackBuffer(" + numbers({_index}) + ") = " + nameOf(_surface ? *_surface : nullptr); });
}

HRESULT cRecordingDevice::CreateTexture(UINT _width, UINT _height, UINT _levels, DWORD _usage, D3DFORMAT _format,
                                        D3DPOOL _pool, IDirect3DTexture8** _texture)
{
    // Subtracting one flips the lowest set bit and those below it, so the AND is zero only when a
    // single bit was set: 64 & 63 is 0, but 96 & 95 is 64. Zero would pass that test as well and
    // is excluded first.
    const auto isPowerOfTwo = [](UINT _size) { return _size != 0 && (_size & (_size - 1)) == 0; };
    // With power_of_two_textures set, a size such as 256x100 is refused here without reaching the
    // base, while 256x128 goes through. The output is set to null first, because the text below
    // reads it even after a failure. A null _texture is left to the base to answer. The refusal
    // still goes through note like any other result.
    const HRESULT result =
        m_shared->setup.power_of_two_textures && _texture != nullptr && (!isPowerOfTwo(_width) || !isPowerOfTwo(_height))
            ? (*_texture = nullptr, D3DERR_INVALIDCALL)
            : cDeviceBase::CreateTexture(_width, _height, _levels, _usage, _format, _pool, _texture);
    if (SUCCEEDED(result))
        nameCreated(*_texture, "texture");
    return note(result,
                [&]
                {
                    return "CreateTexture(" + numbers({_width, _height, _levels}) + ", " + recording::hex(_usage) +
                           ", " + recording::formatName(_format) + ", " + recording::poolName(_pool) +
                           ") = " + nameOf(_texture ? *_texture : nullptr);
                });
}

HRESULT cRecordingDevice::CreateVertexBuffer(UINT _length, DWORD _usage, DWORD _fvf, D3DPOOL _pool,
                                             IDirect3DVertexBuffer8** _buffer)
{
    const HRESULT result = cDeviceBase::CreateVertexBuffer(_length, _usage, _fvf, _pool, _buffer);
    if (SUCCEEDED(result))
        nameCreated(*_buffer, "vertex buffer");
    return note(result,
                [&]
                {
                    // The vertex format is a set of flags, so it is written in hex: position,
                    // diffuse colour and one texture coordinate set give 0x00000142.
                    return "CreateVertexBuffer(" + numbers({_length}) + ", " + recording::hex(_usage) + ", " +
                           recording::hex(_fvf) + ", " + recording::poolName(_pool) +
                           ") = " + nameOf(_buffer ? *_buffer : nullptr);
                });
}

HRESULT cRecordingDevice::CreateIndexBuffer(UINT _length, DWORD _usage, D3DFORMAT _format, D3DPOOL _pool,
                                            IDirect3DIndexBuffer8** _buffer)
{
    const HRESULT result = cDeviceBase::CreateIndexBuffer(_length, _usage, _format, _pool, _buffer);
    if (SUCCEEDED(result))
        nameCreated(*_buffer, "index buffer");
    return note(result,
                [&]
                {
                    return "CreateIndexBuffer(" + numbers({_length}) + ", " + recording::hex(_usage) + ", " +
                           recording::formatName(_format) + ", " + recording::poolName(_pool) +
                           ") = " + nameOf(_buffer ? *_buffer : nullptr);
                });
}

HRESULT cRecordingDevice::BeginScene()
{
    return note(cDeviceBase::BeginScene(), [] { return "BeginScene()"; });
}

HRESULT cRecordingDevice::EndScene()
{
    return note(cDeviceBase::EndScene(), [] { return "EndScene()"; });
}

HRESULT cRecordingDevice::Clear(DWORD _count, const D3DRECT* _rects, DWORD _flags, D3DCOLOR _color, float _z,
                                DWORD _stencil)
{
    return note(cDeviceBase::Clear(_count, _rects, _flags, _color, _z, _stencil),
                [&]
                {
                    // A stream is used because _z is a float. Of the rectangles only their count
                    // is written.
                    std::ostringstream text;
                    text << "Clear(" << _count << ", " << recording::hex(_flags) << ", " << recording::hex(_color)
                         << ", " << _z << ", " << _stencil << ")";
                    return text.str();
                });
}

HRESULT cRecordingDevice::SetScissorRect(const RECT* _rect)
{
    return note(cDeviceBase::SetScissorRect(_rect),
                [&]
                {
                    if (_rect == nullptr)
                        return std::string("SetScissorRect(NULL)");
                    // The edges are signed, so a rectangle that starts left of or above the target
                    // keeps its minus sign.
                    std::ostringstream text;
                    text << "SetScissorRect(" << _rect->left << ", " << _rect->top << ", " << _rect->right << ", "
                         << _rect->bottom << ")";
                    return text.str();
                });
}

HRESULT cRecordingDevice::SetTransform(D3DTRANSFORMSTATETYPE _state, const D3DMATRIX* _matrix)
{
    return note(cDeviceBase::SetTransform(_state, _matrix),
                [&]
                {
                    // The matrix is read only if there is one; a null pointer is written as
                    // "null", whatever the base answered.
                    return "SetTransform(" + recording::transformName(_state) + ", " +
                           (_matrix ? matrixText(*_matrix) : std::string("null")) + ")";
                });
}

HRESULT cRecordingDevice::SetMaterial(const D3DMATERIAL8* _material)
{
    return note(cDeviceBase::SetMaterial(_material),
                [&]
                {
                    if (_material == nullptr)
                        return std::string("SetMaterial(null)");
                    // The order is diffuse, ambient, specular, emissive, then power. Each colour
                    // has its own brackets, which keeps the four groups apart.
                    std::ostringstream text;
                    text << "SetMaterial(" << colourText(_material->Diffuse) << ", " << colourText(_material->Ambient)
                         << ", " << colourText(_material->Specular) << ", " << colourText(_material->Emissive) << ", "
                         << _material->Power << ")";
                    return text.str();
                });
}

HRESULT cRecordingDevice::SetRenderState(D3DRENDERSTATETYPE _state, DWORD _value)
{
    // The state decides how its value is written: state 7 with value 1 gives
    // "SetRenderState(D3DRS_ZENABLE, TRUE)".
    return note(cDeviceBase::SetRenderState(_state, _value),
                [&] { return "SetRenderState(" + recording::renderStateText(_state, _value) + ")"; });
}

HRESULT cRecordingDevice::SetTextureStageState(DWORD _stage, D3DTEXTURESTAGESTATETYPE _type, DWORD _value)
{
    return note(cDeviceBase::SetTextureStageState(_stage, _type, _value),
                [&] {
                    // The stage stays a number while type and value get names: 0, 1, 4 gives
                    // "SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE)".
                    return "SetTextureStageState(" + numbers({_stage}) + ", " +
                           recording::stageStateText(_type, _value) + ")";
                });
}

HRESULT cRecordingDevice::SetTexture(DWORD _stage, IDirect3DTexture8* _texture)
{
    return note(cDeviceBase::SetTexture(_stage, _texture),
                [&] { return "SetTexture(" + numbers({_stage}) + ", " + nameOf(_texture) + ")"; });
}

HRESULT cRecordingDevice::SetStreamSource(UINT _stream, IDirect3DVertexBuffer8* _buffer, UINT _stride)
{
    return note(
        cDeviceBase::SetStreamSource(_stream, _buffer, _stride), [&]
        { return "SetStreamSource(" + numbers({_stream}) + ", " + nameOf(_buffer) + ", " + numbers({_stride}) + ")"; });
}

HRESULT cRecordingDevice::SetIndices(IDirect3DIndexBuffer8* _buffer, UINT _base_vertex)
{
    return note(cDeviceBase::SetIndices(_buffer, _base_vertex),
                [&] { return "SetIndices(" + nameOf(_buffer) + ", " + numbers({_base_vertex}) + ")"; });
}

HRESULT cRecordingDevice::CreateStateBlock(D3DSTATEBLOCKTYPE _type, DWORD* _token)
{
    // Only D3DSBT_ALL is written by name; any other type becomes a question mark.
    return note(cDeviceBase::CreateStateBlock(_type, _token),
                [&] { return std::string(_type == D3DSBT_ALL ? "CreateStateBlock(D3DSBT_ALL)" : "CreateStateBlock(?)"); });
}

HRESULT cRecordingDevice::CaptureStateBlock(DWORD _token)
{
    return note(cDeviceBase::CaptureStateBlock(_token),
                [&] { return "CaptureStateBlock(" + numbers({_token}) + ")"; });
}

HRESULT cRecordingDevice::ApplyStateBlock(DWORD _token)
{
    return note(cDeviceBase::ApplyStateBlock(_token), [&] { return "ApplyStateBlock(" + numbers({_token}) + ")"; });
}

HRESULT cRecordingDevice::DeleteStateBlock(DWORD _token)
{
    // The text needs only the token's number, so it can be built after the block is gone.
    return note(cDeviceBase::DeleteStateBlock(_token), [&] { return "DeleteStateBlock(" + numbers({_token}) + ")"; });
}

HRESULT cRecordingDevice::SetVertexShader(DWORD _handle)
{
    // In Direct3D 8 this argument is either a shader handle or a vertex format, and hex suits
    // both.
    return note(cDeviceBase::SetVertexShader(_handle),
                [&] { return "SetVertexShader(" + recording::hex(_handle) + ")"; });
}

HRESULT cRecordingDevice::CreateVertexShader(const DWORD* _declaration, const DWORD* _function, DWORD* _handle,
                                             DWORD _usage)
{
    // The handle is read inside the callable, after the base has had the chance to fill it in. A
    // null _handle is written as 0x00000000.
    return note(cDeviceBase::CreateVertexShader(_declaration, _function, _handle, _usage),
                [&] { return "CreateVertexShader() = " + recording::hex(_handle ? *_handle : 0); });
}

HRESULT cRecordingDevice::CreateVertexShaderFromTokens(const DWORD* _declaration, const DWORD* _function,
                                                       UINT _function_tokens, DWORD* _handle, DWORD _usage)
{
    // Listed under the same name as CreateVertexShader; the token count in the brackets tells the
    // two apart.
    return note(
        cDeviceBase::CreateVertexShaderFromTokens(_declaration, _function, _function_tokens, _handle, _usage),
        [&] { return "CreateVertexShader(" + std::to_string(_function_tokens) + " tokens) = " +
                     recording::hex(_handle ? *_handle : 0); });
}

HRESULT cRecordingDevice::DeleteVertexShader(DWORD _handle)
{
    return note(cDeviceBase::DeleteVertexShader(_handle),
                [&] { return "DeleteVertexShader(" + recording::hex(_handle) + ")"; });
}

HRESULT cRecordingDevice::SetVertexShaderConstant(DWORD _register, const void* _data, DWORD _count)
{
    return note(cDeviceBase::SetVertexShaderConstant(_register, _data, _count),
                [&] {
                    // Only the first register and the count are written, not the constants
                    // themselves.
                    return "SetVertexShaderConstant(" + numbers({_register, _count}) + ")";
                });
}

HRESULT cRecordingDevice::DrawPrimitive(D3DPRIMITIVETYPE _type, UINT _start_vertex, UINT _primitive_count)
{
    // Held in a variable because it is used twice, before the draw and in note. It captures by
    // reference, which is fine as both uses happen before the function returns.
    const auto text = [&]
    {
        return "DrawPrimitive(" + recording::primitiveName(_type) + ", " + numbers({_start_vertex, _primitive_count}) +
               ")";
    };
    // Must come before the base call, so that the text is already in place while the draw is
    // carried out; note would be too late for that. Outside a recording the string is not built
    // here.
    if (m_recording)
        m_pending_draw = text();
    return note(cDeviceBase::DrawPrimitive(_type, _start_vertex, _primitive_count), text);
}

HRESULT cRecordingDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE _type, UINT _min_index, UINT _vertex_count,
                                               UINT _start_index, UINT _primitive_count)
{
    const auto text = [&]
    {
        // The four numbers keep the call's order: lowest index, vertex count, first index,
        // primitive count. A quad of two triangles over four vertices reads
        // "DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2)".
        return "DrawIndexedPrimitive(" + recording::primitiveName(_type) + ", " +
               numbers({_min_index, _vertex_count, _start_index, _primitive_count}) + ")";
    };
    // The same order as in DrawPrimitive: the pending text first, then the base's draw, then note.
    if (m_recording)
        m_pending_draw = text();
    return note(cDeviceBase::DrawIndexedPrimitive(_type, _min_index, _vertex_count, _start_index, _primitive_count),
                text);
}
} // namespace Platform
