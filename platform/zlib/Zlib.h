// One zlib deflate or inflate stream behind a boundary that shows none of the library's
// types. Results are zlib's own codes (0 ok, 1 stream end, negative errors); buffers
// are the caller's and are handed over with SetInput / SetOutput before each step.
#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

class CZlibStream {
public:
    enum {
        kOk = 0,
        kStreamEnd = 1,
        kStreamError = -2,
        kDataError = -3,
        kMemoryError = -4,
        kBufferError = -5,
        kVersionError = -6
    };

    CZlibStream();
    // Ends a stream that is still running.
    ~CZlibStream();
    CZlibStream(const CZlibStream&) = delete;
    CZlibStream& operator=(const CZlibStream&) = delete;

    // Each ends a running stream first. The version text is checked by the library the
    // way its own initialisation macros do (the major version must match).
    int InitDeflate(int level, const char* version);
    int InitInflate(const char* version);
    // One step; finish asks the stream to complete (Z_FINISH), otherwise no flush.
    int Step(bool finish);
    // Ends the running stream, if any.
    int End();
    bool IsRunning() const { return m_running != 0; }

    void SetInput(const BYTE* data, UINT count);
    UINT GetAvailableInput() const;
    void SetOutput(BYTE* data, UINT count);
    UINT GetAvailableOutput() const;
    // Input consumed since the stream began.
    DWORD GetTotalIn() const;

private:
    struct Record;
    std::unique_ptr<Record> m_record;
    int m_running = 0;  // 0 none, 1 deflating, 2 inflating
};
