// File names, directories and whole-file input and output, shared by the three
// programs. Directory names that these helpers return end with a backslash; the
// helpers that list a directory expect one. Nothing here throws.
#pragma once

#include "platform/mfc/File.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

// Directories and names
CString GetCurrentDir();
CString GetWindowsDir();
CString GetTempDir();
CString GetModuleDirectory(HMODULE module);
CString GetModulePath(HMODULE module);
CString AddTrailingBackslash(CString name);
CString GetFileDirectory(CString path);
CString GetFileNameAndExtension(CString path);
CString GetFileExtension(CString path);
CString GetFileBaseName(CString path);
CString ChangeFileExtension(CString path, CString extension);
bool HasFileExtension(CString path, CString extension);
CString GetParentDirectory(CString path);
CString MakeRelativePath(CString baseDirectory, CString path);
bool IsUncPath(CString name);
// The root of the volume a path lies on, with its backslash: "C:\\", "\\\\server\\share\\";
// empty for a path without either.
CString GetVolumeRoot(CString path);
// A text from outside made one component of a path: separators ('\\', '/') and ".." go.
CString ToSingleName(CString text);
// A relative path that stays below the folder it is taken from: no "..", no root, no drive.
bool StaysBelow(const CString& relative);
// An absolute folder: "X:\\..." or "\\\\server\\share...", with none of the characters a
// Windows folder name may not hold.
bool IsAbsoluteFolderPath(const CString& path);
// 0 unknown, 1 floppy drive, 2 fixed disk, 3 network, 4 CD-ROM drive, 5 other removable drive.
int GetDriveKind(CString path);
// Drive "X:", directory with its trailing backslash, name, extension with its dot.
void SplitPath(CString path, CString& drive, CString& directory, CString& name, CString& extension);

// Existence and size
bool FileExists(CString name);
bool DirectoryExists(CString name);
// Low 32 bits of the size of the first match, or 0xFFFFFFFF when nothing matches.
DWORD GetFileLength(CString name);
bool IsDirectoryEmpty(CString directory);

// Creating, deleting and copying; each stops at its first failure.
bool CreateDirectoryTree(CString path);
bool DeleteFiles(CString pattern);
bool DeleteDirectoryContents(CString directory);
bool DeleteDirectoryTree(CString directory);
// True without removing anything when the directory holds a file.
bool RemoveDirectoryIfNoFiles(CString directory);
bool CopyDirectoryTree(CString source, CString target);
// Copies the bytes first..last of the source (last = all bits set: to the end) into
// the target, which gets exactly that length.
bool CopyFileRange(CFile& source, CFile& target, DWORD first, DWORD last);

// Whole files and temporary names
bool ReadWholeFile(CFile& file, CString& out);
bool ReadTextFile(CString name, CString& out);
bool ReadBinaryFile(CString name, CString& out);
bool WriteText(CFile& file, CString text);
// Adds CR LF unless the text already ends with a line feed.
bool WriteTextLine(CFile& file, CString text);
bool WriteFileText(CString name, CString text, bool overwrite);
bool OpenFileWithRetry(CFile& file, CString name, UINT openFlags, DWORD timeout, int steps);
// Creates and returns the first free "<directory>~AT<n>.<extension>" (extension "tmp"
// and the temporary directory when none is given); empty when none can be created.
CString GetUniqueTempFileName(const char* extension = nullptr, const char* directory = nullptr);
CString CreateUniqueTempDirectory(const char* parent = nullptr);
