/*
 * Turns Direct3D 8 states, enum values and bit patterns into the text of a recorded call. For a
 * render or stage state, a table row gives the name and the kind of value it takes, and that kind
 * decides how the value is written. Transforms are named by comparison, and the remaining enums by
 * short lists of value and name. A number without an entry is written in decimal, so an unknown
 * value still shows up in the text. The tables are constant and nothing is kept between calls.
 */
#include "platform/d3d8/recording/CallNames.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

namespace Platform::recording
{
namespace
{
using tNames = std::initializer_list<std::pair<DWORD, const char*>>;

// Scans the list in order and returns the first match, so of two names with the same value the
// earlier one wins. In the blend list 5 gives "D3DBLEND_SRCALPHA", while 42 has no entry and gives
// "42". The result is a string of its own and does not depend on the temporary list the caller
// wrote in braces.
std::string lookUp(tNames _names, DWORD _value)
{
    for (const auto& [value, name] : _names)
        if (value == _value)
            return name;
    return std::to_string(_value);
}

// The kinds of value a state takes, each written its own way.
enum class eValue
{
    // Decimal, for plain quantities such as D3DRS_ALPHAREF or a texture coordinate index.
    Number,
    // Eight hex digits. The stencil masks use this kind too, as they are bit patterns like a
    // packed colour.
    Colour,
    Boolean,
    Fill,
    Blend,
    BlendOp,
    Cull,
    Compare,
    StencilOp,
    VertexBlend,
    TextureOp,
    Argument,
    Address,
    Filter,
};

// The switch has no default, so a compiler can warn when a new kind is added without a case here.
// A new kind needs its enumerator, a case, and the table rows that use it.
std::string valueText(eValue _kind, DWORD _value)
{
    switch (_kind)
    {
    case eValue::Number:
        return std::to_string(_value);
    case eValue::Colour:
        return hex(_value);
    // Only 0 and 1 have names. Another value, such as a 2 given to D3DRS_ZENABLE, is written as
    // "2" and not folded into TRUE, so the text keeps what was passed.
    case eValue::Boolean:
        return lookUp({{0, "FALSE"}, {1, "TRUE"}}, _value);
    case eValue::Fill:
        return lookUp({{D3DFILL_POINT, "D3DFILL_POINT"},
                       {D3DFILL_WIREFRAME, "D3DFILL_WIREFRAME"},
                       {D3DFILL_SOLID, "D3DFILL_SOLID"}},
                      _value);
    // Source and destination factors share this list. A factor outside it, such as 11, comes out
    // as its number.
    case eValue::Blend:
        return lookUp({{D3DBLEND_ZERO, "D3DBLEND_ZERO"},
                       {D3DBLEND_ONE, "D3DBLEND_ONE"},
                       {D3DBLEND_SRCCOLOR, "D3DBLEND_SRCCOLOR"},
                       {D3DBLEND_INVSRCCOLOR, "D3DBLEND_INVSRCCOLOR"},
                       {D3DBLEND_SRCALPHA, "D3DBLEND_SRCALPHA"},
                       {D3DBLEND_INVSRCALPHA, "D3DBLEND_INVSRCALPHA"},
                       {D3DBLEND_DESTALPHA, "D3DBLEND_DESTALPHA"},
                       {D3DBLEND_INVDESTALPHA, "D3DBLEND_INVDESTALPHA"},
                       {D3DBLEND_DESTCOLOR, "D3DBLEND_DESTCOLOR"},
                       {D3DBLEND_INVDESTCOLOR, "D3DBLEND_INVDESTCOLOR"}},
                      _value);
    case eValue::BlendOp:
        return lookUp({{D3DBLENDOP_ADD, "D3DBLENDOP_ADD"},
                       {D3DBLENDOP_SUBTRACT, "D3DBLENDOP_SUBTRACT"},
                       {D3DBLENDOP_REVSUBTRACT, "D3DBLENDOP_REVSUBTRACT"},
                       {D3DBLENDOP_MIN, "D3DBLENDOP_MIN"},
                       {D3DBLENDOP_MAX, "D3DBLENDOP_MAX"}},
                      _value);
    case eValue::Cull:
        return lookUp({{D3DCULL_NONE, "D3DCULL_NONE"}, {D3DCULL_CW, "D3DCULL_CW"}, {D3DCULL_CCW, "D3DCULL_CCW"}},
                      _value);
    case eValue::Compare:
        return lookUp({{D3DCMP_NEVER, "D3DCMP_NEVER"},
                       {D3DCMP_LESS, "D3DCMP_LESS"},
                       {D3DCMP_EQUAL, "D3DCMP_EQUAL"},
                       {D3DCMP_LESSEQUAL, "D3DCMP_LESSEQUAL"},
                       {D3DCMP_GREATER, "D3DCMP_GREATER"},
                       {D3DCMP_NOTEQUAL, "D3DCMP_NOTEQUAL"},
                       {D3DCMP_GREATEREQUAL, "D3DCMP_GREATEREQUAL"},
                       {D3DCMP_ALWAYS, "D3DCMP_ALWAYS"}},
                      _value);
    case eValue::StencilOp:
        return lookUp({{D3DSTENCILOP_KEEP, "D3DSTENCILOP_KEEP"},
                       {D3DSTENCILOP_ZERO, "D3DSTENCILOP_ZERO"},
                       {D3DSTENCILOP_REPLACE, "D3DSTENCILOP_REPLACE"},
                       {D3DSTENCILOP_INCRSAT, "D3DSTENCILOP_INCRSAT"},
                       {D3DSTENCILOP_DECRSAT, "D3DSTENCILOP_DECRSAT"},
                       {D3DSTENCILOP_INVERT, "D3DSTENCILOP_INVERT"},
                       {D3DSTENCILOP_INCR, "D3DSTENCILOP_INCR"},
                       {D3DSTENCILOP_DECR, "D3DSTENCILOP_DECR"}},
                      _value);
    case eValue::VertexBlend:
        return lookUp({{D3DVBF_DISABLE, "D3DVBF_DISABLE"},
                       {D3DVBF_1WEIGHTS, "D3DVBF_1WEIGHTS"},
                       {D3DVBF_2WEIGHTS, "D3DVBF_2WEIGHTS"},
                       {D3DVBF_3WEIGHTS, "D3DVBF_3WEIGHTS"}},
                      _value);
    // The listed operations are not consecutive: 6 lies between D3DTOP_MODULATE2X and D3DTOP_ADD
    // and is written as "6".
    case eValue::TextureOp:
        return lookUp({{D3DTOP_DISABLE, "D3DTOP_DISABLE"},
                       {D3DTOP_SELECTARG1, "D3DTOP_SELECTARG1"},
                       {D3DTOP_SELECTARG2, "D3DTOP_SELECTARG2"},
                       {D3DTOP_MODULATE, "D3DTOP_MODULATE"},
                       {D3DTOP_MODULATE2X, "D3DTOP_MODULATE2X"},
                       {D3DTOP_ADD, "D3DTOP_ADD"}},
                      _value);
    // The whole value is compared, so an argument combined with a modifier bit matches no name:
    // D3DTA_TEXTURE is 2, and with 0x10 added it is written as "18".
    case eValue::Argument:
        return lookUp({{D3DTA_DIFFUSE, "D3DTA_DIFFUSE"},
                       {D3DTA_CURRENT, "D3DTA_CURRENT"},
                       {D3DTA_TEXTURE, "D3DTA_TEXTURE"},
                       {D3DTA_TFACTOR, "D3DTA_TFACTOR"}},
                      _value);
    case eValue::Address:
        return lookUp({{D3DTADDRESS_WRAP, "D3DTADDRESS_WRAP"},
                       {D3DTADDRESS_MIRROR, "D3DTADDRESS_MIRROR"},
                       {D3DTADDRESS_CLAMP, "D3DTADDRESS_CLAMP"}},
                      _value);
    case eValue::Filter:
        return lookUp({{D3DTEXF_NONE, "D3DTEXF_NONE"},
                       {D3DTEXF_POINT, "D3DTEXF_POINT"},
                       {D3DTEXF_LINEAR, "D3DTEXF_LINEAR"},
                       {D3DTEXF_ANISOTROPIC, "D3DTEXF_ANISOTROPIC"}},
                      _value);
    }
    // Reached only if _kind holds none of the enumerators; it also gives the function a return on
    // every path.
    return std::to_string(_value);
}

// One row of a state table. The name is a string literal, so the pointer stays valid for the whole
// run.
struct sStateName
{
    DWORD state;
    const char* name;
    eValue kind;
};

// Row order does not affect the result as long as each state appears once. The kind must suit the
// state, since it picks the list its value is looked up in: state 19 with value 5 gives
// "D3DRS_SRCBLEND, D3DBLEND_SRCALPHA".
const sStateName renderStates[] = {
    {D3DRS_ZENABLE, "D3DRS_ZENABLE", eValue::Boolean},
    {D3DRS_FILLMODE, "D3DRS_FILLMODE", eValue::Fill},
    {D3DRS_ZWRITEENABLE, "D3DRS_ZWRITEENABLE", eValue::Boolean},
    {D3DRS_ALPHATESTENABLE, "D3DRS_ALPHATESTENABLE", eValue::Boolean},
    {D3DRS_SRCBLEND, "D3DRS_SRCBLEND", eValue::Blend},
    {D3DRS_DESTBLEND, "D3DRS_DESTBLEND", eValue::Blend},
    {D3DRS_CULLMODE, "D3DRS_CULLMODE", eValue::Cull},
    {D3DRS_ZFUNC, "D3DRS_ZFUNC", eValue::Compare},
    {D3DRS_ALPHAREF, "D3DRS_ALPHAREF", eValue::Number},
    {D3DRS_ALPHAFUNC, "D3DRS_ALPHAFUNC", eValue::Compare},
    {D3DRS_DITHERENABLE, "D3DRS_DITHERENABLE", eValue::Boolean},
    {D3DRS_ALPHABLENDENABLE, "D3DRS_ALPHABLENDENABLE", eValue::Boolean},
    {D3DRS_STENCILENABLE, "D3DRS_STENCILENABLE", eValue::Boolean},
    {D3DRS_STENCILFAIL, "D3DRS_STENCILFAIL", eValue::StencilOp},
    {D3DRS_STENCILZFAIL, "D3DRS_STENCILZFAIL", eValue::StencilOp},
    {D3DRS_STENCILPASS, "D3DRS_STENCILPASS", eValue::StencilOp},
    {D3DRS_STENCILFUNC, "D3DRS_STENCILFUNC", eValue::Compare},
    {D3DRS_STENCILREF, "D3DRS_STENCILREF", eValue::Number},
    {D3DRS_STENCILMASK, "D3DRS_STENCILMASK", eValue::Colour},
    {D3DRS_STENCILWRITEMASK, "D3DRS_STENCILWRITEMASK", eValue::Colour},
    {D3DRS_TEXTUREFACTOR, "D3DRS_TEXTUREFACTOR", eValue::Colour},
    {D3DRS_LIGHTING, "D3DRS_LIGHTING", eValue::Boolean},
    {D3DRS_AMBIENT, "D3DRS_AMBIENT", eValue::Colour},
    {D3DRS_VERTEXBLEND, "D3DRS_VERTEXBLEND", eValue::VertexBlend},
    {D3DRS_INDEXEDVERTEXBLENDENABLE, "D3DRS_INDEXEDVERTEXBLENDENABLE", eValue::Boolean},
    {D3DRS_BLENDOP, "D3DRS_BLENDOP", eValue::BlendOp},
};

// Kept apart from the render states because the two enums reuse the same numbers: 14 is
// D3DTSS_ADDRESSV here and D3DRS_ZWRITEENABLE in the other table.
const sStateName stageStates[] = {
    {D3DTSS_COLOROP, "D3DTSS_COLOROP", eValue::TextureOp},
    {D3DTSS_COLORARG1, "D3DTSS_COLORARG1", eValue::Argument},
    {D3DTSS_COLORARG2, "D3DTSS_COLORARG2", eValue::Argument},
    {D3DTSS_ALPHAOP, "D3DTSS_ALPHAOP", eValue::TextureOp},
    {D3DTSS_ALPHAARG1, "D3DTSS_ALPHAARG1", eValue::Argument},
    {D3DTSS_ALPHAARG2, "D3DTSS_ALPHAARG2", eValue::Argument},
    {D3DTSS_TEXCOORDINDEX, "D3DTSS_TEXCOORDINDEX", eValue::Number},
    {D3DTSS_ADDRESSU, "D3DTSS_ADDRESSU", eValue::Address},
    {D3DTSS_ADDRESSV, "D3DTSS_ADDRESSV", eValue::Address},
    {D3DTSS_MAGFILTER, "D3DTSS_MAGFILTER", eValue::Filter},
    {D3DTSS_MINFILTER, "D3DTSS_MINFILTER", eValue::Filter},
    {D3DTSS_MIPFILTER, "D3DTSS_MIPFILTER", eValue::Filter},
};

// Taking the table by reference to an array keeps its length in the type, so one search serves
// both tables without a count being passed. A state with no row also has no known kind, so both
// parts are written as numbers: state 200 with value 3 gives "200, 3".
template <std::size_t N> std::string stateText(const sStateName (&_table)[N], DWORD _state, DWORD _value)
{
    for (const sStateName& entry : _table)
        if (entry.state == _state)
            return std::string(entry.name) + ", " + valueText(entry.kind, _value);
    return std::to_string(_state) + ", " + std::to_string(_value);
}
} // namespace

// Pads to eight digits, so 255 gives "0x000000FF". That is ten characters and a terminator, which
// fits the buffer. The cast matches %X, which takes an unsigned int, whatever integer type DWORD
// is on the platform.
std::string hex(DWORD _value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(_value));
    return text;
}

std::string renderStateText(D3DRENDERSTATETYPE _state, DWORD _value)
{
    return stateText(renderStates, _state, _value);
}

std::string stageStateText(D3DTEXTURESTAGESTATETYPE _type, DWORD _value)
{
    return stateText(stageStates, _type, _value);
}

// World matrices form an open range starting at D3DTS_WORLD, which is 256, so 259 gives
// "D3DTS_WORLDMATRIX(3)". The comparison comes before the subtraction, so the index cannot go
// below zero. Lower values other than view and projection, such as the texture transform 16, are
// written as numbers.
std::string transformName(D3DTRANSFORMSTATETYPE _state)
{
    if (_state == D3DTS_VIEW)
        return "D3DTS_VIEW";
    if (_state == D3DTS_PROJECTION)
        return "D3DTS_PROJECTION";
    if (_state >= D3DTS_WORLD)
        return "D3DTS_WORLDMATRIX(" + std::to_string(_state - D3DTS_WORLD) + ")";
    return std::to_string(_state);
}

// The named types start at 1, so a zero is written as "0".
std::string primitiveName(D3DPRIMITIVETYPE _type)
{
    return lookUp({{D3DPT_POINTLIST, "D3DPT_POINTLIST"},
                   {D3DPT_LINELIST, "D3DPT_LINELIST"},
                   {D3DPT_LINESTRIP, "D3DPT_LINESTRIP"},
                   {D3DPT_TRIANGLELIST, "D3DPT_TRIANGLELIST"},
                   {D3DPT_TRIANGLESTRIP, "D3DPT_TRIANGLESTRIP"},
                   {D3DPT_TRIANGLEFAN, "D3DPT_TRIANGLEFAN"}},
                  _type);
}

// Covers texture, depth and index formats in one list, because the texture and index buffer calls
// both use it. A format outside the list, such as 23, is written as its number.
std::string formatName(D3DFORMAT _format)
{
    return lookUp({{D3DFMT_UNKNOWN, "D3DFMT_UNKNOWN"},
                   {D3DFMT_A8R8G8B8, "D3DFMT_A8R8G8B8"},
                   {D3DFMT_X8R8G8B8, "D3DFMT_X8R8G8B8"},
                   {D3DFMT_D16, "D3DFMT_D16"},
                   {D3DFMT_D24S8, "D3DFMT_D24S8"},
                   {D3DFMT_D15S1, "D3DFMT_D15S1"},
                   {D3DFMT_INDEX16, "D3DFMT_INDEX16"},
                   {D3DFMT_INDEX32, "D3DFMT_INDEX32"}},
                  _format);
}

// D3DPOOL_DEFAULT is 0, so a zero argument still reads as a named pool.
std::string poolName(D3DPOOL _pool)
{
    return lookUp({{D3DPOOL_DEFAULT, "D3DPOOL_DEFAULT"},
                   {D3DPOOL_MANAGED, "D3DPOOL_MANAGED"},
                   {D3DPOOL_SYSTEMMEM, "D3DPOOL_SYSTEMMEM"}},
                  _pool);
}
} // namespace Platform::recording
