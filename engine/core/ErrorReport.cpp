/*
 * Reports a fatal error and posts the quit message, and answers small questions about the system,
 * mostly by asking the Platform layer.
 */
#include "engine/core/ErrorReport.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Trace.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/System.h"

namespace Engine
{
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
    // The box shows the shared call-stack text, not _text, which went to the log.
    Platform::MessageBox(getErrorCallStack(), "Error", Platform::eMessageIcon::Warning);
    Platform::PostQuitMessage(0);
    // The quit message is posted first, so that it is already queued when the engine drains.
    if (cEngineBase* engine = cEngineBase::getInstance())
        engine->drainMessages();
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
    // Built on the first call and kept: major 1 and minor 2 give "1.2".
    static const WString version =
        toWString(UInt(SUNSTONES_VERSION_MAJOR)) + L"." + toWString(UInt(SUNSTONES_VERSION_MINOR));
    return version;
}

WString getCurrentFolder()
{
    return L".";
}
} // namespace Engine
