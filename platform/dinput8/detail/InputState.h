#pragma once
#include "platform/dinput8/DirectInput.h"
#include "platform/dinput8/InputFeed.h"

#include <array>
#include <optional>
#include <vector>

namespace Platform::detail
{
class cInputDevice;

/// The input hardware as the program sees it: which keys and buttons are down, where the joystick
/// stands, and the devices that want to hear about changes. One for the process.
class cInputState
{
public:
    static cInputState& get();

    void addDevice(cInputDevice* _device);
    void removeDevice(cInputDevice* _device);
    /// Appends a record to every acquired device of the kind.
    void post(InputFeed::eDevice _kind, DWORD _offset, DWORD _data);
    /// Relative mouse motion for the devices' next state reads.
    void addMouseMotion(LONG _dx, LONG _dy, LONG _dz);
    /// The joystick went away: its acquired devices report lost input once, then need acquiring.
    void loseJoystick();

    std::optional<HRESULT> takeInjected(InputFeed::eDevice _kind, bool _state);
    void inject(InputFeed::eDevice _kind, bool _state, HRESULT _result);
    void reset();

    std::array<BYTE, 256> keys{};        // 0x80 while down
    std::array<BYTE, 8> mouse_buttons{}; // 0x80 while down
    bool joystick_attached = false;
    std::array<LONG, 8> joystick_axes{}; // raw, -32768 to 32767
    std::array<DWORD, 4> joystick_hats{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    std::array<BYTE, 32> joystick_buttons{};
    /// Set by the SDL side: captures the pointer while an exclusive mouse is acquired.
    void (*capture_mouse)(bool _capture) = nullptr;

private:
    std::vector<cInputDevice*> m_devices;
    DWORD m_sequence = 0;
    std::array<std::optional<HRESULT>, 6> m_injected; // per device kind: records, then state
};
} // namespace Platform::detail
