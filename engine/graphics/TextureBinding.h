#pragma once
#include "engine/graphics/SpriteBatcher.h"

namespace Engine
{
class cTexture;
class iResource;

// Where the batcher meets the resource types that own device objects: the texture resource gives
// its atlas's device texture and coordinate scale, the shader resource its device handle.

/// No texture (null) draws untextured with coordinates unscaled.
sTextureRef getTextureRef(const cTexture* _texture);
/// The texture behind a resource fetched by name; null for null.
cTexture* toTexture(iResource* _resource);
/// The device handle of a shader resource; 0 for none.
SHADER getShaderHandle(const iResource* _shader);

} // namespace Engine
