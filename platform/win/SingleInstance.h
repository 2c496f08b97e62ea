#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

// One running program per window class and user: the first instance listens on an abstract Unix socket
// named after the user id and the class name; a later one connects to it and asks it to restore or raise
// its window. Binding the name is atomic, so of two starts at the same moment exactly one gets it. The
// peer's user id is checked on both ends. Abstract sockets vanish with their process, so a crashed
// instance leaves nothing behind.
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

    /// Null when the name is taken (another instance listens) or no socket can be made. Without a handler
    /// the name is only held: questions wait unread until setHandler gives one.
    static std::unique_ptr<cInstanceServer> listen(const std::wstring& _class_name, fHandler _handler, void* _data);
    ~cInstanceServer();
    cInstanceServer(const cInstanceServer&) = delete;
    cInstanceServer& operator=(const cInstanceServer&) = delete;

    void setHandler(fHandler _handler, void* _data);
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
    /// Null when no instance of the class listens, or when its queue of waiting connections is full.
    /// _patience bounds the whole time that this client's questions wait for answers, so that a first
    /// instance that is frozen holds a later start up for no longer than that.
    static std::unique_ptr<cInstanceClient> connect(const std::wstring& _class_name,
                                                    std::chrono::milliseconds _patience = std::chrono::seconds(1));
    ~cInstanceClient();
    cInstanceClient(const cInstanceClient&) = delete;
    cInstanceClient& operator=(const cInstanceClient&) = delete;

    /// The first instance's answer; false when it does not come within the patience left.
    bool ask(eInstanceRequest _request);

private:
    cInstanceClient(int _socket, std::chrono::steady_clock::time_point _deadline)
        : m_socket(_socket), m_deadline(_deadline)
    {
    }

    int m_socket;
    std::chrono::steady_clock::time_point m_deadline; // no question waits beyond it
};
} // namespace Platform
