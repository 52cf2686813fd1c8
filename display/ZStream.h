// ZStream: zlib's deflate or inflate run over a given number of bytes from an input
// stream to an output stream, through two fixed 4096-byte buffers, with progress and
// status notifications for derived classes. Failures throw CFileException (generic).
#pragma once

#include "img/Stream.h"
#include "platform/zlib/Zlib.h"

class ZStream {
public:
    enum { kBufferSize = 4096, kAborted = -7 };

    ZStream();
    virtual ~ZStream();
    ZStream(const ZStream&) = delete;
    ZStream& operator=(const ZStream&) = delete;

    // Deflates exactly length input bytes (fewer if the input ends) at a zlib level.
    // 0, or kAborted when a derived class set the abort flag.
    int Compress(OutputStream* output, InputStream* input, DWORD length, int level);
    // Inflates length compressed bytes (fewer if the input ends).
    int Decompress(OutputStream* output, InputStream* input, DWORD length);
    // Share of the operation's input consumed, 0 to 100.
    int GetPercent();

protected:
    virtual void OnProgress(int percent);
    virtual void OnStatus(const char* text);

    CZlibStream m_zlib;
    InputStream* m_input = nullptr;
    OutputStream* m_output = nullptr;
    DWORD m_total = 0;
    DWORD m_remaining = 0;
    int m_result = 0;
    BYTE m_inBuffer[kBufferSize];
    BYTE m_outBuffer[kBufferSize];
    // Set by a derived class (from a notification, say) to stop the operation.
    int m_abort = 0;

private:
    int Run(OutputStream* output, InputStream* input, DWORD length, bool compress, int level);
    UINT FillInput();
    UINT FlushOutput();
};
