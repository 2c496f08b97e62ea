#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

// One running program per window class and user: the first instance listens on an abstract Unix socket
// named after the user id and the class name; a later one connects to it and asks it to restore or raise
// its window. The peer's user id is checked on both ends. Abstract sockets vanish with their process, so
// a crashed instance leaves nothing behind.
namespace Platform
{
enum class eInstanceRequest : char
{
    IsIconic = 'i',
    Restore = 'r',
    Foreground = 'f',
};

/// The socket name for a class name (UTF-8), without the leading zero byte of abstract names.
std::string instanceSocketName(const std::wstring& _class_name);

/// The first instance's end. poll() serves the waiting requests without blocking.
class cInstanceServer
{
public:
    /// Answers a request: true or false goes back to the asking process.
    using fHandler = bool (*)(eInstanceRequest _request, void* _data);

    /// Null when the name is taken (another instance listens) or no socket can be made.
    static std::unique_ptr<cInstanceServer> listen(const std::wstring& _class_name, fHandler _handler, void* _data);
    ~cInstanceServer();
    cInstanceServer(const cInstanceServer&) = delete;
    cInstanceServer& operator=(const cInstanceServer&) = delete;

    void poll();

private:
    cInstanceServer(int _socket, fHandler _handler, void* _data);

    struct sConnection
    {
        int socket;
        std::string pending;
    };

    int m_socket;
    fHandler m_handler;
    void* m_data;
    std::vector<sConnection> m_connections;
};

/// The later instance's end.
class cInstanceClient
{
public:
    /// Null when no instance of the class listens.
    static std::unique_ptr<cInstanceClient> connect(const std::wstring& _class_name);
    ~cInstanceClient();
    cInstanceClient(const cInstanceClient&) = delete;
    cInstanceClient& operator=(const cInstanceClient&) = delete;

    /// The first instance's answer; false when it does not answer within _timeout.
    bool ask(eInstanceRequest _request, std::chrono::milliseconds _timeout = std::chrono::seconds(3));

private:
    explicit cInstanceClient(int _socket) : m_socket(_socket) {}

    int m_socket;
};
} // namespace Platform
