#pragma once
#include "platform/d3d8/Device.h"

#include <limits>
#include <memory>
#include <set>

namespace Platform
{
class cRecordingDevice;

/// What a recording adapter pretends to be, and the faults its devices are to show. Tests change the
/// fields before or after the device is made; the devices read them when the call comes.
struct sRecordingSetup
{
    static constexpr UINT ALWAYS = std::numeric_limits<UINT>::max(); // a fault count that never runs out

    D3DDISPLAYMODE display_mode{1920, 1080, 60, D3DFMT_X8R8G8B8};
    std::set<D3DFORMAT> depth_formats{D3DFMT_D24S8, D3DFMT_D15S1, D3DFMT_D16}; // usable as depth-stencil
    D3DMULTISAMPLE_TYPE max_multisample = D3DMULTISAMPLE_4_SAMPLES;            // 2 up to this many samples are accepted

    bool power_of_two_textures = false; // textures of other sizes are refused with D3DERR_INVALIDCALL

    HRESULT create_device_result = D3D_OK;
    UINT video_memory_failures = 0; // the next creations in D3DPOOL_DEFAULT answer D3DERR_OUTOFVIDEOMEMORY
    UINT creation_failures = 0;     // the next creations in any pool answer creation_failure
    HRESULT creation_failure = E_OUTOFMEMORY;
    UINT reset_failures = 0; // the next Reset calls answer reset_failure
    HRESULT reset_failure = D3DERR_INVALIDCALL;
};

namespace recording
{
/// What an adapter shares with the devices it made.
struct sShared
{
    sRecordingSetup setup;
    cRecordingDevice* device = nullptr; // the newest device still alive; not owned
};
} // namespace recording

/// The recording backend's adapter: a display mode and format support as its setup says, and devices
/// that draw nothing but keep everything they are told.
class cRecordingDirect3D final : public IDirect3D8
{
public:
    cRecordingDirect3D();

    sRecordingSetup& setup() { return m_shared->setup; }
    /// The newest device made here that is still alive; null when there is none.
    cRecordingDevice* getDevice() const { return m_shared->device; }

    HRESULT GetAdapterDisplayMode(UINT _adapter, D3DDISPLAYMODE* _mode) override;
    HRESULT CheckDeviceFormat(UINT _adapter, D3DDEVTYPE _type, D3DFORMAT _adapter_format, DWORD _usage,
                              D3DRESOURCETYPE _resource, D3DFORMAT _check_format) override;
    HRESULT CheckDeviceMultiSampleType(UINT _adapter, D3DDEVTYPE _type, D3DFORMAT _format, bool _windowed,
                                       D3DMULTISAMPLE_TYPE _samples) override;
    HRESULT CreateDevice(UINT _adapter, D3DDEVTYPE _type, HWND _focus, DWORD _behaviour,
                         D3DPRESENT_PARAMETERS* _parameters, IDirect3DDevice8** _device) override;

private:
    std::shared_ptr<recording::sShared> m_shared; // devices keep it too: either may go first
};
} // namespace Platform
