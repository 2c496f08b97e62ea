#pragma once

namespace Engine
{
class cResourceManager;

/// Tells the resource manager how meshes, animations and shaders load.
void registerModelResources(cResourceManager& _manager);
} // namespace Engine
