// The file system with Windows semantics. Every path is in Windows form and goes
// through the boundary of Path.h. Existence and attribute queries always ask the disk.
#pragma once

#include <cstdio>

#include "platform/win/Kernel.h"

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)

// Read-only is the absence of every write bit; clearing it gives the owner write access.
// A name starting with '.' reads as hidden.
DWORD GetFileAttributesA(LPCSTR path);
BOOL SetFileAttributesA(LPCSTR path, DWORD attributes);
#define GetFileAttributes GetFileAttributesA
#define SetFileAttributes SetFileAttributesA

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES attributes);
BOOL RemoveDirectoryA(LPCSTR path);
BOOL DeleteFileA(LPCSTR path);
BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists);
BOOL MoveFileA(LPCSTR existing, LPCSTR target);
#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_WRITE_THROUGH 0x00000008
BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags);
#define CreateDirectory CreateDirectoryA
#define RemoveDirectory RemoveDirectoryA
#define DeleteFile DeleteFileA
#define CopyFile CopyFileA
#define MoveFile MoveFileA
#define MoveFileEx MoveFileExA

// Current folder in Windows form (see Path.h); returns the length, or the size needed
// when the buffer is too small.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR path);
#define GetCurrentDirectory GetCurrentDirectoryA
#define SetCurrentDirectory SetCurrentDirectoryA

// The layer's Windows folder, where bare profile names and the installer's error file
// go: $XDG_CONFIG_HOME/tovi/windows (or ~/.config/tovi/windows), made when first asked
// for. Returns the length, or the size needed when the buffer is too small.
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);
#define GetWindowsDirectory GetWindowsDirectoryA

// The temporary folder with its trailing backslash.
DWORD GetTempPathA(DWORD size, LPSTR buffer);
#define GetTempPath GetTempPathA
DWORD GetFullPathNameA(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart);
#define GetFullPathName GetFullPathNameA

// Drive types of a root such as "C:\" (through the drive table) or of any folder.
#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6
UINT GetDriveTypeA(LPCSTR rootPath);
#define GetDriveType GetDriveTypeA

BOOL GetDiskFreeSpaceExA(LPCSTR folder, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total,
                         PULARGE_INTEGER totalFree);
#define GetDiskFreeSpaceEx GetDiskFreeSpaceExA

// Directory search. '*' matches any run, '?' one character, without regard to case;
// "*.*" also matches names without a dot, and a pattern ending in "." matches names
// without an extension. "." and ".." are listed for folders other than the root.
struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAA WIN32_FIND_DATA;
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATAA;
HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data);
BOOL FindClose(HANDLE find);
#define FindFirstFile FindFirstFileA
#define FindNextFile FindNextFileA
// The same wildcard rule, for callers that match names themselves.
bool WildcardMatch(const char* pattern, const char* name);

// Handles on files.
#define GENERIC_READ 0x80000000L
#define GENERIC_WRITE 0x40000000L
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_FLAG_WRITE_THROUGH 0x80000000
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES attributes,
                   DWORD disposition, DWORD flags, HANDLE templateFile);
#define CreateFile CreateFileA
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPVOID overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPVOID overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* newPosition, DWORD method);
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);
BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite);
// CloseHandle (Kernel.h) closes file handles too.

// FILETIME is in 100 ns units since 1601-01-01 UTC.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);

// Temporary file names: creates a file "<prefix><hex>.tmp" in the folder exclusively
// and returns its number; 'unique' nonzero only builds the name, as on Windows.
UINT GetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR tempFileName);
#define GetTempFileName GetTempFileNameA

// Writes a whole file at once: the bytes go to a new file in the same folder, reach the
// disk and only then take the old file's place (keeping its permission bits), so a write
// that fails half-way (disk full, a size limit, a kill) leaves the old file as it was.
// A read-only file or a folder is refused (ERROR_ACCESS_DENIED), as opening it for
// writing would be. FALSE with the last error set on failure.
BOOL WinReplaceFileContent(LPCSTR path, LPCVOID data, DWORD size);

// Makes a folder "<prefix><random>" in 'parent' that only this user can enter, with a
// name nobody can foresee; its Windows-form path with a trailing backslash in 'made'
// ('size' bytes). FALSE with the last error set on failure.
BOOL WinCreatePrivateFolder(LPCSTR parent, LPCSTR prefix, LPSTR made, DWORD size);

// C streams on Windows-form paths. A 't' in the mode (or no 'b') is text mode:
// "\n" is written as CR LF and CR is dropped before LF on reading.
FILE* WinFopen(const char* path, const char* mode);
// Creates the file exclusively (fails when it exists), as fopen mode "wx".
FILE* WinFopenExclusive(const char* path, bool text);
