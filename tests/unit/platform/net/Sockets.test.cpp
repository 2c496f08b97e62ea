/*
 * Runs the Winsock-style socket functions against real loopback connections. Calls marked
 * Platform:: go to the functions under test, while those marked with a bare :: go to the system
 * and play the peer. Errors are read through WSAGetLastError directly after the call that set
 * them, since a later call may change the value.
 */
#include "platform/net/Sockets.h"
#include "tests/unit/support/Loopback.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
using namespace Platform;

/// A listening socket on a free loopback port.
struct sListener
{
    std::uint16_t port = 0; // before the handle, whose making sets it
    int handle = -1;

    sListener() : handle(TestSupport::listenOnLoopback(port)) {}
    ~sListener() { ::close(handle); }
};

TEST(Sockets, ParsesOnlyDottedDecimalAddresses)
{
    EXPECT_EQ(Platform::inet_addr("127.0.0.1"), ::htonl(0x7F000001u));
    // "1.2.3" is a short form the system's own inet_addr accepts, but here four parts are
    // required, and a trailing space is refused too.
    for (const char* text : {"", "localhost", "1.2.3", "256.1.1.1", "1.2.3.4 "})
        EXPECT_EQ(Platform::inet_addr(text), INADDR_NONE) << text;
    // The parentheses keep a system macro named htons from replacing the call.
    EXPECT_EQ((Platform::htons)(0x1234), 0x3412);
}

TEST(Sockets, ConnectsSendsAndReceivesWithoutBlocking)
{
    sListener listener;
    const SOCKET client = createStreamSocket();
    ASSERT_NE(client, INVALID_SOCKET);
    ASSERT_EQ(setNonBlocking(client, true), 0);
    ASSERT_EQ(setNoDelay(client, true), 0);
    const sSocketAddress address{Platform::inet_addr("127.0.0.1"), (Platform::htons)(listener.port)};
    // A non-blocking connect may finish at once or still be under way, and both are accepted.
    if (Platform::connect(client, address) == SOCKET_ERROR)
    {
        EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    }
    const int server = ::accept(listener.handle, nullptr, nullptr);
    ASSERT_GE(server, 0);
    // Writable means the attempt has ended; pendingError then tells success from failure.
    ASSERT_EQ(selectWritable(client), 1);
    EXPECT_EQ(pendingError(client), 0);

    char buffer[8] = {};
    EXPECT_EQ(selectReadable(client), 0);
    EXPECT_EQ(Platform::recv(client, buffer, sizeof buffer), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

    EXPECT_EQ(Platform::send(client, "ping", 4), 4);
    // A successful send must clear the WSAEWOULDBLOCK left by the receive above.
    EXPECT_EQ(WSAGetLastError(), 0);
    ASSERT_EQ(::recv(server, buffer, sizeof buffer, 0), 4);
    EXPECT_EQ(std::string(buffer, 4), "ping");

    ::close(server); // the peer closes: readable, and a receive of 0
    EXPECT_EQ(selectReadable(client), 1);
    EXPECT_EQ(Platform::recv(client, buffer, sizeof buffer), 0);
    EXPECT_EQ(closesocket(client), 0);
    EXPECT_EQ(closesocket(client), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST(Sockets, ARefusedConnectionShowsAsThePendingError)
{
    int port = 0;
    {
        sListener closed; // a port that was free a moment ago and has no listener now
        port = closed.port;
    }
    const SOCKET client = createStreamSocket();
    ASSERT_EQ(setNonBlocking(client, true), 0);
    Platform::connect(client, {Platform::inet_addr("127.0.0.1"), (Platform::htons)(std::uint16_t(port))});
    int error = 0;
    // With 1 ms per wait, the loop gives up after about a second.
    for (int i = 0; i < 1000 && error == 0; ++i) // bounded: loopback answers at once
    {
        if (selectWritable(client) == 1)
            error = pendingError(client);
        else
            ::usleep(1000);
    }
    EXPECT_EQ(error, WSAECONNREFUSED);
    closesocket(client);
}
} // namespace
