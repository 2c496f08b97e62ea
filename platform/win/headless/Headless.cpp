/*
 * Controls the pretend desktop for tests and reports what the program did to its windows. The
 * setters write straight into the one static sDesktop that cHeadlessBackend reads, and they post
 * no message. The queries read the records and cursor state in cWindowSystem. User actions go
 * through onUserAction, as real SDL window events do, and then through the backend for what a
 * window manager adds.
 */
#include "platform/win/headless/Headless.h"

#include "platform/win/detail/UserActions.h"
#include "platform/win/detail/WindowSystem.h"
#include "platform/win/headless/HeadlessBackend.h"

namespace Platform::Headless
{
using detail::cHeadlessBackend;
using detail::cWindowSystem;

void reset()
{
    // The windows go first, then the desktop returns to sDesktop's defaults, so a lost display or
    // a moved cursor does not carry over into the next test.
    cWindowSystem::get().reset();
    cHeadlessBackend::desktop() = cHeadlessBackend::sDesktop{};
}

void setScreenSize(int _width, int _height)
{
    cHeadlessBackend::desktop().screen = POINT{_width, _height};
}

void loseDisplay()
{
    cHeadlessBackend::desktop().display_lost = true;
}

void setWorkArea(const RECT& _work_area)
{
    cHeadlessBackend::desktop().work_area = _work_area;
}

void setCursorPos(int _x, int _y)
{
    cHeadlessBackend::desktop().cursor = POINT{_x, _y};
}

bool isCursorVisible()
{
    return cWindowSystem::get().isCursorVisible();
}

bool getWindowState(HWND _hwnd, sWindowState& _state)
{
    const detail::sWindowRecord* window = cWindowSystem::get().findWindow(_hwnd);
    if (!window)
        return false;
    // For an unknown handle the function has returned by now, and _state keeps what the caller had
    // in it.
    _state.visible = window->visible;
    _state.minimised = window->minimised;
    _state.maximised = window->maximised;
    _state.topmost = window->topmost;
    _state.fullscreen = window->fullscreen;
    _state.active = window->active;
    _state.has_icon = window->icon != nullptr;
    return true;
}

void simulate(HWND _hwnd, eUserAction _action)
{
    detail::sWindowRecord* window = cWindowSystem::get().findWindow(_hwnd);
    if (!window)
        return;
    // Read before onUserAction gets the record. maximise saves the client rectangle to return to,
    // and a second run would save the maximised one over it.
    const bool wasMaximised = window->maximised;
    detail::onUserAction(*window, _action);
    // The window manager resizes the window and moves the focus with its state, as SDL reports them.
    auto& backend = cWindowSystem::get().backend();
    if (_action == eUserAction::Minimise)
        detail::onUserAction(*window, eUserAction::FocusLoss);
    else if (_action == eUserAction::Restore)
        backend.restore(*window);
    else if (_action == eUserAction::Maximise && !wasMaximised)
        backend.maximise(*window);
}
} // namespace Platform::Headless
