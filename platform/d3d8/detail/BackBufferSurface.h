#pragma once
#include "platform/d3d8/Device.h"
#include "platform/d3d8/detail/DeviceBase.h"
#include "platform/d3d8/detail/ResourceOwner.h"

namespace Platform::detail
{
/// The back buffer as GetBackBuffer hands it out. Locking reads the device's back buffer into a copy.
class cBackBufferSurface final : public IDirect3DSurface8, public cDeviceResource
{
public:
    explicit cBackBufferSurface(cDeviceBase* _device) : cDeviceResource(_device, D3DPOOL_DEFAULT), m_device(_device) {}
    ~cBackBufferSurface() override { leaveOwner(); }

    HRESULT GetDesc(D3DSURFACE_DESC* _desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* _locked, const RECT* _rect, DWORD _flags) override;
    HRESULT UnlockRect() override;

private:
    cDeviceBase* m_device; // not owned; unused once orphaned
    sBackBufferImage m_copy;
    bool m_locked = false;
};
} // namespace Platform::detail
