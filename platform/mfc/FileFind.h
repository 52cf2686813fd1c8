// CFileFind: the directory search of the Windows-shaped layer (Windows wildcard rules)
// with the class library's walk: FindFile starts the search, and each FindNextFile
// makes the next match current and answers whether another one follows, so the
// match current after a FALSE answer is still to be used.
#pragma once

#include "platform/mfc/String.h"
#include "platform/mfc/Object.h"
#include "platform/win/Files.h"

class CFileFind : public CObject {
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind();
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;
    ~CFileFind() override;

    // A null name searches "*.*" in the current folder. FALSE when nothing matches.
    virtual BOOL FindFile(LPCSTR name = nullptr, DWORD unused = 0);
    virtual BOOL FindNextFile();
    void Close();

    // Of the current match; empty or 0 before the first FindNextFile.
    DWORD GetLength() const;
    CString GetFileName() const;
    // The folder of the pattern (full path) and the name.
    CString GetFilePath() const;
    CString GetFileTitle() const;
    CString GetRoot() const { return m_strRoot; }
    BOOL GetLastWriteTime(FILETIME* time) const;
    BOOL GetLastAccessTime(FILETIME* time) const;
    BOOL GetCreationTime(FILETIME* time) const;

    BOOL MatchesMask(DWORD mask) const;
    BOOL IsDots() const;
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsTemporary() const { return MatchesMask(FILE_ATTRIBUTE_TEMPORARY); }
    BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
    BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }

private:
    HANDLE m_hContext;
    WIN32_FIND_DATAA m_found;
    WIN32_FIND_DATAA m_next;
    bool m_hasFound;
    bool m_hasNext;
    CString m_strRoot;
};
