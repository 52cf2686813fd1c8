#include "platform/sys/SystemInfo.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/sys/Machine.h"
#include "platform/sys/PerfData.h"
#include "platform/win/Profile.h"

namespace {

// HKEY_PERFORMANCE_DATA answers from the moment a program uses the system functions:
// every program that reads process data asks for the version first.
struct CPerformanceRegistration {
    CPerformanceRegistration() { sys::InstallPerformanceSource(); }
} g_performanceRegistration;

BOOL GiveName(const std::string& name, LPSTR buffer, LPDWORD size, bool countTerminator, DWORD tooSmall)
{
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD needed = DWORD(name.size() + 1);
    if (!buffer || *size < needed) {
        *size = needed;
        SetLastError(tooSmall);
        return FALSE;
    }
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *size = countTerminator ? needed : needed - 1;
    return TRUE;
}

}  // namespace

BOOL GetVersionExA(LPOSVERSIONINFOA info)
{
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    if (!sys::Machine().Version(info->dwMajorVersion, info->dwMinorVersion, info->dwBuildNumber,
                                info->dwPlatformId)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    std::string description = sys::Machine().SystemDescription();
    size_t length = std::min(description.size(), sizeof info->szCSDVersion - 1);
    std::memcpy(info->szCSDVersion, description.data(), length);
    info->szCSDVersion[length] = '\0';
    return TRUE;
}

DWORD GetVersion()
{
    DWORD major = 0, minor = 0, build = 0, platform = 0;
    if (!sys::Machine().Version(major, minor, build, platform))
        return 0;
    // Major in the low byte, minor in the next; the high bit marks the platforms before NT.
    DWORD version = (major & 0xFF) | ((minor & 0xFF) << 8) | ((build & 0x7FFF) << 16);
    return platform == VER_PLATFORM_WIN32_NT ? version : version | 0x80000000u;
}

void GlobalMemoryStatus(LPMEMORYSTATUS status)
{
    if (!status)
        return;
    sys::CMemoryFigures figures;
    sys::Machine().Memory(figures);
    status->dwLength = sizeof(MEMORYSTATUS);
    status->dwMemoryLoad =
        figures.totalPhys ? DWORD((figures.totalPhys - std::min(figures.availPhys, figures.totalPhys)) * 100ull /
                                  figures.totalPhys)
                          : 0;
    status->dwTotalPhys = SIZE_T(figures.totalPhys);
    status->dwAvailPhys = SIZE_T(figures.availPhys);
    status->dwTotalPageFile = SIZE_T(figures.totalPhys + figures.totalSwap);
    status->dwAvailPageFile = SIZE_T(figures.availPhys + figures.availSwap);
    status->dwTotalVirtual = SIZE_T(figures.totalVirtual);
    status->dwAvailVirtual = SIZE_T(figures.availVirtual);
}

BOOL GetUserNameA(LPSTR buffer, LPDWORD size)
{
    return GiveName(sys::Machine().UserName(), buffer, size, true, ERROR_INSUFFICIENT_BUFFER);
}

BOOL GetComputerNameA(LPSTR buffer, LPDWORD size)
{
    return GiveName(sys::Machine().HostName(), buffer, size, false, ERROR_BUFFER_OVERFLOW);
}

DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size)
{
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, "win.ini");
}

UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue)
{
    return GetPrivateProfileIntA(section, key, defaultValue, "win.ini");
}
