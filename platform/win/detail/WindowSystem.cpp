#include "platform/win/detail/WindowSystem.h"

#include "platform/mmtimer/Timer.h"
#include "platform/win/SingleInstance.h"
#include "platform/win/headless/HeadlessBackend.h"
#include "platform/win/sdl/SdlBackend.h"

#include <cstdlib>
#include <cstring>

namespace Platform::detail
{
namespace
{
eWindowBackend backendFromEnvironment()
{
    const char* choice = std::getenv("SUNSTONES_WINDOW");
    return choice && std::strcmp(choice, "headless") == 0 ? eWindowBackend::Headless : eWindowBackend::Sdl;
}
} // namespace

cWindowSystem& cWindowSystem::get()
{
    static cWindowSystem system;
    return system;
}

cWindowSystem::cWindowSystem() : m_cursor(LoadCursor(nullptr, IDC_ARROW)) {}

eWindowBackend cWindowSystem::getBackendKind() const
{
    return m_backend_kind ? *m_backend_kind : backendFromEnvironment();
}

bool cWindowSystem::setBackendKind(eWindowBackend _kind)
{
    if (_kind == getBackendKind())
    {
        m_backend_kind = _kind;
        return true;
    }
    if (hasWindowsOrClasses())
        return false;
    m_backend_kind = _kind;
    m_backend.reset();
    return true;
}

iWindowBackend& cWindowSystem::backend()
{
    if (!m_backend)
    {
        m_backend_kind = getBackendKind();
        if (m_backend_kind == eWindowBackend::Headless)
            m_backend = std::make_unique<cHeadlessBackend>();
        else
            m_backend = std::make_unique<cSdlBackend>();
    }
    return *m_backend;
}

sClassRecord* cWindowSystem::findClass(const std::wstring& _name)
{
    const auto found = m_classes.find(_name);
    return found == m_classes.end() ? nullptr : found->second.get();
}

sClassRecord& cWindowSystem::addClass(std::unique_ptr<sClassRecord> _class)
{
    auto& slot = m_classes[_class->name];
    slot = std::move(_class);
    return *slot;
}

void cWindowSystem::removeClass(const std::wstring& _name)
{
    m_classes.erase(_name);
}

sWindowRecord* cWindowSystem::findWindow(HWND _hwnd)
{
    const auto found = m_windows.find(reinterpret_cast<std::uintptr_t>(_hwnd));
    return found == m_windows.end() ? nullptr : found->second.get();
}

sWindowRecord* cWindowSystem::findWindowOfClass(const std::wstring& _class_name, const wchar_t* _title)
{
    for (auto& [id, window] : m_windows)
        if (window->class_name == _class_name && (!_title || window->title == _title))
            return window.get();
    return nullptr;
}

sWindowRecord* cWindowSystem::findWindowOfSdl(const SDL_Window* _window)
{
    for (auto& [id, window] : m_windows)
        if (_window && window->sdl_window == _window)
            return window.get();
    return nullptr;
}

sWindowRecord* cWindowSystem::firstVisibleWindow()
{
    for (auto& [id, window] : m_windows)
        if (window->visible)
            return window.get();
    return nullptr;
}

std::vector<sWindowRecord*> cWindowSystem::windows()
{
    std::vector<sWindowRecord*> all;
    for (auto& [id, window] : m_windows)
        all.push_back(window.get());
    return all;
}

sWindowRecord& cWindowSystem::addWindow(std::unique_ptr<sWindowRecord> _window)
{
    _window->handle = nextHandle();
    auto& slot = m_windows[reinterpret_cast<std::uintptr_t>(_window->handle)];
    slot = std::move(_window);
    return *slot;
}

void cWindowSystem::removeWindow(HWND _hwnd)
{
    std::erase_if(m_queue, [_hwnd](const MSG& _msg) { return _msg.hwnd == _hwnd; });
    m_windows.erase(reinterpret_cast<std::uintptr_t>(_hwnd));
}

sRemoteWindow* cWindowSystem::findRemote(HWND _hwnd)
{
    const auto found = m_remotes.find(reinterpret_cast<std::uintptr_t>(_hwnd));
    return found == m_remotes.end() ? nullptr : &found->second;
}

HWND cWindowSystem::addRemote(sRemoteWindow _remote)
{
    for (auto& [id, remote] : m_remotes)
        if (remote.class_name == _remote.class_name)
        {
            remote = std::move(_remote);
            return reinterpret_cast<HWND>(id);
        }
    const HWND handle = nextHandle();
    m_remotes.emplace(reinterpret_cast<std::uintptr_t>(handle), std::move(_remote));
    return handle;
}

HWND cWindowSystem::nextHandle()
{
    // Handles are counted from a base that no small integer or HWND_TOPMOST-style value can meet.
    m_last_handle += 1;
    return reinterpret_cast<HWND>(std::uintptr_t{0x10000} + m_last_handle * 4);
}

void cWindowSystem::post(HWND _hwnd, UINT _message, WPARAM _wParam, LPARAM _lParam, bool _next)
{
    MSG msg;
    msg.hwnd = _hwnd;
    msg.message = _message;
    msg.wParam = _wParam;
    msg.lParam = _lParam;
    msg.time = timeGetTime();
    msg.pt = backend().getCursorPos();
    if (_next)
        m_queue.push_front(msg);
    else
        m_queue.push_back(msg);
}

void cWindowSystem::pollServers()
{
    for (auto& [name, windowClass] : m_classes)
        if (windowClass->server)
            windowClass->server->poll();
}

void cWindowSystem::setCursor(HCURSOR _cursor)
{
    m_cursor = _cursor;
    backend().showCursor(isCursorVisible());
}

int cWindowSystem::addCursorCount(int _step)
{
    m_cursor_count += _step;
    backend().showCursor(isCursorVisible());
    return m_cursor_count;
}

void cWindowSystem::reset()
{
    while (!m_windows.empty())
    {
        auto window = std::move(m_windows.begin()->second);
        m_windows.erase(m_windows.begin());
        backend().destroy(*window);
    }
    m_classes.clear();
    m_remotes.clear();
    m_claims.clear();
    m_queue.clear();
    m_quit.reset();
    m_cursor = LoadCursor(nullptr, IDC_ARROW);
    m_cursor_count = 0;
}

RECT frameOf(DWORD _style)
{
    // A caption and a thin border when the window manager decorates the window; nothing otherwise.
    RECT frame;
    if (_style & WS_CAPTION)
        frame = RECT{3, 26, 3, 3};
    return frame;
}
} // namespace Platform::detail
