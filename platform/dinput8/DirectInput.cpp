/*
 * Hands out the input interface and, through it, keyboard, mouse and joystick devices. A caller
 * starts with DirectInput8Create, which hooks up SDL's events when that window backend is in use,
 * then asks CreateDevice for a device by GUID. Both clear the out pointer before their further
 * checks, so a refused request leaves null there. The devices hold no link back to the interface
 * that made them.
 */
#include "platform/dinput8/DirectInput.h"

#include "platform/dinput8/detail/InputDevice.h"
#include "platform/dinput8/detail/InputState.h"
#include "platform/dinput8/sdl/SdlInput.h"
#include "platform/win/Window.h"

namespace Platform
{
const DIDATAFORMAT c_dfDIKeyboard{256};
const DIDATAFORMAT c_dfDIMouse2{sizeof(DIMOUSESTATE2)};
const DIDATAFORMAT c_dfDIJoystick{sizeof(DIJOYSTATE)};

namespace
{
class cDirectInput : public IDirectInput8W
{
public:
    ULONG Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT CreateDevice(REFGUID _kind, IDirectInputDevice8W** _device, void*) override
    {
        if (!_device)
            return DIERR_INVALIDPARAM;
        *_device = nullptr;
        InputFeed::eDevice kind;
        if (_kind == GUID_SysKeyboard)
            kind = InputFeed::eDevice::Keyboard;
        else if (_kind == GUID_SysMouse)
            kind = InputFeed::eDevice::Mouse;
        else if (_kind == GUID_Joystick)
        {
            // Opening must come before the check below, because a successful open is what sets
            // joystick_attached here. With the headless backend, InputFeed::attachJoystick has to
            // be called beforehand.
            if (getWindowBackend() == eWindowBackend::Sdl)
                detail::openSdlJoystick();
            if (!detail::cInputState::get().joystick_attached)
                return DIERR_DEVICENOTREG;
            kind = InputFeed::eDevice::Joystick;
        }
        else
            return DIERR_DEVICENOTREG;
        *_device = new detail::cInputDevice(kind);
        return DI_OK;
    }

private:
    ~cDirectInput() override = default;

    ULONG m_references = 1;
};
} // namespace

HRESULT DirectInput8Create(HINSTANCE, DWORD _version, REFIID _interface, void** _out, void*)
{
    if (!_out)
        return DIERR_INVALIDPARAM;
    *_out = nullptr;
    if (_interface != IID_IDirectInput8W || _version != DIRECTINPUT_VERSION)
        return DIERR_INVALIDPARAM;
    if (getWindowBackend() == eWindowBackend::Sdl)
        detail::startSdlInput();
    *_out = static_cast<IDirectInput8W*>(new cDirectInput);
    return DI_OK;
}
} // namespace Platform
