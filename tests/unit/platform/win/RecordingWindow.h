/*
 * Gives tests a window and a record of what its procedure was called with. dispatchAll takes
 * messages from the queue and dispatches them to recordingProcedure, which stores each one before
 * working out a result. The record and the reaction are statics shared by the whole test program
 * and outlive a single test, so a fixture must clear both before it relies on them, as
 * cRecordingWindowTest does in SetUp.
 */
#pragma once
#include "platform/win/Window.h"
#include "platform/win/headless/Headless.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A headless window whose procedure records every message it gets and then hands it to DefWindowProc,
// unless a test installs its own reaction.
namespace TestSupport
{
struct sReceived
{
    Platform::HWND hwnd;
    Platform::UINT message;
    Platform::WPARAM wParam;
    Platform::LPARAM lParam;

    // Compares all four members, the window included, so that whole vectors can be checked with
    // EXPECT_EQ.
    bool operator==(const sReceived&) const = default;
};

inline std::vector<sReceived>& receivedMessages()
{
    static std::vector<sReceived> received;
    return received;
}

inline std::function<Platform::LRESULT(const sReceived&)>& messageReaction()
{
    // While this is empty the procedure falls back to DefWindowProc; assigning nullptr brings that
    // back.
    static std::function<Platform::LRESULT(const sReceived&)> reaction;
    return reaction;
}

inline Platform::LRESULT recordingProcedure(Platform::HWND _hwnd, Platform::UINT _message, Platform::WPARAM _wParam,
                                            Platform::LPARAM _lParam)
{
    // The reaction gets this local copy and not the stored element, because a message sent from
    // inside it grows the vector and may move its elements.
    const sReceived received{_hwnd, _message, _wParam, _lParam};
    receivedMessages().push_back(received);
    if (messageReaction())
        return messageReaction()(received);
    return Platform::DefWindowProc(_hwnd, _message, _wParam, _lParam);
}

/// Runs the loop body of the engine until the queue is empty; true when WM_QUIT came.
inline bool dispatchAll()
{
    Platform::MSG msg;
    while (Platform::PeekMessage(&msg, nullptr, 0, 0, Platform::PM_REMOVE))
    {
        // Returns without dispatching the quit; messages recorded up to then stay in the list.
        if (msg.message == Platform::WM_QUIT)
            return true;
        // Translation comes before dispatch, but the character it adds waits in the queue for the
        // next turn, so the procedure sees the key first. The loop also takes messages posted by
        // the procedure, so a reaction that posts on every message would keep it from ending.
        Platform::TranslateMessage(&msg);
        Platform::DispatchMessage(&msg);
    }
    return false;
}

class cRecordingWindowTest : public ::testing::Test
{
protected:
    static constexpr const wchar_t* ClassName = L"tarsino_test.exe";

    void SetUp() override
    {
        Platform::Headless::reset();
        ASSERT_TRUE(Platform::setWindowBackend(Platform::eWindowBackend::Headless));
        receivedMessages().clear();
        messageReaction() = nullptr;
        Platform::WNDCLASSEX windowClass;
        windowClass.style = Platform::CS_CLASSDC;
        windowClass.lpfnWndProc = &recordingProcedure;
        windowClass.hInstance = Platform::GetModuleHandle(nullptr);
        windowClass.hIcon = Platform::LoadIcon(windowClass.hInstance, 101);
        windowClass.hCursor = Platform::LoadCursor(nullptr, Platform::IDC_ARROW);
        windowClass.lpszClassName = ClassName;
        ASSERT_NE(Platform::RegisterClassEx(&windowClass), 0);
        m_window = Platform::CreateWindowEx(0, ClassName, L"Sunstones", Style, Platform::CW_USEDEFAULT,
                                            Platform::CW_USEDEFAULT, Platform::CW_USEDEFAULT, Platform::CW_USEDEFAULT,
                                            nullptr, nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(m_window, nullptr);
    }

    void TearDown() override
    {
        // A reaction may capture the fixture or a test's locals, so it is dropped before they go
        // out of reach.
        messageReaction() = nullptr;
        Platform::Headless::reset();
    }

    /// Shows the window, lets it take the focus and forgets the messages that came of it.
    void showAndSettle()
    {
        Platform::ShowWindow(m_window, Platform::SW_SHOW);
        dispatchAll();
        receivedMessages().clear();
    }

    static constexpr Platform::DWORD Style =
        Platform::WS_CAPTION | Platform::WS_SYSMENU | Platform::WS_MINIMIZEBOX | Platform::WS_MAXIMIZEBOX;
    Platform::HWND m_window = nullptr;
};
} // namespace TestSupport
