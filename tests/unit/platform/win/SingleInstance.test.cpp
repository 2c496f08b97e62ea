#include "platform/win/SingleInstance.h"

#include "tests/unit/platform/win/RecordingWindow.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace
{
using namespace Platform;
using TestSupport::receivedMessages;
using TestSupport::sReceived;

// Each test uses its own class name so that instances of other test runs on this machine never answer.
std::wstring uniqueClassName(const wchar_t* _name)
{
    return std::wstring(_name) + L"." + std::to_wstring(::getpid());
}

class SingleInstance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Headless::reset();
        ASSERT_TRUE(setWindowBackend(eWindowBackend::Headless));
        receivedMessages().clear();
        TestSupport::messageReaction() = nullptr;
    }
    void TearDown() override { Headless::reset(); }

    HWND createFirstInstance(const std::wstring& _class_name)
    {
        WNDCLASSEX windowClass;
        windowClass.lpfnWndProc = &TestSupport::recordingProcedure;
        windowClass.lpszClassName = _class_name.c_str();
        EXPECT_NE(RegisterClassEx(&windowClass), 0);
        const HWND window = CreateWindowEx(0, _class_name.c_str(), L"First", WS_CAPTION, CW_USEDEFAULT, CW_USEDEFAULT,
                                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(window, SW_SHOW);
        TestSupport::dispatchAll();
        receivedMessages().clear();
        return window;
    }

    /// Starts a second process that does what the engine's start-up does when it finds a running instance,
    /// while this process keeps pumping its messages. Returns the second process's exit code.
    static int runSecondInstance(const std::wstring& _class_name)
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            // A fresh process: the parent's windows and sockets are not this one's.
            Headless::reset();
            int code = 10;
            if (const HWND running = FindWindow(_class_name.c_str(), nullptr))
            {
                if (IsIconic(running))
                    code = SendMessage(running, WM_SYSCOMMAND, SC_RESTORE, 0) == 0 ? 0 : 11;
                else
                    code = SetForegroundWindow(running) ? 1 : 12;
            }
            std::_Exit(code);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int status = 0;
        while (::waitpid(child, &status, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                return -1;
            }
            TestSupport::dispatchAll();
            ::usleep(1000);
        }
        TestSupport::dispatchAll();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }
};

TEST_F(SingleInstance, ASecondStartRestoresAMinimisedFirstInstance)
{
    const std::wstring name = uniqueClassName(L"tarsino_restore.exe");
    const HWND window = createFirstInstance(name);
    SendMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    TestSupport::dispatchAll();
    receivedMessages().clear();

    EXPECT_EQ(runSecondInstance(name), 0);
    ASSERT_FALSE(receivedMessages().empty());
    EXPECT_EQ(receivedMessages().front(), (sReceived{window, WM_SYSCOMMAND, SC_RESTORE, 0}));
    EXPECT_FALSE(IsIconic(window));
    Headless::sWindowState state;
    Headless::getWindowState(window, state);
    EXPECT_TRUE(state.active);
}

TEST_F(SingleInstance, ASecondStartBringsANormalFirstInstanceToTheFront)
{
    const std::wstring name = uniqueClassName(L"tarsino_front.exe");
    const HWND window = createFirstInstance(name);
    Headless::simulate(window, eUserAction::FocusLoss);
    TestSupport::dispatchAll();
    receivedMessages().clear();

    EXPECT_EQ(runSecondInstance(name), 1);
    const std::vector<sReceived> expected{{window, WM_ACTIVATEAPP, 1, 0}, {window, WM_ACTIVATE, WA_ACTIVE, 0}};
    EXPECT_EQ(receivedMessages(), expected);
}

TEST_F(SingleInstance, NoRunningInstanceMeansNoWindow)
{
    const std::wstring name = uniqueClassName(L"tarsino_alone.exe");
    EXPECT_EQ(FindWindow(name.c_str(), nullptr), nullptr);
    EXPECT_EQ(runSecondInstance(name), 10);
}

TEST_F(SingleInstance, OnlyOneProcessListensPerClassNameAndTheNameIsFreedWithTheServer)
{
    const std::wstring name = uniqueClassName(L"tarsino_socket.exe");
    const auto answer = [](eInstanceRequest _request, void*) { return _request == eInstanceRequest::IsIconic; };
    auto first = cInstanceServer::listen(name, answer, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cInstanceServer::listen(name, answer, nullptr), nullptr);

    auto client = cInstanceClient::connect(name);
    ASSERT_NE(client, nullptr);
    // Nobody serves the socket yet: the question times out rather than hanging the second instance.
    EXPECT_FALSE(client->ask(eInstanceRequest::IsIconic, std::chrono::milliseconds(50)));
    first->poll(); // answers the stale question; the client must not take it for the next one's answer
    EXPECT_FALSE(client->ask(eInstanceRequest::Restore, std::chrono::milliseconds(0)));

    first.reset();
    EXPECT_EQ(cInstanceClient::connect(name), nullptr);
    EXPECT_NE(cInstanceServer::listen(name, answer, nullptr), nullptr);
}

TEST_F(SingleInstance, LongClassNamesMakeDistinctNamesThatFitTheSocketAddress)
{
    const std::wstring longName(300, L'x');
    const std::string a = instanceSocketName(longName + L"a");
    const std::string b = instanceSocketName(longName + L"b");
    EXPECT_LE(a.size(), 107u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, instanceSocketName(longName + L"a"));
    EXPECT_NE(instanceSocketName(L"tarsino_sunstones"), instanceSocketName(L"tarsino_sunstones.exe"));
}
} // namespace
