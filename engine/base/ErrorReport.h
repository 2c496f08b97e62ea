#pragma once
#include "engine/base/Types.h"

namespace Engine
{
/// The fatal report at the end of a failed run: _text goes to the "error" log, the call-stack text to a
/// message box titled "Error" (and always to stderr); then the quit message is posted and the window
/// messages are drained. Returns normally. A log that cannot be opened does not stop the message box.
void showErrorAndQuit(const String& _text);

/// The loop that drains the window messages after the report. The engine hands it over while it lives
/// (null takes it back); without one the report only posts the quit message.
void setQuitDrain(void (*_drain)());

/// The system's text for the last error of this thread, ending with a line break; empty when there is
/// none. Both names give the same text.
String getLastErrorText();
String formatSystemError();

/// The per-user data folder ($XDG_DATA_HOME, else ~/.local/share), created when missing, without a
/// trailing separator; empty when the system names none.
WString getAppDataPath();
/// "major.minor" of the program's version.
WString getFileVersion();
/// The current folder, ".".
WString getCurrentFolder();
} // namespace Engine
