#pragma once

namespace Platform
{
/// What the user (through the window manager) did to a window. Each becomes the messages Windows would
/// send for it.
enum class eUserAction
{
    Minimise,  // the window was minimised: WM_SYSCOMMAND SC_MINIMIZE
    Restore,   // restored from minimised or maximised: WM_SYSCOMMAND SC_RESTORE
    Maximise,  // maximised: WM_SYSCOMMAND SC_MAXIMIZE
    FocusGain, // got the keyboard focus: WM_ACTIVATEAPP 1, then WM_ACTIVATE WA_ACTIVE
    FocusLoss, // lost it to another program: WM_ACTIVATE WA_INACTIVE, then WM_ACTIVATEAPP 0
    Close,     // the close button: WM_CLOSE
};
} // namespace Platform
