#include "platform/win/Module.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/Files.h"
#include "platform/win/Kernel.h"
#include "platform/win/ModuleInternal.h"
#include "platform/win/Path.h"
#include "platform/win/Resource.h"

namespace {

bool EndsWithNoCase(const std::string& text, const char* suffix)
{
    size_t n = strlen(suffix);
    return text.size() >= n && strncasecmp(text.c_str() + text.size() - n, suffix, n) == 0;
}

// "X.dll" names the shared object "X.so"; a name without an extension gets ".so"
// (Windows adds ".dll"); a final dot means "no extension"; other extensions stay.
std::string SharedObjectName(const std::string& winName)
{
    size_t slash = winName.find_last_of("\\/");
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (winName.size() >= 2 && winName[1] == ':' && nameStart < 2)
        nameStart = 2;
    std::string name = winName;
    if (!name.empty() && name.back() == '.') {
        name.pop_back();
        return name;
    }
    if (EndsWithNoCase(name, ".dll"))
        return name.substr(0, name.size() - 4) + ".so";
    if (name.find('.', nameStart) == std::string::npos)
        return name + ".so";
    return name;
}

bool HasFolderPart(const std::string& name)
{
    return name.find_first_of("\\/") != std::string::npos || (name.size() >= 2 && name[1] == ':');
}

std::string LibraryHostPath(const char* fileName)
{
    std::string name = SharedObjectName(fileName);
    std::string host;
    if (HasFolderPart(name))
        host = HostPathFromWin(name);
    else
        host = HostPathFromWin(WinPathFromHost(winmodule::ProgramFolder()) + "\\" + name);
    // dlopen searches the system paths for a name without a slash.
    if (host.find('/') == std::string::npos)
        host = "./" + host;
    return host;
}

struct CBuiltinModule {
    std::string name;  // lower case, without ".dll"
    const BUILTIN_EXPORT* exports;
};

struct CBuiltinModules {
    std::mutex lock;
    std::vector<std::unique_ptr<CBuiltinModule>> modules;
};

CBuiltinModules& BuiltinModules()
{
    static CBuiltinModules* s_modules = new CBuiltinModules;
    return *s_modules;
}

std::string BuiltinName(const char* fileName)
{
    std::string name(fileName);
    size_t slash = name.find_last_of("\\/:");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    if (EndsWithNoCase(name, ".dll"))
        name.resize(name.size() - 4);
    else if (!name.empty() && name.back() == '.')
        name.pop_back();
    return name;
}

CBuiltinModule* FindBuiltinByName(const char* fileName)
{
    std::string name = BuiltinName(fileName);
    CBuiltinModules& builtins = BuiltinModules();
    std::lock_guard<std::mutex> guard(builtins.lock);
    for (const auto& module : builtins.modules)
        if (module->name == name)
            return module.get();
    return nullptr;
}

CBuiltinModule* FindBuiltinByHandle(HMODULE handle)
{
    CBuiltinModules& builtins = BuiltinModules();
    std::lock_guard<std::mutex> guard(builtins.lock);
    for (const auto& module : builtins.modules)
        if (reinterpret_cast<HMODULE>(module.get()) == handle)
            return module.get();
    return nullptr;
}

}  // namespace

void RegisterBuiltinModule(LPCSTR fileName, const BUILTIN_EXPORT* exports)
{
    if (!fileName || !exports)
        return;
    std::string name = BuiltinName(fileName);
    CBuiltinModules& builtins = BuiltinModules();
    std::lock_guard<std::mutex> guard(builtins.lock);
    for (const auto& module : builtins.modules) {
        if (module->name == name) {
            module->exports = exports;
            return;
        }
    }
    builtins.modules.push_back(std::make_unique<CBuiltinModule>(CBuiltinModule{name, exports}));
}

std::string winmodule::ProgramFolder()
{
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    path[n] = '\0';
    std::string full(path);
    size_t slash = full.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return full.substr(0, slash);
}

HMODULE LoadLibraryA(LPCSTR fileName)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (CBuiltinModule* builtin = FindBuiltinByName(fileName))
        return reinterpret_cast<HMODULE>(builtin);
    std::string host = LibraryHostPath(fileName);
    struct stat info;
    if (stat(host.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // A resource file is a module without code (language modules, the program's pictures).
    if (winres::HasResourceSignature(host))
        return winres::LoadResourceModule(host);
    void* handle = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(handle);
}

BOOL FreeLibrary(HMODULE module)
{
    if (module && FindBuiltinByHandle(module))
        return TRUE;
    if (winres::IsResourceModule(module))
        return winres::FreeResourceModule(module);
    if (!module || dlclose(module) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    if (CBuiltinModule* builtin = module ? FindBuiltinByHandle(module) : nullptr) {
        for (const BUILTIN_EXPORT* entry = builtin->exports; procName && !IS_INTRESOURCE(procName) && entry->name;
             ++entry)
            if (strcmp(entry->name, procName) == 0 && entry->proc)
                return entry->proc;
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    if (winres::IsResourceModule(module)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* handle = module ? static_cast<void*>(module) : dlopen(nullptr, RTLD_NOW);
    if (!handle || !procName) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const ORDINAL_EXPORT* table = static_cast<const ORDINAL_EXPORT*>(dlsym(handle, WIN_ORDINAL_TABLE_SYMBOL));
    if (IS_INTRESOURCE(procName)) {
        WORD ordinal = LOWORD(reinterpret_cast<ULONG_PTR>(procName));
        for (const ORDINAL_EXPORT* entry = table; entry && entry->ordinal != 0; ++entry)
            if (entry->ordinal == ordinal && entry->proc)
                return entry->proc;
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    if (void* symbol = dlsym(handle, procName))
        return reinterpret_cast<FARPROC>(symbol);
    for (const ORDINAL_EXPORT* entry = table; entry && entry->ordinal != 0; ++entry)
        if (entry->name && strcmp(entry->name, procName) == 0 && entry->proc)
            return entry->proc;
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size)
{
    std::string host;
    if (CBuiltinModule* builtin = module ? FindBuiltinByHandle(module) : nullptr) {
        char folder[4096];
        UINT n = GetWindowsDirectoryA(folder, sizeof folder);
        std::string win = (n > 0 && n < sizeof folder ? std::string(folder) : std::string("C:\\Windows")) +
                          "\\system32\\" + builtin->name + ".dll";
        host = HostPathFromWin(win);
    } else if (!module) {
        char path[4096];
        ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        if (n <= 0) {
            SetLastError(ERROR_INVALID_FUNCTION);
            return 0;
        }
        host.assign(path, size_t(n));
    } else if (winres::IsResourceModule(module)) {
        host = winres::ResourceModulePath(module);
    } else {
        struct link_map* map = nullptr;
        if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        host = map->l_name;
        if (host.empty()) {
            char path[4096];
            ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
            host.assign(path, n > 0 ? size_t(n) : 0);
        }
    }
    std::string win = WinPathFromHost(host);
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (win.size() < size) {
        memcpy(buffer, win.c_str(), win.size() + 1);
        return DWORD(win.size());
    }
    // Cut to the buffer, as Windows does, and say so.
    memcpy(buffer, win.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

HMODULE GetModuleHandleA(LPCSTR moduleName)
{
    if (!moduleName)
        return reinterpret_cast<HMODULE>(dlopen(nullptr, RTLD_NOW));
    if (CBuiltinModule* builtin = FindBuiltinByName(moduleName))
        return reinterpret_cast<HMODULE>(builtin);
    std::string host = LibraryHostPath(moduleName);
    void* handle = dlopen(host.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // A module handle asked for by name does not keep the library loaded.
    dlclose(handle);
    return reinterpret_cast<HMODULE>(handle);
}
