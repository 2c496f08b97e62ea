/*
 * Drives the log channels through real files and checks the text that reaches the disk. Before the
 * first test a global environment moves the process into a temporary folder; readLines and
 * parseLine then turn a written file back into a header plus numbered lines. The channels of the
 * manager draw line numbers from one sequence and outlive the test that opened them, so the tests
 * compare differences between numbers or only the newest lines. The LogFallback tests first delete
 * the current folder, which forces a log to look for another place.
 */
#include "engine/base/Log.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "tests/unit/support/DataFolder.h"
#include "tests/unit/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

using namespace Engine;
namespace fs = std::filesystem;

namespace
{
// The channels live as long as the process, so every test of this executable runs in one temporary
// current folder with its own application-data folder: "syslog.log" and "error.log" land there, never in
// the build tree. Tests that move elsewhere come back before they end.
class cLogFolderEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        m_folder = std::make_unique<TestSupport::cTempFolder>();
        // Kept so that TearDown can leave the temporary folder before deleting it.
        m_previous = fs::current_path();
        fs::current_path(m_folder->path());
        fs::create_directory("appdata");
        setenv("XDG_DATA_HOME", (m_folder->path() / "appdata").c_str(), 1);
        setenv("SUNSTONES_NO_DIALOG", "1", 1);
        setenv("SUNSTONES_WINDOW", "headless", 1); // the fatal report posts its quit message here
    }
    void TearDown() override
    {
        // Leaving comes first: the reset deletes the temporary folder, which should not be the
        // current one at that moment.
        fs::current_path(m_previous);
        m_folder.reset();
    }

private:
    std::unique_ptr<TestSupport::cTempFolder> m_folder;
    fs::path m_previous;
};
// Registered during static initialisation, so it is in place before main runs the tests.
// GoogleTest takes ownership of the object and deletes it, hence the plain new.
testing::Environment* const logFolderEnvironment = testing::AddGlobalTestEnvironment(new cLogFolderEnvironment);

std::vector<String> readLines(const fs::path& _file)
{
    // Binary mode hands over the bytes as written. A file that can't be opened gives an empty
    // list, which the size checks of the callers report.
    std::ifstream in(_file, std::ios::binary);
    std::vector<String> lines;
    for (String line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Whether _text matches _pattern, where '9' stands for any digit.
bool fitsPattern(const String& _text, const String& _pattern)
{
    if (_text.size() != _pattern.size())
        return false;
    for (std::size_t i = 0; i < _text.size(); ++i)
        if (_pattern[i] == '9' ? !std::isdigit(static_cast<unsigned char>(_text[i])) : _text[i] != _pattern[i])
            return false;
    return true;
}

bool isHeader(const String& _line)
{
    // The date and time part takes 22 characters and the dashes 56, so a header is exactly 78
    // characters long.
    return fitsPattern(_line, "99/99/9999 - 99:99:99 " + String(56, '-'));
}

// The number and the text of one written line: "[hh:mm:ss - 00042]\ttext", at least five digits.
std::pair<int, String> parseLine(const String& _line)
{
    const std::size_t end = _line.find("]\t");
    // The fixed part "[hh:mm:ss - " is 12 characters, so five digits put the bracket at index 17
    // at the earliest. In "[12:34:56 - 00042]\ttext" end is 17, the number is characters 12 to 16,
    // giving 42, and the text starts at 19.
    if (end == String::npos || end < 17 || !fitsPattern(_line.substr(0, 12), "[99:99:99 - ") ||
        !fitsPattern(_line.substr(12, end - 12), String(end - 12, '9')))
    {
        ADD_FAILURE() << "not a log line: " << _line;
        // No exception and no abort: the caller goes on with a number and a text that its own
        // comparisons then report.
        return {-1, ""};
    }
    return {std::stoi(_line.substr(12, end - 12)), _line.substr(end + 2)};
}

TEST(LogManager, GivesOneLogPerChannelAndNumbersLinesAcrossChannels)
{
    cLogManager* logs = cLogManager::getInstance();
    ASSERT_NE(logs, nullptr) << "the manager exists before any test runs";
    cLog* alpha = logs->getLog(L"alpha", false);
    EXPECT_EQ(logs->getLog(L"alpha", false), alpha);
    EXPECT_EQ(alpha->getPath(), L"./alpha.log");
    cLog* beta = logs->getLog(L"beta", true);
    alpha->printf("first %d", 1);
    beta->printf("second %s", "line");
    alpha->printf(L"third %ls", L"line");

    // Both channels are still open here, so this also requires that printf leaves nothing waiting
    // in a buffer.
    const std::vector<String> alphaLines = readLines("alpha.log");
    const std::vector<String> betaLines = readLines("beta.log");
    ASSERT_EQ(alphaLines.size(), 3u);
    ASSERT_EQ(betaLines.size(), 2u);
    EXPECT_TRUE(isHeader(alphaLines[0])) << alphaLines[0];
    EXPECT_TRUE(isHeader(betaLines[0])) << betaLines[0];
    const auto [first, firstText] = parseLine(alphaLines[1]);
    const auto [second, secondText] = parseLine(betaLines[1]);
    const auto [third, thirdText] = parseLine(alphaLines[2]);
    EXPECT_EQ(firstText, "first 1");
    EXPECT_EQ(secondText, "second line");
    EXPECT_EQ(thirdText, "third line");
    // The calls went alpha, beta, alpha. If alpha got 7, beta must get 8 and alpha then 9,
    // although they write to different files.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, first + 2);

    try
    {
        // The constructor itself has to throw, and it throws a plain character pointer, so a
        // handler for std::exception would not catch it.
        cLogManager second;
        ADD_FAILURE() << "a second manager was built";
    }
    catch (const char* text)
    {
        EXPECT_STREQ(text, "Object already exist.");
    }
}

TEST(Log, LinesOfAnyLengthAreWrittenWhole)
{
    // Taken as a format, this text would make printf look for arguments that were not passed. It
    // must come out unchanged.
    const String percent = "100% done %s %n";
    const String longText(5000, 'x');
    logToSyslog(percent);
    sysLogf("%s", longText.c_str());
    cLog* syslog = cLogManager::getInstance()->getLog(L"syslog", false);
    syslog->printf("narrow %s", longText.c_str());
    // Wide arguments reach the file as UTF-8: U+00E9 becomes C3 A9 and U+20AC becomes E2 82 AC.
    // The narrow call below writes the single byte E9 as it is.
    syslog->printf(L"wide %ls %lc", L"caf\u00E9", L'\u20AC');
    syslog->printf("bytes %s", "caf\xE9"); // narrow text keeps its bytes

    const std::vector<String> lines = readLines("syslog.log");
    // At least five lines are needed, or the unsigned subtraction in the loop below would wrap
    // around.
    ASSERT_GE(lines.size(), 5u);
    const std::vector<String> expected{percent, longText, "narrow " + longText, "wide caf\xC3\xA9 \xE2\x82\xAC",
                                       "bytes caf\xE9"};
    // Counts from the end of the file, because earlier users of the syslog channel may have left
    // lines before these five.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(parseLine(lines[lines.size() - expected.size() + i]).second, expected[i]) << "line " << i;
}

// Runs with a current folder that no longer exists, so the first place a log tries always fails.
class LogFallback : public testing::Test
{
protected:
    void SetUp() override
    {
        m_home = fs::current_path();
        // Copied into a String at once: a later setenv may invalidate the pointer that getenv
        // returned.
        m_appData = std::getenv("XDG_DATA_HOME");
        fs::create_directory(m_home / "gone");
        fs::current_path(m_home / "gone");
        // POSIX systems let an empty folder be removed while it is the current one. Relative paths
        // such as "./fallback.log" can't be created from then on.
        fs::remove(m_home / "gone");
    }
    void TearDown() override
    {
        // m_home is an absolute path, so it can be entered even though the current folder is gone.
        fs::current_path(m_home);
        setenv("XDG_DATA_HOME", m_appData.c_str(), 1);
    }

    fs::path m_home;
    String m_appData;
};

TEST_F(LogFallback, AnUnusableCurrentFolderSendsTheFileToTheApplicationDataFolder)
{
    {
        // The inner block destroys the log before its file is read.
        cLog log(L"fallback", false);
        EXPECT_EQ(log.getPath(), toWide(m_appData) + L"/fallback.log");
        log.printf("kept");
    }
    const std::vector<String> lines = readLines(fs::path(m_appData) / "fallback.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(parseLine(lines[1]).second, "kept");
}

TEST_F(LogFallback, WithAFileManagerTheFileGoesToItsPerUserFolder)
{
    TestSupport::cDataFolder folder;
    folder.start(false);
    {
        cLog log(L"managed", false);
        EXPECT_EQ(log.getPath(), toWide(folder.userFolder().string()) + L"/managed.log");
        log.printf("kept");
    }
    const std::vector<String> lines = readLines(folder.userFolder() / "managed.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(parseLine(lines[1]).second, "kept");
}

TEST_F(LogFallback, NoFolderForTheFileThrowsTheWideTextAndStoresNothing)
{
    // A regular file takes this name, so no folder can be created beneath it and the
    // application-data place fails as well.
    const String blocked = m_appData + "/not-a-folder";
    std::ofstream(blocked) << "a file where a folder should be";
    setenv("XDG_DATA_HOME", (blocked + "/data").c_str(), 1);
    // This text has to appear in front of the thrown message, which shows that the message is
    // built on the call stack text.
    getErrorCallStack() = "earlier\n";
    try
    {
        cLogManager::getInstance()->getLog(L"blocked", false);
        FAIL() << "the log opened";
    }
    catch (const cWString& text)
    {
        EXPECT_EQ(text, L"earlier\nUnable to open [" + toWide(blocked) + L"/data/blocked.log] log file.\n");
    }

    // The failure was not remembered: once a folder takes the file, the channel opens.
    fs::current_path(m_home);
    EXPECT_EQ(cLogManager::getInstance()->getLog(L"blocked", false)->getPath(), L"./blocked.log");
}

TEST(Log, AFolderSetByTheProgramTakesTheFileBeforeTheCurrentOne)
{
    TestSupport::cTempFolder own;
    cLog::setFolder(toWide(own.path().string()) + L"/");
    {
        cLog log(L"own", false);
        EXPECT_EQ(log.getPath(), toWide(own.path().string()) + L"/own.log");
    }
    // The folder is static state shared by later logs. Without this reset they would try a
    // temporary folder that is deleted when this test ends.
    cLog::setFolder(L"./");
    EXPECT_FALSE(fs::exists("own.log"));
    // Nothing was printed, so the single line is the header that opening the file writes.
    EXPECT_EQ(readLines(own.path() / "own.log").size(), 1u);
}

TEST(Log, AppendingKeepsEarlierRunsAndTruncatingStartsAfresh)
{
    // Each temporary log is destroyed at the end of its statement, so the next one opens a
    // finished file. Every run adds a header and one line, which makes four lines after two runs.
    cLog(L"runs", false).printf("run 1");
    cLog(L"runs", false).printf("run 2");
    std::vector<String> lines = readLines("runs.log");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(isHeader(lines[2]));
    EXPECT_EQ(parseLine(lines[3]).second, "run 2");

    // With true as second argument the old four lines go, leaving one header and one line.
    cLog(L"runs", true).printf("run 3");
    lines = readLines("runs.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(parseLine(lines[1]).second, "run 3");
}
} // namespace
