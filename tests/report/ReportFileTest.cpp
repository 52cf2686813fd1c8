#include <regex>

#include "CollectorSupport.h"
#include "platform/audio/Wave.h"
#include "report/SysInfoCollector.h"
#include "report/WaveDevice.h"

namespace {

class ReportFile : public CollectorTest {
protected:
    void SetUp() override
    {
        CollectorTest::SetUp();
        const ULONGLONG mb = 1ull << 20;
        m_machine.description = "TestOS 1.0";
        m_machine.memory = {2048 * mb, 1024 * mb, 1024 * mb, 512 * mb, 4096 * mb, 4000 * mb};
        m_machine.processes = {{1, "init"}, {7, "zelk"}};
        m_machine.current = {1024, 768, 32, 60};
        m_machine.modes = {{1024, 768, 32, 60}, {800, 600, 32, 0}};

        WriteWindowsFile("win.ini", "[windows]\r\nload=notes.exe\r\n");
        WriteWindowsFile("system.ini", "[boot.description]\r\ndisplay.drv=Test VGA\r\n[mci]\r\nWaveAudio=mciwave.dll\r\n");

        // The speech kit's key, with every kind of value.
        const std::string kit = "Software\\L&H";
        SetString(HKEY_LOCAL_MACHINE, kit, "", "kit");
        SetDword(HKEY_LOCAL_MACHINE, kit, "Version", 2);
        SetValue(HKEY_LOCAL_MACHINE, kit, "Multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5));
        SetValue(HKEY_LOCAL_MACHINE, kit, "Blob", REG_BINARY, "\x01\x02\x03\x04\x05");
        SetValue(HKEY_LOCAL_MACHINE, kit, "Path", REG_EXPAND_SZ, std::string("%SystemRoot%\\x\0", 15));
        SetString(HKEY_LOCAL_MACHINE, kit, "Long", std::string(250, 'x'));
        SetString(HKEY_LOCAL_MACHINE, kit, "Broken", "line1\r\nline2");
        SetDword(HKEY_LOCAL_MACHINE, kit + "\\Speech", "Rate", 5);
        SetString(HKEY_LOCAL_MACHINE, kit + "\\Speech\\Voices", "Ann", "girl");

        const std::string current = "Software\\Microsoft\\Windows\\CurrentVersion";
        SetString(HKEY_LOCAL_MACHINE, current + "\\Fonts", "Arial (TrueType)", "arial.ttf");
        Create(HKEY_LOCAL_MACHINE, current + "\\App Paths");
        SetString(HKEY_LOCAL_MACHINE, current + "\\Run", "notes", "notes.exe");
        SetString(HKEY_LOCAL_MACHINE, current + "\\Runner", "x", "y");
        Create(HKEY_LOCAL_MACHINE, current + "\\runonce");

        const std::string modems = "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}\\";
        SetString(HKEY_LOCAL_MACHINE, modems + "0000", "Model", "IP Virtual Modem");
        SetString(HKEY_LOCAL_MACHINE, modems + "0001", "Model", "Sportster");
        SetString(HKEY_LOCAL_MACHINE, modems + "0001", "AttachedTo", "COM3");

        SetString(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi", "InstallDir", "C:\\Tovi");
    }

    // The report with what changes from run to run replaced by a name.
    std::string Collect(CSysInfoCollector& collector, bool detail)
    {
        std::string path = m_root.Win("report.conf");
        EXPECT_TRUE(collector.WriteReport(path.c_str(), detail));
        std::string text = m_root.Read("report.conf");
        const std::string time = "[A-Z][a-z]+day, [A-Z][a-z]+ [0-9]{2}, [0-9]{4} \\([0-9]{2}:[0-9]{2}:[0-9]{2}\\)";
        text = std::regex_replace(text, std::regex(time), "<time>");
        text = std::regex_replace(text, std::regex("got from [^\r]*"), "got from <program>");
        text = std::regex_replace(text, std::regex("Z:\\\\ Hard Disk[^\r]*"), "Z:\\ <drive>");
        return text;
    }

    static std::string Channel(const char* name, const CString& description)
    {
        std::string text = "\r\n[" + std::string(name) + "]\r\nL1=" + description.str() + "\r\n";
        const char* rates[] = {"8000", "11025", "22050", "44100"};
        int n = 2;
        for (const char* rate : rates)
            for (const char* bits : {"8", "16"})
                for (const char* channels : {"Mono", "Stereo"})
                    text += "L" + std::to_string(n++) + "=" + rate + " Hz " + bits + " bits " + channels +
                            " -> OK (1)\r\n";
        return text;
    }
};

TEST_F(ReportFile, BytesOfACollection)
{
    WAVEINCAPSA in{};
    WAVEOUTCAPSA out{};
    ASSERT_EQ(waveInGetDevCapsA(0, &in, sizeof in), MMRESULT(0));
    ASSERT_EQ(waveOutGetDevCapsA(0, &out, sizeof out), MMRESULT(0));
    CString inLine, outLine;
    inLine.Format("%s v%d.%d   (%s)", in.szPname, int(in.vDriverVersion >> 8), int(in.vDriverVersion & 0xFF),
                  LPCSTR(CWaveDevice::BestFormat(in.dwFormats)));
    outLine.Format("%s v%d.%d   (%s)", out.szPname, int(out.vDriverVersion >> 8), int(out.vDriverVersion & 0xFF),
                   LPCSTR(CWaveDevice::BestFormat(out.dwFormats)));
    ASSERT_EQ(waveInGetNumDevs(), 1u);
    ASSERT_EQ(waveOutGetNumDevs(), 1u);

    std::string expected =
        "\r\n[GENERAL]\r\nL1=Configuration got on <time>\r\nL2=Configuration got from <program>\r\n"
        "\r\n[SYSTEM]\r\nL1=Windows NT (6.0)  Build Number : 0 TestOS 1.0.\r\nL2=Internet Explorer not present\r\n"
        "\r\n[USERID]\r\nL1=User name : ann\r\nL2=Computer name : schoolpc\r\nL3=Windows Directory : " +
        WindowsFolder() +
        "\r\n"
        "\r\n[USERNT]\r\nL1=User\r\n"
        "\r\n[TIMES]\r\nL1=Local Time = <time>\r\nL2=GMT Time = <time>\r\n"
        "\r\n[CPU]\r\nL1=CPU description =  Genuine Intel Pentium(R) II processor, model 5 or Intel Pentium(R) II "
        "Xeon processor with MMX Technology.\r\nL2=Vendor Name = GenuineIntel\r\n"
        "L3=Class = Family 6 - Model 5 - Stepping 2\r\nL4=Clockrate = 400 MHz\r\n"
        "\r\n[MEMORY]\r\nL1=Memory in use : 50%\r\nL2=Total Physical Memory : 2048 Mo\r\n"
        "L3=Available Physical Memory : 1024 Mo\r\nL4=Page File size : 3072 Mo\r\n"
        "L5=Available Page File Memory : 1536 Mo\r\nL6=Total Virtual Memory : 4096 Mo\r\n"
        "L7=Available Virtual Memory : 4000 Mo\r\n"
        "\r\n[DRIVES]\r\nL1=Z:\\ <drive>\r\n"
        "\r\n[VIDEO]\r\nL1=Driver : Test VGA\r\nL2=Resolution : 1024 x 768\r\nL3=16777216 colors (32 bits)\r\n"
        "L4=Maximize size resolution : 1024 x 768 - 32 bits-colors\r\n"
        "L5=Maximize colors resolution : 1024 x 768 - 32 bits-colors\r\n"
        "\r\n[RESOLUTIONS]\r\nL1=1024x768 32bpp, 60Hz, can be set on the fly.\r\n"
        "L2=800x600 32bpp, can be set on the fly.\r\n"
        "\r\n[SOUNDIN]\r\nL1=1 Channel(s) IN\r\nS1=ChannelIN 1\r\n" +
        Channel("ChannelIN 1", inLine) + "\r\n[SOUNDOUT]\r\nL1=1 Channel(s) OUT\r\nS1=ChannelOUT 1\r\n" +
        Channel("ChannelOUT 1", outLine) +
        "\r\n[MODEMS]\r\nL1=1 Modem\r\nL2=First Modem : Sportster\r\nS1=1. IP Virtual Modem\r\n"
        "\r\n[1. IP Virtual Modem]\r\nL1=IP Virtual Modem\r\nL2=Speed is 0 Bps on COM0, no speaker, 0 volume levels\r\n"
        "L3=Init  String : \"AT<cr>\"\r\nL4=Reset String : \"\"\r\n"
        "\r\n[SOUNDMAPPER]\r\n"
        "\r\n[LH]\r\nS1=LH\\Speech\r\nL1== kit\r\nL2=Version = 2\r\nL3=Multi = a b\r\nL4=Blob = 01 02 03 04 05\r\n"
        "L5=Path = %SystemRoot%\\x\r\nL6=Long = " +
        std::string(250, 'x') +
        "\r\nL7=Broken = line1  line2\r\n"
        "\r\n[LH\\Speech]\r\nS1=LH\\Speech\\Voices\r\nL1=Rate = 5\r\n"
        "\r\n[LH\\Speech\\Voices]\r\nL1=Ann = girl\r\n"
        "\r\n[MCI]\r\nL1=WaveAudio = mciwave.dll\r\n"
        "\r\n[PROCESSES]\r\nL1=Idle\r\nL2=init\r\nL3=zelk\r\nL4=_Total\r\n"
        "\r\n[VERSIONS]\r\n"
        "\r\n[WININI]\r\nL1=load = notes.exe\r\nL2=run =\r\n"
        "\r\n[STARTUP]\r\nL1=* Can't access Registry *\r\n"
        "\r\n[AUTOEXEC]\r\nL1=Can't find Autoexec.bat\r\n"
        "\r\n[CONFIGSYS]\r\nL1=Can't find Config.sys\r\n"
        "\r\n[MISC]\r\nL1=DCOM version is not significant under Windows NT.\r\n"
        "L2=Common controls version = Not Found.\r\n"
        "\r\n[MAIL]\r\nL1=Default Mail Client Detected :\r\nL2=No parameters detected for Outlook Express\r\n"
        "L3=No parameters detected for Outlook\r\nL4=No parameters detected for Netscape 4\r\n"
        "L5=No parameters detected for Netscape 2-3\r\nL6=No parameters detected for Pegasus\r\n"
        "L7=No parameters detected for Eudora\r\nL8=No parameters detected for MS Exchange\r\n"
        "\r\n[FONT]\r\nS1=Nls\r\nS2=FontAssoc\r\nS3=Fonts\r\n"
        "\r\n[Fonts]\r\nL1=Arial (TrueType) = arial.ttf\r\n"
        "\r\n[REGSARTUP]\r\nS1=REGSARTUP\\Run\r\nS2=REGSARTUP\\Runner\r\nS3=REGSARTUP\\runonce\r\n"
        "\r\n[REGSARTUP\\Run]\r\nL1=notes = notes.exe\r\n"
        "\r\n[REGSARTUP\\Runner]\r\nL1=x = y\r\n"
        "\r\n[REGSARTUP\\runonce]\r\n"
        "\r\n[MORVANE_HKLM]\r\nS1=MORVANE_HKLM\\Tovi\r\n"
        "\r\n[MORVANE_HKLM\\Tovi]\r\nL1=InstallDir = C:\\Tovi\r\n";
    CSysInfoCollector collector;
    std::string text = Collect(collector, true);
    EXPECT_EQ(text, expected);
    if (text != expected) {
        size_t at = 0;
        while (at < text.size() && at < expected.size() && text[at] == expected[at])
            ++at;
        ADD_FAILURE() << "first difference at " << at << ": ..." << text.substr(at > 40 ? at - 40 : 0, 120);
    }
}

TEST_F(ReportFile, CachedCategoriesKeepTheFirstCollection)
{
    CSysInfoCollector collector;
    std::string first = Collect(collector, true);
    const ULONGLONG mb = 1ull << 20;
    m_machine.memory = {2048 * mb, 512 * mb, 1024 * mb, 512 * mb, 4096 * mb, 4000 * mb};
    m_machine.administrator = true;
    m_machine.processes.push_back({9, "later"});
    SetString(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi", "Level", "3");
    std::string second = Collect(collector, true);
    // Memory and processes as first read; groups and registry dumps read afresh.
    EXPECT_NE(second.find("L1=Memory in use : 50%"), std::string::npos);
    EXPECT_EQ(second.find("later"), std::string::npos);
    EXPECT_NE(second.find("[USERNT]\r\nL1=User\r\nL2=Admin\r\n"), std::string::npos);
    EXPECT_NE(second.find("L2=Level = 3"), std::string::npos);
    EXPECT_EQ(first.find("Admin"), std::string::npos);
    CSysInfoCollector fresh;
    EXPECT_NE(Collect(fresh, true).find("L1=Memory in use : 75%"), std::string::npos);
}

TEST_F(ReportFile, WithoutDetailTheChannelSectionsAreNamedButAbsent)
{
    CSysInfoCollector collector;
    std::string text = Collect(collector, false);
    EXPECT_NE(text.find("[SOUNDIN]\r\nL1=1 Channel(s) IN\r\nS1=ChannelIN 1\r\n\r\n[SOUNDOUT]"), std::string::npos);
    EXPECT_EQ(text.find("[ChannelIN 1]"), std::string::npos);
    EXPECT_EQ(text.find("[ChannelOUT 1]"), std::string::npos);
    EXPECT_NE(text.find("[1. IP Virtual Modem]"), std::string::npos);
}

TEST_F(ReportFile, NothingIsWrittenWithoutAPathOrAFolder)
{
    CSysInfoCollector collector;
    EXPECT_FALSE(collector.WriteReport("", true));
    EXPECT_FALSE(collector.WriteReport(nullptr, true));
    EXPECT_FALSE(collector.WriteReport(m_root.Win("missing\\report.conf").c_str(), true));
}

TEST_F(ReportFile, RegistryTreesOfAnyDepthAreDumpedWhole)
{
    std::string path = "Software\\Morvane";
    for (int depth = 0; depth < 40; ++depth)
        path += "\\K" + std::to_string(depth);
    SetString(HKEY_CURRENT_USER, path, "Deep", "yes");
    CSysInfoCollector collector;
    std::string text = Collect(collector, false);
    std::string section = "MORVANE_HKCU";
    for (int depth = 0; depth < 40; ++depth) {
        std::string child = section + "\\K" + std::to_string(depth);
        EXPECT_NE(text.find("[" + section + "]\r\nS1=" + child + "\r\n"), std::string::npos) << depth;
        section = child;
    }
    EXPECT_NE(text.find("[" + section + "]\r\nL1=Deep = yes\r\n"), std::string::npos);
}

}  // namespace
