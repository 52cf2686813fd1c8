#include "report/SysInfoCollector.h"

#include "Communs/Classes/FileHelpers.h"
#include "platform/mfc/Time.h"
#include "report/ModemList.h"
#include "report/ReportNames.h"

namespace {

const char kTimeFormat[] = "%A, %B %d, %Y (%H:%M:%S)";

CString NumberedKey(const char* prefix, long n)
{
    CString key;
    key.Format("%s%ld", prefix, n);
    return key;
}

// A line break inside a value would split its key line in two.
CString OneLine(CString text)
{
    text.Replace('\r', ' ');
    text.Replace('\n', ' ');
    return text;
}

// Data of a value that neither of the two reads of the dump can give: long and
// expandable strings as text, multi-strings joined by blanks, anything else in hex.
CString DescribeRawValue(HKEY key, const CString& name)
{
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return CString();
    CString data;
    char* bytes = data.GetBufferSetLength(int(size));
    DWORD read = size;
    LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(bytes), &read);
    data.ReleaseBuffer(status == ERROR_SUCCESS ? int(read) : 0);
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        int zero = data.Find('\0');
        return zero >= 0 ? data.Left(zero) : data;
    }
    if (type == REG_MULTI_SZ) {
        CString joined;
        int start = 0;
        while (start < data.GetLength()) {
            int zero = data.Find('\0', start);
            int end = zero < 0 ? data.GetLength() : zero;
            if (end == start)
                break;
            if (!joined.IsEmpty())
                joined += ' ';
            joined += data.Mid(start, end - start);
            start = end + 1;
        }
        return joined;
    }
    CString hex;
    for (int i = 0; i < data.GetLength(); ++i) {
        if (i > 0)
            hex += ' ';
        hex.AppendFormat("%02X", static_cast<unsigned char>(data[i]));
    }
    return hex;
}

}  // namespace

CSysInfoCollector::CSysInfoCollector()
    : m_cpuid(false), m_extendedCpuid(false), m_mmx(false), m_3dnow(false), m_stepping(0), m_model(0), m_family(0),
      m_signature(0), m_modemCount(0), m_windowsNt(false), m_windows95(false)
{
    ClearCaches();
}

CSysInfoCollector::~CSysInfoCollector() = default;

void CSysInfoCollector::ClearCaches()
{
    for (CStringList* cache : {&m_cpuCache, &m_memoryCache, &m_videoCache, &m_drivesCache, &m_userIdCache,
                               &m_systemCache, &m_soundInCache, &m_soundOutCache, &m_processesCache, &m_winIniCache,
                               &m_startupCache, &m_mciCache, &m_miscCache, &m_soundMapperCache})
        cache->RemoveAll();
    m_computed.clear();
}

void CSysInfoCollector::WriteLines(CIniFile& report, const CStringList& lines)
{
    long n = 1;
    for (POSITION position = lines.GetHeadPosition(); position;)
        report.SetValue(NumberedKey(report::kLineKey, n++), OneLine(lines.GetNext(position)));
}

void CSysInfoCollector::WriteCategory(CIniFile& report, const char* section,
                                      void (CSysInfoCollector::*operation)(CStringList&))
{
    CStringList lines;
    report.AddSection(section);
    (this->*operation)(lines);
    WriteLines(report, lines);
}

void CSysInfoCollector::Cached(CStringList& cache, CStringList& lines,
                               void (CSysInfoCollector::*compute)(CStringList&), bool retryEmpty)
{
    bool computed = m_computed.count(&cache) != 0 && !(retryEmpty && cache.IsEmpty());
    if (!computed) {
        cache.RemoveAll();
        (this->*compute)(cache);
        m_computed.insert(&cache);
    }
    lines.AddTail(&cache);
}

bool CSysInfoCollector::WriteReport(LPCSTR path, bool detail)
{
    if (!path || !*path)
        return false;
    CIniFile report;
    CStringList lines;
    CRegistry registry;

    report.AddSection(report::kGeneral);
    CString started = CTime::GetCurrentTime().Format(kTimeFormat);
    report.SetValue("L1", OneLine("Configuration got on " + started));
    report.SetValue("L2", OneLine("Configuration got from " + GetModulePath(nullptr)));

    WriteCategory(report, report::kSystem, &CSysInfoCollector::GetSystemLines);
    WriteCategory(report, report::kUserId, &CSysInfoCollector::GetUserIdLines);
    WriteCategory(report, report::kUserNt, &CSysInfoCollector::GetUserGroupLines);
    WriteCategory(report, report::kTimes, &CSysInfoCollector::GetTimeLines);
    WriteCategory(report, report::kCpu, &CSysInfoCollector::GetCpuLines);
    WriteCategory(report, report::kMemory, &CSysInfoCollector::GetMemoryLines);
    WriteCategory(report, report::kDrives, &CSysInfoCollector::GetDriveLines);
    WriteCategory(report, report::kVideo, &CSysInfoCollector::GetVideoLines);
    WriteCategory(report, report::kResolutions, &CSysInfoCollector::GetResolutionLines);

    struct SoundSide {
        const char* section;
        const char* childFormat;
        void (CSysInfoCollector::*firstLine)(CStringList&);
        int (CSysInfoCollector::*count)();
        void (CSysInfoCollector::*channel)(int, CStringList&);
    };
    const SoundSide sides[] = {
        {report::kSoundIn, report::kChannelInFormat, &CSysInfoCollector::GetSoundInLines,
         &CSysInfoCollector::GetSoundInCount, &CSysInfoCollector::GetSoundInChannelLines},
        {report::kSoundOut, report::kChannelOutFormat, &CSysInfoCollector::GetSoundOutLines,
         &CSysInfoCollector::GetSoundOutCount, &CSysInfoCollector::GetSoundOutChannelLines},
    };
    for (const SoundSide& side : sides) {
        WriteCategory(report, side.section, side.firstLine);
        long devices = (this->*side.count)();
        for (long j = 1; j <= devices; ++j) {
            CString child;
            child.Format(side.childFormat, j);
            report.SetValue(NumberedKey(report::kChildKey, j), child);
        }
        if (!detail)
            continue;
        for (long j = 1; j <= devices; ++j) {
            CString child;
            child.Format(side.childFormat, j);
            report.AddSection(child);
            lines.RemoveAll();
            (this->*side.channel)(int(j - 1), lines);
            WriteLines(report, lines);
        }
    }

    WriteCategory(report, report::kModems, &CSysInfoCollector::GetModemLines);
    CModemList modems;
    CStringArray modemSections;
    for (long j = 1; j <= m_modemCount; ++j) {
        CString child;
        child.Format(report::kModemFormat, j, LPCSTR(modems.GetModemName(int(j - 1))));
        child = OneLine(child);
        report.SetValue(NumberedKey(report::kChildKey, j), child);
        modemSections.Add(child);
    }
    for (long j = 1; j <= m_modemCount; ++j) {
        report.AddSection(modemSections[int(j - 1)]);
        lines.RemoveAll();
        GetModemDetailLines(int(j - 1), lines);
        WriteLines(report, lines);
    }

    WriteCategory(report, report::kSoundMapper, &CSysInfoCollector::GetSoundMapperLines);

    if (registry.Open(HKEY_LOCAL_MACHINE, "Software\\L&H", KEY_READ))
        DumpRegistryKey(registry, report, report::kSpeechKit, 1);

    WriteCategory(report, report::kMci, &CSysInfoCollector::GetMciLines);
    WriteCategory(report, report::kProcesses, &CSysInfoCollector::GetProcessLines);
    WriteCategory(report, report::kVersions, &CSysInfoCollector::GetVersionLines);
    WriteCategory(report, report::kWinIni, &CSysInfoCollector::GetWinIniLines);
    WriteCategory(report, report::kStartup, &CSysInfoCollector::GetStartupLines);
    WriteCategory(report, report::kAutoexec, &CSysInfoCollector::GetAutoexecLines);
    WriteCategory(report, report::kConfigSys, &CSysInfoCollector::GetConfigSysLines);
    WriteCategory(report, report::kMisc, &CSysInfoCollector::GetMiscLines);
    WriteCategory(report, report::kMail, &CSysInfoCollector::GetMailLines);

    struct FontKey {
        const char* path;
        const char* section;
    };
    const FontKey fonts[] = {
        {"System\\CurrentControlSet\\Control\\Nls", "Nls"},
        {"System\\CurrentControlSet\\Control\\FontAssoc", "FontAssoc"},
        {"Software\\Microsoft\\Windows\\CurrentVersion\\Fonts", "Fonts"},
    };
    report.AddSection(report::kFont);
    for (long i = 0; i < 3; ++i)
        report.SetValue(NumberedKey(report::kChildKey, i + 1), fonts[i].section);
    for (const FontKey& font : fonts)
        if (registry.Open(HKEY_LOCAL_MACHINE, font.path, KEY_READ))
            DumpRegistryKey(registry, report, font.section, 1);

    report.AddSection(report::kRegistryStartup);
    registry.Open(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", KEY_READ);
    CStringArray subKeys;
    registry.EnumSubKeys(subKeys);
    long k = 1;
    for (int i = 0; i < subKeys.GetSize(); ++i) {
        CString prefix = subKeys[i].Left(3);
        if (prefix.MakeLower() != "run")
            continue;
        CString child = CString(report::kRegistryStartup) + "\\" + subKeys[i];
        report.SetValue(NumberedKey(report::kChildKey, k), child);
        // A start-up key that does not open still gets its section, empty.
        bool opened = registry.OpenSubKey(subKeys[i]);
        if (opened) {
            DumpRegistryKey(registry, report, child, 1);
            registry.OpenParent(1);
        } else {
            report.AddSection(child);
        }
        report.FindSection(report::kRegistryStartup);
        ++k;
    }

    if (registry.Open(HKEY_LOCAL_MACHINE, "Software\\Morvane", KEY_READ))
        DumpRegistryKey(registry, report, report::kMakerMachine, 1);
    if (registry.Open(HKEY_CURRENT_USER, "Software\\Morvane", KEY_READ))
        DumpRegistryKey(registry, report, report::kMakerUser, 1);

    return report.SaveValues(path);
}

void CSysInfoCollector::DumpRegistryKey(CRegistry& registry, CIniFile& report, const CString& section, int depth)
{
    CStringArray subKeys;
    CStringArray values;
    registry.EnumSubKeys(subKeys);
    registry.EnumValues(values);
    report.AddSection(section);
    for (int i = 0; i < subKeys.GetSize(); ++i)
        report.SetValue(NumberedKey(report::kChildKey, i + 1), OneLine(section + "\\" + subKeys[i]));
    for (int i = 0; i < values.GetSize(); ++i) {
        CString data;
        bool read = registry.QueryString(values[i], data);
        DWORD type = registry.GetLastType();
        DWORD number = 0;
        bool text = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
        if (!read || type != REG_SZ) {
            if (!text && registry.QueryDWord(values[i], number))
                data.Format("%d", int(number));
            else
                data = DescribeRawValue(registry.GetKey(), values[i]);
        }
        report.SetValue(NumberedKey(report::kLineKey, i + 1), OneLine(values[i] + " = " + data));
    }
    for (int i = 0; i < subKeys.GetSize(); ++i) {
        CString child = OneLine(section + "\\" + subKeys[i]);
        if (registry.OpenSubKey(subKeys[i])) {
            DumpRegistryKey(registry, report, child, depth + 1);
            registry.OpenParent(1);
        } else {
            // A sub-key that does not open leaves an empty section of its name.
            report.AddSection(child);
        }
    }
}
