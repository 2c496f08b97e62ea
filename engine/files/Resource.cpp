/*
 * Counts references and locks on a resource and tells the cache about the end of its life. The
 * last release queues the object there, destroy deletes it, and the destructor removes it from the
 * cache's lists.
 */
#include "engine/files/Resource.h"

#include "engine/files/ResourceCache.h"

namespace Engine
{
namespace
{
std::uint64_t nextSerial()
{
    static std::uint64_t serial = 0;
    return ++serial;
}
} // namespace

iResource::iResource() : m_serial(nextSerial()) {}

iResource::iResource(const String& _name) : m_name(_name), m_serial(nextSerial()) {}

iResource::~iResource() noexcept(false)
{
    if (iResourceCache* manager = iResourceCache::getInstance())
        manager->removeResourceFromList(this);
}

iResource* iResource::addRef()
{
    ++m_refCount;
    return this;
}

Bool iResource::release()
{
    // The count starts at 1, so after one addRef it takes two releases to get here.
    if (--m_refCount != 0)
        return false;
    if (iResourceCache* manager = iResourceCache::getInstance())
        manager->addUselessResource(this);
    else
        destroy();
    return true;
}

iResource* iResource::lock()
{
    ++m_lockCount;
    return this;
}

Bool iResource::unlock()
{
    return --m_lockCount < 1;
}

Bool iResource::isLocked() const
{
    return m_lockCount > 0;
}

Bool iResource::isReferenced() const
{
    return m_refCount > 0;
}

const String& iResource::getName() const
{
    return m_name;
}

void iResource::destroy()
{
    // The object must come from new, and no member may be touched after this call.
    delete this;
}
} // namespace Engine
