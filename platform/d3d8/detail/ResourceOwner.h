#pragma once
#include "platform/d3d8/Device.h"

namespace Platform::detail
{
class cDeviceResource;

/// A device as its resources see it: told when one of them goes, so that nothing stays bound to it.
class iResourceOwner
{
public:
    virtual void forgetResource(cDeviceResource& _resource) = 0;

protected:
    ~iResourceOwner() = default;
};

/// What every texture, buffer and surface shares: its pool and the link to the device that made it. The
/// device cuts the link when it goes first (orphan); an orphan refuses every call but Release.
class cDeviceResource
{
public:
    cDeviceResource(iResourceOwner* _owner, D3DPOOL _pool) : m_owner(_owner), m_pool(_pool) {}
    cDeviceResource(const cDeviceResource&) = delete;
    cDeviceResource& operator=(const cDeviceResource&) = delete;
    virtual ~cDeviceResource() { leaveOwner(); }

    D3DPOOL getPool() const { return m_pool; }
    bool isOrphan() const { return m_owner == nullptr; }
    bool isOwnedBy(const iResourceOwner* _owner) const { return m_owner != nullptr && m_owner == _owner; }

    /// Called by the owner as it goes; frees what only lives with the device.
    void orphan()
    {
        onOrphan();
        m_owner = nullptr;
    }

protected:
    /// The final class calls this first in its destructor, while the whole object still lives.
    void leaveOwner()
    {
        if (m_owner != nullptr)
            m_owner->forgetResource(*this);
        m_owner = nullptr;
    }
    virtual void onOrphan() {}

private:
    iResourceOwner* m_owner; // not owned; null once orphaned
    D3DPOOL m_pool;
};
} // namespace Platform::detail
