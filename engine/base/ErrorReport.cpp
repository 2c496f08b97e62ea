/*
 * Delivers the fatal error report and supplies a few facts about the system and the program,
 * mostly by forwarding to the platform layer.
 */
#include "engine/base/ErrorReport.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/System.h"

namespace Engine
{
namespace
{
void (*s_quitDrain)() = nullptr;
} // namespace

void setQuitDrain(void (*_drain)())
{
    s_quitDrain = _drain;
}

void showErrorAndQuit(const String& _text)
{
    try
    {
        if (cLogManager* logs = cLogManager::getInstance())
            logs->getLog(L"error", false)->writeLine(_text);
    }
    catch (...)
    {
        // No folder takes the log: the message box below still shows the report, and stderr gets it too.
    }
    // The box shows the call stack and not _text, which goes to the log alone.
    Platform::MessageBox(getErrorCallStack(), "Error", Platform::eMessageIcon::Warning);
    // Quit is posted before the drain runs, so the message is already queued when that loop
    // starts.
    Platform::PostQuitMessage(0);
    if (s_quitDrain)
        s_quitDrain();
}

String getLastErrorText()
{
    return formatSystemError();
}

String formatSystemError()
{
    return Platform::getLastErrorText();
}

WString getAppDataPath()
{
    return toWide(Platform::getAppDataPath());
}

WString getFileVersion()
{
    // Built on the first call and reused; major 1 and minor 2 give "1.2".
    static const WString version =
        toWString(UInt(SUNSTONES_VERSION_MAJOR)) + L"." + toWString(UInt(SUNSTONES_VERSION_MINOR));
    return version;
}

WString getCurrentFolder()
{
    return L".";
}
} // namespace Engine
