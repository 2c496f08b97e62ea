/*
 * Answers the window layer from memory: the window records hold the windows, and the static
 * sDesktop holds the screen, work area and cursor. Nothing arrives later through pump, so focus
 * changes are reported within the call that causes them, through onUserAction. maximise and
 * restore work as a pair over normal_client, which is empty while there is no size to return to.
 */
#include "platform/win/headless/HeadlessBackend.h"

#include "platform/win/detail/UserActions.h"
#include "platform/win/detail/WindowRecord.h"
#include "platform/win/detail/WindowSystem.h"

#include <utility>

namespace Platform::detail
{
namespace
{
// Only one window holds the focus: activating one takes it from the others.
void takeFocusFromOthers(const sWindowRecord& _window)
{
    // Every other window gets the action, whether it was active or not.
    for (sWindowRecord* other : cWindowSystem::get().windows())
        if (other != &_window)
            onUserAction(*other, eUserAction::FocusLoss);
}
} // namespace

cHeadlessBackend::sDesktop& cHeadlessBackend::desktop()
{
    static sDesktop desktop;
    return desktop;
}

bool cHeadlessBackend::create(sWindowRecord&)
{
    return true;
}
void cHeadlessBackend::destroy(sWindowRecord&) {}
void cHeadlessBackend::place(sWindowRecord& _window)
{
    // A window given a new place forgets the size saved by maximise, so a later restore leaves it
    // where it was put.
    _window.normal_client = RECT{};
}
void cHeadlessBackend::show(sWindowRecord&) {}

void cHeadlessBackend::minimise(sWindowRecord& _window)
{
    onUserAction(_window, eUserAction::FocusLoss);
}

void cHeadlessBackend::restore(sWindowRecord& _window)
{
    // A positive width marks a saved rectangle. Taking it out empties the field, so a second
    // restore does not move the window again.
    if (_window.normal_client.right > _window.normal_client.left)
        _window.client = std::exchange(_window.normal_client, RECT{});
    // activate refuses a window still marked minimised, so the caller has to clear that flag
    // before restore.
    if (_window.visible)
        activate(_window);
}

void cHeadlessBackend::maximise(sWindowRecord& _window)
{
    _window.normal_client = _window.client;
    const RECT work = getWorkArea();
    const RECT frame = frameOf(_window.style);
    // The client area is the work area less the frame: with a work area of 0, 0, 1280, 984 and a
    // frame of 4, 23, 4, 4 it becomes 4, 23, 1276, 980.
    _window.client =
        RECT{work.left + frame.left, work.top + frame.top, work.right - frame.right, work.bottom - frame.bottom};
}

void cHeadlessBackend::activate(sWindowRecord& _window)
{
    if (_window.active || !_window.visible || _window.minimised)
        return;
    // The others lose the focus before this window gains it, so the messages come in that order.
    takeFocusFromOthers(_window);
    onUserAction(_window, eUserAction::FocusGain);
}

void cHeadlessBackend::setIcon(sWindowRecord&) {}
void cHeadlessBackend::showCursor(bool) {}
POINT cHeadlessBackend::getCursorPos()
{
    return desktop().cursor;
}
void cHeadlessBackend::setCursorPos(POINT _point)
{
    desktop().cursor = _point;
}
RECT cHeadlessBackend::getWorkArea()
{
    return desktop().work_area;
}
POINT cHeadlessBackend::getScreenSize()
{
    return desktop().screen;
}
void cHeadlessBackend::pump() {}
bool cHeadlessBackend::isDisplayLost()
{
    return desktop().display_lost;
}

std::string cHeadlessBackend::displayError()
{
    return {};
}
} // namespace Platform::detail
