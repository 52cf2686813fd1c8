#include "speechkit/KitIni.h"

#include <dirent.h>
#include <dlfcn.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace speechkit {

namespace {

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string DataHome()
{
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && *xdg)
        return std::string(xdg) + "/tovi";
    const char* home = getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/tovi";
}

std::string DriveFolder(char letter)
{
    const char up = static_cast<char>(toupper(static_cast<unsigned char>(letter)));
    if (const char* map = getenv("TOVI_DRIVES")) {
        std::string s = map;
        size_t pos = 0;
        while (pos <= s.size()) {
            size_t semi = s.find(';', pos);
            if (semi == std::string::npos)
                semi = s.size();
            const std::string item = Trim(s.substr(pos, semi - pos));
            if (item.size() >= 2 && item[1] == '=' &&
                toupper(static_cast<unsigned char>(item[0])) == up)
                return item.substr(2);
            pos = semi + 1;
        }
    }
    // As in the program's layer: Z: is the host's whole file system.
    if (up == 'Z')
        return "/";
    return DataHome() + "/drive_" + static_cast<char>(tolower(static_cast<unsigned char>(up)));
}

// The component as it is on disk: exact first, else the first case-insensitive match in
// byte order, else as written.
std::string MatchComponent(const std::string& folder, const std::string& name)
{
    if (name == "." || name == ".." || Exists(folder + "/" + name))
        return name;
    std::vector<std::string> matches;
    if (DIR* d = opendir(folder.empty() ? "/" : folder.c_str())) {
        while (dirent* e = readdir(d))
            if (strcasecmp(e->d_name, name.c_str()) == 0)
                matches.push_back(e->d_name);
        closedir(d);
    }
    if (matches.empty())
        return name;
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

std::string Folder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

bool IniValue(const std::string& text, const std::string& section, const std::string& key,
              std::string& value)
{
    bool inSection = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos)
            nl = text.size();
        const std::string line = Trim(text.substr(pos, nl - pos));
        pos = nl + 1;
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            inSection = close != std::string::npos &&
                        strcasecmp(Trim(line.substr(1, close - 1)).c_str(), section.c_str()) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        if (strcasecmp(Trim(line.substr(0, eq)).c_str(), key.c_str()) == 0) {
            value = Trim(line.substr(eq + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            return true;
        }
    }
    return false;
}

std::string HostPathFromWindows(const std::string& path)
{
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    std::string root;
    if (p.size() >= 2 && p[1] == ':' && isalpha(static_cast<unsigned char>(p[0]))) {
        root = DriveFolder(p[0]);
        p = p.substr(2);
    }
    // A path without a drive or a leading separator stays relative to the current folder.
    const bool relative = root.empty() && (p.empty() || p[0] != '/');
    std::string out = relative ? "." : root;
    size_t pos = 0;
    while (pos <= p.size()) {
        size_t slash = p.find('/', pos);
        if (slash == std::string::npos)
            slash = p.size();
        const std::string part = p.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty())
            continue;
        out += "/" + MatchComponent(out, part);
    }
    if (relative)
        return out.size() > 2 ? out.substr(2) : std::string(".");
    return out.empty() ? std::string("/") : out;
}

std::string KitIniPath(const std::string& libraryPath)
{
    const std::string dir = Folder(libraryPath);
    const size_t slash = libraryPath.rfind('/');
    std::string file = slash == std::string::npos ? libraryPath : libraryPath.substr(slash + 1);
    for (auto& c : file)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (file == "asr3234.so")
        return HostPathFromWindows(dir + "/LhAsrBin/asrapi.ini");
    if (file == "asrapi.so") {
        const std::string own = HostPathFromWindows(dir + "/Asr1500/asrapi.ini");
        return Exists(own) ? own : dir + "/asrapi.ini";
    }
    return HostPathFromWindows(dir + "/Asr1600/asrapi.ini");
}

std::string ThisLibraryPath()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&ThisLibraryPath), &info) && info.dli_fname)
        return info.dli_fname;
    return {};
}

std::string DatabaseFolder(const std::string& iniPath, const std::string& name)
{
    std::string text;
    if (FILE* f = fopen(iniPath.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0 && text.size() < (1u << 20))
            text.append(buf, n);
        fclose(f);
    } else {
        return {};
    }
    std::string value;
    if (!IniValue(text, "Databases", "NbrOfDatabases", value))
        return {};
    const long count = strtol(value.c_str(), nullptr, 10);
    for (long i = 1; i <= count && i <= 100; ++i) {
        std::string dbName, dbDir;
        if (!IniValue(text, "Databases", "DBDir" + std::to_string(i) + "Name", dbName) ||
            !IniValue(text, "Databases", "DBDir" + std::to_string(i), dbDir))
            continue;
        if (dbName == name && !dbDir.empty())
            return HostPathFromWindows(dbDir);
    }
    return {};
}

}  // namespace speechkit
