/*
 * Sets up the keyboard, mouse and joystick, switches the last two between shared and exclusive
 * use, and answers queries about held keys, key names and the cursor. The constructor makes the
 * devices but does not acquire them; they deliver input once acquireDevices, or the reacquiring in
 * the frame's reads, has succeeded. A missing device is a null pointer, which the code tests
 * before use. Key queries share one snapshot, read on the first query and marked stale at the end
 * of process().
 */
#include "engine/input/Input.h"

#include "engine/base/Trace.h"
#include "platform/win/Window.h"

namespace Engine
{
using namespace Platform;

namespace
{
// The names of keyboard keys by scan code; a code not listed has no name.
// clang-format off
const std::pair<Int, const char*> keyNames[] = {
    {1, "Esc"}, {2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"}, {7, "6"}, {8, "7"}, {9, "8"}, {10, "9"},
    {11, "0"}, {12, "-"}, {13, "="}, {14, "Back"}, {15, "Tab"}, {16, "Q"}, {17, "W"}, {18, "E"}, {19, "R"},
    {20, "T"}, {21, "Y"}, {22, "U"}, {23, "I"}, {24, "O"}, {25, "P"}, {26, "["}, {27, "]"}, {28, "Enter"},
    {29, "L Ctr"}, {30, "A"}, {31, "S"}, {32, "D"}, {33, "F"}, {34, "G"}, {35, "H"}, {36, "J"}, {37, "K"},
    {38, "L"}, {39, ";"}, {40, "'"}, {41, "`"}, {42, "L Shift"}, {43, "\\"}, {44, "Z"}, {45, "X"}, {46, "C"},
    {47, "V"}, {48, "B"}, {49, "N"}, {50, "M"}, {51, ","}, {52, "."}, {53, "/"}, {54, "R Shift"}, {55, "*"},
    {56, "L Menu"}, {57, "Space"}, {58, "Caps Lock"}, {59, "F1"}, {60, "F2"}, {61, "F3"}, {62, "F4"},
    {63, "F5"}, {64, "F6"}, {65, "F7"}, {66, "F8"}, {67, "F9"}, {68, "F10"}, {69, "Num Lock"}, {70, "Scrol"},
    {71, "NumPad 7"}, {72, "NumPad 8"}, {73, "NumPad 9"}, {74, "NumPad -"}, {75, "NumPad 4"},
    {76, "NumPad 5"}, {77, "NumPad 6"}, {78, "NumPad +"}, {79, "NumPad 1"}, {80, "NumPad 2"},
    {81, "NumPad 3"}, {82, "NumPad 0"}, {83, "NumPad ."}, {86, "OEM_102"}, {87, "F11"}, {88, "F12"},
    {100, "F13"}, {101, "F14"}, {102, "F15"}, {112, "KANA"}, {115, "Abnt C1"}, {121, "Convert"},
    {123, "No Convert"}, {125, "Yen"}, {126, "Abnt C2"}, {141, "NumPad ="}, {144, "Pre Vtrack"}, {145, "At"},
    {146, "Colon"}, {147, "Underline"}, {148, "Kanji"}, {149, "Stop"}, {150, "Ax"}, {151, "Unlabeled"},
    {153, "Next Track"}, {156, "NumPad Enter"}, {157, "R Ctr"}, {160, "Mute"}, {161, "Calculator"},
    {162, "PlayPause"}, {164, "MediaStop"}, {174, "Volume Down"}, {176, "Volume Up"}, {178, "Webhome"},
    {179, "NumPad ."}, {181, "NumPad /"}, {183, "SYSRQ"}, {184, "R Alt"}, {197, "Pause"}, {199, "Home"},
    {200, "Up"}, {201, "PgUp"}, {203, "Left"}, {205, "Right"}, {207, "End"}, {208, "Down"}, {209, "PgDn"},
    {210, "Insert"}, {211, "Delete"}, {219, "L Win"}, {220, "R Win"}, {221, "Menu"}, {222, "Power"},
    {223, "Sleep"}, {227, "Wake"}, {229, "WebSearch"}, {230, "WebFavorites"}, {231, "WebRefresh"},
    {232, "WebStop"}, {233, "WebForward"}, {234, "WebBack"}, {235, "MyComputer"}, {236, "Mail"},
    {237, "MediaSelect"},
};
// clang-format on

constexpr DWORD SHARED_LEVEL = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;
constexpr DWORD EXCLUSIVE_LEVEL = DISCL_EXCLUSIVE | DISCL_FOREGROUND;

// Takes the pointer by reference and nulls it, so a second call on the same device does nothing.
void release(IDirectInputDevice8W*& _device)
{
    if (_device)
        _device->Release();
    _device = nullptr;
}

// Changes a device's cooperative level, which only an unacquired device may do.
void setLevel(IDirectInputDevice8W* _device, HWND _window, Bool _exclusive)
{
    _device->Unacquire();
    _device->SetCooperativeLevel(_window, _exclusive ? EXCLUSIVE_LEVEL : SHARED_LEVEL);
    // The result is not checked: if acquiring fails here, the next frame's read reports the device
    // as not acquired and tries again.
    _device->Acquire();
}
} // namespace

cInput::cInput(HINSTANCE _instance, HWND _window) : m_window(_window)
{
    TRACE_BEGIN
    m_defaultCursor = GetCursor();
    // The key stays open for the object's lifetime, because the swapped-button setting is queried
    // again in frames with mouse records. Null makes that query answer false.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Mouse", 0, KEY_QUERY_VALUE, &m_mouseSettings) != ERROR_SUCCESS)
        m_mouseSettings = nullptr;
    makeKeyNames();
    unbindAll();

    // If this fails, all three device pointers stay null and the object still serves queued
    // characters, queued keys and cursor calls.
    if (SUCCEEDED(DirectInput8Create(_instance, DIRECTINPUT_VERSION, IID_IDirectInput8W,
                                     reinterpret_cast<void**>(&m_directInput), nullptr)))
    {
        initKeyboard(_window);
        initMouse(_window);
        initJoystick(_window);
        // The DirectInput object is needed only to create devices; each device holds its own
        // reference and outlives this release.
        m_directInput->Release();
        m_directInput = nullptr;
    }
    TRACE_END("cInput::cInput(HINSTANCE h_inst, HWND h_wnd)")
}

cInput::~cInput() noexcept(false)
{
    release(m_keyboard);
    release(m_mouse);
    release(m_joystick);
    if (m_mouseSettings)
        RegCloseKey(m_mouseSettings);
    SetCursor(m_defaultCursor);
}

// Every device shares the foreground, non-exclusive level and keeps 1024 records. A device that cannot
// be made is left out, and every step that would use it is skipped.
IDirectInputDevice8W* cInput::createDevice(REFGUID _kind, const DIDATAFORMAT& _format, HWND _window)
{
    // Needs m_directInput, so it can run only during construction.
    IDirectInputDevice8W* device = nullptr;
    if (FAILED(m_directInput->CreateDevice(_kind, &device, nullptr)) || !device)
        return nullptr;
    // The data format must be set before the device can be acquired, and it fixes the offsets that
    // the dispatch reads from each record.
    device->SetDataFormat(&_format);
    device->SetCooperativeLevel(_window, SHARED_LEVEL);
    DIPROPDWORD size;
    size.dwData = RECORD_COUNT;
    // The buffer size can only be changed while the device is unacquired. Without it the default
    // size of 0 would leave GetDeviceData no records to return. It equals the length of the record
    // arrays, so one read can take a full buffer.
    device->SetProperty(DIPROP_BUFFERSIZE, &size.diph);
    return device;
}

Bool cInput::initKeyboard(HWND _window)
{
    // The pointer may be null here and the result is still true: a missing device is not an error.
    m_keyboard = createDevice(GUID_SysKeyboard, c_dfDIKeyboard, _window);
    return true;
}

Bool cInput::initMouse(HWND _window)
{
    m_mouse = createDevice(GUID_SysMouse, c_dfDIMouse2, _window);
    // Matches the shared level that createDevice has just set; exclusiveMouse compares against
    // this flag.
    m_mouseExclusive = false;
    return true;
}

Bool cInput::initJoystick(HWND _window)
{
    m_joystick = createDevice(GUID_Joystick, c_dfDIJoystick, _window);
    if (!m_joystick)
        return true;
    m_joystickExclusive = false;
    // 32768 at both ends, so that the centre is exactly 0.
    DIPROPRANGE range;
    // Both ends are inclusive, so an axis value of 32768 can occur and does not fit a signed
    // 16-bit integer.
    range.lMin = -32768;
    range.lMax = 32768;
    m_joystick->SetProperty(DIPROP_RANGE, &range.diph);
    return true;
}

void cInput::makeKeyNames()
{
    // Names are not unique: codes 83 and 179 both give "NumPad .", so a name cannot be turned back
    // into one code.
    for (const auto& [code, name] : keyNames)
        m_keyNames[code] = name;
}

// Every device is asked, also after one failed.
Bool cInput::forEachDevice(HRESULT (IDirectInputDevice8W::*_call)())
{
    // Absent devices do not count as failures, so with no device at all the answer is true.
    // Acquiring a device that is already acquired, or unacquiring one that is not, also returns a
    // success code.
    Bool ok = true;
    for (IDirectInputDevice8W* device : {m_keyboard, m_mouse, m_joystick})
        if (device && FAILED((device->*_call)()))
            ok = false;
    return ok;
}

Bool cInput::acquireDevices()
{
    // An Alt let go while the window was away sent no record: what is down now comes from the snapshot.
    m_altDown = false;
    return forEachDevice(&IDirectInputDevice8W::Acquire);
}

Bool cInput::unacquireDevices()
{
    return forEachDevice(&IDirectInputDevice8W::Unacquire);
}

void cInput::getKeyboardStates()
{
    // Cleared first, so that without a keyboard every key reads as up.
    m_keyboardState.fill(0);
    if (m_keyboard)
        m_keyboard->GetDeviceState(static_cast<DWORD>(m_keyboardState.size()), m_keyboardState.data());
    // Set even when the read failed, so further queries in the same frame do not ask the device
    // again.
    m_keyboardStateValid = true;
}

Bool cInput::isKeyPresed(eControl _key)
{
    // Expects a bare scan code: Enter is 28, while its pressed control code, 256 + 28 = 284, is
    // refused here.
    if (_key >= m_keyboardState.size())
        return false;
    if (!m_keyboardStateValid)
        getKeyboardStates();
    return (m_keyboardState[_key] & 0x80) != 0;
}

String cInput::getKeyName(Int _code)
{
    const auto found = m_keyNames.find(_code);
    // Uses find because operator[] would add an empty entry for each unknown code asked about.
    return found == m_keyNames.end() ? String() : found->second;
}

Bool cInput::isMouseExclusive()
{
    return m_mouseExclusive;
}

void cInput::exclusiveMouse(Bool _val)
{
    if (_val == m_mouseExclusive)
        return;
    // Recorded even without a mouse, so isMouseExclusive then reports the last request. The
    // joystick's counterpart ignores requests when there is no device.
    m_mouseExclusive = _val;
    if (m_mouse)
        setLevel(m_mouse, m_window, _val);
}

Bool cInput::hasJoystick()
{
    return m_joystick != nullptr;
}

Bool cInput::isJoystickExclusive()
{
    return m_joystickExclusive;
}

void cInput::exclusiveJoystick(Bool _val)
{
    if (!m_joystick || _val == m_joystickExclusive)
        return;
    m_joystickExclusive = _val;
    setLevel(m_joystick, m_window, _val);
}

void cInput::setCursor(HCURSOR _cursor)
{
    // Compares with the last cursor set through this object, not with the one on screen. As
    // m_cursor starts null, passing null before any other cursor was set changes nothing.
    if (_cursor == m_cursor)
        return;
    m_cursor = _cursor;
    SetCursor(_cursor);
}

void cInput::restoreCursor()
{
    m_cursor = m_defaultCursor;
    // Set without comparing, so it also takes effect when other code has changed the cursor behind
    // this object's back.
    SetCursor(m_defaultCursor);
}

HCURSOR cInput::getCursor()
{
    return m_cursor;
}
} // namespace Engine
