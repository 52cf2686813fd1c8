#include <cstring>
#include <string>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include "platform/sys/Machine.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/Module.h"
#include "platform/win/Path.h"

namespace {

const DWORD kBytesPerSector = 512;
const DWORD kSectorsPerCluster = 8;

// "kernel32.dll" holds the functions that programs look up by name rather than call.
const BUILTIN_EXPORT kKernel32[] = {
    {"GetDiskFreeSpaceExA", reinterpret_cast<FARPROC>(&GetDiskFreeSpaceExA)},
    {"GetDiskFreeSpaceA", reinterpret_cast<FARPROC>(&GetDiskFreeSpaceA)},
    {nullptr, nullptr},
};

// Every program that looks the extended function up falls back on GetDiskFreeSpaceA,
// so the module is there whenever that fallback is linked in.
struct CKernel32Registration {
    CKernel32Registration() { RegisterBuiltinModule("kernel32.dll", kKernel32); }
} g_kernel32Registration;

bool CopyText(const std::string& text, LPSTR buffer, DWORD size)
{
    if (!buffer)
        return true;
    if (size <= text.size())
        return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// A root such as "C:\" as a host folder that exists.
bool RootFolder(LPCSTR rootPath, std::string& host)
{
    if (!rootPath || !*rootPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    host = HostPathFromWin(rootPath);
    struct stat info;
    if (stat(host.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    return true;
}

DWORD CutTo32(ULONGLONG value)
{
    return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : DWORD(value);
}

}  // namespace

BOOL GetVolumeInformationA(LPCSTR rootPath, LPSTR volumeName, DWORD volumeNameSize, LPDWORD serialNumber,
                           LPDWORD maximumComponentLength, LPDWORD fileSystemFlags, LPSTR fileSystemName,
                           DWORD fileSystemNameSize)
{
    std::string host;
    if (!RootFolder(rootPath, host))
        return FALSE;
    sys::CVolumeEntry volume;
    if (!sys::Machine().Volume(host, volume)) {
        SetLastError(ERROR_NOT_READY);
        return FALSE;
    }
    if (!CopyText(volume.mountPoint, volumeName, volumeNameSize) ||
        !CopyText(volume.fileSystem, fileSystemName, fileSystemNameSize)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    if (serialNumber)
        *serialNumber = 0;
    if (maximumComponentLength)
        *maximumComponentLength = 255;
    if (fileSystemFlags)
        *fileSystemFlags = 0x3;  // case-sensitive names, case kept
    return TRUE;
}

BOOL GetDiskFreeSpaceA(LPCSTR rootPath, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector, LPDWORD freeClusters,
                       LPDWORD totalClusters)
{
    std::string host;
    if (!RootFolder(rootPath, host))
        return FALSE;
    struct statvfs info;
    if (statvfs(host.c_str(), &info) != 0) {
        SetLastError(ERROR_NOT_READY);
        return FALSE;
    }
    const ULONGLONG cluster = ULONGLONG(kBytesPerSector) * kSectorsPerCluster;
    ULONGLONG freeBytes = ULONGLONG(info.f_bavail) * info.f_frsize;
    ULONGLONG totalBytes = ULONGLONG(info.f_blocks) * info.f_frsize;
    if (sectorsPerCluster)
        *sectorsPerCluster = kSectorsPerCluster;
    if (bytesPerSector)
        *bytesPerSector = kBytesPerSector;
    if (freeClusters)
        *freeClusters = CutTo32(freeBytes / cluster);
    if (totalClusters)
        *totalClusters = CutTo32(totalBytes / cluster);
    return TRUE;
}
