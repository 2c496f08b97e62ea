#pragma once
#include <string>

namespace Platform
{
/// Full path of the running executable (from /proc/self/exe); empty when it cannot be read.
std::string getExecutablePath();

/// The per-user roaming data folder: $XDG_DATA_HOME, else ~/.local/share; created when missing.
/// No trailing separator. Empty when neither the variable nor a home folder is known.
std::string getAppDataPath();

/// An application's per-user state folder, where logs belong: _name below $XDG_STATE_HOME when that is an
/// absolute path, else below ~/.local/state; created when missing. No trailing separator. Empty when neither
/// is known.
std::string getStatePath(const std::string& _name);

/// The system's text for the last error of this thread (errno), ending with a line break; empty
/// when there is no error.
std::string getLastErrorText();

enum class eMessageIcon
{
    Information,
    Warning,
    Error,
};

/// Shows a message and waits for the user. The text always goes to stderr; a dialog appears as well
/// when a display is there to show it (not under the offscreen or dummy video drivers, nor when the
/// window's display could not be opened, nor when SUNSTONES_NO_DIALOG is set, so that tests never block).
void MessageBox(const std::string& _text, const std::string& _caption, eMessageIcon _icon);
} // namespace Platform
