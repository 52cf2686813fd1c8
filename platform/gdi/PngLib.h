// libpng behind a boundary that no library error crosses: the library reports an error
// by jumping back into the call that started it, which then answers false, and every
// later call answers false too. Nothing of the library's own types shows here.
#pragma once

#include <cstddef>

#include "platform/win/WinTypes.h"

struct PngHeader {
    DWORD width;
    DWORD height;
    int bitDepth;
    int colorType;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGB + alpha
    int interlace;  // 0 none, 1 Adam7
};

struct PngColor {
    BYTE red, green, blue;
};

// The tRNS chunk: alphas of palette entries, or one colour of 16-bit samples.
struct PngTransparency {
    int alphaCount;
    BYTE alphas[256];
    WORD red, green, blue, grey;
};

class CPngReader {
public:
    // Fills data with exactly length bytes; false is a read error.
    typedef bool (*ReadFunction)(void* context, BYTE* data, size_t length);

    CPngReader() = default;
    ~CPngReader();
    CPngReader(const CPngReader&) = delete;
    CPngReader& operator=(const CPngReader&) = delete;

    // The read structure and two info structures (header, end of file).
    bool Open(ReadFunction read, void* context);
    bool ReadInfo(PngHeader* header);
    bool SetStrip16();
    bool SetBgr();
    bool SetFillerAfter(BYTE filler);
    bool SetStripAlpha();
    // Composes over a background of 16-bit samples with the screen gamma, gamma 1.0.
    bool SetBackground(WORD red, WORD green, WORD blue);
    // Quantizes colour rows to a palette of the given entries.
    bool SetQuantize(const PngColor* palette, int count);
    bool SetInterlaceHandling(int* passes);
    bool UpdateInfo();
    // Bytes of one row as the transformations deliver it.
    bool GetRowBytes(size_t* bytes);
    // count is 0 when the file has no palette.
    bool GetPalette(PngColor* entries, int* count);
    // false when the file has no transparency chunk (or after an error).
    bool GetTransparency(PngTransparency* transparency);
    bool ReadRow(BYTE* row);
    bool ReadEnd();
    void Close();

    // For the library's read callback.
    bool Deliver(BYTE* data, size_t length) { return m_read(m_context, data, length); }

private:
    void* m_png = nullptr;
    void* m_info = nullptr;
    void* m_endInfo = nullptr;
    bool m_failed = false;
    ReadFunction m_read = nullptr;
    void* m_context = nullptr;
    PngColor m_quantizePalette[256];
};

class CPngWriter {
public:
    typedef bool (*WriteFunction)(void* context, const BYTE* data, size_t length);
    typedef void (*FlushFunction)(void* context);

    CPngWriter() = default;
    ~CPngWriter();
    CPngWriter(const CPngWriter&) = delete;
    CPngWriter& operator=(const CPngWriter&) = delete;

    bool Open(WriteFunction write, FlushFunction flush, void* context);
    // No interlace, default compression and filtering.
    bool SetHeader(DWORD width, DWORD height, int bitDepth, int colorType);
    bool SetPalette(const PngColor* entries, int count);
    bool SetTransparency(const BYTE* alphas, int count);
    bool WriteInfo();
    bool SetBgr();
    bool WriteRow(const BYTE* row);
    bool WriteEnd();
    void Close();

    // For the library's write and flush callbacks.
    bool Emit(const BYTE* data, size_t length) { return m_write(m_context, data, length); }
    void FlushOut()
    {
        if (m_flush)
            m_flush(m_context);
    }

private:
    void* m_png = nullptr;
    void* m_info = nullptr;
    bool m_failed = false;
    WriteFunction m_write = nullptr;
    FlushFunction m_flush = nullptr;
    void* m_context = nullptr;
};
