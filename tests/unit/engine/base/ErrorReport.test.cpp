/*
 * Tests the path of a fatal error: nested trace scopes add their labels to a call stack while an
 * exception unwinds, and showErrorAndQuit() then writes to the error log, shows a message box,
 * captured here from stderr, and posts a quit message. The last test covers small system helpers.
 */
#include "engine/base/ErrorReport.h"

#include "engine/base/Trace.h"
#include "platform/win/MessageQueue.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Engine;

namespace
{
// The test executable runs in a temporary current folder (see Log.test.cpp), so "error.log" is there.
String readErrorLog()
{
    // Binary mode keeps the bytes as written, and a missing file gives an empty string.
    std::ifstream in("error.log", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void h()
{
    // The scope adds its label and passes the exception on, so the innermost name comes first,
    // right after the thrown text.
    TRACE_BEGIN
    throw String("X");
    TRACE_END("void h()")
}
void g()
{
    TRACE_BEGIN
    h();
    TRACE_END("void g()")
}
void f()
{
    TRACE_BEGIN
    g();
    TRACE_END("void f()")
}

// The main body's shape: a scope labelled with the product name, and around it a handler that reports.
void runMainBody()
{
    try
    {
        TRACE_BEGIN
        f();
        TRACE_END("Kestrune")
    }
    catch (...)
    {
        showErrorAndQuit(getErrorCallStack());
    }
}

TEST(ErrorReport, AFatalErrorReportsTheCallStackInTheErrorLogAndTheMessageBox)
{
    testing::internal::CaptureStderr();
    runMainBody();
    const String shown = testing::internal::GetCapturedStderr();

    const String stack = "X\nvoid h()\nvoid g()\nvoid f()\nKestrune";
    EXPECT_EQ(getErrorCallStack(), stack);
    EXPECT_NE(shown.find("Error:\n" + stack), String::npos) << shown;
    const String log = readErrorLog();
    ASSERT_GE(log.size(), stack.size() + 1);
    // Compares the end of the log, since other entries may stand before this one.
    EXPECT_EQ(log.substr(log.size() - stack.size() - 1), stack + "\n");
    EXPECT_EQ(log[log.size() - stack.size() - 2], '\t') << "one line, after the time and number prefix";

    Platform::MSG message{};
    // PM_REMOVE also takes the quit message out of the queue.
    ASSERT_TRUE(Platform::PeekMessage(&message, nullptr, 0, 0, Platform::PM_REMOVE));
    EXPECT_EQ(message.message, Platform::WM_QUIT);
    EXPECT_EQ(message.wParam, 0u);
}

TEST(ErrorReport, TheBoxShowsTheCallStackAndTheLogTheArgument)
{
    // Two different texts tell apart which one reaches the box and which the log.
    getErrorCallStack() = "the call stack";
    testing::internal::CaptureStderr();
    showErrorAndQuit("the argument");
    const String shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("the call stack"), String::npos) << shown;
    EXPECT_EQ(shown.find("the argument"), String::npos) << shown;
    const String log = readErrorLog();
    // The argument's 12 characters and the line feed.
    EXPECT_EQ(log.substr(log.size() - 13), "the argument\n");
}

TEST(ErrorReport, SmallSystemFunctions)
{
    EXPECT_EQ(getCurrentFolder(), L".");
    EXPECT_EQ(getFileVersion(), SUNSTONES_TEST_VERSION);
    EXPECT_EQ(getAppDataPath(), std::filesystem::path(std::getenv("XDG_DATA_HOME")).wstring());

    errno = ENOENT;
    EXPECT_EQ(formatSystemError(), "No such file or directory\n");
    // Set again, since the call before may have changed errno.
    errno = ENOENT;
    EXPECT_EQ(getLastErrorText(), formatSystemError());
    errno = 0;
    EXPECT_EQ(getLastErrorText(), "");
}
} // namespace
