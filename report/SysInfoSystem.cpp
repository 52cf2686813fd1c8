// The system categories: operating system and browser, user, clock, memory, display,
// drives, the programs started with the system, component versions and mail settings.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Communs/Classes/FileHelpers.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/FileFind.h"
#include "platform/mfc/StdioFile.h"
#include "platform/mfc/Time.h"
#include "platform/sys/Display.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/Module.h"
#include "platform/win/Profile.h"
#include "report/FileVersion.h"
#include "report/MailSettings.h"
#include "report/SysInfoCollector.h"

namespace {

const char kTimeFormat[] = "%A, %B %d, %Y (%H:%M:%S)";

struct BuildName {
    DWORD build;
    const char* name;
};

const BuildName kNtBuilds[] = {
    {297, "PDC - 1992"},
    {340, "Windows NT 3.1 Beta 1 - 10/1992"},
    {397, "Windows NT 3.1 Beta 2 - 03/1993"},
    {511, "Windows NT 3.1 - 07/1993"},
    {611, "Windows NT 3.5 Beta 1 - 04/1994"},
    {683, "Windows NT 3.5 Beta 2  - 06/1994"},
    {756, "Windows NT 3.5 RC 1 - 08/1994"},
    {807, "Windows NT 3.5 - 09/1994"},
    {944, "Windows NT 3.51 Beta 1 - 02/1995"},
    {1057, "Windows NT 3.51 - 05/1995"},
    {1234, "Windows NT 4.0 Beta 1 - 01/1996"},
    {1314, "Windows NT 4.0 Beta 2 - 05/1996"},
    {1381, "Windows NT 4.0 - 07/1996"},
    {1671, "Windows NT 5.0 Beta 1 - 09/1997"},
    {1877, "Windows NT 5.0 Beta 2 - 09/1998"},
    {1946, "Windows 2000 RC0 of Beta 3 - 12/1998"},
    {2000, "Windows 2000 RC1 of Beta 3 - 03/1999"},
    {2031, "Windows 2000 Beta 3 - 04/1999"},
    {2072, "Windows 2000 RC1 - 07/1999"},
    {2128, "Windows 2000 RC2 - 09/1999"},
    {2183, "Windows 2000 RC3 - 11/1999"},
    {2195, "Windows 2000 - 12/1999"},
};

struct GroupName {
    DWORD alias;
    const char* name;
};

const GroupName kGroups[] = {
    {545, "User"},
    {544, "Admin"},
    {546, "Guest"},
    {547, "Power User"},
    {548, "Account Operator"},
    {549, "System Operator"},
    {550, "Printing Operator"},
    {551, "Bacjkup Operator"},
    {552, "Replicator"},
};

struct ModeResult {
    LONG code;
    const char* text;
};

const ModeResult kModeResults[] = {
    {DISP_CHANGE_SUCCESSFUL, ", can be set on the fly."}, {DISP_CHANGE_RESTART, ", needs to restart Windows."},
    {DISP_CHANGE_FAILED, ", failed to change resolution."}, {DISP_CHANGE_BADMODE, ", mode not supported."},
    {DISP_CHANGE_NOTUPDATED, ", changes not updated."},   {DISP_CHANGE_BADFLAGS, ", invalid flags."},
    {DISP_CHANGE_BADPARAM, ", invalid parameters."},
};

// The part of a version text before the n-th dot (n from 0); the last part may end
// the text.
long VersionPart(const CString& text, int n)
{
    int start = 0;
    for (int i = 0; i < n; ++i) {
        int dot = text.Find('.', start);
        if (dot < 0)
            return 0;
        start = dot + 1;
    }
    return std::atol(text.Mid(start));
}

// A number value that may be stored as a text or as a 32-bit number.
bool ReadNumber(CRegistry& registry, LPCSTR name, long& number)
{
    CString text;
    if (registry.QueryString(name, text) && registry.GetLastType() == REG_SZ) {
        number = std::atol(text);
        return true;
    }
    DWORD value = 0;
    if (registry.QueryDWord(name, value)) {
        number = long(value);
        return true;
    }
    return false;
}

std::vector<DEVMODEA> DisplayModes()
{
    std::vector<DEVMODEA> modes;
    DEVMODEA mode;
    for (DWORD i = 0;; ++i) {
        std::memset(&mode, 0, sizeof mode);
        mode.dmSize = sizeof mode;
        if (!EnumDisplaySettingsA(nullptr, i, &mode))
            break;
        modes.push_back(mode);
    }
    return modes;
}

CString Root(char letter)
{
    CString root;
    root.Format("%c:\\", letter);
    return root;
}

}  // namespace

// ---------------------------------------------------------------------------
// SYSTEM

void CSysInfoCollector::GetSystemLines(CStringList& lines)
{
    Cached(m_systemCache, lines, &CSysInfoCollector::ComputeSystemLines);
}

void CSysInfoCollector::ComputeSystemLines(CStringList& lines)
{
    IdentifyOs();
    IdentifyBrowser();
    lines.AddTail(m_osLine);
    lines.AddTail(m_browserLine);
}

void CSysInfoCollector::IdentifyOs()
{
    OSVERSIONINFOA version;
    std::memset(&version, 0, sizeof version);
    version.dwOSVersionInfoSize = sizeof version;
    CString line;
    if (!GetVersionExA(&version)) {
        m_osLine = "Can't identify OS....";
        return;
    }
    int major = int(version.dwMajorVersion);
    int minor = int(version.dwMinorVersion);
    DWORD build = version.dwBuildNumber;
    switch (version.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
        line.Format("Win32s under Windows 3.1  (Version : %d.%d)", major, minor);
        break;
    case VER_PLATFORM_WIN32_WINDOWS:
        build &= 0xFFFF;
        if (minor == 0) {
            line.Format("Windows 95  (Version : %d.%d)", major, minor);
            m_windows95 = true;
            m_windowsNt = false;
        } else if (minor == 10) {
            line.Format("Windows 98 %s (Version : %d.%d)", (build & 0xFF) == 0xAE ? "SE" : "", major, minor);
            m_windowsNt = false;
        } else if (minor == 90) {
            line.Format("Windows Millennium Edition (Version : %d.%d)", major, minor);
            m_windowsNt = false;
        } else {
            line.Format("Unknown Windows, above Windows 98 SE or Windows Millennium Edition (Version : %d.%d)", major,
                        minor);
        }
        break;
    case VER_PLATFORM_WIN32_NT: {
        CString name = major == 5 ? "Windows 2000" : "Windows NT";
        for (const BuildName& entry : kNtBuilds)
            if (entry.build == build)
                name = entry.name;
        line.Format("%s (%d.%d)", LPCSTR(name), major, minor);
        m_windowsNt = true;
        break;
    }
    default:
        line = "Unknown";
        break;
    }
    CString number;
    number.Format("  Build Number : %d", int(build));
    line += number;
    CString servicePack(version.szCSDVersion, int(strnlen(version.szCSDVersion, sizeof version.szCSDVersion)));
    if (!servicePack.IsEmpty() && servicePack != " ")
        line += " " + servicePack;
    m_osLine = line + ".";
}

void CSysInfoCollector::IdentifyBrowser()
{
    m_browserLine = "Internet Explorer not present";
    CRegistry registry;
    if (!registry.Open(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer", KEY_QUERY_VALUE))
        return;
    CString version;
    long number = 0;
    if (registry.QueryString("Version", version) && version.GetLength() < 100) {
        long major = VersionPart(version, 0);
        long minor = VersionPart(version, 1);
        long build = VersionPart(version, 2);
        if (major > 4) {
            m_browserLine = "Internet Explorer " + version;
        } else if (major == 4) {
            m_browserLine = "Internet Explorer 4.0 - Platform Preview 1";
            if (minor < 71)
                m_browserLine = "Internet Explorer corrupted";
            else if (minor > 72)
                m_browserLine = "Internet Explorer 4.01 - Service Pack 1";
            else if (minor == 72 && build >= 2106)
                m_browserLine = "Internet Explorer 4.01";
            else if (build >= 1712)
                m_browserLine = "Internet Explorer 4.0";
            else if (build >= 1008)
                m_browserLine = "Internet Explorer 4.0 - Platform Preview 2";
            else if (build >= 544)
                m_browserLine = "Internet Explorer 4.0 - Platform Preview 1";
            else
                m_browserLine = "Internet Explorer corrupted";
        }
    } else if (ReadNumber(registry, "Build", number)) {
        if (number < 520)
            m_browserLine = "Internet Explorer corrupted";
        else if (number < 1155)
            m_browserLine = "Internet Explorer 2.0 for Windows 95";
        else if (number < 1158)
            m_browserLine = "Internet Explorer 3.0";
        else if (number < 1215)
            m_browserLine = "Internet Explorer 3.0 for Windows 95 OSR2";
        else if (number < 1300)
            m_browserLine = "Internet Explorer 3.01";
        else
            m_browserLine = "Internet Explorer 3.02";
    } else if (ReadNumber(registry, "IVer", number)) {
        if (number == 100)
            m_browserLine = "Internet Explorer 1.0 for Windows 95";
        else if (number == 102)
            m_browserLine = "Internet Explorer 2.0 for Windows 95";
        else if (number == 101)
            m_browserLine = "Internet Explorer 2.0 for Windows NT";
    }
}

// ---------------------------------------------------------------------------
// USERID, USERNT, TIMES

void CSysInfoCollector::GetUserIdLines(CStringList& lines)
{
    Cached(m_userIdCache, lines, &CSysInfoCollector::ComputeUserIdLines);
}

void CSysInfoCollector::ComputeUserIdLines(CStringList& lines)
{
    // Names longer than the 15 characters of old systems are shown whole.
    char user[UNLEN + 1] = "";
    DWORD size = sizeof user;
    if (!GetUserNameA(user, &size))
        user[0] = '\0';
    char computer[256] = "";
    size = sizeof computer;
    if (!GetComputerNameA(computer, &size))
        computer[0] = '\0';
    lines.AddTail(CString("User name : ") + user);
    lines.AddTail(CString("Computer name : ") + computer);
    char windows[MAX_PATH] = "";
    if (GetWindowsDirectoryA(windows, sizeof windows) >= sizeof windows)
        windows[0] = '\0';
    lines.AddTail(CString("Windows Directory : ") + windows);
}

void CSysInfoCollector::GetUserGroupLines(CStringList& lines)
{
    if (!m_windowsNt) {
        lines.AddTail("Only significant under Windows NT/2000");
        return;
    }
    for (const GroupName& group : kGroups)
        if (IsMemberOfGroup(group.alias))
            lines.AddTail(group.name);
}

bool CSysInfoCollector::IsMemberOfGroup(DWORD alias)
{
    if (!m_windowsNt)
        return false;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    DWORD needed = 0;
    GetTokenInformation(token, TokenGroups, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    bool member = false;
    if (needed > 0 && GetTokenInformation(token, TokenGroups, buffer.data(), needed, &needed)) {
        SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
        PSID wanted = nullptr;
        if (AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, alias, 0, 0, 0, 0, 0, 0, &wanted)) {
            const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
            for (DWORD i = 0; i < groups->GroupCount && !member; ++i)
                member = EqualSid(groups->Groups[i].Sid, wanted) != FALSE;
            FreeSid(wanted);
        }
    }
    CloseHandle(token);
    return member;
}

void CSysInfoCollector::GetTimeLines(CStringList& lines)
{
    CTime now = CTime::GetCurrentTime();
    lines.AddTail("Local Time = " + now.Format(kTimeFormat));
    lines.AddTail("GMT Time = " + now.FormatGmt(kTimeFormat));
}

// ---------------------------------------------------------------------------
// MEMORY

ULONGLONG CSysInfoCollector::ToMegabytes(ULONGLONG bytes)
{
    ULONGLONG megabytes = bytes >> 20;
    if (megabytes & 1)
        ++megabytes;
    return megabytes;
}

void CSysInfoCollector::ReadMemoryStatus()
{
    MEMORYSTATUS status;
    std::memset(&status, 0, sizeof status);
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    m_memoryLines[0].Format("Memory in use : %u%%", unsigned(status.dwMemoryLoad));
    const char* labels[6] = {"Total Physical Memory",   "Available Physical Memory", "Page File size",
                             "Available Page File Memory", "Total Virtual Memory",   "Available Virtual Memory"};
    const ULONGLONG figures[6] = {status.dwTotalPhys,     status.dwAvailPhys,    status.dwTotalPageFile,
                                  status.dwAvailPageFile, status.dwTotalVirtual, status.dwAvailVirtual};
    for (int i = 0; i < 6; ++i)
        m_memoryLines[i + 1].Format("%s : %llu Mo", labels[i], static_cast<unsigned long long>(ToMegabytes(figures[i])));
}

void CSysInfoCollector::GetMemoryLines(CStringList& lines)
{
    Cached(m_memoryCache, lines, &CSysInfoCollector::ComputeMemoryLines);
}

void CSysInfoCollector::ComputeMemoryLines(CStringList& lines)
{
    ReadMemoryStatus();
    for (const CString& line : m_memoryLines)
        lines.AddTail(line);
}

// ---------------------------------------------------------------------------
// VIDEO, RESOLUTIONS

void CSysInfoCollector::ReadDisplayInfo()
{
    char driver[150] = "";
    GetPrivateProfileStringA("boot.description", "display.drv", "", driver, sizeof driver, "SYSTEM.INI");
    m_displayDriver = CString("Driver : ") + driver;

    DEVMODEA current;
    std::memset(&current, 0, sizeof current);
    current.dmSize = sizeof current;
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current))
        std::memset(&current, 0, sizeof current);
    m_resolution.Format("Resolution : %d x %d", int(current.dmPelsWidth), int(current.dmPelsHeight));
    // One plane: the bits per pixel are the colour depth.
    long depth = long(current.dmBitsPerPel);
    if (depth < 24)
        m_colorDepth.Format("%ld colors (%d bits)", 1L << depth, int(depth));
    else
        m_colorDepth.Format("%ld colors (%ld bits)", 16777216L, depth);

    std::vector<DEVMODEA> modes = DisplayModes();
    DWORD widest = 0, widestHeight = 0, widestDepth = 0;
    bool widestFound = false;
    DWORD deepest = 0;
    for (const DEVMODEA& mode : modes) {
        if (!widestFound || mode.dmPelsWidth > widest) {
            widest = mode.dmPelsWidth;
            widestHeight = mode.dmPelsHeight;
            widestFound = true;
        }
        deepest = std::max(deepest, mode.dmBitsPerPel);
    }
    for (const DEVMODEA& mode : modes)
        if (mode.dmPelsWidth == widest)
            widestDepth = std::max(widestDepth, mode.dmBitsPerPel);
    DWORD deepWidth = 0, deepHeight = 0;
    bool deepFound = false;
    for (const DEVMODEA& mode : modes) {
        if (mode.dmBitsPerPel == deepest && (!deepFound || mode.dmPelsWidth > deepWidth)) {
            deepWidth = mode.dmPelsWidth;
            deepHeight = mode.dmPelsHeight;
            deepFound = true;
        }
    }
    m_largestMode.Format("Maximize size resolution : %d x %d - %d bits-colors", int(widest), int(widestHeight),
                         int(widestDepth));
    m_mostColorsMode.Format("Maximize colors resolution : %d x %d - %d bits-colors", int(deepWidth), int(deepHeight),
                            int(deepest));
}

void CSysInfoCollector::GetVideoLines(CStringList& lines)
{
    Cached(m_videoCache, lines, &CSysInfoCollector::ComputeVideoLines);
}

void CSysInfoCollector::ComputeVideoLines(CStringList& lines)
{
    ReadDisplayInfo();
    lines.AddTail(m_displayDriver);
    lines.AddTail(m_resolution);
    lines.AddTail(m_colorDepth);
    lines.AddTail(m_largestMode);
    lines.AddTail(m_mostColorsMode);
}

void CSysInfoCollector::GetResolutionLines(CStringList& lines)
{
    for (DEVMODEA mode : DisplayModes()) {
        CString line;
        line.Format("%dx%d %dbpp", int(mode.dmPelsWidth), int(mode.dmPelsHeight), int(mode.dmBitsPerPel));
        if (mode.dmDisplayFrequency > 1)
            line.AppendFormat(", %ldHz", long(mode.dmDisplayFrequency));
        else if (mode.dmDisplayFrequency == 1)
            line += ", default hardware refresh frequency";
        LONG result = ChangeDisplaySettingsA(&mode, CDS_TEST);
        for (const ModeResult& entry : kModeResults)
            if (entry.code == result)
                line += entry.text;
        lines.AddTail(line);
    }
}

// ---------------------------------------------------------------------------
// DRIVES

CString CSysInfoCollector::FormatThousands(ULONGLONG value)
{
    unsigned long long n = value;
    CString text;
    if (n <= 999)
        text.Format("%llu", n);
    else if (n > 999999)
        text.Format("%llu %03llu %03llu", n / 1000000, (n / 1000) % 1000, n % 1000);
    else
        text.Format("%llu %03llu", n / 1000, n % 1000);
    return text;
}

void CSysInfoCollector::GetDriveSpace(const CString& drive, LONGLONG& freeKb, LONGLONG& totalKb)
{
    freeKb = -1;
    totalKb = -1;
    if (GetFileAttributesA(drive) == INVALID_FILE_ATTRIBUTES)
        return;
    CString root = drive + "\\";
    typedef BOOL (*FreeSpaceEx)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    auto extended = kernel ? reinterpret_cast<FreeSpaceEx>(GetProcAddress(kernel, "GetDiskFreeSpaceExA")) : nullptr;
    ULONGLONG totalBytes = 0;
    ULONGLONG freeBytes = 0;
    if (extended) {
        ULARGE_INTEGER available, total, totalFree;
        if (!extended(root, &available, &total, &totalFree))
            return;
        totalBytes = total.QuadPart;
        freeBytes = totalFree.QuadPart;
    } else {
        DWORD sectors = 0, bytes = 0, freeClusters = 0, totalClusters = 0;
        if (!GetDiskFreeSpaceA(root, &sectors, &bytes, &freeClusters, &totalClusters))
            return;
        ULONGLONG cluster = ULONGLONG(sectors) * bytes;
        totalBytes = cluster * totalClusters;
        freeBytes = cluster * freeClusters;
    }
    // Kilobytes in 64 bits: a drive of 2 TB or more keeps its size.
    freeKb = LONGLONG(freeBytes / 1024);
    totalKb = LONGLONG(totalBytes / 1024);
}

int CSysInfoCollector::GetCdromKind(char letter)
{
    CString wanted(letter, 1);
    for (const char* bus : {"Enum\\SCSI", "Enum\\ESDI"}) {
        CStringArray keys;
        FindKeysWithValue(HKEY_LOCAL_MACHINE, bus, "CurrentDriveLetterAssignment", wanted, keys);
        for (int i = 0; i < keys.GetSize(); ++i) {
            CRegistry registry;
            if (!registry.Open(HKEY_LOCAL_MACHINE, keys[i], KEY_READ))
                continue;
            CString deviceClass;
            if (!registry.QueryString("Class", deviceClass) || deviceClass.MakeUpper() != "CDROM")
                continue;
            CString description;
            registry.QueryString("DeviceDesc", description);
            description.MakeUpper();
            if (description.Find("DVD") >= 0)
                return 5;
            if (description.Find("CDROM") >= 0 || description.Find("CD-ROM") >= 0 || description.Find("CD ROM") >= 0)
                return 4;
            if (description.Find("CDR") >= 0 || description.Find("CD-R") >= 0 || description.Find("CD R") >= 0) {
                for (const char* rewriter : {"CDRW", "CD RW", "CD R/W", "CD R-W", "CD R W", "CD-RW", "CD-R/W"})
                    if (description.Find(rewriter) >= 0)
                        return 7;
                return 6;
            }
        }
    }
    return 4;
}

int CSysInfoCollector::GetDriveKind(char letter, LONGLONG& freeKb, LONGLONG& totalKb)
{
    freeKb = -1;
    totalKb = -1;
    if (letter >= 'a' && letter <= 'z')
        letter = char(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z')
        return 0;
    UINT type = GetDriveTypeA(Root(letter));
    if (type == DRIVE_UNKNOWN)
        return 0;
    CString drive;
    drive.Format("%c:", letter);
    GetDriveSpace(drive, freeKb, totalKb);
    switch (type) {
    case DRIVE_FIXED:
    case DRIVE_RAMDISK:
        return 2;
    case DRIVE_REMOTE:
        return 3;
    case DRIVE_REMOVABLE:
        return letter == 'A' || letter == 'B' ? 1 : 8;
    case DRIVE_CDROM:
        return GetCdromKind(letter);
    default:
        return 0;
    }
}

void CSysInfoCollector::ScanDrives(char first, char last)
{
    m_driveLines.RemoveAll();
    for (char letter = first; letter <= last; ++letter) {
        LONGLONG freeKb = -1;
        LONGLONG totalKb = -1;
        int kind = GetDriveKind(letter, freeKb, totalKb);
        if (kind == 0)
            continue;
        CString root = Root(char(letter >= 'a' ? letter - 'a' + 'A' : letter));
        bool ready = freeKb != -1;
        CString label;
        if (ready) {
            char volume[MAX_PATH + 1] = "";
            char fileSystem[MAX_PATH + 1] = "";
            if (GetVolumeInformationA(root, volume, sizeof volume, nullptr, nullptr, nullptr, fileSystem,
                                      sizeof fileSystem))
                label.Format("%s (%s) - ", volume, fileSystem);
        }
        CString total = FormatThousands(ULONGLONG(totalKb < 0 ? 0 : totalKb));
        CString free = FormatThousands(ULONGLONG(freeKb < 0 ? 0 : freeKb));
        CString text;
        switch (kind) {
        case 1:
            text = ready ? "Floppy Disk - " + label + total + " ko,   " + free + " ko Free."
                         : CString("Floppy Disk   -   Disk not ready in drive.");
            break;
        case 2:
            text = ready ? "Hard Disk - " + label + total + " ko,   " + free + " ko Free."
                         : CString("Hard Disk   -   Not Formatted.");
            break;
        case 3:
            text = ready ? "Netword Drive - " + label + total + " ko,   " + free + " ko Free."
                         : CString("Netword Drive   -   Not Available.");
            break;
        case 4:
            text = ready ? "CD-ROM - " + label + total + " ko." : CString("CD-ROM   -   Disk not ready in drive.");
            break;
        case 5:
            text = ready ? "DVD-ROM - " + label + total + " ko." : CString("DVD-ROM   -   Disk not ready in drive.");
            break;
        case 6:
            text = ready ? "CD Recorder - " + label + total + " ko."
                         : CString("CD-ROM   -   Disk not ready in drive.");
            break;
        case 7:
            text = ready ? "CD Recorder/ReWriter - " + label + total + " ko."
                         : CString("CD-ROM   -   Disk not ready in drive.");
            break;
        default:
            text = ready ? "Removable drive -   " + label + total + " ko,   " + free + " ko Free."
                         : CString("Removable drive   -   Disk not ready in drive.");
            break;
        }
        m_driveLines.AddTail(root + " " + text);
    }
}

void CSysInfoCollector::GetDriveLines(CStringList& lines)
{
    Cached(m_drivesCache, lines, &CSysInfoCollector::ComputeDriveLines);
}

void CSysInfoCollector::ComputeDriveLines(CStringList& lines)
{
    if (m_driveLines.IsEmpty())
        ScanDrives('B', 'Z');
    lines.AddTail(&m_driveLines);
}

// ---------------------------------------------------------------------------
// WININI, STARTUP, AUTOEXEC, CONFIGSYS

void CSysInfoCollector::GetWinIniLines(CStringList& lines)
{
    Cached(m_winIniCache, lines, &CSysInfoCollector::ComputeWinIniLines);
}

void CSysInfoCollector::ComputeWinIniLines(CStringList& lines)
{
    char load[150] = "";
    char run[150] = "";
    GetProfileStringA("windows", "load", "", load, sizeof load);
    GetProfileStringA("windows", "run", "", run, sizeof run);
    lines.AddTail(CString("load = ") + load);
    lines.AddTail(CString("run = ") + run);
}

void CSysInfoCollector::GetStartupLines(CStringList& lines)
{
    Cached(m_startupCache, lines, &CSysInfoCollector::ComputeStartupLines);
}

void CSysInfoCollector::ComputeStartupLines(CStringList& lines)
{
    CRegistry registry;
    if (!registry.Open(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                       KEY_ALL_ACCESS)) {
        lines.AddTail("* Can't access Registry *");
        return;
    }
    CString folder;
    if (!registry.QueryString("Startup", folder)) {
        lines.AddTail("* Can't get Startup Menu path *");
        return;
    }
    CFileFind finder;
    BOOL more = finder.FindFile(folder + "\\*");
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDirectory())
            continue;
        CString name = finder.GetFileName();
        if (name.GetLength() >= 4 && name.Right(4).CompareNoCase(".lnk") == 0)
            name = name.Left(name.GetLength() - 4);
        lines.AddTail(name);
    }
    finder.Close();
}

void CSysInfoCollector::ReadStartupFile(const char* name, const char* readError, const char* notFound,
                                        CStringList& lines)
{
    for (char letter = 'c'; letter <= 'z'; ++letter) {
        CString path;
        path.Format("%c:\\%s", letter, name);
        CStdioFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
            continue;
        try {
            CString line;
            while (file.ReadString(line)) {
                line.Trim();
                if (!line.IsEmpty())
                    lines.AddTail(line);
            }
        } catch (CException* e) {
            e->Delete();
            lines.AddTail(readError);
        }
        file.Abort();
        return;
    }
    lines.AddTail(notFound);
}

void CSysInfoCollector::GetAutoexecLines(CStringList& lines)
{
    ReadStartupFile("autoexec.bat", "Error while reading Autoexec.bat", "Can't find Autoexec.bat", lines);
}

void CSysInfoCollector::GetConfigSysLines(CStringList& lines)
{
    ReadStartupFile("config.sys", "Error while reading Config.sys", "Can't find Config.sys", lines);
}

// ---------------------------------------------------------------------------
// MISC

CString CSysInfoCollector::GetDcomVersion()
{
    HMODULE ole = LoadLibraryA("ole32.dll");
    if (!ole)
        return CString();
    FreeLibrary(ole);
    CString version;
    CRegistry registry;
    if (registry.Open(HKEY_CLASSES_ROOT, "CLSID\\{bdc67890-4fc0-11d0-a805-00aa006d2ea4}\\InstalledVersion",
                      KEY_READ)) {
        if (!registry.QueryString("", version) || version.GetLength() >= 128)
            version.Empty();
        registry.Close();
    }
    return version;
}

bool CSysInfoCollector::IsDcomOutdated(const CString& version, bool windows95)
{
    long parts[4] = {0, 0, 0, 0};
    int start = 0;
    for (int i = 0; i < 4; ++i) {
        int comma = version.Find(',', start);
        parts[i] = std::atol(version.Mid(start, comma < 0 ? version.GetLength() - start : comma - start));
        if (comma < 0)
            break;
        start = comma + 1;
    }
    long limit = windows95 ? 2618 : 2612;
    long a = parts[0], b = parts[1], c = parts[2], d = parts[3];
    return a < 4 || (a == 4 && b < 71) || (a == 4 && b == 71 && c < 0) || (a == 4 && b == 71 && c == 0 && d < limit);
}

void CSysInfoCollector::GetMiscLines(CStringList& lines)
{
    Cached(m_miscCache, lines, &CSysInfoCollector::ComputeMiscLines);
}

void CSysInfoCollector::ComputeMiscLines(CStringList& lines)
{
    if (m_windowsNt) {
        lines.AddTail("DCOM version is not significant under Windows NT.");
    } else {
        CString version = GetDcomVersion();
        lines.AddTail("DCOM version = " + version +
                      (IsDcomOutdated(version, m_windows95) ? "   (Should be upgraded)" : "   (Ok)"));
    }
    CRegistry registry;
    CString directX;
    if (registry.Open(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\DirectX", KEY_READ) &&
        registry.QueryString("Version", directX) && registry.GetLastType() == REG_SZ) {
        CString rest = directX;
        NextToken(rest, ".", " ");
        long second = std::atol(NextToken(rest, ".", " "));
        long third = std::atol(NextToken(rest, ".", " "));
        CString line;
        line.Format("DirectX version = %s (DirectX %ld.%ld)", LPCSTR(directX), second, third / 2);
        lines.AddTail(line);
    }
    lines.AddTail("Common controls version = " + CFileVersion("Comctl32.dll").GetFileVersion());
}

// ---------------------------------------------------------------------------
// MAIL

void CSysInfoCollector::GetMailLines(CStringList& lines)
{
    lines.AddTail("Default Mail Client Detected : " + GetDefaultMailClient());
    struct Probe {
        bool (*probe)(MailSettings&);
        const char* opening;
        const char* failure;
    };
    const Probe probes[] = {
        {ProbeOutlookExpress, "SMTP parameters for Outlook Express : Server = ",
         "No parameters detected for Outlook Express"},
        {ProbeOutlook, "SMTP parameters for Outlook : Server = ", "No parameters detected for Outlook"},
        {ProbeNetscape4, "SMTP parameters for Netscape 4 : Server = ", "No parameters detected for Netscape 4"},
        {ProbeNetscape23, "SMTP parameters for Netscape 2-3 : Server = ", "No parameters detected for Netscape 2-3"},
        {ProbePegasus, "SMTP parameters for Pegasus : Server = ", "No parameters detected for Pegasus"},
        {ProbeEudora, "SMTP parameters for Eudora : Server = ", "No parameters detected for Eudora"},
        {ProbeExchange, "SMTP parameters for MS Exchange : Server = ", "No parameters detected for MS Exchange"},
    };
    MailSettings settings;
    for (const Probe& probe : probes) {
        if (probe.probe(settings))
            lines.AddTail(probe.opening + settings.server + " - E-mail : " + settings.address);
        else
            lines.AddTail(probe.failure);
    }
}
