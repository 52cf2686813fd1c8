// CStdioFile: a CFile over a C stream of the Windows-shaped layer. Unless typeBinary
// is given it is a text file: "\n" is written as CR LF and CR is dropped before LF on
// reading.
#pragma once

#include <cstdio>

#include "platform/mfc/File.h"

class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    // Opens or throws CFileException.
    CStdioFile(LPCSTR fileName, UINT openFlags);
    ~CStdioFile() override;

    BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr) override;

    // Writes the text as it stands (a "\n" in it ends a line).
    virtual void WriteString(LPCSTR text);
    // Reads one line without its line end; FALSE at the end of the file.
    virtual BOOL ReadString(CString& text);
    // fgets: at most max - 1 bytes, the line end kept; null at the end of the file.
    virtual LPSTR ReadString(LPSTR buffer, UINT max);

    DWORD GetPosition() const override;
    LONG Seek(LONG offset, UINT from) override;
    DWORD GetLength() const override;
    void SetLength(DWORD newLength) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    void Flush() override;
    void Close() override;
    void Abort() override;
    CFile* Duplicate() const override;

    FILE* m_pStream;

private:
    [[noreturn]] void ThrowStreamError(int cause) const;
};
