#include "engine/input/Input.h"

#include "engine/base/Trace.h"

// The frame's dispatch, in this order: queued characters, queued keys, the device records turned into
// codes (keyboard, mouse buttons, joystick buttons, then a simulated click), the cursor-changed
// notification, mouse motion, joystick motion. Every step but the first two collects its calls before
// making them, so a handler may bind and unbind freely: what it adds is seen from the next step that
// collects, what it removes still runs in the step that had collected it.
namespace Engine
{
using namespace Platform;

namespace
{
constexpr UInt SCAN_LEFT_ALT = 56;
constexpr UInt SCAN_RIGHT_ALT = 184;
constexpr UInt SCAN_ENTER = 28;
constexpr UInt SCAN_PAD_ENTER = 156;
constexpr DWORD PRESSED = 0x80; // bit 7 of a record's data: the key or button went down

Bool isCode(UInt _code)
{
    return _code < CONTROL_COUNT;
}

// Copies a set's pairs, so that its handlers may change the set while they run.
template <class tHandler>
std::vector<typename detail::cBindingSet<tHandler>::sEntry> copyOf(const detail::cBindingSet<tHandler>& _set)
{
    return _set.entries();
}

// Hands every queued item, in arrival order, to every handler, then empties the queue either way. The
// handlers are walked from a copy, so that one may bind or unbind handlers of its kind while it runs.
template <class tHandler, class tItem, std::size_t N, class tAdmits>
void deliverQueue(const detail::cBindingSet<tHandler>& _handlers, const std::array<tItem, N>& _queue,
                  std::size_t& _count, Bool _deliver, const tAdmits& _admits)
{
    if (_deliver)
    {
        const auto handlers = copyOf(_handlers);
        for (std::size_t i = 0; i < _count; ++i)
            for (const auto& entry : handlers)
                if (_admits(entry.instance))
                    entry.handler(_queue[i], entry.instance);
    }
    _count = 0;
}
} // namespace

void cInput::bind(eControl _control, fHandler _handler, cView* _view)
{
    if (_handler && isCode(_control))
        m_controls[_control].add(_handler, _view);
}

void cInput::unbind(eControl _control, ControlHandler _handler)
{
    if (_handler.m_handler && isCode(_control))
        m_controls[_control].remove(_handler.m_handler, _handler.m_instance);
}

void cInput::unbindControl(eControl _control)
{
    if (isCode(_control))
        m_controls[_control].clear();
}

void cInput::unbindAll()
{
    for (auto& set : m_controls)
        set.clear();
}

void cInput::bindKeyboard(fCharHandler _handler, cView* _view)
{
    if (_handler)
        m_charHandlers.add(_handler, _view);
}

void cInput::unbindKeyboard()
{
    m_charHandlers.clear();
}

void cInput::unbindKeyboard(fCharHandler _handler, cView* _view)
{
    m_charHandlers.remove(_handler, _view);
}

void cInput::bindMouse(fMouseHandler _handler, cView* _view)
{
    if (_handler)
        m_mouseHandlers.add(_handler, _view);
}

void cInput::unbindMouse(fMouseHandler _handler, cView* _view)
{
    m_mouseHandlers.remove(_handler, _view);
}

void cInput::bindKey(fKeyHandler _handler, cView* _view)
{
    if (_handler)
        m_keyHandlers.add(_handler, _view);
}

void cInput::unbindKey(fKeyHandler _handler, cView* _view)
{
    m_keyHandlers.remove(_handler, _view);
}

void cInput::unbindKeys()
{
    m_keyHandlers.clear();
}

void cInput::bindJoystick(fJoystickHandler _handler, cView* _view)
{
    if (_handler)
        m_joystickHandlers.add(_handler, _view);
}

void cInput::unbindJoystick(fJoystickHandler _handler, cView* _view)
{
    m_joystickHandlers.remove(_handler, _view);
}

void cInput::insertChar(const wchar_t _char)
{
    if (m_charCount < QUEUE_SIZE)
        m_chars[m_charCount++] = _char;
}

void cInput::insertKey(const UInt _key)
{
    if (m_keyCount < QUEUE_SIZE)
        m_keys[m_keyCount++] = _key;
}

void cInput::clickCursor()
{
    m_clickRequested = true;
}

void cInput::changeCursor()
{
    m_cursorChanged = true;
}

void cInput::process()
{
    TRACE_BEGIN
    // Typed while the left Alt key is down, or while nobody listens: dropped. Every handler bound for a
    // view is asked at the moment it would run whether its view takes input now, so that a question that
    // comes up, or one answered, during the dispatch is respected by the handlers after it.
    const auto admitted = [this](const cView* _view) { return admits(_view); };
    deliverQueue(m_charHandlers, m_chars, m_charCount,
                 !m_charHandlers.empty() && !isKeyPresed(static_cast<eControl>(SCAN_LEFT_ALT)), admitted);
    deliverQueue(m_keyHandlers, m_keys, m_keyCount,
                 !m_keyHandlers.empty() && !isKeyPresed(static_cast<eControl>(SCAN_LEFT_ALT)), admitted);

    m_dispatch.clear();
    collectKeyboard(m_dispatch);
    collectMouse(m_dispatch);
    collectJoystick(m_dispatch);
    if (m_clickRequested)
    {
        m_clickRequested = false;
        for (UInt code : {UInt{CONTROL_MOUSE_PRESSED}, UInt{CONTROL_MOUSE_RELEASED}})
            for (const auto& entry : m_controls[code].entries())
                m_dispatch.push_back({entry.handler, entry.instance});
    }
    for (const ControlHandler& handler : m_dispatch)
    {
        if (!admits(handler.m_instance))
            continue;
        TRACE_BEGIN
        handler.m_handler(handler.m_instance);
        TRACE_END("handler.m_handler(handler.m_instance) \"input\\\\InputWin\" 519")
    }

    if (m_cursorChanged)
    {
        m_cursorChanged = false;
        for (const auto& entry : copyOf(m_mouseHandlers))
            if (admits(entry.instance))
                entry.handler(CONTROL_MOUSE_WHEEL, 0, entry.instance);
    }
    tMotion values;
    readMouseState(values);
    if (!values.empty())
        for (const auto& entry : copyOf(m_mouseHandlers))
            for (const auto& [code, value] : values)
                if (admits(entry.instance))
                    entry.handler(code, value, entry.instance);
    values.clear();
    readJoystickState(values);
    if (!values.empty())
        for (const auto& entry : copyOf(m_joystickHandlers))
            for (const auto& [code, value] : values)
                if (admits(entry.instance))
                    entry.handler(code, value, entry.instance);

    m_keyboardStateValid = false;
    m_dispatch.clear();
    TRACE_END("void cInput::process()")
}

// Lost input (the device was taken away, or the window lost the foreground) is routine: like a device
// that is not acquired, it is acquired again and its records of this frame are dropped.
DWORD cInput::readRecords(IDirectInputDevice8W* _device, tRecords& _buffer)
{
    DWORD count = static_cast<DWORD>(_buffer.size());
    const HRESULT result = _device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), _buffer.data(), &count, 0);
    if (result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED)
    {
        _device->Acquire();
        return 0;
    }
    if (result != DI_OK && result != DI_BUFFEROVERFLOW)
        return 0;
    return std::min<DWORD>(count, static_cast<DWORD>(_buffer.size()));
}

void cInput::collect(UInt _code, std::vector<ControlHandler>& _list) const
{
    for (const auto& entry : m_controls[_code].entries())
        _list.push_back({entry.handler, entry.instance});
    for (const auto& entry : m_controls[CONTROL_ANY].entries())
        _list.push_back({entry.handler, entry.instance});
}

void cInput::collectKeyboard(std::vector<ControlHandler>& _list)
{
    if (!m_keyboard)
        return;
    const DWORD count = readRecords(m_keyboard, m_keyboard_buffer);
    for (DWORD i = 0; i < count; ++i)
    {
        const DIDEVICEOBJECTDATA& record = m_keyboard_buffer[i];
        if (record.dwOfs < 256 && !isSwitchKey(record))
            collect(record.dwOfs + ((record.dwData & PRESSED) ? UInt{CONTROL_KEY_PRESSED} : 0u), _list);
    }
}

Bool cInput::isSwitchKey(const DIDEVICEOBJECTDATA& _record)
{
    const Bool pressed = (_record.dwData & PRESSED) != 0;
    if (_record.dwOfs == SCAN_LEFT_ALT || _record.dwOfs == SCAN_RIGHT_ALT)
    {
        m_altDown = pressed;
        return false;
    }
    if (_record.dwOfs != SCAN_ENTER && _record.dwOfs != SCAN_PAD_ENTER)
        return false;
    if (pressed)
    {
        // Alt may have gone down before the keyboard was acquired: the snapshot tells then.
        m_switchKeyDown = m_altDown || isKeyPresed(static_cast<eControl>(SCAN_LEFT_ALT)) ||
                          isKeyPresed(static_cast<eControl>(SCAN_RIGHT_ALT));
        return m_switchKeyDown;
    }
    // Its release belongs to the switch too, whichever key the player lets go first.
    const Bool wasSwitch = m_switchKeyDown;
    m_switchKeyDown = false;
    return wasSwitch;
}

void cInput::collectMouse(std::vector<ControlHandler>& _list)
{
    if (!m_mouse)
        return;
    const DWORD count = readRecords(m_mouse, m_mouse_buffer);
    const Bool swapped = count > 0 && areMouseButtonsSwapped();
    for (DWORD i = 0; i < count; ++i)
    {
        const DIDEVICEOBJECTDATA& record = m_mouse_buffer[i];
        if (record.dwOfs < DIMOFS_BUTTON0 || record.dwOfs > DIMOFS_BUTTON0 + 7)
            continue; // motion comes from the state
        UInt button = record.dwOfs - DIMOFS_BUTTON0;
        if (swapped && button < 2)
            button = 1 - button;
        collect(((record.dwData & PRESSED) ? CONTROL_MOUSE_PRESSED : CONTROL_MOUSE_RELEASED) + button, _list);
    }
}

void cInput::collectJoystick(std::vector<ControlHandler>& _list)
{
    if (!m_joystick)
        return;
    const DWORD count = readRecords(m_joystick, m_joystick_buffer);
    for (DWORD i = 0; i < count; ++i)
    {
        const DIDEVICEOBJECTDATA& record = m_joystick_buffer[i];
        if (record.dwOfs < DIJOFS_BUTTON0 || record.dwOfs > DIJOFS_BUTTON0 + 31)
            continue; // motion comes from the state
        const UInt button = record.dwOfs - DIJOFS_BUTTON0;
        collect(((record.dwData & PRESSED) ? CONTROL_JOYSTICK_PRESSED : CONTROL_JOYSTICK_RELEASED) + button, _list);
    }
}

// The user's left-handed setting, read again in every frame with mouse records so that a change
// applies at once: a one-character text other than "0" swaps the two main buttons.
Bool cInput::areMouseButtonsSwapped()
{
    if (!m_mouseSettings)
        return false;
    std::uint8_t value[2]{};
    DWORD size = sizeof(value);
    return RegQueryValueExA(m_mouseSettings, "SwapMouseButtons", nullptr, nullptr, value, &size) == ERROR_SUCCESS &&
           size == 2 && value[0] != '0';
}

Bool cInput::readState(IDirectInputDevice8W* _device, DWORD _size, void* _state)
{
    const HRESULT result = _device->GetDeviceState(_size, _state);
    if (result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED)
    {
        _device->Acquire();
        return false;
    }
    return result == DI_OK || result == DI_BUFFEROVERFLOW;
}

void cInput::readMouseState(tMotion& _values)
{
    DIMOUSESTATE2 state;
    if (!m_mouse || !readState(m_mouse, sizeof(state), &state))
        return;
    if (state.lX != 0)
        _values.emplace_back(CONTROL_MOUSE_X, state.lX);
    if (state.lY != 0)
        _values.emplace_back(CONTROL_MOUSE_Y, state.lY);
    if (state.lZ != 0)
        _values.emplace_back(CONTROL_MOUSE_WHEEL, state.lZ);
}

void cInput::readJoystickState(tMotion& _values)
{
    DIJOYSTATE state;
    if (!m_joystick || !readState(m_joystick, sizeof(state), &state))
        return;
    const LONG axes[] = {state.lX,  state.lY,  state.lZ,           state.lRx,
                         state.lRy, state.lRz, state.rglSlider[0], state.rglSlider[1]};
    for (UInt i = 0; i < 8; ++i)
        _values.emplace_back(static_cast<eControl>(CONTROL_JOYSTICK_AXIS + i), axes[i]);
    for (UInt k = 0; k < 4; ++k)
        if (state.rgdwPOV[k] != 0xFFFFFFFF)
            _values.emplace_back(static_cast<eControl>(CONTROL_JOYSTICK_HAT + k), static_cast<Long>(state.rgdwPOV[k]));
}
} // namespace Engine
