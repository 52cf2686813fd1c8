#include "Install/SystemTools.h"

#include <memory>

#include "Communs/Classes/FileHelpers.h"
#include "Communs/Classes/Registry.h"
#include "Install/InstallLog.h"
#include "platform/ddraw/Com.h"
#include "platform/sys/Shell.h"
#include "platform/sys/SystemInfo.h"
#include "platform/ui/Window.h"
#include "platform/win/Files.h"
#include "platform/win/Module.h"
#include "platform/win/Process.h"

namespace {

typedef BOOL (*PFN_GETDISKFREESPACEEXA)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);

PFN_RUNPROGRAM g_programRunner = nullptr;

template <class T>
void ReleaseInterface(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

}  // namespace

void SetProgramRunner(PFN_RUNPROGRAM runner)
{
    g_programRunner = runner;
}

BOOL CSystemTools::IsWindowsNT()
{
    return (GetVersion() & 0x80000000u) == 0;
}

int CSystemTools::GetOSVersion()
{
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = 148;
    if (!GetVersionExA(&info))
        return OS_UNKNOWN;
    if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
        switch (info.dwMinorVersion) {
        case 0: return OS_WIN95;
        case 10: return OS_WIN98;
        case 90: return OS_WINME;
        default: return OS_WIN9X;
        }
    }
    if (info.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        if (info.dwMajorVersion == 4)
            return OS_NT4;
        if (info.dwMajorVersion == 5)
            return OS_NT5;
        return OS_NT;
    }
    return OS_UNKNOWN;
}

CString CSystemTools::GetWindowsFolder()
{
    char buffer[MAX_PATH] = "";
    UINT length = GetWindowsDirectoryA(buffer, MAX_PATH);
    CString folder = length > 0 && length < MAX_PATH ? CString(buffer, int(length)) : CString();
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    return folder;
}

BOOL CSystemTools::GetSpecialFolder(CString& folder, int csidl)
{
    if (FAILED(CoInitialize(nullptr)))
        return FALSE;
    char path[MAX_PATH] = "";
    BOOL found = FALSE;
    LPITEMIDLIST list = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, csidl, &list))) {
        found = SHGetPathFromIDListA(list, path);
        IMalloc* allocator = nullptr;
        if (SUCCEEDED(SHGetMalloc(&allocator))) {
            allocator->Free(list);
            allocator->Release();
        }
    }
    CoUninitialize();
    folder = path;
    return found;
}

CString CSystemTools::GetUserOrCommonFolder(int userCsidl, int commonCsidl)
{
    CString folder;
    BOOL found = FALSE;
    if (m_allUsers == 0) {
        found = GetSpecialFolder(folder, userCsidl);
    } else if (m_allUsers == 1) {
        found = GetSpecialFolder(folder, commonCsidl);
        if (!found && !IsWindowsNT())
            found = GetSpecialFolder(folder, userCsidl);
    }
    return found ? AddTrailingBackslash(folder) : CString("\\");
}

CString CSystemTools::GetProgramsFolder()
{
    return GetUserOrCommonFolder(CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS);
}

CString CSystemTools::GetDesktopFolder()
{
    return GetUserOrCommonFolder(CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY);
}

DWORD CSystemTools::RunAndWait(LPCSTR commandLine, BOOL showWindow, UINT timeout)
{
    if (g_programRunner)
        return g_programRunner(commandLine, showWindow, timeout);
    CString line = commandLine ? commandLine : "";
    STARTUPINFOA startup{};
    startup.cb = 68;
    startup.lpTitle = line.GetBuffer();
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = WORD(showWindow ? SW_SHOW : SW_HIDE);
    CString command = line;
    PROCESS_INFORMATION process{};
    BOOL started = CreateProcessA(nullptr, command.GetBuffer(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                                  nullptr, nullptr, &startup, &process);
    line.ReleaseBuffer();
    command.ReleaseBuffer();
    if (!started)
        return 1;
    WaitForSingleObject(process.hProcess, timeout);
    DWORD exitCode = STILL_ACTIVE;
    if (!GetExitCodeProcess(process.hProcess, &exitCode))
        exitCode = STILL_ACTIVE;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}

UINT CSystemTools::GetFreeDiskSpaceKB(LPCSTR path)
{
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return 0;
    ULONGLONG bytes = 0;
    HMODULE kernel = LoadLibraryA("kernel32.dll");
    auto extended = kernel ? reinterpret_cast<PFN_GETDISKFREESPACEEXA>(GetProcAddress(kernel, "GetDiskFreeSpaceExA"))
                           : nullptr;
    if (extended) {
        ULARGE_INTEGER caller{}, total{}, totalFree{};
        if (extended(path, &caller, &total, &totalFree))
            bytes = totalFree.QuadPart;
    } else {
        DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
        if (GetDiskFreeSpaceA(path, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
            bytes = DWORD(sectorsPerCluster * bytesPerSector * freeClusters);
    }
    if (kernel)
        FreeLibrary(kernel);
    return UINT(bytes / 1024);
}

BOOL CSystemTools::CreateProgramsShortcut(LPCSTR target, LPCSTR name, LPCSTR subFolder, int iconIndex,
                                          LPCSTR arguments)
{
    return CreateShortcutIn(GetProgramsFolder(), target, name, subFolder, iconIndex, arguments);
}

BOOL CSystemTools::CreateDesktopShortcut(LPCSTR target, LPCSTR name, LPCSTR subFolder, int iconIndex,
                                         LPCSTR arguments)
{
    return CreateShortcutIn(GetDesktopFolder(), target, name, subFolder, iconIndex, arguments);
}

BOOL CSystemTools::CreateShortcutIn(const CString& base, LPCSTR target, LPCSTR name, LPCSTR subFolder,
                                    int iconIndex, LPCSTR arguments)
{
    // A folder that could not be found is no folder: the root of the drive is not a
    // place for shortcuts.
    if (base == "\\")
        return FALSE;
    // The names come from the set-up description: each stays one name inside the menu.
    const CString fileName = ToSingleName(name ? name : "");
    if (fileName.IsEmpty())
        return FALSE;
    CString folder = base + ToSingleName(subFolder ? subFolder : "");
    if (!DirectoryExists(folder)) {
        bool made = m_log ? m_log->CreateDirectoryPath(folder) : CreateDirectoryTree(folder);
        if (!made)
            return FALSE;
    }
    CString linkPath = AddTrailingBackslash(folder) + fileName + ".lnk";
    return CreateShellLink(target, name, linkPath, iconIndex < 0 ? nullptr : target, iconIndex, arguments);
}

BOOL CSystemTools::CreateShellLink(LPCSTR target, LPCSTR description, LPCSTR linkPath, LPCSTR iconPath,
                                   int iconIndex, LPCSTR arguments)
{
    if (FAILED(CoInitialize(nullptr)))
        return FALSE;
    IUnknown* unknown = nullptr;
    IShellLinkA* link = nullptr;
    IPersistFile* file = nullptr;
    BOOL result = FALSE;
    CString savedName;
    do {
        if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                    reinterpret_cast<void**>(&unknown))))
            break;
        if (FAILED(unknown->QueryInterface(IID_IShellLinkA, reinterpret_cast<void**>(&link))))
            break;
        if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))))
            break;
        if (FAILED(link->SetPath(target)))
            break;
        if (arguments && *arguments && FAILED(link->SetArguments(arguments)))
            break;
        if (FAILED(link->SetDescription(description)))
            break;
        int length = MultiByteToWideChar(CP_ACP, 0, linkPath, -1, nullptr, 0);
        if (length <= 0 || length > MAX_PATH)
            break;
        std::unique_ptr<WCHAR[]> wideName(new WCHAR[size_t(length)]);
        MultiByteToWideChar(CP_ACP, 0, linkPath, -1, wideName.get(), length);
        if (FAILED(link->SetIconLocation(iconPath, iconIndex)))
            break;
        if (FAILED(link->SetWorkingDirectory(GetFileDirectory(target))))
            break;
        savedName = ShellLinkFileName(linkPath).c_str();
        // A menu entry of an earlier installation comes back if this one is undone.
        if (m_log)
            m_log->KeepOldFile(savedName);
        if (FAILED(file->Save(wideName.get(), TRUE)))
            break;
        LPOLESTR current = nullptr;
        if (SUCCEEDED(file->GetCurFile(&current)) && current) {
            int size = WideCharToMultiByte(CP_ACP, 0, current, -1, nullptr, 0, nullptr, nullptr);
            if (size > 0) {
                std::unique_ptr<char[]> text(new char[size_t(size)]);
                WideCharToMultiByte(CP_ACP, 0, current, -1, text.get(), size, nullptr, nullptr);
                savedName = text.get();
            }
            CoTaskMemFree(current);
        }
        result = TRUE;
    } while (false);
    ReleaseInterface(file);
    ReleaseInterface(link);
    ReleaseInterface(unknown);
    CoUninitialize();
    if (result && m_log)
        m_log->AddFile(savedName);
    return result;
}

BOOL CSystemTools::WriteRegistryString(LPCSTR keyPath, LPCSTR valueName, LPCSTR value, HKEY root, REGSAM access)
{
    CStringArray parts;
    CString path = keyPath ? keyPath : "";
    int start = 0;
    for (;;) {
        CString part = path.Tokenize("\\", start);
        if (start < 0)
            break;
        parts.Add(part);
    }
    if (parts.GetSize() == 0)
        return FALSE;
    CRegistry registry;
    if (!registry.Open(root, parts[0], access))
        return FALSE;
    CString reached = parts[0];
    for (int i = 1; i < parts.GetSize(); ++i) {
        reached += "\\" + parts[i];
        if (registry.OpenSubKey(parts[i]))
            continue;
        if (!registry.CreateSubKey(parts[i]))
            return FALSE;
        if (m_log)
            m_log->AddRegistryKey(root, reached);
    }
    // A value of an earlier installation comes back if this one is undone.
    if (m_log)
        m_log->KeepOldValue(root, reached, valueName);
    BOOL written = registry.SetString(valueName, value);
    if (written && m_log)
        m_log->AddRegistryValue(root, reached, valueName);
    registry.Close();
    return written;
}
