#include "app/services/Trace.h"

#include <cstdarg>

#include "platform/win/Module.h"

namespace {

typedef void (*PFNTRACEINIT)(int);
typedef void (*PFNTRACECLOSE)();
typedef void (*PFNTRACESHOWTRACELIST)();

// Constant-initialised, so they are valid before any global stream is built.
HMODULE s_traceLibrary = nullptr;
PFNTRACEINIT s_pfnTraceInit = nullptr;
PFNTRACECLOSE s_pfnTraceClose = nullptr;
PFNTRACESHOWTRACELIST s_pfnTraceShowTraceList = nullptr;

template <typename T>
T EntryPoint(HMODULE library, const char* name)
{
    // Through the generic function type, which converts to any other.
    return reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

void ClearEntryPoints()
{
    s_traceLibrary = nullptr;
    s_pfnTraceInit = nullptr;
    s_pfnTraceClose = nullptr;
    g_pfnTraceMessage = nullptr;
    s_pfnTraceShowTraceList = nullptr;
}

}  // namespace

PFNTRACEMESSAGE g_pfnTraceMessage = nullptr;

CDllTraceStream g_traceLevel1(0);
CDllTraceStream g_traceLevel2(1);
CDllTraceStream g_traceLevel0(2);

void LoadTraceLibrary()
{
    if (s_traceLibrary)
        return;
    // Looked up in the program's own folder only, never the current one.
    HMODULE library = LoadLibraryA("Trace.dll");
    if (!library)
        return;
    auto init = EntryPoint<PFNTRACEINIT>(library, "TraceInit");
    auto close = EntryPoint<PFNTRACECLOSE>(library, "TraceClose");
    auto message = EntryPoint<PFNTRACEMESSAGE>(library, "TraceMessage");
    auto showList = EntryPoint<PFNTRACESHOWTRACELIST>(library, "TraceShowTraceList");
    if (!init || !close || !message || !showList) {
        FreeLibrary(library);
        ClearEntryPoints();
        return;
    }
    s_traceLibrary = library;
    s_pfnTraceInit = init;
    s_pfnTraceClose = close;
    g_pfnTraceMessage = message;
    s_pfnTraceShowTraceList = showList;
    s_pfnTraceInit(0);
}

void UnloadTraceLibrary()
{
    if (!s_traceLibrary)
        return;
    if (s_pfnTraceClose)
        s_pfnTraceClose();
    HMODULE library = s_traceLibrary;
    ClearEntryPoints();
    FreeLibrary(library);
}

void Trace(int level, const char* sourceFile, int line, const char* format, ...)
{
    PFNTRACEMESSAGE message = g_pfnTraceMessage;
    if (!message)
        return;
    CString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    message(level, sourceFile, line, text);
}

void TraceDebug(const char* /*format*/, ...)
{
}

CTraceStream& CTraceStream::operator<<(int value)
{
    m_buffer.AppendFormat("%d", value);
    return *this;
}

CTraceStream& CTraceStream::operator<<(short value)
{
    return *this << int(value);
}

CTraceStream& CTraceStream::operator<<(unsigned short value)
{
    return *this << int(value);
}

CTraceStream& CTraceStream::operator<<(signed char value)
{
    return *this << int(value);
}

CTraceStream& CTraceStream::operator<<(unsigned char value)
{
    return *this << int(value);
}

CTraceStream& CTraceStream::operator<<(char ch)
{
    m_buffer.AppendFormat("%c", ch);
    return *this;
}

CTraceStream& CTraceStream::operator<<(double value)
{
    m_buffer.AppendFormat("%f", value);
    return *this;
}

CTraceStream& CTraceStream::operator<<(const char* text)
{
    if (text)
        m_buffer += text;
    return *this;
}

CTraceStream& CTraceStream::operator<<(TraceControl control)
{
    switch (control) {
    case TRACE_FLUSH:
        Flush();
        break;
    case TRACE_INDENT:
        ++m_indent;
        break;
    case TRACE_OUTDENT:
        if (m_indent > 0)
            --m_indent;
        break;
    }
    return *this;
}

void CTraceStream::Flush()
{
    CString line(' ', 3 * m_indent);
    line += m_buffer;
    m_buffer.Empty();
    Output(line);
}

CDllTraceStream::CDllTraceStream(int kind) : m_kind(kind)
{
    LoadTraceLibrary();
}

int CDllTraceStream::GetLevel() const
{
    switch (m_kind) {
    case 0:
        return 1;
    case 1:
        return 2;
    default:
        return 0;
    }
}

void CDllTraceStream::Output(const CString& line)
{
    PFNTRACEMESSAGE message = g_pfnTraceMessage;
    if (message)
        message(GetLevel(), TOVI_SOURCE_FILE, __LINE__, line);
}
