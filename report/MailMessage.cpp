#include "report/MailMessage.h"

#include <cstring>
#include <memory>
#include <new>

#include "Communs/Classes/FileHelpers.h"
#include "Communs/Classes/Registry.h"
#include "platform/mfc/Exception.h"
#include "platform/sys/WinSock.h"
#include "platform/win/Kernel.h"
#include "platform/win/Profile.h"
#include "report/Base64.h"
#include "report/MapiMailer.h"
#include "report/TempFile.h"

CString g_mailerName = "Morvane Mailer 1.0";
CString g_mimeDelimiter = "-Morvane_Mime_Delimiter";
CString g_defaultSmtpServer = "localhost";
WORD g_defaultSmtpPort = 25;
CString g_defaultSender = "zelk@localhost";
CString g_defaultSenderName = "Unknown Pupil";
CString g_testHost = "www.debian.org";
MailSettings g_mailSettings;
bool g_mailSettingsDetected = false;

namespace {

const DWORD kCancelExitCode = 2;

// The message file lives from its composition to the end of the send, whatever way the
// send ends (success, failure, or a cancel that unwinds the thread).
class CFileRemover {
public:
    explicit CFileRemover(const CString& path) : m_path(path) {}
    ~CFileRemover()
    {
        if (!m_path.IsEmpty())
            DeleteFileA(m_path);
    }
    void Keep() { m_path.Empty(); }
    CFileRemover(const CFileRemover&) = delete;
    CFileRemover& operator=(const CFileRemover&) = delete;

private:
    CString m_path;
};

// Days from 1 January 1970 of a calendar date (proleptic Gregorian).
long long DaysFromCivil(int year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = unsigned(year - era * 400);
    const unsigned dayOfYear = unsigned((153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1);
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + (long long)(dayOfEra) - 719468;
}

long long MinutesOf(const struct tm& t)
{
    return DaysFromCivil(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday) * 1440 + t.tm_hour * 60 + t.tm_min;
}

// SMTP wants CR LF: bare line feeds of the body become CR LF.
CString WithCrLf(const CString& text)
{
    std::string out;
    out.reserve(size_t(text.GetLength()) + size_t(text.GetLength()) / 32);
    const std::string& in = text.str();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '\n' && (i == 0 || in[i - 1] != '\r'))
            out += '\r';
        out += in[i];
    }
    return CString(out);
}

CString AfterLastBackslash(const CString& path)
{
    int slash = path.ReverseFind('\\');
    return slash < 0 ? path : path.Mid(slash + 1);
}

}  // namespace

bool LoadMailDefaults(LPCSTR iniPath)
{
    if (!iniPath || !FileExists(iniPath))
        return false;
    char buffer[512];
    GetPrivateProfileStringA("Mail", "Server", g_defaultSmtpServer, buffer, sizeof buffer, iniPath);
    g_defaultSmtpServer = buffer;
    UINT port = GetPrivateProfileIntA("Mail", "Port", g_defaultSmtpPort, iniPath);
    if (port > 0 && port <= 0xFFFF)
        g_defaultSmtpPort = WORD(port);
    GetPrivateProfileStringA("Mail", "Sender", g_defaultSender, buffer, sizeof buffer, iniPath);
    g_defaultSender = buffer;
    GetPrivateProfileStringA("Mail", "TestHost", g_testHost, buffer, sizeof buffer, iniPath);
    g_testHost = buffer;
    return true;
}

bool InitMailSettings(LPCSTR server, LPCSTR address, WORD port, LPCSTR name)
{
    if (server) {
        g_mailSettings.server = server;
        g_mailSettings.address = address;
        g_mailSettings.port = port;
        g_mailSettings.name = name;
        g_mailSettingsDetected = true;
        return true;
    }
    if (DetectMailSettings(g_mailSettings)) {
        g_mailSettingsDetected = true;
        return true;
    }
    // A message sent with explicit settings still works.
    g_mailSettings.server = g_defaultSmtpServer;
    g_mailSettings.address = g_defaultSender;
    g_mailSettings.port = g_defaultSmtpPort;
    g_mailSettings.name = g_defaultSenderName;
    g_mailSettingsDetected = false;
    return false;
}

bool GetLocalIPAddress(char* hostName, int hostNameSize, char* address)
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0)
        return false;
    bool found = false;
    if (hostName && address && gethostname(hostName, hostNameSize) == 0) {
        hostent* entry = gethostbyname(hostName);
        if (entry && entry->h_addr_list && entry->h_addr_list[0]) {
            in_addr first;
            std::memcpy(&first, entry->h_addr_list[0], sizeof first);
            std::strcpy(address, inet_ntoa(first));
            found = true;
        }
    }
    WSACleanup();
    return found;
}

bool LookUpLocalAddress()
{
    char host[260];
    char address[260];
    return GetLocalIPAddress(host, int(sizeof host), address);
}

bool TestInternetConnection()
{
    AfxSocketInit();
    HKEY settings = nullptr;
    DWORD autodial = 0;
    bool changed = false;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                      KEY_QUERY_VALUE | KEY_SET_VALUE, &settings) == ERROR_SUCCESS) {
        DWORD type = 0;
        DWORD size = sizeof autodial;
        if (RegQueryValueExA(settings, "EnableAutodial", nullptr, &type, reinterpret_cast<BYTE*>(&autodial),
                             &size) == ERROR_SUCCESS &&
            size == sizeof autodial && autodial != 0) {
            // The test must never dial.
            DWORD off = 0;
            changed = RegSetValueExA(settings, "EnableAutodial", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off),
                                     sizeof off) == ERROR_SUCCESS;
        }
    }
    bool connected = false;
    {
        CSocket probe;
        if (probe.Create()) {
            connected = probe.Connect(g_testHost, 80) != FALSE;
            probe.Close();
        }
    }
    if (settings) {
        if (changed)
            RegSetValueExA(settings, "EnableAutodial", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&autodial),
                           sizeof autodial);
        RegCloseKey(settings);
    }
    return connected;
}

CString FormatMailDate(const CTime& time)
{
    struct tm local, utc;
    time.GetLocalTm(&local);
    time.GetGmtTm(&utc);
    // The offset of the local clock with its minutes: zones run from -12:00 to +14:00 and
    // some lie half an hour or three quarters off the hour.
    long long offset = MinutesOf(local) - MinutesOf(utc);
    const char sign = offset < 0 ? '-' : '+';
    if (offset < 0)
        offset = -offset;
    CString text;
    text.Format("%s %c%.2d%.2d", time.Format("%a, %#d %b %Y %H:%M:%S").GetString(), sign, int(offset / 60),
                int(offset % 60));
    return text;
}

// CMailMessage

CMailMessage::CMailMessage(BYTE* cancelFlag)
    : m_notifyWindow(nullptr),
      m_notifyCallback(nullptr),
      m_sender(g_mailSettings.address),
      m_subject("<no object>"),
      m_useGlobalSettings(1),
      m_cancelFlag(cancelFlag),
      m_timeOut(90000),
      m_error(0)
{
}

CMailMessage::~CMailMessage() = default;

void CMailMessage::CheckCancel()
{
    if (m_cancelFlag && *m_cancelFlag) {
        *m_cancelFlag = 0;
        ExitThread(kCancelExitCode);
    }
}

void CMailMessage::SetNotifyWindow(CWnd* window)
{
    CheckCancel();
    m_notifyWindow = window;
}

void CMailMessage::SetNotifyCallback(PFN_SMTP_NOTIFY callback)
{
    CheckCancel();
    m_notifyCallback = callback;
}

void CMailMessage::SetTo(LPCSTR to)
{
    CheckCancel();
    m_to = to;
}

void CMailMessage::SetSubject(LPCSTR subject)
{
    CheckCancel();
    m_subject = subject;
}

void CMailMessage::SetBody(LPCSTR body)
{
    CheckCancel();
    m_body = body;
}

void CMailMessage::SetCc(LPCSTR cc)
{
    m_cc = cc ? cc : "";
}

CString CMailMessage::GetAttachment(int index) const
{
    if (index < 0 || index >= m_attachments.GetSize())
        return CString();
    return m_attachments[index];
}

bool CMailMessage::SetBodyFromFile(LPCSTR path)
{
    if (!path || !FileExists(path)) {
        m_error = MAIL_ERR_FILE;
        return false;
    }
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
            m_error = MAIL_ERR_FILE;
            return false;
        }
        const unsigned long long room = (unsigned long long)(file.GetLength()) + 256;
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[size_t(room)]);
        if (!buffer) {
            m_error = MAIL_ERR_MEMORY;
            return false;
        }
        UINT read = file.Read(buffer.get(), UINT(room - 1));
        buffer[read] = '\0';
        m_body = buffer.get();
    } catch (CException* e) {
        e->Delete();
        m_error = MAIL_ERR_FILE;
        return false;
    }
    m_error = MAIL_ERR_NONE;
    return true;
}

bool CMailMessage::AddAttachment(LPCSTR path)
{
    if (!path || !*path || !FileExists(path)) {
        m_error = MAIL_ERR_FILE;
        return false;
    }
    m_attachments.Add(CString(path));
    m_error = MAIL_ERR_NONE;
    return true;
}

void CMailMessage::SetServer(LPCSTR server, WORD port, LPCSTR address, LPCSTR name)
{
    CheckCancel();
    if (!server && !address && port == 0) {
        m_useGlobalSettings = 1;
        return;
    }
    m_localSettings.server = server && *server ? CString(server) : g_mailSettings.server;
    m_localSettings.port = port != 0 ? port : g_mailSettings.port;
    if (address && *address) {
        m_localSettings.address = address;
        m_sender = address;
    } else {
        m_localSettings.address = g_mailSettings.address;
    }
    m_localSettings.name = name && *name ? CString(name) : g_mailSettings.name;
    m_useGlobalSettings = 0;
}

const MailSettings* CMailMessage::SettingsInUse()
{
    if (!m_useGlobalSettings)
        return &m_localSettings;
    if (g_mailSettingsDetected || InitMailSettings())
        return &g_mailSettings;
    return nullptr;
}

bool CMailMessage::WriteLine(CFile& file, const CString& text)
{
    CheckCancel();
    if (!text.IsEmpty())
        file.Write(text.GetString(), UINT(text.GetLength()));
    if (text.IsEmpty() || text[text.GetLength() - 1] != '\n')
        file.Write("\r\n", 2);
    return true;
}

bool CMailMessage::WriteHeaders(CFile& file)
{
    CheckCancel();
    const MailSettings* settings = SettingsInUse();
    if (!settings)
        settings = &g_mailSettings;
    const bool multipart = m_attachments.GetSize() > 0;
    CString line;
    line.Format("From: \"%s\" <%s>", GetSenderName(*settings).GetString(), settings->address.GetString());
    WriteLine(file, line);
    line.Format("To: <%s>", m_to.GetString());
    WriteLine(file, line);
    if (m_cc.GetLength() > 1) {
        line.Format("Cc: <%s>", m_cc.GetString());
        WriteLine(file, line);
    }
    line.Format("Subject: %s", m_subject.GetString());
    WriteLine(file, line);
    WriteLine(file, "Date: " + FormatMailDate(CTime::GetCurrentTime()));
    if (multipart) {
        WriteLine(file, "MIME-Version: 1.0");
        WriteLine(file, "Content-Type: multipart/mixed;");
        line.Format("\tboundary=\"%s\"", g_mimeDelimiter.GetString());
        WriteLine(file, line);
    }
    WriteLine(file, "X-Priority: 3");
    WriteLine(file, "X-MSMail-Priority: Normal");
    WriteLine(file, "X-Mailer: " + g_mailerName);
    WriteLine(file, "");
    return true;
}

bool CMailMessage::WriteBody(CFile& file)
{
    CheckCancel();
    if (m_attachments.GetSize() > 0) {
        WriteLine(file, "This is a multi-part message in MIME format.");
        WriteLine(file, " ");
        WriteLine(file, "--" + g_mimeDelimiter);
        WriteLine(file, "Content-Type: text/plain;");
        WriteLine(file, "\tcharset=\"iso-8859-1\"");
        WriteLine(file, "Content-Transfer-Encoding: 8bit");
        WriteLine(file, "");
    }
    WriteLine(file, WithCrLf(m_body));
    WriteLine(file, "");
    return true;
}

bool CMailMessage::WriteAttachments(CFile& file)
{
    CheckCancel();
    bool written = false;
    for (int i = 0; i < m_attachments.GetSize(); ++i) {
        CString encoded;
        // A file that is gone, empty or unreadable is left out without a trace.
        if (!Base64EncodeFile(m_attachments[i], encoded))
            continue;
        const CString name = AfterLastBackslash(m_attachments[i]);
        CString line;
        WriteLine(file, "--" + g_mimeDelimiter);
        WriteLine(file, "Content-Type: application/octet-stream;");
        line.Format("\tname=\"%s\"", name.GetString());
        WriteLine(file, line);
        WriteLine(file, "Content-Transfer-Encoding: base64");
        WriteLine(file, "Content-Disposition: attachment;");
        line.Format("\tfilename=\"%s\"", name.GetString());
        WriteLine(file, line);
        WriteLine(file, "");
        WriteLine(file, encoded);
        WriteLine(file, "");
        written = true;
    }
    if (written)
        WriteLine(file, "--" + g_mimeDelimiter + "--");
    return true;
}

CString CMailMessage::ComposeToFile()
{
    CheckCancel();
    // The message holds the whole report: only the user may read it.
    CString path = MakePrivateTempFileName("eml", GetTempDir());
    if (path.IsEmpty()) {
        m_error = MAIL_ERR_COMPOSE;
        return CString();
    }
    CFileRemover remover(path);
    try {
        CFile file;
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
            m_error = MAIL_ERR_COMPOSE;
            return CString();
        }
        WriteHeaders(file);
        WriteBody(file);
        WriteAttachments(file);
        file.Close();
    } catch (CException* e) {
        e->Delete();
        m_error = MAIL_ERR_COMPOSE;
        return CString();
    }
    remover.Keep();
    return path;
}

bool CMailMessage::SendBySmtp(bool lookUpLocalAddress)
{
    CheckCancel();
    if (lookUpLocalAddress) {
        LookUpLocalAddress();
        CheckCancel();
    }
    const MailSettings* settings = SettingsInUse();
    if (!settings) {
        m_error = MAIL_ERR_NO_SETTINGS;
        return false;
    }
    CheckCancel();
    CString path = ComposeToFile();
    if (path.IsEmpty())
        return false;
    // Nothing uses the file after the send, whatever its outcome.
    CFileRemover remover(path);

    CSmtpClient client(m_cancelFlag);
    client.SetTimeOut(m_timeOut);
    if (m_notifyCallback)
        client.SetNotifyCallback(m_notifyCallback);
    if (m_notifyWindow)
        client.SetNotifyWindow(m_notifyWindow);

    CheckCancel();
    if (!client.Connect(settings->server, settings->port)) {
        m_error = MAIL_ERR_CONNECT;
        return false;
    }
    CheckCancel();
    if (!client.SendMailFile(settings->address, m_to, path)) {
        m_error = MAIL_ERR_TRANSACTION;
        return false;
    }
    if (m_cc.GetLength() > 1 && !client.SendMailFile(settings->address, m_cc, path)) {
        m_error = MAIL_ERR_TRANSACTION;
        return false;
    }
    CheckCancel();
    client.Disconnect();
    m_error = MAIL_ERR_NONE;
    return true;
}

bool CMailMessage::SendByMapi()
{
    CMapiMailer mailer;
    // The texts handed over stay unchanged until the send has returned.
    const CString subject = m_subject;
    const CString to = m_to;
    CStringArray names;
    for (int i = 0; i < m_attachments.GetSize(); ++i)
        names.Add(AfterLastBackslash(m_attachments[i]));
    mailer.SetSubject(subject);
    mailer.SetNoteText(m_body);
    for (int i = 0; i < m_attachments.GetSize(); ++i)
        mailer.AddAttachment(m_attachments[i], names[i]);
    mailer.AddTo(to);
    return mailer.Send(0);
}
