// CFile over the file handles of the Windows-shaped layer, and CFileException.
// Paths are in Windows form. Positions and lengths are 32-bit, as in the class library.
// Failures throw CFileException pointers (see Exception.h), except Open, which
// returns FALSE and fills the exception object it is given.
#pragma once

#include "platform/mfc/Exception.h"
#include "platform/mfc/String.h"
#include "platform/win/Files.h"

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };
    explicit CFileException(int cause = none, LONG osError = -1, LPCSTR fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
    {
    }

    // The cause for a system error code (GetLastError), or for a C-library errno.
    static int OsErrorToException(LONG osError);
    static int ErrnoToException(int errorNumber);
    [[noreturn]] static void ThrowOsError(LONG osError, LPCSTR fileName = nullptr);

    // What went wrong with which file, in a sentence for the user.
    BOOL GetErrorMessage(char* buffer, UINT size, UINT* helpContext = nullptr) const override;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCSTR fileName = nullptr);

// What GetStatus reads of a file: its length and its attribute bits (CFile::Attribute).
struct CFileStatus {
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum Attribute { normal = 0x00, readOnly = 0x01, hidden = 0x02, system = 0x04, directory = 0x10, archive = 0x20 };

    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    static const HANDLE hFileNull;

    CFile();
    // Wraps a handle that is already open. Close closes it; destruction does not.
    explicit CFile(HANDLE file);
    // Opens or throws CFileException.
    CFile(LPCSTR fileName, UINT openFlags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    // Closes the file it opened itself, ignoring errors.
    ~CFile() override;

    virtual BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr);
    virtual CFile* Duplicate() const;

    virtual DWORD GetPosition() const;
    virtual LONG Seek(LONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return DWORD(Seek(0, end)); }
    virtual DWORD GetLength() const;
    virtual void SetLength(DWORD newLength);

    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual void Flush();
    virtual void Close();
    // Closes and ignores every error.
    virtual void Abort();

    // The path as given to Open; its last component; that component without extension.
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual void SetFilePath(LPCSTR path) { m_strFileName = path; }

    static void Rename(LPCSTR oldName, LPCSTR newName);
    static void Remove(LPCSTR fileName);
    // FALSE when the file cannot be reached. SetStatus writes the attribute bits only and
    // throws CFileException when they cannot be set.
    static BOOL GetStatus(LPCSTR fileName, CFileStatus& status);
    static void SetStatus(LPCSTR fileName, const CFileStatus& status);

    HANDLE m_hFile;
    BOOL m_bCloseOnDelete;
    CString m_strFileName;

protected:
    // The name kept for an open file: the full path in Windows form.
    static CString FullPath(LPCSTR fileName);
    [[noreturn]] void ThrowLastError() const;
};
