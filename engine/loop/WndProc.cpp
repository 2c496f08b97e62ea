/*
 * Turns window messages into calls on the engine's singletons: WndProc picks the case and, for the
 * longer ones, a helper does the work. Each singleton is looked up anew and tested for null, since
 * a message can arrive while it does not exist. A case that returns keeps the message from
 * DefWindowProc; one that breaks lets the default handling follow. Activation and size commands
 * change the same paused, minimized and sound states, so the latest message wins.
 */
#include "engine/loop/Engine.h"

#include "engine/base/Trace.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/loop/detail/DisplayMode.h"
#include "engine/loop/Logic.h"
#include "engine/loop/WheelDispatcher.h"
#include "engine/sound/SoundMixer.h"
#include "platform/win/Window.h"

namespace Engine
{
namespace
{
using namespace Platform;

void pauseSounds(Bool _paused)
{
    if (cSoundMixer* mixer = cSoundMixer::getInstance())
        mixer->setSoundsPaused(_paused);
}

void setPaused(Bool _paused)
{
    if (cLogic* logic = cLogic::getInstance())
        logic->setPaused(_paused);
}

void setMinimized(Bool _minimized)
{
    if (cLogic* logic = cLogic::getInstance())
        logic->setMinimized(_minimized);
}

void acquireInput(Bool _acquire)
{
    if (cInput* input = cInput::getInstance())
        _acquire ? input->acquireDevices() : input->unacquireDevices();
}

void onActivate(WPARAM _wParam)
{
    TRACE_BEGIN
    if (_wParam == WA_INACTIVE)
    {
        acquireInput(false);
        cLogic* logic = cLogic::getInstance();
        if (logic)
        {
            logic->setPaused(true);
            if (cGraphics::getInstance())
                logic->setRedraw(true);
        }
        // A logic object that keeps running in the background keeps its sound; without a logic
        // object the mixer is paused.
        if (!logic || !logic->isKeepRunning())
            pauseSounds(true);
    }
    else if (_wParam == WA_ACTIVE || _wParam == WA_CLICKACTIVE)
    {
        acquireInput(true);
        setPaused(false);
        pauseSounds(false);
        setMinimized(false);
    }
    TRACE_END("ACTIV")
}

// _wParam is 1 when the application becomes active. An iconic window still counts as minimized
// then: it stays paused and silent, and no input devices are acquired.
void onActivateApp(HWND _window, WPARAM _wParam)
{
    TRACE_BEGIN
    if (_wParam == 1 && !IsIconic(_window))
    {
        SetForegroundWindow(_window);
        setMinimized(false);
        acquireInput(true);
        setPaused(false);
        pauseSounds(false);
    }
    else if (_wParam == 1)
    {
        setMinimized(true);
        setPaused(true);
        pauseSounds(true);
    }
    else
    {
        acquireInput(false);
        setPaused(true);
        pauseSounds(true);
    }
    TRACE_END("ACTIV_AP")
}

void onClose()
{
    TRACE_BEGIN
    if (cLogic* logic = cLogic::getInstance())
        logic->requestExit();
    else
        PostQuitMessage(0);
    TRACE_END("0x0002")
}

// Maximising means full screen, unless the game is windowed only or already full screen.
void onMaximize(HWND _window)
{
    // SendMessage runs WndProc again before it returns, so the window is already restored when the
    // display mode is read.
    if (IsIconic(_window))
        SendMessage(_window, WM_SYSCOMMAND, SC_RESTORE, 0);
    setMinimized(false);
    pauseSounds(false);
    // The result of readDisplayMode must be tested first: on failure both fields keep their
    // default false, which would pass the other two tests.
    detail::sDisplayMode mode;
    if (detail::readDisplayMode(mode) && !mode.only_windowed && !mode.fullscreen)
        detail::requestFullscreen(true);
}

// The client width is in the low word and the height in the high word: 0x02D00500 gives 1280 x
// 720.
void onSize(LPARAM _lParam)
{
    if (cGraphics* graphics = cGraphics::getInstance())
        graphics->onWindowSized(Int(LOWORD(_lParam)), Int(HIWORD(_lParam)));
}

void onWheel(HWND _window, WPARAM _wParam)
{
    // The delta is signed and can be part of a notch: -120 gives -1 and 60 gives 0.5, which an
    // integer division would lose.
    const Float steps = static_cast<Float>(GET_WHEEL_DELTA_WPARAM(_wParam)) / static_cast<Float>(WHEEL_DELTA);
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(_window, &cursor);
    if (cWheelDispatcher* wheel = cWheelDispatcher::getInstance())
        wheel->dispatch(Vector2(static_cast<Float>(cursor.x), static_cast<Float>(cursor.y)), steps);
}
} // namespace

LRESULT WndProc(HWND _window, UINT _message, WPARAM _wParam, LPARAM _lParam)
{
    TRACE_BEGIN
    switch (_message)
    {
    case WM_ACTIVATE:
        onActivate(_wParam);
        break;
    case WM_CLOSE:
        onClose();
        // DefWindowProc would destroy the window here, before the requested exit has run.
        return 0;
    case WM_SIZE:
        onSize(_lParam);
        return 0;
    case WM_ACTIVATEAPP:
        onActivateApp(_window, _wParam);
        break;
    case WM_SETCURSOR:
        // A nonzero result stops DefWindowProc from setting the class cursor again.
        return 1;
    case WM_NCLBUTTONDBLCLK:
        // Keeps a double click on the title bar from maximizing the window.
        return 0;
    case WM_KEYDOWN:
        if (cInput* input = cInput::getInstance())
            input->insertKey(static_cast<UInt>(_wParam));
        return 0;
    case WM_CHAR:
        if (cInput* input = cInput::getInstance())
            input->insertChar(static_cast<wchar_t>(_wParam));
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+Enter. Other system keys, such as Alt+F4, need the default handling after the break.
        if (_wParam == VK_RETURN)
            if (cEngine* engine = cEngine::getInstance())
                engine->switchFullscreen();
        break;
    case WM_SYSCOMMAND:
        switch (_wParam)
        {
        case SC_KEYMENU:
            // The default handling would enter the menu loop when Alt is pressed alone.
            return 0;
        case SC_RESTORE:
            setMinimized(false);
            pauseSounds(false);
            break;
        case SC_MINIMIZE:
            setMinimized(true);
            break;
        case SC_MAXIMIZE:
            onMaximize(_window);
            break;
        default:
            break;
        }
        break;
    case WM_MOUSEMOVE:
        return 0;
    case WM_MOUSEWHEEL:
        onWheel(_window, _wParam);
        return 0;
    default:
        break;
    }
    return DefWindowProc(_window, _message, _wParam, _lParam);
    TRACE_END("LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)")
}
} // namespace Engine
