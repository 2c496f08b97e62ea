/*
 * Translates SDL events into InputFeed calls. startSdlInput registers an observer that hands each
 * event to feedSdlEvent, which converts SDL's key, button, hat and wheel conventions into the
 * numbering the devices use. It also installs the callback through which an exclusive mouse
 * captures the pointer. The joystick is opened separately by openSdlJoystick, when a joystick
 * device is requested, and g_joystick decides which joystick's events are let through. Unplugging
 * that joystick closes it and detaches it from the shared state.
 */
#include "platform/dinput8/sdl/SdlInput.h"

#include "platform/dinput8/InputFeed.h"
#include "platform/dinput8/detail/InputState.h"
#include "platform/win/detail/SdlAccess.h"

#include <array>
#include <utility>

namespace Platform::detail
{
namespace
{
// SDL names key positions by their USB usage; the program numbers them as the PC keyboard's scan codes.
// clang-format off
constexpr std::pair<SDL_Scancode, DWORD> scanCodes[] = {
    {SDL_SCANCODE_ESCAPE, 1}, {SDL_SCANCODE_1, 2}, {SDL_SCANCODE_2, 3}, {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5}, {SDL_SCANCODE_5, 6}, {SDL_SCANCODE_6, 7}, {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9}, {SDL_SCANCODE_9, 10}, {SDL_SCANCODE_0, 11}, {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13}, {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_TAB, 15}, {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_W, 17}, {SDL_SCANCODE_E, 18}, {SDL_SCANCODE_R, 19}, {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21}, {SDL_SCANCODE_U, 22}, {SDL_SCANCODE_I, 23}, {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25}, {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_LCTRL, 29}, {SDL_SCANCODE_A, 30}, {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32}, {SDL_SCANCODE_F, 33}, {SDL_SCANCODE_G, 34}, {SDL_SCANCODE_H, 35},
    {SDL_SCANCODE_J, 36}, {SDL_SCANCODE_K, 37}, {SDL_SCANCODE_L, 38}, {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40}, {SDL_SCANCODE_GRAVE, 41}, {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43}, {SDL_SCANCODE_NONUSHASH, 43}, {SDL_SCANCODE_Z, 44}, {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46}, {SDL_SCANCODE_V, 47}, {SDL_SCANCODE_B, 48}, {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50}, {SDL_SCANCODE_COMMA, 51}, {SDL_SCANCODE_PERIOD, 52}, {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54}, {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_SPACE, 57}, {SDL_SCANCODE_CAPSLOCK, 58}, {SDL_SCANCODE_F1, 59}, {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61}, {SDL_SCANCODE_F4, 62}, {SDL_SCANCODE_F5, 63}, {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65}, {SDL_SCANCODE_F8, 66}, {SDL_SCANCODE_F9, 67}, {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69}, {SDL_SCANCODE_SCROLLLOCK, 70}, {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72}, {SDL_SCANCODE_KP_9, 73}, {SDL_SCANCODE_KP_MINUS, 74}, {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76}, {SDL_SCANCODE_KP_6, 77}, {SDL_SCANCODE_KP_PLUS, 78}, {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80}, {SDL_SCANCODE_KP_3, 81}, {SDL_SCANCODE_KP_0, 82}, {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86}, {SDL_SCANCODE_F11, 87}, {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_F13, 100}, {SDL_SCANCODE_F14, 101}, {SDL_SCANCODE_F15, 102},
    {SDL_SCANCODE_INTERNATIONAL2, 112}, {SDL_SCANCODE_INTERNATIONAL1, 115},
    {SDL_SCANCODE_INTERNATIONAL4, 121}, {SDL_SCANCODE_INTERNATIONAL5, 123},
    {SDL_SCANCODE_INTERNATIONAL3, 125}, {SDL_SCANCODE_KP_EQUALS, 141}, {SDL_SCANCODE_AUDIOPREV, 144},
    {SDL_SCANCODE_STOP, 149}, {SDL_SCANCODE_AUDIONEXT, 153}, {SDL_SCANCODE_KP_ENTER, 156},
    {SDL_SCANCODE_RCTRL, 157}, {SDL_SCANCODE_AUDIOMUTE, 160}, {SDL_SCANCODE_MUTE, 160},
    {SDL_SCANCODE_CALCULATOR, 161}, {SDL_SCANCODE_AUDIOPLAY, 162}, {SDL_SCANCODE_AUDIOSTOP, 164},
    {SDL_SCANCODE_VOLUMEDOWN, 174}, {SDL_SCANCODE_VOLUMEUP, 176}, {SDL_SCANCODE_AC_HOME, 178},
    {SDL_SCANCODE_KP_COMMA, 179}, {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_PRINTSCREEN, 183},
    {SDL_SCANCODE_RALT, 184}, {SDL_SCANCODE_PAUSE, 197}, {SDL_SCANCODE_HOME, 199}, {SDL_SCANCODE_UP, 200},
    {SDL_SCANCODE_PAGEUP, 201}, {SDL_SCANCODE_LEFT, 203}, {SDL_SCANCODE_RIGHT, 205}, {SDL_SCANCODE_END, 207},
    {SDL_SCANCODE_DOWN, 208}, {SDL_SCANCODE_PAGEDOWN, 209}, {SDL_SCANCODE_INSERT, 210},
    {SDL_SCANCODE_DELETE, 211}, {SDL_SCANCODE_LGUI, 219}, {SDL_SCANCODE_RGUI, 220},
    {SDL_SCANCODE_APPLICATION, 221}, {SDL_SCANCODE_POWER, 222}, {SDL_SCANCODE_SLEEP, 223},
    {SDL_SCANCODE_AC_SEARCH, 229}, {SDL_SCANCODE_AC_BOOKMARKS, 230}, {SDL_SCANCODE_AC_REFRESH, 231},
    {SDL_SCANCODE_AC_STOP, 232}, {SDL_SCANCODE_AC_FORWARD, 233}, {SDL_SCANCODE_AC_BACK, 234},
    {SDL_SCANCODE_COMPUTER, 235}, {SDL_SCANCODE_MAIL, 236}, {SDL_SCANCODE_MEDIASELECT, 237},
};
// clang-format on

std::array<DWORD, SDL_NUM_SCANCODES> makeScanTable()
{
    // Positions missing from scanCodes stay 0, which stands for no code. Several positions may
    // share a code: SDL_SCANCODE_BACKSLASH and SDL_SCANCODE_NONUSHASH both give 43.
    std::array<DWORD, SDL_NUM_SCANCODES> table{};
    for (const auto& [scancode, code] : scanCodes)
        table[scancode] = code;
    return table;
}

// SDL numbers mouse buttons 1 left, 2 middle, 3 right, 4 and 5 the side buttons.
DWORD mouseButtonOf(Uint8 _button)
{
    // Right and middle trade places: SDL's 3 becomes 1 and its 2 stays 2.
    switch (_button)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        // Side buttons 4 and 5 become 3 and 4. Numbers above 8 end up outside the eight buttons
        // and are refused by InputFeed::mouseButton.
        return _button - 1u;
    }
}

SDL_Joystick* g_joystick = nullptr; // the open joystick, owned by SDL's joystick subsystem

void observe(const SDL_Event& _event, void*)
{
    feedSdlEvent(_event);
}

void captureMouse(bool _capture)
{
    // Relative mode hides the cursor and keeps motion coming when the pointer would otherwise stop
    // at an edge.
    SDL_SetRelativeMouseMode(_capture ? SDL_TRUE : SDL_FALSE);
}
} // namespace

DWORD scanCodeOf(SDL_Scancode _scancode)
{
    // Built on the first call and reused afterwards.
    static const std::array<DWORD, SDL_NUM_SCANCODES> table = makeScanTable();
    // The range check protects the array index; an unknown position yields 0, which feedSdlEvent
    // takes as a key to skip.
    return _scancode >= 0 && _scancode < SDL_NUM_SCANCODES ? table[_scancode] : 0;
}

DWORD hatDirectionOf(Uint8 _position)
{
    // SDL reports a hat as direction bits, with a diagonal as two bits together: right and up give
    // 4500, or 45 degrees clockwise from up. The centred position and combinations without a case
    // fall to the default, the centred value.
    switch (_position)
    {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return 0xFFFFFFFF;
    }
}

void startSdlInput()
{
    // DirectInput8Create calls this each time it succeeds. Without the guard a second call would
    // register the observer again, and each event would be fed twice.
    static bool started = false;
    if (started)
        return;
    started = true;
    addSdlEventObserver(observe, nullptr);
    // From here on, acquiring an exclusive mouse device switches SDL's relative mode on, and
    // unacquiring it switches it off.
    cInputState::get().capture_mouse = captureMouse;
}

void openSdlJoystick()
{
    // Called for each joystick device created; an open joystick is simply kept.
    if (g_joystick)
        return;
    // SDL_InitSubSystem returns nonzero on failure. The early returns leave joystick_attached as
    // it was, and since g_joystick is still null the next CreateDevice tries again.
    if (!SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        return;
    if (SDL_NumJoysticks() < 1)
        return;
    // The argument is a device index, so 0 takes the first joystick listed. Events carry an
    // instance ID instead, which is why feedSdlEvent compares with SDL_JoystickInstanceID.
    g_joystick = SDL_JoystickOpen(0);
    if (g_joystick)
        InputFeed::attachJoystick(true);
}

void feedSdlEvent(const SDL_Event& _event)
{
    switch (_event.type)
    {
    // A key whose position has no scan code is dropped, because code 0 ends the inner condition.
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Held keys repeat as messages, never as records.
        if (_event.key.repeat == 0)
            if (const DWORD code = scanCodeOf(_event.key.keysym.scancode))
                InputFeed::key(code, _event.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        InputFeed::mouseButton(mouseButtonOf(_event.button.button), _event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEMOTION:
        // Uses the relative fields, which still report movement while the pointer is captured.
        InputFeed::mouseMotion(_event.motion.xrel, _event.motion.yrel);
        break;
    case SDL_MOUSEWHEEL:
    {
        // A flipped wheel reports the opposite sign, so negating it keeps positive as away from
        // the user: a flipped y of -1 becomes one notch, or +WHEEL_DELTA.
        const LONG notches = _event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -_event.wheel.y : _event.wheel.y;
        // A purely horizontal scroll has a y of 0 and produces no record.
        if (notches != 0)
            InputFeed::mouseWheel(notches * WHEEL_DELTA);
        break;
    }
    case SDL_JOYAXISMOTION:
        // Events from a joystick other than the open one are ignored. An axis number above 7
        // passes here but is refused by InputFeed::joystickAxis.
        if (g_joystick && _event.jaxis.which == SDL_JoystickInstanceID(g_joystick))
            InputFeed::joystickAxis(_event.jaxis.axis, _event.jaxis.value);
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (g_joystick && _event.jbutton.which == SDL_JoystickInstanceID(g_joystick))
            InputFeed::joystickButton(_event.jbutton.button, _event.type == SDL_JOYBUTTONDOWN);
        break;
    case SDL_JOYHATMOTION:
        if (g_joystick && _event.jhat.which == SDL_JoystickInstanceID(g_joystick))
            InputFeed::joystickHat(_event.jhat.hat, hatDirectionOf(_event.jhat.value));
        break;
    case SDL_JOYDEVICEREMOVED:
        // For a removal, which holds the instance ID, so it can be compared directly. The
        // comparison needs the handle and therefore comes before the close.
        if (g_joystick && _event.jdevice.which == SDL_JoystickInstanceID(g_joystick))
        {
            SDL_JoystickClose(g_joystick);
            // Clearing the pointer keeps later events away from the closed handle and lets
            // openSdlJoystick open another joystick for the next device created.
            g_joystick = nullptr;
            // Acquired joystick devices are unacquired by this and answer their next read with
            // DIERR_INPUTLOST.
            InputFeed::attachJoystick(false);
        }
        break;
    default:
        break;
    }
}
} // namespace Platform::detail
