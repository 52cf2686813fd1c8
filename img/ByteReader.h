// Buffered reading of a stream for the decoders that take their data a byte at a time.
// Reads ahead in blocks and puts the stream back just after the bytes taken (Finish).
// Missing data is an end (Get, Take) unless the stream's strict-read flag is set, and
// always a failure for Need: both throw CFileException (generic), as a strict read does.
#pragma once

#include "img/Stream.h"

class ImgByteReader {
public:
    explicit ImgByteReader(InputStream* stream);
    ~ImgByteReader();
    ImgByteReader(const ImgByteReader&) = delete;
    ImgByteReader& operator=(const ImgByteReader&) = delete;

    // The next byte; false at the end of the data.
    bool Get(BYTE* byte)
    {
        if (m_next == m_end && !Refill())
            return Missing();
        *byte = m_buffer[m_next++];
        return true;
    }
    // Exactly count bytes, or fewer at the end of the data; returns how many.
    UINT Take(void* buffer, UINT count);
    // Exactly count bytes, or CFileException (generic) when the data ends before.
    void Need(void* buffer, UINT count);
    BYTE NeedByte();
    void Finish();

private:
    bool Refill();
    bool Missing();

    InputStream* m_stream;
    LONG m_start;
    LONG m_taken = 0;  // bytes taken from the stream before the buffer's first byte
    BYTE m_buffer[4096];
    UINT m_next = 0;
    UINT m_end = 0;
    bool m_finished = false;
};
