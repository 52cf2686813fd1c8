// The modem, process and file-version categories.
#include "Communs/Classes/FileHelpers.h"
#include "platform/mfc/FileFind.h"
#include "report/FileVersion.h"
#include "report/ModemList.h"
#include "report/ProcessList.h"
#include "report/SysInfoCollector.h"

void CSysInfoCollector::GetModemLines(CStringList& lines)
{
    CModemList modems;
    m_modemCount = modems.CountModems();
    CString line;
    if (m_modemCount == 0)
        line = "No Modem.";
    else
        line.Format("%ld Modem%s", m_modemCount, m_modemCount >= 2 ? "s" : "");
    lines.AddTail(line);
    if (m_modemCount != 0)
        lines.AddTail("First Modem : " + modems.GetFirstModemName());
}

void CSysInfoCollector::GetModemDetailLines(int index, CStringList& lines)
{
    CModemList modems;
    CString name = modems.GetModemName(index);
    lines.AddTail(name);
    CString line;
    line.Format("Speed is %ld Bps on COM%ld, %s speaker, %ld volume levels", modems.GetMaxSpeed(name),
                long(modems.GetComPort(name)), modems.HasSpeaker(name) ? "has" : "no",
                long(modems.GetVolumeLevels(name)));
    lines.AddTail(line);
    lines.AddTail("Init  String : \"" + modems.GetInitString(name) + "\"");
    lines.AddTail("Reset String : \"" + modems.GetResetString(name) + "\"");
}

void CSysInfoCollector::GetProcessLines(CStringList& lines)
{
    Cached(m_processesCache, lines, &CSysInfoCollector::ComputeProcessLines);
}

void CSysInfoCollector::ComputeProcessLines(CStringList& lines)
{
    CProcessList processes;
    if (!processes.Init() || !processes.Collect() || !processes.GetList()) {
        lines.AddTail("ERROR :  Can't get processes...");
        return;
    }
    lines.AddTail(processes.GetList());
}

void CSysInfoCollector::GetVersionLines(CStringList& lines)
{
    CString folder = GetModuleDirectory(nullptr);
    for (const char* pattern : {"*.exe", "*.dll", "*.lan", "*.ocx"}) {
        CFileFind finder;
        BOOL more = finder.FindFile(folder + pattern);
        while (more) {
            more = finder.FindNextFile();
            if (finder.IsDirectory() || finder.IsDots())
                continue;
            CFileVersion version(finder.GetFilePath());
            lines.AddTail(finder.GetFileName() + "  File Version = " + version.GetFileVersion() +
                          " : Product Version = " + version.GetProductVersion());
        }
        finder.Close();
    }
}
