/*
 * Converts resource pointers into the values a draw needs, with null accepted throughout and
 * answered by an empty reference, null or handle 0.
 */
#include "engine/graphics/TextureBinding.h"

#include "engine/base/Trace.h"
#include "engine/graphics/Atlas.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"

namespace Engine
{
sTextureRef getTextureRef(const cTexture* _texture)
{
    if (!_texture || !_texture->getAtlas())
        return {};
    const cAtlas& atlas = *_texture->getAtlas();
    return {atlas.getTexture(), atlas.getScaleU(), atlas.getScaleV()};
}

cTexture* toTexture(iResource* _resource)
{
    if (!_resource)
        return nullptr;
    auto* texture = dynamic_cast<cTexture*>(_resource);
    // A resource of another type is an error, unlike null, which simply means no texture.
    if (!texture)
        throw cString("cTexture* toTexture(iResource* _resource): \"" + _resource->getName() + "\" is not a texture");
    return texture;
}

SHADER getShaderHandle(const iResource* _shader)
{
    // The cast is unchecked, so _shader must really be a cShader.
    return _shader ? static_cast<const cShader*>(_shader)->m_handle : 0;
}
} // namespace Engine
