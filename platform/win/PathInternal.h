// Inside platform/win only: the steps of the path boundary, for the file functions
// that need a folder and a name apart (directory search, temporary names).
#pragma once

#include <string>
#include <vector>

namespace winpath {

struct CParsedPath {
    char drive = 0;         // upper-case letter, or 0
    bool absolute = false;  // a drive or a leading separator
    bool trailingSeparator = false;
    // Separators collapsed, "." and ".." folded, trailing dots and blanks dropped.
    std::vector<std::string> components;
};

bool ParseWinPath(const char* winPath, CParsedPath& parsed);
// "/" for a rooted path, the drive's folder for a drive, "" for a relative path.
std::string HostRootOf(const CParsedPath& parsed);
// The first 'count' components resolved on disk below 'root'.
std::string ResolveComponents(const std::string& root, const std::vector<std::string>& components, size_t count);

}  // namespace winpath
