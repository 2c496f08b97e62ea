#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

namespace Engine
{
class iResource;
class iXML;

/// What resources and documents need of the cache that holds them. The resource manager, a layer up,
/// implements it; the files layer (documents copying from other documents, the configuration, moved
/// files, released resources) reaches the cache only through here.
class iResourceCache : public cSingleton<iResourceCache>
{
public:
    /// The cached document of the path, loading it on first use; throws when it cannot load.
    virtual iXML* getXML(const String& _path) = 0;
    /// Forgets the path (exactly as given): the object lives on for its holders.
    virtual void removeResourceFromList(const String& _path) = 0;
    /// Forgets a resource that is being destroyed.
    virtual void removeResourceFromList(iResource* _resource) = 0;
    /// Queues a resource whose last reference went for the end-of-frame sweep.
    virtual void addUselessResource(iResource* _resource) = 0;

protected:
    iResourceCache() = default;
};
} // namespace Engine
