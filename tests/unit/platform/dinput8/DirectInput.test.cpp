/*
 * Tests the DirectInput 8 devices by feeding them events through InputFeed instead of real
 * hardware. A cDevice creates and configures a keyboard, mouse or joystick; the test acquires it,
 * feeds events, and then reads them back as buffered records or as a state snapshot. Events reach
 * a device's buffer only while it is acquired, so Acquire comes before the feeding. The feed is
 * shared by all tests here, and the fixture resets it around each one.
 */
#include "platform/dinput8/DirectInput.h"

#include "platform/dinput8/InputFeed.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace Platform;
using InputFeed::eDevice;

// One device of a kind, set up as the engine sets up its devices, released at the end.
class cDevice
{
public:
    // The format and buffer size are set here because DirectInput wants both before Acquire.
    // Without a buffer size a device keeps no records for GetDeviceData.
    cDevice(REFGUID _kind, const DIDATAFORMAT& _format, DWORD _buffer_size = 1024)
    {
        IDirectInput8W* input = nullptr;
        EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8W, reinterpret_cast<void**>(&input),
                                     nullptr),
                  DI_OK);
        m_result = input->CreateDevice(_kind, &m_device, nullptr);
        // The device stays usable after the interface that created it is released.
        input->Release();
        // Creation may fail, as for a joystick that is not attached. m_device then stays null and
        // m_result holds the reason, so such an object may be asked only for createResult.
        if (!m_device)
            return;
        EXPECT_EQ(m_device->SetDataFormat(&_format), DI_OK);
        EXPECT_EQ(m_device->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
        DIPROPDWORD size;
        size.dwData = _buffer_size;
        EXPECT_EQ(m_device->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DI_OK);
    }
    ~cDevice()
    {
        if (m_device)
            m_device->Release();
    }
    IDirectInputDevice8W* operator->() const { return m_device; }
    HRESULT createResult() const { return m_result; }

    // Reads up to _max records: (result, [(offset, data)...]).
    std::pair<HRESULT, std::vector<std::pair<DWORD, DWORD>>> read(DWORD _max = 1024)
    {
        std::vector<DIDEVICEOBJECTDATA> buffer(_max);
        DWORD count = _max;
        // count goes in as the capacity and comes back as the number of records. Flag 0 removes
        // what is read from the device's buffer.
        const HRESULT result = m_device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), buffer.data(), &count, 0);
        std::vector<std::pair<DWORD, DWORD>> records;
        // Runs whatever the result was, so a test that expects a failure with no records also
        // checks that count came back as 0.
        for (DWORD i = 0; i < count; ++i)
            records.emplace_back(buffer[i].dwOfs, buffer[i].dwData);
        return {result, records};
    }

private:
    IDirectInputDevice8W* m_device = nullptr;
    HRESULT m_result = DI_OK;
};

class DirectInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The headless backend is chosen before any device exists, so the tests need no real
        // window.
        setWindowBackend(eWindowBackend::Headless);
        InputFeed::reset();
    }
    void TearDown() override { InputFeed::reset(); }
};

using tRecords = std::vector<std::pair<DWORD, DWORD>>;

TEST_F(DirectInput, KeyboardKeepsRecordsOnlyWhileAcquiredInTheOrderTheyCame)
{
    cDevice keyboard(GUID_SysKeyboard, c_dfDIKeyboard);
    InputFeed::key(DIK_ESCAPE, true); // not acquired yet: lost
    EXPECT_EQ(keyboard.read().first, DIERR_NOTACQUIRED);

    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    InputFeed::key(DIK_SPACE, true);
    InputFeed::key(DIK_SPACE, false);
    InputFeed::key(DIK_RETURN, true);
    // Offsets in the keyboard format are key codes: Space is 57 and Return is 28. Data 0x80 means
    // pressed and 0 released. A limit of 2 takes the two oldest records and leaves Return for the
    // next read.
    EXPECT_EQ(keyboard.read(2), std::make_pair(DI_OK, tRecords{{57, 0x80}, {57, 0}}));
    EXPECT_EQ(keyboard.read(), std::make_pair(DI_OK, tRecords{{28, 0x80}}));
    EXPECT_EQ(keyboard.read(), std::make_pair(DI_OK, tRecords{}));

    // The snapshot shows which keys are down now, even though their records have already been
    // read.
    BYTE keys[256]{};
    ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
    EXPECT_EQ(keys[DIK_RETURN], 0x80);
    EXPECT_EQ(keys[DIK_SPACE], 0);

    InputFeed::key(DIK_RETURN, false);
    ASSERT_EQ(keyboard->Unacquire(), DI_OK); // drops what was not read
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard.read(), std::make_pair(DI_OK, tRecords{}));
}

TEST_F(DirectInput, AFullBufferKeepsTheOldestRecordsAndReportsTheOverflowOnce)
{
    cDevice keyboard(GUID_SysKeyboard, c_dfDIKeyboard, 2);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    // Three presses meet a buffer for two: codes 2 and 3 are kept, 4 is lost.
    for (DWORD code = 2; code <= 4; ++code)
        InputFeed::key(code, true);
    EXPECT_EQ(keyboard.read(), std::make_pair(DI_BUFFEROVERFLOW, tRecords{{2, 0x80}, {3, 0x80}}));
    EXPECT_EQ(keyboard.read(), std::make_pair(DI_OK, tRecords{}));
}

TEST_F(DirectInput, MouseButtonsAreRecordsAndMotionAddsUpUntilTheStateIsRead)
{
    cDevice mouse(GUID_SysMouse, c_dfDIMouse2);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    InputFeed::mouseMotion(3, -2);
    InputFeed::mouseMotion(4, 0);
    InputFeed::mouseWheel(-WHEEL_DELTA);
    InputFeed::mouseButton(1, true);

    const auto [result, records] = mouse.read();
    EXPECT_EQ(result, DI_OK);
    // Guards back(), which needs a record. Only the last one is compared, so the test does not
    // depend on what the motion and the wheel recorded before it.
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back(), std::make_pair(DIMOFS_BUTTON0 + 1, DWORD{0x80}));

    DIMOUSESTATE2 state;
    ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
    // The two motions add up: 3 + 4 = 7 across and -2 + 0 = -2 down.
    EXPECT_EQ(state.lX, 7);
    EXPECT_EQ(state.lY, -2);
    EXPECT_EQ(state.lZ, -WHEEL_DELTA);
    EXPECT_EQ(state.rgbButtons[1], 0x80);
    ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
    EXPECT_EQ(state.lX, 0); // relative: nothing moved since
    // The size must match the data format set on the device, here that of DIMOUSESTATE2.
    EXPECT_EQ(mouse->GetDeviceState(sizeof(DIJOYSTATE), &state), DIERR_INVALIDPARAM);
}

TEST_F(DirectInput, TheJoystickExistsOnlyWhenAttachedAndReportsOverItsRange)
{
    // Nothing is attached after the reset, so the temporary device exists only to give its
    // creation result.
    EXPECT_EQ(cDevice(GUID_Joystick, c_dfDIJoystick).createResult(), DIERR_DEVICENOTREG);

    InputFeed::attachJoystick(true);
    cDevice joystick(GUID_Joystick, c_dfDIJoystick);
    DIPROPRANGE range;
    // The range is one wider at the top than the values fed in, so the highest input, 32767, must
    // be stretched to 32768 while -32768 stays as it is.
    range.lMin = -32768;
    range.lMax = 32768;
    ASSERT_EQ(joystick->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    ASSERT_EQ(joystick->Acquire(), DI_OK);
    InputFeed::joystickAxis(0, -32768);
    InputFeed::joystickAxis(1, 32767);
    InputFeed::joystickHat(1, 9000);
    InputFeed::joystickButton(3, true);
    EXPECT_EQ(joystick.read().second.back(), std::make_pair(DIJOFS_BUTTON0 + 3, DWORD{0x80}));

    DIJOYSTATE state;
    ASSERT_EQ(joystick->GetDeviceState(sizeof(state), &state), DI_OK);
    EXPECT_EQ(state.lX, -32768);
    EXPECT_EQ(state.lY, 32768);
    // The third axis was never moved and rests at the middle of the range.
    EXPECT_EQ(state.lZ, 0);
    // The first hat was not touched, and all bits set means centred. The second gives its
    // direction in hundredths of a degree, so 9000 is 90 degrees.
    EXPECT_EQ(state.rgdwPOV[0], 0xFFFFFFFFu);
    EXPECT_EQ(state.rgdwPOV[1], 9000u);

    // Unplugged: the loss is reported once, then the device waits to be acquired, which fails.
    InputFeed::attachJoystick(false);
    EXPECT_EQ(joystick.read().first, DIERR_INPUTLOST);
    EXPECT_EQ(joystick.read().first, DIERR_NOTACQUIRED);
    EXPECT_EQ(joystick->Acquire(), DIERR_DEVICENOTREG);
}

TEST_F(DirectInput, AnInjectedResultAnswersOneReadAndMovesNothing)
{
    cDevice keyboard(GUID_SysKeyboard, c_dfDIKeyboard);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    InputFeed::key(DIK_ESCAPE, true);
    InputFeed::injectResult(eDevice::Keyboard, false, E_FAIL);
    // The injected failure returns no records and uses none up: the Escape press is still there
    // for the next read.
    EXPECT_EQ(keyboard.read(), std::make_pair(E_FAIL, tRecords{}));
    EXPECT_EQ(keyboard.read(), std::make_pair(DI_OK, tRecords{{1, 0x80}}));

    // Lost input also takes the device away, with its records.
    InputFeed::key(DIK_ESCAPE, false);
    // The release of Escape is waiting unread at this point. The empty read after the new Acquire
    // shows that it went with the device.
    InputFeed::injectResult(eDevice::Keyboard, false, DIERR_INPUTLOST);
    EXPECT_EQ(keyboard.read().first, DIERR_INPUTLOST);
    EXPECT_EQ(keyboard.read().first, DIERR_NOTACQUIRED);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard.read(), std::make_pair(DI_OK, tRecords{}));
}

TEST_F(DirectInput, DevicesRefuseWrongFormatsLevelsAndProperties)
{
    cDevice mouse(GUID_SysMouse, c_dfDIMouse2);
    EXPECT_EQ(mouse->SetDataFormat(&c_dfDIKeyboard), DIERR_INVALIDPARAM);
    // Exclusive and nonexclusive rule each other out, so a level must name just one.
    EXPECT_EQ(mouse->SetCooperativeLevel(nullptr, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
              DIERR_INVALIDPARAM);
    DIPROPRANGE range;
    EXPECT_EQ(mouse->SetProperty(DIPROP_RANGE, &range.diph), DIERR_INVALIDPARAM);
    DWORD count = 1;
    DIDEVICEOBJECTDATA record;
    // The record size must be that of DIDEVICEOBJECTDATA, which is larger than 16. The mouse was
    // never acquired either, so the size has to be checked before that.
    EXPECT_EQ(mouse->GetDeviceData(16, &record, &count, 0), DIERR_INVALIDPARAM);
}
} // namespace
