// The report tool's mail message: recipient, subject, body and attachment files, composed
// into an Internet message (a MIME multipart body with base64 attachments when there are
// attachments) in a temporary file and sent through the SMTP client, with the process-wide
// mail settings or with settings the caller gives. The same content can go to Simple MAPI,
// and a message in the form written here can be read back (Parse).
//
// Failures are numeric codes in the object (GetError) and false results; nothing is shown.
#pragma once

#include "platform/mfc/Array.h"
#include "platform/mfc/File.h"
#include "platform/mfc/String.h"
#include "platform/mfc/Time.h"
#include "report/MailSettings.h"
#include "report/SmtpClient.h"

class CWnd;

extern CString g_mailerName;         // the X-Mailer value
extern CString g_mimeDelimiter;      // the multipart boundary
extern CString g_defaultSmtpServer;  // used when no mail program is found (zelk.ini [Mail] Server)
extern WORD g_defaultSmtpPort;       // its port ([Mail] Port)
extern CString g_defaultSender;      // [Mail] Sender
extern CString g_defaultSenderName;
extern CString g_testHost;           // the web server TestInternetConnection tries ([Mail] TestHost)
extern MailSettings g_mailSettings;
// True when g_mailSettings come from a detected mail program or from the caller.
extern bool g_mailSettingsDetected;

// Reads the [Mail] section of the tool's settings file (Server, Port, Sender, TestHost) into
// the defaults above; absent keys keep the built-in values. False when the file is missing.
bool LoadMailDefaults(LPCSTR iniPath);

// With a server (even an empty one): stores the four values and counts them as detected.
// Without: detects the user's mail program; when none is found stores the defaults and
// returns false.
bool InitMailSettings(LPCSTR server = nullptr, LPCSTR address = nullptr, WORD port = 25, LPCSTR name = nullptr);

// The machine's name and its first address in dotted form; false (nothing written) when
// either cannot be had.
bool GetLocalIPAddress(char* hostName, int hostNameSize, char* address);
bool LookUpLocalAddress();
// Whether a connection to the test host's port 80 can be made, without ever dialling.
bool TestInternetConnection();

// The Date header's value: "Mon, 5 Jun 2000 14:03:09 +0200", local time and the real
// offset from UTC with its minutes.
CString FormatMailDate(const CTime& time);

// Error codes of CMailMessage::GetError.
enum {
    MAIL_ERR_NONE = 0,
    MAIL_ERR_FILE = 1,           // a body or attachment file is missing or unreadable
    MAIL_ERR_MEMORY = 2,
    MAIL_ERR_NO_SETTINGS = 4,    // the global settings are to be used and none are detected
    MAIL_ERR_CONNECT = 5,        // connection, greeting or HELO failed
    MAIL_ERR_TRANSACTION = 6,    // a transaction (To or Cc) failed
    MAIL_ERR_COMPOSE = 7,        // the message file cannot be written
};

class CMailMessage {
public:
    // The cancel byte (may be null) is the SMTP client's: set from another thread it ends
    // the sending thread with exit code 2; the message file goes with the unwinding.
    explicit CMailMessage(BYTE* cancelFlag = nullptr);
    virtual ~CMailMessage();
    CMailMessage(const CMailMessage&) = delete;
    CMailMessage& operator=(const CMailMessage&) = delete;

    void SetNotifyWindow(CWnd* window);
    void SetNotifyCallback(PFN_SMTP_NOTIFY callback);
    void SetTo(LPCSTR to);
    void SetSubject(LPCSTR subject);
    void SetBody(LPCSTR body);
    void SetCc(LPCSTR cc);
    bool SetBodyFromFile(LPCSTR path);
    bool AddAttachment(LPCSTR path);
    // Null server and address with port 0 choose the process-wide settings; otherwise every
    // empty value (port 0) is taken from them.
    void SetServer(LPCSTR server, WORD port, LPCSTR address, LPCSTR name);
    void SetTimeOut(DWORD milliseconds) { m_timeOut = milliseconds; }

    // True when the server accepted the message (for To, and for Cc when there is one).
    bool SendBySmtp(bool lookUpLocalAddress);
    bool SendByMapi();
    // The path of the written message file (readable by the user only), or empty.
    CString ComposeToFile();

    // Reads a message in the form written here: header fields, the body before the first
    // boundary, and every part after it as a file in the directory (null: the temporary one).
    bool Parse(CString& text, LPCSTR directory);
    bool ParseFile(LPCSTR path, LPCSTR directory);
    bool ParseAttachedPart(const CString& part, LPCSTR directory);

    int GetAttachmentCount() const { return int(m_attachments.GetSize()); }
    CString GetAttachment(int index) const;
    CString GetTo() const { return m_to; }
    CString GetSender() const { return m_sender; }
    CString GetCc() const { return m_cc; }
    CString GetSubject() const { return m_subject; }
    CString GetBody() const { return m_body; }
    DWORD GetTimeOut() const { return m_timeOut; }
    int GetError() const { return m_error; }

protected:
    bool WriteLine(CFile& file, const CString& text);
    bool WriteHeaders(CFile& file);
    bool WriteBody(CFile& file);
    bool WriteAttachments(CFile& file);

private:
    void CheckCancel();
    // The local settings, or the process-wide ones (detected afresh when they were not);
    // null when none can be had.
    const MailSettings* SettingsInUse();

    CWnd* m_notifyWindow;
    PFN_SMTP_NOTIFY m_notifyCallback;
    CString m_to;
    CString m_sender;
    CString m_subject;
    CString m_body;
    CStringArray m_attachments;
    CString m_cc;
    BYTE m_useGlobalSettings;
    MailSettings m_localSettings;
    BYTE* m_cancelFlag;
    DWORD m_timeOut;
    int m_error;
};

// Where the body of a message starts (after its first empty line), or -1.
int FindBodyStart(LPCSTR text);
// Copies one line (up to NUL, LF or CR, at most size - 1 characters) and ends it with a NUL;
// false only for a missing source or destination or a size of 0 or less.
bool CopyLine(LPCSTR source, char* destination, int size);
