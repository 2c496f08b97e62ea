/*
 * Answers questions about the process and the user's folders from /proc, the environment and
 * errno, and reports messages to the user. The folder functions share one course: choose a base,
 * strip trailing slashes, create the missing levels and return the path. An empty string stands
 * for an unknown path or for no error. MessageBox writes to stderr first and opens an SDL dialog
 * only if the environment and the window layer's display error allow it.
 */
#include "platform/win/System.h"

#include "platform/win/Window.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Platform
{
namespace
{
bool hasDialogDisplay()
{
    // A display that could not be opened for the window will not show a dialog either.
    if (std::getenv("SUNSTONES_NO_DIALOG") || !getDisplayError().empty())
        return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void makeFolders(const std::string& _path)
{
    // Starts past the leading slash and makes one level at a time: "/a/b" gives mkdir of "/a",
    // then of "/a/b" when no slash is left. Results are ignored because mkdir also fails for a
    // level that already exists.
    for (std::size_t slash = _path.find('/', 1);; slash = _path.find('/', slash + 1))
    {
        ::mkdir(_path.substr(0, slash).c_str(), 0755);
        if (slash == std::string::npos)
            break;
    }
}
} // namespace

std::string getExecutablePath()
{
    std::vector<char> buffer(256);
    for (;;)
    {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        // readlink cuts a long path without saying so and adds no zero. A length of 256 in a
        // 256-byte buffer may thus be a cut path, so it is read again with 512.
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

namespace
{
// An XDG base folder: the variable when it holds an absolute path, else the home folder's default.
std::string xdgFolder(const char* _variable, const char* _below_home)
{
    std::string path;
    if (const char* xdg = std::getenv(_variable); xdg && xdg[0] == '/')
        path = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0])
        path = std::string(home) + _below_home;
    else
        return {};
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    makeFolders(path);
    return path;
}
} // namespace

std::string getAppDataPath()
{
    return xdgFolder("XDG_DATA_HOME", "/.local/share");
}

std::string getStatePath(const std::string& _name)
{
    const std::string base = xdgFolder("XDG_STATE_HOME", "/.local/state");
    if (base.empty())
        return {};
    const std::string path = base + "/" + _name;
    makeFolders(path);
    return path;
}

std::string getLastErrorText()
{
    if (errno == 0)
        return {};
    return std::string(std::strerror(errno)) + "\n";
}

void MessageBox(const std::string& _text, const std::string& _caption, eMessageIcon _icon)
{
    std::fprintf(stderr, "%s:\n%s\n", _caption.c_str(), _text.c_str());
    std::fflush(stderr);
    if (!hasDialogDisplay())
        return;
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if (_icon == eMessageIcon::Warning)
        flags = SDL_MESSAGEBOX_WARNING;
    else if (_icon == eMessageIcon::Error)
        flags = SDL_MESSAGEBOX_ERROR;
    SDL_ShowSimpleMessageBox(flags, _caption.c_str(), _text.c_str(), nullptr);
}
} // namespace Platform
