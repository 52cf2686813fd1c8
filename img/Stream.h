// The byte streams that codecs read and write: over a class-library file or over a
// buffer in memory. Positions and offsets are signed 32-bit; seek origins are 0 from the
// beginning, 1 from the current position, 2 from the end. Failures of the memory
// streams, and short reads of a strict stream, throw CFileException pointers.
#pragma once

#include "platform/mfc/File.h"

class DataStream {
public:
    virtual ~DataStream() = default;
    virtual void Flush() = 0;
};

class InputStream : public DataStream {
public:
    virtual LONG Tell() = 0;
    virtual LONG Seek(LONG offset, UINT origin) = 0;
    // Fewer bytes than asked only at the end of the data.
    virtual UINT Read(void* buffer, UINT count) = 0;

    // Read, and with the strict-read flag set a short read throws CFileException (generic).
    UINT ReadChecked(void* buffer, UINT count);

    BYTE m_strictRead = 0;
};

class FileInputStream : public InputStream {
public:
    // Opens the file (read, others may read too) and owns it; a file that cannot be
    // opened throws Img::Exception 8.
    explicit FileInputStream(const char* fileName);
    // Reads an open file from its current position; the file stays open afterwards.
    explicit FileInputStream(CFile* file);
    ~FileInputStream() override;
    FileInputStream(const FileInputStream&) = delete;
    FileInputStream& operator=(const FileInputStream&) = delete;

    void Flush() override { m_file->Flush(); }
    LONG Tell() override { return LONG(m_file->GetPosition()); }
    LONG Seek(LONG offset, UINT origin) override { return m_file->Seek(offset, origin); }
    UINT Read(void* buffer, UINT count) override { return m_file->Read(buffer, count); }

private:
    CFile* m_file;
    BYTE m_ownsFile;
};

// A read-only stream over a buffer it does not own. It can never be positioned at its
// end: such a seek throws (badSeek).
class MemoryInputStream : public InputStream {
public:
    MemoryInputStream(const void* buffer, LONG size) : m_buffer(static_cast<const BYTE*>(buffer)), m_size(size) {}

    void Flush() override {}
    LONG Tell() override { return m_position; }
    LONG Seek(LONG offset, UINT origin) override;
    UINT Read(void* buffer, UINT count) override;

private:
    const BYTE* m_buffer;
    LONG m_size;
    LONG m_position = 0;
};

class OutputStream : public DataStream {
public:
    virtual LONG Tell() = 0;
    virtual LONG Seek(LONG offset, UINT origin) = 0;
    virtual void Write(const void* buffer, UINT count) = 0;

    BYTE m_flag = 0;  // kept for the stream's users; no stream reads it
};

// Writes an open file at its current position; the file stays open afterwards.
class FileOutputStream : public OutputStream {
public:
    explicit FileOutputStream(CFile* file) : m_file(file), m_ownsFile(0) {}
    ~FileOutputStream() override;
    FileOutputStream(const FileOutputStream&) = delete;
    FileOutputStream& operator=(const FileOutputStream&) = delete;

    void Flush() override { m_file->Flush(); }
    LONG Tell() override { return LONG(m_file->GetPosition()); }
    LONG Seek(LONG offset, UINT origin) override { return m_file->Seek(offset, origin); }
    void Write(const void* buffer, UINT count) override { m_file->Write(buffer, count); }

private:
    CFile* m_file;
    BYTE m_ownsFile;
};

// A write stream into a fixed buffer it does not own. A write always leaves at least one
// byte free: one that would fill the buffer throws (diskFull).
class MemoryOutputStream : public OutputStream {
public:
    MemoryOutputStream(void* buffer, LONG capacity) : m_buffer(static_cast<BYTE*>(buffer)), m_capacity(capacity) {}

    void Flush() override {}
    LONG Tell() override { return m_position; }
    LONG Seek(LONG offset, UINT origin) override;
    void Write(const void* buffer, UINT count) override;

private:
    BYTE* m_buffer;
    LONG m_capacity;
    LONG m_position = 0;
};
