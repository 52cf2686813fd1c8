// libjpeg (6b interface) behind a boundary that no library error crosses: the error exit
// jumps back into the call that started the library, which destroys the library object
// and answers false; later calls answer false too. The library's messages are kept
// (Message) and never printed. Plain C++ types only: the library's headers and the
// Windows-shaped ones do not mix.
#pragma once

#include <cstddef>
#include <cstdint>

class CJpegReader {
public:
    // Reads up to size bytes; returns the count (0 at the end of the data), or -1 for a
    // read error.
    typedef long (*ReadFunction)(void* context, std::uint8_t* buffer, size_t size);

    CJpegReader();
    ~CJpegReader();
    CJpegReader(const CJpegReader&) = delete;
    CJpegReader& operator=(const CJpegReader&) = delete;

    // The decompression object with its error manager and a source manager reading
    // through the function with a 4096-byte buffer. The library may take at most
    // memoryLimit bytes.
    bool Open(ReadFunction read, void* context, long memoryLimit);
    bool ReadHeader();
    // Output as bytes blue, green, red, with a fourth byte 255 when asked: colour and
    // greyscale pictures convert, others fail in Start.
    bool SetOutputBgr(bool fourthByte);
    bool Start(std::uint32_t* width, std::uint32_t* height, int* components);
    // One scan line of width x components bytes.
    bool ReadScanline(std::uint8_t* row);
    std::uint32_t OutputScanline() const;
    bool Finish();
    void Close();
    const char* Message() const { return m_message; }

    struct Source;

private:
    void* m_cinfo;
    void* m_error;
    Source* m_source;
    bool m_open = false;
    bool m_failed = false;
    char m_message[200] = {};
};

class CJpegWriter {
public:
    typedef bool (*WriteFunction)(void* context, const std::uint8_t* data, size_t length);
    typedef void (*FlushFunction)(void* context);

    CJpegWriter();
    ~CJpegWriter();
    CJpegWriter(const CJpegWriter&) = delete;
    CJpegWriter& operator=(const CJpegWriter&) = delete;

    bool Open(WriteFunction write, FlushFunction flush, void* context);
    // RGB rows of the given size, library defaults, the quality with baseline tables,
    // compression started with all tables.
    bool Start(std::uint32_t width, std::uint32_t height, int quality);
    std::uint32_t NextScanline() const;
    bool WriteScanline(const std::uint8_t* row);
    bool Finish();
    void Close();

    struct Destination;

private:
    void* m_cinfo;
    void* m_error;
    Destination* m_destination;
    bool m_open = false;
    bool m_failed = false;
    char m_message[200] = {};
};
