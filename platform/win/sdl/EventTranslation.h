#pragma once
#include "platform/win/Types.h"

#include <SDL.h>

namespace Platform::detail
{
/// The virtual-key code of an SDL key; 0 for keys the program has no code for.
WPARAM virtualKeyOf(SDL_Keycode _key);
/// Posts the messages for one SDL event: window events as user actions (UserActions.h), keys as
/// WM_KEYDOWN (WM_SYSKEYDOWN while Alt is held), text as WM_CHAR per UTF-16 unit, the wheel as
/// WM_MOUSEWHEEL (120 per notch in the signed high word of wParam), motion as WM_SETCURSOR and WM_MOUSEMOVE,
/// SDL_QUIT (a signal) as the quit message (WM_QUIT with code 0), not as the window's close request.
void translateSdlEvent(const SDL_Event& _event);
} // namespace Platform::detail
