// The raw calls, in a program of their own: nothing here starts the library for good.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "../../support/TcpServer.h"
#include "platform/sys/WinSock.h"
#include "platform/win/Kernel.h"

namespace {

class WinSockTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &m_data), 0); }
    void TearDown() override { WSACleanup(); }
    WSADATA m_data;
};

sockaddr_in Loopback(unsigned short port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    return a;
}

TEST(WinSock, CallsBeforeTheLibraryIsStartedFail)
{
    WSASetLastError(0);
    EXPECT_EQ(socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    char name[64];
    EXPECT_EQ(gethostname(name, int(sizeof name)), SOCKET_ERROR);
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST(WinSock, StartupOffersWhatIsAskedUpToTwoTwo)
{
    struct Case {
        WORD asked;
        int result;
        WORD given;
    };
    const Case cases[] = {
        {MAKEWORD(1, 1), 0, MAKEWORD(1, 1)},
        {MAKEWORD(2, 0), 0, MAKEWORD(2, 0)},
        {MAKEWORD(3, 0), 0, MAKEWORD(2, 2)},
        {MAKEWORD(0, 9), WSAVERNOTSUPPORTED, 0},
    };
    for (const Case& c : cases) {
        WSADATA data{};
        EXPECT_EQ(WSAStartup(c.asked, &data), c.result) << c.asked;
        if (c.result == 0) {
            EXPECT_EQ(data.wVersion, c.given);
            EXPECT_EQ(data.wHighVersion, MAKEWORD(2, 2));
            EXPECT_EQ(WSACleanup(), 0);
        }
    }
}

TEST(WinSock, AddressTextsAndByteOrder)
{
    struct Case {
        const char* text;
        ULONG address;  // as the bytes lie in memory, first byte lowest
    };
    const Case cases[] = {
        {"127.0.0.1", 0x0100007Fu},
        {"10.20.30.40", 0x281E140Au},
        {"0.0.0.0", 0},
        {"256.1.1.1", INADDR_NONE},
        {"1.2.3", INADDR_NONE},
        {"1.2.3.4.5", INADDR_NONE},
        {"1.2.3.x", INADDR_NONE},
        {"", INADDR_NONE},
        {"mail.example", INADDR_NONE},
    };
    for (const Case& c : cases) {
        ULONG got = inet_addr(c.text);
        BYTE bytes[4];
        std::memcpy(bytes, &got, 4);
        ULONG asBytes = ULONG(bytes[0]) | ULONG(bytes[1]) << 8 | ULONG(bytes[2]) << 16 | ULONG(bytes[3]) << 24;
        EXPECT_EQ(asBytes, c.address) << c.text;
    }
    in_addr a;
    a.s_addr = inet_addr("192.168.1.254");
    EXPECT_STREQ(inet_ntoa(a), "192.168.1.254");

    USHORT port = htons(0x1234);
    BYTE bytes[2];
    std::memcpy(bytes, &port, 2);
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[1], 0x34);
    EXPECT_EQ(ntohs(port), 0x1234);
    EXPECT_EQ(ntohl(htonl(0x01020304u)), 0x01020304u);
}

TEST_F(WinSockTest, HostNameAndLookUps)
{
    char name[256];
    ASSERT_EQ(gethostname(name, int(sizeof name)), 0);
    EXPECT_GT(std::strlen(name), 0u);
    char tiny[1];
    EXPECT_EQ(gethostname(tiny, int(sizeof tiny)), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);

    for (const char* host : {"127.0.0.1", "localhost"}) {
        hostent* entry = gethostbyname(host);
        ASSERT_NE(entry, nullptr) << host;
        EXPECT_EQ(entry->h_addrtype, AF_INET);
        EXPECT_EQ(entry->h_length, 4);
        ASSERT_NE(entry->h_addr_list[0], nullptr);
        in_addr a;
        std::memcpy(&a, entry->h_addr, 4);
        EXPECT_STREQ(inet_ntoa(a), "127.0.0.1") << host;
    }
}

TEST_F(WinSockTest, StreamSocketTalksToAServer)
{
    tcptest::Server server;
    server.Serve([](tcptest::Connection& c) {
        std::string line;
        if (c.ReadLine(line))
            c.Send("echo " + line + "\r\n");
    });
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(s, INVALID_SOCKET);
    sockaddr_in a = Loopback(server.Port());
    ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(send(s, "hello\r\n", 7, 0), 7);
    std::string got;
    char buffer[64];
    int n;
    while ((n = recv(s, buffer, sizeof buffer, 0)) > 0)
        got.append(buffer, size_t(n));
    EXPECT_EQ(n, 0);  // the server closed after its answer
    EXPECT_EQ(got, "echo hello\r\n");
    EXPECT_EQ(closesocket(s), 0);
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST_F(WinSockTest, ReceiveTimeOutIsMillisecondsAndEndsAWait)
{
    tcptest::Server server;
    server.Serve([](tcptest::Connection& c) { c.ReadToEnd(); });  // says nothing
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(server.Port());
    ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    DWORD timeOut = 50;
    ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeOut), 4), 0);
    DWORD read = 0;
    int length = 4;
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char*>(&read), &length), 0);
    EXPECT_EQ(read, 50u);
    char buffer[16];
    EXPECT_EQ(recv(s, buffer, sizeof buffer, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
    closesocket(s);
}

TEST_F(WinSockTest, OptionsBeyondTheTwoKnownAreRefused)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    DWORD value = 0;
    int length = 4;
    ASSERT_EQ(getsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<char*>(&value), &length), 0);
    EXPECT_EQ(value, 0u);  // Nagle's delay is on by default
    value = 1;
    ASSERT_EQ(setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&value), 4), 0);
    value = 0;
    ASSERT_EQ(getsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<char*>(&value), &length), 0);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(setsockopt(s, SOL_SOCKET, 0x0004 /* SO_REUSEADDR */, reinterpret_cast<const char*>(&value), 4),
              SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOPROTOOPT);
    EXPECT_EQ(setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&value), 2), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    closesocket(s);
}

TEST_F(WinSockTest, ConnectionToAClosedPortIsRefusedAndStrayHandlesAreNoSockets)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(tcptest::UnusedPort());
    EXPECT_EQ(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
    closesocket(s);
    // Descriptor 1 is the program's output, never a socket of the layer.
    EXPECT_EQ(send(SOCKET(1), "x", 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(closesocket(SOCKET(1)), SOCKET_ERROR);
}

}  // namespace
