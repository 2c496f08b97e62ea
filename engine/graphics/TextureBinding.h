#pragma once
#include "engine/graphics/SpriteBatcher.h"

#include <vector>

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

/// A hit mask: one bit per texel, row after row, the first texel of a byte in its high bit.
struct sHitMask
{
    std::vector<Byte> bits;
    UInt width = 0;
    UInt height = 0;

    Bool isEmpty() const { return bits.empty(); }
    /// The bit of a texel; false outside the mask.
    Bool test(UInt _column, UInt _row) const;
};

/// Fills _mask from the alpha of an image: a texel is solid when its alpha exceeds 0.001.
void loadHitMask(const String& _path, sHitMask& _mask);
} // namespace Engine
