#include "platform/sys/WinSock.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sys/SocketInternal.h"
#include "platform/sys/SocketOs.h"
#include "platform/win/Kernel.h"

namespace {

std::atomic<int> g_starts{0};

struct SocketRecord {
    int fd;
    DWORD receiveTimeOut;
};

// Only sockets made here are valid handles: a stray number never reaches another descriptor.
std::mutex& TableLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::map<SOCKET, SocketRecord>& Table()
{
    static std::map<SOCKET, SocketRecord>* table = new std::map<SOCKET, SocketRecord>;
    return *table;
}

int Fail(int error)
{
    WSASetLastError(error);
    return SOCKET_ERROR;
}

bool ReadAddress(const sockaddr* address, int length, uint32_t& host, uint16_t& port)
{
    if (!address || length < int(sizeof(sockaddr_in))) {
        WSASetLastError(WSAEFAULT);
        return false;
    }
    const sockaddr_in* in = reinterpret_cast<const sockaddr_in*>(address);
    if (in->sin_family != AF_INET) {
        WSASetLastError(WSAEAFNOSUPPORT);
        return false;
    }
    host = in->sin_addr.s_addr;
    port = in->sin_port;
    return true;
}

}  // namespace

namespace sysnet {

bool CheckStarted()
{
    if (g_starts.load() > 0)
        return true;
    WSASetLastError(WSANOTINITIALISED);
    return false;
}

int DescriptorOf(SOCKET s)
{
    std::lock_guard<std::mutex> guard(TableLock());
    auto found = Table().find(s);
    if (found == Table().end()) {
        WSASetLastError(WSAENOTSOCK);
        return -1;
    }
    return found->second.fd;
}

DWORD ReceiveTimeOutOf(SOCKET s)
{
    std::lock_guard<std::mutex> guard(TableLock());
    auto found = Table().find(s);
    return found == Table().end() ? 0 : found->second.receiveTimeOut;
}

}  // namespace sysnet

int WSAStartup(WORD versionRequested, LPWSADATA data)
{
    BYTE major = LOBYTE(versionRequested);
    BYTE minor = HIBYTE(versionRequested);
    if (major == 0)
        return WSAVERNOTSUPPORTED;
    if (!data)
        return WSAEFAULT;
    WORD version = (major > 2 || (major == 2 && minor > 2)) ? MAKEWORD(2, 2) : versionRequested;
    std::memset(data, 0, sizeof *data);
    data->wVersion = version;
    data->wHighVersion = MAKEWORD(2, 2);
    std::snprintf(data->szDescription, sizeof data->szDescription, "Tovi sockets over POSIX");
    std::snprintf(data->szSystemStatus, sizeof data->szSystemStatus, "Running");
    data->iMaxSockets = 0;
    data->iMaxUdpDg = 0;
    ++g_starts;
    return 0;
}

int WSACleanup()
{
    int n = g_starts.load();
    while (n > 0 && !g_starts.compare_exchange_weak(n, n - 1)) {
    }
    if (n <= 0)
        return Fail(WSANOTINITIALISED);
    return 0;
}

int WSAGetLastError()
{
    return int(GetLastError());
}

void WSASetLastError(int error)
{
    SetLastError(DWORD(error));
}

SOCKET socket(int family, int type, int protocol)
{
    if (!sysnet::CheckStarted())
        return INVALID_SOCKET;
    if (family != AF_INET) {
        WSASetLastError(WSAEAFNOSUPPORT);
        return INVALID_SOCKET;
    }
    if (type != SOCK_STREAM || (protocol != 0 && protocol != IPPROTO_TCP)) {
        WSASetLastError(WSAESOCKTNOSUPPORT);
        return INVALID_SOCKET;
    }
    int error = 0;
    int fd = sysnet::Create(error);
    if (fd < 0) {
        WSASetLastError(error);
        return INVALID_SOCKET;
    }
    SOCKET s = SOCKET(fd);
    std::lock_guard<std::mutex> guard(TableLock());
    Table()[s] = SocketRecord{fd, 0};
    return s;
}

int closesocket(SOCKET s)
{
    if (!sysnet::CheckStarted())
        return SOCKET_ERROR;
    int fd;
    {
        std::lock_guard<std::mutex> guard(TableLock());
        auto found = Table().find(s);
        if (found == Table().end())
            return Fail(WSAENOTSOCK);
        fd = found->second.fd;
        Table().erase(found);
    }
    sysnet::Close(fd);
    return 0;
}

int bind(SOCKET s, const sockaddr* address, int length)
{
    if (!sysnet::CheckStarted())
        return SOCKET_ERROR;
    int fd = sysnet::DescriptorOf(s);
    if (fd < 0)
        return SOCKET_ERROR;
    uint32_t host;
    uint16_t port;
    if (!ReadAddress(address, length, host, port))
        return SOCKET_ERROR;
    int error = 0;
    return sysnet::Bind(fd, host, port, error) ? 0 : Fail(error);
}

int connect(SOCKET s, const sockaddr* address, int length)
{
    if (!sysnet::CheckStarted())
        return SOCKET_ERROR;
    int fd = sysnet::DescriptorOf(s);
    if (fd < 0)
        return SOCKET_ERROR;
    uint32_t host;
    uint16_t port;
    if (!ReadAddress(address, length, host, port))
        return SOCKET_ERROR;
    int error = 0;
    return sysnet::Connect(fd, host, port, false, error) == 1 ? 0 : Fail(error);
}

int send(SOCKET s, const char* data, int length, int flags)
{
    if (!sysnet::CheckStarted())
        return SOCKET_ERROR;
    int fd = sysnet::DescriptorOf(s);
    if (fd < 0)
        return SOCKET_ERROR;
    if (length < 0 || (!data && length > 0))
        return Fail(WSAEFAULT);
    if (flags != 0)
        return Fail(WSAEOPNOTSUPP);
    int error = 0;
    long n = sysnet::Send(fd, data, size_t(length), false, error);
    return n < 0 ? Fail(error) : int(n);
}

int recv(SOCKET s, char* data, int length, int flags)
{
    if (!sysnet::CheckStarted())
        return SOCKET_ERROR;
    int fd = sysnet::DescriptorOf(s);
    if (fd < 0)
        return SOCKET_ERROR;
    if (length < 0 || (!data && length > 0))
        return Fail(WSAEFAULT);
    if (flags & ~MSG_PEEK)
        return Fail(WSAEOPNOTSUPP);
    int error = 0;
    long n = sysnet::Receive(fd, data, size_t(length), (flags & MSG_PEEK) != 0, false, error);
    return n < 0 ? Fail(error) : int(n);
}

int setsockopt(SOCKET s, int level, int option, const char* value, int length)
{
    if (!sysnet::CheckStarted())
        return SOCKET_ERROR;
    int fd = sysnet::DescriptorOf(s);
    if (fd < 0)
        return SOCKET_ERROR;
    const bool timeOut = level == SOL_SOCKET && option == SO_RCVTIMEO;
    const bool noDelay = level == IPPROTO_TCP && option == TCP_NODELAY;
    if (!timeOut && !noDelay)
        return Fail(WSAENOPROTOOPT);
    if (!value || length < int(sizeof(DWORD)))
        return Fail(WSAEFAULT);
    DWORD number;
    std::memcpy(&number, value, sizeof number);
    int error = 0;
    if (noDelay)
        return sysnet::SetNoDelay(fd, number != 0, error) ? 0 : Fail(error);
    if (!sysnet::SetReceiveTimeOut(fd, number, error))
        return Fail(error);
    std::lock_guard<std::mutex> guard(TableLock());
    auto found = Table().find(s);
    if (found != Table().end())
        found->second.receiveTimeOut = number;
    return 0;
}

int getsockopt(SOCKET s, int level, int option, char* value, int* length)
{
    if (!sysnet::CheckStarted())
        return SOCKET_ERROR;
    int fd = sysnet::DescriptorOf(s);
    if (fd < 0)
        return SOCKET_ERROR;
    const bool timeOut = level == SOL_SOCKET && option == SO_RCVTIMEO;
    const bool noDelay = level == IPPROTO_TCP && option == TCP_NODELAY;
    if (!timeOut && !noDelay)
        return Fail(WSAENOPROTOOPT);
    if (!value || !length || *length < int(sizeof(DWORD)))
        return Fail(WSAEFAULT);
    DWORD number = 0;
    if (noDelay) {
        bool on = false;
        int error = 0;
        if (!sysnet::GetNoDelay(fd, on, error))
            return Fail(error);
        number = on ? 1 : 0;
    } else {
        number = sysnet::ReceiveTimeOutOf(s);
    }
    std::memcpy(value, &number, sizeof number);
    *length = int(sizeof number);
    return 0;
}

int gethostname(char* name, int length)
{
    if (!sysnet::CheckStarted())
        return SOCKET_ERROR;
    if (!name || length <= 0)
        return Fail(WSAEFAULT);
    std::string host;
    int error = 0;
    if (!sysnet::HostName(host, error))
        return Fail(error);
    if (int(host.size()) + 1 > length)
        return Fail(WSAEFAULT);
    std::memcpy(name, host.c_str(), host.size() + 1);
    return 0;
}

hostent* gethostbyname(const char* name)
{
    if (!sysnet::CheckStarted())
        return nullptr;
    if (!name) {
        WSASetLastError(WSAEFAULT);
        return nullptr;
    }
    struct Storage {
        hostent entry;
        std::string name;
        std::vector<uint32_t> addresses;
        std::vector<char*> addressPointers;
        char* noAliases[1];
    };
    thread_local Storage storage;
    std::string canonical;
    std::vector<uint32_t> addresses;
    int error = 0;
    // An empty name stands for this machine.
    std::string wanted = name;
    if (wanted.empty() && !sysnet::HostName(wanted, error)) {
        WSASetLastError(error);
        return nullptr;
    }
    if (!sysnet::Resolve(wanted, canonical, addresses, error)) {
        WSASetLastError(error);
        return nullptr;
    }
    storage.name = canonical;
    storage.addresses = addresses;
    storage.addressPointers.clear();
    for (uint32_t& a : storage.addresses)
        storage.addressPointers.push_back(reinterpret_cast<char*>(&a));
    storage.addressPointers.push_back(nullptr);
    storage.noAliases[0] = nullptr;
    storage.entry.h_name = storage.name.data();
    storage.entry.h_aliases = storage.noAliases;
    storage.entry.h_addrtype = AF_INET;
    storage.entry.h_length = 4;
    storage.entry.h_addr_list = storage.addressPointers.data();
    return &storage.entry;
}

ULONG inet_addr(const char* text)
{
    if (!text)
        return INADDR_NONE;
    // Four decimal parts, each 0..255, and nothing else.
    ULONG parts[4];
    int count = 0;
    const char* p = text;
    while (count < 4) {
        if (*p < '0' || *p > '9')
            return INADDR_NONE;
        ULONG part = 0;
        int digits = 0;
        while (*p >= '0' && *p <= '9') {
            part = part * 10 + ULONG(*p - '0');
            if (++digits > 3 || part > 255)
                return INADDR_NONE;
            ++p;
        }
        parts[count++] = part;
        if (count < 4) {
            if (*p != '.')
                return INADDR_NONE;
            ++p;
        }
    }
    if (*p != '\0')
        return INADDR_NONE;
    BYTE bytes[4] = {BYTE(parts[0]), BYTE(parts[1]), BYTE(parts[2]), BYTE(parts[3])};
    ULONG address;
    std::memcpy(&address, bytes, 4);
    return address;
}

char* inet_ntoa(in_addr address)
{
    thread_local char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address.S_un.S_un_b.s_b1, address.S_un.S_un_b.s_b2,
                  address.S_un.S_un_b.s_b3, address.S_un.S_un_b.s_b4);
    return text;
}

// Network order is the order of the bytes in memory, whatever the machine's own.
USHORT htons(USHORT value)
{
    BYTE bytes[2] = {BYTE(value >> 8), BYTE(value)};
    USHORT result;
    std::memcpy(&result, bytes, sizeof result);
    return result;
}

USHORT ntohs(USHORT value)
{
    BYTE bytes[2];
    std::memcpy(bytes, &value, sizeof bytes);
    return USHORT((bytes[0] << 8) | bytes[1]);
}

ULONG htonl(ULONG value)
{
    BYTE bytes[4] = {BYTE(value >> 24), BYTE(value >> 16), BYTE(value >> 8), BYTE(value)};
    ULONG result;
    std::memcpy(&result, bytes, sizeof result);
    return result;
}

ULONG ntohl(ULONG value)
{
    BYTE bytes[4];
    std::memcpy(bytes, &value, sizeof bytes);
    return (ULONG(bytes[0]) << 24) | (ULONG(bytes[1]) << 16) | (ULONG(bytes[2]) << 8) | ULONG(bytes[3]);
}
