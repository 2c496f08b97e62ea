/*
 * Implements a Win32-style message loop on top of the shared cWindowSystem. A poll first lets the
 * backend and the instance servers do their work, then searches the posted queue, and last looks
 * at the pending exit code. Posted messages wait until a caller peeks and dispatches them, while
 * sent ones go straight to the window procedure. DefWindowProc changes the window record and tells
 * the backend. Procedures run inside these calls and may destroy windows, so records are looked up
 * by handle each time.
 */
#include "platform/win/MessageQueue.h"

#include "platform/win/SingleInstance.h"
#include "platform/win/detail/WindowSystem.h"

#include <algorithm>

namespace Platform
{
using detail::cWindowSystem;
using detail::sWindowRecord;

namespace
{
// A null window matches any, and 0 for both limits lifts the message filter. Otherwise both limits
// are included: 0x10 to 0x12 takes WM_KEYDOWN, WM_SYSKEYDOWN and WM_CHAR.
bool matches(const MSG& _msg, HWND _hwnd, UINT _filter_min, UINT _filter_max)
{
    if (_hwnd && _msg.hwnd != _hwnd)
        return false;
    if (_filter_min == 0 && _filter_max == 0)
        return true;
    return _msg.message >= _filter_min && _msg.message <= _filter_max;
}
} // namespace

bool PeekMessage(MSG* _msg, HWND _hwnd, UINT _filter_min, UINT _filter_max, UINT _remove)
{
    if (!_msg)
        return false;
    auto& system = cWindowSystem::get();
    system.backend().pump();
    system.pollServers();

    auto& queue = system.queue();
    // The search must come after both polls, since they can post messages and run window
    // procedures.
    const auto found =
        std::find_if(queue.begin(), queue.end(),
                     [&](const MSG& _queued) { return matches(_queued, _hwnd, _filter_min, _filter_max); });
    if (found != queue.end())
    {
        *_msg = *found;
        if (_remove & PM_REMOVE)
            queue.erase(found);
        return true;
    }
    auto& quit = system.pendingQuit();
    // The pending quit is kept apart from the queue and ignores _hwnd. A filter of 1 to 1 gets
    // WM_QUIT even while other messages wait, and without PM_REMOVE it stays pending for the next
    // call.
    if (quit && ((_filter_min == 0 && _filter_max == 0) || (WM_QUIT >= _filter_min && WM_QUIT <= _filter_max)))
    {
        *_msg = MSG{};
        _msg->message = WM_QUIT;
        _msg->wParam = static_cast<WPARAM>(*quit);
        if (_remove & PM_REMOVE)
            quit.reset();
        return true;
    }
    return false;
}

bool TranslateMessage(const MSG* _msg)
{
    if (!_msg || _msg->message != WM_KEYDOWN)
        return false;
    switch (_msg->wParam)
    {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
        // These keys' codes are their control characters; the character is the next message, before any
        // key that was already waiting.
        cWindowSystem::get().post(_msg->hwnd, WM_CHAR, _msg->wParam, _msg->lParam, true);
        return true;
    default:
        return false;
    }
}

LRESULT DispatchMessage(const MSG* _msg)
{
    if (!_msg || !_msg->hwnd)
        return 0;
    return SendMessage(_msg->hwnd, _msg->message, _msg->wParam, _msg->lParam);
}

bool PostMessage(HWND _hwnd, UINT _message, WPARAM _wParam, LPARAM _lParam)
{
    auto& system = cWindowSystem::get();
    if (_hwnd && !system.findWindow(_hwnd))
        return false;
    system.post(_hwnd, _message, _wParam, _lParam);
    return true;
}

LRESULT SendMessage(HWND _hwnd, UINT _message, WPARAM _wParam, LPARAM _lParam)
{
    auto& system = cWindowSystem::get();
    if (const sWindowRecord* window = system.findWindow(_hwnd))
    {
        // The record may go while the procedure runs (it can destroy its own window): keep only the pointer.
        const WNDPROC procedure = window->procedure;
        return procedure(_hwnd, _message, _wParam, _lParam);
    }
    // Another process's window has no procedure here, so restore is the one command passed on; the
    // result is 0 whatever the answer.
    if (detail::sRemoteWindow* remote = system.findRemote(_hwnd))
        if (_message == WM_SYSCOMMAND && _wParam == SC_RESTORE)
            remote->client->ask(eInstanceRequest::Restore);
    return 0;
}

void PostQuitMessage(int _exit_code)
{
    cWindowSystem::get().pendingQuit() = _exit_code;
}

LRESULT DefWindowProc(HWND _hwnd, UINT _message, WPARAM _wParam, LPARAM)
{
    auto& system = cWindowSystem::get();
    sWindowRecord* window = system.findWindow(_hwnd);
    if (!window)
        return 0;
    auto& backend = system.backend();
    switch (_message)
    {
    case WM_SYSCOMMAND:
        // The guards keep a repeated command from reaching the backend twice. Minimising leaves
        // maximised set, and a later restore clears both flags.
        if (_wParam == SC_MINIMIZE && !window->minimised)
        {
            window->minimised = true;
            backend.minimise(*window);
        }
        else if (_wParam == SC_RESTORE && (window->minimised || window->maximised))
        {
            window->minimised = false;
            window->maximised = false;
            backend.restore(*window);
        }
        else if (_wParam == SC_MAXIMIZE && !window->maximised)
        {
            window->minimised = false;
            window->maximised = true;
            backend.maximise(*window);
        }
        return 0;
    case WM_CLOSE:
        // The window record is gone after this call, so nothing below may use it.
        DestroyWindow(_hwnd);
        return 0;
    case WM_SETCURSOR:
        if (const detail::sClassRecord* windowClass = system.findClass(window->class_name))
            system.setCursor(windowClass->cursor);
        return 0;
    default:
        return 0;
    }
}
} // namespace Platform
