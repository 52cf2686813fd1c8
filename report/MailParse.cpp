// Reading a message back in the form CMailMessage writes: header fields, the body before
// the first boundary line, and each MIME part after it as a file of its own.
#include <cstring>

#include "Communs/Classes/FileHelpers.h"
#include "platform/mfc/Exception.h"
#include "platform/win/Files.h"
#include "report/Base64.h"
#include "report/MailMessage.h"
#include "report/TempFile.h"

namespace {

// The address of a header line: after its first "<" (or, without one, after its first
// double quote), up to the next ">" or double quote; empty when the line has neither.
CString ReadAddressField(const char* header, const char* name)
{
    const char* at = std::strstr(header, name);
    if (!at)
        return CString();
    char line[512];
    CopyLine(at, line, int(sizeof line));
    const char* start = std::strchr(line, '<');
    if (!start)
        start = std::strchr(line, '"');
    if (!start)
        return CString();
    ++start;
    const char* end = start;
    while (*end && *end != '>' && *end != '"')
        ++end;
    return CString(start, int(end - start));
}

// The extension of a part's file: after the first period of the "name=" line, up to the
// next double quote or the line's end. It becomes part of a path, so it is taken only when
// it is letters and digits with periods inside; anything else is "att".
CString PartExtension(const CString& header)
{
    int at = header.Find("name=");
    if (at < 0)
        return "att";
    CString rest = header.Mid(at + 5);
    int lineEnd = rest.FindOneOf("\r\n");
    if (lineEnd >= 0)
        rest = rest.Left(lineEnd);
    int period = rest.Find('.');
    if (period < 0)
        return "att";
    CString extension = rest.Mid(period + 1);
    int quote = extension.Find('"');
    if (quote >= 0)
        extension = extension.Left(quote);
    if (extension.IsEmpty() || extension[0] == '.' || extension[extension.GetLength() - 1] == '.')
        return "att";
    for (int i = 0; i < extension.GetLength(); ++i) {
        char c = extension[i];
        bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '.')
            return "att";
    }
    return extension;
}

bool WriteBytes(const CString& path, const CString& bytes)
{
    try {
        CFile file;
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
            return false;
        if (!bytes.IsEmpty())
            file.Write(bytes.GetString(), UINT(bytes.GetLength()));
        file.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

}  // namespace

int FindBodyStart(LPCSTR text)
{
    if (!text)
        return -1;
    int feeds = 0;
    for (int i = 0; text[i]; ++i) {
        char c = text[i];
        if (c == '\r')
            continue;
        if (c == '\n') {
            ++feeds;
            continue;
        }
        if (feeds >= 2)
            return i;
        feeds = 0;
    }
    return -1;
}

bool CopyLine(LPCSTR source, char* destination, int size)
{
    if (!source || !destination || size <= 0)
        return false;
    int n = 0;
    while (n < size - 1 && source[n] && source[n] != '\n' && source[n] != '\r') {
        destination[n] = source[n];
        ++n;
    }
    destination[n] = '\0';
    return true;
}

bool CMailMessage::Parse(CString& text, LPCSTR directory)
{
    int headerEnd = FindBodyStart(text);
    if (headerEnd < 0) {
        int dash = text.Find("\n-");
        headerEnd = dash < 0 ? -1 : dash + 1;
    }
    const CString header = headerEnd < 0 ? text : text.Left(headerEnd);

    m_to.Empty();
    m_sender.Empty();
    m_subject.Empty();
    m_cc.Empty();
    m_body.Empty();
    m_attachments.RemoveAll();

    m_to = ReadAddressField(header, "To:");
    m_sender = ReadAddressField(header, "From:");
    m_cc = ReadAddressField(header, "Cc:");

    int subject = header.Find("Subject:");
    if (subject >= 0) {
        char line[512];
        CopyLine(header.GetString() + subject + 8, line, int(sizeof line));
        m_subject = line;
    }

    CString delimiter;
    int boundary = header.Find("boundary=");
    if (boundary < 0)
        boundary = header.Find("BOUNDARY=");
    if (boundary >= 0) {
        char line[512];
        CopyLine(header.GetString() + boundary + 9, line, int(sizeof line));
        CString value = line;
        int lastQuote = value.ReverseFind('"');
        if (lastQuote >= 0)
            value = value.Left(lastQuote);
        if (!value.IsEmpty() && value[0] == '"')
            value = value.Mid(1);
        delimiter = "--" + value;
    }

    if (headerEnd < 0)
        return true;

    int part = delimiter.IsEmpty() ? -1 : text.Find(delimiter, headerEnd);
    m_body = part < 0 ? text.Mid(headerEnd) : text.Mid(headerEnd, part - headerEnd);
    while (part >= 0) {
        int next = text.Find(delimiter, part + 1);
        int start = part + delimiter.GetLength();
        CString piece = next < 0 ? text.Mid(start) : text.Mid(start, next - start);
        ParseAttachedPart(piece, directory);
        part = next;
    }
    return true;
}

bool CMailMessage::ParseAttachedPart(const CString& part, LPCSTR directory)
{
    int bodyStart = FindBodyStart(part);
    if (bodyStart < 0)
        return false;
    const CString header = part.Left(bodyStart);

    bool base64 = false;
    int encoding = header.Find("Content-Transfer-Encoding:");
    if (encoding >= 0) {
        char line[512];
        CopyLine(header.GetString() + encoding, line, int(sizeof line));
        base64 = std::strstr(line, "base64") != nullptr;
    }

    CString folder = directory ? AddTrailingBackslash(CString(directory)) : GetTempDir();
    CString path = MakePrivateTempFileName(PartExtension(header), folder);
    if (path.IsEmpty())
        return true;

    CString body = part.Mid(bodyStart);
    int length = body.GetLength();
    if (length > 0 && body[length - 1] == '\n') {
        --length;
        if (length > 0 && body[length - 1] == '\r')
            --length;
        body = body.Left(length);
    }
    bool written = base64 ? Base64DecodeToFile(body, path) : WriteBytes(path, body);
    if (written)
        m_attachments.Add(path);
    else
        DeleteFileA(path);
    return true;
}

bool CMailMessage::ParseFile(LPCSTR path, LPCSTR directory)
{
    CString text;
    if (!path || !ReadTextFile(path, text))
        return false;
    return Parse(text, directory);
}
