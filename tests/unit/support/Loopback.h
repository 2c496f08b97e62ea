#pragma once
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>

namespace TestSupport
{
/// A socket listening on a free port of the loopback interface; _port receives the port.
inline int listenOnLoopback(std::uint16_t& _port, int _flags = 0)
{
    const int handle = ::socket(AF_INET, SOCK_STREAM | _flags, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(handle, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(handle, 4) != 0 ||
        ::getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        ADD_FAILURE() << "no loopback listener";
    _port = ::ntohs(address.sin_port);
    return handle;
}
} // namespace TestSupport
