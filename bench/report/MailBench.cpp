// A report of 1 MB mailed to a local sink server by the SMTP client (the conversation, the
// text made transparent and sent in 2048-byte chunks with their progress), next to its
// reference in the same run: the same conversation and the same bytes through a plain
// socket, the text in one send. Goal: at most 1.5 times the reference. Composing the
// message file is measured on its own, without a goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "SinkServer.h"
#include "platform/sys/WinSock.h"
#include "platform/win/Files.h"
#include "platform/win/Path.h"
#include "report/MailMessage.h"

namespace {

// Report-like text: section headers and key lines, line feeds as the dialog passes them.
std::string ReportText()
{
    std::string text;
    for (int i = 0; text.size() < 1024 * 1024; ++i) {
        if (i % 40 == 0)
            text += "[SECTION" + std::to_string(i / 40) + "]\n";
        text += "Key" + std::to_string(i) + "=value of a configuration line, number " + std::to_string(i) + "\n";
    }
    return text;
}

void Prepare(CMailMessage& message, const std::string& body, unsigned short port)
{
    message.SetTimeOut(15000);
    message.SetTo("support@example.com");
    message.SetSubject("A Configuration got with Zelk.");
    message.SetBody(body.c_str());
    message.SetServer("127.0.0.1", port, "ann@school.example", "ann@school.example");
}

// The message file's bytes, as the client reads them from the file.
std::string ComposedMessage(const std::string& body, unsigned short port)
{
    CMailMessage composer;
    Prepare(composer, body, port);
    CString path = composer.ComposeToFile();
    std::string host = HostPathFromWin(path.GetString());
    std::string message;
    if (FILE* f = std::fopen(host.c_str(), "rb")) {
        char chunk[65536];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            message.append(chunk, n);
        std::fclose(f);
    }
    DeleteFileA(path);
    return message;
}

void BM_SmtpClientSendMail(benchmark::State& state)
{
    CSinkServer sink;
    const std::string message = ComposedMessage(ReportText(), sink.Port());
    for (auto _ : state) {
        CSmtpClient client;
        client.SetTimeOut(15000);
        if (!client.Connect("127.0.0.1", sink.Port()) ||
            !client.SendMail("ann@school.example", "support@example.com", message.c_str()) || !client.Disconnect()) {
            state.SkipWithError("send failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(message.size()));
}
BENCHMARK(BM_SmtpClientSendMail)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ComposeToFile(benchmark::State& state)
{
    const std::string body = ReportText();
    for (auto _ : state) {
        CMailMessage message;
        Prepare(message, body, 25);
        CString path = message.ComposeToFile();
        if (path.IsEmpty()) {
            state.SkipWithError("compose failed");
            break;
        }
        DeleteFileA(path);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}
BENCHMARK(BM_ComposeToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

bool ReadLine(SOCKET s, std::string& pending)
{
    char chunk[1024];
    while (pending.find('\n') == std::string::npos) {
        int n = recv(s, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        pending.append(chunk, size_t(n));
    }
    pending.erase(0, pending.find('\n') + 1);
    return true;
}

bool Say(SOCKET s, const std::string& text, std::string& pending)
{
    return send(s, text.data(), int(text.size()), 0) == int(text.size()) && ReadLine(s, pending);
}

void BM_PlainSocketSameBytes(benchmark::State& state)
{
    CSinkServer sink;
    const std::string body = ReportText();
    const std::string message = ComposedMessage(body, sink.Port());
    WSADATA data;
    WSAStartup(MAKEWORD(1, 1), &data);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(sink.Port());
    address.sin_addr.s_addr = inet_addr("127.0.0.1");
    for (auto _ : state) {
        SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
        std::string pending;
        bool ok = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ReadLine(s, pending) &&
                  Say(s, "HELO bench\r\n", pending) && Say(s, "MAIL FROM: <ann@school.example>\r\n", pending) &&
                  Say(s, "RCPT TO: <support@example.com>\r\n", pending) && Say(s, "DATA\r\n", pending) &&
                  send(s, message.data(), int(message.size()), 0) == int(message.size()) &&
                  Say(s, "\r\n.\r\n", pending) && Say(s, "QUIT\r\n", pending);
        closesocket(s);
        if (!ok) {
            state.SkipWithError("plain send failed");
            break;
        }
    }
    WSACleanup();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(message.size()));
}
BENCHMARK(BM_PlainSocketSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
