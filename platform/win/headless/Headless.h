#pragma once
#include "platform/win/Types.h"
#include "platform/win/UserAction.h"

// What tests see of the headless backend: the desktop they pretend to have, the window states the program
// set, and the user's actions on a window, which arrive as the same messages the SDL backend posts.
namespace Platform::Headless
{
struct sWindowState
{
    bool visible = false;
    bool minimised = false;
    bool maximised = false;
    bool topmost = false;
    bool fullscreen = false; // borderless, topmost and covering the whole screen
    bool active = false;     // holds the keyboard focus
    bool has_icon = false;
};

/// Destroys every window and class, empties the queue, forgets a pending quit and restores the default
/// desktop (screen 1280 x 1024, work area 0, 0, 1280, 984, cursor at 0, 0, shown, arrow).
void reset();

void setScreenSize(int _width, int _height);
void setWorkArea(const RECT& _work_area);
void setCursorPos(int _x, int _y);
/// The connection to the display breaks, as when the X server ends (isDisplayLost).
void loseDisplay();
/// Whether the cursor would show over the program's windows (arrow set and display count >= 0).
bool isCursorVisible();

/// False for an unknown window.
bool getWindowState(HWND _hwnd, sWindowState& _state);
/// Does what the window manager does on the user's action and posts its messages.
void simulate(HWND _hwnd, eUserAction _action);
} // namespace Platform::Headless
