// Windows Sockets 1.1 as the report tool uses it: IPv4 stream sockets, host names and
// addresses, the receive time-out. Sockets made here block; CSocket (Socket.h) waits for
// them while handling the thread's messages.
//
// Every call but WSAStartup, WSAGetLastError, the address texts and the byte-order helpers
// needs a started library (WSANOTINITIALISED otherwise). Failures return SOCKET_ERROR (or INVALID_SOCKET,
// or null) and leave their reason for WSAGetLastError, per thread.
#pragma once

#include "platform/sys/WinSockErrors.h"
#include "platform/win/WinTypes.h"

typedef UINT_PTR SOCKET;

#define INVALID_SOCKET ((SOCKET)(~0))
#define SOCKET_ERROR (-1)

#define AF_UNSPEC 0
#define AF_INET 2
#define PF_INET AF_INET
#define SOCK_STREAM 1
#define IPPROTO_TCP 6
#define INADDR_ANY ((ULONG)0x00000000)
#define INADDR_NONE 0xffffffff

#define MSG_PEEK 0x2

// Options: the receive time-out is a 4-byte count of milliseconds; 0 waits for ever. A
// receive that waited that long fails with WSAETIMEDOUT. Other options fail with
// WSAENOPROTOOPT.
#define SOL_SOCKET 0xffff
#define SO_RCVTIMEO 0x1006
// At the IPPROTO_TCP level, a BOOL: small sends go out at once (no Nagle delay).
#define TCP_NODELAY 0x0001

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};
typedef WSADATA* LPWSADATA;

struct in_addr {
    union {
        struct {
            UCHAR s_b1, s_b2, s_b3, s_b4;
        } S_un_b;
        struct {
            USHORT s_w1, s_w2;
        } S_un_w;
        ULONG S_addr;
    } S_un;
};
#define s_addr S_un.S_addr

struct sockaddr {
    USHORT sa_family;
    char sa_data[14];
};

struct sockaddr_in {
    short sin_family;
    USHORT sin_port;
    struct in_addr sin_addr;
    char sin_zero[8];
};

struct hostent {
    char* h_name;
    char** h_aliases;
    short h_addrtype;
    short h_length;
    char** h_addr_list;
};
#define h_addr h_addr_list[0]

typedef sockaddr SOCKADDR;
typedef sockaddr* LPSOCKADDR;
typedef sockaddr_in SOCKADDR_IN;
typedef hostent HOSTENT;
typedef hostent* LPHOSTENT;

// Versions 1.0 to 2.2 are offered; a request above that gets 2.2. Every successful start
// needs its own WSACleanup.
int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);

SOCKET socket(int family, int type, int protocol);
int closesocket(SOCKET s);
int bind(SOCKET s, const sockaddr* address, int length);
int connect(SOCKET s, const sockaddr* address, int length);
// A send on a connection the peer closed fails (WSAECONNRESET); it never ends the program.
int send(SOCKET s, const char* data, int length, int flags);
// 0 once the peer has closed the connection.
int recv(SOCKET s, char* data, int length, int flags);
int setsockopt(SOCKET s, int level, int option, const char* value, int length);
int getsockopt(SOCKET s, int level, int option, char* value, int* length);

// The machine's name; WSAEFAULT when it does not fit with its terminator. The length is an
// int: with a size_t a translation unit that sees the C library's own gethostname calls that.
int gethostname(char* name, int length);
// Looks up a host name (or a dotted address). The record belongs to the calling thread and
// stays valid until its next call.
hostent* gethostbyname(const char* name);
// A dotted address in network order; INADDR_NONE when the text is not one.
ULONG inet_addr(const char* text);
// The dotted form, in a buffer of the calling thread.
char* inet_ntoa(in_addr address);

USHORT htons(USHORT value);
USHORT ntohs(USHORT value);
ULONG htonl(ULONG value);
ULONG ntohl(ULONG value);
