// Gathers the machine's configuration category by category and writes it as one report
// file: ini-style sections of numbered lines ("L1"...) and child sections ("S1"...).
// Some categories are read once per collector and kept; the rest are read afresh at
// every collection. Every failure becomes a line of its category, never an error.
#pragma once

#include <set>

#include "Communs/Classes/IniFile.h"
#include "Communs/Classes/Registry.h"
#include "platform/mfc/List.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CSysInfoCollector {
public:
    CSysInfoCollector();
    virtual ~CSysInfoCollector();
    CSysInfoCollector(const CSysInfoCollector&) = delete;
    CSysInfoCollector& operator=(const CSysInfoCollector&) = delete;

    // Collects every category and writes the report; false for an empty path (nothing
    // collected) or when the file cannot be written. With 'detail' each sound device
    // gets a section of its own.
    bool WriteReport(LPCSTR path, bool detail);
    // Writes the key the registry object holds, and everything below it, into the
    // section of that name and its children.
    void DumpRegistryKey(CRegistry& registry, CIniFile& report, const CString& section, int depth);
    void ClearCaches();

    // Categories: each appends its lines to the list.
    void GetSystemLines(CStringList& lines);
    void GetUserIdLines(CStringList& lines);
    void GetUserGroupLines(CStringList& lines);
    void GetTimeLines(CStringList& lines);
    void GetCpuLines(CStringList& lines);
    void GetMemoryLines(CStringList& lines);
    void GetDriveLines(CStringList& lines);
    void GetVideoLines(CStringList& lines);
    void GetResolutionLines(CStringList& lines);
    void GetSoundInLines(CStringList& lines);
    void GetSoundOutLines(CStringList& lines);
    int GetSoundInCount();
    int GetSoundOutCount();
    void GetSoundInChannelLines(int index, CStringList& lines);
    void GetSoundOutChannelLines(int index, CStringList& lines);
    void GetSoundMapperLines(CStringList& lines);
    void GetMciLines(CStringList& lines);
    void GetModemLines(CStringList& lines);
    void GetModemDetailLines(int index, CStringList& lines);
    void GetProcessLines(CStringList& lines);
    void GetVersionLines(CStringList& lines);
    void GetWinIniLines(CStringList& lines);
    void GetStartupLines(CStringList& lines);
    void GetAutoexecLines(CStringList& lines);
    void GetConfigSysLines(CStringList& lines);
    void GetMiscLines(CStringList& lines);
    void GetMailLines(CStringList& lines);

    // Processor identification.
    CString GetCpuDescription();
    CString IdentifyCpuName();
    void IdentifyCpuShortName();
    CString GetCpuVendor();
    CString GetCpuBrandString();
    CString GetCpuClass();
    void TestCpuid();
    void TestExtendedCpuid();
    void ReadCpuSignature();
    void TestMmx();
    void ReadCpuVendor();
    void ReadCpuBrandString();
    void Test3DNow();

    // Operating system, user, memory, display, drives.
    void IdentifyOs();
    void IdentifyBrowser();
    bool IsMemberOfGroup(DWORD alias);
    void ReadMemoryStatus();
    // Megabytes of a byte count: shifted right by 20 bits, plus 1 when odd (127.4 MB
    // shows 128). 64-bit, so that 2 GB and more keep their size.
    static ULONGLONG ToMegabytes(ULONGLONG bytes);
    void ReadDisplayInfo();
    void ScanDrives(char first, char last);
    // 0 no line, 1 floppy, 2 hard disk, 3 network, 4 CD-ROM, 5 DVD-ROM, 6 CD recorder,
    // 7 CD rewriter, 8 other removable drive. Kilobytes -1 when the drive is not ready.
    int GetDriveKind(char letter, LONGLONG& freeKb, LONGLONG& totalKb);
    // The kind of a CD-ROM drive from the device descriptions of the registry (4 to 7).
    int GetCdromKind(char letter);
    void GetDriveSpace(const CString& drive, LONGLONG& freeKb, LONGLONG& totalKb);
    static CString FormatThousands(ULONGLONG n);
    CString GetDcomVersion();
    static bool IsDcomOutdated(const CString& version, bool windows95);

    bool IsWindowsNt() const { return m_windowsNt; }
    bool IsWindows95() const { return m_windows95; }
    const CString& GetOsLine() const { return m_osLine; }
    const CString& GetBrowserLine() const { return m_browserLine; }
    long GetModemCount() const { return m_modemCount; }
    int GetFamily() const { return m_family; }
    int GetModel() const { return m_model; }
    int GetStepping() const { return m_stepping; }
    const CString& GetShortName() const { return m_shortName; }

protected:
    // Writes the list as L1, L2 ... of the current section.
    static void WriteLines(CIniFile& report, const CStringList& lines);
    // Adds the section and writes the category's lines into it.
    void WriteCategory(CIniFile& report, const char* section, void (CSysInfoCollector::*operation)(CStringList&));
    // A cached category: computes into the cache on the first call only (or, when
    // 'retryEmpty', until it holds lines), then appends it.
    void Cached(CStringList& cache, CStringList& lines, void (CSysInfoCollector::*compute)(CStringList&),
                bool retryEmpty = false);

    void ComputeSystemLines(CStringList& lines);
    void ComputeUserIdLines(CStringList& lines);
    void ComputeCpuLines(CStringList& lines);
    void ComputeMemoryLines(CStringList& lines);
    void ComputeDriveLines(CStringList& lines);
    void ComputeVideoLines(CStringList& lines);
    void ComputeSoundInLines(CStringList& lines);
    void ComputeSoundOutLines(CStringList& lines);
    void ComputeProcessLines(CStringList& lines);
    void ComputeWinIniLines(CStringList& lines);
    void ComputeStartupLines(CStringList& lines);
    void ComputeMciLines(CStringList& lines);
    void ComputeMiscLines(CStringList& lines);
    void ComputeSoundMapperLines(CStringList& lines);
    void ReadStartupFile(const char* name, const char* readError, const char* notFound, CStringList& lines);

    bool m_cpuid;
    bool m_extendedCpuid;
    bool m_mmx;
    bool m_3dnow;
    int m_stepping;
    int m_model;
    int m_family;
    int m_signature;
    CString m_shortName;
    CString m_vendor;
    CString m_brand;
    CString m_memoryLines[7];
    CString m_resolution;
    CString m_colorDepth;
    CString m_largestMode;
    CString m_mostColorsMode;
    CString m_displayDriver;
    CStringList m_driveLines;
    long m_modemCount;
    bool m_windowsNt;
    bool m_windows95;
    CString m_osLine;
    CString m_browserLine;

    CStringList m_cpuCache;
    CStringList m_memoryCache;
    CStringList m_videoCache;
    CStringList m_drivesCache;
    CStringList m_userIdCache;
    CStringList m_systemCache;
    CStringList m_soundInCache;
    CStringList m_soundOutCache;
    CStringList m_processesCache;
    CStringList m_winIniCache;
    CStringList m_startupCache;
    CStringList m_mciCache;
    CStringList m_miscCache;
    CStringList m_soundMapperCache;
    std::set<const CStringList*> m_computed;
};
