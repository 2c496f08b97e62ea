#include "platform/win/SingleInstance.h"

#include "tests/unit/platform/win/RecordingWindow.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>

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

    /// What the engine's start-up does when it finds a running instance: 0 after restoring it, 1 after
    /// bringing it to the front, 10 when there is none.
    static int askRunningInstance(const std::wstring& _class_name)
    {
        int code = 10;
        if (const HWND running = FindWindow(_class_name.c_str(), nullptr))
        {
            if (IsIconic(running))
                code = SendMessage(running, WM_SYSCOMMAND, SC_RESTORE, 0) == 0 ? 0 : 11;
            else
                code = SetForegroundWindow(running) ? 1 : 12;
        }
        return code;
    }

    /// Starts a second process that runs _body (by default what the engine's start-up does when it finds
    /// a running instance) while this process keeps pumping its messages. Returns _body's exit code.
    static int runSecondInstance(const std::wstring& _class_name, const std::function<int()>& _body = {})
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            // A fresh process: the parent's windows and sockets are not this one's.
            Headless::reset();
            std::_Exit(_body ? _body() : askRunningInstance(_class_name));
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

    auto client = cInstanceClient::connect(name, std::chrono::milliseconds(50));
    ASSERT_NE(client, nullptr);
    // Nobody serves the socket yet: the question times out rather than hanging the second instance.
    EXPECT_FALSE(client->ask(eInstanceRequest::IsIconic));
    first->poll(); // answers the stale question; the client must not take it for the next one's answer,
                   // which, past the patience, gets none
    EXPECT_FALSE(client->ask(eInstanceRequest::Restore));

    first.reset();
    EXPECT_EQ(cInstanceClient::connect(name), nullptr);
    EXPECT_NE(cInstanceServer::listen(name, answer, nullptr), nullptr);
}

TEST_F(SingleInstance, OfTwoStartsReleasedTogetherExactlyOneClaimsTheName)
{
    // Both children wait on one pipe and start when it closes; each reports whether it won the name and
    // the winner holds it until the other has reported.
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        SCOPED_TRACE(attempt);
        const std::wstring name = uniqueClassName(L"tarsino_race.exe") + L"." + std::to_wstring(attempt);
        int start[2];
        int report[2];
        int finish[2];
        ASSERT_EQ(::pipe(start), 0);
        ASSERT_EQ(::pipe(report), 0);
        ASSERT_EQ(::pipe(finish), 0);
        pid_t children[2];
        for (pid_t& child : children)
        {
            child = ::fork();
            if (child == 0)
            {
                Headless::reset();
                ::close(start[1]);
                ::close(finish[1]);
                char byte = 0;
                (void)::read(start[0], &byte, 1);
                const char won = claimClassName(name.c_str()) ? '1' : '0';
                (void)::write(report[1], &won, 1);
                if (won == '1')
                    (void)::read(finish[0], &byte, 1);
                std::_Exit(0);
            }
        }
        ::close(start[0]);
        ::close(start[1]); // releases both
        char reports[2] = {};
        ASSERT_EQ(::read(report[0], &reports[0], 1), 1);
        ASSERT_EQ(::read(report[0], &reports[1], 1), 1);
        ::close(finish[1]);
        for (const pid_t child : children)
            ::waitpid(child, nullptr, 0);
        for (const int end : {report[0], report[1], finish[0]})
            ::close(end);
        EXPECT_EQ((reports[0] == '1') + (reports[1] == '1'), 1);
    }
}

TEST_F(SingleInstance, AClaimedNameIsAnsweredByTheClassRegisteredLater)
{
    const std::wstring name = uniqueClassName(L"tarsino_claim.exe");
    ASSERT_TRUE(claimClassName(name.c_str()));
    EXPECT_TRUE(claimClassName(name.c_str())); // this process holds it already
    EXPECT_EQ(FindWindow(name.c_str(), nullptr), nullptr);
    // Another process can neither claim the name nor, before the class exists, get an answer.
    EXPECT_EQ(runSecondInstance(name, [&name] { return claimClassName(name.c_str()) ? 1 : 0; }), 0);

    const HWND window = createFirstInstance(name);
    Headless::simulate(window, eUserAction::FocusLoss);
    TestSupport::dispatchAll();
    EXPECT_EQ(runSecondInstance(name), 1);
    Headless::sWindowState state;
    Headless::getWindowState(window, state);
    EXPECT_TRUE(state.active);
}

TEST_F(SingleInstance, AFrozenFirstInstanceIsAskedOnlyUntilThePatienceIsSpent)
{
    const std::wstring name = uniqueClassName(L"tarsino_frozen.exe");
    // Listening, but not serving until the second start has given up: the process hangs.
    int requests = 0;
    const auto answer = [](eInstanceRequest, void* _requests)
    {
        ++*static_cast<int*>(_requests);
        return true;
    };
    auto frozen = cInstanceServer::listen(name, answer, &requests);
    ASSERT_NE(frozen, nullptr);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(runSecondInstance(name), 12); // not iconic, then no answer to the foreground request
    // The first question used the whole patience; each used to wait 3 s on its own.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    // Woken, the first instance finds only the question asked within the patience, not the foreground
    // request of a start that no longer waits.
    frozen->poll();
    EXPECT_EQ(requests, 1);
}

TEST_F(SingleInstance, APeerOfAnotherUserGetsNoAnswer)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to start a process of another user";
    const std::wstring name = uniqueClassName(L"tarsino_peer.exe");
    const HWND window = createFirstInstance(name);
    SendMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    TestSupport::dispatchAll();
    receivedMessages().clear();

    // The other user's process would compute its own socket name: it dials this user's directly.
    const std::string socketName = instanceSocketName(name);
    const auto otherUser = [&socketName]
    {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            return 20;
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, socketName.data(), socketName.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + socketName.size());
        if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), length) != 0)
            return 21;
        const char request = static_cast<char>(eInstanceRequest::Restore);
        // The first instance may already have closed the connection on seeing the stranger.
        if (::send(socket, &request, 1, MSG_NOSIGNAL) != 1)
            return errno == EPIPE || errno == ECONNRESET ? 0 : 22;
        pollfd waiting{socket, POLLIN, 0};
        char answer = 0;
        // Either the connection is closed without a word or nothing comes at all.
        if (::poll(&waiting, 1, 1000) == 1 && ::recv(socket, &answer, 1, 0) == 1)
            return 1;
        return 0;
    };
    EXPECT_EQ(runSecondInstance(name, otherUser), 0);
    EXPECT_TRUE(receivedMessages().empty());
    EXPECT_TRUE(IsIconic(window));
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
