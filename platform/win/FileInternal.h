// Inside platform/win only: file helpers shared by the file, profile and registry code.
#pragma once

#include <string>

#include <sys/stat.h>

#include "platform/win/WinTypes.h"

namespace winfile {

// Read-only in the Windows sense: no write bit at all.
inline bool IsReadOnlyMode(mode_t mode)
{
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// The folder part of a host path ("." for a bare name, "/" for a name at the root).
std::string ParentOf(const std::string& hostPath);

// The Windows error for a host path that could not be found: "file not found" when
// its folder exists, "path not found" otherwise.
DWORD MissingError(const std::string& hostPath);
// errno of a failed call on 'hostPath' to a Windows error.
DWORD ErrorForPath(int error, const std::string& hostPath);

bool ReadWholeFile(const std::string& hostPath, std::string& content, DWORD& error);

// Replaces the file with 'content' at once: a temporary file created exclusively in
// the same folder, written, flushed to disk and renamed over the old one, which keeps
// its permission bits. A symbolic link is followed, so the link stays.
bool ReplaceFileAtomically(const std::string& hostPath, const std::string& content, DWORD& error);

// Share modes. A handle on a regular file declares what it does (reads, writes) and what
// it denies the others (the share flags it lacks), and is refused when that meets what
// another handle of any process declared: a handle that reads or writes meets one that
// denies it, and the other way round. FALSE for a sharing violation; the declaration
// then is taken back. A file system without locks lets every handle through. The fd's
// own open mode decides which kinds of lock it can hold.
bool ClaimShareMode(int fd, bool reads, bool writes, DWORD share);

// A random name part of 'length' hexadecimal digits, for names nobody can guess.
std::string RandomHex(size_t length);

}  // namespace winfile
