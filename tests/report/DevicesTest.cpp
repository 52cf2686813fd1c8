#include "CollectorSupport.h"
#include "report/FileVersion.h"
#include "report/ModemList.h"
#include "report/ProcessList.h"
#include "report/SysInfoCollector.h"

namespace {

const std::string kModemClass = "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}\\";

class Devices : public CollectorTest {
protected:
    void Modem(const std::string& index, const std::string& model, const std::string& port)
    {
        SetString(HKEY_LOCAL_MACHINE, kModemClass + index, "Model", model);
        if (!port.empty())
            SetString(HKEY_LOCAL_MACHINE, kModemClass + index, "AttachedTo", port);
    }
    void Setting(const std::string& index, const std::string& name, const std::string& value)
    {
        SetString(HKEY_LOCAL_MACHINE, kModemClass + index + "\\Settings", name, value);
    }
};

TEST_F(Devices, ModemKeysByIndex)
{
    CModemList modems;
    EXPECT_EQ(modems.GetModemKeyPath(3).str(), kModemClass + "0003");
    EXPECT_EQ(modems.GetModemKeyPath(12).str(), kModemClass + "0012");
    EXPECT_EQ(modems.GetModemKeyPath(-1).str(), kModemClass + "00-1");
    m_machine.platform = 1;
    m_machine.major = 4;
    m_machine.minor = 10;
    EXPECT_EQ(modems.GetModemKeyPath(0), "SYSTEM\\CurrentControlSet\\Services\\Class\\Modem\\0000");
}

TEST_F(Devices, CountingSkipsTheVirtualModem)
{
    CSysInfoCollector collector;
    CStringList lines;
    collector.GetModemLines(lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"No Modem."}));
    EXPECT_EQ(collector.GetModemCount(), 0);

    Modem("0000", "IP Virtual Modem", "");
    Modem("0001", "Sportster 56K", "COM3");
    lines.RemoveAll();
    collector.GetModemLines(lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"1 Modem", "First Modem : Sportster 56K"}));
    EXPECT_EQ(collector.GetModemCount(), 1);

    Modem("0004", "Sportster 56K", "COM4");
    lines.RemoveAll();
    collector.GetModemLines(lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"2 Modems", "First Modem : Sportster 56K"}));
}

TEST_F(Devices, ModemSettings)
{
    Modem("0001", "Sportster 56K", "COM3");
    std::string dcb(28, '\0');
    dcb[0] = 28;
    dcb[4] = char(0x00);
    dcb[5] = char(0xE1);  // 57600 = 0xE100
    SetValue(HKEY_LOCAL_MACHINE, kModemClass + "0001", "DCB", REG_BINARY, dcb);
    SetString(HKEY_LOCAL_MACHINE, kModemClass + "0001", "Reset", "ATZ<cr>");
    Setting("0001", "CallSetupFailTimer", "S7=<#>");
    Setting("0001", "InactivityTimeout", "S30=<#>");
    Setting("0001", "ErrorControl_On", "&M4");
    Setting("0001", "FlowControl_Hard", "&H1&R2");
    Setting("0001", "Blind_Off", "X4");
    Setting("0001", "SpeakerMode_Dial", "M1");
    Setting("0001", "SpeakerMode_OFF", "M0");
    Setting("0001", "SpeakerVolume_Low", "L1");
    Setting("0001", "SpeakerVolume_High", "L3");

    CModemList modems;
    EXPECT_EQ(modems.FindModem("sportster 56k"), 1);
    EXPECT_EQ(modems.GetComPort("Sportster 56K"), 3);
    EXPECT_EQ(modems.GetMaxSpeed("Sportster 56K"), 57600);
    EXPECT_TRUE(modems.HasSpeaker("Sportster 56K"));
    EXPECT_EQ(modems.GetVolumeLevels("Sportster 56K"), 2);
    EXPECT_EQ(modems.GetInitString("Sportster 56K"), "ATS7=60S30=0&M4&H1&R2X4<cr>");
    EXPECT_EQ(modems.GetResetString("Sportster 56K"), "ATZ<cr>");
    SetString(HKEY_LOCAL_MACHINE, kModemClass + "0001", "Reset", "none");
    EXPECT_EQ(modems.GetResetString("Sportster 56K"), "");

    dcb[4] = char(0x39);
    dcb[5] = char(0x30);  // 12345: not a serial speed
    SetValue(HKEY_LOCAL_MACHINE, kModemClass + "0001", "DCB", REG_BINARY, dcb);
    EXPECT_EQ(modems.GetMaxSpeed("Sportster 56K"), 0);

    CSysInfoCollector collector;
    CStringList lines;
    collector.GetModemDetailLines(1, lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"Sportster 56K",
                                                      "Speed is 0 Bps on COM3, has speaker, 2 volume levels",
                                                      "Init  String : \"ATS7=60S30=0&M4&H1&R2X4<cr>\"",
                                                      "Reset String : \"\""}));
}

TEST_F(Devices, PortFromTheEnumTreeWhenTheModemNamesNone)
{
    Modem("0002", "Courier V.34", "");
    SetString(HKEY_LOCAL_MACHINE, "Enum\\Root\\Modem\\0000", "Driver", "modem\\0002");
    SetString(HKEY_LOCAL_MACHINE, "Enum\\Root\\Modem\\0000", "PORTNAME", "COM2");
    CModemList modems;
    EXPECT_EQ(modems.GetComPortByIndex(2), 2);
    EXPECT_EQ(modems.GetComPortByIndex(3), 0);
}

TEST_F(Devices, ModemWithoutAPortHasNoSettings)
{
    Modem("0000", "IP Virtual Modem", "");
    Modem("0001", "Sportster 56K", "COM3");
    Setting("0000", "SpeakerMode_Dial", "M1");
    CSysInfoCollector collector;
    CStringList lines;
    collector.GetModemDetailLines(0, lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"IP Virtual Modem",
                                                      "Speed is 0 Bps on COM0, no speaker, 0 volume levels",
                                                      "Init  String : \"AT<cr>\"", "Reset String : \"\""}));
}

TEST_F(Devices, ProcessesFromThePerformanceData)
{
    m_machine.processes = {{1, "init"}, {310, "zelk"}, {4242, "Xvfb"}};
    CSysInfoCollector collector;
    CStringList lines;
    collector.GetProcessLines(lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"Idle", "init", "zelk", "Xvfb", "_Total"}));
    // Kept for the collector's life.
    m_machine.processes.push_back({5000, "later"});
    lines.RemoveAll();
    collector.GetProcessLines(lines);
    EXPECT_EQ(lines.GetCount(), 5);
}

TEST_F(Devices, ProcessListFailuresOnOlderSystems)
{
    struct Case {
        DWORD major;
        const char* error;
    };
    const Case cases[] = {{3, "Unsupported OS version"}, {4, "Could not get CreateToolhelp32Snapshot pointer"}};
    for (const Case& c : cases) {
        m_machine.platform = 1;
        m_machine.major = c.major;
        m_machine.minor = 10;
        CProcessList processes;
        EXPECT_FALSE(processes.Init());
        EXPECT_EQ(processes.GetLastError(), c.error);
        CSysInfoCollector collector;
        CStringList lines;
        collector.GetProcessLines(lines);
        EXPECT_EQ(Lines(lines), (std::vector<std::string>{"ERROR :  Can't get processes..."}));
    }
}

TEST_F(Devices, BaseNames)
{
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"C:\\WINDOWS\\EXPLORER.EXE", "explorer"},
        {"C:\\Program Files\\a.b\\Setup.Tool.exe", "setup.tool"},
        {"C:\\bin\\NoExtension", "noextension"},
        {"Plain.exe", "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CProcessList::GetBaseName(c.path), c.name);
}

std::string VersionFixture(const std::string& name)
{
    return WinPathFromHost(std::string(REPORT_FIXTURES) + "/versions/" + name);
}

TEST_F(Devices, FileVersionsFromResourceFiles)
{
    struct Case {
        const char* file;
        const char* translation;
        const char* fileVersion;
        const char* productVersion;
    };
    const Case cases[] = {
        {"FRA.lan", "040904B0", "1, 0, 3, 4", "1.0 beta"},
        {"Tools.dll", "040C04E4", "2.5", "2.5 \xE9t\xE9"},
        {"NoTranslation.lan", "040904B0", "3.0", "Not Found."},
        {"NoRecord.exe", "", "Not Found.", "Not Found."},
        {"Plain.ocx", "", "Not Found.", "Not Found."},
        {"Absent.dll", "", "Not Found.", "Not Found."},
    };
    for (const Case& c : cases) {
        CFileVersion version(VersionFixture(c.file).c_str());
        EXPECT_EQ(version.GetTranslation(), c.translation) << c.file;
        EXPECT_EQ(version.GetFileVersion(), c.fileVersion) << c.file;
        EXPECT_EQ(version.GetProductVersion(), c.productVersion) << c.file;
    }
}

}  // namespace
