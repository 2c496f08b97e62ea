#pragma once
#include "platform/win/Types.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace Platform
{
class cInstanceServer;
class cInstanceClient;
} // namespace Platform

namespace Platform::detail
{
struct sClassRecord
{
    std::wstring name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    std::unique_ptr<cInstanceServer> server; // answers a second instance; null when another one listens
};

struct sWindowRecord
{
    HWND handle = nullptr;
    std::wstring class_name;
    std::wstring title;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    HICON icon = nullptr;
    RECT client;        // client area in screen pixels
    RECT normal_client; // headless: the client area to go back to after maximised (empty: none)
    bool visible = false;
    bool minimised = false;
    bool maximised = false;
    bool topmost = false;
    bool fullscreen = false;
    bool active = false;
    SDL_Window* sdl_window = nullptr;
    bool surface_taken = false; // a graphics device draws on sdl_window: it may no longer be replaced
};

/// A window of this program's instance in another process, reached through its socket.
struct sRemoteWindow
{
    std::wstring class_name;
    std::unique_ptr<cInstanceClient> client;
};
} // namespace Platform::detail
