#pragma once
#include "platform/d3d8/Results.h"
#include "platform/win/Types.h"

#include <cstdint>

// Buffered keyboard, mouse and joystick devices in DirectInput's shape: devices are created from an
// interface, get a data format, a cooperative level and a record buffer, are acquired, and hand out
// their records (GetDeviceData) and their current state (GetDeviceState).
//
// Records come from the window layer's SDL events, or, with the headless window backend, only from the
// feed that tests drive (platform/dinput8/InputFeed.h). Everything runs on the main thread.
namespace Platform
{
using BYTE = std::uint8_t;
using ULONG = std::uint32_t;

/// Names a device kind, a property or an interface.
struct GUID
{
    std::uint32_t id = 0;

    bool operator==(const GUID&) const = default;
};
using REFGUID = const GUID&;
using REFIID = const GUID&;

inline constexpr GUID GUID_SysKeyboard{1};
inline constexpr GUID GUID_SysMouse{2};
inline constexpr GUID GUID_Joystick{3};
inline constexpr GUID IID_IDirectInput8W{0x800};
inline constexpr GUID DIPROP_BUFFERSIZE{0x101};
inline constexpr GUID DIPROP_RANGE{0x104};

constexpr DWORD DIRECTINPUT_VERSION = 0x0800;

// Results. The two values the engine tests by number are the platform's own; the rest are ours.
constexpr HRESULT DI_OK = 0;
constexpr HRESULT DI_BUFFEROVERFLOW = 1;
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
constexpr HRESULT DIERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT DIERR_NOTINITIALIZED = static_cast<HRESULT>(0x80070015u);

// Cooperative levels.
constexpr DWORD DISCL_EXCLUSIVE = 0x1;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x2;
constexpr DWORD DISCL_FOREGROUND = 0x4;
constexpr DWORD DISCL_BACKGROUND = 0x8;

// Property headers.
constexpr DWORD DIPH_DEVICE = 0;

struct DIPROPHEADER
{
    DWORD dwSize = 0;
    DWORD dwHeaderSize = sizeof(DIPROPHEADER);
    DWORD dwObj = 0;
    DWORD dwHow = DIPH_DEVICE;
};

struct DIPROPDWORD
{
    DIPROPHEADER diph{sizeof(DIPROPDWORD)};
    DWORD dwData = 0;
};

struct DIPROPRANGE
{
    DIPROPHEADER diph{sizeof(DIPROPRANGE)};
    LONG lMin = 0;
    LONG lMax = 0;
};

/// One buffered record: the offset of the device object in the data format and its value (bit 7 set for
/// a key or button that went down).
struct DIDEVICEOBJECTDATA
{
    DWORD dwOfs = 0;
    DWORD dwData = 0;
    DWORD dwTimeStamp = 0; // milliseconds of timeGetTime
    DWORD dwSequence = 0;  // one counter across all devices
    DWORD uAppData = 0;
};
static_assert(sizeof(DIDEVICEOBJECTDATA) == 20);

/// The layout a device reports in. Only the three predefined formats below exist.
struct DIDATAFORMAT
{
    DWORD dwDataSize = 0; // bytes of the device state
};
extern const DIDATAFORMAT c_dfDIKeyboard; // 256 key bytes, indexed by scan code
extern const DIDATAFORMAT c_dfDIMouse2;   // DIMOUSESTATE2
extern const DIDATAFORMAT c_dfDIJoystick; // DIJOYSTATE

struct DIMOUSESTATE2
{
    LONG lX = 0; // relative motion since the last state read
    LONG lY = 0;
    LONG lZ = 0; // wheel, WHEEL_DELTA per notch, positive away from the user
    BYTE rgbButtons[8]{};
};
static_assert(sizeof(DIMOUSESTATE2) == 20);

struct DIJOYSTATE
{
    LONG lX = 0;
    LONG lY = 0;
    LONG lZ = 0;
    LONG lRx = 0;
    LONG lRy = 0;
    LONG lRz = 0;
    LONG rglSlider[2]{};
    DWORD rgdwPOV[4]{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}; // hundredths of a degree; all bits: centred
    BYTE rgbButtons[32]{};
};
static_assert(sizeof(DIJOYSTATE) == 80);

// Record offsets: mouse axes and buttons, joystick axes, sliders, hats and buttons.
constexpr DWORD DIMOFS_X = 0;
constexpr DWORD DIMOFS_Y = 4;
constexpr DWORD DIMOFS_Z = 8;
constexpr DWORD DIMOFS_BUTTON0 = 12; // + n for button n, up to 7
constexpr DWORD DIJOFS_X = 0;        // the six axes: 4 bytes apart
constexpr DWORD DIJOFS_SLIDER0 = 24;
constexpr DWORD DIJOFS_POV0 = 32;    // + 4 k for hat k
constexpr DWORD DIJOFS_BUTTON0 = 48; // + n for button n, up to 31

// Keyboard scan codes the program names.
constexpr DWORD DIK_ESCAPE = 1;
constexpr DWORD DIK_RETURN = 28;
constexpr DWORD DIK_LMENU = 56;
constexpr DWORD DIK_SPACE = 57;
constexpr DWORD DIK_SYSRQ = 183;
constexpr DWORD DIK_RMENU = 184;

class IDirectInputDevice8W
{
public:
    /// Drops this reference; the device is deleted with the last one.
    virtual ULONG Release() = 0;
    /// Must be the predefined format of the device's kind.
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* _format) = 0;
    /// Exactly one of DISCL_EXCLUSIVE and DISCL_NONEXCLUSIVE, one of DISCL_FOREGROUND and DISCL_BACKGROUND.
    virtual HRESULT SetCooperativeLevel(HWND _hwnd, DWORD _flags) = 0;
    /// DIPROP_BUFFERSIZE (a DIPROPDWORD; 0 keeps no records) and, for the joystick, DIPROP_RANGE.
    virtual HRESULT SetProperty(REFGUID _property, const DIPROPHEADER* _header) = 0;
    /// Needs a data format. Records are kept only while the device is acquired.
    virtual HRESULT Acquire() = 0;
    /// Drops the records not read yet.
    virtual HRESULT Unacquire() = 0;
    /// Moves up to *_count records, oldest first, into _data and sets *_count to the number moved.
    /// DI_BUFFEROVERFLOW when records were lost because the buffer was full (the oldest ones stay).
    virtual HRESULT GetDeviceData(DWORD _record_size, DIDEVICEOBJECTDATA* _data, DWORD* _count, DWORD _flags) = 0;
    /// The current state in the data format's layout; _size must be the format's size.
    virtual HRESULT GetDeviceState(DWORD _size, void* _data) = 0;

protected:
    virtual ~IDirectInputDevice8W() = default;
};

class IDirectInput8W
{
public:
    virtual ULONG Release() = 0;
    /// The keyboard and mouse always exist; the joystick is the first one attached, DIERR_DEVICENOTREG
    /// when there is none.
    virtual HRESULT CreateDevice(REFGUID _kind, IDirectInputDevice8W** _device, void* _outer) = 0;

protected:
    virtual ~IDirectInput8W() = default;
};

HRESULT DirectInput8Create(HINSTANCE _instance, DWORD _version, REFIID _interface, void** _out, void* _outer);
} // namespace Platform
