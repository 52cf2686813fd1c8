#include "tests/Install/SetupTestSupport.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/win/Files.h"
#include "platform/win/Path.h"
#include "platform/win/Registry.h"

namespace {

const char* const kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                                  "XDG_RUNTIME_DIR", "TMPDIR", "TOVI_REGISTRY_ROOT", "LANG",
                                  "LC_ALL", "LC_MESSAGES"};

void RemoveTree(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return;
    if (S_ISDIR(info.st_mode)) {
        chmod(path.c_str(), 0700);
        if (DIR* dir = opendir(path.c_str())) {
            while (dirent* entry = readdir(dir)) {
                if (strcmp(entry->d_name, ".") && strcmp(entry->d_name, ".."))
                    RemoveTree(path + "/" + entry->d_name);
            }
            closedir(dir);
        }
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

void Walk(const std::string& base, const std::string& relative, std::map<std::string, std::string>& out)
{
    std::string path = relative.empty() ? base : base + "/" + relative;
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return;
    while (dirent* entry = readdir(dir)) {
        if (!strcmp(entry->d_name, ".") || !strcmp(entry->d_name, ".."))
            continue;
        std::string name = relative.empty() ? entry->d_name : relative + "/" + entry->d_name;
        struct stat info;
        if (lstat((base + "/" + name).c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            out[name + "/"] = "";
            Walk(base, name, out);
        } else {
            out[name] = ReadHostFile(base + "/" + name);
        }
    }
    closedir(dir);
}

void WalkKey(HKEY key, const std::string& path, std::map<std::string, std::string>& out)
{
    out[path + "\\"] = "";
    for (DWORD i = 0;; ++i) {
        char name[512];
        DWORD nameSize = sizeof name;
        BYTE data[4096];
        DWORD dataSize = sizeof data;
        DWORD type = 0;
        if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS)
            break;
        out[path + "\\:" + name] = std::to_string(type) + ":" + std::string(reinterpret_cast<char*>(data), dataSize);
    }
    std::vector<std::string> subKeys;
    for (DWORD i = 0;; ++i) {
        char name[512];
        DWORD nameSize = sizeof name;
        if (RegEnumKeyExA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        subKeys.push_back(name);
    }
    for (const std::string& name : subKeys) {
        HKEY sub = nullptr;
        if (RegOpenKeyExA(key, name.c_str(), 0, KEY_READ, &sub) == ERROR_SUCCESS) {
            WalkKey(sub, path + "\\" + name, out);
            RegCloseKey(sub);
        }
    }
}

}  // namespace

CSetupSandbox::CSetupSandbox()
{
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/setup-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("no temporary folder");
    m_root = buffer.data();
    for (const char* name : kVariables) {
        const char* value = getenv(name);
        m_saved[name] = value ? value : "\x01";
    }
    for (const char* folder : {"home", "home/.config", "home/.local", "home/.local/share", "share", "run", "tmp",
                               "registry", "c", "e"})
        MakeHostFolder(Host(folder));
    chmod(Host("run").c_str(), 0700);
    setenv("HOME", Host("home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", Host("home/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", Host("home/.local/share").c_str(), 1);
    setenv("XDG_DATA_DIRS", (Host("share") + ":/usr/share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", Host("run").c_str(), 1);
    setenv("TMPDIR", Host("tmp").c_str(), 1);
    setenv("TOVI_REGISTRY_ROOT", Host("registry").c_str(), 1);
    setenv("LANG", "fr_FR.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    SetDriveMapping('C', Host("c"));
    SetDriveMapping('E', Host("e"));
}

CSetupSandbox::~CSetupSandbox()
{
    ClearDriveMappings();
    for (const auto& [name, value] : m_saved) {
        if (value == "\x01")
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
    RemoveTree(m_root);
}

void WriteHostFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool HostFileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool HostFolderExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void MakeHostFolder(const std::string& path)
{
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!partial.empty())
                mkdir(partial.c_str(), 0755);
        }
        if (i < path.size())
            partial += path[i];
    }
}

namespace {

void PutWord(std::string& out, unsigned value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

void PutDword(std::string& out, unsigned value)
{
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}

std::string ResourceFile(const std::vector<std::pair<WORD, std::string>>& blocks)
{
    std::string out = "TVRS";
    PutWord(out, 1);
    PutWord(out, unsigned(blocks.size()));
    unsigned offset = unsigned(8 + 12 * blocks.size());
    std::string data;
    for (const auto& [id, bytes] : blocks) {
        PutWord(out, 6);
        PutWord(out, id);
        PutDword(out, offset + unsigned(data.size()));
        PutDword(out, unsigned(bytes.size()));
        data += bytes;
    }
    return out + data;
}

}  // namespace

std::string MakeStringModule(const std::map<UINT, std::u16string>& strings)
{
    std::map<WORD, std::map<UINT, std::u16string>> byBlock;
    for (const auto& [id, text] : strings)
        byBlock[WORD(id / 16 + 1)][id % 16] = text;
    std::vector<std::pair<WORD, std::string>> blocks;
    for (const auto& [block, entries] : byBlock) {
        std::string data;
        for (UINT k = 0; k < 16; ++k) {
            auto found = entries.find(k);
            std::u16string text = found == entries.end() ? std::u16string() : found->second;
            PutWord(data, unsigned(text.size()));
            for (char16_t unit : text)
                PutWord(data, unit);
        }
        blocks.push_back({block, data});
    }
    return ResourceFile(blocks);
}

std::string MakeRawStringBlock(WORD block, const std::string& data)
{
    return ResourceFile({{block, data}});
}

std::map<std::string, std::string> SnapshotTree(const std::string& folder)
{
    std::map<std::string, std::string> out;
    Walk(folder, "", out);
    return out;
}

std::map<std::string, std::string> SnapshotRegistry(HKEY root)
{
    std::map<std::string, std::string> out;
    WalkKey(root, "", out);
    return out;
}

std::vector<std::string> ErrorFileLines()
{
    char folder[MAX_PATH];
    GetWindowsDirectoryA(folder, MAX_PATH);
    std::string text = ReadHostFile(HostPathFromWin(std::string(folder) + "\\err.txt"));
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}
