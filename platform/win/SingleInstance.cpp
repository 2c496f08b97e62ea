#include "platform/win/SingleInstance.h"

#include "platform/win/detail/Utf8.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Platform
{
namespace
{
// Room in sockaddr_un::sun_path after the leading zero byte of an abstract name.
constexpr std::size_t MaxNameLength = sizeof(sockaddr_un::sun_path) - 1;

socklen_t fillAddress(sockaddr_un& _address, const std::string& _name)
{
    std::memset(&_address, 0, sizeof(_address));
    _address.sun_family = AF_UNIX;
    std::memcpy(_address.sun_path + 1, _name.data(), _name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + _name.size());
}

bool isSameUser(int _socket)
{
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    return ::getsockopt(_socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == ::getuid();
}

std::uint64_t fnv1a(const std::string& _text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : _text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

bool isRequest(char _byte)
{
    return _byte == static_cast<char>(eInstanceRequest::IsIconic) ||
           _byte == static_cast<char>(eInstanceRequest::Restore) ||
           _byte == static_cast<char>(eInstanceRequest::Foreground);
}
} // namespace

std::string instanceSocketName(const std::wstring& _class_name)
{
    std::string name = "sunstones." + std::to_string(::getuid()) + "." + detail::toUtf8(_class_name);
    if (name.size() > MaxNameLength)
    {
        // Long names keep their start and end in a stable hash, so both instances still meet.
        char hash[17];
        std::snprintf(hash, sizeof(hash), "%016llx", static_cast<unsigned long long>(fnv1a(name)));
        name = name.substr(0, MaxNameLength - 17) + "#" + hash;
    }
    return name;
}

std::unique_ptr<cInstanceServer> cInstanceServer::listen(const std::wstring& _class_name, fHandler _handler,
                                                         void* _data)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return nullptr;
    sockaddr_un address;
    const socklen_t length = fillAddress(address, instanceSocketName(_class_name));
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(socket, 8) != 0)
    {
        ::close(socket);
        return nullptr;
    }
    return std::unique_ptr<cInstanceServer>(new cInstanceServer(socket, _handler, _data));
}

cInstanceServer::cInstanceServer(int _socket, fHandler _handler, void* _data)
    : m_socket(_socket), m_handler(_handler), m_data(_data)
{
}

void cInstanceServer::setHandler(fHandler _handler, void* _data)
{
    m_handler = _handler;
    m_data = _data;
}

cInstanceServer::~cInstanceServer()
{
    for (const sConnection& connection : m_connections)
        ::close(connection.socket);
    ::close(m_socket);
}

void cInstanceServer::poll()
{
    if (!m_handler)
        return;
    for (;;)
    {
        const int accepted = ::accept4(m_socket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (accepted < 0)
            break;
        if (isSameUser(accepted))
            m_connections.push_back(sConnection{accepted, {}});
        else
            ::close(accepted);
    }
    // Handlers run the window procedure, which may poll the queue again: work on a list of our own.
    std::vector<sConnection> connections;
    connections.swap(m_connections);
    for (sConnection& connection : connections)
    {
        char buffer[16];
        const ssize_t received = ::recv(connection.socket, buffer, sizeof(buffer), 0);
        if (received == 0 || (received < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
        {
            ::close(connection.socket);
            continue;
        }
        for (ssize_t i = 0; i < received; ++i)
        {
            if (!isRequest(buffer[i]))
                continue;
            const char answer = m_handler(static_cast<eInstanceRequest>(buffer[i]), m_data) ? '1' : '0';
            ::send(connection.socket, &answer, 1, MSG_NOSIGNAL);
        }
        m_connections.push_back(std::move(connection));
    }
}

std::unique_ptr<cInstanceClient> cInstanceClient::connect(const std::wstring& _class_name,
                                                          std::chrono::milliseconds _patience)
{
    const auto deadline = std::chrono::steady_clock::now() + _patience;
    // Non-blocking: a connect to a listener whose queue is full would otherwise wait for as long as the
    // first instance does not accept.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return nullptr;
    sockaddr_un address;
    const socklen_t length = fillAddress(address, instanceSocketName(_class_name));
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), length) != 0 || !isSameUser(socket))
    {
        ::close(socket);
        return nullptr;
    }
    return std::unique_ptr<cInstanceClient>(new cInstanceClient(socket, deadline));
}

cInstanceClient::~cInstanceClient()
{
    ::close(m_socket);
}

bool cInstanceClient::ask(eInstanceRequest _request)
{
    // An answer that came after an earlier request timed out must not pass for this one's.
    char stale[16];
    while (::recv(m_socket, stale, sizeof(stale), MSG_DONTWAIT) > 0)
    {
    }
    // Once the patience is spent no answer can count, and a frozen first instance that wakes later should not
    // act on a question nobody waits for.
    if (std::chrono::steady_clock::now() >= m_deadline)
        return false;
    const char request = static_cast<char>(_request);
    if (::send(m_socket, &request, 1, MSG_NOSIGNAL) != 1)
        return false;
    pollfd waiting{m_socket, POLLIN, 0};
    int ready = 0;
    do
    {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - std::chrono::steady_clock::now());
        ready = ::poll(&waiting, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
    } while (ready < 0 && errno == EINTR);
    if (ready != 1)
        return false;
    char answer = 0;
    return ::recv(m_socket, &answer, 1, 0) == 1 && answer == '1';
}
} // namespace Platform
