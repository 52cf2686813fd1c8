#include "Communs/Classes/FileHelpers.h"

#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/Crt.h"
#include "platform/win/Files.h"
#include "platform/win/Kernel.h"
#include "platform/win/Module.h"
#include "platform/mfc/StdioFile.h"

namespace {

// A system call that fills a buffer, read again when the classic buffer is too small.
template <typename Call>
CString ReadSystemName(Call call)
{
    std::vector<char> buffer(MAX_PATH);
    DWORD length = call(DWORD(buffer.size()), buffer.data());
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = call(DWORD(buffer.size()), buffer.data());
    }
    if (length == 0 || length >= buffer.size())
        return CString();
    return CString(buffer.data(), int(length));
}

bool IsDotEntry(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The entries of a listing other than "." and "..", in listing order. False when
// nothing can be listed.
struct FoundEntry {
    CString name;
    bool directory;
};

bool ListEntries(const CString& pattern, std::vector<FoundEntry>& entries)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern, &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    do {
        if (!IsDotEntry(data.cFileName))
            // A link to a folder is removed or copied as a link: walking into it would
            // reach files outside the tree.
            entries.push_back({data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                                                   (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0});
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return true;
}

// Deletes a file, clearing its read-only attribute for a second try.
bool DeleteFileForce(const CString& name)
{
    if (DeleteFileA(name))
        return true;
    DWORD attributes = GetFileAttributesA(name);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesA(name, attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
    return DeleteFileA(name) != FALSE;
}

CString WithoutTrailingBackslash(const CString& name)
{
    if (name.GetLength() > 1 && name[name.GetLength() - 1] == '\\')
        return name.Left(name.GetLength() - 1);
    return name;
}

}  // namespace

CString GetCurrentDir()
{
    return AddTrailingBackslash(
        ReadSystemName([](DWORD size, char* buffer) { return GetCurrentDirectoryA(size, buffer); }));
}

CString GetWindowsDir()
{
    return AddTrailingBackslash(
        ReadSystemName([](DWORD size, char* buffer) { return GetWindowsDirectoryA(buffer, size); }));
}

CString GetTempDir()
{
    return AddTrailingBackslash(
        ReadSystemName([](DWORD size, char* buffer) { return GetTempPathA(size, buffer); }));
}

CString GetModulePath(HMODULE module)
{
    // The call tells only that a name was cut, not how long it is: grow until it fits.
    for (DWORD size = MAX_PATH; size <= 65536; size *= 2) {
        std::vector<char> buffer(size);
        DWORD length = GetModuleFileNameA(module, buffer.data(), size);
        if (length == 0)
            return CString();
        if (length < size - 1)
            return CString(buffer.data(), int(length));
    }
    return CString();
}

CString GetModuleDirectory(HMODULE module)
{
    return GetFileDirectory(GetModulePath(module));
}

CString AddTrailingBackslash(CString name)
{
    if (!name.IsEmpty() && name[name.GetLength() - 1] != '\\')
        name += '\\';
    return name;
}

void SplitPath(CString path, CString& drive, CString& directory, CString& name, CString& extension)
{
    // The rules of the C library's splitter, without its 255-character cap on each
    // part: deep folders must not come back cut.
    const std::string& p = path.str();
    size_t begin = 0;
    drive.Empty();
    if (p.size() >= 2 && p[1] == ':') {
        drive = CString(p.substr(0, 2));
        begin = 2;
    }
    size_t slash = p.find_last_of("\\/");
    size_t nameBegin = begin;
    if (slash != std::string::npos && slash >= begin)
        nameBegin = slash + 1;
    directory = CString(p.substr(begin, nameBegin - begin));
    std::string file = p.substr(nameBegin);
    size_t dot = file.rfind('.');
    if (dot == std::string::npos) {
        name = CString(file);
        extension.Empty();
    } else {
        name = CString(file.substr(0, dot));
        extension = CString(file.substr(dot));
    }
}

CString GetFileDirectory(CString path)
{
    CString drive, directory, name, extension;
    SplitPath(path, drive, directory, name, extension);
    return AddTrailingBackslash(drive + directory);
}

CString GetFileNameAndExtension(CString path)
{
    CString drive, directory, name, extension;
    SplitPath(path, drive, directory, name, extension);
    return name + extension;
}

CString GetFileExtension(CString path)
{
    CString drive, directory, name, extension;
    SplitPath(path, drive, directory, name, extension);
    return extension;
}

CString GetFileBaseName(CString path)
{
    CString drive, directory, name, extension;
    SplitPath(path, drive, directory, name, extension);
    return name;
}

CString ChangeFileExtension(CString path, CString extension)
{
    CString drive, directory, name, oldExtension;
    SplitPath(path, drive, directory, name, oldExtension);
    CString result = drive + directory + name;
    if (!extension.IsEmpty()) {
        if (extension[0] != '.')
            result += '.';
        result += extension;
    }
    return result;
}

bool HasFileExtension(CString path, CString extension)
{
    if (!extension.IsEmpty() && extension[0] == '.')
        extension = extension.Mid(1);
    if (extension.IsEmpty())
        return false;
    CString own = GetFileExtension(path);
    if (!own.IsEmpty() && own[0] == '.')
        own = own.Mid(1);
    return own.CompareNoCase(extension) == 0;
}

CString GetParentDirectory(CString path)
{
    if (!path.IsEmpty() && path[path.GetLength() - 1] == '\\')
        path = path.Left(path.GetLength() - 1);
    int last = path.ReverseFind('\\');
    if (last < 0)
        return CString();
    return path.Left(last + 1);
}

CString MakeRelativePath(CString baseDirectory, CString path)
{
    CString base = AddTrailingBackslash(baseDirectory);
    int length = base.GetLength();
    if (path.GetLength() >= length && path.Left(length).CompareNoCase(base) == 0)
        return path.Mid(length);
    return CString();
}

bool IsUncPath(CString name)
{
    return name.GetLength() >= 3 && name[0] == '\\' && name[1] == '\\';
}

CString GetVolumeRoot(CString path)
{
    if (IsUncPath(path)) {
        const int server = path.Find('\\', 2);
        const int share = server < 0 ? -1 : path.Find('\\', server + 1);
        return AddTrailingBackslash(share < 0 ? path : path.Left(share));
    }
    if (path.GetLength() >= 2 && path[1] == ':')
        return path.Left(2) + "\\";
    return CString();
}

CString ToSingleName(CString text)
{
    text.Remove('\\');
    text.Remove('/');
    while (text.Replace("..", "") > 0) {
    }
    return text;
}

bool StaysBelow(const CString& relative)
{
    if (relative.IsEmpty())
        return true;
    if (relative[0] == '\\' || relative[0] == '/' || relative.Find(':') >= 0)
        return false;
    CString rest = relative;
    rest.Replace('/', '\\');
    for (int start = 0; start <= rest.GetLength();) {
        int end = rest.Find('\\', start);
        if (end < 0)
            end = rest.GetLength();
        if (rest.Mid(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool IsAbsoluteFolderPath(const CString& path)
{
    int from = 0;
    if (IsUncPath(path)) {
        // A server and a share at least.
        const int server = path.Find('\\', 2);
        if (server <= 2 || server + 1 >= path.GetLength() || path[server + 1] == '\\')
            return false;
        from = 2;
    } else {
        if (path.GetLength() < 3)
            return false;
        const char letter = char(Cp1252ToUpper(static_cast<unsigned char>(path.GetAt(0))));
        if (letter < 'A' || letter > 'Z' || path[1] != ':' || path[2] != '\\')
            return false;
        from = 3;
    }
    for (int i = from; i < path.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (c < 32 || std::strchr("<>:\"/|?*", c))
            return false;
    }
    return true;
}

int GetDriveKind(CString path)
{
    if (path.GetLength() >= 2 && path[0] == '\\' && path[1] == '\\')
        return 3;
    char letter = char(Cp1252ToUpper(static_cast<unsigned char>(path.GetAt(0))));
    if (letter < 'A' || letter > 'Z')
        return 0;
    char root[] = "C:\\";
    root[0] = letter;
    switch (GetDriveTypeA(root)) {
    case DRIVE_REMOVABLE: return letter <= 'B' ? 1 : 5;
    case DRIVE_FIXED:
    case DRIVE_RAMDISK: return 2;
    case DRIVE_REMOTE: return 3;
    case DRIVE_CDROM: return 4;
    default: return 0;
    }
}

bool FileExists(CString name)
{
    DWORD attributes = GetFileAttributesA(name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(CString name)
{
    DWORD attributes = GetFileAttributesA(name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

DWORD GetFileLength(CString name)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(name, &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0xFFFFFFFF;
    FindClose(find);
    return data.nFileSizeLow;
}

bool IsDirectoryEmpty(CString directory)
{
    std::vector<FoundEntry> entries;
    if (!ListEntries(directory + "*.*", entries)) {
        // A folder that cannot be listed is not known to be empty; one where nothing
        // matches (a root lists no "." entries) is.
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND && DirectoryExists(directory);
    }
    return entries.empty();
}

bool CreateDirectoryTree(CString path)
{
    // A bare name has no level to stand on.
    if (path.Find('\\') < 0)
        return false;
    path = AddTrailingBackslash(path);
    int first = path.Find('\\');
    CString prefix;
    int next;
    if (first == 0) {
        // A single backslash names the root of no drive in particular: a target that
        // lost its drive letter must not land at the root of the current one.
        if (path.GetLength() < 2 || path[1] != '\\')
            return false;
        // "\\server\" comes first; the share and what lies below it are created.
        int end = path.Find('\\', 2);
        if (end < 0)
            return false;
        prefix = path.Left(end + 1);
        next = end + 1;
    } else {
        // A drive ("C:\") or a relative name's first level.
        prefix = path.Left(first + 1);
        next = first + 1;
    }
    for (;;) {
        int end = path.Find('\\', next);
        // The first level is not made here: a drive that is not there fails.
        if (end < 0)
            return DirectoryExists(path);
        prefix += path.Mid(next, end - next + 1);
        next = end + 1;
        if (!DirectoryExists(prefix) && !CreateDirectoryA(prefix, nullptr))
            return false;
    }
}

bool DeleteFiles(CString pattern)
{
    CString drive, directory, name, extension;
    SplitPath(pattern, drive, directory, name, extension);
    std::vector<FoundEntry> entries;
    if (!ListEntries(pattern, entries))
        return true;
    for (const FoundEntry& entry : entries) {
        if (!DeleteFileForce(drive + directory + entry.name))
            return false;
    }
    return true;
}

bool DeleteDirectoryContents(CString directory)
{
    std::vector<FoundEntry> entries;
    if (!ListEntries(directory + "*.*", entries))
        return false;
    for (const FoundEntry& entry : entries) {
        CString path = directory + entry.name;
        if (entry.directory) {
            if (!DeleteDirectoryContents(path + "\\") || !RemoveDirectoryA(path))
                return false;
        } else if (!DeleteFileForce(path)) {
            return false;
        }
    }
    return true;
}

bool DeleteDirectoryTree(CString directory)
{
    if (!DirectoryExists(directory))
        return true;
    if (!DeleteDirectoryContents(AddTrailingBackslash(directory)))
        return false;
    return RemoveDirectoryA(WithoutTrailingBackslash(directory)) != FALSE;
}

bool RemoveDirectoryIfNoFiles(CString directory)
{
    if (!DirectoryExists(directory))
        return true;
    std::vector<FoundEntry> entries;
    ListEntries(directory + "*.*", entries);
    for (const FoundEntry& entry : entries) {
        if (!entry.directory)
            return true;
    }
    return RemoveDirectoryA(WithoutTrailingBackslash(directory)) != FALSE;
}

bool CopyDirectoryTree(CString source, CString target)
{
    if (!DirectoryExists(source) || !CreateDirectoryTree(target))
        return false;
    source = AddTrailingBackslash(source);
    target = AddTrailingBackslash(target);
    std::vector<FoundEntry> entries;
    ListEntries(source + "*.*", entries);
    for (const FoundEntry& entry : entries) {
        bool copied = entry.directory ? CopyDirectoryTree(source + entry.name, target + entry.name)
                                      : CopyFileA(source + entry.name, target + entry.name, FALSE) != FALSE;
        if (!copied)
            return false;
    }
    return true;
}

bool CopyFileRange(CFile& source, CFile& target, DWORD first, DWORD last)
{
    DWORD position = source.GetPosition();
    try {
        DWORD length = source.GetLength();
        if (last == 0xFFFFFFFF)
            last = length - 1;
        // A one-byte range (first = last) is a range too.
        if (length == 0 || first > last || first >= length || last >= length)
            return false;
        // Counted in 64 bits: a whole 4 GB range does not fit in 32.
        ULONGLONG count = ULONGLONG(last) - first + 1;
        target.SetLength(DWORD(count));
        source.Seek(LONG(first), CFile::begin);
        target.SeekToBegin();
        const UINT kChunk = 10000;
        std::unique_ptr<char[]> buffer(new char[kChunk]);
        while (count > 0) {
            UINT wanted = count < kChunk ? UINT(count) : kChunk;
            if (source.Read(buffer.get(), wanted) != wanted) {
                source.Seek(LONG(position), CFile::begin);
                return false;
            }
            target.Write(buffer.get(), wanted);
            count -= wanted;
        }
        source.Seek(LONG(position), CFile::begin);
        return true;
    } catch (CException* e) {
        e->Delete();
        try {
            source.Seek(LONG(position), CFile::begin);
        } catch (CException* again) {
            again->Delete();
        }
        return false;
    }
}

bool ReadWholeFile(CFile& file, CString& out)
{
    try {
        // The terminator's byte is added in 64 bits, so a 4 GB length cannot wrap.
        ULONGLONG length = file.GetLength();
        if (length >= ULONGLONG(INT_MAX))
            return false;
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[size_t(length) + 1]);
        if (!buffer)
            return false;
        UINT read = file.Read(buffer.get(), UINT(length));
        if (read == 0)
            return false;
        buffer[read] = '\0';
        out = buffer.get();
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

bool ReadTextFile(CString name, CString& out)
{
    CStdioFile file;
    if (!file.Open(name, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
        return false;
    bool result = ReadWholeFile(file, out);
    try {
        file.Close();
    } catch (CException* e) {
        e->Delete();
    }
    return result;
}

bool ReadBinaryFile(CString name, CString& out)
{
    CFile file;
    if (!file.Open(name, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    out.Empty();
    try {
        ULONGLONG length = file.GetLength();
        if (length > 0) {
            if (length >= ULONGLONG(INT_MAX))
                return false;
            CString data;
            char* buffer = data.GetBufferSetLength(int(length));
            UINT read = file.Read(buffer, UINT(length));
            if (read != UINT(length)) {
                data.ReleaseBuffer(0);
                return false;
            }
            data.ReleaseBuffer(int(length));
            // Up to the first zero byte, as the text it is used as.
            out = CString(data.GetString());
        }
        file.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
        out.Empty();
        return false;
    }
}

bool WriteText(CFile& file, CString text)
{
    try {
        file.Write(text.GetString(), UINT(text.GetLength()));
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

bool WriteTextLine(CFile& file, CString text)
{
    if (!WriteText(file, text))
        return false;
    if (text.IsEmpty() || text[text.GetLength() - 1] != '\n')
        return WriteText(file, "\r\n");
    return true;
}

bool WriteFileText(CString name, CString text, bool overwrite)
{
    if (!overwrite && FileExists(name))
        return false;
    CFile file;
    if (!file.Open(name, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive))
        return false;
    try {
        file.Write(text.GetString(), UINT(text.GetLength()));
        file.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        DeleteFileA(name);
        return false;
    }
}

bool OpenFileWithRetry(CFile& file, CString name, UINT openFlags, DWORD timeout, int steps)
{
    if (steps < 1)
        steps = 1;
    DWORD interval = timeout / DWORD(steps);
    DWORD start = GetTickCount();
    for (;;) {
        if (GetTickCount() - start >= timeout)
            return false;
        if (file.Open(name, openFlags))
            return true;
        Sleep(interval);
    }
}

CString GetUniqueTempFileName(const char* extension, const char* directory)
{
    CString folder = directory && *directory ? CString(directory) : GetTempDir();
    CString ext = extension && *extension ? CString(extension) : CString("tmp");
    for (long n = 0; n < LONG_MAX; ++n) {
        CString candidate;
        candidate.Format("%s~AT%ld.%s", folder.GetString(), n, ext.GetString());
        if (FileExists(candidate))
            continue;
        // Created at once, so that no other caller can take the same name.
        HANDLE file = CreateFileA(candidate, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return candidate;
        }
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && !FileExists(candidate) &&
            !DirectoryExists(candidate))
            return CString();
    }
    return CString();
}

CString CreateUniqueTempDirectory(const char* parent)
{
    CString folder = AddTrailingBackslash(parent && *parent ? CString(parent) : GetTempDir());
    for (long n = 0; n < LONG_MAX; ++n) {
        CString candidate;
        candidate.Format("%s~AT%ld", folder.GetString(), n);
        if (DirectoryExists(candidate))
            continue;
        if (!CreateDirectoryTree(candidate))
            return CString();
        return AddTrailingBackslash(candidate);
    }
    return CString();
}
