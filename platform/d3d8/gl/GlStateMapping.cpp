/*
 * Translates groups of Direct3D render and stage state into the OpenGL values that cGlStates
 * sends. The functions here make no OpenGL calls: they read the device state and return plain
 * values, which cGlStates compares with what it sent before. Settings that have no effect are
 * therefore left at their defaults in the lighting and texturing groups, so that changing them
 * does not look like a new state. The helpers at the top map single enumerators, and their default
 * cases carry the common setting.
 */
#include "platform/d3d8/gl/GlStateMapping.h"

#include <SDL_opengl.h>

namespace Platform::gl
{
namespace
{
// Serves both source and destination. D3DBLEND_ONE arrives at the default case.
GLenum blendFactor(DWORD _blend)
{
    switch (_blend)
    {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    default:
        return GL_ONE;
    }
}

// Both APIs subtract the same way round: SUBTRACT is source minus destination, REVSUBTRACT
// destination minus source. MIN and MAX ignore the blend factors.
GLenum blendEquation(DWORD _operation)
{
    switch (_operation)
    {
    case D3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
        return GL_MIN;
    case D3DBLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// Shared by the alpha, depth and stencil tests. Both APIs put the incoming or reference value on
// the left, so no comparison has to be mirrored.
GLenum compareFunction(DWORD _compare)
{
    switch (_compare)
    {
    case D3DCMP_NEVER:
        return GL_NEVER;
    case D3DCMP_LESS:
        return GL_LESS;
    case D3DCMP_EQUAL:
        return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
        return GL_LEQUAL;
    case D3DCMP_GREATER:
        return GL_GREATER;
    case D3DCMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

// The names cross over: OpenGL's plain GL_INCR and GL_DECR stop at the limits, which Direct3D
// calls INCRSAT and DECRSAT, while Direct3D's plain INCR and DECR wrap round.
GLenum stencilOperation(DWORD _operation)
{
    switch (_operation)
    {
    case D3DSTENCILOP_ZERO:
        return GL_ZERO;
    case D3DSTENCILOP_REPLACE:
        return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT:
        return GL_INCR;
    case D3DSTENCILOP_DECRSAT:
        return GL_DECR;
    case D3DSTENCILOP_INVERT:
        return GL_INVERT;
    case D3DSTENCILOP_INCR:
        return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

std::array<float, 4> colourOf(D3DCOLOR _colour)
{
    // Alpha sits in the top byte but comes last in the result: 0xFF8000FF gives about {0.502, 0,
    // 1, 1}.
    const auto channel = [&](int _shift) { return static_cast<float>((_colour >> _shift) & 0xFF) / 255.0f; };
    return {channel(16), channel(8), channel(0), channel(24)};
}

std::array<float, 4> colourOf(const D3DCOLORVALUE& _colour)
{
    return {_colour.r, _colour.g, _colour.b, _colour.a};
}

GLenum stageSource(DWORD _argument)
{
    switch (_argument)
    {
    case D3DTA_TEXTURE:
        return GL_TEXTURE;
    case D3DTA_TFACTOR:
        return GL_CONSTANT;
    default: // the diffuse colour, which is also what reaches stage 0 as "current"
        // With lighting on, this is the lit colour rather than the vertex's own.
        return GL_PRIMARY_COLOR;
    }
}

/// The combiner of one channel group: mode, two sources and scale.
void combiner(DWORD _operation, DWORD _argument1, DWORD _argument2, unsigned& _mode, unsigned (&_sources)[2],
              int* _scale)
{
    // Both sources are filled in first; the cases below change them only where the operation
    // ignores an argument.
    _sources[0] = stageSource(_argument1);
    _sources[1] = stageSource(_argument2);
    switch (_operation)
    {
    case D3DTOP_MODULATE2X:
        // Other operations leave the scale as the caller initialised it.
        if (_scale != nullptr)
            *_scale = 2;
        _mode = GL_MODULATE;
        return;
    case D3DTOP_ADD:
        _mode = GL_ADD;
        return;
    case D3DTOP_SELECTARG1:
        _mode = GL_REPLACE;
        return;
    case D3DTOP_SELECTARG2:
        _mode = GL_REPLACE;
        // GL_REPLACE reads source 0 alone, so the second argument has to move there.
        _sources[0] = _sources[1];
        return;
    case D3DTOP_DISABLE:
        _mode = GL_REPLACE;
        // Reached for a disabled alpha operation: the primary colour's alpha passes through
        // untouched by the texture. A disabled colour operation never gets here, since
        // wantedTexturing returns before it.
        _sources[0] = GL_PRIMARY_COLOR;
        return;
    default:
        _mode = GL_MODULATE;
    }
}

GLint wrapOf(DWORD _address)
{
    switch (_address)
    {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        // Clamping to the edge keeps the border colour out of linear filtering at the rim of the
        // texture.
        return GL_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}
} // namespace

cGlStates::sBlend wantedBlend(const detail::sDeviceState& _state)
{
    const auto& render = _state.render;
    // The initialiser is positional, so its order must follow the fields of sBlend. The factors
    // are filled in even while blending is off.
    return {render[D3DRS_ALPHABLENDENABLE] != 0, blendFactor(render[D3DRS_SRCBLEND]),
            blendFactor(render[D3DRS_DESTBLEND]), blendEquation(render[D3DRS_BLENDOP])};
}

cGlStates::sAlphaTest wantedAlphaTest(const detail::sDeviceState& _state)
{
    const auto& render = _state.render;
    // The reference is a byte in Direct3D and a fraction in OpenGL: 128 becomes about 0.502.
    return {render[D3DRS_ALPHATESTENABLE] != 0, compareFunction(render[D3DRS_ALPHAFUNC]),
            static_cast<float>(render[D3DRS_ALPHAREF] & 0xFF) / 255.0f};
}

cGlStates::sDepth wantedDepth(const detail::sDeviceState& _state)
{
    const auto& render = _state.render;
    // With the test off OpenGL writes no depth either, whatever the write flag says.
    return {render[D3DRS_ZENABLE] != 0, render[D3DRS_ZWRITEENABLE] != 0, compareFunction(render[D3DRS_ZFUNC])};
}

cGlStates::sStencil wantedStencil(const detail::sDeviceState& _state)
{
    const auto& render = _state.render;
    // The first mask applies to the reference and the stored value when comparing, the last one to
    // writing. The three operations stand in glStencilOp's order: stencil fails, depth fails, both
    // pass.
    return {render[D3DRS_STENCILENABLE] != 0,
            compareFunction(render[D3DRS_STENCILFUNC]),
            static_cast<int>(render[D3DRS_STENCILREF]),
            render[D3DRS_STENCILMASK],
            stencilOperation(render[D3DRS_STENCILFAIL]),
            stencilOperation(render[D3DRS_STENCILZFAIL]),
            stencilOperation(render[D3DRS_STENCILPASS]),
            render[D3DRS_STENCILWRITEMASK]};
}

cGlStates::sRaster wantedRaster(const detail::sDeviceState& _state)
{
    const auto& render = _state.render;
    const DWORD cull = render[D3DRS_CULLMODE];
    // Direct3D names the winding to drop as seen on screen; OpenGL culls its back faces, so the front face
    // is the other winding. Both draw the same picture, so the windings seen agree.
    const GLenum front = cull == D3DCULL_CW ? GL_CCW : GL_CW;
    const DWORD fill = render[D3DRS_FILLMODE];
    const GLenum mode = fill == D3DFILL_POINT ? GL_POINT : fill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL;
    // D3DCULL_CCW makes clockwise the front, so counter-clockwise faces are the back and are
    // dropped. For D3DCULL_NONE the front face is still set, but culling is off.
    return {cull == D3DCULL_CW || cull == D3DCULL_CCW, front, mode, render[D3DRS_DITHERENABLE] != 0};
}

cGlStates::sLighting wantedLighting(const detail::sDeviceState& _state)
{
    cGlStates::sLighting lighting;
    lighting.enabled = _state.render[D3DRS_LIGHTING] != 0;
    if (!lighting.enabled)
        return lighting; // the rest is only sent while lighting is on
    lighting.ambient = colourOf(_state.render[D3DRS_AMBIENT]);
    // The order diffuse, ambient, specular, emissive must match the parts array in
    // cGlStates::applyLighting.
    lighting.material = {colourOf(_state.material.Diffuse), colourOf(_state.material.Ambient),
                         colourOf(_state.material.Specular), colourOf(_state.material.Emissive)};
    lighting.power = _state.material.Power;
    return lighting;
}

cGlStates::sTexturing wantedTexturing(const detail::sDeviceState& _state, unsigned _texture_name)
{
    const auto& stage = _state.stage[0];
    cGlStates::sTexturing texturing;
    // Untextured quads show their diffuse colour: a stage with no texture passes the diffuse on.
    texturing.enabled = _texture_name != 0 && stage[D3DTSS_COLOROP] != D3DTOP_DISABLE;
    // Returning the defaults makes all untextured states compare equal, so stage changes cause no
    // OpenGL calls while nothing is textured.
    if (!texturing.enabled)
        return texturing;
    texturing.name = _texture_name;
    combiner(stage[D3DTSS_COLOROP], stage[D3DTSS_COLORARG1], stage[D3DTSS_COLORARG2], texturing.rgb_mode,
             texturing.rgb_sources, &texturing.rgb_scale);
    // Alpha has its own operation and arguments, so it may pass the diffuse alpha on while the
    // colour is modulated.
    combiner(stage[D3DTSS_ALPHAOP], stage[D3DTSS_ALPHAARG1], stage[D3DTSS_ALPHAARG2], texturing.alpha_mode,
             texturing.alpha_sources, nullptr);
    texturing.colour = colourOf(_state.render[D3DRS_TEXTUREFACTOR]);
    return texturing;
}

cGlTexture::sSampling wantedSampling(const detail::sDeviceState& _state, unsigned _levels)
{
    const auto& stage = _state.stage[0];
    // Anisotropic filtering is treated as linear.
    const bool linear_min = stage[D3DTSS_MINFILTER] == D3DTEXF_LINEAR || stage[D3DTSS_MINFILTER] == D3DTEXF_ANISOTROPIC;
    const bool linear_mag = stage[D3DTSS_MAGFILTER] == D3DTEXF_LINEAR || stage[D3DTSS_MAGFILTER] == D3DTEXF_ANISOTROPIC;
    GLint min_filter = linear_min ? GL_LINEAR : GL_NEAREST;
    // A mipmap filter is chosen only when there are levels to choose from. Linear minification
    // with a point mip filter on four levels gives GL_LINEAR_MIPMAP_NEAREST; with one level, or
    // D3DTEXF_NONE, it stays GL_LINEAR and samples the top level alone.
    if (_levels > 1 && stage[D3DTSS_MIPFILTER] == D3DTEXF_POINT)
        min_filter = linear_min ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else if (_levels > 1 && stage[D3DTSS_MIPFILTER] != D3DTEXF_NONE)
        min_filter = linear_min ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    return {wrapOf(stage[D3DTSS_ADDRESSU]), wrapOf(stage[D3DTSS_ADDRESSV]), min_filter,
            linear_mag ? GL_LINEAR : GL_NEAREST};
}
} // namespace Platform::gl
