// The report tool's own mail transport: a blocking TCP socket with a connection time-out
// and a minimal SMTP client that greets the server, sends one message to one recipient per
// transaction and says goodbye.
//
// Progress goes to a window (the registered message "MESSAGES_SMTP", sent synchronously,
// code in wParam and value in lParam) and to a callback, in that order. A caller-owned
// cancel byte, set from another thread, ends the calling thread at the next check point
// with exit code 2 and no report; the unwinding closes the connection without a goodbye.
#pragma once

#include <string>

#include "platform/mfc/String.h"
#include "platform/sys/Socket.h"
#include "platform/ui/Message.h"
#include "platform/win/WinTypes.h"

class CWnd;

// The registered progress message, the same number in every program that registers it.
extern UINT g_smtpMessage;

// Progress codes (wParam, and the callback's first argument).
enum {
    SMTP_CONNECTING = 0,
    SMTP_CONNECTED = 1,
    SMTP_QUITTING = 2,
    SMTP_DISCONNECTED = 3,
    SMTP_MAIL_FROM = 4,
    SMTP_RCPT_TO = 5,
    SMTP_DATA = 6,
    SMTP_SENDING_TEXT = 7,
    SMTP_ACCEPTED = 8,
    SMTP_TEXT_SIZE = 9,      // value: bytes of the text as sent
    SMTP_PROGRESS = 10,      // value: percentage of the text sent
    SMTP_AWAITING_REPLY = 11,
    SMTP_ERROR = 12,         // value: the error code
};

// Error codes (the last error, and the value of SMTP_ERROR).
enum {
    SMTP_ERR_NONE = 0,
    SMTP_ERR_SOCKET = 1,        // no socket; or the receive time-out could not be applied
    SMTP_ERR_CONNECT = 2,       // empty server name, or the connection failed or timed out
    SMTP_ERR_GREETING = 3,
    SMTP_ERR_SEND = 4,
    SMTP_ERR_RECEIVE = 5,
    SMTP_ERR_HELO = 6,
    SMTP_ERR_CLOSED = 7,        // the server closed the connection while a reply was awaited
    SMTP_ERR_QUIT = 8,
    SMTP_ERR_NOT_CONNECTED = 9,
    SMTP_ERR_TRANSACTION = 10,  // MAIL FROM not 250, DATA not 354, or the end not 250
    SMTP_ERR_RECIPIENT = 11,    // RCPT TO not 250, or the message file cannot be opened
    SMTP_ERR_FILE_READ = 12,
    SMTP_ERR_FILE_EMPTY = 13,
    SMTP_ERR_MEMORY = 14,
};

// Called on the client's thread with (code, value); its result is ignored.
typedef int (*PFN_SMTP_NOTIFY)(int code, int value);

// The abort message: posted to the client's thread, it ends a blocking connect, send or
// receive, and the step fails with its error.
#define SMTP_ABORT_MESSAGE (WM_USER + 1)

// One server reply, read from the bytes as they arrive in whatever pieces: every line up to
// the reply's last ("NNN " or "NNN", anything that is no "NNN-" continuation). Its code is
// the first line's leading three digits, read from a terminated line. A line longer than
// 512 bytes with its line end is no reply: the reader stops there.
class CSmtpReplyReader {
public:
    static const size_t kMaxLine = 512;

    CSmtpReplyReader();
    // Starts the next reply; bytes that came after the last one count for it.
    void Begin();
    // Takes received bytes; true once the reply is complete. Bytes after it are kept.
    bool Add(const char* data, int count);
    bool IsComplete() const { return m_complete; }
    // A line went past the limit: the reply never completes.
    bool IsOverlong() const { return m_lineTooLong; }
    int GetCode() const { return m_code; }
    // The reply's last line so far, without its line end.
    LPCSTR GetLastLine() const { return m_reply; }

private:
    void Parse();

    std::string m_pending;
    std::string m_line;
    bool m_lineTooLong;
    bool m_firstLine;
    bool m_complete;
    int m_code;
    char m_reply[1024];
};

class CSmtpSocket : public CSocket {
public:
    CSmtpSocket();
    ~CSmtpSocket() override;

    // A thread timer (no window) of that period; its id, 0 when it cannot be started.
    UINT_PTR SetTimeOut(UINT milliseconds);
    // True when no timer runs afterwards; a failed stop keeps the id.
    BOOL KillTimeOut();
    // Closes the socket.
    virtual void OnTimeOut();

protected:
    // The time-out timer, the abort message or the user's stop (Escape, the close box, a
    // press on the Cancel button) cancels the blocking call and closes the socket.
    BOOL OnMessagePending() override;

private:
    UINT_PTR m_timerId;
};

class CSmtpClient {
public:
    explicit CSmtpClient(BYTE* cancelFlag = nullptr);
    virtual ~CSmtpClient();
    CSmtpClient(const CSmtpClient&) = delete;
    CSmtpClient& operator=(const CSmtpClient&) = delete;

    CSmtpClient& SetTimeOut(DWORD milliseconds);
    CSmtpClient& SetNotifyWindow(CWnd* window);
    CSmtpClient& SetNotifyCallback(PFN_SMTP_NOTIFY callback);

    // Opens the connection, reads the greeting and says HELO; a connected client ends its
    // connection first.
    bool Connect(LPCSTR server, WORD port);
    // One transaction; the addresses are bare, the text holds headers and body.
    bool SendMail(LPCSTR from, LPCSTR to, LPCSTR text);
    bool SendMailFile(LPCSTR from, LPCSTR to, LPCSTR path);
    // QUIT and close; true at once when not connected.
    bool Disconnect();

    int GetLastError() const { return m_lastError; }
    bool IsConnected() const { return m_connected != 0; }
    const CString& GetServer() const { return m_server; }
    WORD GetPort() const { return m_port; }
    DWORD GetTimeOut() const { return m_timeOut; }
    // The last line of the last reply read.
    LPCSTR GetReply() const { return m_reader.GetLastLine(); }

protected:
    // Reads one reply (every line up to its last, "NNN " or "NNN"); its code is the first
    // line's leading three digits.
    bool ReadReply(int expected, int error);
    bool SetError(int code);
    bool SetReceiveTimeOut(DWORD milliseconds);

private:
    // When the cancel byte is set: clears it and ends the thread (exit code 2).
    void CheckCancel();
    void Notify(int code, int value);
    bool SendText(const CString& text);
    void SetNoDelay(bool on);

    CString m_server;
    WORD m_port;
    BYTE m_connected;
    CSmtpSocket m_socket;
    CSmtpReplyReader m_reader;
    int m_lastError;
    CWnd* m_notifyWindow;
    PFN_SMTP_NOTIFY m_notifyCallback;
    BYTE* m_cancelFlag;
    DWORD m_timeOut;

    // Set while the destructor runs: no check point ends the thread there.
    bool m_holdCancel;
};
