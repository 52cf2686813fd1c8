#include "platform/mfc/StdioFile.h"

#include <cerrno>
#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile() : m_pStream(nullptr)
{
}

CStdioFile::CStdioFile(LPCSTR fileName, UINT openFlags) : m_pStream(nullptr)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CStdioFile::~CStdioFile()
{
    if (m_pStream && m_bCloseOnDelete)
        Abort();
}

BOOL CStdioFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error)
{
    if (m_pStream)
        Abort();
    m_bCloseOnDelete = FALSE;

    // Without modeCreate the file must be there, as for CFile.
    if (!(openFlags & modeCreate)) {
        SetLastError(NO_ERROR);
        DWORD attributes = GetFileAttributesA(fileName);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            DWORD osError = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : DWORD(ERROR_ACCESS_DENIED);
            if (osError == NO_ERROR)
                osError = ERROR_FILE_NOT_FOUND;
            if (error) {
                error->m_cause = CFileException::OsErrorToException(LONG(osError));
                error->m_lOsError = LONG(osError);
                error->m_strFileName = fileName;
            }
            return FALSE;
        }
    }

    // The class library's choice of stream mode.
    std::string mode;
    if (openFlags & modeCreate)
        mode = (openFlags & modeNoTruncate) ? "a" : "w";
    else if (openFlags & modeWrite)
        mode = "a";
    else
        mode = "r";
    if ((mode == "r" && (openFlags & modeReadWrite)) || (mode != "r" && !(openFlags & modeWrite)))
        mode += '+';
    mode += (openFlags & typeBinary) ? 'b' : 't';

    SetLastError(NO_ERROR);
    errno = 0;
    FILE* stream = WinFopen(fileName, mode.c_str());
    if (!stream) {
        DWORD osError = GetLastError();
        int errorNumber = errno;
        if (error) {
            if (osError != NO_ERROR) {
                error->m_cause = CFileException::OsErrorToException(LONG(osError));
                error->m_lOsError = LONG(osError);
            } else {
                error->m_cause = CFileException::ErrnoToException(errorNumber);
                error->m_lOsError = errorNumber;
            }
            if (error->m_cause == CFileException::none)
                error->m_cause = CFileException::generic;
            error->m_strFileName = fileName;
        }
        return FALSE;
    }
    m_strFileName = FullPath(fileName);
    m_pStream = stream;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

void CStdioFile::ThrowStreamError(int cause) const
{
    AfxThrowFileException(cause, errno, m_strFileName);
}

void CStdioFile::WriteString(LPCSTR text)
{
    if (!text || !*text)
        return;
    if (std::fputs(text, m_pStream) == EOF)
        ThrowStreamError(CFileException::diskFull);
}

BOOL CStdioFile::ReadString(CString& text)
{
    text.Empty();
    std::string line;
    bool gotSomething = false;
    char chunk[129];
    for (;;) {
        if (!std::fgets(chunk, sizeof chunk, m_pStream)) {
            if (std::ferror(m_pStream)) {
                std::clearerr(m_pStream);
                ThrowStreamError(CFileException::generic);
            }
            break;
        }
        gotSomething = true;
        size_t length = std::strlen(chunk);
        line.append(chunk, length);
        if (length > 0 && chunk[length - 1] == '\n')
            break;
    }
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    text = line;
    return gotSomething;
}

LPSTR CStdioFile::ReadString(LPSTR buffer, UINT max)
{
    if (!buffer || max == 0)
        return nullptr;
    char* result = std::fgets(buffer, int(max), m_pStream);
    if (!result && std::ferror(m_pStream)) {
        std::clearerr(m_pStream);
        ThrowStreamError(CFileException::generic);
    }
    return result;
}

DWORD CStdioFile::GetPosition() const
{
    long position = std::ftell(m_pStream);
    if (position < 0)
        ThrowStreamError(CFileException::invalidFile);
    return DWORD(position);
}

LONG CStdioFile::Seek(LONG offset, UINT from)
{
    int origin = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    if (std::fseek(m_pStream, offset, origin) != 0)
        ThrowStreamError(CFileException::badSeek);
    return LONG(std::ftell(m_pStream));
}

DWORD CStdioFile::GetLength() const
{
    long here = std::ftell(m_pStream);
    if (here < 0 || std::fseek(m_pStream, 0, SEEK_END) != 0)
        ThrowStreamError(CFileException::invalidFile);
    long length = std::ftell(m_pStream);
    if (length < 0 || std::fseek(m_pStream, here, SEEK_SET) != 0)
        ThrowStreamError(CFileException::invalidFile);
    return DWORD(length);
}

void CStdioFile::SetLength(DWORD)
{
    // A buffered stream cannot be cut short in place.
    AfxThrowFileException(CFileException::generic, -1, m_strFileName);
}

UINT CStdioFile::Read(void* buffer, UINT count)
{
    if (count == 0)
        return 0;
    size_t read = std::fread(buffer, 1, count, m_pStream);
    if (read == 0 && std::ferror(m_pStream)) {
        std::clearerr(m_pStream);
        ThrowStreamError(CFileException::generic);
    }
    return UINT(read);
}

void CStdioFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    if (std::fwrite(buffer, 1, count, m_pStream) != count)
        ThrowStreamError(CFileException::diskFull);
}

void CStdioFile::Flush()
{
    if (m_pStream && std::fflush(m_pStream) != 0)
        ThrowStreamError(CFileException::diskFull);
}

void CStdioFile::Close()
{
    int result = 0;
    int errorNumber = 0;
    if (m_pStream) {
        result = std::fclose(m_pStream);
        errorNumber = errno;
    }
    CString name = m_strFileName;
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    // Buffered data that cannot be written shows only now.
    if (result != 0)
        AfxThrowFileException(CFileException::diskFull, errorNumber, name);
}

void CStdioFile::Abort()
{
    if (m_pStream)
        std::fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CFile* CStdioFile::Duplicate() const
{
    // A stream has a buffer of its own; a second one on the same file would disagree.
    AfxThrowFileException(CFileException::generic, -1, m_strFileName);
}
