#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/files/MemoryArchive.h"

#include "platform/net/Sockets.h"

#include <deque>
#include <functional>
#include <vector>

namespace Engine
{
/// An IPv4 address from a dotted-decimal host text (no name lookup) and a port.
class cNetAddrIn
{
public:
    /// Throws "0 == EDefaultAddress for cNetAddrIn" for an empty host or one that is not digits and dots.
    cNetAddrIn(const String& _host, UInt16 _port);
    const Platform::sSocketAddress& address() const { return m_address; }

private:
    Platform::sSocketAddress m_address;
};

/// A TCP socket whose calls never block; each returns 1 on success and keeps the error otherwise.
class cSocket
{
public:
    Int create();
    Int connect(const cNetAddrIn& _address);
    Int setNonBlocking();
    Int setNoDelay();
    /// Writable and no connection error pending.
    Int isWritable();
    Int isReadable();
    void close();

    Platform::SOCKET m_socket = Platform::INVALID_SOCKET;
    Int m_lastError = 0;

private:
    Int fail();
};

class cReceivePacket;

/// An answer callback: the request's two values, the answer (or none) and 1 for an answer, -1 when the
/// request failed, timed out or the connection ended.
using fAnswer = void (*)(void* _value1, void* _value2, cReceivePacket* _packet, Int _status);

/// The bytes of one request, sent exactly as written, and who waits for the answer.
class cSendPacket : public cMemoryWriteArchive
{
public:
    /// Sends from the first unsent byte: 1 when all are sent, 0 when nothing could be sent now or the
    /// error is an ordinary one, -1 when the connection is gone.
    Int send();
    void clear();

    Platform::SOCKET m_socket = Platform::INVALID_SOCKET;
    Int m_lastError = 0;
    UInt m_sent = 0;
    fAnswer m_callback = nullptr;
    void* m_value1 = nullptr;
    void* m_value2 = nullptr;
    LongLong m_queuedAt = 0; // calendar time, whole seconds
};

/// Incoming packets: a 16-bit little-endian length, then that many bytes. Readable (position 0, state
/// READABLE) once a packet is whole.
class cReceivePacket : public cMemoryReadArchive
{
public:
    cReceivePacket() { reset(); }

    /// Reads what has arrived: 1 when a packet is whole, or when the peer closed (then the packet is
    /// empty, and bytes of a packet cut short are dropped rather than passed off as a whole one); -1 for
    /// a reset connection; 0 for anything else, nothing to read yet included.
    Int receive();
    /// Empty, with a buffer of 1024 bytes, ready for a new packet.
    void reset();

    Platform::SOCKET m_socket = Platform::INVALID_SOCKET;
    Int m_lastError = 0;

private:
    Int fail();
    Int peerClosed();

    Byte m_length[2] = {};
    UInt m_lengthBytes = 0; // how many of the two length bytes have arrived
    UInt m_expected = 0;
    UInt m_received = 0;
};

/// One queued request.
struct sRequest
{
    cSendPacket m_packet;
    cSendPacket m_proxyPacket; // "CONNECT host:port HTTP/1.0"
    cReceivePacket m_receive;
    LongLong m_sentAt = 0;
    Bool m_sent = false;
    Bool m_useProxy = false;
    Bool m_tunnelConfirmed = false;
    Bool m_keepAfterTimeout = false;
    Bool m_connected = false;
    LongLong m_lastActivity = 0;
    String m_name;
    Bool m_proxySent = false;
    String m_proxyReply; // the proxy's answer so far
};

/// Talks to one server over TCP with length-framed packets: queues requests, connects without blocking,
/// sends the oldest request, waits for its answer with a timeout, and hands answers and unsolicited
/// server messages to callbacks. The frame step calls process when a transport exists. Nothing blocks
/// or sleeps; errors end in the answer callback with -1, the disconnect handler, or both.
class cSockTransition : public cSingleton<cSockTransition>
{
public:
    static constexpr LongLong TIMEOUT_SECONDS = 15;
    static constexpr UInt MAX_SAMPLES = 10;

    using fClock = std::function<LongLong()>;
    using fMessageHandler = std::function<void(Byte _kind, cReceivePacket& _packet)>;
    using fDisconnectHandler = std::function<void(Bool _networkDown)>;
    using fKeptHandler = std::function<void(const sRequest& _request)>;

    /// _clock gives calendar time in whole seconds; the system's when empty.
    cSockTransition(const String& _host, UInt16 _port, fClock _clock = {});
    ~cSockTransition() noexcept(false) override;

    /// Queues a request whose bytes go out exactly as given.
    void addRequest(const void* _data, UInt _size, fAnswer _callback, void* _value1, void* _value2,
                    Bool _useProxy = false, Bool _keepAfterTimeout = false, const String& _name = "");
    /// Through this proxy a request that asks for one opens a tunnel to the server; without it, the
    /// tunnel is asked of the server's address itself.
    void setProxy(const String& _host, UInt16 _port);
    void setActive(Bool _active) { m_active = _active; }
    /// While listening, the transport only reads unsolicited packets, whatever is queued.
    void setListening(Bool _listening) { m_listening = _listening; }
    /// Closes the socket, empties the queue and stops processing.
    void shutdown();

    /// The per-frame step.
    void process();

    void setMessageHandler(fMessageHandler _handler) { m_messageHandler = std::move(_handler); }
    void setDisconnectHandler(fDisconnectHandler _handler) { m_disconnectHandler = std::move(_handler); }
    void setKeptRequestHandler(fKeptHandler _handler) { m_keptHandler = std::move(_handler); }
    /// How often, in seconds of frame time, the average response time is recomputed.
    void setStatisticsPeriod(Float _seconds);

    Bool isModeDecided() const { return m_modeDecided; }
    Float getAverageResponceTime() const { return m_averageResponceTime; }
    std::size_t getQueueSize() const { return m_queue.size(); }
    Bool isConnected() const { return m_socket.m_socket != Platform::INVALID_SOCKET; }

    /// True for the errors that mean the network or the connection is down.
    static Bool isDown(Int _error);

private:
    void connectFor(sRequest& _request);
    void processDirectListen();
    void processDirectConnection();
    void processDirectTestConnection();
    /// Sends the tunnel request and reads the proxy's answer; true once the tunnel stands. A refused
    /// tunnel ends the request as a failure.
    Bool processTunnel(sRequest& _request, Bool& _failed);
    void onPacketReceive(fAnswer _callback, void* _value1, void* _value2, Int _status, cReceivePacket* _packet);
    void onTimeout();
    void addResponceTime(Float _sample);
    void resolveAverageResponceTime();
    /// Closes the connection after an error: socket, queue, then the disconnect handler.
    void closeAfterError(Int _error);
    void endKeptRequest(const sRequest& _request);
    LongLong now() const;

    std::deque<sRequest> m_queue;
    cSocket m_socket;
    String m_host;
    UInt16 m_port = 0;
    String m_proxyHost;
    String m_proxyPort;
    Bool m_modeDecided = false;
    Bool m_testSent = false;
    Bool m_furtherMode = true;
    Bool m_listening = false;
    cReceivePacket m_listenPacket;
    Bool m_active = false;
    fKeptHandler m_keptHandler;
    fDisconnectHandler m_disconnectHandler;
    fMessageHandler m_messageHandler;
    std::vector<Float> m_samples;
    Float m_averageResponceTime = 0.0f;
    Float m_countdown = 10.0f;
    Float m_period = 10.0f;
    fClock m_clock;
};
} // namespace Engine
