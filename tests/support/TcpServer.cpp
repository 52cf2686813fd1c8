#include "TcpServer.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tcptest {

namespace {

// A test that went wrong must not keep the server waiting for ever.
const auto kSafetyLimit = std::chrono::seconds(60);

sockaddr_in Loopback(unsigned short port)
{
    sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
}

// Waits for the descriptor in slices, so that stopping the server ends the wait.
bool WaitReadable(int fd, const std::atomic<bool>& stopping)
{
    auto until = std::chrono::steady_clock::now() + kSafetyLimit;
    while (!stopping && std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        int n = poll(&p, 1, 20);
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
    return false;
}

}  // namespace

Connection::~Connection()
{
    Close();
}

bool Connection::Send(const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        sent += size_t(n);
    }
    return true;
}

bool Connection::Fill()
{
    if (m_fd < 0 || !WaitReadable(m_fd, m_stopping))
        return false;
    char chunk[4096];
    ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
    if (n <= 0)
        return false;
    m_buffer.append(chunk, size_t(n));
    m_received.append(chunk, size_t(n));
    return true;
}

bool Connection::ReadLine(std::string& line)
{
    for (;;) {
        size_t lf = m_buffer.find('\n');
        if (lf != std::string::npos) {
            line = m_buffer.substr(0, lf);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            m_buffer.erase(0, lf + 1);
            return true;
        }
        if (!Fill())
            return false;
    }
}

bool Connection::ReadUntil(const std::string& marker, std::string& out)
{
    for (;;) {
        size_t at = m_buffer.find(marker);
        if (at != std::string::npos) {
            out = m_buffer.substr(0, at + marker.size());
            m_buffer.erase(0, at + marker.size());
            return true;
        }
        if (!Fill())
            return false;
    }
}

void Connection::ReadToEnd()
{
    while (Fill()) {
    }
}

void Connection::EndOfData()
{
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_WR);
}

void Connection::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

Server::Server(int backlog)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        throw std::runtime_error("socket");
    int yes = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a = Loopback(0);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listener, backlog) != 0)
        throw std::runtime_error("bind/listen");
    socklen_t length = sizeof a;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &length);
    m_port = ntohs(a.sin_port);
}

Server::~Server()
{
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : m_fillers)
        ::close(fd);
    if (m_listener >= 0)
        ::close(m_listener);
}

void Server::Serve(std::function<void(Connection&)> script, int connections)
{
    m_thread = std::thread([this, script, connections] {
        for (int i = 0; i < connections && !m_stopping; ++i) {
            if (!WaitReadable(m_listener, m_stopping))
                return;
            int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                return;
            Connection connection(fd, m_stopping);
            script(connection);
            // The script is over: the client sees the end of the data, and what it still
            // sends (a goodbye, say) is kept.
            connection.EndOfData();
            connection.ReadToEnd();
            m_transcripts.push_back(connection.Received());
        }
    });
}

std::vector<std::string> Server::Join()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_transcripts;
}

void Server::FillBacklog()
{
    // With a backlog of 0 one completed connection that nobody accepts fills the queue; the
    // second is there in case the kernel counts one more.
    for (int i = 0; i < 2; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in a = Loopback(m_port);
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        m_fillers.push_back(fd);
        pollfd p{fd, POLLOUT, 0};
        poll(&p, 1, 200);
    }
}

unsigned short UnusedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = Loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(fd);
    return ntohs(a.sin_port);
}

}  // namespace tcptest
