// The input is what a child types as its name, after three avatar bytes. The name must be
// accepted exactly when it holds a letter and is not the placeholder, and every file
// named after the child (its progress file) must land in the children's folder and
// nowhere else, and be found again under the same identity.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/services/Globals.h"
#include "content/History.h"
#include "display/Medium.h"
#include "platform/win/Path.h"
#include "screens/Identification.h"

namespace {

std::string g_root;
std::string g_files;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Every file below the folder, as paths relative to it.
void ListFiles(const std::string& folder, const std::string& prefix, std::vector<std::string>& out)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat s;
        if (lstat(path.c_str(), &s) != 0)
            continue;
        if (S_ISDIR(s.st_mode))
            ListFiles(path, prefix + name + "/", out);
        else
            out.push_back(prefix + name);
    }
    closedir(dir);
}

void RemoveFolder()
{
    std::vector<std::string> files;
    ListFiles(g_files, "", files);
    for (const std::string& f : files)
        unlink((g_files + "/" + f).c_str());
    rmdir(g_files.c_str());
    rmdir((g_root + "/Identification").c_str());
    rmdir(g_root.c_str());
}

void SetUp()
{
    if (!g_files.empty())
        return;
    char pattern[] = "/tmp/fuzz-typed-name-XXXXXX";
    char* made = mkdtemp(pattern);
    Check(made != nullptr);
    g_root = made;
    Check(mkdir((g_root + "/Identification").c_str(), 0700) == 0);
    g_files = g_root + "/Identification/_File";
    Check(mkdir(g_files.c_str(), 0700) == 0);
    atexit(RemoveFolder);
    CMedium::SetHardDiskPath(WinPathFromHost(g_root).c_str());
    SetCurrentWorld(1);
}

bool HasLetter(const std::string& name)
{
    for (char c : name)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetUp();
    if (size < 3)
        return 0;
    const BYTE body = data[0], head = data[1], accessory = data[2];
    // The field holds text: it ends at the first zero byte.
    std::string typed(reinterpret_cast<const char*>(data + 3), size - 3);
    typed = typed.substr(0, typed.find('\0'));
    const CString name(typed.c_str());

    const bool accepted = CIdentification::IsAcceptableName(name);
    Check(accepted == (HasLetter(typed) && typed != "- - -"));

    // The file's name is one harmless component, whatever the name holds.
    const CChildProfile child(name, body, head, accessory);
    const std::string base = static_cast<LPCSTR>(CHistory::GetFileBaseName(child));
    Check(!base.empty() || typed.empty());
    for (char c : base)
        Check(static_cast<unsigned char>(c) >= 32 && !std::strchr("<>:\"/\\|?*.", c));

    CHistory history;
    history.SetChild(child);
    history.Reset();
    const bool saved = history.Save() != FALSE;
    std::vector<std::string> files;
    ListFiles(g_root, "", files);
    for (const std::string& f : files) {
        // Only progress files, only in the children's folder, only one level down.
        Check(f.rfind("Identification/_File/", 0) == 0);
        const std::string leaf = f.substr(std::strlen("Identification/_File/"));
        Check(leaf.find('/') == std::string::npos);
        Check(leaf.size() > 4 && leaf.compare(leaf.size() - 4, 4, ".his") == 0);
    }
    Check(files.size() == (saved ? 1u : 0u));
    if (saved && typed.size() < 99) {
        // The same identity finds the same file.
        CHistory again;
        again.SetChild(child);
        Check(again.Load() != FALSE);
        Check(std::string(static_cast<LPCSTR>(again.GetChild().m_name)) == typed);
    }
    for (const std::string& f : files)
        unlink((g_root + "/" + f).c_str());
    return 0;
}
