#include "platform/sys/Shell.h"

#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/Kernel.h"
#include "platform/win/Path.h"
#include "platform/win/Process.h"

const CLSID CLSID_ShellLink = {0x00021401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IShellLinkA = {0x000214EE, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct ITEMIDLIST {
    char path[MAX_PATH];
};

namespace {

class CShellAllocator : public IMalloc {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = iid == IID_IUnknown ? this : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    void* Alloc(SIZE_T size) override { return std::malloc(size ? size : 1); }
    void Free(void* block) override { std::free(block); }
};

CShellAllocator g_allocator;

bool IsAbsolute(const char* folder)
{
    return folder && folder[0] == '/';
}

std::string HomeFolder()
{
    const char* home = getenv("HOME");
    if (IsAbsolute(home))
        return home;
    if (struct passwd* user = getpwuid(geteuid()))
        if (IsAbsolute(user->pw_dir))
            return user->pw_dir;
    return "/tmp";
}

std::string DataHome()
{
    const char* data = getenv("XDG_DATA_HOME");
    return IsAbsolute(data) ? std::string(data) : HomeFolder() + "/.local/share";
}

// True when this user may make the folder, or write in it when it is there: its nearest
// existing folder takes new entries.
bool MayWriteBelow(std::string folder)
{
    struct stat info;
    while (!folder.empty() && stat(folder.c_str(), &info) != 0) {
        const size_t slash = folder.find_last_of('/');
        folder = slash == std::string::npos || slash == 0 ? std::string("/") : folder.substr(0, slash);
    }
    return !folder.empty() && S_ISDIR(info.st_mode) && access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string FirstDataDir()
{
    const char* dirs = getenv("XDG_DATA_DIRS");
    if (dirs && *dirs) {
        std::string list(dirs);
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(':', start);
            if (end == std::string::npos)
                end = list.size();
            std::string folder = list.substr(start, end - start);
            if (IsAbsolute(folder.c_str()))
                return folder;
            start = end + 1;
        }
    }
    return "/usr/local/share";
}

std::string WithoutSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// XDG_DESKTOP_DIR of user-dirs.dirs: "$HOME/..." or an absolute path, in quotes.
std::string DesktopFolder()
{
    const char* config = getenv("XDG_CONFIG_HOME");
    std::string file = (IsAbsolute(config) ? std::string(config) : HomeFolder() + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 16, "XDG_DESKTOP_DIR=") != 0)
            continue;
        std::string value = line.substr(start + 16);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0)
            value = HomeFolder() + value.substr(5);
        if (IsAbsolute(value.c_str()))
            return WithoutSlash(value);
    }
    return HomeFolder() + "/Desktop";
}

bool EndsWithNoCase(const std::string& text, const char* suffix)
{
    size_t n = std::strlen(suffix);
    return text.size() >= n && strncasecmp(text.c_str() + text.size() - n, suffix, n) == 0;
}

// A value of a desktop entry: the escapes of its string type.
std::string EscapeValue(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// One argument of Exec, quoted, with the characters that are special inside quotes
// escaped and a literal percent doubled (it would start a field code).
std::string QuoteArgument(const std::string& argument)
{
    std::string out = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        if (c == '%')
            out += '%';
        out += c;
    }
    return out + "\"";
}

bool IsFile(const std::string& host)
{
    struct stat info;
    return stat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ToUtf8(const std::string& ansi)
{
    return Cp1252ToUtf8(ansi);
}

std::string AnsiFromWide(LPCOLESTR text)
{
    if (!text)
        return std::string();
    int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::string();
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.resize(std::strlen(out.c_str()));
    return out;
}

class CShellLink final : public IShellLinkA, public IPersistFile {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IShellLinkA)
            *object = static_cast<IShellLinkA*>(this);
        else if (iid == IID_IPersistFile)
            *object = static_cast<IPersistFile*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override
    {
        ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT SetPath(LPCSTR file) override { return Store(m_target, file); }
    HRESULT SetArguments(LPCSTR arguments) override { return Store(m_arguments, arguments); }
    HRESULT SetDescription(LPCSTR name) override { return Store(m_description, name); }
    HRESULT SetIconLocation(LPCSTR iconPath, int icon) override
    {
        m_iconIndex = icon;
        m_iconPath = iconPath ? iconPath : "";
        return S_OK;
    }
    HRESULT SetWorkingDirectory(LPCSTR folder) override { return Store(m_workingFolder, folder); }

    HRESULT Save(LPCOLESTR fileName, BOOL remember) override
    {
        std::string name = ShellLinkFileName(AnsiFromWide(fileName).c_str());
        if (name.empty() || m_target.empty())
            return E_INVALIDARG;
        std::string host = HostPathFromWin(name);
        std::string text = Entry();
        std::string temporary = host + ".new";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            if (!out)
                return E_FAIL;
            out << text;
            out.flush();
            if (!out) {
                out.close();
                unlink(temporary.c_str());
                return E_FAIL;
            }
        }
        chmod(temporary.c_str(), 0644);
        if (rename(temporary.c_str(), host.c_str()) != 0) {
            unlink(temporary.c_str());
            return E_FAIL;
        }
        if (remember)
            m_currentFile = name;
        return S_OK;
    }

    HRESULT GetCurFile(LPOLESTR* fileName) override
    {
        if (!fileName)
            return E_POINTER;
        *fileName = nullptr;
        if (m_currentFile.empty())
            return S_FALSE;
        int size = MultiByteToWideChar(CP_ACP, 0, m_currentFile.c_str(), -1, nullptr, 0);
        auto* text = static_cast<LPOLESTR>(std::malloc(sizeof(OLECHAR) * size_t(size)));
        if (!text)
            return E_OUTOFMEMORY;
        MultiByteToWideChar(CP_ACP, 0, m_currentFile.c_str(), -1, text, size);
        *fileName = text;
        return S_OK;
    }

private:
    ~CShellLink() = default;

    static HRESULT Store(std::string& field, LPCSTR text)
    {
        field = text ? text : "";
        return S_OK;
    }

    std::string Entry() const
    {
        std::string program = FindProgramFile(m_target.c_str());
        if (program.empty())
            program = HostPathFromWin(m_target);
        std::string exec = QuoteArgument(ToUtf8(program));
        for (const std::string& argument : SplitCommandLine(m_arguments.c_str()))
            exec += " " + QuoteArgument(ToUtf8(argument));
        std::ostringstream out;
        out << "[Desktop Entry]\n";
        out << "Type=Application\n";
        out << "Name=" << EscapeValue(ToUtf8(m_description)) << "\n";
        out << "Exec=" << EscapeValue(exec) << "\n";
        if (!m_workingFolder.empty())
            out << "Path=" << EscapeValue(ToUtf8(WithoutSlash(HostPathFromWin(m_workingFolder)))) << "\n";
        std::string icon = IconFile();
        if (!icon.empty())
            out << "Icon=" << EscapeValue(ToUtf8(icon)) << "\n";
        return out.str();
    }

    std::string IconFile() const
    {
        if (m_iconPath.empty() || m_iconIndex < 0)
            return std::string();
        std::string base = HostPathFromWin(m_iconPath);
        if (EndsWithNoCase(base, ".exe"))
            base.resize(base.size() - 4);
        for (const char* extension : {".png", ".svg"})
            if (IsFile(base + extension))
                return base + extension;
        return std::string();
    }

    std::atomic<ULONG> m_references{1};
    std::string m_target;
    std::string m_arguments;
    std::string m_description;
    std::string m_iconPath;
    int m_iconIndex = 0;
    std::string m_workingFolder;
    std::string m_currentFile;
};

}  // namespace

HRESULT SHGetMalloc(IMalloc** allocator)
{
    if (!allocator)
        return E_POINTER;
    *allocator = &g_allocator;
    return S_OK;
}

HRESULT SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST* list)
{
    if (!list)
        return E_POINTER;
    *list = nullptr;
    std::string host;
    switch (folder) {
    case CSIDL_PROGRAMS: host = DataHome() + "/applications"; break;
    case CSIDL_COMMON_PROGRAMS:
        host = WithoutSlash(FirstDataDir()) + "/applications";
        // Without the right to write the menu of all users, the user's own menu holds the
        // entries: an installation without administrator rights still gets them.
        if (!MayWriteBelow(host))
            host = DataHome() + "/applications";
        break;
    case CSIDL_DESKTOPDIRECTORY:
    case CSIDL_DESKTOP: host = DesktopFolder(); break;
    default: return E_FAIL;
    }
    std::string win = WinPathFromHost(host);
    if (win.size() >= MAX_PATH)
        return E_FAIL;
    auto* item = static_cast<ITEMIDLIST*>(g_allocator.Alloc(sizeof(ITEMIDLIST)));
    if (!item)
        return E_OUTOFMEMORY;
    std::memset(item, 0, sizeof *item);
    std::memcpy(item->path, win.c_str(), win.size());
    *list = item;
    return S_OK;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path)
{
    if (!path)
        return FALSE;
    path[0] = '\0';
    if (!list || !list->path[0])
        return FALSE;
    std::memcpy(path, list->path, MAX_PATH);
    path[MAX_PATH - 1] = '\0';
    return TRUE;
}

LPITEMIDLIST ILCreateFromPathA(LPCSTR path)
{
    if (!path || !*path || std::strlen(path) >= MAX_PATH)
        return nullptr;
    auto* item = static_cast<ITEMIDLIST*>(g_allocator.Alloc(sizeof(ITEMIDLIST)));
    if (!item)
        return nullptr;
    std::memset(item, 0, sizeof *item);
    std::memcpy(item->path, path, std::strlen(path));
    return item;
}

HRESULT CoCreateInstance(REFCLSID classId, LPUNKNOWN outer, DWORD, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    if (!(classId == CLSID_ShellLink))
        return REGDB_E_CLASSNOTREG;
    CShellLink* link = new CShellLink;
    HRESULT result = link->QueryInterface(iid, object);
    link->Release();
    return result;
}

void CoTaskMemFree(void* block)
{
    std::free(block);
}

std::string ShellLinkFileName(const char* linkPath)
{
    std::string name = linkPath ? linkPath : "";
    if (EndsWithNoCase(name, ".lnk"))
        name.replace(name.size() - 4, 4, ".desktop");
    return name;
}
