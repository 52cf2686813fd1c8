#include "SinkServer.h"

#include <cstring>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool SendAll(int fd, const char* text)
{
    size_t length = std::strlen(text);
    while (length > 0) {
        ssize_t n = ::send(fd, text, length, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        text += n;
        length -= size_t(n);
    }
    return true;
}

}  // namespace

CSinkServer::CSinkServer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(m_listener, 16);
    socklen_t length = sizeof a;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &length);
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] {
        while (!m_stopping) {
            pollfd p{m_listener, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                Serve(fd);
                ::close(fd);
            }
        }
    });
}

CSinkServer::~CSinkServer()
{
    m_stopping = true;
    m_thread.join();
    ::close(m_listener);
}

void CSinkServer::Serve(int fd)
{
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    if (!SendAll(fd, "220 sink ready\r\n"))
        return;
    std::string buffer;
    bool inData = false;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return;
        buffer.append(chunk, size_t(n));
        for (;;) {
            if (inData) {
                size_t end = buffer.find("\r\n.\r\n");
                if (end == std::string::npos) {
                    // Keep only what may hold the start of the end marker.
                    if (buffer.size() > 4) {
                        m_received += (long long)(buffer.size() - 4);
                        buffer.erase(0, buffer.size() - 4);
                    }
                    break;
                }
                m_received += (long long)(end + 5);
                buffer.erase(0, end + 5);
                inData = false;
                if (!SendAll(fd, "250 queued\r\n"))
                    return;
                continue;
            }
            size_t lf = buffer.find('\n');
            if (lf == std::string::npos)
                break;
            std::string line = buffer.substr(0, lf);
            buffer.erase(0, lf + 1);
            if (line.rfind("DATA", 0) == 0) {
                inData = true;
                if (!SendAll(fd, "354 go ahead\r\n"))
                    return;
            } else if (line.rfind("QUIT", 0) == 0) {
                SendAll(fd, "221 bye\r\n");
                return;
            } else if (!SendAll(fd, "250 ok\r\n")) {
                return;
            }
        }
    }
}
