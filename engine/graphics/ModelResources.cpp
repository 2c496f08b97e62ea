/*
 * Registers one factory per resource type with the manager. Each factory builds its object from
 * the path it is called with and returns it as an iResource pointer; registering loads nothing
 * itself.
 */
#include "engine/graphics/ModelResources.h"

#include "engine/graphics/Animation.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Shader.h"
#include "engine/resources/ResourceManager.h"

namespace Engine
{
void registerModelResources(cResourceManager& _manager)
{
    _manager.setResourceFactory(RT_MESH, [](const String& _path) -> iResource* { return iMesh::create(_path); });
    _manager.setResourceFactory(RT_ANIMATION, [](const String& _path) -> iResource* { return new cAnimation(_path); });
    _manager.setResourceFactory(RT_SHADER, [](const String& _path) -> iResource* { return new cShader(_path); });
}
} // namespace Engine
