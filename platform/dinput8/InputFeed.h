#pragma once
#include "platform/dinput8/DirectInput.h"

// What the input devices are fed with. The SDL window backend feeds them from its keyboard, mouse and
// joystick events; tests call these directly (with either backend) to type, click and move. A device
// that is not acquired ignores what it is fed, as a real one does.
namespace Platform::InputFeed
{
enum class eDevice
{
    Keyboard,
    Mouse,
    Joystick,
};

/// Forgets every key and button held, every record, the joystick and any injected result; devices made
/// before stay usable.
void reset();

void key(DWORD _scan_code, bool _down);
/// Button 0 is the primary (left) button, 1 the secondary (right), 2 the middle one.
void mouseButton(DWORD _button, bool _down);
void mouseMotion(LONG _dx, LONG _dy);
/// WHEEL_DELTA per notch, positive away from the user.
void mouseWheel(LONG _dz);

/// Plugs in (or out) the joystick that the next CreateDevice(GUID_Joystick) finds.
void attachJoystick(bool _attached);
void joystickButton(DWORD _button, bool _down);
/// Axes 0-5 are X, Y, Z and the three rotations, 6 and 7 the sliders; values in the device's range.
void joystickAxis(DWORD _axis, LONG _value);
/// Hundredths of a degree clockwise from up; 0xFFFFFFFF is centred.
void joystickHat(DWORD _hat, DWORD _direction);

/// The next GetDeviceData (or, with _state, GetDeviceState) of the device returns _result and moves no
/// data. DIERR_INPUTLOST and DIERR_NOTACQUIRED also unacquire the device, dropping its records, as losing
/// the device does.
void injectResult(eDevice _device, bool _state, HRESULT _result);
} // namespace Platform::InputFeed
