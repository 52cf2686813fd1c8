#include "platform/mfc/File.h"

#include <cerrno>
#include <cstdio>

IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// System error codes that Kernel.h does not name.
constexpr LONG kErrorCurrentDirectory = 16;
constexpr LONG kErrorLockViolation = 33;
constexpr LONG kErrorSharingBufferExceeded = 36;
constexpr LONG kErrorCannotMake = 82;
constexpr LONG kErrorNegativeSeek = 131;
constexpr LONG kErrorSeekOnDevice = 132;

}  // namespace

int CFileException::OsErrorToException(LONG osError)
{
    switch (osError) {
    case NO_ERROR:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case kErrorCannotMake:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return invalidFile;
    case kErrorCurrentDirectory:
        return removeCurrentDir;
    case ERROR_NOT_READY:
        return hardIO;
    case ERROR_SHARING_VIOLATION:
    case kErrorSharingBufferExceeded:
        return sharingViolation;
    case kErrorLockViolation:
        return lockViolation;
    case kErrorNegativeSeek:
    case kErrorSeekOnDevice:
        return badSeek;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    default:
        return generic;
    }
}

int CFileException::ErrnoToException(int errorNumber)
{
    switch (errorNumber) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ESPIPE:
        return badSeek;
    case EIO:
        return hardIO;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return diskFull;
    default:
        return generic;
    }
}

BOOL CFileException::GetErrorMessage(char* buffer, UINT size, UINT* helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    if (!buffer || size == 0)
        return FALSE;
    static const char* const kCauses[] = {
        "No error occurred with %s.",
        "An unexpected error occurred with %s.",
        "%s was not found.",
        "%s contains an incorrect path.",
        "%s could not be opened: too many files are open.",
        "Access to %s was denied.",
        "%s is not a valid file.",
        "%s could not be removed: it is the current folder.",
        "%s could not be created: the folder is full.",
        "Seeking in %s failed.",
        "A hardware error occurred while accessing %s.",
        "%s is in use by another program.",
        "A locked part of %s was accessed.",
        "The disk is full while accessing %s.",
        "The end of %s was passed.",
    };
    const int count = int(sizeof(kCauses) / sizeof(kCauses[0]));
    const char* form = m_cause >= 0 && m_cause < count ? kCauses[m_cause] : kCauses[generic];
    const char* name = m_strFileName.IsEmpty() ? "an unnamed file" : static_cast<LPCSTR>(m_strFileName);
    std::snprintf(buffer, size, form, name);
    // The sentence starts with a capital even when it starts with the name.
    if (m_strFileName.IsEmpty() && buffer[0] >= 'a' && buffer[0] <= 'z')
        buffer[0] = char(buffer[0] - 'a' + 'A');
    return TRUE;
}

void CFileException::ThrowOsError(LONG osError, LPCSTR fileName)
{
    AfxThrowFileException(OsErrorToException(osError), osError, fileName);
}

void AfxThrowFileException(int cause, LONG osError, LPCSTR fileName)
{
    throw new CFileException(cause, osError, fileName);
}

CString CFile::FullPath(LPCSTR fileName)
{
    char buffer[MAX_PATH];
    char* filePart = nullptr;
    DWORD length = GetFullPathNameA(fileName, sizeof buffer, buffer, &filePart);
    if (length == 0 || length >= sizeof buffer)
        return CString(fileName);
    return CString(buffer, int(length));
}

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
}

CFile::CFile(HANDLE file) : m_hFile(file), m_bCloseOnDelete(FALSE)
{
}

CFile::CFile(LPCSTR fileName, UINT openFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error)
{
    if (m_hFile != hFileNull)
        Abort();
    m_bCloseOnDelete = FALSE;
    m_strFileName = FullPath(fileName);

    DWORD access;
    switch (openFlags & 3) {
    case modeRead:
        access = GENERIC_READ;
        break;
    case modeWrite:
        access = GENERIC_WRITE;
        break;
    default:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    }
    DWORD share;
    switch (openFlags & 0x70) {
    case shareDenyWrite:
        share = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        share = FILE_SHARE_WRITE;
        break;
    case shareDenyNone:
        share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default:  // compatibility and exclusive
        share = 0;
        break;
    }
    SECURITY_ATTRIBUTES attributes = {sizeof(SECURITY_ATTRIBUTES), nullptr, (openFlags & modeNoInherit) == 0};
    DWORD disposition = OPEN_EXISTING;
    if (openFlags & modeCreate)
        disposition = (openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;

    HANDLE file = CreateFileA(fileName, access, share, &attributes, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        LONG osError = LONG(GetLastError());
        if (error) {
            error->m_cause = CFileException::OsErrorToException(osError);
            error->m_lOsError = osError;
            error->m_strFileName = fileName;
        }
        m_strFileName.Empty();
        return FALSE;
    }
    m_hFile = file;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

CFile* CFile::Duplicate() const
{
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), m_hFile, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        ThrowLastError();
    CFile* file = new CFile(copy);
    // The copy is a handle of its own: whoever deletes the copy closes it.
    file->m_bCloseOnDelete = TRUE;
    file->m_strFileName = m_strFileName;
    return file;
}

DWORD CFile::GetPosition() const
{
    SetLastError(NO_ERROR);
    DWORD position = SetFilePointer(m_hFile, 0, nullptr, FILE_CURRENT);
    if (position == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        ThrowLastError();
    return position;
}

LONG CFile::Seek(LONG offset, UINT from)
{
    SetLastError(NO_ERROR);
    DWORD position = SetFilePointer(m_hFile, offset, nullptr, from);
    if (position == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        ThrowLastError();
    return LONG(position);
}

DWORD CFile::GetLength() const
{
    SetLastError(NO_ERROR);
    DWORD length = GetFileSize(m_hFile, nullptr);
    if (length == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        ThrowLastError();
    return length;
}

void CFile::SetLength(DWORD newLength)
{
    Seek(LONG(newLength), begin);
    if (!SetEndOfFile(m_hFile))
        ThrowLastError();
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (count == 0)
        return 0;
    DWORD read = 0;
    if (!ReadFile(m_hFile, buffer, count, &read, nullptr))
        ThrowLastError();
    return read;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    DWORD written = 0;
    if (!WriteFile(m_hFile, buffer, count, &written, nullptr))
        ThrowLastError();
    if (written != count)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CFile::Flush()
{
    if (m_hFile == hFileNull)
        return;
    if (!FlushFileBuffers(m_hFile))
        ThrowLastError();
}

void CFile::Close()
{
    bool failed = false;
    LONG osError = 0;
    if (m_hFile != hFileNull && !CloseHandle(m_hFile)) {
        failed = true;
        osError = LONG(GetLastError());
    }
    CString name = m_strFileName;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    if (failed)
        CFileException::ThrowOsError(osError, name);
}

void CFile::Abort()
{
    if (m_hFile != hFileNull)
        CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CString CFile::GetFileName() const
{
    int last = -1;
    for (int i = 0; i < m_strFileName.GetLength(); ++i) {
        char c = m_strFileName[i];
        if (c == '\\' || c == '/' || c == ':')
            last = i;
    }
    return m_strFileName.Mid(last + 1);
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

void CFile::Rename(LPCSTR oldName, LPCSTR newName)
{
    if (!MoveFileA(oldName, newName))
        CFileException::ThrowOsError(LONG(GetLastError()), oldName);
}

void CFile::Remove(LPCSTR fileName)
{
    if (!DeleteFileA(fileName))
        CFileException::ThrowOsError(LONG(GetLastError()), fileName);
}

BOOL CFile::GetStatus(LPCSTR fileName, CFileStatus& status)
{
    const DWORD attributes = GetFileAttributesA(fileName);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    status.m_attribute = BYTE(attributes & 0xFF);
    status.m_size = 0;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(fileName, &found);
    if (find != INVALID_HANDLE_VALUE) {
        FindClose(find);
        status.m_size = (ULONGLONG(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    }
    return TRUE;
}

void CFile::SetStatus(LPCSTR fileName, const CFileStatus& status)
{
    if (!SetFileAttributesA(fileName, status.m_attribute))
        CFileException::ThrowOsError(LONG(GetLastError()), fileName);
}

void CFile::ThrowLastError() const
{
    CFileException::ThrowOsError(LONG(GetLastError()), m_strFileName);
}
