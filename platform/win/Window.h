#pragma once
#include "platform/win/MessageQueue.h"
#include "platform/win/Types.h"

#include <string>

// Windows of the program: classes with their window procedure, top-level windows, their rectangles and
// states, the cursor and the desktop work area. The message queue comes with this header. Everything
// runs on the main thread.
//
// Two backends: SDL2 (real windows; SDL's video subsystem starts on first use) and headless (windows are
// plain records; tests drive them, see platform/win/headless/Headless.h). The backend is chosen before
// the first window exists: setWindowBackend, or SUNSTONES_WINDOW=headless in the environment.
//
// Rectangles are in screen pixels. The client area is what the program draws on; the outer rectangle
// adds the frame that the window manager draws around windows with WS_CAPTION.
namespace Platform
{
enum class eWindowBackend
{
    Sdl,
    Headless,
};

/// Selects the backend; false (and nothing changes) once a window or class exists.
bool setWindowBackend(eWindowBackend _backend);
eWindowBackend getWindowBackend();

/// True once the connection to the display has broken (the X server went away): no window works any
/// more, and the program can only save what it holds and end.
bool isDisplayLost();

/// Why no display could be opened for a window, the last time one was tried (the display asked for and the
/// reasons of the drivers tried); empty once one is open, and before any was tried.
std::string getDisplayError();

/// Windows made from now on ask their drawing surface for _samples samples a pixel (below 2: none). A
/// surface that cannot have them is made without, with a line on stderr.
void setSurfaceSamples(unsigned _samples);

/// The handle of the running program. Only a null name is known.
HINSTANCE GetModuleHandle(const wchar_t* _module_name);

/// Registers a window class; 0 when the name is empty or already registered. Registering a class also
/// makes this process answer a second instance that looks for the class with FindWindow.
ATOM RegisterClassEx(const WNDCLASSEX* _class);
/// Claims the class name for this process alone before the class is registered; false when another
/// process holds it (a running instance, which FindWindow reaches). Of two processes claiming one name at
/// the same moment exactly one succeeds. RegisterClassEx of the name then answers through the claim. The
/// name is free again when the class is unregistered or the process ends.
bool claimClassName(const wchar_t* _class_name);
/// Fails while a window of the class exists, or for an unknown name.
bool UnregisterClass(const wchar_t* _class_name, HINSTANCE _instance);

/// Creates a hidden top-level window of a registered class; null when the class is unknown. CW_USEDEFAULT
/// places a 640 x 480 client area at the centre of the work area. The class icon becomes the window icon.
HWND CreateWindowEx(DWORD _ex_style, const wchar_t* _class_name, const wchar_t* _title, DWORD _style, int _x, int _y,
                    int _width, int _height, HWND _parent, HMENU _menu, HINSTANCE _instance, void* _param);
/// Destroys the window and drops the messages queued for it.
bool DestroyWindow(HWND _hwnd);
/// The window of the class (and title, when given) in this process, else the window of the instance of
/// this program running in another process of the same user (that handle serves IsIconic,
/// SetForegroundWindow and SendMessage(WM_SYSCOMMAND, SC_RESTORE), which together wait about a second at
/// most for its answers); null when there is none or this process claimed the name.
HWND FindWindow(const wchar_t* _class_name, const wchar_t* _title);

/// SW_SHOW shows the window; SW_RESTORE shows it and undoes minimised or maximised. Returns whether the
/// window was visible before.
bool ShowWindow(HWND _hwnd, int _command);
bool UpdateWindow(HWND _hwnd);
/// Raises the window and gives it the keyboard focus. The activation messages follow through the queue.
bool SetForegroundWindow(HWND _hwnd);
HWND SetActiveWindow(HWND _hwnd);
bool IsIconic(HWND _hwnd);

/// Places the outer rectangle. HWND_TOPMOST keeps the window above the others; a borderless (style 0)
/// topmost window covering the whole screen becomes a full-screen window. SWP_SHOWWINDOW shows it.
bool SetWindowPos(HWND _hwnd, HWND _insert_after, int _x, int _y, int _width, int _height, UINT _flags);
bool MoveWindow(HWND _hwnd, int _x, int _y, int _width, int _height, bool _repaint);
/// GWL_STYLE only: the WS_* style. A style without WS_CAPTION has no frame.
LONG GetWindowLong(HWND _hwnd, int _index);
LONG SetWindowLong(HWND _hwnd, int _index, LONG _value);
bool GetWindowRect(HWND _hwnd, RECT* _rect);
/// The client area in client coordinates: (0, 0, width, height).
bool GetClientRect(HWND _hwnd, RECT* _rect);
bool GetWindowInfo(HWND _hwnd, WINDOWINFO* _info);
/// Grows a client rectangle to the outer rectangle of a window with _style (no menu bars exist here).
bool AdjustWindowRect(RECT* _rect, DWORD _style, bool _menu);
bool ScreenToClient(HWND _hwnd, POINT* _point);
bool ClientToScreen(HWND _hwnd, POINT* _point);

/// IDC_ARROW with a null instance: the system arrow; null otherwise.
HCURSOR LoadCursor(HINSTANCE _instance, int _cursor_id);
/// Icon 101 of the program: a sun drawn in memory (there are no resource files); null with errno set
/// for any other identifier.
HICON LoadIcon(HINSTANCE _instance, int _icon_id);
/// The cursor shown over the program's windows; null hides it. Returns the previous one.
HCURSOR SetCursor(HCURSOR _cursor);
/// The cursor SetCursor set last; null while it is hidden.
HCURSOR GetCursor();
/// Adds one to (true) or takes one from the display count; the cursor shows while the count is >= 0.
int ShowCursor(bool _show);
bool GetCursorPos(POINT* _point);
/// Moves the cursor to a screen point; GetCursorPos then answers it until the mouse moves again.
bool SetCursorPos(int _x, int _y);

/// SPI_GETWORKAREA: the desktop area not covered by panels, as a RECT in _param.
bool SystemParametersInfo(UINT _action, UINT _ui_param, void* _param, UINT _win_ini);
/// SM_CXSCREEN, SM_CYSCREEN: the desktop size in pixels.
int GetSystemMetrics(int _index);
} // namespace Platform
