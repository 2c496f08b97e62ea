/*
 * Writes timestamped lines to one file per named channel. A line for the system log is formatted
 * first, then goes through the manager, which opens the channel on first use, and ends in
 * writeLine, where the prefix is added and the file flushed. The folder settings are read only
 * while a log is being opened, so they must be set before a channel's first use; later changes do
 * not move an open file.
 */
#include "engine/base/Log.h"

#include "engine/base/ErrorReport.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"

#include <cstdarg>
#include <ctime>
#include <cwchar>
#include <vector>

namespace Engine
{
namespace
{
// The line number shared by all channels: 0 at start, one more after each line is begun.
Int s_lineNumber = 0;

cLogManager s_logManager;

// localtime returns a pointer to storage that later calls overwrite, so the result is copied out
// by value.
std::tm localNow()
{
    const std::time_t now = std::time(nullptr);
    return *std::localtime(&now);
}

String formatNarrow(const char* _format, std::va_list _args)
{
    // An argument list can be walked only once, so the measuring pass uses a copy and leaves _args
    // for the pass that writes.
    std::va_list sizing;
    va_copy(sizing, _args);
    const int length = std::vsnprintf(nullptr, 0, _format, sizing);
    va_end(sizing);
    // Zero means an empty text and a negative length a formatting error; both give an empty
    // string.
    if (length <= 0)
        return {};
    // One extra character takes the terminator that vsnprintf writes, and the resize drops it:
    // "%d" with 42 measures 2, uses a buffer of 3 and returns 2 characters.
    String text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), _format, _args);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// vswprintf cannot say how long its text will be: grow the buffer until it fits. It also fails for good
// on an argument it cannot convert; past a generous size the format itself is written instead.
WString formatWide(const wchar_t* _format, std::va_list _args)
{
    // Growing fourfold from 256, the buffer reaches this limit of 16777216 characters exactly on
    // the ninth attempt, and a failure there ends the loop.
    constexpr std::size_t LARGEST = std::size_t(1) << 24;
    std::vector<wchar_t> buffer(256);
    for (;;)
    {
        std::va_list attempt;
        // Each attempt consumes its list, so every round starts from a fresh copy.
        va_copy(attempt, _args);
        const int length = std::vswprintf(buffer.data(), buffer.size(), _format, attempt);
        va_end(attempt);
        if (length >= 0)
            return WString(buffer.data(), static_cast<std::size_t>(length));
        if (buffer.size() >= LARGEST)
            return _format;
        buffer.resize(buffer.size() * 4);
    }
}
} // namespace

// The file manager's per-user folder, handed down while it exists.
static WString& commonFolder()
{
    // A local static is built on first use, so a log opened while other static objects are still
    // being constructed finds it ready.
    static WString folder;
    return folder;
}

static WString& ownFolder()
{
    // The separator is part of the value because the constructor joins folder and name directly.
    static WString folder = getCurrentFolder() + L"/";
    return folder;
}

void cLog::setCommonFolder(const WString& _folder)
{
    commonFolder() = _folder;
}

void cLog::setFolder(const WString& _folder)
{
    ownFolder() = _folder;
}

// Tries the candidate folders in order and keeps the first in which the file opens; an empty
// folder text is left out of the list.
cLog::cLog(const WString& _name, Bool _truncate)
{
    const std::tm time = localNow();
    const char* mode = _truncate ? "w" : "a";
    std::vector<WString> folders;
    if (!ownFolder().empty())
        folders.push_back(ownFolder());
    if (!commonFolder().empty())
        folders.push_back(commonFolder());
    if (const WString appData = getAppDataPath(); !appData.empty())
        folders.push_back(appData + L"/");
    for (const WString& folder : folders)
    {
        // The path is stored before the attempt, so it ends as the open file's path or, if all
        // fail, as the last one tried, which the exception names.
        m_path = folder + _name + L".log";
        m_file.reset(std::fopen(toNarrow(m_path).c_str(), mode));
        if (m_file)
            break;
    }
    if (!m_file)
        throw cWString(toWide(getErrorCallStack()) + L"Unable to open [" + m_path + L"] log file.\n");
    // Months count from 0 and years from 1900 in std::tm, so a tm_mon of 0 and a tm_year of 124
    // print as 01 and 2024.
    std::fprintf(m_file.get(), "%02d/%02d/%04d - %02d:%02d:%02d %s\n", time.tm_mday, time.tm_mon + 1,
                 time.tm_year + 1900, time.tm_hour, time.tm_min, time.tm_sec,
                 "--------------------------------------------------------");
    std::fflush(m_file.get());
}

cLog::~cLog() = default;

void cLog::printf(const char* _format, ...)
{
    std::va_list args;
    va_start(args, _format);
    const String text = formatNarrow(_format, args);
    va_end(args);
    writeLine(text);
}

void cLog::printf(const wchar_t* _format, ...)
{
    std::va_list args;
    va_start(args, _format);
    const WString text = formatWide(_format, args);
    va_end(args);
    String utf8;
    toUtf8(text, utf8);
    writeLine(utf8);
}

void cLog::writeLine(const String& _text)
{
    const std::tm time = localNow();
    // The number is printed before it is raised, so the first line of the run carries 00000.
    std::fprintf(m_file.get(), "[%02d:%02d:%02d - %05d]\t", time.tm_hour, time.tm_min, time.tm_sec, s_lineNumber);
    s_lineNumber = static_cast<Int>(static_cast<UInt>(s_lineNumber) + 1); // wraps instead of overflowing
    // Written by length and not as a format, so percent signs and embedded null characters pass
    // through unchanged.
    std::fwrite(_text.data(), 1, _text.size(), m_file.get());
    std::fputc('\n', m_file.get());
    std::fflush(m_file.get());
}

cLogManager::cLogManager() = default;

cLogManager::~cLogManager() noexcept(false) = default;

cLog* cLogManager::getLog(const WString& _name, Bool _truncate)
{
    auto found = m_logs.find(_name);
    // The log is constructed before the map is touched, so an exception from its constructor
    // leaves no entry behind.
    if (found == m_logs.end())
        found = m_logs.emplace(_name, std::make_unique<cLog>(_name, _truncate)).first;
    // The map keeps ownership; callers must not delete the log or use it after the manager is
    // gone.
    return found->second.get();
}

void logToSyslog(const String& _text)
{
    // Nothing is left to write to once the manager has gone at program exit.
    if (cLogManager* logs = cLogManager::getInstance())
        logs->getLog(L"syslog", false)->writeLine(_text);
}

void sysLogf(const char* _format, ...)
{
    std::va_list args;
    va_start(args, _format);
    // The finished text goes on to a verbatim writer, so a percent sign that came from an argument
    // is not interpreted again.
    const String text = formatNarrow(_format, args);
    va_end(args);
    logToSyslog(text);
}
} // namespace Engine
