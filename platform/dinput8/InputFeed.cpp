/*
 * Turns single input events into changes of the shared cInputState and into records for the
 * devices. Keys, buttons, axes and hats are checked against the size of their array, stored, then
 * posted; an index out of range is dropped silently. The stored state changes even while no device
 * is acquired, so a key already held shows up in the first state read after Acquire. Mouse motion
 * has no shared position and goes to the acquired mouse devices instead.
 */
#include "platform/dinput8/InputFeed.h"

#include "platform/dinput8/detail/InputState.h"

namespace Platform::InputFeed
{
using detail::cInputState;

namespace
{
BYTE pressed(bool _down)
{
    return _down ? 0x80 : 0;
}
} // namespace

void reset()
{
    cInputState::get().reset();
}

void key(DWORD _scan_code, bool _down)
{
    cInputState& state = cInputState::get();
    if (_scan_code >= state.keys.size())
        return;
    state.keys[_scan_code] = pressed(_down);
    state.post(eDevice::Keyboard, _scan_code, pressed(_down));
}

void mouseButton(DWORD _button, bool _down)
{
    cInputState& state = cInputState::get();
    if (_button >= state.mouse_buttons.size())
        return;
    state.mouse_buttons[_button] = pressed(_down);
    state.post(eDevice::Mouse, DIMOFS_BUTTON0 + _button, pressed(_down));
}

void mouseMotion(LONG _dx, LONG _dy)
{
    cInputState& state = cInputState::get();
    // The totals for state reads and the records are separate paths, so both are fed here.
    state.addMouseMotion(_dx, _dy, 0);
    if (_dx != 0)
        state.post(eDevice::Mouse, DIMOFS_X, static_cast<DWORD>(_dx));
    // A negative step keeps its bits in the cast: -3 is stored as 0xFFFFFFFD and reads as -3 again
    // when cast back to LONG.
    if (_dy != 0)
        state.post(eDevice::Mouse, DIMOFS_Y, static_cast<DWORD>(_dy));
}

void mouseWheel(LONG _dz)
{
    cInputState& state = cInputState::get();
    state.addMouseMotion(0, 0, _dz);
    state.post(eDevice::Mouse, DIMOFS_Z, static_cast<DWORD>(_dz));
}

void attachJoystick(bool _attached)
{
    cInputState& state = cInputState::get();
    // Only the change from attached to detached reports a loss to the devices.
    if (state.joystick_attached && !_attached)
        state.loseJoystick();
    state.joystick_attached = _attached;
}

void joystickButton(DWORD _button, bool _down)
{
    cInputState& state = cInputState::get();
    if (_button >= state.joystick_buttons.size())
        return;
    state.joystick_buttons[_button] = pressed(_down);
    state.post(eDevice::Joystick, DIJOFS_BUTTON0 + _button, pressed(_down));
}

void joystickAxis(DWORD _axis, LONG _value)
{
    cInputState& state = cInputState::get();
    if (_axis >= state.joystick_axes.size())
        return;
    state.joystick_axes[_axis] = _value;
    // Axes lie 4 bytes apart, so axis 6 gets offset 24, which is DIJOFS_SLIDER0.
    state.post(eDevice::Joystick, DIJOFS_X + 4 * _axis, static_cast<DWORD>(_value));
}

void joystickHat(DWORD _hat, DWORD _direction)
{
    cInputState& state = cInputState::get();
    if (_hat >= state.joystick_hats.size())
        return;
    state.joystick_hats[_hat] = _direction;
    state.post(eDevice::Joystick, DIJOFS_POV0 + 4 * _hat, _direction);
}

void injectResult(eDevice _device, bool _state, HRESULT _result)
{
    cInputState::get().inject(_device, _state, _result);
}
} // namespace Platform::InputFeed
