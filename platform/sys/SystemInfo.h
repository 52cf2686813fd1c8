// What the system says about itself: version, memory, user and computer names, the
// profile of win.ini, volumes and free space, and the groups of the process's token.
// Everything is read from the machine (see platform/sys/Machine.h).
#pragma once

#include "platform/win/Files.h"
#include "platform/win/Kernel.h"
#include "platform/win/WinTypes.h"

// Version: always the NT platform, version 6.0, build 0; the service-pack text names the
// distribution and the kernel ("Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64").
#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;  // must be sizeof(OSVERSIONINFOA), 148
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
typedef OSVERSIONINFOA OSVERSIONINFO;
typedef OSVERSIONINFOA* LPOSVERSIONINFOA;
typedef OSVERSIONINFOA* LPOSVERSIONINFO;

// False with ERROR_INSUFFICIENT_BUFFER when the size field is not that of the record.
BOOL GetVersionExA(LPOSVERSIONINFOA info);
#define GetVersionEx GetVersionExA
// Major version in the low byte, minor in the next, build in the high word; the high
// bit is clear on NT.
DWORD GetVersion();

// Memory: the page file stands for RAM and swap together; the virtual figures are the
// process's address space.
struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;  // percent of physical memory in use
    SIZE_T dwTotalPhys;
    SIZE_T dwAvailPhys;
    SIZE_T dwTotalPageFile;
    SIZE_T dwAvailPageFile;
    SIZE_T dwTotalVirtual;
    SIZE_T dwAvailVirtual;
};
typedef MEMORYSTATUS* LPMEMORYSTATUS;
void GlobalMemoryStatus(LPMEMORYSTATUS status);

// Names. 'size' holds the room on the way in; on the way out the length copied, with
// the terminator for the user name and without it for the computer name, as Windows
// does. A buffer that is too small gives FALSE, ERROR_INSUFFICIENT_BUFFER (user) or
// ERROR_BUFFER_OVERFLOW (computer), and the size needed.
#define ERROR_BUFFER_OVERFLOW 111L
#define MAX_COMPUTERNAME_LENGTH 15
#define UNLEN 256
BOOL GetUserNameA(LPSTR buffer, LPDWORD size);
BOOL GetComputerNameA(LPSTR buffer, LPDWORD size);
#define GetUserName GetUserNameA
#define GetComputerName GetComputerNameA

// win.ini in the Windows folder.
DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size);
UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue);
#define GetProfileString GetProfileStringA
#define GetProfileInt GetProfileIntA

// Volumes of the drive table ("C:\"): the volume name is the folder the volume is
// mounted on, the file-system name its type ("ext4"); no serial number (0), names up to
// 255 characters.
BOOL GetVolumeInformationA(LPCSTR rootPath, LPSTR volumeName, DWORD volumeNameSize, LPDWORD serialNumber,
                           LPDWORD maximumComponentLength, LPDWORD fileSystemFlags, LPSTR fileSystemName,
                           DWORD fileSystemNameSize);
#define GetVolumeInformation GetVolumeInformationA
// Clusters of 4096 bytes (8 sectors of 512), counts cut to 32 bits as Windows does on
// large volumes. "kernel32.dll" (GetModuleHandle, LoadLibrary) is a built-in module whose
// "GetDiskFreeSpaceExA" gives the whole figures.
BOOL GetDiskFreeSpaceA(LPCSTR rootPath, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector, LPDWORD freeClusters,
                       LPDWORD totalClusters);
#define GetDiskFreeSpace GetDiskFreeSpaceA

// The token of the process: its groups are Everyone, Users, and Administrators for
// root or a member of the group "sudo".
typedef PVOID PSID;
struct SID_IDENTIFIER_AUTHORITY {
    BYTE Value[6];
};
typedef SID_IDENTIFIER_AUTHORITY* PSID_IDENTIFIER_AUTHORITY;
#define SECURITY_WORLD_SID_AUTHORITY {{0, 0, 0, 0, 0, 1}}
#define SECURITY_NT_AUTHORITY {{0, 0, 0, 0, 0, 5}}
#define SECURITY_WORLD_RID 0x00000000L
#define SECURITY_BUILTIN_DOMAIN_RID 0x00000020L
#define DOMAIN_ALIAS_RID_ADMINS 0x00000220L
#define DOMAIN_ALIAS_RID_USERS 0x00000221L
#define DOMAIN_ALIAS_RID_GUESTS 0x00000222L
#define DOMAIN_ALIAS_RID_POWER_USERS 0x00000223L

struct SID_AND_ATTRIBUTES {
    PSID Sid;
    DWORD Attributes;
};
struct TOKEN_GROUPS {
    DWORD GroupCount;
    SID_AND_ATTRIBUTES Groups[1];
};
typedef TOKEN_GROUPS* PTOKEN_GROUPS;
#define SE_GROUP_MANDATORY 0x00000001L
#define SE_GROUP_ENABLED_BY_DEFAULT 0x00000002L
#define SE_GROUP_ENABLED 0x00000004L

enum TOKEN_INFORMATION_CLASS { TokenUser = 1, TokenGroups = 2 };
#define TOKEN_QUERY 0x0008

// The token is closed with CloseHandle.
BOOL OpenProcessToken(HANDLE process, DWORD access, HANDLE* token);
// Only TokenGroups. A buffer too small (or none) gives FALSE, ERROR_INSUFFICIENT_BUFFER
// and the size needed; the group SIDs lie in the same buffer.
BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind, LPVOID buffer, DWORD size, PDWORD needed);
BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE subAuthorityCount, DWORD sub0, DWORD sub1,
                              DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5, DWORD sub6, DWORD sub7, PSID* sid);
PVOID FreeSid(PSID sid);
BOOL EqualSid(PSID a, PSID b);
BOOL IsValidSid(PSID sid);
