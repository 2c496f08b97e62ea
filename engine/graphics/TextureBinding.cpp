#include "engine/graphics/TextureBinding.h"

#include "engine/base/Trace.h"
#include "engine/graphics/Atlas.h"
#include "engine/files/Resource.h"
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
    if (!texture)
        throw cString("cTexture* toTexture(iResource* _resource): \"" + _resource->getName() + "\" is not a texture");
    return texture;
}

SHADER getShaderHandle(const iResource* _shader)
{
    return _shader ? static_cast<const cShader*>(_shader)->m_handle : 0;
}

Bool sHitMask::test(UInt _column, UInt _row) const
{
    if (_column >= width || _row >= height)
        return false;
    const std::size_t index = static_cast<std::size_t>(_row) * width + _column;
    if (index / 8 >= bits.size())
        return false;
    return (bits[index / 8] & (0x80u >> (index % 8))) != 0;
}

void loadHitMask(const String& _path, sHitMask&)
{
    throw cString("void loadHitMask(const String& _path, sHitMask& _mask): image decoding is not available for \"" +
                  _path + "\"");
}
} // namespace Engine
