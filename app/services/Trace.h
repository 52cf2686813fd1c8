// The program's diagnostic log. Every line goes through the optional library
// "Trace.dll", bound at run time; without it logging costs one pointer test.
#pragma once

#include "platform/mfc/String.h"

typedef void (*PFNTRACEMESSAGE)(int level, const char* sourceFile, int line, const char* text);

// The library's TraceMessage, or null while no library is bound.
extern PFNTRACEMESSAGE g_pfnTraceMessage;

// Binds the library when it is not bound yet; all four entry points or none.
void LoadTraceLibrary();
// Closes and frees the library when it is bound.
void UnloadTraceLibrary();

// Formats the text and hands it to the library; nothing when none is bound.
void Trace(int level, const char* sourceFile, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// The debug trace: its texts are never shown.
void TraceDebug(const char* format, ...);

#ifdef __FILE_NAME__
#define TOVI_SOURCE_FILE __FILE_NAME__
#else
#define TOVI_SOURCE_FILE __FILE__
#endif

// The one way to log: the pointer is tested before anything is formatted.
#define TOVI_TRACE(level, ...)                                            \
    do {                                                                  \
        if (g_pfnTraceMessage)                                            \
            Trace((level), TOVI_SOURCE_FILE, __LINE__, __VA_ARGS__);      \
    } while (0)

// Manipulators of the trace streams.
enum TraceControl { TRACE_FLUSH = 0, TRACE_INDENT = 1, TRACE_OUTDENT = 2 };

// A text stream that collects one line and hands it on when flushed, indented by
// three blanks per level.
class CTraceStream {
public:
    CTraceStream() = default;
    virtual ~CTraceStream() = default;
    CTraceStream(const CTraceStream&) = delete;
    CTraceStream& operator=(const CTraceStream&) = delete;

    CTraceStream& operator<<(int value);
    CTraceStream& operator<<(short value);
    CTraceStream& operator<<(unsigned short value);
    CTraceStream& operator<<(signed char value);
    CTraceStream& operator<<(unsigned char value);
    CTraceStream& operator<<(char ch);
    CTraceStream& operator<<(double value);
    CTraceStream& operator<<(const char* text);
    CTraceStream& operator<<(TraceControl control);

    int GetIndent() const { return m_indent; }

protected:
    // Receives one finished line, indentation included.
    virtual void Output(const CString& line) = 0;

private:
    void Flush();

    CString m_buffer;
    int m_indent = 0;
};

// A trace stream whose lines go to the library: kind 0 at level 1, kind 1 at
// level 2, any other kind at level 0.
class CDllTraceStream : public CTraceStream {
public:
    explicit CDllTraceStream(int kind);
    int GetLevel() const;

protected:
    void Output(const CString& line) override;

private:
    int m_kind;
};

extern CDllTraceStream g_traceLevel1;  // kind 0
extern CDllTraceStream g_traceLevel2;  // kind 1
extern CDllTraceStream g_traceLevel0;  // kind 2
