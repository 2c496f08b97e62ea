#pragma once
#include "platform/dinput8/DirectInput.h"
#include "platform/dinput8/InputFeed.h"

#include <deque>

namespace Platform::detail
{
/// One device made by CreateDevice: its own record buffer and relative motion, over the shared state.
class cInputDevice : public IDirectInputDevice8W
{
public:
    explicit cInputDevice(InputFeed::eDevice _kind);

    ULONG Release() override;
    HRESULT SetDataFormat(const DIDATAFORMAT* _format) override;
    HRESULT SetCooperativeLevel(HWND _hwnd, DWORD _flags) override;
    HRESULT SetProperty(REFGUID _property, const DIPROPHEADER* _header) override;
    HRESULT Acquire() override;
    HRESULT Unacquire() override;
    HRESULT GetDeviceData(DWORD _record_size, DIDEVICEOBJECTDATA* _data, DWORD* _count, DWORD _flags) override;
    HRESULT GetDeviceState(DWORD _size, void* _data) override;

    InputFeed::eDevice getKind() const { return m_kind; }
    bool isAcquired() const { return m_acquired; }
    void receive(const DIDEVICEOBJECTDATA& _record);
    void addMotion(LONG _dx, LONG _dy, LONG _dz);
    /// The joystick was unplugged: the next read reports lost input.
    void lose();

private:
    ~cInputDevice() override;
    void fillKeyboard(BYTE* _keys) const;
    void fillMouse(DIMOUSESTATE2& _state);
    void fillJoystick(DIJOYSTATE& _state) const;

    InputFeed::eDevice m_kind;
    ULONG m_references = 1;
    const DIDATAFORMAT* m_format = nullptr;
    DWORD m_level = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND;
    DWORD m_bufferSize = 0; // records kept; 0 keeps none
    LONG m_rangeMin = -32768;
    LONG m_rangeMax = 32767;
    bool m_acquired = false;
    bool m_lost = false;
    bool m_overflow = false;
    std::deque<DIDEVICEOBJECTDATA> m_records;
    LONG m_motion[3]{}; // mouse X, Y and wheel since the last state read
};
} // namespace Platform::detail
