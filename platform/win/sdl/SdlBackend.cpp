#include "platform/win/sdl/SdlBackend.h"

#include "platform/win/detail/Resources.h"
#include "platform/win/detail/SdlAccess.h"
#include "platform/win/detail/Utf8.h"
#include "platform/win/detail/WindowSystem.h"
#include "platform/win/sdl/EventTranslation.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace Platform::detail
{
namespace
{
// The time a program has to end after SIGTERM or SIGINT: ending normally (settings saved, the window
// closed) takes far less, even under the sanitizers.
constexpr unsigned QUIT_GRACE_SECONDS = 10;

std::vector<std::pair<fSdlEventObserver, void*>>& observers()
{
    static std::vector<std::pair<fSdlEventObserver, void*>> list;
    return list;
}

LONG width(const RECT& _rect)
{
    return _rect.right - _rect.left;
}
LONG height(const RECT& _rect)
{
    return _rect.bottom - _rect.top;
}

// Set by Xlib when the connection to the X server breaks.
bool s_displayLost = false;

int onBrokenConnection(Display*)
{
    s_displayLost = true;
    return 0;
}

void onDisplayLost(Display*, void*)
{
    s_displayLost = true;
}

// Xlib's default for a failed request also calls exit(1). While the X server shuts down it frees our
// window before it closes the connection, so the next buffer swap fails first: the display is going,
// and the program ends in order as for a broken connection.
int onRequestFailed(Display* _display, XErrorEvent* _error)
{
    char text[128] = {};
    XGetErrorText(_display, _error->error_code, text, sizeof text);
    std::fprintf(stderr, "X request %d.%d failed: %s\n", _error->request_code, _error->minor_code, text);
    s_displayLost = true;
    return 0;
}

// Xlib's default on a broken connection calls exit(1) at once: nothing is saved, and SDL's shut-down at
// exit then waits on the dead connection for ever, spinning. Xlib's calls now fail instead, and the
// program learns of the loss and ends in order (isDisplayLost).
void watchDisplayConnection(SDL_Window* _window)
{
    static bool watching = false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (watching || !SDL_GetWindowWMInfo(_window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    XSetIOErrorHandler(&onBrokenConnection);
    XSetErrorHandler(&onRequestFailed);
    XSetIOErrorExitHandler(info.info.x11.display, &onDisplayLost, nullptr);
    watching = true;
}

// SDL's shut-down talks to the display: after a loss it would wait for an answer that never comes.
void shutDownSdl()
{
    if (!s_displayLost)
        SDL_Quit();
}

// The offscreen driver makes its drawing surface once, at the window's first size, and never resizes it.
bool surfaceKeepsFirstSize()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "offscreen") == 0;
}
} // namespace

namespace
{
// What was there before watchQuitSignals, for SIGTERM and SIGINT.
struct sigaction s_previousTerm{};
struct sigaction s_previousInt{};
unsigned s_graceSeconds = 0;

void onGraceOver(int)
{
    static const char TEXT[] = "A frame did not end within its time after the signal to quit: the program ends.\n";
    const ssize_t written = write(STDERR_FILENO, TEXT, sizeof TEXT - 1);
    (void)written;
    _exit(1);
}

void onQuitSignal(int _signal, siginfo_t* _info, void* _context)
{
    const struct sigaction& previous = _signal == SIGTERM ? s_previousTerm : s_previousInt;
    if (previous.sa_flags & SA_SIGINFO)
        previous.sa_sigaction(_signal, _info, _context);
    else if (previous.sa_handler == SIG_DFL)
    {
        signal(_signal, SIG_DFL);
        raise(_signal);
        return;
    }
    else if (previous.sa_handler != SIG_IGN)
        previous.sa_handler(_signal);
    // A second signal leaves the time the first one set.
    const unsigned left = alarm(s_graceSeconds);
    if (left != 0)
        alarm(left);
}
} // namespace

void quitReached()
{
    alarm(0);
}

void watchQuitSignals(unsigned _grace_seconds)
{
    s_graceSeconds = _grace_seconds;
    struct sigaction grace{};
    grace.sa_handler = onGraceOver;
    sigemptyset(&grace.sa_mask);
    sigaction(SIGALRM, &grace, nullptr);
    struct sigaction watch{};
    watch.sa_sigaction = onQuitSignal;
    watch.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&watch.sa_mask);
    for (const auto& [number, previous] : {std::pair{SIGTERM, &s_previousTerm}, std::pair{SIGINT, &s_previousInt}})
    {
        struct sigaction now{};
        sigaction(number, nullptr, &now);
        if ((now.sa_flags & SA_SIGINFO) && now.sa_sigaction == onQuitSignal)
            continue; // already watched
        *previous = now;
        sigaction(number, &watch, nullptr);
    }
}

namespace
{
// Why the last start of the video subsystem failed.
std::string s_displayError;

std::string described(const char* _variable)
{
    const char* value = std::getenv(_variable);
    return std::string(_variable) + (value ? " \"" + std::string(value) + "\"" : " not set");
}

// SDL goes from driver to driver until one starts, and the last ones show nothing (offscreen): a program
// whose display cannot be opened would run on unseen, and hold its single instance. Only the drivers that
// show the player a window are tried, unless SDL_VIDEODRIVER names one on purpose (headless runs do).
bool startVideoDriver()
{
    if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen && *chosen)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
        s_displayError = "the display could not be opened (" + described("SDL_VIDEODRIVER") + "): " + SDL_GetError();
        return false;
    }
    std::string reasons;
    for (const char* driver : {"x11", "wayland"})
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
        reasons += (reasons.empty() ? "" : "; ") + std::string(SDL_GetError());
    }
    s_displayError = "the display could not be opened (" + described("DISPLAY") + ", " + described("WAYLAND_DISPLAY") +
                     "): " + reasons;
    return false;
}
} // namespace

bool initSdlVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    // A program without a display ends; trying the drivers again on its way out would only repeat their
    // complaints on stderr.
    if (!s_displayError.empty())
        return false;
    // Closing the window asks the program (WM_CLOSE); SDL_QUIT then comes only from a signal, which quits.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // SDL holds system resources (a D-Bus connection among them, taken even by a driver that then fails)
    // until it is shut down; the program may end on any path, the fatal report's included, so the shut-down
    // runs at exit.
    static const bool shutDownAtExit = std::atexit(shutDownSdl) == 0;
    (void)shutDownAtExit;
    if (!startVideoDriver())
        return false;
    watchQuitSignals(QUIT_GRACE_SECONDS);
    // The GL library stays loaded until then: SDL would otherwise unload and load it again with every
    // window that is replaced (the offscreen driver's are), and a driver unloaded early leaves what it
    // keeps to the end looking like leaks. Drivers without GL simply refuse.
    SDL_GL_LoadLibrary(nullptr);
    return true;
}

SDL_Window* getSdlWindow(HWND _hwnd)
{
    sWindowRecord* window = cWindowSystem::get().findWindow(_hwnd);
    if (!window)
        return nullptr;
    window->surface_taken = true;
    return window->sdl_window;
}

void addSdlEventObserver(fSdlEventObserver _observer, void* _data)
{
    observers().emplace_back(_observer, _data);
}

void removeSdlEventObserver(fSdlEventObserver _observer, void* _data)
{
    std::erase(observers(), std::make_pair(_observer, _data));
}

namespace
{
unsigned s_made_samples = 0;

SDL_Window* createSdlWindow(const std::string& _title, const RECT& _client, Uint32 _flags, unsigned _samples)
{
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, _samples >= 2 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, _samples >= 2 ? static_cast<int>(_samples) : 0);
    return SDL_CreateWindow(_title.c_str(), _client.left, _client.top, width(_client), height(_client), _flags);
}
} // namespace

unsigned madeSurfaceSamples()
{
    return s_made_samples;
}

bool cSdlBackend::create(sWindowRecord& _window)
{
    if (!initSdlVideo())
    {
        errno = ENODEV;
        return false;
    }
    // The drawing surface is chosen with the window: masked drawing needs the 24+8 depth and stencil buffer.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL;
    if (!(_window.style & WS_CAPTION))
        flags |= SDL_WINDOW_BORDERLESS;
    if (_window.style & WS_THICKFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    const std::string title = toUtf8(_window.title);
    const RECT& client = _window.client;
    // The samples of multisampling belong to the surface too: a display that has no such surface gets a
    // window without them.
    const unsigned samples = cWindowSystem::get().surfaceSamples();
    _window.sdl_window = createSdlWindow(title, client, flags, samples);
    s_made_samples = _window.sdl_window ? samples : 0;
    if (!_window.sdl_window && samples >= 2)
    {
        std::fprintf(stderr, "SDL window: no drawing surface with %u samples a pixel (%s); made without\n", samples,
                     SDL_GetError());
        _window.sdl_window = createSdlWindow(title, client, flags, 0);
    }
    if (!_window.sdl_window)
    {
        // A driver without OpenGL can still show a window; the device then reports that it cannot draw.
        _window.sdl_window = SDL_CreateWindow(title.c_str(), client.left, client.top, width(client), height(client),
                                              flags & ~SDL_WINDOW_OPENGL);
    }
    if (!_window.sdl_window)
    {
        std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
        errno = ENODEV;
        return false;
    }
    watchDisplayConnection(_window.sdl_window);
    return true;
}

void cSdlBackend::destroy(sWindowRecord& _window)
{
    if (_window.sdl_window == m_cursorWindow)
        m_cursorWindow = nullptr;
    if (_window.sdl_window)
        SDL_DestroyWindow(_window.sdl_window);
    _window.sdl_window = nullptr;
}

void cSdlBackend::place(sWindowRecord& _window)
{
    if (!_window.sdl_window)
        return;
    if (surfaceKeepsFirstSize() && !_window.surface_taken)
    {
        int current_width = 0;
        int current_height = 0;
        SDL_GetWindowSize(_window.sdl_window, &current_width, &current_height);
        if (current_width != width(_window.client) || current_height != height(_window.client))
        {
            // Nothing draws on it yet: a new window of the new size gives a surface of the new size.
            const bool shown = (SDL_GetWindowFlags(_window.sdl_window) & SDL_WINDOW_SHOWN) != 0;
            destroy(_window);
            if (!create(_window))
                return;
            setIcon(_window);
            if (shown)
                show(_window);
        }
    }
    SDL_Window* window = _window.sdl_window;
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (fullscreen && _window.fullscreen)
        return;
    if (fullscreen)
        SDL_SetWindowFullscreen(window, 0);
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED)
        SDL_RestoreWindow(window);
    // A full-screen window is first given the screen's rectangle itself: without a window manager no one
    // carries out the full-screen state, and the window would keep its last size.
    SDL_SetWindowBordered(window, (_window.style & WS_CAPTION) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(window, (_window.style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowAlwaysOnTop(window, _window.topmost ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(window, width(_window.client), height(_window.client));
    SDL_SetWindowPosition(window, _window.client.left, _window.client.top);
    if (_window.fullscreen)
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void cSdlBackend::show(sWindowRecord& _window)
{
    if (_window.sdl_window)
        SDL_ShowWindow(_window.sdl_window);
}

void cSdlBackend::minimise(sWindowRecord& _window)
{
    if (_window.sdl_window)
        SDL_MinimizeWindow(_window.sdl_window);
}

void cSdlBackend::restore(sWindowRecord& _window)
{
    if (!_window.sdl_window)
        return;
    SDL_RestoreWindow(_window.sdl_window);
    SDL_RaiseWindow(_window.sdl_window);
}

void cSdlBackend::maximise(sWindowRecord& _window)
{
    if (_window.sdl_window)
        SDL_MaximizeWindow(_window.sdl_window);
}

void cSdlBackend::activate(sWindowRecord& _window)
{
    if (_window.sdl_window)
        SDL_RaiseWindow(_window.sdl_window);
}

void cSdlBackend::setIcon(sWindowRecord& _window)
{
    if (!_window.sdl_window || !_window.icon)
        return;
    sIconHandle& icon = *_window.icon;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return;
    SDL_SetWindowIcon(_window.sdl_window, surface);
    SDL_FreeSurface(surface);
}

void cSdlBackend::showCursor(bool _visible)
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(_visible ? SDL_ENABLE : SDL_DISABLE);
}

POINT cSdlBackend::getCursorPos()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return POINT{};
    int x = 0;
    int y = 0;
    // Over one of our windows the position relative to it is exact on every driver; elsewhere ask the
    // desktop, where the driver can tell.
    SDL_Window* over = SDL_GetMouseFocus();
    if (over)
        m_cursorWindow = nullptr;
    else
        over = m_cursorWindow;
    if (const sWindowRecord* window = cWindowSystem::get().findWindowOfSdl(over))
    {
        SDL_GetMouseState(&x, &y);
        return POINT{window->client.left + x, window->client.top + y};
    }
    SDL_GetGlobalMouseState(&x, &y);
    return POINT{x, y};
}

void cSdlBackend::setCursorPos(POINT _point)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    for (const sWindowRecord* window : cWindowSystem::get().windows())
    {
        const RECT& client = window->client;
        if (window->sdl_window && _point.x >= client.left && _point.x < client.right && _point.y >= client.top &&
            _point.y < client.bottom)
        {
            SDL_WarpMouseInWindow(window->sdl_window, _point.x - client.left, _point.y - client.top);
            m_cursorWindow = window->sdl_window;
            return;
        }
    }
    SDL_WarpMouseGlobal(_point.x, _point.y);
    m_cursorWindow = nullptr;
}

RECT cSdlBackend::getWorkArea()
{
    SDL_Rect bounds{0, 0, 0, 0};
    if (initSdlVideo() && SDL_GetDisplayUsableBounds(0, &bounds) == 0)
        return RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    const POINT screen = getScreenSize();
    return RECT{0, 0, screen.x, screen.y};
}

bool cSdlBackend::isDisplayLost()
{
    return s_displayLost;
}

std::string cSdlBackend::displayError()
{
    return s_displayError;
}

POINT cSdlBackend::getScreenSize()
{
    SDL_DisplayMode mode{};
    if (initSdlVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0)
        return POINT{mode.w, mode.h};
    return POINT{};
}

void cSdlBackend::pump()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        const auto watching = observers(); // an observer may remove itself
        for (const auto& [observer, data] : watching)
            observer(event, data);
        translateSdlEvent(event);
    }
}
} // namespace Platform::detail
