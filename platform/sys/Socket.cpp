#include "platform/sys/Socket.h"

#include <cstring>
#include <mutex>

#include "platform/sys/SocketInternal.h"
#include "platform/sys/SocketOs.h"
#include "platform/ui/Message.h"
#include "platform/win/Kernel.h"

IMPLEMENT_DYNAMIC(CSocket, CObject)

namespace {

// Long enough not to spin, short enough that paint and the toolkit's events stay lively.
const int kSliceMilliseconds = 15;

int Fail(int error)
{
    WSASetLastError(error);
    return SOCKET_ERROR;
}

}  // namespace

BOOL AfxSocketInit(WSADATA* data)
{
    static std::once_flag once;
    static int s_result = 0;
    static WSADATA s_data;
    std::call_once(once, [] { s_result = WSAStartup(MAKEWORD(1, 1), &s_data); });
    if (s_result != 0)
        return FALSE;
    if (data)
        *data = s_data;
    return TRUE;
}

CSocket::CSocket() : m_hSocket(INVALID_SOCKET), m_blocking(false), m_cancelled(false) {}

CSocket::~CSocket()
{
    Close();
}

BOOL CSocket::Create(UINT port, int type, long, LPCSTR address)
{
    if (m_hSocket != INVALID_SOCKET) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    SOCKET s = socket(AF_INET, type, 0);
    if (s == INVALID_SOCKET)
        return FALSE;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(USHORT(port));
    local.sin_addr.s_addr = INADDR_ANY;
    if (address && *address) {
        ULONG a = inet_addr(address);
        if (a == INADDR_NONE) {
            closesocket(s);
            WSASetLastError(WSAEINVAL);
            return FALSE;
        }
        local.sin_addr.s_addr = a;
    }
    if ((port != 0 || (address && *address)) &&
        bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) == SOCKET_ERROR) {
        int error = WSAGetLastError();
        closesocket(s);
        WSASetLastError(error);
        return FALSE;
    }
    m_hSocket = s;
    return TRUE;
}

void CSocket::Close()
{
    if (m_hSocket == INVALID_SOCKET)
        return;
    closesocket(m_hSocket);
    m_hSocket = INVALID_SOCKET;
}

BOOL CSocket::SetSockOpt(int option, const void* value, int length, int level)
{
    return setsockopt(m_hSocket, level, option, static_cast<const char*>(value), length) != SOCKET_ERROR;
}

BOOL CSocket::GetSockOpt(int option, void* value, int* length, int level)
{
    return getsockopt(m_hSocket, level, option, static_cast<char*>(value), length) != SOCKET_ERROR;
}

void CSocket::CancelBlockingCall()
{
    if (m_blocking)
        m_cancelled = true;
}

BOOL CSocket::OnMessagePending()
{
    MSG msg;
    if (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessageA(&msg);
    return FALSE;
}

BOOL CSocket::WaitReady(bool forReading, DWORD timeOut)
{
    if (m_blocking) {
        WSASetLastError(WSAEINPROGRESS);
        return FALSE;
    }
    struct BlockingScope {
        CSocket& socket;
        explicit BlockingScope(CSocket& s) : socket(s)
        {
            socket.m_blocking = true;
            socket.m_cancelled = false;
        }
        ~BlockingScope()
        {
            socket.m_blocking = false;
            socket.m_cancelled = false;
        }
    } scope(*this);

    const ULONGLONG start = GetTickCount64();
    for (;;) {
        int fd = sysnet::DescriptorOf(m_hSocket);
        if (fd < 0)
            return FALSE;
        int slice = kSliceMilliseconds;
        if (timeOut != 0) {
            ULONGLONG waited = GetTickCount64() - start;
            if (waited >= timeOut) {
                WSASetLastError(WSAETIMEDOUT);
                return FALSE;
            }
            if (timeOut - waited < ULONGLONG(slice))
                slice = int(timeOut - waited);
        }
        int error = 0;
        int ready = sysnet::Wait(fd, forReading, slice, error);
        if (ready < 0) {
            WSASetLastError(error);
            return FALSE;
        }
        if (ready > 0)
            return TRUE;

        // The layer's own wait, without waiting: it handles what other threads send and lets
        // the dialog layer run its toolkit's events, so windows stay alive meanwhile.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            OnMessagePending();
        // Cancelled, or closed by whatever ran meanwhile: the call is over.
        if (m_cancelled || m_hSocket == INVALID_SOCKET) {
            WSASetLastError(WSAEINTR);
            return FALSE;
        }
    }
}

BOOL CSocket::Connect(LPCSTR host, UINT port)
{
    if (!sysnet::CheckStarted())
        return FALSE;
    if (m_hSocket == INVALID_SOCKET) {
        WSASetLastError(WSAENOTSOCK);
        return FALSE;
    }
    if (!host) {
        WSASetLastError(WSAEFAULT);
        return FALSE;
    }
    if (m_blocking) {
        WSASetLastError(WSAEINPROGRESS);
        return FALSE;
    }
    ULONG address = inet_addr(host);
    if (address == INADDR_NONE) {
        hostent* entry = gethostbyname(host);
        if (!entry || !entry->h_addr_list || !entry->h_addr_list[0])
            return FALSE;
        std::memcpy(&address, entry->h_addr_list[0], 4);
    }
    int fd = sysnet::DescriptorOf(m_hSocket);
    if (fd < 0)
        return FALSE;
    int error = 0;
    int started = sysnet::Connect(fd, uint32_t(address), htons(USHORT(port)), true, error);
    if (started == 1)
        return TRUE;
    if (started < 0) {
        WSASetLastError(error);
        return FALSE;
    }
    if (!WaitReady(false, 0)) {
        int waitError = WSAGetLastError();
        if (m_hSocket != INVALID_SOCKET)
            sysnet::FinishConnect(fd, error);
        WSASetLastError(waitError);
        return FALSE;
    }
    if (!sysnet::FinishConnect(fd, error)) {
        WSASetLastError(error);
        return FALSE;
    }
    return TRUE;
}

int CSocket::Send(const void* data, int length, int flags)
{
    if (!sysnet::CheckStarted())
        return SOCKET_ERROR;
    if (length < 0 || (!data && length > 0))
        return Fail(WSAEFAULT);
    if (flags != 0)
        return Fail(WSAEOPNOTSUPP);
    const char* bytes = static_cast<const char*>(data);
    int sent = 0;
    while (sent < length) {
        int fd = sysnet::DescriptorOf(m_hSocket);
        if (fd < 0)
            return SOCKET_ERROR;
        int error = 0;
        long n = sysnet::Send(fd, bytes + sent, size_t(length - sent), true, error);
        if (n >= 0) {
            sent += int(n);
            continue;
        }
        if (error != WSAEWOULDBLOCK)
            return Fail(error);
        if (!WaitReady(false, 0))
            return SOCKET_ERROR;
    }
    return sent;
}

int CSocket::Receive(void* data, int length, int flags)
{
    if (!sysnet::CheckStarted())
        return SOCKET_ERROR;
    if (length < 0 || (!data && length > 0))
        return Fail(WSAEFAULT);
    if (flags & ~MSG_PEEK)
        return Fail(WSAEOPNOTSUPP);
    for (;;) {
        int fd = sysnet::DescriptorOf(m_hSocket);
        if (fd < 0)
            return SOCKET_ERROR;
        int error = 0;
        long n = sysnet::Receive(fd, data, size_t(length), (flags & MSG_PEEK) != 0, true, error);
        if (n >= 0)
            return int(n);
        if (error != WSAEWOULDBLOCK)
            return Fail(error);
        if (!WaitReady(true, sysnet::ReceiveTimeOutOf(m_hSocket)))
            return SOCKET_ERROR;
    }
}
