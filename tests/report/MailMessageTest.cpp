#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "../Communs/TempFolder.h"
#include "../support/SmtpSink.h"
#include "../support/TcpServer.h"
#include "platform/sys/WinSock.h"
#include "platform/ui/Desktop.h"
#include "platform/win/Kernel.h"
#include "platform/win/Registry.h"
#include "report/MailMessage.h"

namespace {

// Each test has an empty registry store, a temporary folder of its own and fresh
// process-wide mail settings.
class MailMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessReset();
        setenv("TOVI_REGISTRY_ROOT", m_store.Host().c_str(), 1);
        const char* temp = std::getenv("TMPDIR");
        m_savedTemp = temp ? temp : "";
        setenv("TMPDIR", m_temp.Host().c_str(), 1);
        g_mailSettings = MailSettings();
        g_mailSettingsDetected = false;
    }
    void TearDown() override
    {
        unsetenv("TOVI_REGISTRY_ROOT");
        if (m_savedTemp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", m_savedTemp.c_str(), 1);
        g_mailSettings = MailSettings();
        g_mailSettingsDetected = false;
        HeadlessReset();
    }

    // The files the tool left in its temporary folder.
    std::vector<std::string> TempFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_temp.Host()))
            names.push_back(entry.path().filename().string());
        return names;
    }
    static std::string HostOf(const CString& winPath) { return HostPathFromWin(winPath.GetString()); }
    static std::string ReadHost(const std::string& host)
    {
        std::ifstream in(host, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The composed text with the Date line's value replaced by "DATE", after checking its form.
    static std::string WithoutDate(const std::string& text)
    {
        std::smatch m;
        static const std::regex date("Date: [A-Z][a-z]{2}, [1-9][0-9]? [A-Z][a-z]{2} [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} "
                                     "[+-][0-9]{4}\r\n");
        EXPECT_TRUE(std::regex_search(text, m, date)) << text.substr(0, 300);
        return std::regex_replace(text, date, "Date: DATE\r\n");
    }

    TempFolder m_store;
    TempFolder m_temp;
    TempFolder m_files;
    std::string m_savedTemp;
};

const char kHeaderTail[] = "X-Priority: 3\r\nX-MSMail-Priority: Normal\r\nX-Mailer: Morvane Mailer 1.0\r\n\r\n";

TEST_F(MailMessageTest, MessageWithoutAttachmentsIsHeadersAndBody)
{
    // As the main dialog sends: the sender's address is also its name.
    InitMailSettings("smtp.example", "ann.smith@school.example", 25, "ann.smith@school.example");
    struct Case {
        const char* cc;
        const char* body;
        const char* expectedCc;
        const char* expectedBody;
    };
    const Case cases[] = {
        {"", "line one\nline two", "", "line one\r\nline two\r\n"},
        {"x", "ends with a break\n", "", "ends with a break\r\n"},
        {"cc@example.com", "already\r\nCR LF\r\n", "Cc: <cc@example.com>\r\n", "already\r\nCR LF\r\n"},
        {nullptr, "", "", "\r\n"},
    };
    for (const Case& c : cases) {
        CMailMessage message;
        message.SetTo("support@example.com");
        message.SetSubject("A Configuration got with Zelk.");
        message.SetBody(c.body);
        message.SetCc(c.cc);
        CString path = message.ComposeToFile();
        ASSERT_FALSE(path.IsEmpty());
        const std::string host = HostOf(path);
        EXPECT_EQ(WithoutDate(ReadHost(host)), std::string("From: \"ann smith\" <ann.smith@school.example>\r\n"
                                                           "To: <support@example.com>\r\n") +
                                                   c.expectedCc +
                                                   "Subject: A Configuration got with Zelk.\r\n"
                                                   "Date: DATE\r\n" +
                                                   kHeaderTail + c.expectedBody + "\r\n")
            << c.body;
        struct stat info;
        ASSERT_EQ(stat(host.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);  // the whole report is in it
        EXPECT_EQ(std::filesystem::path(host).filename().string().rfind("~AT", 0), 0u);
        std::remove(host.c_str());
    }
}

TEST_F(MailMessageTest, AttachmentsMakeAMultipartMessage)
{
    InitMailSettings("smtp.example", "ann@school.example", 25, "Ann");
    std::string bytes;
    for (int i = 0; i < 55; ++i)
        bytes += char('A' + i % 26);
    m_files.Write("report.conf", bytes);
    CMailMessage message;
    message.SetTo("support@example.com");
    message.SetSubject("s");
    message.SetBody("see the file");
    ASSERT_TRUE(message.AddAttachment(m_files.Win("report.conf").c_str()));
    EXPECT_EQ(message.GetError(), 0);
    CString path = message.ComposeToFile();
    ASSERT_FALSE(path.IsEmpty());
    // 55 bytes: one line of 72 characters and one of four ending in "==" (encoded by hand
    // from the alphabet: "ABC" -> "QUJD" ...).
    const std::string line1 = "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVpBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWkFC";
    const std::string line2 = "Qw==";
    const std::string expected = std::string("From: \"Ann\" <ann@school.example>\r\n"
                                             "To: <support@example.com>\r\n"
                                             "Subject: s\r\n"
                                             "Date: DATE\r\n"
                                             "MIME-Version: 1.0\r\n"
                                             "Content-Type: multipart/mixed;\r\n"
                                             "\tboundary=\"-Morvane_Mime_Delimiter\"\r\n") +
                                 kHeaderTail +
                                 "This is a multi-part message in MIME format.\r\n"
                                 " \r\n"
                                 "---Morvane_Mime_Delimiter\r\n"
                                 "Content-Type: text/plain;\r\n"
                                 "\tcharset=\"iso-8859-1\"\r\n"
                                 "Content-Transfer-Encoding: 8bit\r\n"
                                 "\r\n"
                                 "see the file\r\n"
                                 "\r\n"
                                 "---Morvane_Mime_Delimiter\r\n"
                                 "Content-Type: application/octet-stream;\r\n"
                                 "\tname=\"report.conf\"\r\n"
                                 "Content-Transfer-Encoding: base64\r\n"
                                 "Content-Disposition: attachment;\r\n"
                                 "\tfilename=\"report.conf\"\r\n"
                                 "\r\n" +
                                 line1 + "\r\n" + line2 +
                                 "\r\n"
                                 "\r\n"
                                 "---Morvane_Mime_Delimiter--\r\n";
    EXPECT_EQ(WithoutDate(ReadHost(HostOf(path))), expected);
    std::remove(HostOf(path).c_str());

    // A file gone by the time of sending is left out; with none left there is no closing line.
    std::remove(m_files.Host("report.conf").c_str());
    CString again = message.ComposeToFile();
    const std::string text = ReadHost(HostOf(again));
    EXPECT_NE(text.find("MIME-Version: 1.0\r\n"), std::string::npos);
    EXPECT_NE(text.find("This is a multi-part message in MIME format.\r\n"), std::string::npos);
    EXPECT_EQ(text.find("application/octet-stream"), std::string::npos);
    EXPECT_EQ(text.find("---Morvane_Mime_Delimiter--"), std::string::npos);
    std::remove(HostOf(again).c_str());
}

TEST_F(MailMessageTest, BodyFilesAndAttachmentsThatAreNotThere)
{
    CMailMessage message;
    EXPECT_EQ(message.GetSubject(), "<no object>");
    EXPECT_FALSE(message.AddAttachment(m_files.Win("missing.txt").c_str()));
    EXPECT_EQ(message.GetError(), MAIL_ERR_FILE);
    EXPECT_FALSE(message.AddAttachment(""));
    EXPECT_FALSE(message.AddAttachment(nullptr));
    EXPECT_EQ(message.GetAttachmentCount(), 0);
    EXPECT_FALSE(message.SetBodyFromFile(m_files.Win("missing.txt").c_str()));
    EXPECT_EQ(message.GetError(), MAIL_ERR_FILE);
    m_files.Write("body.txt", "the body\nof the mail");
    EXPECT_TRUE(message.SetBodyFromFile(m_files.Win("body.txt").c_str()));
    EXPECT_EQ(message.GetError(), 0);
    EXPECT_EQ(message.GetBody(), "the body\nof the mail");
}

TEST_F(MailMessageTest, ExplicitSettingsTakeWhatIsMissingFromTheGlobalOnes)
{
    InitMailSettings("global.example", "global@example", 2525, "Global");
    CMailMessage message;
    EXPECT_EQ(message.GetSender(), "global@example");
    message.SetServer("", 0, "me@example", "");
    EXPECT_EQ(message.GetSender(), "me@example");
    CString path = message.ComposeToFile();
    std::string text = ReadHost(HostOf(path));
    EXPECT_EQ(text.rfind("From: \"Global\" <me@example>\r\n", 0), 0u) << text.substr(0, 80);
    std::remove(HostOf(path).c_str());

    message.SetServer(nullptr, 0, nullptr, nullptr);  // back to the global settings
    path = message.ComposeToFile();
    text = ReadHost(HostOf(path));
    EXPECT_EQ(text.rfind("From: \"Global\" <global@example>\r\n", 0), 0u) << text.substr(0, 80);
    std::remove(HostOf(path).c_str());
}

TEST_F(MailMessageTest, InitialisationWithAndWithoutAServer)
{
    EXPECT_TRUE(InitMailSettings("", "a@b", 26, "Name"));
    EXPECT_TRUE(g_mailSettingsDetected);
    EXPECT_EQ(g_mailSettings.server, "");
    EXPECT_EQ(g_mailSettings.port, 26);
    EXPECT_EQ(g_mailSettings.name, "Name");

    // Nothing to detect in an empty registry: the defaults, and false.
    EXPECT_FALSE(InitMailSettings());
    EXPECT_FALSE(g_mailSettingsDetected);
    EXPECT_EQ(g_mailSettings.server, g_defaultSmtpServer);
    EXPECT_EQ(g_mailSettings.address, g_defaultSender);
    EXPECT_EQ(g_mailSettings.name, "Unknown Pupil");

    // A detected program.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Netscape\\Netscape Navigator\\Services", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "SMTP_Server", 0, REG_SZ, reinterpret_cast<const BYTE*>("smtp.ns"), 8);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Netscape\\Netscape Navigator\\User", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "User_Addr", 0, REG_SZ, reinterpret_cast<const BYTE*>("u@ns"), 5);
    RegCloseKey(key);
    EXPECT_TRUE(InitMailSettings());
    EXPECT_TRUE(g_mailSettingsDetected);
    EXPECT_EQ(g_mailSettings.server, "smtp.ns");
    EXPECT_EQ(g_mailSettings.client, "netscape2");
}

TEST_F(MailMessageTest, DefaultsComeFromTheSettingsFile)
{
    const CString server = g_defaultSmtpServer, sender = g_defaultSender, host = g_testHost;
    const WORD port = g_defaultSmtpPort;
    EXPECT_FALSE(LoadMailDefaults(m_files.Win("absent.ini").c_str()));
    m_files.Write("zelk.ini", "[Recipients]\nItem1=support@example.com\n[Mail]\nServer=mail.school.example\n"
                              "Port=2525\nSender=zelk@school.example\n");
    EXPECT_TRUE(LoadMailDefaults(m_files.Win("zelk.ini").c_str()));
    EXPECT_EQ(g_defaultSmtpServer, "mail.school.example");
    EXPECT_EQ(g_defaultSmtpPort, 2525);
    EXPECT_EQ(g_defaultSender, "zelk@school.example");
    EXPECT_EQ(g_testHost, host);  // absent: kept
    EXPECT_FALSE(InitMailSettings());
    EXPECT_EQ(g_mailSettings.port, 2525);
    g_defaultSmtpServer = server;
    g_defaultSender = sender;
    g_defaultSmtpPort = port;
}

TEST_F(MailMessageTest, DateCarriesTheRealOffsetWithItsMinutes)
{
    struct Case {
        const char* zone;  // POSIX form: the sign is the other way round
        const char* date;
    };
    // 2000-06-05 12:03:09 UTC, a Monday; the texts as Python's time module gives them for
    // these zones, with the day of the month without its leading zero.
    const Case cases[] = {
        {"UTC0", "Mon, 5 Jun 2000 12:03:09 +0000"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", "Mon, 5 Jun 2000 14:03:09 +0200"},
        {"EST5", "Mon, 5 Jun 2000 07:03:09 -0500"},
        {"NZST-12", "Tue, 6 Jun 2000 00:03:09 +1200"},
        {"LINT-14", "Tue, 6 Jun 2000 02:03:09 +1400"},
        {"IST-5:30", "Mon, 5 Jun 2000 17:33:09 +0530"},
        {"NPT-5:45", "Mon, 5 Jun 2000 17:48:09 +0545"},
        {"NST3:30", "Mon, 5 Jun 2000 08:33:09 -0330"},
        {"HST10", "Mon, 5 Jun 2000 02:03:09 -1000"},
    };
    const char* saved = std::getenv("TZ");
    const std::string savedZone = saved ? saved : "";
    for (const Case& c : cases) {
        setenv("TZ", c.zone, 1);
        tzset();
        EXPECT_EQ(FormatMailDate(CTime(960206589)), c.date) << c.zone;
    }
    if (saved)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(MailMessageTest, LocalAddressIsTheHostsFirst)
{
    char host[260] = "";
    char address[260] = "";
    ASSERT_TRUE(GetLocalIPAddress(host, int(sizeof host), address));
    EXPECT_GT(std::strlen(host), 0u);
    EXPECT_NE(inet_addr(address), INADDR_NONE) << address;
    EXPECT_TRUE(LookUpLocalAddress());
}

TEST_F(MailMessageTest, InternetTestLeavesTheAutodialValueAsItWas)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    DWORD on = 1;
    RegSetValueExA(key, "EnableAutodial", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), 4);
    RegCloseKey(key);
    const CString saved = g_testHost;
    g_testHost = "127.0.0.1";  // nothing listens on its port 80 here
    EXPECT_FALSE(TestInternetConnection());
    g_testHost = saved;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD value = 0, size = 4, type = 0;
    RegQueryValueExA(key, "EnableAutodial", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    EXPECT_EQ(value, 1u);
}

// Sending

TEST_F(MailMessageTest, SentMessageReachesARealServerWithCrLfLines)
{
    smtptest::SmtpSink sink(TOVI_PYTHON3, TOVI_SOURCE_DIR "/tests/support/smtp_sink.py");
    ASSERT_NE(sink.Port(), 0);
    // A body with bare line feeds, longer than a server's line limit as a whole.
    std::string body;
    for (int i = 0; i < 60; ++i)
        body += "Section " + std::to_string(i) + " = a line of the configuration report\n";
    body += ".starts with a period\n";
    CMailMessage message;
    message.SetTimeOut(15000);
    message.SetTo("support@example.com");
    message.SetCc("copy@example.com");
    message.SetSubject("A Configuration got with Zelk.");
    message.SetBody(body.c_str());
    message.SetServer("127.0.0.1", sink.Port(), "ann@school.example", "ann@school.example");
    ASSERT_TRUE(message.SendBySmtp(true)) << message.GetError();
    EXPECT_EQ(message.GetError(), 0);
    std::vector<smtptest::Message> got = sink.Messages(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].from, "ann@school.example");
    EXPECT_EQ(got[0].to, std::vector<std::string>({"support@example.com"}));
    EXPECT_EQ(got[1].to, std::vector<std::string>({"copy@example.com"}));
    EXPECT_EQ(got[0].content, got[1].content);
    std::string crlf;
    for (char ch : body)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_NE(got[0].content.find("From: \"ann\" <ann@school.example>\r\nTo: <support@example.com>\r\n"
                                  "Cc: <copy@example.com>\r\nSubject: A Configuration got with Zelk.\r\n"),
              std::string::npos);
    EXPECT_NE(got[0].content.find("\r\n\r\n" + crlf + "\r\n"), std::string::npos);
    EXPECT_TRUE(TempFiles().empty());  // the message file went with the send
}

TEST_F(MailMessageTest, FailedSendsGiveTheirCodeAndLeaveNoFile)
{
    {
        // No settings at all: nothing is composed.
        CMailMessage message;
        message.SetTo("support@example.com");
        EXPECT_FALSE(message.SendBySmtp(false));
        EXPECT_EQ(message.GetError(), MAIL_ERR_NO_SETTINGS);
    }
    {
        smtptest::SmtpSink sink(TOVI_PYTHON3, TOVI_SOURCE_DIR "/tests/support/smtp_sink.py");
        ASSERT_NE(sink.Port(), 0);
        const unsigned short port = sink.Port();
        sink.Stop();
        CMailMessage message;
        message.SetTo("support@example.com");
        message.SetServer("127.0.0.1", port, "a@b", "");
        EXPECT_FALSE(message.SendBySmtp(false));
        EXPECT_EQ(message.GetError(), MAIL_ERR_CONNECT);
    }
    {
        tcptest::Server server;
        server.Serve([](tcptest::Connection& c) {
            c.Send("220 hi\r\n");
            std::string line;
            while (c.ReadLine(line)) {
                if (line.rfind("RCPT", 0) == 0)
                    c.Send("550 unknown\r\n");
                else if (line.rfind("QUIT", 0) == 0) {
                    c.Send("221 bye\r\n");
                    return;
                } else
                    c.Send("250 ok\r\n");
            }
        });
        CMailMessage message;
        message.SetTo("nobody@example.com");
        message.SetServer("127.0.0.1", server.Port(), "a@b", "");
        EXPECT_FALSE(message.SendBySmtp(false));
        EXPECT_EQ(message.GetError(), MAIL_ERR_TRANSACTION);
        std::vector<std::string> transcripts = server.Join();
        ASSERT_EQ(transcripts.size(), 1u);
        EXPECT_NE(transcripts[0].find("QUIT\r\n"), std::string::npos);  // the client's goodbye
    }
    EXPECT_TRUE(TempFiles().empty());
}

struct CancelledSend {
    BYTE flag = 0;
    unsigned short port = 0;
    bool returned = false;
};
CancelledSend* g_send;

int CancelWhileSending(int code, int)
{
    if (code == SMTP_SENDING_TEXT)
        g_send->flag = 1;
    return 0;
}

DWORD WINAPI SendAndCancel(LPVOID)
{
    CMailMessage message(&g_send->flag);
    message.SetTo("support@example.com");
    message.SetBody("report");
    message.SetNotifyCallback(CancelWhileSending);
    message.SetServer("127.0.0.1", g_send->port, "a@b", "");
    message.SendBySmtp(false);
    g_send->returned = true;
    return 0;
}

TEST_F(MailMessageTest, CancelEndsTheSendingThreadAndRemovesTheFile)
{
    tcptest::Server server;
    server.Serve([](tcptest::Connection& c) {
        c.Send("220 hi\r\n");
        std::string line;
        while (c.ReadLine(line))
            c.Send(line.rfind("DATA", 0) == 0 ? "354 go\r\n" : "250 ok\r\n");
    });
    CancelledSend run;
    run.port = server.Port();
    g_send = &run;
    HANDLE thread = CreateThread(nullptr, 0, SendAndCancel, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    EXPECT_EQ(code, 2u);
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(run.flag, 0);
    EXPECT_TRUE(TempFiles().empty());
    std::vector<std::string> transcripts = server.Join();
    ASSERT_EQ(transcripts.size(), 1u);
    EXPECT_EQ(transcripts[0].find("QUIT"), std::string::npos);
}

}  // namespace
