/*
 * Runs one TCP connection to one server as a state machine stepped by process(). The front of the
 * queue is the request being served: connectFor opens the socket, processTunnel asks for a tunnel
 * if the request wants one, then the packet is sent and its answer read. The first request goes
 * through processDirectTestConnection and later ones through processDirectConnection, while an
 * empty queue or listening mode leads to processDirectListen. Progress is kept in the requests and
 * packets, so a partial send or receive resumes in a later step.
 */
#include "engine/loop/SockTransition.h"

#include "engine/base/Timer.h"

#include <ctime>

namespace Engine
{
namespace
{
constexpr UInt RECEIVE_BUFFER = 1024;
constexpr std::size_t MAX_PROXY_REPLY = 4096; // a proxy's status line and headers

Bool isDigitsAndDots(const String& _text)
{
    return !_text.empty() && _text.find_first_not_of("0123456789.") == String::npos;
}

/// "HTTP/1.x 200 ..." is the one answer that opens the tunnel.
Bool isTunnelOpen(const String& _reply)
{
    // The size test comes first because compare throws when its start lies past the end. In
    // "HTTP/1.0 200 OK" the character at index 7 is free and " 200 " must fill indexes 8 to 12, so
    // "HTTP/1.1 407 Denied" is refused.
    return _reply.size() >= 12 && _reply.compare(0, 7, "HTTP/1.") == 0 && _reply.compare(8, 5, " 200 ") == 0;
}
} // namespace

cNetAddrIn::cNetAddrIn(const String& _host, UInt16 _port)
{
    if (!isDigitsAndDots(_host))
        throw "0 == EDefaultAddress for cNetAddrIn";
    m_address.address = Platform::inet_addr(_host);
    if (m_address.address == Platform::INADDR_NONE && _host != "255.255.255.255")
        throw "0 == EDefaultAddress for cNetAddrIn";
    // The parentheses keep a function-like macro named htons from expanding here.
    m_address.port = (Platform::htons)(_port);
}

// ---- the socket

Int cSocket::fail()
{
    // This has to run straight after the failed call, since another socket call may replace the
    // error.
    m_lastError = Platform::WSAGetLastError();
    return 0;
}

Int cSocket::create()
{
    m_socket = Platform::createStreamSocket();
    if (m_socket == Platform::INVALID_SOCKET)
        return fail();
    m_lastError = 0;
    return 1;
}

Int cSocket::connect(const cNetAddrIn& _address)
{
    if (Platform::connect(m_socket, _address.address()) != 0)
        return fail();
    m_lastError = 0;
    return 1;
}

Int cSocket::setNonBlocking()
{
    if (Platform::setNonBlocking(m_socket, true) != 0)
        return fail();
    m_lastError = 0;
    return 1;
}

Int cSocket::setNoDelay()
{
    if (Platform::setNoDelay(m_socket, true) != 0)
        return fail();
    m_lastError = 0;
    return 1;
}

// While a non-blocking connect is under way, 0 means "not yet". The callers treat any 0 that way,
// a refused connection included, and wait for their timeout.
Int cSocket::isWritable()
{
    if (Platform::selectWritable(m_socket) != 1)
        return fail();
    const int pending = Platform::pendingError(m_socket);
    if (pending != 0)
    {
        // SOCKET_ERROR means the query itself failed, so the reason is the last error; any other
        // value is the connection's own error.
        m_lastError = pending == Platform::SOCKET_ERROR ? Platform::WSAGetLastError() : pending;
        return 0;
    }
    m_lastError = 0;
    return 1;
}

Int cSocket::isReadable()
{
    if (Platform::selectReadable(m_socket) != 1)
        return fail();
    m_lastError = 0;
    return 1;
}

void cSocket::close()
{
    if (m_socket != Platform::INVALID_SOCKET)
        Platform::closesocket(m_socket);
    // process() and isConnected() take INVALID_SOCKET as "no connection", and it makes a second
    // close do nothing.
    m_socket = Platform::INVALID_SOCKET;
}

// ---- packets

Int cSendPacket::send()
{
    // If the socket takes 600 of 1000 bytes and the next try would block, the result is 0 and a
    // later call goes on at byte 600.
    while (m_sent < size())
    {
        const int sent = Platform::send(m_socket, data() + m_sent, static_cast<int>(size() - m_sent));
        if (sent > 0)
        {
            m_sent += static_cast<UInt>(sent);
            continue;
        }
        if (sent == 0)
            return 0;
        m_lastError = Platform::WSAGetLastError();
        return m_lastError == Platform::WSAENOTCONN || m_lastError == Platform::WSAECONNRESET ? -1 : 0;
    }
    m_lastError = 0;
    return 1;
}

void cSendPacket::clear()
{
    m_buffer.clear();
    m_position = 0;
    m_size = 0;
    m_sent = 0;
}

// m_socket and m_lastError are left alone, so a request that resets its packet after sending still
// reads from the connection it was given.
void cReceivePacket::reset()
{
    m_buffer.assign(RECEIVE_BUFFER, 0);
    m_size = 0;
    m_position = 0;
    m_state = NEW;
    m_lengthBytes = 0;
    m_expected = 0;
    m_received = 0;
}

Int cReceivePacket::fail()
{
    m_lastError = Platform::WSAGetLastError();
    return m_lastError == Platform::WSAECONNRESET ? -1 : 0;
}

// Callers recognise the closed connection by the result 1 with size() 0. receive() skips packets
// of length zero, so the two cannot be confused.
Int cReceivePacket::peerClosed()
{
    // Whatever arrived of a packet is not a packet: the answer is the connection's end.
    reset();
    m_state = READABLE;
    return 1;
}

Int cReceivePacket::receive()
{
    // The length may arrive a byte at a time: wait for both before taking it.
    while (m_lengthBytes < 2)
    {
        const int got = Platform::recv(m_socket, m_length + m_lengthBytes, static_cast<int>(2 - m_lengthBytes));
        if (got == 0)
            return peerClosed();
        if (got < 0)
            return fail();
        m_lengthBytes += static_cast<UInt>(got);
        if (m_lengthBytes < 2)
            continue;
        // The low byte comes first: 0x05 then 0x01 gives 5 + 256 = 261. Two bytes reach at most
        // 65535, which bounds the buffer.
        m_expected = UInt{m_length[0]} | UInt{m_length[1]} << 8;
        if (m_expected == 0)
        {
            m_lengthBytes = 0; // an empty packet is none: the next two bytes are a new length
            continue;
        }
        m_buffer.resize(m_expected);
        m_received = 0;
        m_size = 0;
        m_state = NEW;
    }
    // m_lengthBytes stays 2 while the body arrives, so a later call skips the length loop and
    // resumes here at m_received.
    while (m_received < m_expected)
    {
        const int got = Platform::recv(m_socket, m_buffer.data() + m_received, static_cast<int>(m_expected - m_received));
        if (got == 0)
            return peerClosed();
        if (got < 0)
            return fail();
        m_received += static_cast<UInt>(got);
    }
    m_size = m_expected;
    m_position = 0;
    m_state = READABLE;
    m_lengthBytes = 0;
    m_lastError = 0;
    return 1;
}

// ---- the transport

cSockTransition::cSockTransition(const String& _host, UInt16 _port, fClock _clock)
    : m_host(_host), m_port(_port), m_clock(std::move(_clock))
{
    // now() calls m_clock without a check, and an empty std::function throws when called.
    if (!m_clock)
        m_clock = [] { return static_cast<LongLong>(std::time(nullptr)); };
}

cSockTransition::~cSockTransition() noexcept(false)
{
    m_socket.close();
}

LongLong cSockTransition::now() const
{
    return m_clock();
}

void cSockTransition::addRequest(const void* _data, UInt _size, fAnswer _callback, void* _value1, void* _value2,
                                 Bool _useProxy, Bool _keepAfterTimeout, const String& _name)
{
    sRequest request;
    if (_size != 0)
        request.m_packet.transfer(const_cast<void*>(_data), _size);
    request.m_packet.m_callback = _callback;
    request.m_packet.m_value1 = _value1;
    request.m_packet.m_value2 = _value2;
    // This is a provisional start. It is set again when the request gets its connection, so time
    // spent behind other requests does not count towards the timeout.
    request.m_packet.m_queuedAt = now();
    request.m_useProxy = _useProxy;
    request.m_keepAfterTimeout = _keepAfterTimeout;
    request.m_name = _name;
    m_queue.push_back(std::move(request));
}

void cSockTransition::setProxy(const String& _host, UInt16 _port)
{
    // Only connectFor reads these, so a new proxy applies from the next connection and an open one
    // is kept.
    m_proxyHost = _host;
    m_proxyPort = std::to_string(_port);
}

void cSockTransition::setStatisticsPeriod(Float _seconds)
{
    m_period = _seconds;
    m_countdown = _seconds;
}

void cSockTransition::shutdown()
{
    // Queued requests are dropped without their callbacks being called. process() then does
    // nothing until setActive(true).
    m_socket.close();
    m_queue.clear();
    m_active = false;
}

Bool cSockTransition::isDown(Int _error)
{
    using namespace Platform;
    // Other errors, a refused connection for instance, give false, and closeAfterError passes that
    // result to the disconnect handler.
    return _error == WSAENETDOWN || _error == WSAENETRESET || _error == WSAECONNABORTED || _error == WSAECONNRESET ||
           _error == WSAESHUTDOWN;
}

void cSockTransition::connectFor(sRequest& _request)
{
    // A failed step leaves the socket closed; the request then times out from its queue time.
    _request.m_packet.m_queuedAt = now();
    _request.m_lastActivity = _request.m_packet.m_queuedAt;
    if (!m_socket.create())
        return;
    m_socket.setNonBlocking();
    m_socket.setNoDelay();
    const Bool viaProxy = _request.m_useProxy && !m_proxyHost.empty();
    try
    {
        const cNetAddrIn address(viaProxy ? m_proxyHost : m_host,
                                 viaProxy ? static_cast<UInt16>(std::stoul(m_proxyPort)) : m_port);
        // The result is ignored because a non-blocking connect normally reports WSAEWOULDBLOCK
        // while it goes on; isWritable() tells the outcome later.
        m_socket.connect(address);
    }
    catch (...)
    {
        m_socket.m_lastError = Platform::WSAEFAULT; // not an address: the request times out
    }
    // Each packet works on its own copy of the handle. process() compares the copy in m_packet to
    // see whether a request already belongs to the open connection.
    _request.m_packet.m_socket = m_socket.m_socket;
    _request.m_proxyPacket.m_socket = m_socket.m_socket;
    _request.m_receive.m_socket = m_socket.m_socket;
    if (_request.m_useProxy)
    {
        const String line = "CONNECT " + m_host + ":" + std::to_string(m_port) + " HTTP/1.0\r\n\r\n";
        _request.m_proxyPacket.clear();
        _request.m_proxyPacket.transfer(const_cast<char*>(line.data()), static_cast<UInt>(line.size()));
        _request.m_tunnelConfirmed = false;
        _request.m_proxySent = false;
        _request.m_proxyReply.clear();
    }
}

void cSockTransition::process()
{
    if (!m_active)
        return;
    if (m_queue.empty() || m_listening)
        processDirectListen();
    else
    {
        sRequest& oldest = m_queue.front();
        if (m_socket.m_socket == Platform::INVALID_SOCKET)
            connectFor(oldest);
        else if (oldest.m_packet.m_socket != m_socket.m_socket)
        {
            // The connection is open already (an answered request left it): this request takes it.
            oldest.m_packet.m_socket = oldest.m_proxyPacket.m_socket = oldest.m_receive.m_socket = m_socket.m_socket;
            oldest.m_packet.m_queuedAt = oldest.m_lastActivity = now();
        }
        if (m_modeDecided)
            processDirectConnection();
        else
            processDirectTestConnection();
    }
    // The statistics run on frame time, whereas request timeouts are measured with now().
    if (cTimer* timer = cTimer::getInstance())
        m_countdown -= timer->getFrameTime();
    if (m_countdown <= 0.0f)
    {
        m_countdown += m_period;
        resolveAverageResponceTime();
    }
}

void cSockTransition::processDirectListen()
{
    if (m_socket.m_socket == Platform::INVALID_SOCKET || !m_socket.isReadable())
        return;
    m_listenPacket.m_socket = m_socket.m_socket;
    // A packet that comes in pieces is collected in m_listenPacket over several steps and reset
    // once it has been handed on.
    const Int result = m_listenPacket.receive();
    if (result == 1)
    {
        if (m_listenPacket.size() == 0)
            onPacketReceive(nullptr, nullptr, nullptr, -1, nullptr);
        else
            onPacketReceive(nullptr, nullptr, nullptr, 1, &m_listenPacket);
        m_listenPacket.reset();
    }
    else if (m_listenPacket.m_lastError != Platform::WSAEWOULDBLOCK)
        closeAfterError(m_listenPacket.m_lastError);
}

// False has two meanings: with _failed set the request is lost, without it the exchange is
// unfinished and the caller tries again in a later step. Even a complete send returns false, so
// the reply is first read on the next call.
Bool cSockTransition::processTunnel(sRequest& _request, Bool& _failed)
{
    _failed = false;
    if (!_request.m_proxySent)
    {
        const Int sent = _request.m_proxyPacket.send();
        if (sent == 1)
            _request.m_proxySent = true;
        else if (sent == -1 || _request.m_proxyPacket.m_lastError != Platform::WSAEWOULDBLOCK)
            _failed = true;
        return false;
    }
    // The proxy's answer ends with an empty line; read it a byte at a time so that nothing of the
    // server's own bytes is taken with it.
    while (_request.m_proxyReply.size() < MAX_PROXY_REPLY)
    {
        char byte = 0;
        const int got = Platform::recv(m_socket.m_socket, &byte, 1);
        if (got == 0)
        {
            _failed = true;
            return false;
        }
        if (got < 0)
        {
            _failed = Platform::WSAGetLastError() != Platform::WSAEWOULDBLOCK;
            return false;
        }
        _request.m_proxyReply += byte;
        const String& reply = _request.m_proxyReply;
        // The size test also keeps the unsigned subtraction from wrapping while fewer than four
        // bytes are in.
        if (reply.size() >= 4 && reply.compare(reply.size() - 4, 4, "\r\n\r\n") == 0)
        {
            _request.m_tunnelConfirmed = isTunnelOpen(reply);
            _failed = !_request.m_tunnelConfirmed;
            return _request.m_tunnelConfirmed;
        }
    }
    _failed = true;
    return false;
}

// Here ended takes the request off the queue, failed also closes the socket, and answered selects
// the status for the callback.
void cSockTransition::processDirectTestConnection()
{
    sRequest& request = m_queue.front();
    const LongLong time = now();
    Bool ended = false;
    Bool failed = false;
    Bool answered = false;
    if (!m_testSent)
    {
        if (m_socket.isWritable())
        {
            request.m_connected = true;
            Bool tunnelFailed = false;
            if (request.m_useProxy && !request.m_tunnelConfirmed && !processTunnel(request, tunnelFailed))
                ended = failed = tunnelFailed;
            else
            {
                const Int sent = request.m_packet.send();
                if (sent == 1)
                {
                    m_testSent = true;
                    request.m_receive.reset();
                    request.m_sentAt = time;
                }
                else if (sent == -1 || request.m_packet.m_lastError != Platform::WSAEWOULDBLOCK)
                    ended = failed = true;
            }
        }
        // Until the packet is out, connecting, tunnel and sending share one limit: a request that
        // got its connection at second 100 fails at 115. After that a new 15 seconds count from
        // m_sentAt.
        if (!ended && !m_testSent && time - request.m_packet.m_queuedAt >= TIMEOUT_SECONDS)
            ended = failed = true;
    }
    else if (m_socket.isReadable())
    {
        const Int result = request.m_receive.receive();
        if (result == 1)
        {
            ended = true;
            answered = request.m_receive.size() > 0;
            failed = !answered; // the server closed instead of answering
            if (request.m_receive.size() == 1)
                m_furtherMode = false;
        }
        else if (request.m_receive.m_lastError != Platform::WSAEWOULDBLOCK)
            ended = failed = true;
    }
    else if (time - request.m_sentAt >= TIMEOUT_SECONDS)
        ended = failed = true;
    if (!ended)
        return;

    // This is set after a failure as well as a success, so a single request takes this path.
    m_modeDecided = true;
    // The request is moved out and popped before its callback runs, so the callback may queue
    // requests or shut the transport down.
    const sRequest done = std::move(request);
    m_queue.pop_front();
    if (failed)
        m_socket.close();
    // The answer's content is not passed on: even status 1 comes with a null packet, which the
    // callback must be ready for.
    if (done.m_packet.m_callback)
        done.m_packet.m_callback(done.m_packet.m_value1, done.m_packet.m_value2, nullptr, answered ? 1 : -1);
}

void cSockTransition::processDirectConnection()
{
    sRequest& request = m_queue.front();
    const LongLong time = now();
    // One step either works on getting the request out or looks for its answer; the return after
    // sending keeps the two apart.
    if (!request.m_sent)
    {
        if (!m_socket.isWritable())
        {
            if (time - request.m_packet.m_queuedAt >= TIMEOUT_SECONDS)
                onTimeout();
            return;
        }
        request.m_connected = true;
        if (request.m_useProxy && !request.m_tunnelConfirmed)
        {
            Bool failed = false;
            if (!processTunnel(request, failed))
            {
                if (failed)
                {
                    // A refused tunnel is a failed request, as a dropped connection is.
                    m_socket.close();
                    const sRequest done = std::move(request);
                    m_queue.pop_front();
                    if (done.m_packet.m_callback)
                        done.m_packet.m_callback(done.m_packet.m_value1, done.m_packet.m_value2, nullptr, -1);
                }
                else if (time - request.m_packet.m_queuedAt >= TIMEOUT_SECONDS)
                    onTimeout();
                return;
            }
        }
        const Int sent = request.m_packet.send();
        if (sent == 1)
        {
            request.m_sent = true;
            request.m_receive.reset();
            request.m_sentAt = request.m_lastActivity = time;
        }
        else if (sent == -1 || request.m_packet.m_lastError != Platform::WSAEWOULDBLOCK)
            closeAfterError(request.m_packet.m_lastError);
        return;
    }

    if (!m_socket.isReadable())
    {
        if (time - request.m_sentAt >= TIMEOUT_SECONDS)
            onTimeout();
        return;
    }
    const Int result = request.m_receive.receive();
    if (result != 1)
    {
        const Int error = request.m_receive.m_lastError;
        if (error != Platform::WSAEWOULDBLOCK || isDown(error))
            closeAfterError(error);
        return;
    }
    request.m_lastActivity = time;
    const cSendPacket& packet = request.m_packet;
    if (request.m_receive.size() > 0)
    {
        onPacketReceive(packet.m_callback, packet.m_value1, packet.m_value2, 1, &request.m_receive);
        return;
    }
    // The server closed the connection instead of answering.
    const sRequest done = request;
    // With -1 this call closes the socket but leaves the request queued, so it is removed below.
    // The copy is needed because the callback may empty the queue.
    onPacketReceive(packet.m_callback, packet.m_value1, packet.m_value2, -1, nullptr);
    if (done.m_keepAfterTimeout)
        endKeptRequest(done);
    else if (!m_queue.empty())
        m_queue.pop_front(); // told of its failure once; it never waits on a connection it was not sent on
}

void cSockTransition::onPacketReceive(fAnswer _callback, void* _value1, void* _value2, Int _status,
                                      cReceivePacket* _packet)
{
    if (_status == -1)
    {
        if (_callback)
            _callback(_value1, _value2, nullptr, -1);
        if (!m_queue.empty())
            addResponceTime(static_cast<Float>(now() - m_queue.front().m_packet.m_queuedAt));
        m_socket.close();
        return;
    }
    unsigned char kind = 0;
    // The first byte is the kind: 0 marks an answer, anything else a message for m_messageHandler.
    // Reading it moves the position, so the receiver starts at the second byte.
    if (_packet)
        *_packet << kind;
    if (kind != 0)
    {
        if (m_messageHandler)
            m_messageHandler(kind, *_packet);
        // A request waiting at the front stays there, and its timeout still counts from m_sentAt,
        // so messages do not extend it.
        _packet->reset();
        return;
    }
    if (_callback)
        _callback(_value1, _value2, _packet, _status);
    // The callback may have emptied the queue through shutdown(), hence the check before front().
    if (!m_queue.empty())
    {
        addResponceTime(static_cast<Float>(now() - m_queue.front().m_packet.m_queuedAt));
        m_queue.pop_front();
    }
}

void cSockTransition::onTimeout()
{
    const sRequest done = m_queue.front();
    if (done.m_packet.m_callback)
        done.m_packet.m_callback(done.m_packet.m_value1, done.m_packet.m_value2, nullptr, -1);
    // Closing the connection keeps a late answer from being read as the answer to the next
    // request.
    m_socket.close();
    if (done.m_keepAfterTimeout)
        endKeptRequest(done);
    else if (!m_queue.empty())
        m_queue.pop_front();
}

void cSockTransition::endKeptRequest(const sRequest& _request)
{
    // The whole queue goes, not just this request, so _request must be a copy and not an element
    // of the queue.
    m_queue.clear();
    if (m_keptHandler)
        m_keptHandler(_request);
}

void cSockTransition::closeAfterError(Int _error)
{
    // The handler runs last and may queue new requests; the callbacks of the dropped ones are not
    // called. _error is passed by value because its source may be a request destroyed here.
    m_socket.close();
    m_queue.clear();
    if (m_disconnectHandler)
        m_disconnectHandler(isDown(_error));
}

void cSockTransition::addResponceTime(Float _sample)
{
    // Once ten samples are held, the next call averages and empties them instead of storing its
    // own.
    if (m_samples.size() < MAX_SAMPLES)
        m_samples.push_back(_sample);
    else
        resolveAverageResponceTime();
}

void cSockTransition::resolveAverageResponceTime()
{
    Float sum = 0.0f;
    std::size_t count = m_samples.size();
    for (Float sample : m_samples)
        sum += sample;
    // A connected front request counts with its time so far: samples 1, 2 and 3 with 6 seconds of
    // waiting give 12 / 4 = 3. With nothing to count, the previous average stands.
    if (!m_queue.empty() && m_queue.front().m_connected)
    {
        sum += static_cast<Float>(now() - m_queue.front().m_packet.m_queuedAt);
        ++count;
    }
    if (count > 0)
        m_averageResponceTime = sum / static_cast<Float>(count);
    m_countdown = m_period;
    m_samples.clear();
}
} // namespace Engine
