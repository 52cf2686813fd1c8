#include <algorithm>

#include <sys/statvfs.h>

#include "CollectorSupport.h"
#include "report/SysInfoCollector.h"

namespace {

class SystemCategories : public CollectorTest {};

TEST_F(SystemCategories, OperatingSystemNames)
{
    struct Case {
        DWORD platform, major, minor, build;
        const char* servicePack;
        const char* line;
        bool nt, windows95;
    };
    const Case cases[] = {
        {1, 4, 0, 950, "", "Windows 95  (Version : 4.0)  Build Number : 950.", false, true},
        {1, 4, 10, 0x040A07CE, " ", "Windows 98  (Version : 4.10)  Build Number : 1998.", false, false},
        {1, 4, 10, 0x040A08AE, " A ", "Windows 98 SE (Version : 4.10)  Build Number : 2222  A .", false, false},
        {1, 4, 90, 3000, "", "Windows Millennium Edition (Version : 4.90)  Build Number : 3000.", false, false},
        {1, 4, 20, 1, "",
         "Unknown Windows, above Windows 98 SE or Windows Millennium Edition (Version : 4.20)  Build Number : 1.", false,
         false},
        {0, 3, 11, 7, "", "Win32s under Windows 3.1  (Version : 3.11)  Build Number : 7.", false, false},
        {2, 4, 0, 1381, "Service Pack 6",
         "Windows NT 4.0 - 07/1996 (4.0)  Build Number : 1381 Service Pack 6.", true, false},
        {2, 5, 0, 2195, "", "Windows 2000 - 12/1999 (5.0)  Build Number : 2195.", true, false},
        {2, 5, 1, 2600, "Service Pack 2", "Windows 2000 (5.1)  Build Number : 2600 Service Pack 2.", true, false},
        {2, 6, 0, 0, "Debian GNU/Linux 12 (bookworm), Linux 6.1.0",
         "Windows NT (6.0)  Build Number : 0 Debian GNU/Linux 12 (bookworm), Linux 6.1.0.", true, false},
        {3, 1, 0, 5, "", "Unknown  Build Number : 5.", false, false},
    };
    for (const Case& c : cases) {
        m_machine.platform = c.platform;
        m_machine.major = c.major;
        m_machine.minor = c.minor;
        m_machine.build = c.build;
        m_machine.description = c.servicePack;
        CSysInfoCollector collector;
        collector.IdentifyOs();
        EXPECT_EQ(collector.GetOsLine(), c.line);
        EXPECT_EQ(collector.IsWindowsNt(), c.nt) << c.line;
        EXPECT_EQ(collector.IsWindows95(), c.windows95) << c.line;
    }
    m_machine.hasVersion = false;
    CSysInfoCollector collector;
    collector.IdentifyOs();
    EXPECT_EQ(collector.GetOsLine(), "Can't identify OS....");
}

TEST_F(SystemCategories, BrowserVersions)
{
    struct Case {
        const char* value;
        const char* data;
        const char* line;
    };
    const Case cases[] = {
        {nullptr, nullptr, "Internet Explorer not present"},
        {"Version", "4.72.3110.8", "Internet Explorer 4.01"},
        {"Version", "5.50.4134.0600", "Internet Explorer 5.50.4134.0600"},
        {"Version", "4.70.1300", "Internet Explorer corrupted"},
        {"Version", "4.73.1", "Internet Explorer 4.01 - Service Pack 1"},
        {"Version", "4.72.2105", "Internet Explorer 4.0"},
        {"Version", "4.71.1712", "Internet Explorer 4.0"},
        {"Version", "4.71.1008", "Internet Explorer 4.0 - Platform Preview 2"},
        {"Version", "4.71.544", "Internet Explorer 4.0 - Platform Preview 1"},
        {"Version", "4.71.543", "Internet Explorer corrupted"},
        {"Version", "3.0", "Internet Explorer not present"},
        {"Build", "519", "Internet Explorer corrupted"},
        {"Build", "1154", "Internet Explorer 2.0 for Windows 95"},
        {"Build", "1157", "Internet Explorer 3.0"},
        {"Build", "1214", "Internet Explorer 3.0 for Windows 95 OSR2"},
        {"Build", "1299", "Internet Explorer 3.01"},
        {"Build", "1300", "Internet Explorer 3.02"},
        {"IVer", "100", "Internet Explorer 1.0 for Windows 95"},
        {"IVer", "101", "Internet Explorer 2.0 for Windows NT"},
        {"IVer", "102", "Internet Explorer 2.0 for Windows 95"},
        {"IVer", "103", "Internet Explorer not present"},
    };
    const char* key = "Software\\Microsoft\\Internet Explorer";
    for (const Case& c : cases) {
        HKEY machine = nullptr;
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft", 0, KEY_ALL_ACCESS, &machine);
        if (machine) {
            RegDeleteKeyA(machine, "Internet Explorer");
            RegCloseKey(machine);
        }
        if (c.value)
            SetString(HKEY_LOCAL_MACHINE, key, c.value, c.data);
        CSysInfoCollector collector;
        collector.IdentifyBrowser();
        EXPECT_EQ(collector.GetBrowserLine(), c.line) << (c.data ? c.data : "none");
    }
    // A build stored as a number reads the same.
    HKEY machine = nullptr;
    RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft", 0, KEY_ALL_ACCESS, &machine);
    RegDeleteKeyA(machine, "Internet Explorer");
    RegCloseKey(machine);
    SetDword(HKEY_LOCAL_MACHINE, key, "Build", 1160);
    CSysInfoCollector collector;
    collector.IdentifyBrowser();
    EXPECT_EQ(collector.GetBrowserLine(), "Internet Explorer 3.0 for Windows 95 OSR2");
}

TEST_F(SystemCategories, UserAndGroups)
{
    m_machine.user = "a.very.long.user.name";
    CSysInfoCollector collector;
    CStringList lines;
    collector.GetUserIdLines(lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"User name : a.very.long.user.name", "Computer name : schoolpc",
                                                      "Windows Directory : " + WindowsFolder()}));
    lines.RemoveAll();
    collector.GetUserGroupLines(lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"Only significant under Windows NT/2000"}));
    EXPECT_FALSE(collector.IsMemberOfGroup(545));

    collector.IdentifyOs();
    ASSERT_TRUE(collector.IsWindowsNt());
    lines.RemoveAll();
    collector.GetUserGroupLines(lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"User"}));
    m_machine.administrator = true;
    lines.RemoveAll();
    collector.GetUserGroupLines(lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"User", "Admin"}));
}

TEST_F(SystemCategories, MegabytesKeepTheOddCountRuleIn64Bits)
{
    struct Case {
        ULONGLONG bytes;
        ULONGLONG megabytes;
    };
    const Case cases[] = {
        {0, 0},
        {133588582, 128},            // 127.4 MB: 127 is odd
        {134217728, 128},            // 128 MB
        {135266304, 130},            // 129 MB
        {0x80000000ull, 2048},       // 2 GB: no longer negative
        {0xFFFFFFFFull, 4096},       // all 32 bits set: 4095 MB and a bit
        {16ull << 30, 16384},        // 16 GB
        {(1ull << 47) - 4096, 134217728},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSysInfoCollector::ToMegabytes(c.bytes), c.megabytes) << c.bytes;
}

TEST_F(SystemCategories, MemoryLines)
{
    const ULONGLONG mb = 1ull << 20;
    m_machine.memory = {4096 * mb, 1024 * mb, 2048 * mb, 2048 * mb, 2048 * mb, 1500 * mb};
    CSysInfoCollector collector;
    CStringList lines;
    collector.GetMemoryLines(lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{
                                "Memory in use : 75%", "Total Physical Memory : 4096 Mo",
                                "Available Physical Memory : 1024 Mo", "Page File size : 6144 Mo",
                                "Available Page File Memory : 3072 Mo", "Total Virtual Memory : 2048 Mo",
                                "Available Virtual Memory : 1500 Mo"}));
}

TEST_F(SystemCategories, ThousandsAreSeparatedByBlanks)
{
    struct Case {
        ULONGLONG n;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},           {999, "999"},           {1000, "1 000"},         {5000, "5 000"},
        {999999, "999 999"}, {1000000, "1 000 000"}, {1234567, "1 234 567"}, {4294967296ull, "4294 967 296"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSysInfoCollector::FormatThousands(c.n), c.text) << c.n;
}

TEST_F(SystemCategories, VideoAndResolutions)
{
    WriteWindowsFile("system.ini", "[boot.description]\r\ndisplay.drv=Standard VGA\r\n");
    m_machine.current = {1024, 768, 32, 60};
    m_machine.modes = {{800, 600, 16, 0}, {1024, 768, 32, 60}, {1280, 1024, 16, 1}, {1280, 960, 32, 75},
                       {640, 480, 32, 0}};
    CSysInfoCollector collector;
    CStringList lines;
    collector.GetVideoLines(lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{
                                "Driver : Standard VGA", "Resolution : 1024 x 768", "16777216 colors (32 bits)",
                                "Maximize size resolution : 1280 x 1024 - 32 bits-colors",
                                "Maximize colors resolution : 1280 x 960 - 32 bits-colors"}));
    lines.RemoveAll();
    collector.GetResolutionLines(lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{
                                "800x600 16bpp, can be set on the fly.",
                                "1024x768 32bpp, 60Hz, can be set on the fly.",
                                "1280x1024 16bpp, default hardware refresh frequency, can be set on the fly.",
                                "1280x960 32bpp, 75Hz, can be set on the fly.",
                                "640x480 32bpp, can be set on the fly."}));

    struct Depth {
        DWORD bits;
        const char* line;
    };
    const Depth depths[] = {{16, "65536 colors (16 bits)"}, {8, "256 colors (8 bits)"}, {24, "16777216 colors (24 bits)"}};
    for (const Depth& d : depths) {
        m_machine.current.bitsPerPixel = d.bits;
        CSysInfoCollector fresh;
        fresh.ReadDisplayInfo();
        lines.RemoveAll();
        fresh.GetVideoLines(lines);
        EXPECT_EQ(Lines(lines)[2], d.line);
    }
}

TEST_F(SystemCategories, HardDiskLineWithLabelAndSizes)
{
    m_root.MakeDirectory("drives/c");
    SetDriveMapping('C', m_root.Host("drives/c"));
    CSysInfoCollector collector;
    LONGLONG freeKb = 0, totalKb = 0;
    int kind = collector.GetDriveKind('c', freeKb, totalKb);
    struct statvfs info;
    ASSERT_EQ(statvfs(m_root.Host("drives/c").c_str(), &info), 0);
    ULONGLONG total = ULONGLONG(info.f_blocks) * info.f_frsize / 1024;
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(ULONGLONG(totalKb), total);
    EXPECT_GE(freeKb, 0);
    LONGLONG unused = 0;
    EXPECT_EQ(collector.GetDriveKind('D', unused, unused), 0);  // no folder for D:
    EXPECT_EQ(collector.GetDriveKind('1', unused, unused), 0);

    collector.ScanDrives('C', 'D');
    CStringList lines;
    collector.GetDriveLines(lines);
    ASSERT_EQ(lines.GetCount(), 1);
    std::string line = lines.GetHead().str();
    std::string expected = "C:\\ Hard Disk - /media/disk (ext4) - " + CSysInfoCollector::FormatThousands(total).str() +
                           " ko,   ";
    EXPECT_EQ(line.substr(0, expected.size()), expected);
    EXPECT_EQ(line.substr(line.size() - 9), " ko Free.");
}

TEST_F(SystemCategories, CdromKindsFromTheDeviceDescriptions)
{
    struct Case {
        const char* bus;
        const char* deviceClass;
        const char* description;
        int kind;
    };
    const Case cases[] = {
        {"Enum\\SCSI", "CDROM", "TOSHIBA DVD-ROM SD-M1212", 5},
        {"Enum\\SCSI", "cdrom", "MATSHITA CD-ROM CR-588", 4},
        {"Enum\\SCSI", "CDROM", "PLEXTOR CD-R PX-R412C", 6},
        {"Enum\\SCSI", "CDROM", "SONY CD-RW CRX100E", 7},
        {"Enum\\ESDI", "CDROM", "YAMAHA CDR CRW2100E", 6},
        {"Enum\\ESDI", "CDROM", "Ricoh cd r/w mp7060", 7},
        {"Enum\\SCSI", "DiskDrive", "TOSHIBA DVD-ROM SD-M1212", 4},  // not a CD-ROM class: no decision
        {"Enum\\SCSI", "CDROM", "MYSTERY DRIVE", 4},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string key = std::string(c.bus) + "\\DEVICE" + std::to_string(n++) + "\\0";
        SetString(HKEY_LOCAL_MACHINE, key, "CurrentDriveLetterAssignment", "E");
        SetString(HKEY_LOCAL_MACHINE, key, "Class", c.deviceClass);
        SetString(HKEY_LOCAL_MACHINE, key, "DeviceDesc", c.description);
        CSysInfoCollector collector;
        EXPECT_EQ(collector.GetCdromKind('E'), c.kind) << c.description;
        SetString(HKEY_LOCAL_MACHINE, key, "CurrentDriveLetterAssignment", "X");
    }
    CSysInfoCollector collector;
    EXPECT_EQ(collector.GetCdromKind('F'), 4);
}

TEST_F(SystemCategories, WinIniAndStartupFolder)
{
    WriteWindowsFile("win.ini", "[windows]\r\nload=notes.exe\r\nrun=\r\n");
    CSysInfoCollector collector;
    CStringList lines;
    collector.GetWinIniLines(lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"load = notes.exe", "run = "}));

    const char* folders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    lines.RemoveAll();
    collector.GetStartupLines(lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"* Can't access Registry *"}));

    CSysInfoCollector second;
    Create(HKEY_CURRENT_USER, folders);
    lines.RemoveAll();
    second.GetStartupLines(lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"* Can't get Startup Menu path *"}));

    m_root.Write("startup/Notes.LNK", "shortcut");
    m_root.Write("startup/readme.txt", "text");
    m_root.MakeDirectory("startup/folder");
    SetString(HKEY_CURRENT_USER, folders, "Startup", WinPathFromHost(m_root.Host("startup")));
    CSysInfoCollector third;
    lines.RemoveAll();
    third.GetStartupLines(lines);
    std::vector<std::string> found = Lines(lines);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"Notes", "readme.txt"}));
}

TEST_F(SystemCategories, AutoexecAndConfigSysFromTheFirstDrive)
{
    CSysInfoCollector collector;
    CStringList lines;
    collector.GetAutoexecLines(lines);
    collector.GetConfigSysLines(lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"Can't find Autoexec.bat", "Can't find Config.sys"}));

    m_root.Write("drives/e/AUTOEXEC.BAT", "  @ECHO OFF \r\n\r\n   \r\nSET PATH=C:\\DOS\r\n");
    m_root.Write("drives/f/autoexec.bat", "second drive\r\n");
    m_root.Write("drives/f/config.sys", "FILES=40\r\nBUFFERS=20");
    SetDriveMapping('E', m_root.Host("drives/e"));
    SetDriveMapping('F', m_root.Host("drives/f"));
    lines.RemoveAll();
    collector.GetAutoexecLines(lines);
    collector.GetConfigSysLines(lines);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"@ECHO OFF", "SET PATH=C:\\DOS", "FILES=40", "BUFFERS=20"}));
}

TEST_F(SystemCategories, MiscLines)
{
    SetString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\DirectX", "Version", "4.06.02.0436");
    CSysInfoCollector collector;
    collector.IdentifyOs();
    CStringList lines;
    collector.GetMiscLines(lines);
    std::vector<std::string> expected = {"DCOM version is not significant under Windows NT.",
                                         "DirectX version = 4.06.02.0436 (DirectX 6.1)",
                                         "Common controls version = Not Found."};
    EXPECT_EQ(Lines(lines), expected);
    lines.RemoveAll();
    collector.GetMiscLines(lines);
    EXPECT_EQ(Lines(lines), expected);

    // Windows 98: no DCOM library, so an empty version that should be upgraded.
    m_machine.platform = 1;
    m_machine.major = 4;
    m_machine.minor = 10;
    CSysInfoCollector old;
    old.IdentifyOs();
    lines.RemoveAll();
    old.GetMiscLines(lines);
    EXPECT_EQ(Lines(lines)[0], "DCOM version =    (Should be upgraded)");
}

TEST_F(SystemCategories, DcomVersionLimits)
{
    struct Case {
        const char* version;
        bool windows95;
        bool outdated;
    };
    const Case cases[] = {
        {"4,71,0,2618", true, false}, {"4,71,0,2617", true, true},   {"4,71,0,2612", false, false},
        {"4,71,0,2611", false, true}, {"4,70,9,9999", false, true},  {"4,72,0,0", false, false},
        {"5,0,0,0", false, false},    {"3,99,99,9999", false, true}, {"", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSysInfoCollector::IsDcomOutdated(c.version, c.windows95), c.outdated) << c.version;
}

TEST_F(SystemCategories, MailLinesForEveryProgram)
{
    SetString(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail", "", "Outlook Express");
    Create(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail\\Outlook Express");
    const std::string accounts = "Software\\Microsoft\\Internet Account Manager";
    SetString(HKEY_CURRENT_USER, accounts, "Default Mail Account", "00000001");
    SetString(HKEY_CURRENT_USER, accounts + "\\Accounts\\00000001", "SMTP Server", "smtp.school.example");
    SetString(HKEY_CURRENT_USER, accounts + "\\Accounts\\00000001", "SMTP Email Address", "ann@school.example");
    CSysInfoCollector collector;
    CStringList lines;
    collector.GetMailLines(lines);
    std::vector<std::string> found = Lines(lines);
    ASSERT_EQ(found.size(), 8u);
    EXPECT_EQ(found[0].substr(0, 31), "Default Mail Client Detected : ");
    EXPECT_EQ(found[1], "SMTP parameters for Outlook Express : Server = smtp.school.example - E-mail : ann@school.example");
    const char* failures[] = {"No parameters detected for Outlook", "No parameters detected for Netscape 4",
                              "No parameters detected for Netscape 2-3", "No parameters detected for Pegasus",
                              "No parameters detected for Eudora", "No parameters detected for MS Exchange"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(found[size_t(i) + 2], failures[i]);
}

}  // namespace
