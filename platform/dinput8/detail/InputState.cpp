/*
 * Keeps the process-wide input state and passes changes on to the registered devices. Devices add
 * themselves when constructed and remove themselves when destroyed; the list does not own them.
 * Posting and mouse motion reach only acquired devices of the matching kind.
 */
#include "platform/dinput8/detail/InputState.h"

#include "platform/dinput8/detail/InputDevice.h"
#include "platform/mmtimer/Timer.h"

#include <algorithm>

namespace Platform::detail
{
namespace
{
// Two slots per kind, records first: keyboard 0 and 1, mouse 2 and 3, joystick 4 and 5.
std::size_t slotOf(InputFeed::eDevice _kind, bool _state)
{
    return static_cast<std::size_t>(_kind) * 2 + (_state ? 1 : 0);
}
} // namespace

cInputState& cInputState::get()
{
    static cInputState state;
    return state;
}

void cInputState::addDevice(cInputDevice* _device)
{
    m_devices.push_back(_device);
}

void cInputState::removeDevice(cInputDevice* _device)
{
    std::erase(m_devices, _device);
}

void cInputState::post(InputFeed::eDevice _kind, DWORD _offset, DWORD _data)
{
    DIDEVICEOBJECTDATA record;
    record.dwOfs = _offset;
    record.dwData = _data;
    record.dwTimeStamp = timeGetTime();
    // Advances even if no device takes the record, and reset does not restart it, so numbers may
    // have gaps. Devices of one kind receive the same number for the same event.
    record.dwSequence = ++m_sequence;
    for (cInputDevice* device : m_devices)
        if (device->getKind() == _kind && device->isAcquired())
            device->receive(record);
}

void cInputState::addMouseMotion(LONG _dx, LONG _dy, LONG _dz)
{
    for (cInputDevice* device : m_devices)
        if (device->getKind() == InputFeed::eDevice::Mouse && device->isAcquired())
            device->addMotion(_dx, _dy, _dz);
}

void cInputState::loseJoystick()
{
    for (cInputDevice* device : m_devices)
        if (device->getKind() == InputFeed::eDevice::Joystick)
            device->lose();
}

std::optional<HRESULT> cInputState::takeInjected(InputFeed::eDevice _kind, bool _state)
{
    std::optional<HRESULT> result;
    // Swapping with an empty value clears the slot, so an injected result is served once.
    std::swap(result, m_injected[slotOf(_kind, _state)]);
    return result;
}

void cInputState::inject(InputFeed::eDevice _kind, bool _state, HRESULT _result)
{
    // A second result injected before the read replaces the first.
    m_injected[slotOf(_kind, _state)] = _result;
}

void cInputState::reset()
{
    keys.fill(0);
    mouse_buttons.fill(0);
    joystick_attached = false;
    joystick_axes.fill(0);
    joystick_hats.fill(0xFFFFFFFF);
    joystick_buttons.fill(0);
    m_injected.fill(std::nullopt);
    // The devices stay registered but must be acquired again; their records go without lost input
    // being reported.
    for (cInputDevice* device : m_devices)
        device->Unacquire();
}
} // namespace Platform::detail
