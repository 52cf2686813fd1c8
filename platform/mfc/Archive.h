// CArchive: the class library's binary archive over a CFile, little-endian.
//
// Objects are stored with a class tag: 0xFFFF for a class not yet seen, followed by
// the schema (WORD), the name length (WORD) and the name; 0x8000 | index for a class
// seen before. An object already stored is written as its index alone, a null pointer
// as 0. Classes and objects share one index sequence starting at 1 (indexes of 0x7FFF
// and above take the tag 0x7FFF and a DWORD, with the top bit set for a class).
// Counts are a WORD, or 0xFFFF and a DWORD; strings a length (BYTE, or 0xFF and a WORD,
// or 0xFF, 0xFFFF and a DWORD) and their bytes.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/mfc/Exception.h"
#include "platform/mfc/String.h"

class CFile;

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none,
        generic,
        readOnly,    // writing into an archive that loads
        endOfFile,
        writeOnly,   // reading from an archive that stores
        badIndex,
        badClass,
        badSchema
    };
    explicit CArchiveException(int cause = none, LPCSTR archiveName = nullptr)
        : m_cause(cause), m_strFileName(archiveName)
    {
    }

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, LPCSTR archiveName = nullptr);

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    // The file stays open and owned by the caller; storing buffers bufferSize bytes.
    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // Flushes a storing archive that was not closed (unless bNoFlushOnDelete).
    ~CArchive();

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // Storing: writes what is buffered. Loading: puts the file back at the first byte
    // not yet consumed.
    void Flush();
    void Close();
    // Closes without flushing and without throwing.
    void Abort();

    // Raw bytes. Read returns fewer bytes at the end of the file.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);

    void WriteCount(DWORD count);
    DWORD ReadCount();

    void WriteObject(const CObject* object);
    // Reads an object with its class tag; when 'requested' is given the object must be
    // of that class or derived from it.
    CObject* ReadObject(const CRuntimeClass* requested);
    void WriteClass(const CRuntimeClass* runtimeClass);
    CRuntimeClass* ReadClass(const CRuntimeClass* requested = nullptr, UINT* schema = nullptr,
                             DWORD* objectTag = nullptr);

    // Inside Serialize on loading: the schema stored for the object being read. Each
    // call after the first returns (UINT)-1.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT schema) { m_nObjectSchema = schema; }

    // Sizes are those of the Windows types: LONG and DWORD take 4 bytes. long and size_t
    // are 8 bytes on this system and go out as LONGLONG: cast 32-bit fields first.
    CArchive& operator<<(BYTE value);
    CArchive& operator<<(char value) { return *this << BYTE(value); }
    CArchive& operator<<(WORD value);
    CArchive& operator<<(short value) { return *this << WORD(value); }
    CArchive& operator<<(DWORD value);
    CArchive& operator<<(LONG value) { return *this << DWORD(value); }
    CArchive& operator<<(ULONGLONG value);
    CArchive& operator<<(LONGLONG value) { return *this << ULONGLONG(value); }
    CArchive& operator<<(float value);
    CArchive& operator<<(double value);
    CArchive& operator<<(const CObject* object)
    {
        WriteObject(object);
        return *this;
    }

    CArchive& operator>>(BYTE& value);
    CArchive& operator>>(char& value);
    CArchive& operator>>(WORD& value);
    CArchive& operator>>(short& value);
    CArchive& operator>>(DWORD& value);
    CArchive& operator>>(LONG& value);
    CArchive& operator>>(ULONGLONG& value);
    CArchive& operator>>(LONGLONG& value);
    CArchive& operator>>(float& value);
    CArchive& operator>>(double& value);
    CArchive& operator>>(CObject*& object)
    {
        object = ReadObject(nullptr);
        return *this;
    }

    void WriteString(const CString& text);
    void ReadString(CString& text);

private:
    struct LoadEntry {
        void* pointer;
        bool isClass;
        UINT schema;
    };

    void RequireStoring();
    void RequireLoading();
    void ReadExact(void* buffer, UINT count);
    void FillBuffer();
    [[noreturn]] void Throw(int cause) const;
    void MapNext(const void* pointer);
    DWORD NextIndex();

    CFile* m_pFile;
    UINT m_nMode;
    size_t m_bufferSize;
    std::vector<BYTE> m_buffer;
    size_t m_bufferPos = 0;  // loading: next byte to consume
    bool m_closed = false;
    UINT m_nObjectSchema = UINT(-1);
    DWORD m_nMapCount = 1;
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<LoadEntry> m_loadArray;
};

CArchive& operator<<(CArchive& ar, const CString& text);
CArchive& operator>>(CArchive& ar, CString& text);
