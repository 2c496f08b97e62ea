#pragma once
#include "platform/d3d8/gl/GlStates.h"
#include "platform/d3d8/gl/GlTexture.h"

// What OpenGL state a Direct3D device state stands for, group by group.
namespace Platform::gl
{
cGlStates::sBlend wantedBlend(const detail::sDeviceState& _state);
cGlStates::sAlphaTest wantedAlphaTest(const detail::sDeviceState& _state);
cGlStates::sDepth wantedDepth(const detail::sDeviceState& _state);
cGlStates::sStencil wantedStencil(const detail::sDeviceState& _state);
cGlStates::sRaster wantedRaster(const detail::sDeviceState& _state);
cGlStates::sLighting wantedLighting(const detail::sDeviceState& _state);
/// Only while lighting is on; otherwise no lights.
cGlStates::sLights wantedLights(const detail::sDeviceState& _state);
/// _texture_name 0: nothing is bound to stage 0.
cGlStates::sTexturing wantedTexturing(const detail::sDeviceState& _state, unsigned _texture_name);
/// Wrap and filters of stage 0 for a texture of _levels levels.
cGlTexture::sSampling wantedSampling(const detail::sDeviceState& _state, unsigned _levels);
} // namespace Platform::gl
