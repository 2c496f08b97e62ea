#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

#include <cstdio>
#include <map>
#include <memory>

namespace Engine
{
/// One line per call, prefixed with the time of day and a line number shared by all channels.
class iLog
{
public:
    virtual ~iLog() = default;
    // Both formats size their text to the arguments: a long line is never cut.
    virtual void printf(const char* _format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual void printf(const wchar_t* _format, ...) = 0;
};

/// One channel's file, "<name>.log", opened for appending (or truncated) in the current folder, else in
/// the file manager's per-user folder, else in the application-data folder. Every line is flushed at
/// once. Narrow lines are written byte for byte, wide lines as UTF-8.
class cLog : public iLog
{
public:
    /// Throws cWString (the call-stack text, then "Unable to open [path] log file.") when no folder takes
    /// the file.
    cLog(const WString& _name, Bool _truncate);
    ~cLog() override;
    cLog(const cLog&) = delete;
    cLog& operator=(const cLog&) = delete;

    void printf(const char* _format, ...) override __attribute__((format(printf, 2, 3)));
    void printf(const wchar_t* _format, ...) override;
    /// Writes _text verbatim as one line (never used as a format).
    void writeLine(const String& _text);

    const WString& getPath() const { return m_path; }

    /// The folder the logs open in first (with its final separator). The program sets it before its first
    /// line; until then the current folder stands in, which is what a test of the engine alone wants.
    static void setFolder(const WString& _folder);
    /// The per-user folder tried after the first one. The file manager sets it while it exists (an
    /// empty text takes it back), so that the ground never reaches up to it.
    static void setCommonFolder(const WString& _folder);

private:
    struct sCloser
    {
        void operator()(std::FILE* _file) const { std::fclose(_file); }
    };

    WString m_path;
    std::unique_ptr<std::FILE, sCloser> m_file;
};

/// The channels by name. A static object that lives from before the main body until the program exits;
/// it owns the logs and closes their files when it goes.
class cLogManager : public cSingleton<cLogManager>
{
public:
    cLogManager();
    ~cLogManager() noexcept(false) override;

    /// The channel's log, opened on first use (_truncate chooses the mode then). When the file cannot be
    /// opened the cWString of cLog goes on and nothing is stored, so the next call tries again.
    virtual cLog* getLog(const WString& _name, Bool _truncate);

private:
    std::map<WString, std::unique_ptr<cLog>> m_logs;
};

/// One line of the "syslog" channel, written verbatim.
void logToSyslog(const String& _text);
/// One printf-style line of the "syslog" channel, of any length.
void sysLogf(const char* _format, ...) __attribute__((format(printf, 1, 2)));
} // namespace Engine
