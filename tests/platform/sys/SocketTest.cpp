#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "../../support/TcpServer.h"
#include "platform/sys/Socket.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/win/Kernel.h"

namespace {

// CSocket: the blocking class over the same sockets.

std::atomic<int> g_paints{0};

LRESULT CALLBACK PaintCountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        ++g_paints;
        ValidateRect(window, nullptr);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class CSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessReset();
        ASSERT_TRUE(AfxSocketInit());
    }
    void TearDown() override { HeadlessReset(); }
};

// Cancels its blocking call when the thread's queue holds a given posted message.
class CCancellingSocket : public CSocket {
public:
    explicit CCancellingSocket(UINT message) : m_message(message) {}
    int m_consulted = 0;

protected:
    BOOL OnMessagePending() override
    {
        ++m_consulted;
        MSG msg;
        if (PeekMessageA(&msg, nullptr, m_message, m_message, PM_REMOVE)) {
            CancelBlockingCall();
            return FALSE;
        }
        return CSocket::OnMessagePending();
    }

private:
    UINT m_message;
};

TEST_F(CSocketTest, ConnectSendAndReceiveWholeTexts)
{
    tcptest::Server server;
    std::string big(100000, 'x');
    server.Serve([&](tcptest::Connection& c) {
        std::string got;
        if (c.ReadUntil("END", got))
            c.Send("220 " + std::to_string(got.size()) + "\r\n");
    });
    CSocket s;
    ASSERT_TRUE(s.Create());
    ASSERT_TRUE(s.Connect("127.0.0.1", server.Port()));
    std::string text = big + "END";
    EXPECT_EQ(s.Send(text.data(), int(text.size())), int(text.size()));
    std::string answer;
    char buffer[32];
    int n;
    while ((n = s.Receive(buffer, sizeof buffer)) > 0)
        answer.append(buffer, size_t(n));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(answer, "220 100003\r\n");
}

TEST_F(CSocketTest, HostNamesAreLookedUpAndRefusalsReported)
{
    tcptest::Server server;
    server.Serve([](tcptest::Connection& c) { c.Send("hi"); });
    CSocket named;
    ASSERT_TRUE(named.Create());
    EXPECT_TRUE(named.Connect("localhost", server.Port()));
    named.Close();
    EXPECT_EQ(named.m_hSocket, INVALID_SOCKET);

    CSocket refused;
    ASSERT_TRUE(refused.Create());
    EXPECT_FALSE(refused.Connect("127.0.0.1", tcptest::UnusedPort()));
    EXPECT_EQ(CSocket::GetLastError(), WSAECONNREFUSED);

    CSocket closed;
    EXPECT_FALSE(closed.Connect("127.0.0.1", server.Port()));
    EXPECT_EQ(CSocket::GetLastError(), WSAENOTSOCK);
}

TEST_F(CSocketTest, WaitingServesPaintAndLeavesOtherMessagesQueued)
{
    WNDCLASSA cls{};
    cls.lpfnWndProc = PaintCountingProc;
    cls.lpszClassName = "SocketPaintTest";
    RegisterClassA(&cls);
    HWND window = CreateWindowExA(0, "SocketPaintTest", "w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    g_paints = 0;

    // The server answers only once the paint went through the waiting socket.
    tcptest::Server server;
    server.Serve([&](tcptest::Connection& c) {
        while (g_paints == 0)
            std::this_thread::yield();
        c.Send("ok");
    });
    CSocket s;
    ASSERT_TRUE(s.Create());
    ASSERT_TRUE(s.Connect("127.0.0.1", server.Port()));

    InvalidateRect(window, nullptr, FALSE);
    PostMessageA(window, WM_USER + 7, 1, 2);
    char buffer[8];
    EXPECT_EQ(s.Receive(buffer, sizeof buffer), 2);
    EXPECT_EQ(g_paints.load(), 1);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 7));
    DestroyWindow(window);
}

TEST_F(CSocketTest, OnMessagePendingCancelsTheBlockingCall)
{
    tcptest::Server server;
    server.Serve([](tcptest::Connection& c) { c.ReadToEnd(); });
    CCancellingSocket s(WM_USER + 1);
    ASSERT_TRUE(s.Create());
    ASSERT_TRUE(s.Connect("127.0.0.1", server.Port()));
    PostMessageA(nullptr, WM_USER + 1, 0, 0);
    char buffer[8];
    EXPECT_FALSE(s.IsBlocking());
    EXPECT_EQ(s.Receive(buffer, sizeof buffer), SOCKET_ERROR);
    EXPECT_EQ(CSocket::GetLastError(), WSAEINTR);
    EXPECT_GE(s.m_consulted, 1);
    EXPECT_FALSE(s.IsBlocking());
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 1, WM_USER + 1, PM_NOREMOVE));
}

TEST_F(CSocketTest, ReceiveTimeOutFollowsTheLayerClock)
{
    HeadlessSetClock(1000);
    tcptest::Server server;
    server.Serve([](tcptest::Connection& c) { c.ReadToEnd(); });
    CSocket s;
    ASSERT_TRUE(s.Create());
    ASSERT_TRUE(s.Connect("127.0.0.1", server.Port()));
    DWORD timeOut = 500;
    ASSERT_TRUE(s.SetSockOpt(SO_RCVTIMEO, &timeOut, 4));
    std::atomic<bool> done{false};
    std::thread clock([&] {
        while (!done) {
            HeadlessAdvanceClock(100);
            std::this_thread::yield();
        }
    });
    char buffer[8];
    int n = s.Receive(buffer, sizeof buffer);
    int error = CSocket::GetLastError();
    ULONGLONG now = HeadlessClockNow();
    done = true;
    clock.join();
    EXPECT_EQ(n, SOCKET_ERROR);
    EXPECT_EQ(error, WSAETIMEDOUT);
    EXPECT_GE(now, 1500u);
}

}  // namespace
