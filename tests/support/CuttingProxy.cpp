/*
 * Forwards TCP traffic between the target server and one accepted client at a time, on a
 * background thread, and can drop a connection right after the server has seen a request. The
 * constructor binds a loopback listener on a system-chosen port and starts run(). run() polls for
 * clients and hands each one to serve(), which copies bytes both ways. The test thread writes
 * m_armed, m_away and m_stop, and the proxy thread reads them. The destructor sets m_stop and
 * joins before closing the listener.
 */
#include "CuttingProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {
// Returns a connected socket, or -1 with nothing left open when either socket or connect fails.
int connectTo(const QString& host, int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, host.toLatin1().constData(), &addr.sin_addr);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Loops because send may accept only part of the data. MSG_NOSIGNAL stops a closed peer from
// raising SIGPIPE, so that case shows up as false instead.
bool sendAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}
}  // namespace

CuttingProxy::CuttingProxy(const QString& targetHost, int targetPort) : m_host(targetHost), m_targetPort(targetPort)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port lets bind pick a free one, and getsockname reads it back into m_port.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(m_listener, 8) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (m_listener >= 0)
            ::close(m_listener);
        m_listener = -1;
        return;
    }
    m_port = ntohs(addr.sin_port);
    // Started last, so run() only ever sees a bound listener and a known port.
    m_thread = std::thread([this] { run(); });
}

CuttingProxy::~CuttingProxy()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

void CuttingProxy::run()
{
    // One client at a time is all a test needs; each is served until it or the server closes.
    while (!m_stop) {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client >= 0 && m_away)
            ::close(client);
        else if (client >= 0)
            serve(client);
    }
}

void CuttingProxy::serve(int client)
{
    const int server = connectTo(m_host, m_targetPort);
    std::vector<char> buffer(64 * 1024);
    // If the server cannot be reached, the loop never runs and the client is closed at once.
    while (server >= 0 && !m_stop && !m_away) {
        pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(p, 2, 50) <= 0)
            continue;
        if (p[0].revents) {
            const ssize_t n = ::recv(client, buffer.data(), buffer.size(), 0);
            if (n <= 0 || !sendAll(server, buffer.data(), n))
                break;
            // exchange clears the flag in the same step, so one armCut cuts exactly one forwarded
            // chunk.
            if (m_armed.exchange(false)) {
                // The server answers once it has done the request; the answer never reaches the client.
                pollfd answer{server, POLLIN, 0};
                // Waits up to 5 seconds for the reply so the server has finished the request
                // before both sockets close; the reply that arrives is read and discarded.
                if (::poll(&answer, 1, 5000) > 0)
                    ::recv(server, buffer.data(), buffer.size(), 0);
                if (m_awayAfterCut)
                    m_away = true;
                m_cut = true;
                break;
            }
        }
        if (p[1].revents) {
            const ssize_t n = ::recv(server, buffer.data(), buffer.size(), 0);
            if (n <= 0 || !sendAll(client, buffer.data(), n))
                break;
        }
    }
    ::close(client);
    if (server >= 0)
        ::close(server);
}
