#include "report/SmtpClient.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/dialogs/Controls.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/File.h"
#include "platform/mfc/Wnd.h"
#include "platform/ui/Message.h"
#include "platform/ui/Timer.h"
#include "platform/win/Kernel.h"

UINT g_smtpMessage = RegisterWindowMessageA("MESSAGES_SMTP");

namespace {

const int kChunk = 2048;
const DWORD kCancelExitCode = 2;

// SMTP wants a period in front of every line that begins with one (a line begins at the
// start of the text and after every line feed).
CString Transparent(LPCSTR text)
{
    const size_t length = std::strlen(text);
    const char* const end = text + length;
    // Periods are few: look for them, not for the line ends.
    auto stuffed = [text](const char* period) { return period == text || period[-1] == '\n'; };
    size_t extra = 0;
    for (const char* p = text; (p = static_cast<const char*>(std::memchr(p, '.', size_t(end - p)))); ++p)
        extra += stuffed(p) ? 1 : 0;
    CString out;
    char* to = out.GetBufferSetLength(int(length + extra));
    const char* from = text;
    for (const char* p = text; (p = static_cast<const char*>(std::memchr(p, '.', size_t(end - p)))); ++p) {
        if (!stuffed(p))
            continue;
        std::memcpy(to, from, size_t(p - from));
        to += p - from;
        *to++ = '.';
        from = p;
    }
    std::memcpy(to, from, size_t(end - from));
    out.ReleaseBuffer(int(length + extra));
    return out;
}

}  // namespace

// The reply reader

CSmtpReplyReader::CSmtpReplyReader()
    : m_lineTooLong(false), m_firstLine(true), m_complete(false), m_code(0)
{
    m_reply[0] = '\0';
}

void CSmtpReplyReader::Begin()
{
    m_line.clear();
    m_lineTooLong = false;
    m_firstLine = true;
    m_complete = false;
    m_code = 0;
    m_reply[0] = '\0';
    Parse();
}

bool CSmtpReplyReader::Add(const char* data, int count)
{
    if (data && count > 0)
        m_pending.append(data, size_t(count));
    Parse();
    return m_complete;
}

void CSmtpReplyReader::Parse()
{
    size_t used = 0;
    while (!m_complete && !m_lineTooLong && used < m_pending.size()) {
        size_t lf = m_pending.find('\n', used);
        size_t end = lf == std::string::npos ? m_pending.size() : lf;
        m_line.append(m_pending, used, end - used);
        // A server that sends an endless line would hold the client as long as it likes.
        if (m_line.size() + (lf == std::string::npos ? 0 : 1) > kMaxLine) {
            m_lineTooLong = true;
            break;
        }
        used = lf == std::string::npos ? m_pending.size() : lf + 1;
        if (lf == std::string::npos)
            break;

        if (!m_line.empty() && m_line.back() == '\r')
            m_line.pop_back();
        const size_t length = m_line.size() < sizeof m_reply - 1 ? m_line.size() : sizeof m_reply - 1;
        std::memcpy(m_reply, m_line.data(), length);
        m_reply[length] = '\0';
        if (m_firstLine) {
            // The leading digits of the first three characters ("25" reads 25).
            m_code = 0;
            for (size_t i = 0; i < 3 && i < length && m_reply[i] >= '0' && m_reply[i] <= '9'; ++i)
                m_code = m_code * 10 + (m_reply[i] - '0');
            m_firstLine = false;
        }
        m_complete = !(length >= 4 && m_reply[3] == '-');
        m_line.clear();
    }
    m_pending.erase(0, used);
}

// The socket

CSmtpSocket::CSmtpSocket() : m_timerId(0) {}

CSmtpSocket::~CSmtpSocket()
{
    KillTimeOut();
}

UINT_PTR CSmtpSocket::SetTimeOut(UINT milliseconds)
{
    m_timerId = SetTimer(nullptr, 0, milliseconds, nullptr);
    return m_timerId;
}

BOOL CSmtpSocket::KillTimeOut()
{
    if (m_timerId == 0)
        return TRUE;
    if (!KillTimer(nullptr, m_timerId))
        return FALSE;
    m_timerId = 0;
    return TRUE;
}

void CSmtpSocket::OnTimeOut()
{
    Close();
}

namespace {

// The user asks to stop while the client waits: Escape, the close box, or a press on a
// Cancel button. The request is taken: it ends the wait and is not acted on again.
bool TakeUsersStop()
{
    MSG msg;
    if (PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) && msg.wParam == VK_ESCAPE)
        return PeekMessageA(&msg, msg.hwnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE) != FALSE;
    if (PeekMessageA(&msg, nullptr, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_NOREMOVE) && (msg.wParam & 0xFFF0) == SC_CLOSE)
        return PeekMessageA(&msg, msg.hwnd, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE) != FALSE;
    if (PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE) && msg.hwnd &&
        GetDlgCtrlID(msg.hwnd) == IDCANCEL)
        return PeekMessageA(&msg, msg.hwnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE) != FALSE;
    return false;
}

}  // namespace

BOOL CSmtpSocket::OnMessagePending()
{
    MSG msg;
    bool cancel = false;
    if (TakeUsersStop()) {
        cancel = true;
    } else if (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE)) {
        if (m_timerId == 0 || msg.wParam != m_timerId)
            return CSocket::OnMessagePending();
        PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE);
        cancel = true;
    } else if (PeekMessageA(&msg, reinterpret_cast<HWND>(-1), SMTP_ABORT_MESSAGE, SMTP_ABORT_MESSAGE,
                            PM_REMOVE)) {
        cancel = true;
    }
    if (!cancel)
        return CSocket::OnMessagePending();
    CancelBlockingCall();
    OnTimeOut();
    return FALSE;
}

// The client

CSmtpClient::CSmtpClient(BYTE* cancelFlag)
    : m_port(25),
      m_connected(0),
      m_lastError(0),
      m_notifyWindow(nullptr),
      m_notifyCallback(nullptr),
      m_cancelFlag(cancelFlag),
      m_timeOut(90000),
      m_holdCancel(false)
{
    AfxSocketInit();
}

CSmtpClient::~CSmtpClient()
{
    // A destructor must not end the thread: a pending cancel only skips the goodbye here
    // and is honoured at the caller's next check point.
    m_holdCancel = true;
    if (m_connected && m_cancelFlag && *m_cancelFlag) {
        m_socket.Close();
        m_connected = 0;
    }
    if (m_connected)
        Disconnect();
}

CSmtpClient& CSmtpClient::SetTimeOut(DWORD milliseconds)
{
    m_timeOut = milliseconds;
    return *this;
}

CSmtpClient& CSmtpClient::SetNotifyWindow(CWnd* window)
{
    m_notifyWindow = window;
    return *this;
}

CSmtpClient& CSmtpClient::SetNotifyCallback(PFN_SMTP_NOTIFY callback)
{
    m_notifyCallback = callback;
    return *this;
}

void CSmtpClient::CheckCancel()
{
    if (!m_holdCancel && m_cancelFlag && *m_cancelFlag) {
        *m_cancelFlag = 0;
        // Nothing more is said to the server: the unwinding closes the socket.
        m_connected = 0;
        ExitThread(kCancelExitCode);
    }
}

void CSmtpClient::Notify(int code, int value)
{
    CheckCancel();
    if (m_notifyWindow && m_notifyWindow->GetSafeHwnd())
        SendMessageA(m_notifyWindow->GetSafeHwnd(), g_smtpMessage, WPARAM(code), LPARAM(value));
    if (m_notifyCallback)
        m_notifyCallback(code, value);
}

bool CSmtpClient::SetError(int code)
{
    CheckCancel();
    m_lastError = code;
    if (code != 0)
        Notify(SMTP_ERROR, code);
    return false;
}

bool CSmtpClient::SendText(const CString& text)
{
    CheckCancel();
    int sent = m_socket.Send(text.GetString(), text.GetLength());
    CheckCancel();
    return sent == text.GetLength();
}

void CSmtpClient::SetNoDelay(bool on)
{
    BOOL value = on ? TRUE : FALSE;
    m_socket.SetSockOpt(TCP_NODELAY, &value, int(sizeof value), IPPROTO_TCP);
}

bool CSmtpClient::SetReceiveTimeOut(DWORD milliseconds)
{
    return m_socket.SetSockOpt(SO_RCVTIMEO, &milliseconds, int(sizeof milliseconds)) != FALSE;
}

bool CSmtpClient::Connect(LPCSTR server, WORD port)
{
    CheckCancel();
    m_lastError = 0;
    if (!server || !*server)
        return SetError(SMTP_ERR_CONNECT);
    if (m_connected)
        Disconnect();
    m_server = server;
    m_port = port;
    m_reader = CSmtpReplyReader();

    CheckCancel();
    m_socket.Close();
    if (!m_socket.Create(0, SOCK_STREAM)) {
        SetError(SMTP_ERR_SOCKET);
        m_socket.Close();
        return false;
    }
    if (!SetReceiveTimeOut(m_timeOut))
        SetError(SMTP_ERR_SOCKET);

    Notify(SMTP_CONNECTING, 0);
    m_socket.SetTimeOut(m_timeOut);
    CheckCancel();
    BOOL connected = m_socket.Connect(m_server, m_port);
    m_socket.KillTimeOut();
    CheckCancel();
    if (!connected) {
        SetError(SMTP_ERR_CONNECT);
        m_socket.Close();
        return false;
    }

    Notify(SMTP_AWAITING_REPLY, 0);
    if (!ReadReply(220, SMTP_ERR_GREETING)) {
        m_socket.Close();
        return false;
    }

    char host[128];
    // Without a name of its own the machine greets as "localhost".
    if (gethostname(host, int(sizeof host)) != 0 || !host[0])
        std::strcpy(host, "localhost");
    CString helo;
    helo.Format("HELO %s\r\n", host);
    if (!SendText(helo)) {
        SetError(SMTP_ERR_SEND);
        m_socket.Close();
        return false;
    }
    if (!ReadReply(250, SMTP_ERR_HELO)) {
        m_socket.Close();
        return false;
    }
    Notify(SMTP_CONNECTED, 0);
    m_connected = 1;
    return true;
}

bool CSmtpClient::ReadReply(int expected, int error)
{
    CheckCancel();
    m_lastError = 0;
    m_reader.Begin();
    // The time-out holds for the whole reply: a server that keeps sending continuation
    // lines must not hold the client longer than one that sends nothing.
    const ULONGLONG deadline = GetTickCount64() + m_timeOut;
    while (!m_reader.IsComplete()) {
        if (m_reader.IsOverlong())
            return SetError(SMTP_ERR_RECEIVE);
        const ULONGLONG now = GetTickCount64();
        // A zero time-out would wait for ever.
        if (now >= deadline || !SetReceiveTimeOut(DWORD(deadline - now)))
            return SetError(SMTP_ERR_RECEIVE);
        char chunk[1024];
        CheckCancel();
        int received = m_socket.Receive(chunk, int(sizeof chunk));
        CheckCancel();
        if (received == SOCKET_ERROR)
            return SetError(SMTP_ERR_RECEIVE);
        if (received == 0)
            return SetError(SMTP_ERR_CLOSED);
        m_reader.Add(chunk, received);
    }
    if (WORD(m_reader.GetCode()) != WORD(expected))
        return SetError(error);
    return true;
}

bool CSmtpClient::SendMail(LPCSTR from, LPCSTR to, LPCSTR text)
{
    CheckCancel();
    m_lastError = 0;
    if (!m_connected)
        return SetError(SMTP_ERR_NOT_CONNECTED);

    CString command;
    Notify(SMTP_MAIL_FROM, 0);
    command.Format("MAIL FROM: <%s>\r\n", from ? from : "");
    if (!SendText(command))
        return SetError(SMTP_ERR_SEND);
    Notify(SMTP_AWAITING_REPLY, 0);
    if (!ReadReply(250, SMTP_ERR_TRANSACTION))
        return false;

    Notify(SMTP_RCPT_TO, 0);
    command.Format("RCPT TO: <%s>\r\n", to ? to : "");
    if (!SendText(command))
        return SetError(SMTP_ERR_SEND);
    Notify(SMTP_AWAITING_REPLY, 0);
    if (!ReadReply(250, SMTP_ERR_RECIPIENT))
        return false;

    Notify(SMTP_DATA, 0);
    if (!SendText("DATA\r\n"))
        return SetError(SMTP_ERR_SEND);
    if (!ReadReply(354, SMTP_ERR_TRANSACTION))
        return false;

    CString body = Transparent(text ? text : "");
    const int size = body.GetLength();
    Notify(SMTP_TEXT_SIZE, size);
    Notify(SMTP_SENDING_TEXT, 0);
    // The chunks go out in full segments; the end marker after them goes at once, where it
    // would otherwise wait for the server's delayed acknowledgement of the last piece.
    SetNoDelay(false);
    int sent = 0;
    while (sent < size) {
        Notify(SMTP_PROGRESS, int(double(sent) * 100.0 / double(size)));
        int chunk = size - sent < kChunk ? size - sent : kChunk;
        CheckCancel();
        int n = m_socket.Send(body.GetString() + sent, chunk);
        CheckCancel();
        if (n != chunk)
            return SetError(SMTP_ERR_SEND);
        sent += n;
    }
    SetNoDelay(true);
    if (!SendText("\r\n.\r\n"))
        return SetError(SMTP_ERR_SEND);
    Notify(SMTP_AWAITING_REPLY, 0);
    if (!ReadReply(250, SMTP_ERR_TRANSACTION))
        return false;
    Notify(SMTP_ACCEPTED, 0);
    Notify(SMTP_PROGRESS, 100);
    return true;
}

bool CSmtpClient::SendMailFile(LPCSTR from, LPCSTR to, LPCSTR path)
{
    m_lastError = 0;
    std::unique_ptr<char[]> text;
    try {
        CFile file;
        if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
            return SetError(SMTP_ERR_RECIPIENT);
        DWORD length = file.GetLength();
        if (length == 0)
            return SetError(SMTP_ERR_FILE_EMPTY);
        text.reset(new (std::nothrow) char[size_t(length) + 1]);
        if (!text)
            return SetError(SMTP_ERR_MEMORY);
        if (file.Read(text.get(), length) != length)
            return SetError(SMTP_ERR_FILE_READ);
        text[length] = '\0';
    } catch (CException* e) {
        e->Delete();
        return SetError(SMTP_ERR_FILE_READ);
    }
    return SendMail(from, to, text.get());
}

bool CSmtpClient::Disconnect()
{
    CheckCancel();
    m_lastError = 0;
    if (!m_connected)
        return true;
    Notify(SMTP_QUITTING, 0);
    if (!SendText("QUIT\r\n")) {
        SetError(SMTP_ERR_SEND);
        m_socket.Close();
        m_connected = 0;
        return false;
    }
    Notify(SMTP_AWAITING_REPLY, 0);
    // A wrong or missing answer still ends the connection.
    bool result = ReadReply(221, SMTP_ERR_QUIT);
    m_socket.Close();
    m_connected = 0;
    Notify(SMTP_DISCONNECTED, 0);
    return result;
}
