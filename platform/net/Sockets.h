#pragma once
#include <cstdint>
#include <string>

// TCP sockets as the packet transport calls them: Windows Sockets' operations and error names on POSIX
// non-blocking sockets. Every call sets the thread's last error (WSAGetLastError), 0 after success. Error
// values are our own; only their names mean anything.

namespace Platform
{
using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;
constexpr std::uint32_t INADDR_NONE = 0xFFFFFFFFu;

enum : int
{
    WSA_OK = 0,
    WSAEWOULDBLOCK = 1, // nothing to read or no room to send yet; a connection in progress
    WSAEINPROGRESS,
    WSAEALREADY,
    WSAENOTSOCK,
    WSAEINVAL,
    WSAEMSGSIZE,
    WSAEADDRINUSE,
    WSAEADDRNOTAVAIL,
    WSAENETDOWN,
    WSAENETUNREACH,
    WSAENETRESET,
    WSAECONNABORTED,
    WSAECONNRESET,
    WSAENOBUFS,
    WSAEISCONN,
    WSAENOTCONN,
    WSAESHUTDOWN,
    WSAETIMEDOUT,
    WSAECONNREFUSED,
    WSAEHOSTUNREACH,
    WSAEMFILE,
    WSAEFAULT, // anything else
};

/// An IPv4 address and port, both in network byte order, as a sockaddr_in holds them.
struct sSocketAddress
{
    std::uint32_t address = 0;
    std::uint16_t port = 0;
};

/// The last error of this thread's socket calls.
int WSAGetLastError();
/// The name of an error value ("WSAECONNRESET"), for messages.
const char* socketErrorName(int _error);

/// Dotted-decimal IPv4 text to an address in network order; INADDR_NONE when it is not one.
std::uint32_t inet_addr(const std::string& _text);
std::uint16_t htons(std::uint16_t _value);
std::uint16_t ntohs(std::uint16_t _value);

/// A new TCP socket (IPv4, stream) or INVALID_SOCKET.
SOCKET createStreamSocket();
/// Starts connecting; on a non-blocking socket it fails with WSAEWOULDBLOCK while the connection is made.
int connect(SOCKET _socket, const sSocketAddress& _address);
/// FIONBIO: _on makes every later call return at once.
int setNonBlocking(SOCKET _socket, bool _on);
/// TCP_NODELAY on or off.
int setNoDelay(SOCKET _socket, bool _on);
/// select with a zero timeout: 1 when the socket is writable (or readable), 0 when not, SOCKET_ERROR on error.
int selectWritable(SOCKET _socket);
int selectReadable(SOCKET _socket);
/// SO_ERROR: the pending error of a connection (0 when none), or SOCKET_ERROR when it cannot be read.
int pendingError(SOCKET _socket);
/// Bytes sent or received, or SOCKET_ERROR. A receive of 0 means the peer closed the connection. Never
/// raises SIGPIPE.
int send(SOCKET _socket, const void* _data, int _length);
int recv(SOCKET _socket, void* _data, int _length);
int closesocket(SOCKET _socket);
} // namespace Platform
