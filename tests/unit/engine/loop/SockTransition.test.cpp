// The packet transport against servers on the loopback interface in this process. Every wait is a
// bounded loop of transport steps; timeouts run on an injected clock.
#include "engine/loop/SockTransition.h"

#include "tests/unit/support/EngineHarness.h"
#include "tests/unit/support/Loopback.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
/// A listening socket on a free loopback port that accepts one client and talks to it without blocking.
class cLoopbackServer
{
public:
    cLoopbackServer() : m_listener(TestSupport::listenOnLoopback(m_port, SOCK_NONBLOCK)) {}
    ~cLoopbackServer()
    {
        dropClient();
        ::close(m_listener);
    }

    UInt16 port() const { return m_port; }
    bool hasClient() const { return m_client >= 0; }
    /// Accepts a waiting client and reads what it sent; waits at most a millisecond for either.
    void pump()
    {
        pollfd watched[2] = {{m_listener, POLLIN, 0}, {m_client, POLLIN, 0}};
        ::poll(watched, m_client >= 0 ? 2 : 1, 1);
        if (m_client < 0)
        {
            m_client = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK);
            if (m_client >= 0)
                ++m_accepted;
        }
        char buffer[512];
        ssize_t got = 0;
        while (m_client >= 0 && (got = ::recv(m_client, buffer, sizeof buffer, 0)) > 0)
            m_received.append(buffer, static_cast<std::size_t>(got));
        if (m_client >= 0 && got == 0)
            dropClient(); // the transport closed: the next connection may come
    }
    void send(const std::string& _bytes) { ASSERT_EQ(::send(m_client, _bytes.data(), _bytes.size(), MSG_NOSIGNAL), ssize_t(_bytes.size())); }
    /// Closes the client's connection; with _reset the peer sees a reset rather than an orderly end.
    void dropClient(bool _reset = false)
    {
        if (m_client < 0)
            return;
        if (_reset)
        {
            const linger abort{1, 0};
            ::setsockopt(m_client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
        ::close(m_client);
        m_client = -1;
    }
    /// Everything received so far, then forgotten.
    std::string take() { return std::exchange(m_received, std::string()); }
    int accepted() const { return m_accepted; }

private:
    UInt16 m_port = 0; // before the listener, whose making sets it
    int m_listener = -1;
    int m_client = -1;
    std::string m_received;
    int m_accepted = 0;
};

std::string framed(const std::string& _body)
{
    return std::string{char(_body.size() & 0xFF), char(_body.size() >> 8)} + _body;
}

/// What answer callbacks were given.
struct sAnswer
{
    int value = 0;
    Int status = 0;
    bool packet = false;
    std::string rest; // the packet's bytes after the kind byte
};

void recordAnswer(void* _log, void* _value, cReceivePacket* _packet, Int _status)
{
    sAnswer answer{static_cast<int>(reinterpret_cast<std::intptr_t>(_value)), _status, _packet != nullptr, ""};
    if (_packet)
        while (!_packet->atEnd())
        {
            unsigned char byte = 0;
            *_packet << byte;
            answer.rest += char(byte);
        }
    static_cast<std::vector<sAnswer>*>(_log)->push_back(answer);
}

class Transport : public ::testing::Test
{
protected:
    void SetUp() override { m_transport = std::make_unique<cSockTransition>("127.0.0.1", m_server.port(), [this] { return m_now; }); }

    void request(const std::string& _bytes, int _value, bool _proxy = false, bool _keep = false)
    {
        m_transport->addRequest(_bytes.data(), UInt(_bytes.size()), recordAnswer, &m_answers,
                                reinterpret_cast<void*>(std::intptr_t(_value)), _proxy, _keep);
    }
    /// Steps the transport and the server until _done holds; false when it never does.
    bool stepUntil(const std::function<bool()>& _done, cLoopbackServer* _server = nullptr)
    {
        cLoopbackServer& server = _server ? *_server : m_server;
        for (int step = 0; step < 2000; ++step)
        {
            m_transport->process();
            server.pump();
            if (_done())
                return true;
        }
        return false;
    }
    /// Runs the first request, which decides the connection mode, to its answer.
    void decideMode()
    {
        m_transport->setActive(true);
        request("hello", 0);
        ASSERT_TRUE(stepUntil([&] { return m_server.take() == "hello"; }));
        m_server.send(framed(std::string("\0", 1)));
        ASSERT_TRUE(stepUntil([&] { return m_transport->isModeDecided(); }));
        ASSERT_EQ(m_answers.size(), 1u);
        EXPECT_EQ(m_answers[0].status, 1);
        EXPECT_FALSE(m_answers[0].packet); // the test request's callback gets no packet
        m_answers.clear();
    }

    cLoopbackServer m_server;
    LongLong m_now = 1000;
    std::unique_ptr<cSockTransition> m_transport;
    std::vector<sAnswer> m_answers;
};

TEST(NetAddress, TakesOnlyDottedDecimalHosts)
{
    for (const char* host : {"", "localhost", "10.0.0.x", "1.2.3.4.5", "256.0.0.1"})
    {
        try
        {
            cNetAddrIn address(host, 80);
            ADD_FAILURE() << host;
        }
        catch (const char* _error)
        {
            EXPECT_STREQ(_error, "0 == EDefaultAddress for cNetAddrIn") << host;
        }
    }
    const cNetAddrIn address("127.0.0.1", 0x1234);
    EXPECT_EQ(address.address().port, (Platform::htons)(0x1234));
}

TEST_F(Transport, DoesNothingUntilActive)
{
    request("x", 1);
    for (int step = 0; step < 10; ++step)
        m_transport->process();
    EXPECT_FALSE(m_transport->isConnected());
}

TEST_F(Transport, FramesAnswersAndMessagesHoweverTheBytesArrive)
{
    decideMode();
    std::vector<std::pair<int, std::string>> messages;
    m_transport->setMessageHandler(
        [&](Byte _kind, cReceivePacket& _packet)
        {
            std::string rest;
            while (!_packet.atEnd())
            {
                unsigned char byte = 0;
                _packet << byte;
                rest += char(byte);
            }
            messages.emplace_back(_kind, rest);
        });

    request("second", 2);
    ASSERT_TRUE(stepUntil([&] { return m_server.take() == "second"; }));
    // An empty packet first (no packet at all), then the answer with its length a byte at a time.
    m_server.send(std::string("\0\0\4", 3));
    for (int step = 0; step < 50; ++step)
        m_transport->process();
    EXPECT_TRUE(m_answers.empty()) << "one length byte is not a length";
    m_server.send(std::string("\0\0x", 3));
    for (int step = 0; step < 50; ++step)
        m_transport->process();
    EXPECT_TRUE(m_answers.empty()) << "half a body is not a packet";
    m_server.send("yz");
    ASSERT_TRUE(stepUntil([&] { return !m_answers.empty(); }));
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].value, 2);
    EXPECT_EQ(m_answers[0].status, 1);
    EXPECT_EQ(m_answers[0].rest, "xyz");
    EXPECT_EQ(m_transport->getQueueSize(), 0u);

    // With nothing queued the transport listens: a packet whose first byte is not 0 is a message.
    m_server.send(framed("\7hi") + framed(std::string("\0", 1)));
    ASSERT_TRUE(stepUntil([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0], (std::pair<int, std::string>(7, "hi")));
    EXPECT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_server.accepted(), 1); // one connection for all of it

    // A server that closes while the transport listens ends the connection.
    m_server.dropClient();
    ASSERT_TRUE(stepUntil([&] { return !m_transport->isConnected(); }));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(Transport, AveragesTheResponseTimesOfAnsweredRequests)
{
    decideMode();
    m_transport->setStatisticsPeriod(0.0f); // recompute on every step
    for (int i = 0; i < 2; ++i)
    {
        request("q", 20 + i);
        ASSERT_TRUE(stepUntil([&] { return m_server.take() == "q"; }));
        m_now += 2 + 2 * i; // answered after 2 and after 4 seconds
        m_server.send(framed(std::string("\0", 1)));
        ASSERT_TRUE(stepUntil([&] { return m_answers.size() == std::size_t(i + 1); }));
    }
    EXPECT_FLOAT_EQ(m_transport->getAverageResponceTime(), 4.0f); // the last period held one sample of 4
}

TEST_F(Transport, ABodyCutShortIsAFailureNotAnAnswer)
{
    decideMode();
    request("ask", 3);
    ASSERT_TRUE(stepUntil([&] { return m_server.take() == "ask"; }));
    m_server.send(std::string("\5\0\0ab", 5));
    m_server.dropClient();
    ASSERT_TRUE(stepUntil([&] { return !m_answers.empty(); }));
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].status, -1);
    EXPECT_FALSE(m_answers[0].packet);
    EXPECT_FALSE(m_transport->isConnected());
    EXPECT_EQ(m_transport->getQueueSize(), 0u);
    // The next request opens a new connection.
    request("again", 4);
    ASSERT_TRUE(stepUntil([&] { return m_server.take() == "again"; }));
    EXPECT_EQ(m_server.accepted(), 2);
}

TEST_F(Transport, ASilentServerTimesOutAfterFifteenSeconds)
{
    decideMode();
    std::vector<std::string> kept;
    m_transport->setKeptRequestHandler([&](const sRequest& _request) { kept.push_back(_request.m_name); });
    request("wait", 5);
    ASSERT_TRUE(stepUntil([&] { return m_server.take() == "wait"; }));
    m_now += 14;
    for (int step = 0; step < 20; ++step)
        m_transport->process();
    EXPECT_TRUE(m_answers.empty());
    m_now += 1;
    m_transport->process();
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].status, -1);
    EXPECT_FALSE(m_transport->isConnected());
    EXPECT_EQ(m_transport->getQueueSize(), 0u);
    EXPECT_TRUE(kept.empty());

    // A request kept after its timeout empties the queue and goes to the kept-request handler.
    m_transport->addRequest("keep", 4, recordAnswer, &m_answers, nullptr, false, true, "kept one");
    request("behind", 6);
    ASSERT_TRUE(stepUntil([&] { return m_server.take() == "keep"; }));
    m_now += 15;
    m_transport->process();
    EXPECT_EQ(kept, std::vector<std::string>{"kept one"});
    EXPECT_EQ(m_transport->getQueueSize(), 0u);
}

TEST_F(Transport, AResetConnectionTellsTheDisconnectHandler)
{
    decideMode();
    std::vector<bool> downs;
    m_transport->setDisconnectHandler([&](Bool _down) { downs.push_back(_down); });
    request("ask", 7);
    request("queued", 8);
    ASSERT_TRUE(stepUntil([&] { return m_server.take() == "ask"; }));
    m_server.dropClient(true);
    ASSERT_TRUE(stepUntil([&] { return !downs.empty(); }));
    EXPECT_EQ(downs, std::vector<bool>{true});
    EXPECT_EQ(m_transport->getQueueSize(), 0u);
    EXPECT_FALSE(m_transport->isConnected());
}

TEST_F(Transport, TunnelsThroughAProxyWhenARequestAsksForOne)
{
    cLoopbackServer proxy;
    m_transport->setProxy("127.0.0.1", proxy.port());
    m_transport->setActive(true);
    request("through", 9, true);
    const std::string connect = "CONNECT 127.0.0.1:" + std::to_string(m_server.port()) + " HTTP/1.0\r\n\r\n";
    ASSERT_TRUE(stepUntil([&] { return proxy.take() == connect; }, &proxy));
    EXPECT_EQ(m_server.accepted(), 0) << "the socket goes to the proxy";
    proxy.send("HTTP/1.0 200 Connection established\r\nProxy-agent: test\r\n\r\n");
    ASSERT_TRUE(stepUntil([&] { return proxy.take() == "through"; }, &proxy));
    proxy.send(framed(std::string("\0ok", 3)));
    ASSERT_TRUE(stepUntil([&] { return !m_answers.empty(); }, &proxy));
    EXPECT_EQ(m_answers[0].status, 1); // the first request decides the mode: no packet
    m_answers.clear();

    // A proxy that refuses the tunnel fails the request; nothing of it reaches the proxy.
    proxy.dropClient();
    ASSERT_TRUE(stepUntil([&] { return !m_transport->isConnected(); }, &proxy));
    request("refused", 10, true);
    ASSERT_TRUE(stepUntil([&] { return proxy.take() == connect; }, &proxy));
    proxy.send("HTTP/1.1 403 Forbidden\r\n\r\n");
    ASSERT_TRUE(stepUntil([&] { return !m_answers.empty(); }, &proxy));
    EXPECT_EQ(m_answers[0].value, 10);
    EXPECT_EQ(m_answers[0].status, -1);
    EXPECT_EQ(proxy.take(), "");
    EXPECT_EQ(m_transport->getQueueSize(), 0u);
}

TEST(TransportInTheFrame, TheLogicStepRunsItFirst)
{
    cLoopbackServer server;
    TestSupport::cEngineHarness harness;
    harness.start();
    cSockTransition transport("127.0.0.1", server.port(), [] { return LongLong{0}; });
    transport.setActive(true);
    transport.addRequest("frame", 5, nullptr, nullptr, nullptr);
    EXPECT_FALSE(transport.isConnected());
    harness.stepFrames(1);
    EXPECT_TRUE(transport.isConnected());
}
} // namespace
