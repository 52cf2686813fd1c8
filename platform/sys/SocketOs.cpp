#include "platform/sys/SocketOs.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/sys/WinSockErrors.h"

namespace sysnet {

namespace {

int FromErrno(int e)
{
    switch (e) {
    case EINTR: return WSAEINTR;
    case EBADF: return WSAENOTSOCK;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    case EAGAIN: return WSAEWOULDBLOCK;
    case EINPROGRESS: return WSAEWOULDBLOCK;
    case EALREADY: return WSAEALREADY;
    case ENOTSOCK: return WSAENOTSOCK;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE: return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return WSAEINVAL;
    }
}

sockaddr_in MakeAddress(uint32_t address, uint16_t port)
{
    sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    a.sin_port = port;
    return a;
}

bool SetBlocking(int fd, bool blocking)
{
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0)
        return false;
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return fcntl(fd, F_SETFL, flags) == 0;
}

}  // namespace

int Create(int& error)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        error = FromErrno(errno);
    return fd;
}

void Close(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

bool Bind(int fd, uint32_t address, uint16_t port, int& error)
{
    sockaddr_in a = MakeAddress(address, port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
        return true;
    error = FromErrno(errno);
    return false;
}

int Connect(int fd, uint32_t address, uint16_t port, bool async, int& error)
{
    sockaddr_in a = MakeAddress(address, port);
    if (async && !SetBlocking(fd, false)) {
        error = FromErrno(errno);
        return -1;
    }
    int result;
    do
        result = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    while (result != 0 && errno == EINTR && !async);
    if (result == 0) {
        if (async)
            SetBlocking(fd, true);
        return 1;
    }
    if (async && (errno == EINPROGRESS || errno == EINTR))
        return 0;
    error = FromErrno(errno);
    if (async)
        SetBlocking(fd, true);
    return -1;
}

bool FinishConnect(int fd, int& error)
{
    int failure = 0;
    socklen_t length = sizeof failure;
    SetBlocking(fd, true);
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) != 0) {
        error = FromErrno(errno);
        return false;
    }
    if (failure != 0) {
        error = FromErrno(failure);
        return false;
    }
    // Writable without an error may still mean "not connected" on some paths.
    sockaddr_in peer;
    socklen_t peerLength = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
        error = FromErrno(errno == ENOTCONN ? ECONNREFUSED : errno);
        return false;
    }
    return true;
}

long Send(int fd, const void* data, size_t size, bool dontWait, int& error)
{
    // A peer that went away gives an error, never the signal that would end the program.
    int flags = MSG_NOSIGNAL | (dontWait ? MSG_DONTWAIT : 0);
    for (;;) {
        ssize_t n = ::send(fd, data, size, flags);
        if (n >= 0)
            return long(n);
        if (errno == EINTR)
            continue;
        error = FromErrno(errno);
        return -1;
    }
}

long Receive(int fd, void* data, size_t size, bool peek, bool dontWait, int& error)
{
    int flags = (peek ? MSG_PEEK : 0) | (dontWait ? MSG_DONTWAIT : 0);
    for (;;) {
        ssize_t n = ::recv(fd, data, size, flags);
        if (n >= 0)
            return long(n);
        if (errno == EINTR)
            continue;
        // The kernel's receive time-out ends a blocking receive as "would block".
        error = (!dontWait && (errno == EAGAIN || errno == EWOULDBLOCK)) ? WSAETIMEDOUT : FromErrno(errno);
        return -1;
    }
}

int Wait(int fd, bool forReading, int milliseconds, int& error)
{
    pollfd p;
    p.fd = fd;
    p.events = forReading ? POLLIN : POLLOUT;
    p.revents = 0;
    int n = ::poll(&p, 1, milliseconds);
    if (n < 0) {
        if (errno == EINTR)
            return 0;
        error = FromErrno(errno);
        return -1;
    }
    if (n > 0 && (p.revents & POLLNVAL)) {
        error = WSAENOTSOCK;
        return -1;
    }
    return n > 0 ? 1 : 0;
}

bool SetReceiveTimeOut(int fd, unsigned milliseconds, int& error)
{
    timeval t;
    t.tv_sec = milliseconds / 1000;
    t.tv_usec = (milliseconds % 1000) * 1000;
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t) == 0)
        return true;
    error = FromErrno(errno);
    return false;
}

bool SetNoDelay(int fd, bool on, int& error)
{
    int value = on ? 1 : 0;
    if (::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, sizeof value) == 0)
        return true;
    error = FromErrno(errno);
    return false;
}

bool GetNoDelay(int fd, bool& on, int& error)
{
    int value = 0;
    socklen_t length = sizeof value;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, &length) != 0) {
        error = FromErrno(errno);
        return false;
    }
    on = value != 0;
    return true;
}

bool HostName(std::string& name, int& error)
{
    char buffer[256];
    if (::gethostname(buffer, sizeof buffer) != 0) {
        error = FromErrno(errno);
        return false;
    }
    buffer[sizeof buffer - 1] = '\0';
    name = buffer;
    return true;
}

bool Resolve(const std::string& name, std::string& canonicalName, std::vector<uint32_t>& addresses,
             int& error)
{
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* list = nullptr;
    int result = ::getaddrinfo(name.c_str(), nullptr, &hints, &list);
    if (result != 0) {
        switch (result) {
        case EAI_AGAIN: error = WSATRY_AGAIN; break;
        case EAI_FAIL: error = WSANO_RECOVERY; break;
        case EAI_NODATA: error = WSANO_DATA; break;
        default: error = WSAHOST_NOT_FOUND; break;
        }
        return false;
    }
    addresses.clear();
    canonicalName = list && list->ai_canonname ? list->ai_canonname : name;
    for (addrinfo* p = list; p; p = p->ai_next) {
        if (p->ai_family != AF_INET || !p->ai_addr)
            continue;
        uint32_t a = reinterpret_cast<sockaddr_in*>(p->ai_addr)->sin_addr.s_addr;
        bool seen = false;
        for (uint32_t b : addresses)
            seen = seen || b == a;
        if (!seen)
            addresses.push_back(a);
    }
    ::freeaddrinfo(list);
    if (addresses.empty()) {
        error = WSANO_DATA;
        return false;
    }
    return true;
}

}  // namespace sysnet
