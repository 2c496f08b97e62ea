#pragma once
#include "platform/dinput8/DirectInput.h"

#include <SDL.h>

namespace Platform::detail
{
/// The keyboard scan code of an SDL key position; 0 for keys without one.
DWORD scanCodeOf(SDL_Scancode _scancode);
/// Starts feeding the devices from the window layer's SDL events (once).
void startSdlInput();
/// Opens the first joystick SDL knows of, if none is open; it then counts as attached.
void openSdlJoystick();
/// The hat direction of an SDL hat position.
DWORD hatDirectionOf(Uint8 _position);
/// Feeds one SDL event to the devices.
void feedSdlEvent(const SDL_Event& _event);
} // namespace Platform::detail
