#include "Install/FileCopyList.h"

#include "Communs/Classes/FileHelpers.h"
#include "Install/InstallLog.h"
#include "platform/ui/Message.h"
#include "platform/win/Files.h"

IMPLEMENT_DYNAMIC(CFileCopyList, CObject)

namespace {

CString Lower(CString text)
{
    text.MakeLower();
    return text;
}

bool IsDotName(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

void CFileCopyList::Clear()
{
    m_entries.clear();
    m_extraDirectories.RemoveAll();
    m_totalSize = 0;
}

void CFileCopyList::AddTree(LPCSTR sourceBase, LPCSTR item, LPCSTR destinationBase, BOOL keepEmptyFolders)
{
    AddTreeFrom(sourceBase, item, destinationBase, sourceBase, keepEmptyFolders);
}

void CFileCopyList::AddTreeFrom(const CString& sourceBase, const CString& item, const CString& destinationBase,
                                CString relativeRoot, BOOL keepEmptyFolders)
{
    CString pattern = sourceBase + item;
    CString directory = GetFileDirectory(pattern);
    CString mask = GetFileNameAndExtension(pattern);
    if (item.Find('\\') >= 0)
        relativeRoot = directory;
    CString below = directory.Mid(relativeRoot.GetLength());

    // One search of the folder serves its files, which the mask picks by the search's own
    // rule, and its sub-folders, which are all walked.
    struct Found {
        CString name;
        DWORD size;
        bool folder;
    };
    std::vector<Found> entries;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(directory + "*.*", &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (IsDotName(data.cFileName))
                continue;
            const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            // A link to a folder would lead the walk out of the tree.
            if (folder && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                continue;
            entries.push_back({data.cFileName, data.nFileSizeLow, folder});
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    // A folder that is empty or missing.
    if (entries.empty()) {
        if (keepEmptyFolders)
            m_extraDirectories.Add(destinationBase + below);
        return;
    }
    // A mask of nothing names no file in this folder nor in any below it.
    if (mask.IsEmpty())
        return;

    for (const Found& found : entries) {
        if (found.folder || !WildcardMatch(mask, found.name))
            continue;
        FileCopyEntry entry;
        entry.found = directory + found.name;
        entry.source = Lower(entry.found);
        entry.destination = Lower(destinationBase + below + found.name);
        entry.size = found.size;
        m_entries.push_back(entry);
    }
    for (const Found& found : entries)
        if (found.folder)
            AddTreeFrom(directory + found.name + "\\", mask, destinationBase, relativeRoot, keepEmptyFolders);
}

ULONGLONG CFileCopyList::GetTotalSize() const
{
    ULONGLONG total = 0;
    for (const FileCopyEntry& entry : m_entries)
        total += entry.size;
    return total;
}

void CFileCopyList::MakeDirectory(const CString& directory)
{
    if (DirectoryExists(directory))
        return;
    // Every level made is recorded, so that a rollback leaves no empty parent behind.
    if (m_log)
        m_log->CreateDirectoryPath(directory);
    else
        CreateDirectoryTree(directory);
}

void CFileCopyList::CreateDirectories()
{
    CStringArray seen;
    for (const FileCopyEntry& entry : m_entries) {
        CString directory = GetFileDirectory(entry.destination);
        bool known = false;
        for (int i = 0; i < seen.GetSize() && !known; ++i)
            known = seen[i] == directory;
        if (!known)
            seen.Add(directory);
    }
    for (int i = 0; i < seen.GetSize(); ++i)
        MakeDirectory(seen[i]);
    for (int i = 0; i < m_extraDirectories.GetSize(); ++i)
        MakeDirectory(m_extraDirectories[i]);
}

BOOL CFileCopyList::CopyFiles(HWND progressWindow, ULONGLONG firstCount)
{
    m_totalSize = GetTotalSize();
    CreateDirectories();
    BOOL result = TRUE;
    ULONGLONG count = firstCount;
    for (const FileCopyEntry& entry : m_entries) {
        if (m_stop)
            continue;
        bool existed = FileExists(entry.destination);
        if (m_log)
            m_log->KeepOldFile(entry.destination);
        // The source as found: its letter case need not be looked up again.
        const CString& source = entry.found.IsEmpty() ? entry.source : entry.found;
        BOOL copied = CopyFileA(source, entry.destination, FALSE);
        if (!copied && FileExists(entry.destination)) {
            DWORD attributes = GetFileAttributesA(entry.destination);
            SetFileAttributesA(entry.destination, attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
            copied = CopyFileA(source, entry.destination, FALSE);
        }
        // A copy that broke off may leave part of a new file: it is recorded too, so that
        // a rollback removes it.
        if (m_log && (copied || (!existed && FileExists(entry.destination))))
            m_log->AddFile(entry.destination);
        if (!copied)
            result = FALSE;
        count += entry.size;
        if (progressWindow)
            SendMessageA(progressWindow, WM_SETUP_PROGRESS, WPARAM(count), 0);
    }
    return result;
}
