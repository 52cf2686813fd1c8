#include "platform/mfc/FileFind.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CFileFind, CObject)

CFileFind::CFileFind() : m_hContext(nullptr), m_found(), m_next(), m_hasFound(false), m_hasNext(false)
{
}

CFileFind::~CFileFind()
{
    Close();
}

void CFileFind::Close()
{
    if (m_hContext && m_hContext != INVALID_HANDLE_VALUE)
        FindClose(m_hContext);
    m_hContext = nullptr;
    m_hasFound = false;
    m_hasNext = false;
    m_strRoot.Empty();
}

BOOL CFileFind::FindFile(LPCSTR name, DWORD)
{
    Close();
    if (!name || !*name)
        name = "*.*";
    HANDLE context = FindFirstFileA(name, &m_next);
    if (context == INVALID_HANDLE_VALUE)
        return FALSE;
    m_hContext = context;
    m_hasNext = true;

    // The root is the folder part of the pattern's full path.
    char full[MAX_PATH];
    char* filePart = nullptr;
    DWORD length = GetFullPathNameA(name, sizeof full, full, &filePart);
    CString root = (length > 0 && length < sizeof full) ? CString(full, int(length)) : CString(name);
    int cut = -1;
    for (int i = 0; i < root.GetLength(); ++i)
        if (root[i] == '\\' || root[i] == '/')
            cut = i;
    // A pattern right under the top folder keeps its separator as the root.
    m_strRoot = cut > 0 ? root.Left(cut) : cut == 0 ? root.Left(1) : CString();
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (!m_hContext || !m_hasNext)
        return FALSE;
    m_found = m_next;
    m_hasFound = true;
    m_hasNext = ::FindNextFileA(m_hContext, &m_next) != FALSE;
    return m_hasNext;
}

DWORD CFileFind::GetLength() const
{
    return m_hasFound ? m_found.nFileSizeLow : 0;
}

CString CFileFind::GetFileName() const
{
    return m_hasFound ? CString(m_found.cFileName) : CString();
}

CString CFileFind::GetFilePath() const
{
    if (!m_hasFound)
        return CString();
    CString path = m_strRoot;
    if (path.IsEmpty())
        return GetFileName();
    if (path[path.GetLength() - 1] != '\\' && path[path.GetLength() - 1] != '/')
        path += '\\';
    return path + GetFileName();
}

CString CFileFind::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

BOOL CFileFind::GetLastWriteTime(FILETIME* time) const
{
    if (!m_hasFound || !time)
        return FALSE;
    *time = m_found.ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(FILETIME* time) const
{
    if (!m_hasFound || !time)
        return FALSE;
    *time = m_found.ftLastAccessTime;
    return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* time) const
{
    if (!m_hasFound || !time)
        return FALSE;
    *time = m_found.ftCreationTime;
    return TRUE;
}

BOOL CFileFind::MatchesMask(DWORD mask) const
{
    return m_hasFound && (m_found.dwFileAttributes & mask) != 0;
}

BOOL CFileFind::IsDots() const
{
    return IsDirectory() && (std::strcmp(m_found.cFileName, ".") == 0 || std::strcmp(m_found.cFileName, "..") == 0);
}
