/*
 * Implements one input device: its settings, its acquired state and the two ways to read it. Fed
 * records queue in m_records until GetDeviceData moves them out, while GetDeviceState builds a
 * snapshot from the shared cInputState and, for the mouse, from this device's own motion totals.
 * SetDataFormat must succeed before Acquire, and a buffer size must be set before records are
 * kept. Both reads first serve an injected result, then a pending loss, and only then look at
 * whether the device is acquired.
 */
#include "platform/dinput8/detail/InputDevice.h"

#include "platform/dinput8/detail/InputState.h"

#include <algorithm>
#include <cstring>

namespace Platform::detail
{
namespace
{
const DIDATAFORMAT* formatOf(InputFeed::eDevice _kind)
{
    switch (_kind)
    {
    case InputFeed::eDevice::Keyboard:
        return &c_dfDIKeyboard;
    case InputFeed::eDevice::Mouse:
        return &c_dfDIMouse2;
    case InputFeed::eDevice::Joystick:
        return &c_dfDIJoystick;
    }
    return nullptr;
}

// True when exactly one of the two bits is set: with 1 and 2, flags of 5 pass, while 3 (both) and
// 4 (neither) fail.
bool onlyOneOf(DWORD _flags, DWORD _a, DWORD _b)
{
    return ((_flags & _a) != 0) != ((_flags & _b) != 0);
}
} // namespace

cInputDevice::cInputDevice(InputFeed::eDevice _kind) : m_kind(_kind)
{
    cInputState::get().addDevice(this);
}

cInputDevice::~cInputDevice()
{
    // Unacquiring first lets an exclusive mouse give the pointer back. Removal from the shared
    // list then keeps post and the other broadcasts from reaching a deleted device.
    Unacquire();
    cInputState::get().removeDevice(this);
}

ULONG cInputDevice::Release()
{
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT cInputDevice::SetDataFormat(const DIDATAFORMAT* _format)
{
    // Formats are compared by address, so a copy of a predefined format is refused even if its
    // size is the same.
    if (_format != formatOf(m_kind))
        return DIERR_INVALIDPARAM;
    m_format = _format;
    return DI_OK;
}

HRESULT cInputDevice::SetCooperativeLevel(HWND, DWORD _flags)
{
    if (!onlyOneOf(_flags, DISCL_EXCLUSIVE, DISCL_NONEXCLUSIVE) ||
        !onlyOneOf(_flags, DISCL_FOREGROUND, DISCL_BACKGROUND))
        return DIERR_INVALIDPARAM;
    m_level = _flags;
    return DI_OK;
}

HRESULT cInputDevice::SetProperty(REFGUID _property, const DIPROPHEADER* _header)
{
    if (!_header || _header->dwHow != DIPH_DEVICE)
        return DIERR_INVALIDPARAM;
    if (_property == DIPROP_BUFFERSIZE && _header->dwSize == sizeof(DIPROPDWORD))
    {
        m_bufferSize = reinterpret_cast<const DIPROPDWORD*>(_header)->dwData;
        // Shrinking drops the newest records, in line with receive, which also keeps the oldest:
        // five records cut to a size of 3 leave the first three. This does not count as an
        // overflow.
        while (m_records.size() > m_bufferSize)
            m_records.pop_back();
        return DI_OK;
    }
    if (_property == DIPROP_RANGE && _header->dwSize == sizeof(DIPROPRANGE) && m_kind == InputFeed::eDevice::Joystick)
    {
        const auto* range = reinterpret_cast<const DIPROPRANGE*>(_header);
        // An empty or reversed range is refused and the former one stays in force.
        if (range->lMin >= range->lMax)
            return DIERR_INVALIDPARAM;
        m_rangeMin = range->lMin;
        m_rangeMax = range->lMax;
        return DI_OK;
    }
    return DIERR_INVALIDPARAM;
}

HRESULT cInputDevice::Acquire()
{
    if (!m_format)
        return DIERR_INVALIDPARAM;
    // Checked before the early return below, so a joystick that has been unplugged must be
    // attached again before Acquire succeeds.
    if (m_kind == InputFeed::eDevice::Joystick && !cInputState::get().joystick_attached)
        return DIERR_DEVICENOTREG;
    if (m_acquired)
        return DI_OK;
    m_acquired = true;
    // A loss not reported yet is forgotten once the device is acquired again. Motion left over
    // from an earlier acquisition goes too, since Unacquire does not clear it.
    m_lost = false;
    std::fill(std::begin(m_motion), std::end(m_motion), 0);
    cInputState& state = cInputState::get();
    // The callback is null until startSdlInput has run, so with the headless backend no capture
    // takes place.
    if (m_kind == InputFeed::eDevice::Mouse && (m_level & DISCL_EXCLUSIVE) && state.capture_mouse)
        state.capture_mouse(true);
    return DI_OK;
}

HRESULT cInputDevice::Unacquire()
{
    // Repeated calls are harmless: the pointer is released only by the call that really ends the
    // acquisition.
    if (!m_acquired)
        return DI_OK;
    m_acquired = false;
    m_records.clear();
    m_overflow = false;
    cInputState& state = cInputState::get();
    if (m_kind == InputFeed::eDevice::Mouse && (m_level & DISCL_EXCLUSIVE) && state.capture_mouse)
        state.capture_mouse(false);
    return DI_OK;
}

HRESULT cInputDevice::GetDeviceData(DWORD _record_size, DIDEVICEOBJECTDATA* _data, DWORD* _count, DWORD _flags)
{
    // A null _data is accepted only with a count of 0; such a call moves nothing but still returns
    // and clears the overflow mark.
    if (_record_size != sizeof(DIDEVICEOBJECTDATA) || !_count || _flags != 0 || (!_data && *_count != 0))
        return DIERR_INVALIDPARAM;
    // Served even when the device is not acquired, and used up by this one read.
    if (const std::optional<HRESULT> injected = cInputState::get().takeInjected(m_kind, false))
    {
        // Lost input takes the device away, with the records it held.
        if (*injected == DIERR_INPUTLOST || *injected == DIERR_NOTACQUIRED)
            Unacquire();
        *_count = 0;
        return *injected;
    }
    // Reported once here; later reads answer DIERR_NOTACQUIRED until Acquire. GetDeviceState
    // leaves the mark set.
    if (m_lost)
    {
        m_lost = false;
        *_count = 0;
        return DIERR_INPUTLOST;
    }
    if (!m_acquired)
    {
        *_count = 0;
        return DIERR_NOTACQUIRED;
    }
    // With room for 16 and 20 records waiting, the oldest 16 are moved, *_count becomes 16 and 4
    // stay for the next call.
    const std::size_t moved = std::min<std::size_t>(*_count, m_records.size());
    std::copy_n(m_records.begin(), moved, _data);
    m_records.erase(m_records.begin(), m_records.begin() + static_cast<std::ptrdiff_t>(moved));
    *_count = static_cast<DWORD>(moved);
    // The overflow is reported once, and the records moved by the same call are valid:
    // DI_BUFFEROVERFLOW comes with data, unlike the failures above.
    const bool overflow = m_overflow;
    m_overflow = false;
    return overflow ? DI_BUFFEROVERFLOW : DI_OK;
}

HRESULT cInputDevice::GetDeviceState(DWORD _size, void* _data)
{
    if (!m_format || _size != m_format->dwDataSize || !_data)
        return DIERR_INVALIDPARAM;
    if (const std::optional<HRESULT> injected = cInputState::get().takeInjected(m_kind, true))
    {
        if (*injected == DIERR_INPUTLOST || *injected == DIERR_NOTACQUIRED)
            Unacquire();
        return *injected;
    }
    if (m_lost)
        return DIERR_INPUTLOST;
    if (!m_acquired)
        return DIERR_NOTACQUIRED;
    switch (m_kind)
    {
    case InputFeed::eDevice::Keyboard:
        fillKeyboard(static_cast<BYTE*>(_data));
        break;
    case InputFeed::eDevice::Mouse:
        fillMouse(*static_cast<DIMOUSESTATE2*>(_data));
        break;
    case InputFeed::eDevice::Joystick:
        fillJoystick(*static_cast<DIJOYSTATE*>(_data));
        break;
    }
    return DI_OK;
}

void cInputDevice::receive(const DIDEVICEOBJECTDATA& _record)
{
    // A full buffer keeps what it has and reports the loss with the next read.
    if (m_records.size() >= m_bufferSize)
    {
        // With a buffer size of 0 records are dropped without being marked as an overflow.
        m_overflow = m_bufferSize > 0;
        return;
    }
    m_records.push_back(_record);
}

void cInputDevice::addMotion(LONG _dx, LONG _dy, LONG _dz)
{
    m_motion[0] += _dx;
    m_motion[1] += _dy;
    m_motion[2] += _dz;
}

void cInputDevice::lose()
{
    // A device that was not acquired is not marked as lost, so its reads go on answering
    // DIERR_NOTACQUIRED.
    if (!m_acquired)
        return;
    Unacquire();
    m_lost = true;
}

void cInputDevice::fillKeyboard(BYTE* _keys) const
{
    const cInputState& state = cInputState::get();
    // Copies 256 bytes; GetDeviceState has already checked the caller's size against the keyboard
    // format.
    std::memcpy(_keys, state.keys.data(), state.keys.size());
}

void cInputDevice::fillMouse(DIMOUSESTATE2& _state)
{
    _state.lX = m_motion[0];
    _state.lY = m_motion[1];
    _state.lZ = m_motion[2];
    // Reading uses the motion up, so each state read reports only what was added since the one
    // before.
    std::fill(std::begin(m_motion), std::end(m_motion), 0);
    const cInputState& state = cInputState::get();
    std::copy(state.mouse_buttons.begin(), state.mouse_buttons.end(), _state.rgbButtons);
}

void cInputDevice::fillJoystick(DIJOYSTATE& _state) const
{
    const cInputState& state = cInputState::get();
    // Raw positions span -32768 to 32767; the device reports them over its range.
    LONG axes[8];
    for (std::size_t i = 0; i < 8; ++i)
    {
        // Shifts the raw position to 0..65535, in 64 bits because the product with a wide range
        // would overflow 32. For a range of -1000 to 1000, raw -32768 gives -1000, raw 0 gives
        // -1000 + 32768 * 2000 / 65535 = 0, and raw 32767 gives 1000. The default range returns
        // the raw value unchanged.
        const long long raw = static_cast<long long>(state.joystick_axes[i]) + 32768;
        axes[i] = static_cast<LONG>(m_rangeMin + raw * (static_cast<long long>(m_rangeMax) - m_rangeMin) / 65535);
    }
    _state.lX = axes[0];
    _state.lY = axes[1];
    _state.lZ = axes[2];
    _state.lRx = axes[3];
    _state.lRy = axes[4];
    _state.lRz = axes[5];
    _state.rglSlider[0] = axes[6];
    _state.rglSlider[1] = axes[7];
    std::copy(state.joystick_hats.begin(), state.joystick_hats.end(), _state.rgdwPOV);
    std::copy(state.joystick_buttons.begin(), state.joystick_buttons.end(), _state.rgbButtons);
}
} // namespace Platform::detail
