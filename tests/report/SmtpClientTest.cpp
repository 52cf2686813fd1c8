#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../support/SmtpSink.h"
#include "../support/TcpServer.h"
#include "platform/dialogs/Controls.h"
#include "platform/mfc/Wnd.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Message.h"
#include "platform/win/Kernel.h"
#include "report/SmtpClient.h"

namespace {

using Note = std::pair<int, int>;

std::mutex g_notesLock;
std::vector<Note> g_notes;

int Record(int code, int value)
{
    std::lock_guard<std::mutex> lock(g_notesLock);
    g_notes.push_back({code, value});
    return 0;
}

std::vector<Note> Notes()
{
    std::lock_guard<std::mutex> lock(g_notesLock);
    return g_notes;
}

std::vector<int> ProgressValues()
{
    std::vector<int> out;
    for (const Note& n : Notes())
        if (n.first == SMTP_PROGRESS)
            out.push_back(n.second);
    return out;
}

// A server that accepts everything, unless told to answer one step otherwise.
struct Replies {
    std::string greeting = "220 test.example ready\r\n";
    std::string helo = "250 test.example\r\n";
    std::string mail = "250 sender ok\r\n";
    std::string rcpt = "250 recipient ok\r\n";
    std::string data = "354 go ahead\r\n";
    std::string end = "250 queued\r\n";
    std::string quit = "221 bye\r\n";
};

void Converse(tcptest::Connection& c, const Replies& r)
{
    c.Send(r.greeting);
    std::string line;
    while (c.ReadLine(line)) {
        const std::string verb = line.substr(0, 4);
        if (verb == "HELO")
            c.Send(r.helo);
        else if (verb == "MAIL")
            c.Send(r.mail);
        else if (verb == "RCPT")
            c.Send(r.rcpt);
        else if (verb == "DATA") {
            c.Send(r.data);
            if (r.data.rfind("354", 0) == 0) {
                std::string text;
                if (!c.ReadUntil("\r\n.\r\n", text))
                    return;
                c.Send(r.end);
            }
        } else if (verb == "QUIT") {
            c.Send(r.quit);
            return;
        }
    }
}

std::string HostName()
{
    char name[256];
    if (gethostname(name, int(sizeof name)) != 0)
        return "localhost";
    return name;
}

class SmtpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessReset();
        std::lock_guard<std::mutex> lock(g_notesLock);
        g_notes.clear();
    }
    void TearDown() override { HeadlessReset(); }
};

TEST_F(SmtpClientTest, OneTransactionSaysEverythingInOrder)
{
    tcptest::Server server;
    server.Serve([](tcptest::Connection& c) { Converse(c, Replies()); });
    {
        CSmtpClient client;
        client.SetNotifyCallback(Record).SetTimeOut(15000);
        ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
        EXPECT_TRUE(client.IsConnected());
        EXPECT_TRUE(client.SendMail("ann@school.example", "support@example.com", "Subject: x\r\n\r\nhello\r\n"));
        EXPECT_EQ(client.GetLastError(), 0);
        EXPECT_TRUE(client.Disconnect());
        EXPECT_FALSE(client.IsConnected());
        EXPECT_TRUE(client.Disconnect());  // a second one says nothing
    }
    std::vector<std::string> transcripts = server.Join();
    ASSERT_EQ(transcripts.size(), 1u);
    EXPECT_EQ(transcripts[0], "HELO " + HostName() +
                                  "\r\n"
                                  "MAIL FROM: <ann@school.example>\r\n"
                                  "RCPT TO: <support@example.com>\r\n"
                                  "DATA\r\n"
                                  "Subject: x\r\n\r\nhello\r\n"
                                  "\r\n.\r\n"
                                  "QUIT\r\n");
    const int size = int(std::string("Subject: x\r\n\r\nhello\r\n").size());
    const std::vector<Note> expected = {
        {0, 0}, {11, 0}, {1, 0},                                     // connect
        {4, 0}, {11, 0}, {5, 0}, {11, 0}, {6, 0},                    // envelope
        {9, size}, {7, 0}, {10, 0}, {11, 0}, {8, 0}, {10, 100},      // text
        {2, 0}, {11, 0}, {3, 0},                                     // goodbye
    };
    EXPECT_EQ(Notes(), expected);
}

// A window that keeps the progress messages it is sent.
class CProgressWindow : public CWnd {
public:
    std::vector<Note> m_notes;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_smtpMessage) {
            m_notes.push_back({int(wParam), int(lParam)});
            Record(-1, int(wParam));  // the callback must come after the window
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(SmtpClientTest, ProgressGoesToTheWindowThenToTheCallback)
{
    EXPECT_EQ(g_smtpMessage, RegisterWindowMessageA("MESSAGES_SMTP"));
    EXPECT_GE(g_smtpMessage, 0xC000u);
    CProgressWindow window;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "progress", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    tcptest::Server server;
    server.Serve([](tcptest::Connection& c) { Converse(c, Replies()); });
    {
        CSmtpClient client;
        client.SetNotifyWindow(&window).SetNotifyCallback(Record);
        ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
    }
    const std::vector<Note> expected = {{0, 0}, {11, 0}, {1, 0}, {2, 0}, {11, 0}, {3, 0}};
    EXPECT_EQ(window.m_notes, expected);
    std::vector<Note> order = Notes();
    ASSERT_EQ(order.size(), 12u);
    for (size_t i = 0; i < order.size(); i += 2) {
        EXPECT_EQ(order[i], Note(-1, expected[i / 2].first));
        EXPECT_EQ(order[i + 1], expected[i / 2]);
    }
    window.DestroyWindow();
}

TEST_F(SmtpClientTest, TextIsMadeTransparentAndSentInChunksWithProgress)
{
    struct Case {
        std::string text;
        std::string sent;
        std::vector<int> progress;
    };
    const std::string big(5000, 'a');
    const Case cases[] = {
        {".a\r\nb\r\n.\r\n..c", "..a\r\nb\r\n..\r\n...c", {0, 100}},
        {"", "", {100}},
        {big, big, {0, 40, 81, 100}},
    };
    for (const Case& c : cases) {
        {
            std::lock_guard<std::mutex> lock(g_notesLock);
            g_notes.clear();
        }
        tcptest::Server server;
        std::string received;
        server.Serve([&](tcptest::Connection& conn) {
            Replies r;
            conn.Send(r.greeting);
            std::string line;
            conn.ReadLine(line);
            conn.Send(r.helo);
            conn.ReadLine(line);
            conn.Send(r.mail);
            conn.ReadLine(line);
            conn.Send(r.rcpt);
            conn.ReadLine(line);
            conn.Send(r.data);
            conn.ReadUntil("\r\n.\r\n", received);
            conn.Send(r.end);
            Converse(conn, Replies{"", "", "", "", "", "", "221 bye\r\n"});
        });
        CSmtpClient client;
        client.SetNotifyCallback(Record);
        ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
        EXPECT_TRUE(client.SendMail("a@b", "c@d", c.text.c_str()));
        client.Disconnect();
        server.Join();
        EXPECT_EQ(received, c.sent + "\r\n.\r\n") << c.text.substr(0, 20);
        EXPECT_EQ(ProgressValues(), c.progress) << c.text.substr(0, 20);
        bool sizeNoted = false;
        for (const Note& n : Notes())
            sizeNoted = sizeNoted || (n.first == SMTP_TEXT_SIZE && n.second == int(c.sent.size()));
        EXPECT_TRUE(sizeNoted);
    }
}

TEST_F(SmtpClientTest, RepliesAreReadWholeWhateverPiecesTheyComeIn)
{
    tcptest::Server server;
    server.Serve([](tcptest::Connection& c) {
        // The greeting in three pieces and three lines, the HELO answer in two lines.
        c.Send("22");
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        c.Send("0-first\r\n220-sec");
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        c.Send("ond\r\n220 last\r\n");
        std::string line;
        c.ReadLine(line);
        c.Send("250-hello\r\n250-SIZE 1000\r\n250 HELP\r\n");
        c.ReadLine(line);
        c.Send("250 ok\r\n");
        c.ReadLine(line);
        c.Send("550 no such user\r\n");  // must answer RCPT, not be a left-over of HELO
        Converse(c, Replies{"", "", "", "", "", "", "221 bye\r\n"});
    });
    CSmtpClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
    EXPECT_FALSE(client.SendMail("a@b", "nobody@d", "x"));
    EXPECT_EQ(client.GetLastError(), SMTP_ERR_RECIPIENT);
    EXPECT_STREQ(client.GetReply(), "550 no such user");
    EXPECT_TRUE(client.IsConnected());  // a failed transaction keeps the connection
    EXPECT_TRUE(client.Disconnect());
}

TEST(SmtpReplyReader, LinesUpToTheLastOneInAnyPieces)
{
    const std::string bytes = "250-first\r\n250-SIZE\r\n250 last\r\n354 go ahead\r\n25\r\n";
    // Every way of cutting the bytes in two gives the same replies.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        CSmtpReplyReader reader;
        reader.Begin();
        reader.Add(bytes.data(), int(cut));
        reader.Add(bytes.data() + cut, int(bytes.size() - cut));
        ASSERT_TRUE(reader.IsComplete()) << cut;
        EXPECT_EQ(reader.GetCode(), 250) << cut;
        EXPECT_STREQ(reader.GetLastLine(), "250 last") << cut;
        reader.Begin();
        ASSERT_TRUE(reader.IsComplete()) << cut;
        EXPECT_EQ(reader.GetCode(), 354);
        EXPECT_STREQ(reader.GetLastLine(), "354 go ahead");
        reader.Begin();
        ASSERT_TRUE(reader.IsComplete());
        EXPECT_EQ(reader.GetCode(), 25);  // two digits are read as 25
        reader.Begin();
        EXPECT_FALSE(reader.IsComplete());
    }
}

TEST(SmtpReplyReader, ALineOfMoreThan512BytesIsNoReply)
{
    struct Case {
        std::string bytes;
        bool overlong;
    };
    const Case cases[] = {
        {"220 " + std::string(506, 'x') + "\r\n", false},              // 512 bytes with CR LF
        {"220 " + std::string(507, 'x') + "\r\n", true},               // 513
        {"220 " + std::string(507, 'x') + "\n", false},                 // 512 with a bare LF
        {"220-" + std::string(600, 'x') + "\r\n220 ok\r\n", true},    // a long continuation line
        {"220 " + std::string(5000, 'x'), true},                        // endless, no line end yet
    };
    for (const Case& c : cases) {
        CSmtpReplyReader reader;
        reader.Begin();
        const bool complete = reader.Add(c.bytes.data(), int(c.bytes.size()));
        EXPECT_EQ(reader.IsOverlong(), c.overlong) << c.bytes.size();
        EXPECT_EQ(complete, !c.overlong) << c.bytes.size();
        if (!c.overlong) {
            EXPECT_EQ(reader.GetCode(), 220);
        }
    }
}

TEST_F(SmtpClientTest, WrongCodesFailTheirStep)
{
    struct Case {
        const char* name;
        Replies replies;
        bool connects;
        int error;
    };
    Replies greeting, shortCode, helo, mail, rcpt, data, end;
    greeting.greeting = "421 busy\r\n";
    shortCode.greeting = "25\r\n";
    helo.helo = "500 what\r\n";
    mail.mail = "550 refused\r\n";
    rcpt.rcpt = "551 not here\r\n";
    data.data = "503 bad sequence\r\n";
    end.end = "554 rejected\r\n";
    const Case cases[] = {
        {"greeting", greeting, false, SMTP_ERR_GREETING},
        {"two digits read as 25", shortCode, false, SMTP_ERR_GREETING},
        {"helo", helo, false, SMTP_ERR_HELO},
        {"mail", mail, true, SMTP_ERR_TRANSACTION},
        {"rcpt", rcpt, true, SMTP_ERR_RECIPIENT},
        {"data", data, true, SMTP_ERR_TRANSACTION},
        {"end of text", end, true, SMTP_ERR_TRANSACTION},
    };
    for (const Case& c : cases) {
        {
            std::lock_guard<std::mutex> lock(g_notesLock);
            g_notes.clear();
        }
        tcptest::Server server;
        server.Serve([&](tcptest::Connection& conn) { Converse(conn, c.replies); });
        CSmtpClient client;
        client.SetNotifyCallback(Record);
        bool connected = client.Connect("127.0.0.1", server.Port());
        EXPECT_EQ(connected, c.connects) << c.name;
        if (connected) {
            EXPECT_FALSE(client.SendMail("a@b", "c@d", "text")) << c.name;
            EXPECT_TRUE(client.IsConnected()) << c.name;
        } else {
            EXPECT_FALSE(client.IsConnected()) << c.name;
        }
        EXPECT_EQ(client.GetLastError(), c.error) << c.name;
        std::vector<Note> notes = Notes();
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes.back(), Note(SMTP_ERROR, c.error)) << c.name;
    }
}

TEST_F(SmtpClientTest, QuitWithAWrongAnswerStillCloses)
{
    tcptest::Server server;
    Replies r;
    r.quit = "500 no\r\n";
    server.Serve([&](tcptest::Connection& c) { Converse(c, r); });
    CSmtpClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
    EXPECT_FALSE(client.Disconnect());
    EXPECT_EQ(client.GetLastError(), SMTP_ERR_QUIT);
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(SmtpClientTest, ClosedConnectionsSilenceAndRefusals)
{
    {
        tcptest::Server server;
        server.Serve([](tcptest::Connection& c) { c.Close(); });
        CSmtpClient client;
        EXPECT_FALSE(client.Connect("127.0.0.1", server.Port()));
        EXPECT_EQ(client.GetLastError(), SMTP_ERR_CLOSED);
    }
    {
        // Silence: the receive time-out, on the layer's clock.
        tcptest::Server server;
        server.Serve([](tcptest::Connection& c) { c.ReadToEnd(); });
        std::atomic<bool> done{false};
        std::thread clock([&] {
            while (!done) {
                HeadlessAdvanceClock(250);
                std::this_thread::yield();
            }
        });
        CSmtpClient client;
        client.SetTimeOut(2000);
        EXPECT_FALSE(client.Connect("127.0.0.1", server.Port()));
        done = true;
        clock.join();
        EXPECT_EQ(client.GetLastError(), SMTP_ERR_RECEIVE);
    }
    {
        CSmtpClient client;
        client.SetNotifyCallback(Record);
        EXPECT_FALSE(client.Connect("127.0.0.1", tcptest::UnusedPort()));
        EXPECT_EQ(client.GetLastError(), SMTP_ERR_CONNECT);
        EXPECT_FALSE(client.IsConnected());
    }
}

TEST_F(SmtpClientTest, TheTimeOutHoldsForAWholeReplyAndLongLinesFailIt)
{
    {
        // A continuation line every 900 ms: each comes within the 2000 ms, the reply does not.
        tcptest::Server server;
        server.Serve([](tcptest::Connection& c) {
            for (int i = 0; i < 20; ++i) {
                HeadlessAdvanceClock(900);
                if (!c.Send("220-still there\r\n"))
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            Converse(c, Replies{});
        });
        CSmtpClient client;
        client.SetTimeOut(2000);
        const ULONGLONG start = HeadlessClockNow();
        EXPECT_FALSE(client.Connect("127.0.0.1", server.Port()));
        EXPECT_EQ(client.GetLastError(), SMTP_ERR_RECEIVE);
        EXPECT_LE(HeadlessClockNow() - start, 2700u);
    }
    for (const std::string& greeting : {"220 " + std::string(600, 'x') + "\r\n",
                                        "220-" + std::string(600, 'x') + "\r\n220 ok\r\n"}) {
        tcptest::Server server;
        server.Serve([&](tcptest::Connection& c) {
            Replies replies;
            replies.greeting = greeting;
            Converse(c, replies);
        });
        CSmtpClient client;
        client.SetTimeOut(2000);
        EXPECT_FALSE(client.Connect("127.0.0.1", server.Port()));
        EXPECT_EQ(client.GetLastError(), SMTP_ERR_RECEIVE);
    }
}

TEST_F(SmtpClientTest, EmptyServerNameFailsBeforeAnySocket)
{
    CSmtpClient client;
    client.SetNotifyCallback(Record);
    EXPECT_FALSE(client.Connect("", 25));
    EXPECT_EQ(client.GetLastError(), SMTP_ERR_CONNECT);
    EXPECT_EQ(Notes(), std::vector<Note>({{SMTP_ERROR, SMTP_ERR_CONNECT}}));
    EXPECT_FALSE(client.Connect(nullptr, 25));
}

TEST_F(SmtpClientTest, ConnectionAttemptEndsAtTheTimeOut)
{
    tcptest::Server server(0);
    server.FillBacklog();
    std::atomic<bool> done{false};
    std::thread clock([&] {
        while (!done) {
            HeadlessAdvanceClock(500);
            std::this_thread::yield();
        }
    });
    CSmtpClient client;
    client.SetTimeOut(5000);
    ULONGLONG start = HeadlessClockNow();
    bool connected = client.Connect("127.0.0.1", server.Port());
    ULONGLONG stop = HeadlessClockNow();
    done = true;
    clock.join();
    EXPECT_FALSE(connected);
    EXPECT_EQ(client.GetLastError(), SMTP_ERR_CONNECT);
    EXPECT_GE(stop - start, 5000u);
}

// Posted to the client's own thread while it waits, the abort message ends the step.
int g_awaiting = 0;
int PostAbortOnFirstWait(int code, int value)
{
    Record(code, value);
    if (code == SMTP_AWAITING_REPLY && ++g_awaiting == 1)
        PostMessageA(nullptr, SMTP_ABORT_MESSAGE, 0, 0);
    return 0;
}

TEST_F(SmtpClientTest, AbortMessageEndsTheWaitingStep)
{
    tcptest::Server server;
    server.Serve([](tcptest::Connection& c) {
        c.Send("220 hi\r\n");
        c.ReadToEnd();  // never answers HELO
    });
    g_awaiting = 0;
    CSmtpClient client;
    client.SetNotifyCallback(PostAbortOnFirstWait);
    EXPECT_FALSE(client.Connect("127.0.0.1", server.Port()));
    EXPECT_EQ(client.GetLastError(), SMTP_ERR_RECEIVE);
    EXPECT_FALSE(client.IsConnected());
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, SMTP_ABORT_MESSAGE, SMTP_ABORT_MESSAGE, PM_NOREMOVE));
}

// The user's stop while the client waits: Escape, the close box, or a press on the Cancel
// button of the client thread's window.
std::function<void()> g_stop;
int StopOnFirstWait(int code, int value)
{
    Record(code, value);
    if (code == SMTP_AWAITING_REPLY && ++g_awaiting == 1)
        g_stop();
    return 0;
}

TEST_F(SmtpClientTest, TheUsersStopEndsTheWaitingStepAndIsTaken)
{
    WNDCLASSA cls{};
    cls.lpfnWndProc = DefWindowProcA;
    cls.lpszClassName = "SmtpStopProbe";
    RegisterClassA(&cls);
    HWND window =
        CreateWindowExA(0, "SmtpStopProbe", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    HWND cancel = CreateWindowExA(0, "SmtpStopProbe", "", WS_CHILD | WS_VISIBLE, 100, 50, 80, 30, window,
                                  reinterpret_cast<HMENU>(INT_PTR(IDCANCEL)), nullptr, nullptr);
    ASSERT_NE(cancel, nullptr);
    struct Case {
        const char* name;
        std::function<void()> stop;
        UINT taken;  // the message that carried the stop
    };
    const Case cases[] = {
        {"Escape", [] { DesktopInjectKey(VK_ESCAPE, TRUE); }, WM_KEYDOWN},
        {"close box", [window] { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }, WM_SYSCOMMAND},
        {"Cancel",
         [] {
             DesktopInjectMouseMove(140, 65);
             DesktopInjectMouseButton(VK_LBUTTON, TRUE);
         },
         WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        SetFocus(window);
        tcptest::Server server;
        server.Serve([](tcptest::Connection& connection) {
            connection.Send("220 hi\r\n");
            connection.ReadToEnd();  // never answers HELO
        });
        g_awaiting = 0;
        g_stop = c.stop;
        CSmtpClient client;
        client.SetNotifyCallback(StopOnFirstWait).SetTimeOut(600000);
        EXPECT_FALSE(client.Connect("127.0.0.1", server.Port())) << c.name;
        EXPECT_EQ(client.GetLastError(), SMTP_ERR_RECEIVE) << c.name;
        MSG msg;
        EXPECT_FALSE(PeekMessageA(&msg, nullptr, c.taken, c.taken, PM_NOREMOVE)) << c.name;
        // What follows the stop (the key's and the button's release) is left as it is.
        DesktopInjectKey(VK_ESCAPE, FALSE);
        DesktopInjectMouseButton(VK_LBUTTON, FALSE);
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    DestroyWindow(window);
}

TEST_F(SmtpClientTest, MessageFilesAndTheConnectedState)
{
    tcptest::Server server;
    server.Serve([](tcptest::Connection& c) { Converse(c, Replies()); });
    CSmtpClient client;
    EXPECT_FALSE(client.SendMail("a@b", "c@d", "x"));
    EXPECT_EQ(client.GetLastError(), SMTP_ERR_NOT_CONNECTED);
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));

    char folder[] = "/tmp/smtp_files_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string empty = std::string(folder) + "/empty.eml";
    const std::string full = std::string(folder) + "/full.eml";
    std::fclose(std::fopen(empty.c_str(), "wb"));
    FILE* f = std::fopen(full.c_str(), "wb");
    std::fputs("Subject: file\r\n\r\n.dot line\r\n", f);
    std::fclose(f);
    auto win = [](const std::string& host) {
        std::string w = "Z:" + host;
        for (char& ch : w)
            if (ch == '/')
                ch = '\\';
        return w;
    };
    EXPECT_FALSE(client.SendMailFile("a@b", "c@d", win(std::string(folder) + "/missing.eml").c_str()));
    EXPECT_EQ(client.GetLastError(), SMTP_ERR_RECIPIENT);
    EXPECT_FALSE(client.SendMailFile("a@b", "c@d", win(empty).c_str()));
    EXPECT_EQ(client.GetLastError(), SMTP_ERR_FILE_EMPTY);
    EXPECT_TRUE(client.IsConnected());
    EXPECT_TRUE(client.SendMailFile("a@b", "c@d", win(full).c_str()));
    EXPECT_TRUE(client.Disconnect());
    std::vector<std::string> transcripts = server.Join();
    ASSERT_EQ(transcripts.size(), 1u);
    EXPECT_NE(transcripts[0].find("DATA\r\nSubject: file\r\n\r\n..dot line\r\n\r\n.\r\n"), std::string::npos);
    std::remove(empty.c_str());
    std::remove(full.c_str());
    rmdir(folder);
}

TEST_F(SmtpClientTest, ConnectOnAConnectedClientEndsTheFirstConnection)
{
    tcptest::Server server;
    server.Serve([](tcptest::Connection& c) { Converse(c, Replies()); }, 2);
    {
        CSmtpClient client;
        ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
        ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
        EXPECT_EQ(client.GetServer(), "127.0.0.1");
        EXPECT_EQ(client.GetPort(), server.Port());
    }  // the destructor says goodbye to the second
    std::vector<std::string> transcripts = server.Join();
    ASSERT_EQ(transcripts.size(), 2u);
    EXPECT_NE(transcripts[0].find("QUIT\r\n"), std::string::npos);
    EXPECT_NE(transcripts[1].find("QUIT\r\n"), std::string::npos);
}

// Cancellation ends the thread that runs the client.
struct CancelRun {
    BYTE flag = 0;
    unsigned short port = 0;
    int setOn = -1;  // the notification that sets the flag; -1: set before Connect
    bool returned = false;
};
CancelRun* g_cancel;

int CancelOn(int code, int value)
{
    Record(code, value);
    if (code == g_cancel->setOn)
        g_cancel->flag = 1;
    return 0;
}

DWORD WINAPI RunCancelled(LPVOID)
{
    CSmtpClient client(&g_cancel->flag);
    client.SetNotifyCallback(CancelOn);
    if (g_cancel->setOn < 0)
        g_cancel->flag = 1;
    if (client.Connect("127.0.0.1", g_cancel->port))
        client.SendMail("a@b", "c@d", "text");
    g_cancel->returned = true;
    return 0;
}

TEST_F(SmtpClientTest, CancelEndsTheThreadWithCodeTwoAndNoReport)
{
    struct Case {
        int setOn;
        size_t notesBefore;  // notifications that came before the cancel was seen
    };
    const Case cases[] = {{-1, 0}, {SMTP_SENDING_TEXT, 10}};
    for (const Case& c : cases) {
        {
            std::lock_guard<std::mutex> lock(g_notesLock);
            g_notes.clear();
        }
        tcptest::Server server;
        server.Serve([](tcptest::Connection& conn) { Converse(conn, Replies()); });
        CancelRun run;
        run.port = server.Port();
        run.setOn = c.setOn;
        g_cancel = &run;
        HANDLE thread = CreateThread(nullptr, 0, RunCancelled, nullptr, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        WaitForSingleObject(thread, INFINITE);
        DWORD code = 0;
        GetExitCodeThread(thread, &code);
        CloseHandle(thread);
        EXPECT_EQ(code, 2u);
        EXPECT_FALSE(run.returned);
        EXPECT_EQ(run.flag, 0);
        EXPECT_EQ(Notes().size(), c.notesBefore);
        if (c.setOn >= 0) {
            // The connection went without a goodbye.
            std::vector<std::string> transcripts = server.Join();
            ASSERT_EQ(transcripts.size(), 1u);
            EXPECT_EQ(transcripts[0].find("QUIT"), std::string::npos);
            EXPECT_NE(transcripts[0].find("DATA\r\n"), std::string::npos);
        }
    }
}

// A real server: Debian's aiosmtpd.
TEST_F(SmtpClientTest, RealServerAcceptsTheMessage)
{
    smtptest::SmtpSink sink(TOVI_PYTHON3, TOVI_SOURCE_DIR "/tests/support/smtp_sink.py");
    ASSERT_NE(sink.Port(), 0);
    CSmtpClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", sink.Port()));
    const char* text = "From: \"Ann\" <ann@school.example>\r\nSubject: report\r\n\r\nline one\r\n.hidden\r\n";
    ASSERT_TRUE(client.SendMail("ann@school.example", "support@example.com", text));
    ASSERT_TRUE(client.SendMail("ann@school.example", "copy@example.com", text));
    EXPECT_TRUE(client.Disconnect());
    std::vector<smtptest::Message> got = sink.Messages(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].from, "ann@school.example");
    EXPECT_EQ(got[0].to, std::vector<std::string>({"support@example.com"}));
    EXPECT_EQ(got[1].to, std::vector<std::string>({"copy@example.com"}));
    // The text as given, and the empty line the end marker adds.
    EXPECT_EQ(got[0].content, std::string(text) + "\r\n");

    sink.Stop();
    CSmtpClient late;
    EXPECT_FALSE(late.Connect("127.0.0.1", sink.Port()));
    EXPECT_EQ(late.GetLastError(), SMTP_ERR_CONNECT);
}

}  // namespace
