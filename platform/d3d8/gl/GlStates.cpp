/*
 * Brings OpenGL's fixed-function state in line with a Direct3D device state before a draw, sending
 * only the groups that changed. For each group apply works out the wanted values, and update
 * compares them with the remembered copy and calls the matching apply function when they differ.
 * The copies are true only while nothing else touches the same OpenGL state, so code that does
 * must reset the copy concerned, as prepareClear and applyLights do. They describe a single
 * context, which must be current during these calls.
 */
#include "platform/d3d8/gl/GlStates.h"

#include "platform/d3d8/gl/GlCheck.h"
#include "platform/d3d8/gl/GlStateMapping.h"
#include "platform/d3d8/gl/GlTexture.h"
#include "platform/d3dx8/Math.h"

#include <SDL_opengl.h>

#include <cstring>

namespace Platform::gl
{
namespace
{
void enable(GLenum _capability, bool _on)
{
    if (_on)
        GL_CHECK(glEnable(_capability));
    else
        GL_CHECK(glDisable(_capability));
}

/// Runs _send when _wanted differs from what OpenGL was last given, and remembers it.
template <class tGroup, class tSend> void update(std::optional<tGroup>& _applied, const tGroup& _wanted, tSend _send)
{
    // An empty optional means OpenGL's state is unknown, so the group is sent whatever its values.
    if (_applied && *_applied == _wanted)
        return;
    _send(_wanted);
    _applied = _wanted;
}
} // namespace

cGlStates::tMatrix cGlStates::glProjection(const D3DMATRIX& _projection, UINT _back_buffer_width,
                                           UINT _back_buffer_height)
{
    // Applied after Direct3D's projection (row vectors): depth from 0..1 to OpenGL's -1..1 (z' = 2z - w), and
    // half a pixel right and down, so that pixel centres lie on whole coordinates as in Direct3D and a
    // texture drawn 1:1 with point filtering shows each texel once.
    D3DXMATRIX adjust;
    D3DXMatrixIdentity(&adjust);
    // With w = 1, depth 0 becomes 2 * 0 - 1 = -1 and depth 1 becomes 1.
    adjust(2, 2) = 2.0f;
    adjust(3, 2) = -1.0f;
    // The screen is 2 units wide after projection, so at 640 pixels a pixel is 2/640 and half of
    // one 1/640. Sitting in the w row, the shift is multiplied by w and survives the perspective
    // division. The y shift is negative because OpenGL's y points up. A zero size gives no shift
    // instead of a division by zero.
    adjust(3, 0) = _back_buffer_width > 0 ? 1.0f / static_cast<float>(_back_buffer_width) : 0.0f;
    adjust(3, 1) = _back_buffer_height > 0 ? -1.0f / static_cast<float>(_back_buffer_height) : 0.0f;
    const D3DXMATRIX projection(_projection);
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, &projection, &adjust);
    // Row-major with row vectors reads, column by column, as OpenGL's column vectors: no transpose needed.
    tMatrix result;
    std::memcpy(result.data(), &product.m[0][0], sizeof(float) * 16);
    return result;
}

void cGlStates::apply(const detail::sDeviceState& _state, cGlTexture* _texture, UINT _back_buffer_width,
                      UINT _back_buffer_height)
{
    update(m_blend, wantedBlend(_state), [this](const sBlend& _wanted) { applyBlend(_wanted); });
    update(m_alpha_test, wantedAlphaTest(_state), [this](const sAlphaTest& _wanted) { applyAlphaTest(_wanted); });
    update(m_depth, wantedDepth(_state), [this](const sDepth& _wanted) { applyDepth(_wanted); });
    update(m_stencil, wantedStencil(_state), [this](const sStencil& _wanted) { applyStencil(_wanted); });
    update(m_raster, wantedRaster(_state), [this](const sRaster& _wanted) { applyRaster(_wanted); });
    update(m_lighting, wantedLighting(_state), [this](const sLighting& _wanted) { applyLighting(_wanted); });
    // The update just above guarantees that m_lighting holds a value. The lights group includes
    // the view matrix, so a camera move sends the lights again.
    if (m_lighting->enabled)
        update(m_lights, wantedLights(_state), [this](const sLights& _wanted) { applyLights(_wanted); });
    update(m_texturing, wantedTexturing(_state, _texture != nullptr ? _texture->name() : 0),
           [this](const sTexturing& _wanted) { applyTexturing(_wanted); });
    // With texturing off this texture was not bound, and its parameters would land on whichever
    // texture is.
    if (_texture != nullptr && m_texturing->enabled)
        applySampling(_state, *_texture);

    // Matrices must come after the lights: applyLights loads the view matrix alone and resets
    // m_matrices, which makes the update below restore the full model-view.
    sMatrices matrices;
    const D3DXMATRIX world(_state.transform(D3DTS_WORLD));
    const D3DXMATRIX view(_state.transform(D3DTS_VIEW));
    D3DXMATRIX modelview;
    // Row vectors meet the left matrix first, so world comes before view.
    D3DXMatrixMultiply(&modelview, &world, &view);
    std::memcpy(matrices.modelview.data(), &modelview.m[0][0], sizeof(float) * 16);
    matrices.projection = glProjection(_state.transform(D3DTS_PROJECTION), _back_buffer_width, _back_buffer_height);
    update(m_matrices, matrices, [this](const sMatrices& _wanted) { applyMatrices(_wanted); });
}

void cGlStates::prepareClear()
{
    // glClear obeys the depth and stencil write masks, so a mask left closed by the last draw
    // would keep those buffers from being cleared. Call this before clearing.
    GL_CHECK(glDepthMask(GL_TRUE));
    GL_CHECK(glStencilMask(0xFFFFFFFFu));
    // The masks no longer match the copies; forgetting both groups makes the next draw send its
    // own again.
    m_depth.reset();
    m_stencil.reset();
}

void cGlStates::forgetBoundTexture()
{
    // Drops the whole texturing group, so the next apply binds the texture and sends the combiner
    // again.
    m_texturing.reset();
}

void cGlStates::applyBlend(const sBlend& _wanted)
{
    // The function and equation are sent even when blending is off, so that OpenGL always matches
    // the remembered group.
    enable(GL_BLEND, _wanted.enabled);
    GL_CHECK(glBlendFunc(_wanted.source, _wanted.destination));
    GL_CHECK(glBlendEquation(_wanted.equation));
}

void cGlStates::applyAlphaTest(const sAlphaTest& _wanted)
{
    enable(GL_ALPHA_TEST, _wanted.enabled);
    GL_CHECK(glAlphaFunc(_wanted.function, _wanted.reference));
}

void cGlStates::applyDepth(const sDepth& _wanted)
{
    enable(GL_DEPTH_TEST, _wanted.test);
    GL_CHECK(glDepthMask(_wanted.write ? GL_TRUE : GL_FALSE));
    GL_CHECK(glDepthFunc(_wanted.function));
}

void cGlStates::applyStencil(const sStencil& _wanted)
{
    enable(GL_STENCIL_TEST, _wanted.enabled);
    GL_CHECK(glStencilFunc(_wanted.function, _wanted.reference, _wanted.mask));
    GL_CHECK(glStencilOp(_wanted.fail, _wanted.depth_fail, _wanted.pass));
    GL_CHECK(glStencilMask(_wanted.write_mask));
}

void cGlStates::applyRaster(const sRaster& _wanted)
{
    enable(GL_CULL_FACE, _wanted.cull);
    // The culled side is fixed; wantedRaster picks the winding by moving the front face.
    GL_CHECK(glCullFace(GL_BACK));
    GL_CHECK(glFrontFace(_wanted.front_face));
    GL_CHECK(glPolygonMode(GL_FRONT_AND_BACK, _wanted.polygon_mode));
    enable(GL_DITHER, _wanted.dither);
}

void cGlStates::applyLighting(const sLighting& _wanted)
{
    enable(GL_LIGHTING, _wanted.enabled);
    // Nothing is lost by stopping here: turning lighting on again changes the group, and ambient
    // and material are then sent in full.
    if (!_wanted.enabled)
        return;
    GL_CHECK(glLightModelfv(GL_LIGHT_MODEL_AMBIENT, _wanted.ambient.data()));
    const GLenum parts[] = {GL_DIFFUSE, GL_AMBIENT, GL_SPECULAR, GL_EMISSION};
    for (int i = 0; i < 4; ++i)
        GL_CHECK(glMaterialfv(GL_FRONT_AND_BACK, parts[i], _wanted.material[i].data()));
    // OpenGL accepts a shininess of at most 128 and rejects larger values, so a power of 200 is
    // sent as 128.
    GL_CHECK(glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, _wanted.power < 128.0f ? _wanted.power : 128.0f));
}

void cGlStates::applyTexturing(const sTexturing& _wanted)
{
    GL_CHECK(glActiveTexture(GL_TEXTURE0));
    enable(GL_TEXTURE_2D, _wanted.enabled);
    if (!_wanted.enabled)
        return;
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, _wanted.name));
    // The combine mode gives colour and alpha their own function and sources, as Direct3D's stage
    // does.
    GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE));
    GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, static_cast<GLint>(_wanted.rgb_mode)));
    GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, static_cast<GLint>(_wanted.rgb_sources[0])));
    GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, static_cast<GLint>(_wanted.rgb_sources[1])));
    GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR));
    GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR));
    // Sent every time, since a scale of 2 left from MODULATE2X would brighten later draws. With
    // it, 0.5 times 0.8 comes out as 0.8.
    GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE, _wanted.rgb_scale));
    GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, static_cast<GLint>(_wanted.alpha_mode)));
    GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, static_cast<GLint>(_wanted.alpha_sources[0])));
    GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, static_cast<GLint>(_wanted.alpha_sources[1])));
    GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA));
    GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA));
    // This is the colour that GL_CONSTANT sources read, Direct3D's texture factor.
    GL_CHECK(glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, _wanted.colour.data()));
}

void cGlStates::applySampling(const detail::sDeviceState& _state, cGlTexture& _texture)
{
    // Wrap and filter settings belong to the OpenGL texture object, so the record of what was sent
    // lives in the texture. Switching between textures therefore sends nothing as long as each
    // keeps its settings.
    const cGlTexture::sSampling wanted = wantedSampling(_state, _texture.GetLevelCount());
    if (_texture.sampling() == wanted)
        return;
    // The texture is bound: texturing was just applied for it.
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wanted.wrap_s));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wanted.wrap_t));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, wanted.min_filter));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, wanted.mag_filter));
    _texture.sampling() = wanted;
}

void cGlStates::applyMatrices(const sMatrices& _wanted)
{
    // Both matrices are loaded even if one changed, and model-view is left as the current matrix
    // mode.
    GL_CHECK(glMatrixMode(GL_PROJECTION));
    GL_CHECK(glLoadMatrixf(_wanted.projection.data()));
    GL_CHECK(glMatrixMode(GL_MODELVIEW));
    GL_CHECK(glLoadMatrixf(_wanted.modelview.data()));
}
} // namespace Platform::gl
