#include "engine/graphics/TextureBinding.h"

#include "engine/base/Trace.h"

namespace Engine
{
// The texture and shader resource types are not part of this build yet; until they are, only the
// empty forms exist and anything else is refused loudly rather than drawn wrongly.

sTextureRef getTextureRef(const cTexture* _texture)
{
    if (_texture)
        throw cString("sTextureRef getTextureRef(const cTexture* _texture): texture resources are not available");
    return {};
}

cTexture* toTexture(iResource* _resource)
{
    if (_resource)
        throw cString("cTexture* toTexture(iResource* _resource): texture resources are not available");
    return nullptr;
}

SHADER getShaderHandle(const iResource* _shader)
{
    if (_shader)
        throw cString("SHADER getShaderHandle(const iResource* _shader): shader resources are not available");
    return 0;
}
} // namespace Engine
