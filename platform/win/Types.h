#pragma once
#include <climits>
#include <cstdint>

// Handles, records and constants of the window layer, under the names the engine's code uses. Numbers
// are our own except where the engine depends on a particular value (the SC_* commands, VK_RETURN,
// CS_CLASSDC and the WA_* activation states).
namespace Platform
{
struct sWindowHandle;
struct sInstanceHandle;
struct sIconHandle;
struct sCursorHandle;
struct sBrushHandle;
struct sMenuHandle;
using HWND = sWindowHandle*; // an id, never dereferenced
using HINSTANCE = sInstanceHandle*;
using HICON = sIconHandle*;
using HCURSOR = sCursorHandle*;
using HBRUSH = sBrushHandle*;
using HMENU = sMenuHandle*;

using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ATOM = std::uint16_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct POINT
{
    LONG x = 0;
    LONG y = 0;

    bool operator==(const POINT&) const = default;
};

struct RECT
{
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;

    bool operator==(const RECT&) const = default;
};

struct MSG
{
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0; // milliseconds of timeGetTime when posted
    POINT pt;       // cursor position in screen pixels when posted
};

struct WNDCLASSEX
{
    UINT cbSize = sizeof(WNDCLASSEX);
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    const wchar_t* lpszMenuName = nullptr;
    const wchar_t* lpszClassName = nullptr;
    HICON hIconSm = nullptr;
};

struct WINDOWINFO
{
    DWORD cbSize = sizeof(WINDOWINFO);
    RECT rcWindow; // outer rectangle, frame included, in screen pixels
    RECT rcClient; // client area in screen pixels
    DWORD dwStyle = 0;
};

// Window messages.
constexpr UINT WM_QUIT = 0x0001;
constexpr UINT WM_CLOSE = 0x0002;
constexpr UINT WM_ACTIVATE = 0x0003;
constexpr UINT WM_ACTIVATEAPP = 0x0004;
constexpr UINT WM_SETCURSOR = 0x0005;
constexpr UINT WM_SIZE = 0x0007; // the player or the window manager gave the window another size
constexpr UINT WM_NCLBUTTONDBLCLK = 0x0006; // never produced here: the caption belongs to the window manager
constexpr UINT WM_KEYDOWN = 0x0010;
constexpr UINT WM_SYSKEYDOWN = 0x0011;
constexpr UINT WM_CHAR = 0x0012;
constexpr UINT WM_SYSCOMMAND = 0x0020;
constexpr UINT WM_MOUSEMOVE = 0x0030;
constexpr UINT WM_MOUSEWHEEL = 0x0031;

// WM_ACTIVATE: the state in the low word of wParam, a non-zero high word while the window is minimised.
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// WM_SYSCOMMAND commands (wParam).
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;

// Virtual keys: printable keys are their upper-case ASCII character ('A', '7'); the control keys are their
// ASCII control codes; the rest are numbered from 0x100.
constexpr WPARAM VK_BACK = 8;
constexpr WPARAM VK_TAB = 9;
constexpr WPARAM VK_RETURN = 13;
constexpr WPARAM VK_ESCAPE = 27;
constexpr WPARAM VK_SPACE = 32;
constexpr WPARAM VK_SHIFT = 0x100;
constexpr WPARAM VK_CONTROL = 0x101;
constexpr WPARAM VK_MENU = 0x102; // Alt
constexpr WPARAM VK_LEFT = 0x103;
constexpr WPARAM VK_UP = 0x104;
constexpr WPARAM VK_RIGHT = 0x105;
constexpr WPARAM VK_DOWN = 0x106;
constexpr WPARAM VK_PRIOR = 0x107;
constexpr WPARAM VK_NEXT = 0x108;
constexpr WPARAM VK_HOME = 0x109;
constexpr WPARAM VK_END = 0x10A;
constexpr WPARAM VK_INSERT = 0x10B;
constexpr WPARAM VK_DELETE = 0x10C;
constexpr WPARAM VK_SNAPSHOT = 0x10D; // Print Screen
constexpr WPARAM VK_PAUSE = 0x10E;
constexpr WPARAM VK_F1 = 0x111; // VK_F1 + n - 1 for Fn, up to F12
constexpr WPARAM VK_F12 = VK_F1 + 11;

// Class and window styles.
constexpr UINT CS_CLASSDC = 0x40;
constexpr DWORD WS_CAPTION = 0x0001;
constexpr DWORD WS_SYSMENU = 0x0002;
constexpr DWORD WS_MINIMIZEBOX = 0x0004;
constexpr DWORD WS_MAXIMIZEBOX = 0x0008;
constexpr DWORD WS_THICKFRAME = 0x0010; // a frame the player may drag to resize the window
constexpr int CW_USEDEFAULT = INT_MIN;
constexpr int GWL_STYLE = -16;

// ShowWindow commands.
constexpr int SW_SHOW = 1;
constexpr int SW_RESTORE = 2;

// SetWindowPos flags; HWND_TOPMOST and HWND_NOTOPMOST are insert-after handles.
constexpr UINT SWP_NOREDRAW = 0x01;
constexpr UINT SWP_NOACTIVATE = 0x02;
constexpr UINT SWP_SHOWWINDOW = 0x04;
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(std::intptr_t{-1});
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(std::intptr_t{-2});

// PeekMessage.
constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;

// Resources: the cursor and icon identifiers LoadCursor and LoadIcon know.
constexpr int IDC_ARROW = 1;

// SystemParametersInfo and GetSystemMetrics.
constexpr UINT SPI_GETWORKAREA = 1;
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

constexpr std::uint16_t LOWORD(std::uintptr_t _value)
{
    return static_cast<std::uint16_t>(_value & 0xFFFF);
}
constexpr std::uint16_t HIWORD(std::uintptr_t _value)
{
    return static_cast<std::uint16_t>((_value >> 16) & 0xFFFF);
}
constexpr WPARAM MAKEWPARAM(std::uint16_t _low, std::uint16_t _high)
{
    return static_cast<WPARAM>(_low) | (static_cast<WPARAM>(_high) << 16);
}
constexpr LPARAM MAKELPARAM(std::uint16_t _low, std::uint16_t _high)
{
    return static_cast<LPARAM>(MAKEWPARAM(_low, _high));
}
/// The wheel delta in the signed high word of WM_MOUSEWHEEL's wParam: 120 per notch, positive away from the user.
constexpr std::int16_t GET_WHEEL_DELTA_WPARAM(WPARAM _wParam)
{
    return static_cast<std::int16_t>(HIWORD(_wParam));
}
constexpr int WHEEL_DELTA = 120;
} // namespace Platform
