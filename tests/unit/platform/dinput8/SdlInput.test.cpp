/*
 * Checks the SDL side of the DirectInput layer in two ways. Two tests call the plain lookups for
 * key and hat positions, and the third pushes hand-made SDL events through detail::feedSdlEvent
 * and reads them back from a keyboard and a mouse device. That path runs through InputFeed, whose
 * state is shared, so the test resets it before and after. The devices must be buffered, formatted
 * and acquired before the events are fed.
 */
#include "platform/dinput8/sdl/SdlInput.h"

#include "platform/dinput8/InputFeed.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

namespace
{
using namespace Platform;

TEST(SdlInput, KeyPositionsBecomeTheScanCodesTheProgramNames)
{
    // Extended keys carry the plain key's code plus 128: Return is 28 and keypad Enter 156. A key
    // without a code must give 0.
    const std::pair<SDL_Scancode, DWORD> cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},   {SDL_SCANCODE_RETURN, 28},    {SDL_SCANCODE_SPACE, 57},
        {SDL_SCANCODE_LALT, 56},    {SDL_SCANCODE_RALT, 184},     {SDL_SCANCODE_PRINTSCREEN, 183},
        {SDL_SCANCODE_L, 38},       {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_F12, 88},
        {SDL_SCANCODE_DELETE, 211}, {SDL_SCANCODE_UNKNOWN, 0},    {SDL_SCANCODE_F24, 0},
    };
    for (const auto& [scancode, code] : cases)
    {
        SCOPED_TRACE(SDL_GetScancodeName(scancode));
        EXPECT_EQ(detail::scanCodeOf(scancode), code);
    }
}

TEST(SdlInput, HatPositionsBecomeDirectionsInHundredthsOfADegree)
{
    EXPECT_EQ(detail::hatDirectionOf(SDL_HAT_UP), 0u);
    EXPECT_EQ(detail::hatDirectionOf(SDL_HAT_RIGHTDOWN), 13500u);
    EXPECT_EQ(detail::hatDirectionOf(SDL_HAT_LEFT), 27000u);
    // Centred cannot be 0, because 0 already means up.
    EXPECT_EQ(detail::hatDirectionOf(SDL_HAT_CENTERED), 0xFFFFFFFFu);
}

TEST(SdlInput, EventsFeedTheDevicesButKeyRepeatsDoNot)
{
    setWindowBackend(eWindowBackend::Headless);
    InputFeed::reset();
    IDirectInput8W* input = nullptr;
    ASSERT_EQ(
        DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8W, reinterpret_cast<void**>(&input), nullptr),
        DI_OK);
    IDirectInputDevice8W* keyboard = nullptr;
    IDirectInputDevice8W* mouse = nullptr;
    ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
    ASSERT_EQ(input->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
    input->Release();
    DIPROPDWORD size;
    // DirectInput keeps no event records by default, and the buffer size must be set before
    // Acquire.
    size.dwData = 16;
    for (IDirectInputDevice8W* device : {keyboard, mouse})
        ASSERT_EQ(device->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DI_OK);
    ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    ASSERT_EQ(mouse->SetDataFormat(&c_dfDIMouse2), DI_OK);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    ASSERT_EQ(mouse->Acquire(), DI_OK);

    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    detail::feedSdlEvent(event);
    event.key.repeat = 1;
    detail::feedSdlEvent(event);
    // SDL_Event is a union, so it is cleared to keep key fields out of the mouse event.
    event = SDL_Event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    detail::feedSdlEvent(event);
    event = SDL_Event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = 2;
    // Flipped reverses the sign: 2 notches become -2 x 120 = -240 in lZ.
    event.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    detail::feedSdlEvent(event);

    DIDEVICEOBJECTDATA records[16];
    DWORD count = 16;
    ASSERT_EQ(keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &count, 0), DI_OK);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(records[0].dwOfs, DIK_ESCAPE);
    // GetDeviceData overwrote count with the number of records read, so the capacity is set again.
    count = 16;
    ASSERT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &count, 0), DI_OK);
    ASSERT_GE(count, 1u);
    EXPECT_EQ(records[0].dwOfs, DIMOFS_BUTTON0 + 1);
    DIMOUSESTATE2 state;
    ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
    EXPECT_EQ(state.lZ, -2 * WHEEL_DELTA);

    keyboard->Release();
    mouse->Release();
    InputFeed::reset();
}
} // namespace
