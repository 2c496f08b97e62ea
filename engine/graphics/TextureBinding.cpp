#include "engine/graphics/TextureBinding.h"

#include "engine/base/Trace.h"
#include "engine/graphics/Shader.h"

namespace Engine
{
// The texture resource type is not part of this build yet; until it is, only the empty form exists and
// anything else is refused loudly rather than drawn wrongly.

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
    return _shader ? static_cast<const cShader*>(_shader)->m_handle : 0;
}
} // namespace Engine
