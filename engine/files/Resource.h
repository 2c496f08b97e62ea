#pragma once
#include "engine/base/Types.h"

#include <cstdint>

namespace Engine
{
/// Resource type numbers, as each resource's getType returns them. 7 names no type.
enum eResourceType : Int
{
    RT_TEXTURE = 0,
    RT_XML = 1,
    RT_FONT = 2,
    RT_SHADER = 3,
    RT_SOUND = 4,
    RT_MESH = 5,
    RT_ANIMATION = 6,
    RT_UNKNOWN = 8,
    RT_ATLAS = 9,
};

/// The memory a texture is created in, passed on as the device's memory pool. The managed pool is
/// restored by the device itself after a reset.
enum eResourceLoadType
{
    RLT_VIDEOMEM = 0,
    RLT_MANAGED = 1,
};

class iResource;

/// The pure interface of a resource; iResource is its one implementation of the bookkeeping.
class iResourceBase
{
public:
    virtual Int getType() const = 0;
    virtual void preUpdate() = 0;
    virtual void update() = 0;
    virtual iResource* addRef() = 0;
    virtual Bool release() = 0;
    virtual iResource* lock() = 0;
    virtual Bool unlock() = 0;
    virtual Bool isLocked() const = 0;
    virtual Bool isReferenced() const = 0;
    virtual const String& getName() const = 0;
    virtual void destroy() = 0;
    virtual ~iResourceBase() noexcept(false) = default;
};

/// A named, reference-counted resource of the resource manager. A new resource holds the one
/// reference of the caller that made it load; the manager queues it when the last reference is
/// released and destroys it at the end of the frame unless someone fetched it again meanwhile.
/// The lock count is a pin for users; the manager never reads it.
class iResource : public iResourceBase
{
public:
    iResource(const iResource&) = delete;
    iResource& operator=(const iResource&) = delete;

    void preUpdate() override {}
    void update() override {}
    iResource* addRef() override;
    /// Drops one reference; at exactly 0 the resource is queued for the manager's sweep (or
    /// destroyed at once when there is no manager). True when the count reached 0.
    Bool release() override;
    iResource* lock() override;
    /// True when the lock count fell below 1.
    Bool unlock() override;
    Bool isLocked() const override;
    Bool isReferenced() const override;
    const String& getName() const override;
    void destroy() override;
    /// Takes the resource out of the manager's lists, so that no entry outlives its object.
    ~iResource() noexcept(false) override;

    /// Creation order: sets of resources are walked in it, so that runs repeat exactly.
    std::uint64_t getSerial() const { return m_serial; }

protected:
    iResource();
    explicit iResource(const String& _name);

private:
    Int m_refCount = 1;
    String m_name;
    Int m_lockCount = 0;
    std::uint64_t m_serial;
};

/// A new reference on _resource, for a holder that keeps a pointer to it; null stays null.
inline iResource* shareResource(iResource* _resource)
{
    return _resource ? _resource->addRef() : nullptr;
}

/// Gives back the holder's reference, if any, and forgets the pointer.
inline void releaseResource(iResource*& _resource)
{
    if (_resource)
        _resource->release();
    _resource = nullptr;
}
} // namespace Engine
