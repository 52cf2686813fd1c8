// Copy lists: files found by scanning source trees with a file mask, the folders they
// need, and the copy itself with progress reports and an early stop.
#pragma once

#include <atomic>
#include <vector>

#include "platform/mfc/Array.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CInstallLog;

// One item of a file set: a path relative to the source folder and its option letters.
struct FileSetItem {
    CString path;
    BYTE d = 0;
    BYTE v = 0;
    BYTE s = 0;
};
typedef std::vector<FileSetItem> CFileSetItemArray;

struct FileCopyEntry {
    CString source;       // lower case
    CString destination;  // lower case
    CString found;        // the source as the search spelled it: the file copied
    DWORD size = 0;       // low 32 bits of the source's size; all ones when it was not found
    WORD reserved1 = 0;
    WORD reserved2 = 0;
};

// Sent to the progress window with the bytes copied so far in wParam.
#define WM_SETUP_PROGRESS 4899

class CFileCopyList : public CObject {
    DECLARE_DYNAMIC(CFileCopyList)

public:
    CFileCopyList() = default;
    CFileCopyList(const CFileCopyList&) = delete;
    CFileCopyList& operator=(const CFileCopyList&) = delete;

    void Clear();
    // Every file the item names below the source base; both bases end with "\". An item
    // with a folder part drops that folder level at the destination; with the flag, a
    // folder without entries is still made at the destination.
    void AddTree(LPCSTR sourceBase, LPCSTR item, LPCSTR destinationBase, BOOL keepEmptyFolders);
    ULONGLONG GetTotalSize() const;
    void SetLog(CInstallLog* log) { m_log = log; }
    CInstallLog* GetLog() const { return m_log; }
    // Makes the folders, copies every entry and sends the running byte count (from
    // firstCount) to the window, when there is one; TRUE when every file was copied.
    BOOL CopyFiles(HWND progressWindow, ULONGLONG firstCount);
    // Safe from another thread: the copy skips every file not yet begun.
    void Cancel() { m_stop = true; }
    bool IsCancelled() const { return m_stop; }

    int GetCount() const { return int(m_entries.size()); }
    const FileCopyEntry& GetAt(int index) const { return m_entries[size_t(index)]; }
    const CStringArray& GetExtraDirectories() const { return m_extraDirectories; }

private:
    void AddTreeFrom(const CString& sourceBase, const CString& item, const CString& destinationBase,
                     CString relativeRoot, BOOL keepEmptyFolders);
    void CreateDirectories();
    void MakeDirectory(const CString& directory);

    std::vector<FileCopyEntry> m_entries;
    CStringArray m_extraDirectories;
    std::atomic<bool> m_stop{false};
    CInstallLog* m_log = nullptr;
    ULONGLONG m_totalSize = 0;
};
