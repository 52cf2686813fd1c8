// The sound categories: wave input and output devices, the sound mapper's choices and
// the configured MCI drivers.
#include "Communs/Classes/FileHelpers.h"
#include "report/SysInfoCollector.h"
#include "report/WaveDevice.h"

void CSysInfoCollector::GetSoundInLines(CStringList& lines)
{
    Cached(m_soundInCache, lines, &CSysInfoCollector::ComputeSoundInLines);
}

void CSysInfoCollector::ComputeSoundInLines(CStringList& lines)
{
    CString line;
    line.Format("%ld Channel(s) IN", long(GetSoundInCount()));
    lines.AddTail(line);
}

void CSysInfoCollector::GetSoundOutLines(CStringList& lines)
{
    Cached(m_soundOutCache, lines, &CSysInfoCollector::ComputeSoundOutLines);
}

void CSysInfoCollector::ComputeSoundOutLines(CStringList& lines)
{
    CString line;
    line.Format("%ld Channel(s) OUT", long(GetSoundOutCount()));
    lines.AddTail(line);
}

int CSysInfoCollector::GetSoundInCount()
{
    CWaveInDevice device(nullptr);
    return int(device.GetNumDevs());
}

int CSysInfoCollector::GetSoundOutCount()
{
    CWaveOutDevice device(nullptr);
    return int(device.GetNumDevs());
}

void CSysInfoCollector::GetSoundInChannelLines(int index, CStringList& lines)
{
    CWaveInDevice device(nullptr);
    lines.AddTail(device.Describe(UINT(index)));
    device.ProbeFormats();
    lines.AddTail(&device.GetFormats());
}

void CSysInfoCollector::GetSoundOutChannelLines(int index, CStringList& lines)
{
    CWaveOutDevice device(nullptr);
    lines.AddTail(device.Describe(UINT(index)));
    device.ProbeFormats();
    lines.AddTail(&device.GetFormats());
}

void CSysInfoCollector::GetSoundMapperLines(CStringList& lines)
{
    Cached(m_soundMapperCache, lines, &CSysInfoCollector::ComputeSoundMapperLines);
}

void CSysInfoCollector::ComputeSoundMapperLines(CStringList& lines)
{
    CRegistry registry;
    if (!registry.Open(HKEY_CURRENT_USER, "Software\\Microsoft\\Multimedia\\Sound Mapper", KEY_READ))
        return;
    CStringArray names;
    registry.EnumValues(names);
    for (int i = 0; i < names.GetSize(); ++i) {
        CString text;
        // A number read as text would put its raw bytes into the report.
        if (registry.QueryString(names[i], text) &&
            (registry.GetLastType() == REG_SZ || registry.GetLastType() == REG_EXPAND_SZ))
            lines.AddTail(names[i] + " = " + text);
    }
}

void CSysInfoCollector::GetMciLines(CStringList& lines)
{
    // A system.ini that is missing or has no [mci] is looked for again next time.
    Cached(m_mciCache, lines, &CSysInfoCollector::ComputeMciLines, true);
}

void CSysInfoCollector::ComputeMciLines(CStringList& lines)
{
    CIniFile systemIni;
    if (!systemIni.Load(AddTrailingBackslash(GetWindowsDir()) + "system.ini") || !systemIni.FindSection("mci"))
        return;
    CStringList keys;
    systemIni.GetKeyNames(keys);
    for (POSITION position = keys.GetHeadPosition(); position;) {
        const CString& key = keys.GetNext(position);
        lines.AddTail(key + " = " + systemIni.FindKey(key));
    }
}
