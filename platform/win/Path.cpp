#include "platform/win/Path.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/CodePage.h"
#include "platform/win/PathInternal.h"

namespace {

struct CDriveTable {
    std::mutex lock;
    bool loaded = false;
    std::map<char, std::string> folders;
};

CDriveTable& Drives()
{
    static CDriveTable* s_drives = new CDriveTable;
    return *s_drives;
}

char DriveKey(char letter)
{
    unsigned char c = static_cast<unsigned char>(letter);
    if (!std::isalpha(c) || c >= 0x80)
        return 0;
    return char(std::toupper(c));
}

std::string WithoutTrailingSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// Under the drive table's lock.
void LoadDrivesFromEnvironment(CDriveTable& drives)
{
    if (drives.loaded)
        return;
    drives.loaded = true;
    const char* list = getenv("TOVI_DRIVES");
    if (!list)
        return;
    std::string text(list);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        std::string entry = text.substr(start, end - start);
        size_t equals = entry.find('=');
        if (equals == 1) {
            char key = DriveKey(entry[0]);
            std::string folder = entry.substr(2);
            if (key && !folder.empty())
                drives.folders[key] = WithoutTrailingSlash(folder);
        }
        start = end + 1;
    }
}

std::string UserDataFolder()
{
    const char* data = getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/tovi";
    const char* home = getenv("HOME");
    std::string homeFolder;
    if (home && home[0] == '/') {
        homeFolder = home;
    } else if (struct passwd* user = getpwuid(geteuid())) {
        homeFolder = user->pw_dir ? user->pw_dir : "";
    }
    if (homeFolder.empty())
        homeFolder = "/tmp";
    return WithoutTrailingSlash(homeFolder) + "/.local/share/tovi";
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

std::string FoldCase(const std::string& text)
{
    std::string folded(text);
    for (char& c : folded)
        c = char(Cp1252ToLower(static_cast<unsigned char>(c)));
    return folded;
}

bool EntryExists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

std::string JoinHost(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// The names of one folder as a listing gave them.
struct CFolderNames {
    std::unordered_set<std::string> names;
    // The names the code page can spell, folded: the first of each in byte order.
    std::unordered_map<std::string, std::string> byFolded;
};

bool IsDotEntry(const char* name)
{
    return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

// A listed name as the program would spell it, folded; false when the code page cannot
// spell it (then it cannot be the name the program means). Plain ASCII is spelt the same
// in both.
bool FoldedWinName(const char* name, std::string& folded)
{
    const bool ascii = std::all_of(name, name + strlen(name), [](char c) { return (c & 0x80) == 0; });
    if (ascii) {
        folded = name;
    } else {
        folded = Utf8ToCp1252(name);
        if (Cp1252ToUtf8(folded) != name)
            return false;
    }
    for (char& c : folded)
        c = char(Cp1252ToLower(static_cast<unsigned char>(c)));
    return true;
}

// Null when the folder cannot be listed.
std::unique_ptr<CFolderNames> ReadFolderNames(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return nullptr;
    std::unique_ptr<CFolderNames> listing(new CFolderNames);
    std::string folded;
    while (struct dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (IsDotEntry(name))
            continue;
        listing->names.insert(name);
        if (!FoldedWinName(name, folded))
            continue;
        auto inserted = listing->byFolded.emplace(folded, name);
        if (!inserted.second && strcmp(name, inserted.first->second.c_str()) < 0)
            inserted.first->second = name;
    }
    closedir(dir);
    return listing;
}

// The same answer as MatchIn over ReadFolderNames, in one pass that keeps nothing: a lookup
// outside a scope (a file about to be made in a folder of thousands) costs no copy of the
// listing.
std::string ScanFolderFor(const std::string& folder, const std::string& winName)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return std::string();
    const std::string wanted = FoldCase(winName);
    std::string found, folded;
    while (struct dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        // UTF-8 is never shorter than the code page's spelling, and ASCII as long.
        const size_t length = strlen(name);
        if (IsDotEntry(name) || length < wanted.size() ||
            (length != wanted.size() && std::all_of(name, name + length, [](char c) { return (c & 0x80) == 0; })))
            continue;
        if (FoldedWinName(name, folded) && folded == wanted && (found.empty() || strcmp(name, found.c_str()) < 0))
            found = name;
    }
    closedir(dir);
    return found;
}

std::string MatchIn(const CFolderNames* listing, const std::string& hostName, const std::string& winName)
{
    if (!listing)
        return std::string();
    if (listing->names.count(hostName))
        return hostName;
    auto found = listing->byFolded.find(FoldCase(winName));
    return found == listing->byFolded.end() ? std::string() : found->second;
}

// What this thread's open lookup scopes have read.
struct CLookupMemo {
    int depth = 0;
    unsigned changes = 0;  // the count of folder changes it was read after
    std::unordered_map<std::string, std::string> answers;  // folder '\0' component: name on disk
    std::unordered_map<std::string, std::unique_ptr<CFolderNames>> listings;
};

std::atomic<unsigned> g_folderChanges{0};
thread_local CLookupMemo t_memo;

// The memo for lookups in a folder, or null outside a scope. Relative folders depend on
// the current folder and are not remembered.
CLookupMemo* MemoFor(const std::string& folder)
{
    if (t_memo.depth == 0 || folder.empty() || folder[0] != '/')
        return nullptr;
    const unsigned changes = g_folderChanges.load(std::memory_order_acquire);
    if (changes != t_memo.changes) {
        t_memo.answers.clear();
        t_memo.listings.clear();
        t_memo.changes = changes;
    }
    return &t_memo;
}

// The name on disk for one component in an existing folder: the exact name when it
// exists, else the first (in byte order) of the names equal to it without regard to
// case. Empty when none matches.
std::string FindOnDisk(const std::string& folder, const std::string& winName)
{
    const std::string where = folder.empty() ? "." : folder;
    const std::string hostName = Cp1252ToUtf8(winName);
    CLookupMemo* memo = MemoFor(where);
    std::string key;
    if (memo) {
        key = where;
        key += '\0';
        key += winName;
        auto known = memo->answers.find(key);
        if (known != memo->answers.end())
            return known->second;
        auto listed = memo->listings.find(where);
        if (listed != memo->listings.end()) {
            std::string name = MatchIn(listed->second.get(), hostName, winName);
            memo->answers.emplace(key, name);
            return name;
        }
    }
    if (EntryExists(JoinHost(where, hostName))) {
        if (memo)
            memo->answers.emplace(key, hostName);
        return hostName;
    }
    if (!memo)
        return ScanFolderFor(where, winName);
    std::unique_ptr<CFolderNames> listing = ReadFolderNames(where);
    std::string name = MatchIn(listing.get(), hostName, winName);
    memo->answers.emplace(key, name);
    memo->listings.emplace(where, std::move(listing));
    return name;
}

}  // namespace

void SetDriveMapping(char letter, const std::string& hostFolder)
{
    char key = DriveKey(letter);
    if (!key)
        return;
    CDriveTable& drives = Drives();
    std::lock_guard<std::mutex> guard(drives.lock);
    LoadDrivesFromEnvironment(drives);
    if (hostFolder.empty())
        drives.folders.erase(key);
    else
        drives.folders[key] = WithoutTrailingSlash(hostFolder);
}

void ClearDriveMappings()
{
    CDriveTable& drives = Drives();
    std::lock_guard<std::mutex> guard(drives.lock);
    drives.loaded = true;
    drives.folders.clear();
}

std::string GetDriveMapping(char letter)
{
    char key = DriveKey(letter);
    if (!key)
        return std::string();
    {
        CDriveTable& drives = Drives();
        std::lock_guard<std::mutex> guard(drives.lock);
        LoadDrivesFromEnvironment(drives);
        auto it = drives.folders.find(key);
        if (it != drives.folders.end())
            return it->second;
    }
    // Z: is the host's whole file system, so a host path has a drive like any full path.
    if (key == DriveKey('Z'))
        return "/";
    return UserDataFolder() + "/drive_" + char(std::tolower(static_cast<unsigned char>(key)));
}

namespace winpath {

bool ParseWinPath(const char* winPath, CParsedPath& parsed)
{
    parsed = CParsedPath();
    if (!winPath)
        return false;
    std::string text(winPath);
    size_t i = 0;
    if (text.size() >= 2 && DriveKey(text[0]) && text[1] == ':') {
        parsed.drive = DriveKey(text[0]);
        parsed.absolute = true;
        i = 2;
    } else if (!text.empty() && IsSeparator(text[0])) {
        parsed.absolute = true;
    }
    std::vector<std::string>& parts = parsed.components;
    while (i < text.size()) {
        while (i < text.size() && IsSeparator(text[i]))
            ++i;
        size_t start = i;
        while (i < text.size() && !IsSeparator(text[i]))
            ++i;
        if (i == start)
            break;
        std::string part = text.substr(start, i - start);
        if (part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!parsed.absolute)
                parts.push_back(part);
            // Above a root stays at the root, as on Windows.
            continue;
        }
        // Windows drops dots and blanks at the end of a name.
        while (!part.empty() && (part.back() == '.' || part.back() == ' '))
            part.pop_back();
        if (part.empty())
            continue;
        parts.push_back(part);
    }
    parsed.trailingSeparator = !text.empty() && IsSeparator(text.back());
    return true;
}

std::string HostRootOf(const CParsedPath& parsed)
{
    if (parsed.drive)
        return GetDriveMapping(parsed.drive);
    if (parsed.absolute)
        return "/";
    return std::string();
}

std::string ResolveComponents(const std::string& root, const std::vector<std::string>& components, size_t count)
{
    std::string host = root;
    bool onDisk = true;
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        const std::string& part = components[i];
        std::string name;
        if (part == "..") {
            name = part;
        } else if (onDisk) {
            name = FindOnDisk(host, part);
            if (name.empty()) {
                // Not there (yet): kept as written, and so is everything below it.
                onDisk = false;
                name = Cp1252ToUtf8(part);
            }
        } else {
            name = Cp1252ToUtf8(part);
        }
        host = JoinHost(host, name);
    }
    if (host.empty())
        return ".";
    return host;
}

}  // namespace winpath

std::string HostPathFromWin(const char* winPath)
{
    winpath::CParsedPath parsed;
    if (!winpath::ParseWinPath(winPath, parsed))
        return std::string();
    return winpath::ResolveComponents(winpath::HostRootOf(parsed), parsed.components, parsed.components.size());
}

std::string WinPathFromHost(const std::string& hostPath)
{
    // A path inside a drive's folder is on that drive (the deepest folder when drives
    // nest), so that what a chooser gives back names the drive the rest of the program
    // knows.
    std::string host = hostPath;
    char drive = 0;
    size_t rootLength = 0;
    if (!host.empty() && host[0] == '/') {
        for (char letter = 'A'; letter < 'Z'; ++letter) {
            const std::string root = GetDriveMapping(letter);
            if (root.empty() || root[0] != '/' || root.size() <= rootLength)
                continue;
            const bool inside = root == "/" || (host.compare(0, root.size(), root) == 0 &&
                                                (host.size() == root.size() || host[root.size()] == '/'));
            if (inside) {
                drive = letter;
                rootLength = root.size();
            }
        }
    }
    if (drive) {
        const std::string rest = rootLength == 1 ? host.substr(1) : host.substr(std::min(host.size(), rootLength + 1));
        host = std::string(1, drive) + ":/" + rest;
    }
    std::string win = Utf8ToCp1252(host);
    std::replace(win.begin(), win.end(), '/', '\\');
    // Any other full host path reads as a full path on Z:, so that it never looks like a
    // root-relative name ("\Common\...") that code places under a content root.
    if (!win.empty() && win[0] == '\\')
        win = "Z:" + win;
    return win;
}

CPathLookupScope::CPathLookupScope()
{
    ++t_memo.depth;
}

CPathLookupScope::~CPathLookupScope()
{
    if (--t_memo.depth == 0) {
        t_memo.answers.clear();
        t_memo.listings.clear();
    }
}

void NoteFolderChange()
{
    g_folderChanges.fetch_add(1, std::memory_order_release);
}
