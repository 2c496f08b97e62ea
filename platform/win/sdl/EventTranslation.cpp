/*
 * Turns SDL events into the Windows messages and record changes the program works with. The SDL
 * backend's pump hands each polled event to translateSdlEvent, which picks a translator by type.
 * The translator looks up the window record, then posts to the queue in cWindowSystem or passes a
 * window event on to onUserAction. Moves and size changes go into the record's client rectangle,
 * which the backend uses to convert between window and screen positions. Event types without a
 * case post nothing.
 */
#include "platform/win/sdl/EventTranslation.h"

#include "platform/win/detail/SdlAccess.h"
#include "platform/win/detail/UserActions.h"
#include "platform/win/detail/Utf8.h"
#include "platform/win/detail/WindowSystem.h"
#include "platform/win/MessageQueue.h"

#include <algorithm>

namespace Platform::detail
{
namespace
{
// Input whose window id matches no record goes to the first visible window instead of being lost.
// The result can still be null, so each caller checks it.
sWindowRecord* windowOfId(Uint32 _window_id)
{
    auto& system = cWindowSystem::get();
    if (sWindowRecord* window = system.findWindowOfSdl(SDL_GetWindowFromID(_window_id)))
        return window;
    return system.firstVisibleWindow();
}

void translateWindowEvent(const SDL_WindowEvent& _event)
{
    // No fallback to another window here, unlike windowOfId: a move or close meant for an unknown
    // window must not change a different one.
    sWindowRecord* window = cWindowSystem::get().findWindowOfSdl(SDL_GetWindowFromID(_event.windowID));
    if (!window)
        return;
    switch (_event.event)
    {
    case SDL_WINDOWEVENT_MINIMIZED:
        onUserAction(*window, eUserAction::Minimise);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        onUserAction(*window, eUserAction::Restore);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        onUserAction(*window, eUserAction::Maximise);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        onUserAction(*window, eUserAction::FocusGain);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        onUserAction(*window, eUserAction::FocusLoss);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        onUserAction(*window, eUserAction::Close);
        break;
    case SDL_WINDOWEVENT_MOVED:
    {
        // The event carries only the new top left corner, so the size is kept: 100, 100, 740, 580
        // moved to 200, 150 becomes 200, 150, 840, 630.
        const LONG width = window->client.right - window->client.left;
        const LONG height = window->client.bottom - window->client.top;
        window->client = RECT{_event.data1, _event.data2, _event.data1 + width, _event.data2 + height};
        break;
    }
    // SDL sends this for every change of size, and before RESIZED, so the record already holds the
    // new size when WM_SIZE is posted.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        window->client.right = window->client.left + _event.data1;
        window->client.bottom = window->client.top + _event.data2;
        break;
    case SDL_WINDOWEVENT_RESIZED:
        // Only a change that came from outside: the program's own sizes come back as SIZE_CHANGED alone.
        if (!window->fullscreen)
            cWindowSystem::get().post(window->handle, WM_SIZE, 0,
                                      MAKELPARAM(static_cast<std::uint16_t>(_event.data1),
                                                 static_cast<std::uint16_t>(_event.data2)));
        break;
    default:
        break;
    }
}

void translateKey(const SDL_KeyboardEvent& _event)
{
    const WPARAM key = virtualKeyOf(_event.keysym.sym);
    sWindowRecord* window = windowOfId(_event.windowID);
    // Keys without a code, such as punctuation, stop here; the characters they type still arrive
    // through translateText.
    if (key == 0 || !window)
        return;
    // Alt's own press counts as a system key whatever the modifier state says.
    const bool alt = (_event.keysym.mod & KMOD_ALT) != 0 || key == VK_MENU;
    // Repeat count 1; bit 30 says the key was already down.
    const LPARAM state = 1 | (_event.repeat ? LPARAM{1} << 30 : 0);
    cWindowSystem::get().post(window->handle, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, state);
}

void translateText(const SDL_TextInputEvent& _event)
{
    sWindowRecord* window = windowOfId(_event.windowID);
    if (!window)
        return;
    auto& system = cWindowSystem::get();
    for (const char32_t code : fromUtf8(_event.text))
    {
        if (code < 0x10000)
        {
            system.post(window->handle, WM_CHAR, code, 1);
            continue;
        }
        // Above 0xFFFF a character takes two messages, high surrogate first. U+1F600 has the
        // offset 0xF600, which gives 0xD83D and then 0xDE00.
        const char32_t offset = code - 0x10000;
        system.post(window->handle, WM_CHAR, 0xD800 + (offset >> 10), 1);
        system.post(window->handle, WM_CHAR, 0xDC00 + (offset & 0x3FF), 1);
    }
}

// Keeps the low 16 bits in two's complement, so a negative coordinate survives for a reader that
// takes the word as signed: -5 becomes 0xFFFB.
std::uint16_t word(LONG _value)
{
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(_value));
}

void translateWheel(const SDL_MouseWheelEvent& _event)
{
    sWindowRecord* window = windowOfId(_event.windowID);
    // A purely sideways scroll has y 0 and posts nothing.
    if (!window || _event.y == 0)
        return;
    // With a flipped direction SDL reports the values reversed; negating them gives the wheel's
    // own direction.
    const int notches = _event.direction == SDL_MOUSEWHEEL_FLIPPED ? -_event.y : _event.y;
    // The delta has to fit a signed 16-bit word: 273 notches give 32760, while 274 would give
    // 32880 and wrap to a negative value without the clamp.
    const int delta = std::clamp(notches * WHEEL_DELTA, -32768, 32767);
    // WM_MOUSEWHEEL carries the cursor in screen coordinates, while WM_MOUSEMOVE below takes
    // positions relative to the window.
    POINT cursor;
    GetCursorPos(&cursor);
    cWindowSystem::get().post(window->handle, WM_MOUSEWHEEL, MAKEWPARAM(0, word(delta)),
                              MAKELPARAM(word(cursor.x), word(cursor.y)));
}

void translateMotion(const SDL_MouseMotionEvent& _event)
{
    sWindowRecord* window = windowOfId(_event.windowID);
    if (!window)
        return;
    auto& system = cWindowSystem::get();
    // WM_SETCURSOR goes first, as on Windows, so the program can choose the cursor before it
    // handles the move.
    system.post(window->handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(window->handle), 0);
    system.post(window->handle, WM_MOUSEMOVE, 0, MAKELPARAM(word(_event.x), word(_event.y)));
}
} // namespace

WPARAM virtualKeyOf(SDL_Keycode _key)
{
    // SDL names letter keys by their lower-case character, virtual keys by the upper-case one:
    // SDLK_c becomes 'C'.
    if (_key >= SDLK_a && _key <= SDLK_z)
        return static_cast<WPARAM>('A' + (_key - SDLK_a));
    if (_key >= SDLK_0 && _key <= SDLK_9)
        return static_cast<WPARAM>('0' + (_key - SDLK_0));
    // Both sets of codes run without a gap from F1 to F12, so F5 is VK_F1 + 4.
    if (_key >= SDLK_F1 && _key <= SDLK_F12)
        return VK_F1 + static_cast<WPARAM>(_key - SDLK_F1);
    switch (_key)
    {
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    // Left and right modifier keys share one code, so the program cannot tell them apart.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_PRINTSCREEN:
        return VK_SNAPSHOT;
    case SDLK_PAUSE:
        return VK_PAUSE;
    default:
        return 0;
    }
}

void translateSdlEvent(const SDL_Event& _event)
{
    switch (_event.type)
    {
    case SDL_WINDOWEVENT:
        translateWindowEvent(_event.window);
        break;
    case SDL_QUIT:
        // A signal (SIGTERM, SIGINT, the session logging out) is the system ending the program, not the
        // player closing the window: no question is asked, the program quits as the game's own quit does.
        quitReached();
        // The alarm set by onQuitSignal is already cancelled here: the grace time covers the wait
        // until this event is translated, not the shut-down that follows.
        PostQuitMessage(0);
        break;
    case SDL_KEYDOWN:
        translateKey(_event.key);
        break;
    case SDL_TEXTINPUT:
        translateText(_event.text);
        break;
    case SDL_MOUSEWHEEL:
        translateWheel(_event.wheel);
        break;
    case SDL_MOUSEMOTION:
        translateMotion(_event.motion);
        break;
    default:
        break;
    }
}
} // namespace Platform::detail
