#include "platform/win/detail/UserActions.h"

#include "platform/win/detail/WindowSystem.h"

namespace Platform::detail
{
namespace
{
WPARAM activationState(const sWindowRecord& _window, WPARAM _state)
{
    return MAKEWPARAM(static_cast<std::uint16_t>(_state), _window.minimised ? 1 : 0);
}
} // namespace

void onUserAction(sWindowRecord& _window, eUserAction _action)
{
    auto& system = cWindowSystem::get();
    const HWND hwnd = _window.handle;
    switch (_action)
    {
    case eUserAction::Minimise:
        if (_window.minimised)
            return;
        _window.minimised = true;
        system.post(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return;
    case eUserAction::Restore:
        if (!_window.minimised && !_window.maximised)
            return;
        _window.minimised = false;
        _window.maximised = false;
        system.post(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        return;
    case eUserAction::Maximise:
        if (_window.maximised)
            return;
        _window.maximised = true;
        _window.minimised = false;
        system.post(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        return;
    case eUserAction::FocusGain:
        if (_window.active)
            return;
        _window.active = true;
        system.post(hwnd, WM_ACTIVATEAPP, 1, 0);
        system.post(hwnd, WM_ACTIVATE, activationState(_window, WA_ACTIVE), 0);
        return;
    case eUserAction::FocusLoss:
        if (!_window.active)
            return;
        _window.active = false;
        system.post(hwnd, WM_ACTIVATE, activationState(_window, WA_INACTIVE), 0);
        system.post(hwnd, WM_ACTIVATEAPP, 0, 0);
        return;
    case eUserAction::Close:
        system.post(hwnd, WM_CLOSE, 0, 0);
        return;
    }
}
} // namespace Platform::detail
