#pragma once
#include "platform/win/Window.h"
#include "platform/win/detail/WindowBackend.h"
#include "platform/win/detail/WindowRecord.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Platform::detail
{
/// Everything the window layer keeps for the process: classes, windows, the message queue, the cursor.
/// Main thread only.
class cWindowSystem
{
public:
    static cWindowSystem& get();

    /// The backend chosen, else the one SUNSTONES_WINDOW names (read until the backend is made).
    eWindowBackend getBackendKind() const;
    bool setBackendKind(eWindowBackend _kind);
    /// The backend, made on first use.
    iWindowBackend& backend();

    sClassRecord* findClass(const std::wstring& _name);
    sClassRecord& addClass(std::unique_ptr<sClassRecord> _class);
    void removeClass(const std::wstring& _name);

    sWindowRecord* findWindow(HWND _hwnd);
    sWindowRecord* findWindowOfClass(const std::wstring& _class_name, const wchar_t* _title);
    sWindowRecord* findWindowOfSdl(const SDL_Window* _window);
    sWindowRecord* firstVisibleWindow();
    std::vector<sWindowRecord*> windows();
    sWindowRecord& addWindow(std::unique_ptr<sWindowRecord> _window);
    void removeWindow(HWND _hwnd);

    sRemoteWindow* findRemote(HWND _hwnd);
    HWND addRemote(sRemoteWindow _remote);

    /// Appends to the queue (or puts it first, _next), stamped with the time and the cursor position.
    void post(HWND _hwnd, UINT _message, WPARAM _wParam, LPARAM _lParam, bool _next = false);
    std::deque<MSG>& queue() { return m_queue; }
    std::optional<int>& pendingQuit() { return m_quit; }
    /// The samples a pixel that windows made from now on ask of their drawing surface (0: none).
    unsigned& surfaceSamples() { return m_surface_samples; }
    /// Serves a second instance's requests on every class's socket.
    void pollServers();
    /// Single-instance names held for classes not registered yet, by class name (claimClassName).
    std::map<std::wstring, std::unique_ptr<cInstanceServer>>& claims() { return m_claims; }

    HCURSOR getCursor() const { return m_cursor; }
    void setCursor(HCURSOR _cursor);
    int addCursorCount(int _step);
    bool isCursorVisible() const { return m_cursor != nullptr && m_cursor_count >= 0; }

    /// Destroys every window and class and empties the queue: the state of a fresh process.
    void reset();
    bool hasWindowsOrClasses() const { return !m_windows.empty() || !m_classes.empty(); }

private:
    cWindowSystem();
    HWND nextHandle();

    std::optional<eWindowBackend> m_backend_kind; // chosen by setBackendKind or fixed when the backend is made
    std::unique_ptr<iWindowBackend> m_backend;
    std::map<std::wstring, std::unique_ptr<sClassRecord>> m_classes;
    std::map<std::uintptr_t, std::unique_ptr<sWindowRecord>> m_windows;
    std::map<std::uintptr_t, sRemoteWindow> m_remotes;
    std::map<std::wstring, std::unique_ptr<cInstanceServer>> m_claims;
    std::uintptr_t m_last_handle = 0;
    std::deque<MSG> m_queue;
    std::optional<int> m_quit;
    unsigned m_surface_samples = 0;
    HCURSOR m_cursor;
    int m_cursor_count = 0;
};

/// The frame that AdjustWindowRect adds for a style.
RECT frameOf(DWORD _style);
} // namespace Platform::detail
