#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../Communs/TempFolder.h"
#include "platform/sys/Cpu.h"
#include "platform/sys/Display.h"
#include "platform/sys/Machine.h"
#include "platform/sys/Nls.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/Module.h"
#include "platform/win/Path.h"
#include "platform/win/Registry.h"

namespace {

// A machine whose answers the test sets.
class CFakeMachine : public sys::CMachine {
public:
    std::string description = "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64";
    sys::CMemoryFigures memory;
    std::string user = "ann";
    std::string host = "schoolpc";
    bool administrator = false;
    std::vector<sys::CProcessEntry> processes;
    std::vector<sys::CDisplayMode> modes;
    bool hasDisplay = true;
    sys::CDisplayMode current;

    std::string SystemDescription() override { return description; }
    bool Memory(sys::CMemoryFigures& figures) override
    {
        figures = memory;
        return true;
    }
    std::string UserName() override { return user; }
    std::string HostName() override { return host; }
    bool IsAdministrator() override { return administrator; }
    std::vector<sys::CProcessEntry> Processes() override { return processes; }
    bool CurrentDisplayMode(sys::CDisplayMode& mode) override
    {
        mode = current;
        return hasDisplay;
    }
    std::vector<sys::CDisplayMode> DisplayModes() override { return hasDisplay ? modes : std::vector<sys::CDisplayMode>(); }
};

class SystemInfo : public ::testing::Test {
protected:
    void SetUp() override { sys::SetMachine(&m_machine); }
    void TearDown() override { sys::SetMachine(nullptr); }
    CFakeMachine m_machine;
};

TEST_F(SystemInfo, VersionIsAFixedNtRecordNamingTheSystem)
{
    OSVERSIONINFOA info;
    std::memset(&info, 0x55, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(sizeof info, 148u);
    EXPECT_EQ(info.dwMajorVersion, 6u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_EQ(info.dwBuildNumber, 0u);
    EXPECT_EQ(info.dwPlatformId, DWORD(VER_PLATFORM_WIN32_NT));
    EXPECT_STREQ(info.szCSDVersion, "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64");
    EXPECT_EQ(GetVersion(), 6u);
    EXPECT_EQ(GetVersion() & 0x80000000u, 0u);

    m_machine.description = std::string(300, 'x');
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(std::strlen(info.szCSDVersion), 127u);

    info.dwOSVersionInfoSize = 100;
    EXPECT_FALSE(GetVersionExA(&info));
}

TEST_F(SystemInfo, MemoryStatusCountsSwapInThePageFile)
{
    const unsigned long long gib = 1ull << 30;
    m_machine.memory = {16 * gib, 4 * gib, 2 * gib, gib, 1ull << 47, (1ull << 47) - gib};
    MEMORYSTATUS status;
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwLength, sizeof status);
    EXPECT_EQ(status.dwMemoryLoad, 75u);
    EXPECT_EQ(status.dwTotalPhys, 16 * gib);
    EXPECT_EQ(status.dwAvailPhys, 4 * gib);
    EXPECT_EQ(status.dwTotalPageFile, 18 * gib);
    EXPECT_EQ(status.dwAvailPageFile, 5 * gib);
    EXPECT_EQ(status.dwTotalVirtual, 1ull << 47);
    EXPECT_EQ(status.dwAvailVirtual, (1ull << 47) - gib);
}

TEST_F(SystemInfo, NamesAskForTheRoomTheyNeed)
{
    m_machine.user = "a-very-long-user-name";
    char buffer[64];
    DWORD size = 16;
    EXPECT_FALSE(GetUserNameA(buffer, &size));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(size, 22u);
    size = sizeof buffer;
    ASSERT_TRUE(GetUserNameA(buffer, &size));
    EXPECT_STREQ(buffer, "a-very-long-user-name");
    EXPECT_EQ(size, 22u);  // with the terminator

    size = 3;
    EXPECT_FALSE(GetComputerNameA(buffer, &size));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BUFFER_OVERFLOW));
    size = sizeof buffer;
    ASSERT_TRUE(GetComputerNameA(buffer, &size));
    EXPECT_STREQ(buffer, "schoolpc");
    EXPECT_EQ(size, 8u);  // without it
}

TEST_F(SystemInfo, ProfileFunctionsReadWinIniOfTheWindowsFolder)
{
    TempFolder config;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", config.Host().c_str(), 1);
    config.Write("tovi/windows/win.ini", "[windows]\r\nload=notes.exe\r\nrun=\r\n[Mail]\r\nMAPI=1\r\n");
    char buffer[150];
    EXPECT_EQ(GetProfileStringA("windows", "load", "", buffer, sizeof buffer), 9u);
    EXPECT_STREQ(buffer, "notes.exe");
    GetProfileStringA("windows", "run", "x", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    GetProfileStringA("windows", "absent", "default", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "default");
    EXPECT_EQ(GetProfileIntA("Mail", "MAPI", 0), 1u);
    EXPECT_EQ(GetProfileIntA("Mail", "CMC", 7), 7u);
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST_F(SystemInfo, TokenGroupsAreUsersAndAdministratorsForAnAdministrator)
{
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID users = nullptr;
    PSID admins = nullptr;
    PSID guests = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, 32, 545, 0, 0, 0, 0, 0, 0, &users));
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, 32, 544, 0, 0, 0, 0, 0, 0, &admins));
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, 32, 546, 0, 0, 0, 0, 0, 0, &guests));
    EXPECT_FALSE(EqualSid(users, admins));
    for (bool administrator : {false, true}) {
        m_machine.administrator = administrator;
        HANDLE token = nullptr;
        ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
        DWORD needed = 0;
        EXPECT_FALSE(GetTokenInformation(token, TokenGroups, nullptr, 0, &needed));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
        std::vector<unsigned char> buffer(needed);
        ASSERT_TRUE(GetTokenInformation(token, TokenGroups, buffer.data(), needed, &needed));
        auto* groups = reinterpret_cast<TOKEN_GROUPS*>(buffer.data());
        bool user = false, admin = false, guest = false;
        for (DWORD i = 0; i < groups->GroupCount; ++i) {
            user |= EqualSid(groups->Groups[i].Sid, users) != FALSE;
            admin |= EqualSid(groups->Groups[i].Sid, admins) != FALSE;
            guest |= EqualSid(groups->Groups[i].Sid, guests) != FALSE;
        }
        EXPECT_TRUE(user);
        EXPECT_EQ(admin, administrator);
        EXPECT_FALSE(guest);
        EXPECT_TRUE(CloseHandle(token));
    }
    FreeSid(users);
    FreeSid(admins);
    FreeSid(guests);
}

TEST_F(SystemInfo, DisplayModesAndTestedChanges)
{
    m_machine.modes = {{1920, 1080, 32, 60}, {1280, 1024, 32, 75}, {800, 600, 32, 0}};
    m_machine.current = {1920, 1080, 32, 60};
    DEVMODEA mode;
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    EXPECT_EQ(mode.dmPelsWidth, 1920u);
    EXPECT_EQ(mode.dmBitsPerPel, 32u);
    std::vector<DWORD> widths;
    for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &mode); ++i)
        widths.push_back(mode.dmPelsWidth);
    EXPECT_EQ(widths, (std::vector<DWORD>{1920, 1280, 800}));

    struct Case {
        DWORD width, height, bits, frequency, flags;
        LONG result;
    };
    const Case cases[] = {
        {1280, 1024, 32, 75, CDS_TEST, DISP_CHANGE_SUCCESSFUL},
        {1280, 1024, 32, 1, CDS_TEST, DISP_CHANGE_SUCCESSFUL},  // default rate
        {1280, 1024, 32, 60, CDS_TEST, DISP_CHANGE_BADMODE},
        {1280, 1024, 16, 75, CDS_TEST, DISP_CHANGE_BADMODE},
        {640, 480, 32, 0, CDS_TEST, DISP_CHANGE_BADMODE},
        {1280, 1024, 32, 75, 0, DISP_CHANGE_FAILED},  // the layer never changes the display
    };
    for (const Case& c : cases) {
        DEVMODEA wanted{};
        wanted.dmSize = sizeof wanted;
        wanted.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
        wanted.dmPelsWidth = c.width;
        wanted.dmPelsHeight = c.height;
        wanted.dmBitsPerPel = c.bits;
        wanted.dmDisplayFrequency = c.frequency;
        EXPECT_EQ(ChangeDisplaySettingsA(&wanted, c.flags), c.result) << c.width << " " << c.frequency;
    }
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, CDS_TEST), DISP_CHANGE_BADPARAM);

    m_machine.hasDisplay = false;
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 0, &mode));
}

TEST_F(SystemInfo, VolumesOfTheDriveTable)
{
    TempFolder drive;
    SetDriveMapping('Q', drive.Host());
    char name[256];
    char fileSystem[256];
    DWORD serial = 1;
    ASSERT_TRUE(GetVolumeInformationA("Q:\\", name, sizeof name, &serial, nullptr, nullptr, fileSystem,
                                      sizeof fileSystem));
    EXPECT_EQ(name[0], '/');
    EXPECT_NE(fileSystem[0], '\0');
    EXPECT_EQ(serial, 0u);
    EXPECT_FALSE(GetVolumeInformationA("Q:\\", name, 1, nullptr, nullptr, nullptr, nullptr, 0));

    DWORD sectors = 0, bytes = 0, freeClusters = 0, totalClusters = 0;
    ASSERT_TRUE(GetDiskFreeSpaceA("Q:\\", &sectors, &bytes, &freeClusters, &totalClusters));
    EXPECT_EQ(sectors * bytes, 4096u);
    EXPECT_GT(totalClusters, 0u);
    EXPECT_LE(freeClusters, totalClusters);

    SetDriveMapping('Q', drive.Host("absent"));
    EXPECT_FALSE(GetVolumeInformationA("Q:\\", name, sizeof name, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_FALSE(GetDiskFreeSpaceA("Q:\\", &sectors, &bytes, &freeClusters, &totalClusters));
    ClearDriveMappings();
}

TEST_F(SystemInfo, Kernel32IsABuiltInModuleWithTheExtendedFreeSpace)
{
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    ASSERT_NE(kernel, nullptr);
    EXPECT_EQ(LoadLibraryA("KERNEL32"), kernel);
    EXPECT_EQ(LoadLibraryA("C:\\Windows\\System32\\Kernel32.DLL"), kernel);
    auto extended = reinterpret_cast<BOOL (*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER)>(
        GetProcAddress(kernel, "GetDiskFreeSpaceExA"));
    ASSERT_NE(extended, nullptr);
    TempFolder drive;
    SetDriveMapping('Q', drive.Host());
    ULARGE_INTEGER available, total, totalFree;
    EXPECT_TRUE(extended("Q:\\", &available, &total, &totalFree));
    EXPECT_GT(total.QuadPart, 0u);
    ClearDriveMappings();
    EXPECT_EQ(GetProcAddress(kernel, "CreateToolhelp32Snapshot"), nullptr);
    EXPECT_TRUE(FreeLibrary(kernel));
    EXPECT_EQ(GetModuleHandleA("kernel32.dll"), kernel);
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(kernel, path, sizeof path), 0u);
    EXPECT_NE(std::strstr(path, "kernel32.dll"), nullptr);
}

TEST_F(SystemInfo, CpuIntrinsicsAskTheMachine)
{
    class CCpuMachine : public CFakeMachine {
    public:
        bool Cpuid(DWORD leaf, DWORD registers[4]) override
        {
            registers[0] = leaf + 1;
            registers[1] = 0x756E6547;
            registers[2] = 0x6C65746E;
            registers[3] = 0x49656E69;
            return true;
        }
        ULONGLONG TimeStamp() override { return 123456789012ull; }
    } machine;
    sys::SetMachine(&machine);
    int registers[4];
    CpuidLeaf(registers, 0);
    EXPECT_EQ(registers[0], 1);
    EXPECT_EQ(registers[1], 0x756E6547);
    EXPECT_EQ(ReadTimeStampCounter(), 123456789012ull);
    EXPECT_TRUE(CpuidExecutes());
    sys::SetMachine(&m_machine);
}

TEST(RunningMachine, AnswersWithoutAFake)
{
    sys::SetMachine(nullptr);
    OSVERSIONINFOA info;
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_NE(std::strstr(info.szCSDVersion, "Linux"), nullptr);
    MEMORYSTATUS status;
    GlobalMemoryStatus(&status);
    EXPECT_GT(status.dwTotalPhys, 0u);
    EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
    EXPECT_GE(status.dwTotalPageFile, status.dwTotalPhys);
    EXPECT_LE(status.dwMemoryLoad, 100u);
    char name[UNLEN + 1];
    DWORD size = sizeof name;
    EXPECT_TRUE(GetUserNameA(name, &size));
    auto processes = sys::Machine().Processes();
    bool self = false;
    for (const auto& process : processes)
        self |= process.id == DWORD(getpid());
    EXPECT_TRUE(self);
#if defined(__x86_64__) || defined(__i386__)
    int registers[4];
    CpuidLeaf(registers, 0);
    EXPECT_GE(registers[0], 1);
    ULONGLONG before = ReadTimeStampCounter();
    EXPECT_GT(ReadTimeStampCounter(), before);
#endif
}

}  // namespace
