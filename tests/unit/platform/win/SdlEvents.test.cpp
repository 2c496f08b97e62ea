#include "platform/win/detail/SdlAccess.h"

#include "tests/unit/platform/win/RecordingWindow.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// Mesa, which SDL loads for the windows' OpenGL, leaks on its own and is unloaded before the leak check,
// so its frames cannot be named: leaks allocated under SDL are not this layer's.
// The full stack is needed to see SDL in it: the fast unwinder stops in the unnamed Mesa frames.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2-2.0.so";
}
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

// SDL's events pushed on the offscreen driver (no display needed) and the messages they become.
namespace
{
using namespace Platform;
using TestSupport::receivedMessages;
using TestSupport::sReceived;

class SdlEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Headless::reset();
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1); // a real display would add its own focus events
        ASSERT_TRUE(setWindowBackend(eWindowBackend::Sdl));
        if (!detail::initSdlVideo())
            GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
        WNDCLASSEX windowClass;
        windowClass.lpfnWndProc = &TestSupport::recordingProcedure;
        windowClass.hIcon = LoadIcon(nullptr, 101);
        windowClass.lpszClassName = L"tarsino_sdl_test";
        ASSERT_NE(RegisterClassEx(&windowClass), 0);
        RECT outer{40, 30, 360, 270};
        AdjustWindowRect(&outer, WS_CAPTION, false);
        m_window =
            CreateWindowEx(0, windowClass.lpszClassName, L"Sunstones \u2600", WS_CAPTION, outer.left, outer.top,
                           outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, nullptr, nullptr);
        if (!m_window)
            GTEST_SKIP() << "no SDL window: " << SDL_GetError();
        ASSERT_NE(detail::getSdlWindow(m_window), nullptr);
        m_id = SDL_GetWindowID(detail::getSdlWindow(m_window));
        TestSupport::messageReaction() = [](const sReceived&) { return LRESULT{0}; }; // record only
        ShowWindow(m_window, SW_SHOW);
        TestSupport::dispatchAll();
        receivedMessages().clear();
    }

    void TearDown() override
    {
        TestSupport::messageReaction() = nullptr;
        Headless::reset();
        setWindowBackend(eWindowBackend::Headless);
    }

    std::vector<sReceived> messagesOf(SDL_Event _event)
    {
        receivedMessages().clear();
        EXPECT_EQ(SDL_PushEvent(&_event), 1);
        TestSupport::dispatchAll();
        return receivedMessages();
    }

    SDL_Event keyDown(SDL_Keycode _key, Uint16 _modifiers, bool _repeat = false) const
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = m_id;
        event.key.state = SDL_PRESSED;
        event.key.repeat = _repeat ? 1 : 0;
        event.key.keysym.sym = _key;
        event.key.keysym.mod = _modifiers;
        return event;
    }

    SDL_Event windowEvent(Uint8 _what) const
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = m_id;
        event.window.event = _what;
        return event;
    }

    HWND m_window = nullptr;
    Uint32 m_id = 0;
};

TEST_F(SdlEvents, KeysBecomeKeyDownsWithVirtualKeysAndSystemKeyDownsWhileAltIsHeld)
{
    struct sCase
    {
        SDL_Keycode key;
        Uint16 modifiers;
        UINT message;
        WPARAM code;
    };
    const sCase cases[] = {
        {SDLK_a, KMOD_NONE, WM_KEYDOWN, 'A'},
        {SDLK_a, KMOD_LSHIFT, WM_KEYDOWN, 'A'},
        {SDLK_7, KMOD_NONE, WM_KEYDOWN, '7'},
        {SDLK_ESCAPE, KMOD_NONE, WM_KEYDOWN, VK_ESCAPE},
        {SDLK_LEFT, KMOD_NONE, WM_KEYDOWN, VK_LEFT},
        {SDLK_F12, KMOD_NONE, WM_KEYDOWN, VK_F12},
        {SDLK_RETURN, KMOD_LALT, WM_SYSKEYDOWN, VK_RETURN},
        {SDLK_KP_ENTER, KMOD_RALT, WM_SYSKEYDOWN, VK_RETURN},
        {SDLK_LALT, KMOD_NONE, WM_SYSKEYDOWN, VK_MENU},
    };
    for (const sCase& test : cases)
    {
        const auto got = messagesOf(keyDown(test.key, test.modifiers));
        // Return, Tab, Backspace and Escape are translated into a character as well.
        ASSERT_FALSE(got.empty()) << test.key;
        EXPECT_EQ(got.front(), (sReceived{m_window, test.message, test.code, 1})) << test.key;
    }
    EXPECT_TRUE(messagesOf(keyDown(SDLK_CAPSLOCK, KMOD_NONE)).empty());

    const auto repeated = messagesOf(keyDown(SDLK_b, KMOD_NONE, true));
    ASSERT_EQ(repeated.size(), 1u);
    EXPECT_EQ(repeated[0].lParam, 1 | (LPARAM{1} << 30));
}

TEST_F(SdlEvents, ReturnAndBackspaceAlsoGiveTheirControlCharacters)
{
    const std::vector<sReceived> expected{{m_window, WM_KEYDOWN, VK_BACK, 1}, {m_window, WM_CHAR, 8, 1}};
    EXPECT_EQ(messagesOf(keyDown(SDLK_BACKSPACE, KMOD_NONE)), expected);
}

TEST_F(SdlEvents, TextBecomesOneCharacterMessagePerUtf16Unit)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = m_id;
    SDL_strlcpy(event.text.text, "a\xC3\xA9\xF0\x9F\x98\x80", sizeof(event.text.text)); // a, é, 😀
    std::vector<WPARAM> units;
    for (const sReceived& received : messagesOf(event))
    {
        EXPECT_EQ(received.message, WM_CHAR);
        units.push_back(received.wParam);
    }
    EXPECT_EQ(units, (std::vector<WPARAM>{'a', 0xE9, 0xD83D, 0xDE00}));
}

TEST_F(SdlEvents, WheelNotchesBecome120InTheSignedHighWord)
{
    struct sCase
    {
        Sint32 y;
        Uint32 direction;
        int delta;
    };
    const sCase cases[] = {{1, SDL_MOUSEWHEEL_NORMAL, 120},
                           {-1, SDL_MOUSEWHEEL_NORMAL, -120},
                           {3, SDL_MOUSEWHEEL_NORMAL, 360},
                           {1, SDL_MOUSEWHEEL_FLIPPED, -120}};
    for (const sCase& test : cases)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = m_id;
        event.wheel.y = test.y;
        event.wheel.direction = test.direction;
        const auto got = messagesOf(event);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].message, WM_MOUSEWHEEL);
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(got[0].wParam), test.delta) << test.y;
        EXPECT_EQ(LOWORD(got[0].wParam), 0);
    }
}

TEST_F(SdlEvents, MotionAsksForTheCursorAndReportsTheClientPosition)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = m_id;
    event.motion.x = 25;
    event.motion.y = 17;
    const std::vector<sReceived> expected{{m_window, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_window), 0},
                                          {m_window, WM_MOUSEMOVE, 0, MAKELPARAM(25, 17)}};
    EXPECT_EQ(messagesOf(event), expected);
}

// The offscreen driver has no pointer of its own and never gives a window the mouse focus: a cursor the
// program places over its window must still read back where it was put, in screen pixels.
TEST_F(SdlEvents, TheCursorPlacedOverTheWindowReadsBackWhereItWasPut)
{
    for (const POINT at : {POINT{100, 80}, POINT{41, 31}, POINT{359, 269}})
    {
        ASSERT_TRUE(SetCursorPos(at.x, at.y));
        POINT got{};
        ASSERT_TRUE(GetCursorPos(&got));
        EXPECT_EQ(got.x, at.x);
        EXPECT_EQ(got.y, at.y);
    }
}

TEST_F(SdlEvents, WindowEventsBecomeTheSystemMessages)
{
    const std::vector<sReceived> close{{m_window, WM_CLOSE, 0, 0}};
    EXPECT_EQ(messagesOf(windowEvent(SDL_WINDOWEVENT_CLOSE)), close);
    // What SDL makes of SIGINT and SIGTERM: the system ends the program, so no close request asks first.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    receivedMessages().clear();
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_TRUE(TestSupport::dispatchAll());
    EXPECT_TRUE(receivedMessages().empty());

    // The focus may or may not have come with showing the window, depending on the driver.
    messagesOf(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    const std::vector<sReceived> lost{{m_window, WM_ACTIVATE, WA_INACTIVE, 0}, {m_window, WM_ACTIVATEAPP, 0, 0}};
    EXPECT_EQ(messagesOf(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), lost);
    EXPECT_TRUE(messagesOf(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)).empty());

    const std::vector<sReceived> minimised{{m_window, WM_SYSCOMMAND, SC_MINIMIZE, 0}};
    EXPECT_EQ(messagesOf(windowEvent(SDL_WINDOWEVENT_MINIMIZED)), minimised);
    EXPECT_TRUE(IsIconic(m_window));
    const std::vector<sReceived> gained{{m_window, WM_ACTIVATEAPP, 1, 0},
                                        {m_window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0}};
    EXPECT_EQ(messagesOf(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), gained);
    const std::vector<sReceived> restored{{m_window, WM_SYSCOMMAND, SC_RESTORE, 0}};
    EXPECT_EQ(messagesOf(windowEvent(SDL_WINDOWEVENT_RESTORED)), restored);
    EXPECT_FALSE(IsIconic(m_window));
}

TEST_F(SdlEvents, TheWindowFollowsItsPlacementAndObserversSeeEveryEvent)
{
    RECT client;
    GetClientRect(m_window, &client);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);

    SDL_Event moved = windowEvent(SDL_WINDOWEVENT_MOVED);
    moved.window.data1 = 200;
    moved.window.data2 = 100;
    int seen = 0;
    const auto observer = [](const SDL_Event& _event, void* _seen)
    {
        if (_event.type == SDL_WINDOWEVENT && _event.window.event == SDL_WINDOWEVENT_MOVED)
            ++*static_cast<int*>(_seen);
    };
    detail::addSdlEventObserver(observer, &seen);
    messagesOf(moved);
    detail::removeSdlEventObserver(observer, &seen);
    messagesOf(moved);
    EXPECT_EQ(seen, 1);

    POINT origin{};
    ClientToScreen(m_window, &origin);
    EXPECT_EQ(origin.x, 200);
    EXPECT_EQ(origin.y, 100);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
}

volatile sig_atomic_t s_quitSeen = 0;

TEST(QuitSignals, AFrameThatNeverEndsStillLetsTheSignalEndTheProgram)
{
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        signal(SIGTERM, [](int) { s_quitSeen = 1; }); // stands in for SDL's handler, which posts the quit
        detail::watchQuitSignals(1);
        raise(SIGTERM);
        if (!s_quitSeen)
            _exit(3);
        for (int i = 0; i < 300; ++i) // a frame that never gets back to the message queue
            usleep(100000);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1); // ended by the grace time, after SDL's handler ran
}

TEST(QuitSignals, OnceTheLoopReadsTheQuitTheProgramEndsInItsOwnTime)
{
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        signal(SIGTERM, [](int) { s_quitSeen = 1; });
        detail::watchQuitSignals(1);
        raise(SIGTERM);
        if (!s_quitSeen)
            _exit(3);
        detail::quitReached();
        // A shut-down slower than the grace time: the alarm, had it stayed set, ends it after one second.
        timespec slow{2, 0};
        while (nanosleep(&slow, &slow) != 0)
        {
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
// A window on a display that cannot be opened is refused with the reason, never made on a driver that shows
// nothing; only a driver named on purpose goes elsewhere. Each case starts SDL afresh in a process of its own.
TEST(SdlDisplayDeathTest, AWindowNeedsADisplayThatOpensUnlessADriverIsNamed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct sCase
    {
        const char* what;
        const char* display;
        const char* driver;
        int code;
        const char* said;
    };
    const sCase cases[] = {
        {"no display named", nullptr, nullptr, 1,
         "the display could not be opened \\(DISPLAY not set, WAYLAND_DISPLAY not set\\): x11 not available; "
         "wayland not available"},
        {"a display with no server", ":4321", nullptr, 1,
         "the display could not be opened \\(DISPLAY \":4321\", WAYLAND_DISPLAY not set\\)"},
        {"a driver that does not exist, named", ":4321", "nosuch", 1,
         "the display could not be opened \\(SDL_VIDEODRIVER \"nosuch\"\\)"},
        {"the offscreen driver, named", nullptr, "offscreen", 0, "window made"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                c.display ? ::setenv("DISPLAY", c.display, 1) : ::unsetenv("DISPLAY");
                c.driver ? ::setenv("SDL_VIDEODRIVER", c.driver, 1) : ::unsetenv("SDL_VIDEODRIVER");
                ::unsetenv("WAYLAND_DISPLAY");
                Headless::reset();
                setWindowBackend(eWindowBackend::Sdl);
                WNDCLASSEX windowClass;
                windowClass.lpfnWndProc = &TestSupport::recordingProcedure;
                windowClass.lpszClassName = L"tarsino_display_test";
                RegisterClassEx(&windowClass);
                const HWND window = CreateWindowEx(0, windowClass.lpszClassName, L"Sunstones", WS_CAPTION, 0, 0, 320,
                                                   240, nullptr, nullptr, nullptr, nullptr);
                const std::string error = getDisplayError();
                std::fprintf(stderr, "%s\n", window ? "window made" : error.c_str());
                std::exit(window && error.empty() ? 0 : 1);
            },
            testing::ExitedWithCode(c.code), c.said);
    }
}
} // namespace
