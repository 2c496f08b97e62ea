#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/input/detail/BindingSet.h"
#include "platform/dinput8/DirectInput.h"
#include "platform/win/Registry.h"
#include "platform/win/Types.h"

#include <array>
#include <cstddef>
#include <map>
#include <vector>

namespace Engine
{
class cView;

/// The control-code space. Codes 531 to 1023 carry no meaning.
enum eControl : UInt
{
    CONTROL_KEY_PRESSED = 256,    // + scan code; the scan code alone is its release
    CONTROL_MOUSE_RELEASED = 512, // + button 0-7; button 0 is the primary (left) one
    CONTROL_MOUSE_PRESSED = 520,  // + button 0-7
    CONTROL_MOUSE_X = 528,        // relative motion, to the mouse handlers
    CONTROL_MOUSE_Y = 529,
    CONTROL_MOUSE_WHEEL = 530,        // wheel motion; also the cursor-changed notification (value 0)
    CONTROL_JOYSTICK_RELEASED = 1024, // + button 0-31
    CONTROL_JOYSTICK_PRESSED = 1056,  // + button 0-31
    CONTROL_JOYSTICK_AXIS = 1088,     // + X, Y, Z, X, Y and Z rotation, slider 0, slider 1
    CONTROL_JOYSTICK_HAT = 1096,      // + hat 0-3, in hundredths of a degree
    CONTROL_ANY = 1100,               // any key, mouse-button or joystick-button record
    CONTROL_COUNT = 1101,
};

using fHandler = void (*)(cView*);
using fCharHandler = void (*)(wchar_t, cView*);
using fKeyHandler = void (*)(UInt, cView*);
using fMouseHandler = void (*)(eControl, Long, cView*);
using fJoystickHandler = void (*)(eControl, Long, cView*);
/// Whether a handler bound for this view may run now; handlers bound for no view always run.
using fInputGate = Bool (*)(const cView*);

/// A control binding: the handler and the instance it is called with (may be null, never read here).
struct ControlHandler
{
    fHandler m_handler = nullptr;
    cView* m_instance = nullptr;
};

/// The engine's one input object. Owns the keyboard, mouse and joystick devices, turns their buffered
/// records into control codes once a frame and calls the handlers bound to them, and hands queued
/// characters and keys to the keyboard handlers first. Whoever binds a handler unbinds it; an instance
/// must stay valid until the end of the frame in which it is unbound (use discard, not delete).
///
/// Codes outside 0 to 1100 and key queries outside 0 to 255 are refused: they bind nothing and answer
/// false.
class cInput : public cSingleton<cInput>
{
public:
    static constexpr std::size_t QUEUE_SIZE = 1024;   // characters, keys
    static constexpr std::size_t RECORD_COUNT = 1024; // buffered records per device

    cInput(Platform::HINSTANCE _instance, Platform::HWND _window);
    ~cInput() noexcept(false) override;
    cInput(const cInput&) = delete;
    cInput& operator=(const cInput&) = delete;

    /// A null handler is ignored; binding a pair twice keeps one, which one unbind removes.
    virtual void bind(eControl _control, fHandler _handler, cView* _view);
    /// Removes the pair only when both handler and instance match.
    virtual void unbind(eControl _control, ControlHandler _handler);
    virtual void unbindControl(eControl _control);
    /// Empties every code's bindings; the mouse, character, key and joystick handlers stay.
    virtual void unbindAll();
    virtual void bindKeyboard(fCharHandler _handler, cView* _view);
    virtual void unbindKeyboard();
    virtual void unbindKeyboard(fCharHandler _handler, cView* _view);
    virtual void bindMouse(fMouseHandler _handler, cView* _view);
    virtual void unbindMouse(fMouseHandler _handler, cView* _view);
    virtual void bindKey(fKeyHandler _handler, cView* _view);
    virtual void unbindKey(fKeyHandler _handler, cView* _view);
    virtual void unbindKeys();
    virtual void bindJoystick(fJoystickHandler _handler, cView* _view);
    virtual void unbindJoystick(fJoystickHandler _handler, cView* _view);
    /// A UTF-16 unit of WM_CHAR; dropped when 1024 wait already.
    virtual void insertChar(const wchar_t _char);
    /// A virtual-key code of WM_KEYDOWN; dropped when 1024 wait already.
    virtual void insertKey(const UInt _key);
    /// The next frame calls the bindings of 520 and then of 512 after all device codes.
    virtual void clickCursor();
    /// The next frame calls every mouse handler with (530, 0).
    virtual void changeCursor();
    /// The frame's dispatch: characters, keys, device records, then mouse and joystick motion.
    virtual void process();
    /// Set by whoever knows which views stand over the others; null lets every handler run.
    void setGate(fInputGate _gate) { m_gate = _gate; }
    /// Whether the key with this scan code is down, on one keyboard snapshot per frame.
    virtual Bool isKeyPresed(eControl _key);
    /// The key's name, empty for a scan code without one.
    virtual String getKeyName(Int _code);
    virtual Bool isMouseExclusive();
    virtual void exclusiveMouse(Bool _val);
    virtual Bool hasJoystick();
    /// Sets the window's cursor when it differs from the current one.
    virtual void setCursor(Platform::HCURSOR _cursor);
    /// Sets the cursor that was current when the object was made.
    virtual void restoreCursor();
    /// Null until the first setCursor or restoreCursor.
    virtual Platform::HCURSOR getCursor();
    virtual Bool isJoystickExclusive();
    virtual void exclusiveJoystick(Bool _val);

    /// True only when no device failed; the window procedure calls them on (de)activation.
    Bool acquireDevices();
    Bool unacquireDevices();

private:
    using tRecords = std::array<Platform::DIDEVICEOBJECTDATA, RECORD_COUNT>;
    using tMotion = std::vector<std::pair<eControl, Long>>;

    void getKeyboardStates();
    Bool forEachDevice(Platform::HRESULT (Platform::IDirectInputDevice8W::*_call)());
    Bool initKeyboard(Platform::HWND _window);
    Bool initMouse(Platform::HWND _window);
    Bool initJoystick(Platform::HWND _window);
    void makeKeyNames();
    Platform::IDirectInputDevice8W* createDevice(Platform::REFGUID _kind, const Platform::DIDATAFORMAT& _format,
                                                 Platform::HWND _window);

    /// Reads one device's records; 0 when there are none this frame.
    Platform::DWORD readRecords(Platform::IDirectInputDevice8W* _device, tRecords& _buffer);
    void collect(UInt _code, std::vector<ControlHandler>& _list) const;
    void collectKeyboard(std::vector<ControlHandler>& _list);
    void collectMouse(std::vector<ControlHandler>& _list);
    void collectJoystick(std::vector<ControlHandler>& _list);
    Bool admits(const cView* _view) const { return !_view || !m_gate || m_gate(_view); }
    /// Enter pressed with Alt down is the window-mode switch: its press and its release go to no handler.
    Bool isSwitchKey(const Platform::DIDEVICEOBJECTDATA& _record);
    Bool areMouseButtonsSwapped();
    void readMouseState(tMotion& _values);
    void readJoystickState(tMotion& _values);
    /// A device state read; false (and the device acquired again) when it gave nothing.
    Bool readState(Platform::IDirectInputDevice8W* _device, Platform::DWORD _size, void* _state);

    Platform::HWND m_window;
    Platform::IDirectInput8W* m_directInput = nullptr;    // held only while the object is being built
    Platform::IDirectInputDevice8W* m_keyboard = nullptr; // owned references
    Platform::IDirectInputDevice8W* m_mouse = nullptr;
    Platform::IDirectInputDevice8W* m_joystick = nullptr; // null without a joystick
    tRecords m_keyboard_buffer{};
    tRecords m_mouse_buffer{};
    tRecords m_joystick_buffer{};
    std::array<wchar_t, QUEUE_SIZE> m_chars{};
    std::size_t m_charCount = 0;
    std::array<UInt, QUEUE_SIZE> m_keys{};
    std::size_t m_keyCount = 0;
    std::array<detail::cBindingSet<fHandler>, CONTROL_COUNT> m_controls;
    detail::cBindingSet<fMouseHandler> m_mouseHandlers;
    detail::cBindingSet<fCharHandler> m_charHandlers;
    detail::cBindingSet<fKeyHandler> m_keyHandlers;
    detail::cBindingSet<fJoystickHandler> m_joystickHandlers;
    std::array<Platform::BYTE, 256> m_keyboardState{}; // bit 7 while down
    Bool m_keyboardStateValid = false;
    Platform::HKEY m_mouseSettings = nullptr; // "Control Panel\Mouse"; null when it cannot be opened
    std::map<Int, String> m_keyNames;
    Bool m_mouseExclusive = false;
    Bool m_joystickExclusive = false;
    Platform::HCURSOR m_cursor = nullptr;
    Platform::HCURSOR m_defaultCursor = nullptr;
    Bool m_clickRequested = false;
    Bool m_cursorChanged = false;
    std::vector<ControlHandler> m_dispatch; // one frame's calls, kept to reuse its storage
    fInputGate m_gate = nullptr;
    Bool m_altDown = false;        // followed through the keyboard's records
    Bool m_switchKeyDown = false;  // the Enter of an Alt+Enter is still down
};
} // namespace Engine
