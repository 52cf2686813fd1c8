#include "Install/InstallLog.h"

#include <set>
#include <vector>

#include "Communs/Classes/FileHelpers.h"
#include "Communs/Classes/Registry.h"
#include "platform/mfc/Exception.h"
#include "platform/win/Files.h"

IMPLEMENT_DYNAMIC(CLoggedFile, CObject)
IMPLEMENT_DYNAMIC(CLoggedRegValue, CObject)
IMPLEMENT_DYNAMIC(CLoggedRegKey, CObject)
IMPLEMENT_DYNAMIC(CLoggedFileList, CObject)
IMPLEMENT_DYNAMIC(CLoggedRegValueList, CObject)
IMPLEMENT_DYNAMIC(CLoggedRegKeyList, CObject)
IMPLEMENT_DYNAMIC(CInstallLog, CObject)

namespace {

// The folders that hold the copies of overwritten files, at the root of their volume.
const char kKeptFolderPrefix[] = "~SetupKept";

DWORD RootValue(HKEY root)
{
    return DWORD(reinterpret_cast<ULONG_PTR>(root));
}

HKEY RootKey(DWORD value)
{
    return reinterpret_cast<HKEY>(ULONG_PTR(value));
}

// Record lists keep a 32-bit count: the class library's count form is for string lists.
DWORD LoadCount(CArchive& ar)
{
    DWORD count = 0;
    ar >> count;
    return count;
}

// The exact file, with a second try once its read-only attribute is cleared; a file
// that is not there counts as deleted.
bool DeleteExactFile(const CString& path)
{
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    if (DeleteFileA(path))
        return true;
    SetFileAttributesA(path, attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
    return DeleteFileA(path) != FALSE;
}

bool MatchesAny(const CStringArray& patterns, const CString& path)
{
    for (int i = 0; i < patterns.GetSize(); ++i)
        if (MatchFileName(patterns[i], path))
            return true;
    return false;
}

struct NoCaseLess {
    bool operator()(const CString& a, const CString& b) const { return a.CompareNoCase(b) < 0; }
};

}  // namespace

void CLoggedFileList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(m_records.size());
        for (const auto& record : m_records)
            ar << record->m_path << record->m_size << record->m_reserved1 << record->m_reserved2;
    } else {
        m_records.clear();
        for (DWORD count = LoadCount(ar); count > 0; --count) {
            CLoggedFile& record = Add();
            ar >> record.m_path >> record.m_size >> record.m_reserved1 >> record.m_reserved2;
        }
    }
}

void CLoggedRegValueList::Serialize(CArchive& ar)
{
    // Stored key path first, then the value name: the uninstaller reads them so.
    if (ar.IsStoring()) {
        ar << DWORD(m_records.size());
        for (const auto& record : m_records)
            ar << record->m_keyPath << record->m_valueName << record->m_root;
    } else {
        m_records.clear();
        for (DWORD count = LoadCount(ar); count > 0; --count) {
            CLoggedRegValue& record = Add();
            ar >> record.m_keyPath >> record.m_valueName >> record.m_root;
        }
    }
}

void CLoggedRegKeyList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(m_records.size());
        for (const auto& record : m_records)
            ar << record->m_keyPath << record->m_root;
    } else {
        m_records.clear();
        for (DWORD count = LoadCount(ar); count > 0; --count) {
            CLoggedRegKey& record = Add();
            ar >> record.m_keyPath >> record.m_root;
        }
    }
}

CInstallLog::CInstallLog() : m_version(0), m_recording(0), m_lastSerializationOk(0) {}

CInstallLog::~CInstallLog()
{
    DropKeptItems();
}

void CInstallLog::AddFile(LPCSTR path)
{
    if (!m_recording)
        return;
    CLoggedFile& record = m_files.Add();
    record.m_path = path;
    record.m_size = GetFileLength(path);
}

void CInstallLog::AddDirectory(LPCSTR path)
{
    if (m_recording)
        m_folders.Add(path);
}

void CInstallLog::AddRegistryValue(HKEY root, LPCSTR keyPath, LPCSTR valueName)
{
    if (!m_recording)
        return;
    CLoggedRegValue& record = m_registryValues.Add();
    record.m_root = RootValue(root);
    record.m_keyPath = keyPath;
    record.m_valueName = valueName;
}

void CInstallLog::AddRegistryKey(HKEY root, LPCSTR keyPath)
{
    if (!m_recording)
        return;
    CLoggedRegKey& record = m_registryKeys.Add();
    record.m_root = RootValue(root);
    record.m_keyPath = keyPath;
}

void CInstallLog::AddProductKey(HKEY root, LPCSTR keyPath)
{
    if (!m_recording)
        return;
    CLoggedRegKey& record = m_productKeys.Add();
    record.m_root = RootValue(root);
    record.m_keyPath = keyPath;
}

void CInstallLog::AddDeleteFile(LPCSTR pattern)
{
    if (m_recording)
        m_deleteFiles.Add(pattern);
}

void CInstallLog::AddDeleteFolder(LPCSTR path)
{
    if (m_recording)
        m_deleteFolders.Add(path);
}

void CInstallLog::AddKeepFile(LPCSTR pattern)
{
    if (m_recording)
        m_keepFiles.Add(pattern);
}

void CInstallLog::AddKeepFolder(LPCSTR pattern)
{
    if (m_recording)
        m_keepFolders.Add(pattern);
}

void CInstallLog::ClearUninstallerLists()
{
    m_deleteFiles.RemoveAll();
    m_deleteFolders.RemoveAll();
    m_keepFiles.RemoveAll();
    m_keepFolders.RemoveAll();
}

bool CInstallLog::CreateDirectoryPath(LPCSTR folder)
{
    CString path = AddTrailingBackslash(folder ? folder : "");
    int first = path.Find('\\');
    if (first < 0)
        return false;
    CString level;
    int next;
    if (first == 0) {
        if (path.GetLength() < 2 || path[1] != '\\')
            return false;
        int end = path.Find('\\', 2);
        if (end < 0 || end == 2)
            return false;
        level = path.Left(end + 1);
        next = end + 1;
    } else {
        level = path.Left(first + 1);
        next = first + 1;
    }
    while (next < path.GetLength()) {
        int end = path.Find('\\', next);
        level += path.Mid(next, end - next + 1);
        next = end + 1;
        if (DirectoryExists(level))
            continue;
        if (!CreateDirectoryA(level, nullptr))
            return false;
        AddDirectory(level);
    }
    return true;
}

const CInstallLog::KeptFile* CInstallLog::FindKeptFile(const CString& path) const
{
    for (const KeptFile& kept : m_keptFiles)
        if (kept.path.CompareNoCase(path) == 0)
            return &kept;
    return nullptr;
}

const CInstallLog::KeptValue* CInstallLog::FindKeptValue(DWORD root, const CString& keyPath,
                                                         const CString& valueName) const
{
    for (const KeptValue& kept : m_keptValues)
        if (kept.root == root && kept.keyPath.CompareNoCase(keyPath) == 0 &&
            kept.valueName.CompareNoCase(valueName) == 0)
            return &kept;
    return nullptr;
}

void CInstallLog::KeepOldFile(LPCSTR path)
{
    if (!m_recording || !path || !FileExists(path) || FindKeptFile(path))
        return;
    // A file this installation made is simply deleted again.
    for (int i = 0; i < m_files.GetCount(); ++i)
        if (m_files.GetAt(i).m_path.CompareNoCase(path) == 0)
            return;
    if (m_keptFolder.IsEmpty()) {
        // Private to this user, on the volume of what is kept: the shared temporary folder
        // would show the copies to everybody and may be too small for them.
        char made[MAX_PATH * 2];
        if (!WinCreatePrivateFolder(GetVolumeRoot(path), kKeptFolderPrefix, made, sizeof made))
            return;
        m_keptFolder = made;
    }
    CString copy;
    copy.Format("%s%u", (LPCSTR)m_keptFolder, unsigned(m_keptFiles.size()));
    if (CopyFileA(path, copy, TRUE))
        m_keptFiles.push_back({path, copy});
}

void CInstallLog::KeepOldValue(HKEY root, LPCSTR keyPath, LPCSTR valueName)
{
    if (!m_recording || FindKeptValue(RootValue(root), keyPath, valueName))
        return;
    for (int i = 0; i < m_registryValues.GetCount(); ++i) {
        const CLoggedRegValue& value = m_registryValues.GetAt(i);
        if (value.m_root == RootValue(root) && value.m_keyPath.CompareNoCase(keyPath) == 0 &&
            value.m_valueName.CompareNoCase(valueName) == 0)
            return;
    }
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        std::string data(size, '\0');
        if (RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
            ERROR_SUCCESS) {
            data.resize(size);
            m_keptValues.push_back({RootValue(root), keyPath, valueName, type, data});
        }
    }
    RegCloseKey(key);
}

void CInstallLog::CleanLeftKeptFolders(LPCSTR anyPathOnVolume)
{
    const CString root = GetVolumeRoot(anyPathOnVolume ? anyPathOnVolume : "");
    if (root.IsEmpty())
        return;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(root + kKeptFolderPrefix + "*", &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    std::vector<CString> left;
    do {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            left.push_back(root + data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    for (const CString& folder : left)
        DeleteDirectoryTree(folder);
}

void CInstallLog::DropKeptItems()
{
    for (const KeptFile& kept : m_keptFiles)
        DeleteExactFile(kept.copy);
    m_keptFiles.clear();
    m_keptValues.clear();
    if (!m_keptFolder.IsEmpty())
        DeleteDirectoryTree(m_keptFolder);
    m_keptFolder.Empty();
}

bool CInstallLog::RestoreFile(const KeptFile& kept)
{
    DWORD attributes = GetFileAttributesA(kept.path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesA(kept.path, attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
    return MoveFileExA(kept.copy, kept.path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) != FALSE;
}

bool CInstallLog::RestoreValue(const KeptValue& kept)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(RootKey(kept.root), kept.keyPath, 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS)
        return false;
    LONG error = RegSetValueExA(key, kept.valueName, 0, kept.type, reinterpret_cast<const BYTE*>(kept.data.data()),
                                DWORD(kept.data.size()));
    RegCloseKey(key);
    return error == ERROR_SUCCESS;
}

int CInstallLog::RollbackKey(const CLoggedRegKey& record)
{
    CRegistry key;
    if (!key.Open(RootKey(record.m_root), record.m_keyPath, KEY_READ | KEY_WRITE))
        return ROLLBACK_KEYOPEN;
    CStringArray subKeys, values;
    if (!key.EnumSubKeys(subKeys) || !key.EnumValues(values) || subKeys.GetSize() > 0 || values.GetSize() > 0)
        return 0;
    key.Close();
    CRegistry root;
    if (!root.Open(RootKey(record.m_root), "", KEY_READ | KEY_WRITE) || !root.DeleteKey(record.m_keyPath))
        return ROLLBACK_KEYDELETE;
    return 0;
}

int CInstallLog::Rollback()
{
    int flags = 0;

    // A path recorded twice is undone once, at its newest record.
    std::set<CString, NoCaseLess> done;
    for (int i = m_files.GetCount() - 1; i >= 0; --i) {
        const CString& path = m_files.GetAt(i).m_path;
        if (MatchesAny(m_keepFiles, path) || !done.insert(path).second)
            continue;
        // The exact path: a name that holds a wildcard must not take other files with it.
        const KeptFile* kept = FindKeptFile(path);
        if (!(kept ? RestoreFile(*kept) : DeleteExactFile(path)))
            flags |= ROLLBACK_FILE;
    }
    // Files kept before a step that then recorded nothing (an uninstall log that could
    // not be written) come back too.
    for (const KeptFile& kept : m_keptFiles)
        if (done.find(kept.path) == done.end() && !RestoreFile(kept))
            flags |= ROLLBACK_FILE;

    for (int i = int(m_folders.GetSize()) - 1; i >= 0; --i) {
        if (MatchesAny(m_keepFolders, m_folders[i]))
            continue;
        if (!RemoveDirectoryIfNoFiles(m_folders[i]))
            flags |= ROLLBACK_FOLDER;
    }

    for (int i = int(m_deleteFiles.GetSize()) - 1; i >= 0; --i)
        if (!DeleteFiles(m_deleteFiles[i]))
            flags |= ROLLBACK_DELETEFILE;

    for (int i = int(m_deleteFolders.GetSize()) - 1; i >= 0; --i)
        if (!DeleteDirectoryTree(m_deleteFolders[i]))
            flags |= ROLLBACK_DELETEFOLDER;

    std::set<CString, NoCaseLess> valuesDone;
    for (int i = m_registryValues.GetCount() - 1; i >= 0; --i) {
        const CLoggedRegValue& value = m_registryValues.GetAt(i);
        CString id;
        id.Format("%08lX\\%s\\%s", (unsigned long)value.m_root, (LPCSTR)value.m_keyPath, (LPCSTR)value.m_valueName);
        if (!valuesDone.insert(id).second)
            continue;
        if (const KeptValue* kept = FindKeptValue(value.m_root, value.m_keyPath, value.m_valueName)) {
            if (!RestoreValue(*kept))
                flags |= ROLLBACK_VALUE;
            continue;
        }
        CRegistry key;
        if (!key.Open(RootKey(value.m_root), value.m_keyPath, KEY_READ | KEY_WRITE) ||
            !key.DeleteValue(value.m_valueName))
            flags |= ROLLBACK_VALUE;
    }

    for (int i = m_registryKeys.GetCount() - 1; i >= 0; --i)
        flags |= RollbackKey(m_registryKeys.GetAt(i));
    for (int i = 0; i < m_productKeys.GetCount(); ++i)
        flags |= RollbackKey(m_productKeys.GetAt(i));

    DropKeptItems();
    return flags;
}

void CInstallLog::Serialize(CArchive& ar)
{
    try {
        if (ar.IsStoring()) {
            ar << m_version;
            m_files.Serialize(ar);
            m_registryValues.Serialize(ar);
            m_registryKeys.Serialize(ar);
            m_folders.Serialize(ar);
            m_deleteFiles.Serialize(ar);
            m_deleteFolders.Serialize(ar);
            if (m_version >= 1)
                m_productKeys.Serialize(ar);
            if (m_version >= 2) {
                m_keepFiles.Serialize(ar);
                m_keepFolders.Serialize(ar);
            }
            if (m_version >= 3)
                ar << m_productName;
        } else {
            ar >> m_version;
            m_files.Serialize(ar);
            m_registryValues.Serialize(ar);
            m_registryKeys.Serialize(ar);
            m_folders.Serialize(ar);
            m_deleteFiles.Serialize(ar);
            m_deleteFolders.Serialize(ar);
            m_productKeys.RemoveAll();
            m_keepFiles.RemoveAll();
            m_keepFolders.RemoveAll();
            m_productName.Empty();
            if (m_version >= 1)
                m_productKeys.Serialize(ar);
            if (m_version >= 2) {
                m_keepFiles.Serialize(ar);
                m_keepFolders.Serialize(ar);
            }
            if (m_version >= 3)
                ar >> m_productName;
        }
        m_lastSerializationOk = 1;
    } catch (CException* e) {
        e->Delete();
        m_lastSerializationOk = 0;
    }
}

bool MatchWildcard(LPCSTR pattern, LPCSTR name)
{
    if (!pattern || !name || !*name)
        return false;
    // Iterative matching with one back-track point: the last star seen.
    const char* p = pattern;
    const char* n = name;
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n) {
        if (*p == '*') {
            while (*p == '*')
                ++p;
            star = p;
            resume = n;
        } else if (*p == '?' || (*p && *p == *n)) {
            ++p;
            ++n;
        } else if (star) {
            p = star;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*p == '*')
        ++p;
    return *p == '\0';
}

bool MatchFileName(LPCSTR pattern, LPCSTR path)
{
    CString patternDrive, patternFolder, patternName, patternExtension;
    CString pathDrive, pathFolder, pathName, pathExtension;
    SplitPath(pattern ? pattern : "", patternDrive, patternFolder, patternName, patternExtension);
    SplitPath(path ? path : "", pathDrive, pathFolder, pathName, pathExtension);
    return MatchWildcard(patternName, pathName) && MatchWildcard(patternExtension, pathExtension);
}
