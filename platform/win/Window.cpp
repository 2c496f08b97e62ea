/*
 * Implements Win32-style window, class and cursor calls over the shared cWindowSystem, which holds
 * the records, and its backend, which drives the real windows. A class is registered first and a
 * window created from it; later calls find the record by handle, change it and hand it to the
 * backend, so the record is the state that queries read. Rectangles are stored as client areas and
 * converted to outer ones by the style's frame. Registering a class also tries to take its
 * instance name, through which a later process can find, restore and raise this one's window.
 */
#include "platform/win/Window.h"

#include "platform/win/SingleInstance.h"
#include "platform/win/detail/Resources.h"
#include "platform/win/detail/WindowSystem.h"

#include <cerrno>

namespace Platform
{
using detail::cWindowSystem;
using detail::sClassRecord;
using detail::sWindowRecord;

namespace
{
constexpr int DefaultClientWidth = 640;
constexpr int DefaultClientHeight = 480;

sWindowRecord* findWindow(HWND _hwnd)
{
    return cWindowSystem::get().findWindow(_hwnd);
}

// A record stores the client area; the outer rectangle is derived by adding the frame of the
// current style. With a left frame of 4, a client left of 100 gives an outer left of 96.
RECT outerRectOf(const sWindowRecord& _window)
{
    const RECT frame = detail::frameOf(_window.style);
    return RECT{_window.client.left - frame.left, _window.client.top - frame.top, _window.client.right + frame.right,
                _window.client.bottom + frame.bottom};
}

RECT clientOfOuter(const RECT& _outer, DWORD _style)
{
    const RECT frame = detail::frameOf(_style);
    return RECT{_outer.left + frame.left, _outer.top + frame.top, _outer.right - frame.right,
                _outer.bottom - frame.bottom};
}

RECT defaultClientRect()
{
    const RECT work = cWindowSystem::get().backend().getWorkArea();
    // A work area from 0 to 1920 gives left = (1920 - 640) / 2 = 640 and right = 1280. One
    // narrower than 640 gives a left edge outside it.
    const LONG left = work.left + (work.right - work.left - DefaultClientWidth) / 2;
    const LONG top = work.top + (work.bottom - work.top - DefaultClientHeight) / 2;
    return RECT{left, top, left + DefaultClientWidth, top + DefaultClientHeight};
}

/// A second instance asked something of this one's window: answered inside the message pump.
bool serveInstanceRequest(eInstanceRequest _request, void* _data)
{
    const auto* windowClass = static_cast<const sClassRecord*>(_data);
    // Looked up at each request, as a registered class need not have a window at that moment.
    sWindowRecord* window = cWindowSystem::get().findWindowOfClass(windowClass->name, nullptr);
    if (!window)
        return false;
    const HWND hwnd = window->handle;
    switch (_request)
    {
    case eInstanceRequest::IsIconic:
        return IsIconic(hwnd);
    case eInstanceRequest::Restore:
        // Goes through the window's own procedure, as a restore by the user would. The answer true
        // says that the command was sent, not that the window changed.
        SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        return true;
    case eInstanceRequest::Foreground:
        return SetForegroundWindow(hwnd);
    }
    return false;
}

void updateFullscreen(sWindowRecord& _window)
{
    const POINT screen = cWindowSystem::get().backend().getScreenSize();
    const RECT outer = outerRectOf(_window);
    // Derived, so it has to be computed again after a change of style, topmost or client area, and
    // before the backend places the window. On a 1920 by 1080 screen, a topmost window without
    // caption from 0,0 to 1920,1080 counts; one whose right edge is 1919 does not.
    _window.fullscreen = _window.topmost && !(_window.style & WS_CAPTION) && outer.left <= 0 && outer.top <= 0 &&
                         outer.right >= screen.x && outer.bottom >= screen.y;
}
} // namespace

bool setWindowBackend(eWindowBackend _backend)
{
    return cWindowSystem::get().setBackendKind(_backend);
}

eWindowBackend getWindowBackend()
{
    return cWindowSystem::get().getBackendKind();
}

bool isDisplayLost()
{
    return cWindowSystem::get().backend().isDisplayLost();
}

std::string getDisplayError()
{
    return cWindowSystem::get().backend().displayError();
}

void setSurfaceSamples(unsigned _samples)
{
    // 0 and 1 are both stored as 0, while 4 stays 4.
    cWindowSystem::get().surfaceSamples() = _samples < 2 ? 0 : _samples;
}

HINSTANCE GetModuleHandle(const wchar_t* _module_name)
{
    static sInstanceHandle process;
    return _module_name ? nullptr : &process;
}

ATOM RegisterClassEx(const WNDCLASSEX* _class)
{
    auto& system = cWindowSystem::get();
    if (!_class || !_class->lpszClassName || !_class->lpszClassName[0] || !_class->lpfnWndProc ||
        system.findClass(_class->lpszClassName))
    {
        errno = EINVAL;
        return 0;
    }
    auto record = std::make_unique<sClassRecord>();
    record->name = _class->lpszClassName;
    record->style = _class->style;
    record->procedure = _class->lpfnWndProc;
    record->instance = _class->hInstance;
    record->icon = _class->hIcon;
    record->cursor = _class->hCursor;
    // The record must be in the system before a server starts, because the server keeps the
    // address of added as its handler data.
    sClassRecord& added = system.addClass(std::move(record));
    // A name claimed earlier is already bound by this process, so listening again would fail; the
    // claimed server is taken over and gets its handler. Otherwise a new one is tried. It is null
    // when another instance holds the name, and registration still succeeds.
    if (const auto claim = system.claims().find(added.name); claim != system.claims().end())
    {
        added.server = std::move(claim->second);
        added.server->setHandler(serveInstanceRequest, &added);
        system.claims().erase(claim);
    }
    else
        added.server = cInstanceServer::listen(added.name, serveInstanceRequest, &added);
    static ATOM lastAtom = 0;
    // 0 means failure to the caller, so when the 16-bit counter wraps from 65535 to 0 it moves on
    // to 1.
    return ++lastAtom == 0 ? ++lastAtom : lastAtom;
}

bool claimClassName(const wchar_t* _class_name)
{
    auto& system = cWindowSystem::get();
    if (!_class_name || !_class_name[0])
        return false;
    const sClassRecord* registered = system.findClass(_class_name);
    // Repeated calls do not bind again: a claimed name gives true once more, and a registered
    // class gives true just when it owns a server.
    if (registered || system.claims().count(_class_name))
        return !registered || registered->server != nullptr;
    auto server = cInstanceServer::listen(_class_name, nullptr, nullptr);
    if (!server)
        return false;
    system.claims().emplace(_class_name, std::move(server));
    return true;
}

bool UnregisterClass(const wchar_t* _class_name, HINSTANCE)
{
    auto& system = cWindowSystem::get();
    // Windows find their class by name later, for example for WM_SETCURSOR, so a class with a
    // window left stays registered.
    if (!_class_name || !system.findClass(_class_name) || system.findWindowOfClass(_class_name, nullptr))
        return false;
    system.removeClass(_class_name);
    return true;
}

HWND CreateWindowEx(DWORD, const wchar_t* _class_name, const wchar_t* _title, DWORD _style, int _x, int _y, int _width,
                    int _height, HWND, HMENU, HINSTANCE, void*)
{
    auto& system = cWindowSystem::get();
    const sClassRecord* windowClass = _class_name ? system.findClass(_class_name) : nullptr;
    if (!windowClass)
    {
        errno = ENOENT;
        return nullptr;
    }
    auto record = std::make_unique<sWindowRecord>();
    record->class_name = windowClass->name;
    record->title = _title ? _title : L"";
    record->procedure = windowClass->procedure;
    record->style = _style;
    record->icon = windowClass->icon;
    RECT client = defaultClientRect();
    // One default coordinate is enough to use the centred rectangle and ignore the given size too.
    // Width and height are outer sizes, so a default one has the frame added: with 4 on each side,
    // 640 becomes 648 and clientOfOuter brings it back to 640.
    if (_x != CW_USEDEFAULT && _y != CW_USEDEFAULT)
    {
        const RECT frame = detail::frameOf(_style);
        const int width = _width != CW_USEDEFAULT ? _width : DefaultClientWidth + frame.left + frame.right;
        const int height = _height != CW_USEDEFAULT ? _height : DefaultClientHeight + frame.top + frame.bottom;
        client = clientOfOuter(RECT{_x, _y, _x + width, _y + height}, _style);
    }
    record->client = client;

    sWindowRecord& window = system.addWindow(std::move(record));
    if (!system.backend().create(window))
    {
        // Removing the record may change errno, and the caller needs the reason why create failed.
        const int error = errno;
        system.removeWindow(window.handle);
        errno = error;
        return nullptr;
    }
    system.backend().setIcon(window);
    return window.handle;
}

bool DestroyWindow(HWND _hwnd)
{
    auto& system = cWindowSystem::get();
    sWindowRecord* window = system.findWindow(_hwnd);
    if (!window)
        return false;
    // The backend works on the record, so it goes first; window must not be used after
    // removeWindow. The procedure gets no message from here.
    system.backend().destroy(*window);
    system.removeWindow(_hwnd);
    return true;
}

HWND FindWindow(const wchar_t* _class_name, const wchar_t* _title)
{
    auto& system = cWindowSystem::get();
    if (!_class_name)
        return nullptr;
    if (sWindowRecord* local = system.findWindowOfClass(_class_name, _title))
        return local->handle;
    // This process answers for the class itself: no other instance can be listening.
    const sClassRecord* localClass = system.findClass(_class_name);
    // A class registered here without a server did not get the name, so another instance may hold
    // it and the search goes on. A title ends it, as the requests between instances carry none.
    if ((localClass && localClass->server) || system.claims().count(_class_name) || _title)
        return nullptr;
    // The default patience of one second starts here and is shared by all requests through the
    // returned handle, not renewed for each.
    auto client = cInstanceClient::connect(_class_name);
    if (!client)
        return nullptr;
    return system.addRemote(detail::sRemoteWindow{_class_name, std::move(client)});
}

bool ShowWindow(HWND _hwnd, int _command)
{
    sWindowRecord* window = findWindow(_hwnd);
    if (!window)
        return false;
    auto& backend = cWindowSystem::get().backend();
    // The return value is the earlier visibility, so it is read before the flag is set. Whatever
    // the command, the window is shown and activated; SW_RESTORE also undoes minimising and
    // maximising.
    const bool wasVisible = window->visible;
    window->visible = true;
    backend.show(*window);
    if (_command == SW_RESTORE && (window->minimised || window->maximised))
    {
        window->minimised = false;
        window->maximised = false;
        backend.restore(*window);
    }
    backend.activate(*window);
    return wasVisible;
}

bool UpdateWindow(HWND _hwnd)
{
    return findWindow(_hwnd) != nullptr;
}

bool SetForegroundWindow(HWND _hwnd)
{
    auto& system = cWindowSystem::get();
    if (detail::sRemoteWindow* remote = system.findRemote(_hwnd))
        return remote->client->ask(eInstanceRequest::Foreground);
    sWindowRecord* window = system.findWindow(_hwnd);
    if (!window)
        return false;
    system.backend().activate(*window);
    return true;
}

HWND SetActiveWindow(HWND _hwnd)
{
    HWND previous = nullptr;
    // The active window is noted before the activation below, which can change it.
    for (sWindowRecord* window : cWindowSystem::get().windows())
        if (window->active)
            previous = window->handle;
    SetForegroundWindow(_hwnd);
    return previous;
}

bool IsIconic(HWND _hwnd)
{
    auto& system = cWindowSystem::get();
    if (detail::sRemoteWindow* remote = system.findRemote(_hwnd))
        return remote->client->ask(eInstanceRequest::IsIconic);
    const sWindowRecord* window = system.findWindow(_hwnd);
    return window && window->minimised;
}

bool SetWindowPos(HWND _hwnd, HWND _insert_after, int _x, int _y, int _width, int _height, UINT _flags)
{
    sWindowRecord* window = findWindow(_hwnd);
    if (!window)
        return false;
    auto& backend = cWindowSystem::get().backend();
    // Another handle, such as the null from MoveWindow, leaves topmost as it was.
    if (_insert_after == HWND_TOPMOST)
        window->topmost = true;
    else if (_insert_after == HWND_NOTOPMOST)
        window->topmost = false;
    window->client = clientOfOuter(RECT{_x, _y, _x + _width, _y + _height}, window->style);
    window->maximised = false;
    updateFullscreen(*window);
    if (_flags & SWP_SHOWWINDOW)
        window->visible = true;
    backend.place(*window);
    if (_flags & SWP_SHOWWINDOW)
        backend.show(*window);
    if (!(_flags & SWP_NOACTIVATE) && window->visible)
        backend.activate(*window);
    return true;
}

bool MoveWindow(HWND _hwnd, int _x, int _y, int _width, int _height, bool)
{
    return SetWindowPos(_hwnd, nullptr, _x, _y, _width, _height, SWP_NOACTIVATE);
}

LONG GetWindowLong(HWND _hwnd, int _index)
{
    const sWindowRecord* window = findWindow(_hwnd);
    return window && _index == GWL_STYLE ? static_cast<LONG>(window->style) : 0;
}

LONG SetWindowLong(HWND _hwnd, int _index, LONG _value)
{
    sWindowRecord* window = findWindow(_hwnd);
    if (!window || _index != GWL_STYLE)
        return 0;
    const LONG previous = static_cast<LONG>(window->style);
    // The outer rectangle stays where it is; the frame appears or goes inside it.
    const RECT outer = outerRectOf(*window);
    // The outer rectangle has to be taken with the old style, before this line. If its top is 0
    // and the new frame has 20 there, the client top becomes 20 and the client area shrinks.
    window->style = static_cast<DWORD>(_value);
    window->client = clientOfOuter(outer, window->style);
    updateFullscreen(*window);
    cWindowSystem::get().backend().place(*window);
    return previous;
}

bool GetWindowRect(HWND _hwnd, RECT* _rect)
{
    const sWindowRecord* window = findWindow(_hwnd);
    if (!window || !_rect)
        return false;
    *_rect = outerRectOf(*window);
    return true;
}

// The origin of the result is 0,0: a client area from 100 to 740 across gives 0 to 640.
// ClientToScreen adds the position back.
bool GetClientRect(HWND _hwnd, RECT* _rect)
{
    const sWindowRecord* window = findWindow(_hwnd);
    if (!window || !_rect)
        return false;
    *_rect = RECT{0, 0, window->client.right - window->client.left, window->client.bottom - window->client.top};
    return true;
}

bool GetWindowInfo(HWND _hwnd, WINDOWINFO* _info)
{
    const sWindowRecord* window = findWindow(_hwnd);
    if (!window || !_info)
        return false;
    _info->rcWindow = outerRectOf(*window);
    _info->rcClient = window->client;
    _info->dwStyle = window->style;
    return true;
}

bool AdjustWindowRect(RECT* _rect, DWORD _style, bool)
{
    if (!_rect)
        return false;
    const RECT frame = detail::frameOf(_style);
    // The reverse of clientOfOuter, for a caller who knows the client size wanted: 0 to 640 with 4
    // on each side becomes -4 to 644. That width of 648 is the outer size CreateWindowEx and
    // SetWindowPos take.
    _rect->left -= frame.left;
    _rect->top -= frame.top;
    _rect->right += frame.right;
    _rect->bottom += frame.bottom;
    return true;
}

bool ScreenToClient(HWND _hwnd, POINT* _point)
{
    const sWindowRecord* window = findWindow(_hwnd);
    if (!window || !_point)
        return false;
    // With the client area at 100,50, the screen point 130,70 becomes 30,20; points left of or
    // above it come out negative.
    _point->x -= window->client.left;
    _point->y -= window->client.top;
    return true;
}

bool ClientToScreen(HWND _hwnd, POINT* _point)
{
    const sWindowRecord* window = findWindow(_hwnd);
    if (!window || !_point)
        return false;
    _point->x += window->client.left;
    _point->y += window->client.top;
    return true;
}

HCURSOR LoadCursor(HINSTANCE _instance, int _cursor_id)
{
    return !_instance && _cursor_id == IDC_ARROW ? &detail::arrowCursor() : nullptr;
}

HICON LoadIcon(HINSTANCE, int _icon_id)
{
    constexpr int ProgramIcon = 101;
    if (_icon_id != ProgramIcon)
    {
        errno = ENOENT;
        return nullptr;
    }
    return &detail::sunIcon();
}

HCURSOR SetCursor(HCURSOR _cursor)
{
    auto& system = cWindowSystem::get();
    const HCURSOR previous = system.getCursor();
    system.setCursor(_cursor);
    return previous;
}

HCURSOR GetCursor()
{
    return cWindowSystem::get().getCursor();
}

int ShowCursor(bool _show)
{
    // Each call moves a count by one instead of setting a state.
    return cWindowSystem::get().addCursorCount(_show ? 1 : -1);
}

bool GetCursorPos(POINT* _point)
{
    if (!_point)
        return false;
    *_point = cWindowSystem::get().backend().getCursorPos();
    return true;
}

bool SetCursorPos(int _x, int _y)
{
    cWindowSystem::get().backend().setCursorPos(POINT{_x, _y});
    return true;
}

bool SystemParametersInfo(UINT _action, UINT, void* _param, UINT)
{
    // The work area is the one action served; _param must point to a RECT, as the cast below
    // cannot check it.
    if (_action != SPI_GETWORKAREA || !_param)
        return false;
    *static_cast<RECT*>(_param) = cWindowSystem::get().backend().getWorkArea();
    return true;
}

int GetSystemMetrics(int _index)
{
    const POINT screen = cWindowSystem::get().backend().getScreenSize();
    if (_index == SM_CXSCREEN)
        return screen.x;
    if (_index == SM_CYSCREEN)
        return screen.y;
    return 0;
}
} // namespace Platform
