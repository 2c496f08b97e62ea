/*
 * Checks the window calls of the platform layer against the headless backend: class registration,
 * geometry, styles, desktop metrics, cursor and icon. The fixture supplies a registered class and
 * one hidden window, m_window, which the tests change through the Windows-style calls. Results are
 * read back through the same calls or through the Headless functions, which show state such as
 * full screen that the calls do not return.
 */
#include "platform/win/Window.h"

#include "tests/unit/platform/win/RecordingWindow.h"

#include <cerrno>

namespace Platform
{
// GoogleTest finds this by argument-dependent lookup, so it has to be in namespace Platform; in
// the unnamed namespace a failed comparison would not print the four edges.
void PrintTo(const RECT& _r, std::ostream* _out)
{
    *_out << '(' << _r.left << ", " << _r.top << ", " << _r.right << ", " << _r.bottom << ')';
}
} // namespace Platform

namespace
{
using namespace Platform;

class Window : public TestSupport::cRecordingWindowTest
{
};

TEST_F(Window, ClassesAreUniqueAndStayWhileTheirWindowsLive)
{
    WNDCLASSEX again;
    again.lpfnWndProc = &TestSupport::recordingProcedure;
    again.lpszClassName = ClassName;
    // The fixture has registered this name already, so a second registration gives 0, as an empty
    // name does below.
    EXPECT_EQ(RegisterClassEx(&again), 0);
    again.lpszClassName = L"";
    EXPECT_EQ(RegisterClassEx(&again), 0);

    // A class cannot go while one of its windows lives. The order below depends on this: the
    // window is destroyed first, then the class goes, and after that neither can be removed again
    // nor a new window made.
    EXPECT_FALSE(UnregisterClass(ClassName, nullptr));
    EXPECT_EQ(FindWindow(ClassName, nullptr), m_window);
    EXPECT_EQ(FindWindow(ClassName, L"Other title"), nullptr);
    EXPECT_TRUE(DestroyWindow(m_window));
    EXPECT_FALSE(DestroyWindow(m_window));
    EXPECT_TRUE(UnregisterClass(ClassName, nullptr));
    EXPECT_FALSE(UnregisterClass(ClassName, nullptr));
    EXPECT_EQ(CreateWindowEx(0, ClassName, L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(Window, BackendIsChosenOnlyBeforeAnyWindowExists)
{
    // The fixture's window exists, so the change is refused and the backend stays as it was. After
    // the reset both choices are accepted, and the headless one comes last so that it is the one
    // left selected.
    EXPECT_FALSE(setWindowBackend(eWindowBackend::Sdl));
    EXPECT_EQ(getWindowBackend(), eWindowBackend::Headless);
    Headless::reset();
    EXPECT_TRUE(setWindowBackend(eWindowBackend::Sdl));
    EXPECT_TRUE(setWindowBackend(eWindowBackend::Headless));
}

TEST_F(Window, ANewWindowIsHiddenCentredOnTheWorkAreaAndWearsTheClassIcon)
{
    Headless::sWindowState state;
    ASSERT_TRUE(Headless::getWindowState(m_window, state));
    EXPECT_FALSE(state.visible);
    EXPECT_TRUE(state.has_icon);
    RECT client;
    ASSERT_TRUE(GetClientRect(m_window, &client));
    EXPECT_EQ(client, (RECT{0, 0, 640, 480}));
    POINT origin;
    ASSERT_TRUE(ClientToScreen(m_window, &origin));
    // The window is centred on the work area, which is 984 high and not the full 1024 of the
    // screen: x is 320 and y is 252.
    EXPECT_EQ(origin.x, (1280 - 640) / 2);
    EXPECT_EQ(origin.y, (984 - 480) / 2);
}

TEST_F(Window, OuterAndClientRectanglesAgreeWithAdjustWindowRect)
{
    // This is the wanted client area, 800 by 600 at (100, 50). The call grows it outwards by the
    // frame, so the client area comes out exact when the window is placed by the grown rectangle
    // below.
    RECT outer{100, 50, 900, 650};
    ASSERT_TRUE(AdjustWindowRect(&outer, Style, false));
    EXPECT_LT(outer.left, 100);
    EXPECT_LT(outer.top, 50);
    EXPECT_GT(outer.right, 900);
    EXPECT_GT(outer.bottom, 650);
    // Style 0 has no frame, so nothing is added.
    RECT bare{100, 50, 900, 650};
    AdjustWindowRect(&bare, 0, false);
    EXPECT_EQ(bare, (RECT{100, 50, 900, 650}));

    ASSERT_TRUE(SetWindowPos(m_window, HWND_NOTOPMOST, outer.left, outer.top, outer.right - outer.left,
                             outer.bottom - outer.top, SWP_SHOWWINDOW | SWP_NOACTIVATE));
    RECT window;
    GetWindowRect(m_window, &window);
    EXPECT_EQ(window, outer);
    RECT client;
    GetClientRect(m_window, &client);
    EXPECT_EQ(client, (RECT{0, 0, 800, 600}));
    WINDOWINFO info;
    ASSERT_TRUE(GetWindowInfo(m_window, &info));
    EXPECT_EQ(info.rcWindow, outer);
    EXPECT_EQ(info.rcClient, (RECT{100, 50, 900, 650}));
    EXPECT_EQ(info.dwStyle, Style);

    // The client area starts at (100, 50), so screen point (130, 70) is (30, 20) inside it, and
    // the way back gives 130 again.
    POINT point{130, 70};
    ASSERT_TRUE(ScreenToClient(m_window, &point));
    EXPECT_EQ(point.x, 30);
    EXPECT_EQ(point.y, 20);
    ASSERT_TRUE(ClientToScreen(m_window, &point));
    EXPECT_EQ(point.x, 130);

    Headless::sWindowState state;
    Headless::getWindowState(m_window, state);
    EXPECT_TRUE(state.visible);
    EXPECT_FALSE(state.active); // SWP_NOACTIVATE
}

TEST_F(Window, ABorderlessTopmostWindowOverTheWholeScreenIsFullScreenUntilItGetsItsFrameBack)
{
    const LONG savedStyle = GetWindowLong(m_window, GWL_STYLE);
    EXPECT_EQ(savedStyle, static_cast<LONG>(Style));

    // SetWindowLong returns the previous style, which is also what has to be kept for giving the
    // frame back.
    EXPECT_EQ(SetWindowLong(m_window, GWL_STYLE, 0), savedStyle);
    SetWindowPos(m_window, HWND_TOPMOST, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                 SWP_NOREDRAW | SWP_NOACTIVATE);
    Headless::sWindowState state;
    Headless::getWindowState(m_window, state);
    EXPECT_TRUE(state.fullscreen);
    EXPECT_TRUE(state.topmost);
    RECT client;
    GetClientRect(m_window, &client);
    EXPECT_EQ(client, (RECT{0, 0, 1280, 1024}));

    // Giving the frame back keeps the outer rectangle; the client area shrinks inside it.
    SetWindowLong(m_window, GWL_STYLE, savedStyle);
    Headless::getWindowState(m_window, state);
    EXPECT_FALSE(state.fullscreen);
    RECT outer;
    GetWindowRect(m_window, &outer);
    EXPECT_EQ(outer, (RECT{0, 0, 1280, 1024}));

    // HWND_NOTOPMOST is needed to end the topmost state; the style change above does not touch it
    // in this test.
    SetWindowPos(m_window, HWND_NOTOPMOST, 10, 10, 300, 200, SWP_NOACTIVATE);
    Headless::getWindowState(m_window, state);
    EXPECT_FALSE(state.topmost);
}

TEST_F(Window, TheDesktopOfTheHeadlessBackendIsWhatTheTestSets)
{
    Headless::setScreenSize(1920, 1080);
    Headless::setWorkArea(RECT{0, 32, 1920, 1080});
    Headless::setCursorPos(700, 400);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    RECT work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work, (RECT{0, 32, 1920, 1080}));
    POINT cursor;
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, 700);
    EXPECT_EQ(cursor.y, 400);
    // Only the work area query is expected to work; the neighbouring action number is refused.
    EXPECT_FALSE(SystemParametersInfo(SPI_GETWORKAREA + 1, 0, &work, 0));
}

TEST_F(Window, CursorShowsWhileAnArrowIsSetAndTheDisplayCountIsNotNegative)
{
    EXPECT_TRUE(Headless::isCursorVisible());
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    EXPECT_NE(arrow, nullptr);
    // SetCursor returns the cursor it replaces, so this also shows that the arrow was already set
    // at the start.
    EXPECT_EQ(SetCursor(nullptr), arrow);
    EXPECT_FALSE(Headless::isCursorVisible());
    EXPECT_EQ(SetCursor(arrow), nullptr);
    EXPECT_TRUE(Headless::isCursorVisible());

    // ShowCursor returns the new display count. It starts at 0, two hides take it to -2, and the
    // cursor is seen again only when two shows have brought it back to 0.
    EXPECT_EQ(ShowCursor(false), -1);
    EXPECT_FALSE(Headless::isCursorVisible());
    EXPECT_EQ(ShowCursor(false), -2);
    EXPECT_EQ(ShowCursor(true), -1);
    EXPECT_FALSE(Headless::isCursorVisible());
    EXPECT_EQ(ShowCursor(true), 0);
    EXPECT_TRUE(Headless::isCursorVisible());

    // A window procedure that lets WM_SETCURSOR through gets the class cursor back.
    SetCursor(nullptr);
    DefWindowProc(m_window, WM_SETCURSOR, 0, 0);
    EXPECT_TRUE(Headless::isCursorVisible());
}

TEST_F(Window, OnlyTheProgramIconExists)
{
    EXPECT_NE(LoadIcon(GetModuleHandle(nullptr), 101), nullptr);
    // Cleared first, so that a non-zero value below must come from the failed LoadIcon.
    errno = 0;
    EXPECT_EQ(LoadIcon(GetModuleHandle(nullptr), 102), nullptr);
    EXPECT_NE(errno, 0); // the engine reports the system's last-error text
    // The stock arrow belongs to the null module; asking the program's own module for it finds
    // nothing.
    EXPECT_EQ(LoadCursor(GetModuleHandle(nullptr), IDC_ARROW), nullptr);
    EXPECT_EQ(GetModuleHandle(L"other.dll"), nullptr);
}
} // namespace
