/*
 * Offers Winsock-style TCP calls over POSIX sockets for IPv4. Calls on a socket go through fail or
 * succeed, which translate errno into the WSA codes and keep the outcome per thread for
 * WSAGetLastError. A non-blocking connection runs through createStreamSocket, setNonBlocking and
 * connect, then selectWritable until it reports 1, and pendingError to learn whether the
 * connection was made.
 */
#include "platform/net/Sockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <bit>

// glibc may define these as macros; ours are functions.
#undef htons
#undef ntohs

namespace Platform
{
namespace
{
// One value per thread, so a failure must be looked up on the thread that made the call.
thread_local int g_last_error = WSA_OK;

// Several errno values share one code, so the mapping cannot be reversed; values without a case
// become WSAEFAULT.
int fromErrno(int _errno)
{
    switch (_errno)
    {
    case 0:
        return WSA_OK;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EINPROGRESS: // a non-blocking connect reports "would block" while it goes on
    case EINTR:
        return WSAEWOULDBLOCK;
    case EALREADY:
        return WSAEALREADY;
    case EBADF:
    case ENOTSOCK:
        return WSAENOTSOCK;
    case EINVAL:
        return WSAEINVAL;
    case EMSGSIZE:
        return WSAEMSGSIZE;
    case EADDRINUSE:
        return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
        return WSAEADDRNOTAVAIL;
    case ENETDOWN:
        return WSAENETDOWN;
    case ENETUNREACH:
        return WSAENETUNREACH;
    case ENETRESET:
        return WSAENETRESET;
    case ECONNABORTED:
        return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE:
        return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM:
        return WSAENOBUFS;
    case EISCONN:
        return WSAEISCONN;
    case ENOTCONN:
        return WSAENOTCONN;
    case ESHUTDOWN:
        return WSAESHUTDOWN;
    case ETIMEDOUT:
        return WSAETIMEDOUT;
    case ECONNREFUSED:
        return WSAECONNREFUSED;
    case EHOSTUNREACH:
        return WSAEHOSTUNREACH;
    case EMFILE:
    case ENFILE:
        return WSAEMFILE;
    default:
        return WSAEFAULT;
    }
}

// Must run straight after the failed system call, before anything else can change errno.
int fail()
{
    g_last_error = fromErrno(errno);
    return SOCKET_ERROR;
}

// Success also clears the last error, so read a failure's code before making another socket call.
int succeed(int _result = 0)
{
    g_last_error = WSA_OK;
    return _result;
}

// Polls with a zero timeout and so never waits: 1 means ready, 0 not yet, SOCKET_ERROR a failure.
int waitFor(SOCKET _socket, short _events)
{
    pollfd watched{_socket, _events, 0};
    const int ready = ::poll(&watched, 1, 0);
    if (ready < 0)
        return fail();
    // poll reports a descriptor that is not open through this flag, not through its return value.
    if ((watched.revents & POLLNVAL) != 0)
    {
        g_last_error = WSAENOTSOCK;
        return SOCKET_ERROR;
    }
    // An error or a hang-up counts as ready, as select reports it: the next call tells what happened.
    return succeed((watched.revents & (_events | POLLERR | POLLHUP)) != 0 ? 1 : 0);
}
} // namespace

int WSAGetLastError()
{
    return g_last_error;
}

const char* socketErrorName(int _error)
{
    // Indexed by the error code itself, so the order must match the numeric values of the
    // constants, with WSAEFAULT last.
    static const char* const names[] = {
        "WSA_OK",         "WSAEWOULDBLOCK", "WSAEINPROGRESS",  "WSAEALREADY",     "WSAENOTSOCK",
        "WSAEINVAL",      "WSAEMSGSIZE",    "WSAEADDRINUSE",   "WSAEADDRNOTAVAIL", "WSAENETDOWN",
        "WSAENETUNREACH", "WSAENETRESET",   "WSAECONNABORTED", "WSAECONNRESET",   "WSAENOBUFS",
        "WSAEISCONN",     "WSAENOTCONN",    "WSAESHUTDOWN",    "WSAETIMEDOUT",    "WSAECONNREFUSED",
        "WSAEHOSTUNREACH", "WSAEMFILE",     "WSAEFAULT"};
    if (_error < 0 || _error > WSAEFAULT)
        return "WSAEFAULT";
    return names[_error];
}

std::uint32_t inet_addr(const std::string& _text)
{
    // Takes only dotted-decimal IPv4 text, not host names. The result is already in network byte
    // order, as connect expects it.
    in_addr parsed{};
    if (::inet_pton(AF_INET, _text.c_str(), &parsed) != 1)
        return INADDR_NONE;
    return parsed.s_addr;
}

std::uint16_t htons(std::uint16_t _value)
{
    // 0x1234 becomes 0x12 | 0x123400 = 0x123412, and the cast keeps 0x3412.
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<std::uint16_t>((_value >> 8) | (_value << 8));
    return _value;
}

std::uint16_t ntohs(std::uint16_t _value)
{
    // Swapping two bytes undoes itself, so one function serves both directions.
    return htons(_value);
}

SOCKET createStreamSocket()
{
    // SOCK_CLOEXEC keeps programs started through exec from inheriting the socket.
    const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (handle < 0)
    {
        fail();
        return INVALID_SOCKET;
    }
    return succeed(handle);
}

int connect(SOCKET _socket, const sSocketAddress& _address)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Address and port are copied unchanged, so both must already be in network byte order.
    address.sin_addr.s_addr = _address.address;
    address.sin_port = _address.port;
    // On a non-blocking socket a connection still under way also ends here, as SOCKET_ERROR with
    // WSAEWOULDBLOCK.
    if (::connect(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return fail();
    return succeed();
}

int setNonBlocking(SOCKET _socket, bool _on)
{
    // The current flags are read first so that only O_NONBLOCK changes.
    const int flags = ::fcntl(_socket, F_GETFL);
    if (flags < 0 || ::fcntl(_socket, F_SETFL, _on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) != 0)
        return fail();
    return succeed();
}

int setNoDelay(SOCKET _socket, bool _on)
{
    // Nonzero turns off Nagle's algorithm, so small writes are not held back to be merged.
    const int value = _on ? 1 : 0;
    if (::setsockopt(_socket, IPPROTO_TCP, TCP_NODELAY, &value, sizeof value) != 0)
        return fail();
    return succeed();
}

int selectWritable(SOCKET _socket)
{
    return waitFor(_socket, POLLOUT);
}

int selectReadable(SOCKET _socket)
{
    return waitFor(_socket, POLLIN);
}

int pendingError(SOCKET _socket)
{
    int error = 0;
    socklen_t length = sizeof error;
    // Reading SO_ERROR also clears it, so the caller should keep the result: a second call no
    // longer reports the same error.
    if (::getsockopt(_socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return fail();
    // The query itself succeeded, so the socket's error is handed over as the return value and not
    // as the last error.
    succeed();
    return fromErrno(error);
}

int send(SOCKET _socket, const void* _data, int _length)
{
    // A negative length would turn into a huge size in the cast below.
    if (_length < 0)
    {
        g_last_error = WSAEINVAL;
        return SOCKET_ERROR;
    }
    // MSG_NOSIGNAL makes a write to a closed connection fail with EPIPE, reported as
    // WSAECONNRESET, instead of raising SIGPIPE. Fewer bytes than asked may be taken; the caller
    // sends the rest.
    const ssize_t sent = ::send(_socket, _data, static_cast<std::size_t>(_length), MSG_NOSIGNAL);
    if (sent < 0)
        return fail();
    return succeed(static_cast<int>(sent));
}

int recv(SOCKET _socket, void* _data, int _length)
{
    if (_length < 0)
    {
        g_last_error = WSAEINVAL;
        return SOCKET_ERROR;
    }
    // With a nonzero length, a result of 0 means that the peer has finished sending; no data yet
    // on a non-blocking socket is SOCKET_ERROR with WSAEWOULDBLOCK.
    const ssize_t received = ::recv(_socket, _data, static_cast<std::size_t>(_length), 0);
    if (received < 0)
        return fail();
    return succeed(static_cast<int>(received));
}

int closesocket(SOCKET _socket)
{
    // The system may give the same number to the next descriptor opened, so the caller must drop
    // its copy.
    if (::close(_socket) != 0)
        return fail();
    return succeed();
}
} // namespace Platform
