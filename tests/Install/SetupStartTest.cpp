#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "Communs/Classes/Registry.h"
#include "platform/sys/Machine.h"
#include "platform/sys/Shell.h"
#include "platform/win/Files.h"
#include "platform/win/Kernel.h"
#include "platform/win/Path.h"
#include "tests/Install/SetupAppFixture.h"

namespace {

class FakeVersion : public sys::CMachine {
public:
    bool Version(DWORD& major, DWORD& minor, DWORD& build, DWORD& platform) override
    {
        if (!m_known)
            return false;
        major = m_major;
        minor = m_minor;
        build = 0;
        platform = m_platform;
        return true;
    }
    DWORD m_platform = 2, m_major = 6, m_minor = 0;
    bool m_known = true;
};

class SetupStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeMedium(m_sandbox, DefaultSetupInf());
        m_app.m_sourceDirectory = "E:\\Setup\\";
        ASSERT_TRUE(m_app.ReadSetupInf());
        m_app.ResetErrorFile();
    }
    void TearDown() override { sys::SetMachine(nullptr); }

    void Script(const std::string& relative, const std::string& body)
    {
        std::string host = m_sandbox.Host(relative);
        MakeHostFolder(host.substr(0, host.rfind('/')));
        WriteHostFile(host, "#!/bin/sh\n" + body + "\n");
        chmod(host.c_str(), 0755);
    }

    // Waits (real time, bounded) for a file a started program writes.
    std::string WaitForFile(const std::string& host)
    {
        for (int i = 0; i < 500 && !HostFileExists(host); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string text;
        for (int i = 0; i < 100 && (text = ReadHostFile(host)).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return text;
    }

    CSetupSandbox m_sandbox;
    CTestSetupApp m_app;
    FakeVersion m_machine;
};

struct VersionCase {
    DWORD platform, major, minor;
    int code;
};

TEST_F(SetupStartTest, OperatingSystemCodes)
{
    const VersionCase cases[] = {
        {1, 4, 0, 0}, {1, 4, 10, 1}, {1, 4, 90, 2}, {1, 4, 3, 3}, {2, 4, 0, 4},
        {2, 5, 0, 5}, {2, 5, 1, 5},  {2, 6, 0, 6},  {2, 10, 0, 6}, {0, 3, 1, 7},
    };
    sys::SetMachine(&m_machine);
    for (const VersionCase& c : cases) {
        m_machine.m_platform = c.platform;
        m_machine.m_major = c.major;
        m_machine.m_minor = c.minor;
        EXPECT_EQ(m_app.m_systemTools.GetOSVersion(), c.code) << c.platform << " " << c.major << "." << c.minor;
        EXPECT_EQ(m_app.m_systemTools.IsWindowsNT(), c.platform == 2);
    }
    m_machine.m_known = false;
    EXPECT_EQ(m_app.m_systemTools.GetOSVersion(), 7);
    sys::SetMachine(nullptr);
    EXPECT_EQ(m_app.m_systemTools.GetOSVersion(), 6);  // the layer's own record
}

TEST_F(SetupStartTest, OnlyWindowsNT4FailsTheSystemCheck)
{
    sys::SetMachine(&m_machine);
    m_machine.m_platform = 2;
    m_machine.m_major = 4;
    EXPECT_FALSE(m_app.CheckOperatingSystem());
    m_machine.m_platform = 1;
    m_machine.m_minor = 10;
    EXPECT_TRUE(m_app.CheckOperatingSystem());
    m_machine.m_known = false;
    EXPECT_TRUE(m_app.CheckOperatingSystem());
    std::vector<std::string> expected = {"Error Code: 10001 - 4", "Error Code: 10001 - 1", "Error Code: 10001 - 7"};
    EXPECT_EQ(ErrorFileLines(), expected);
}

TEST_F(SetupStartTest, TheErrorFileIsEmptiedThenAppendedTo)
{
    m_app.LogError(1, 2);
    m_app.LogError(-3, 0);
    char folder[MAX_PATH];
    GetWindowsDirectoryA(folder, MAX_PATH);
    std::string host = HostPathFromWin(std::string(folder) + "\\err.txt");
    EXPECT_EQ(ReadHostFile(host), "Error Code: 1 - 2\r\nError Code: -3 - 0\r\n");
    EXPECT_EQ(m_app.GetErrorFilePath(), CString(folder) + "\\err.txt");
    m_app.ResetErrorFile();
    EXPECT_TRUE(HostFileExists(host));
    EXPECT_EQ(ReadHostFile(host), "");
}

TEST_F(SetupStartTest, OneInstallerOrCourseAtATime)
{
    ASSERT_TRUE(m_app.CreateInstanceMutex());
    CTestSetupApp second;
    EXPECT_FALSE(second.CreateInstanceMutex());
    EXPECT_EQ(second.m_hInstanceMutex, nullptr);
    m_app.ReleaseInstanceMutex();
    EXPECT_EQ(m_app.m_hInstanceMutex, nullptr);
    EXPECT_TRUE(second.CreateInstanceMutex());
    second.ReleaseInstanceMutex();
}

TEST_F(SetupStartTest, TheRightsCheckLeavesNothingBehind)
{
    auto before = SnapshotRegistry(HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(m_app.CheckAdministratorRights());
    EXPECT_EQ(SnapshotRegistry(HKEY_LOCAL_MACHINE), before);  // not even the maker's key

    // A maker's key that was there stays.
    CRegistry other;
    ASSERT_TRUE(other.Open(HKEY_LOCAL_MACHINE, "SOFTWARE", KEY_ALL_ACCESS));
    ASSERT_TRUE(other.CreateSubKey("Morvane"));
    ASSERT_TRUE(other.CreateSubKey("Other"));
    other.Close();
    before = SnapshotRegistry(HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(m_app.CheckAdministratorRights());
    EXPECT_EQ(SnapshotRegistry(HKEY_LOCAL_MACHINE), before);
    EXPECT_EQ(m_app.m_installLog.GetRegistryKeys().GetCount(), 0);  // nothing for rollback
}

TEST_F(SetupStartTest, NoRightsNoChange)
{
    auto before = SnapshotRegistry(HKEY_LOCAL_MACHINE);
    MakeHostFolder(m_sandbox.Host("registry/machine"));
    chmod(m_sandbox.Host("registry/machine").c_str(), 0555);
    chmod(m_sandbox.Host("registry").c_str(), 0555);
    EXPECT_FALSE(m_app.CheckAdministratorRights());
    chmod(m_sandbox.Host("registry").c_str(), 0755);
    chmod(m_sandbox.Host("registry/machine").c_str(), 0755);
    EXPECT_EQ(SnapshotRegistry(HKEY_LOCAL_MACHINE), before);
}

void SetAutoboot(const CString& value)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "Autoboot", 0, REG_SZ, reinterpret_cast<const BYTE*>((LPCSTR)value),
                   DWORD(value.GetLength() + 1));
    RegCloseKey(key);
}

TEST_F(SetupStartTest, AnInstalledCourseStartsInItsOwnFolder)
{
    Script("c/Course/Tovi_CD1/bin/tovi", "pwd > \"$HOME/started\"");
    SetAutoboot("C:\\Course\\Tovi_CD1\\bin\\tovi");
    ASSERT_TRUE(m_app.CreateInstanceMutex());
    EXPECT_TRUE(m_app.RelaunchInstalledProgram());
    EXPECT_EQ(m_app.m_hInstanceMutex, nullptr);  // the course may take it now
    std::string folder = WaitForFile(m_sandbox.Host("home/started"));
    EXPECT_EQ(folder, m_sandbox.Host("c/Course/Tovi_CD1/bin") + "\n");
}

TEST_F(SetupStartTest, NothingToStartMeansInstalling)
{
    ASSERT_TRUE(m_app.CreateInstanceMutex());
    EXPECT_FALSE(m_app.RelaunchInstalledProgram());  // no product key
    SetAutoboot("");
    EXPECT_FALSE(m_app.RelaunchInstalledProgram());
    SetAutoboot("C:\\Course\\Tovi_CD1\\bin\\tovi");  // no such file
    EXPECT_FALSE(m_app.RelaunchInstalledProgram());
    Script("c/Course/Tovi_CD1/bin/tovi", "touch \"$HOME/started\"");
    SetAutoboot("C:\\Course\\Tovi_CD1\\bin\\tovi -x");  // arguments: no file of that name
    EXPECT_FALSE(m_app.RelaunchInstalledProgram());
    EXPECT_NE(m_app.m_hInstanceMutex, nullptr);
    m_app.ReleaseInstanceMutex();
}

TEST_F(SetupStartTest, ACourseThatCannotStartMeansInstallingAgain)
{
    // A damaged installation: the file is there but is no program.
    std::string host = m_sandbox.Host("c/Course/Tovi_CD1/bin/tovi");
    MakeHostFolder(host.substr(0, host.rfind('/')));
    WriteHostFile(host, "not a program");
    SetAutoboot("C:\\Course\\Tovi_CD1\\bin\\tovi");
    ASSERT_TRUE(m_app.CreateInstanceMutex());
    EXPECT_FALSE(m_app.RelaunchInstalledProgram());
    EXPECT_NE(m_app.m_hInstanceMutex, nullptr);  // held again
    CTestSetupApp second;
    EXPECT_FALSE(second.CreateInstanceMutex());
    m_app.ReleaseInstanceMutex();
}

TEST_F(SetupStartTest, TheLaunchAtEndBlock)
{
    Script("c/Course/Tovi_CD1/bin/tovi", "pwd > \"$HOME/started\"");
    SetAutoboot("C:\\Course\\Tovi_CD1\\bin\\tovi");
    m_app.m_systemTools.SetLog(&m_app.m_installLog);

    // Nothing sets the flag: the block does nothing.
    m_app.RunEndBlock();
    EXPECT_FALSE(HostFileExists(m_sandbox.Host("home/started")));

    m_app.m_launchAtEnd = 1;
    m_app.m_restartNeeded = 1;
    m_app.RunEndBlock();
    CRegistry runOnce;
    CString value;
    ASSERT_TRUE(runOnce.Open(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce", KEY_READ));
    ASSERT_TRUE(runOnce.QueryString("autolaunch", value));
    EXPECT_EQ(value, "C:\\Course\\Tovi_CD1\\bin\\tovi");
    EXPECT_EQ(m_app.m_installLog.GetRegistryValues().GetCount(), 0);  // written with the log detached
    EXPECT_EQ(m_app.m_systemTools.GetLog(), &m_app.m_installLog);    // and attached again

    m_app.m_restartNeeded = 0;
    m_app.RunEndBlock();
    EXPECT_EQ(WaitForFile(m_sandbox.Host("home/started")), m_sandbox.Host("c/Course/Tovi_CD1/bin") + "\n");
}

DWORD g_dxExit = 0;
std::string g_dxCommand;
DWORD StandInSetUp(LPCSTR commandLine, BOOL show, UINT timeout)
{
    g_dxCommand = commandLine;
    EXPECT_FALSE(show);
    EXPECT_EQ(timeout, 300000u);
    return g_dxExit;
}

TEST_F(SetupStartTest, TheDirectXMediaSetUpAndItsExitCodes)
{
    sys::SetMachine(&m_machine);
    SetProgramRunner(StandInSetUp);
    struct Case {
        DWORD platform, major, minor;
        DWORD exit;
        BOOL result;
        BYTE restart;
    };
    const Case cases[] = {
        {1, 4, 10, 3010, TRUE, 1},  // Windows 98, restart asked for
        {1, 4, 10, 1, FALSE, 0},
        {1, 4, 0, 259, FALSE, 0},   // Windows 95: still running after the time-out
        {2, 4, 0, 0, TRUE, 0},      // NT 4
        {2, 4, 0, 7, FALSE, 0},
        {2, 5, 0, 1, TRUE, 0},      // Windows 2000: any exit code passes
        {2, 6, 0, 3010, TRUE, 1},
    };
    for (const Case& c : cases) {
        m_machine.m_platform = c.platform;
        m_machine.m_major = c.major;
        m_machine.m_minor = c.minor;
        g_dxExit = c.exit;
        m_app.m_restartNeeded = 0;
        m_app.ResetErrorFile();
        EXPECT_EQ(m_app.RunDxMediaSetup(), c.result) << c.exit;
        EXPECT_EQ(m_app.m_restartNeeded, c.restart);
        int os = m_app.m_systemTools.GetOSVersion();
        std::vector<std::string> expected = {"Error Code: 8004 - " + std::to_string(os),
                                             "Error Code: 8005 - " + std::to_string(c.exit),
                                             "Error Code: 8006 - " + std::to_string(c.restart)};
        EXPECT_EQ(ErrorFileLines(), expected);
    }
    EXPECT_EQ(g_dxCommand, "E:\\Setup\\Bin\\DxMedia.exe -id:morvane");
    SetProgramRunner(nullptr);

    // The real program, with its argument; one that cannot start exits with 1, a failure
    // on Windows 95.
    Script("e/Setup/Bin/DxMedia.exe", "echo \"$@\" > \"$HOME/args\"\nexit 0");
    m_machine.m_platform = 1;
    m_machine.m_minor = 0;
    EXPECT_TRUE(m_app.RunDxMediaSetup());
    EXPECT_EQ(ReadHostFile(m_sandbox.Host("home/args")), "-id:morvane\n");
    unlink(m_sandbox.Host("e/Setup/Bin/DxMedia.exe").c_str());
    m_app.ResetErrorFile();
    EXPECT_FALSE(m_app.RunDxMediaSetup());
    EXPECT_EQ(ErrorFileLines()[1], "Error Code: 8005 - 1");
}

TEST_F(SetupStartTest, TheDirectXSetUpIsStartedAndNotWaitedFor)
{
    Script("e/Setup/dx7/redist/directx7/dxsetup.exe", "touch \"$HOME/dx7\"");
    EXPECT_TRUE(m_app.RunDirectXSetup());
    EXPECT_EQ(m_app.m_restartNeeded, 1);
    std::vector<std::string> lines = ErrorFileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Error Code: 29804 - 6");
    EXPECT_EQ(lines[1], "Error Code: 29805 - 33");
    WaitForFile(m_sandbox.Host("home/dx7"));
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("home/dx7")));

    unlink(m_sandbox.Host("e/Setup/dx7/redist/directx7/dxsetup.exe").c_str());
    m_app.ResetErrorFile();
    EXPECT_TRUE(m_app.RunDirectXSetup());
    EXPECT_EQ(ErrorFileLines().back(), "Error Code: 29805 - 2");
}

TEST_F(SetupStartTest, RunAndWaitGivesTheExitCode)
{
    Script("e/tools/exit5", "exit 5");
    Script("e/tools/slow", "sleep 0.5");
    EXPECT_EQ(m_app.m_systemTools.RunAndWait("E:\\tools\\exit5", FALSE, 10000), 5u);
    EXPECT_EQ(m_app.m_systemTools.RunAndWait("E:\\tools\\missing", FALSE, 10000), 1u);
    EXPECT_EQ(m_app.m_systemTools.RunAndWait("E:\\tools\\slow", TRUE, 50), DWORD(STILL_ACTIVE));
}

TEST_F(SetupStartTest, FreeSpaceOfTheVolume)
{
    struct statvfs info;
    ASSERT_EQ(statvfs(m_sandbox.Host("c").c_str(), &info), 0);
    ULONGLONG expected = ULONGLONG(info.f_bfree) * info.f_frsize / 1024;
    UINT measured = m_app.m_systemTools.GetFreeDiskSpaceKB("C:\\");
    // Other programs write to the same volume meanwhile.
    EXPECT_NEAR(double(measured), double(expected), double(expected) * 0.01 + 1024);
    EXPECT_EQ(m_app.m_systemTools.GetFreeDiskSpaceKB("C:\\missing\\"), 0u);
}

TEST_F(SetupStartTest, SpecialFoldersFollowTheFreedesktopDirectories)
{
    CSystemTools& tools = m_app.m_systemTools;
    CString folder;
    ASSERT_TRUE(tools.GetSpecialFolder(folder, CSIDL_PROGRAMS));
    EXPECT_EQ(folder, WinPathFromHost(m_sandbox.Host("home/.local/share/applications")).c_str());
    ASSERT_TRUE(tools.GetSpecialFolder(folder, CSIDL_COMMON_PROGRAMS));
    EXPECT_EQ(folder, WinPathFromHost(m_sandbox.Host("share/applications")).c_str());
    ASSERT_TRUE(tools.GetSpecialFolder(folder, CSIDL_DESKTOPDIRECTORY));
    EXPECT_EQ(folder, WinPathFromHost(m_sandbox.Host("home/Desktop")).c_str());
    WriteHostFile(m_sandbox.Host("home/.config/user-dirs.dirs"), "# xdg\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    ASSERT_TRUE(tools.GetSpecialFolder(folder, CSIDL_DESKTOPDIRECTORY));
    EXPECT_EQ(folder, WinPathFromHost(m_sandbox.Host("home/Bureau")).c_str());
    EXPECT_FALSE(tools.GetSpecialFolder(folder, CSIDL_COMMON_DESKTOPDIRECTORY));
    EXPECT_EQ(folder, "");

    EXPECT_EQ(tools.GetProgramsFolder(), WinPathFromHost(m_sandbox.Host("share/applications")) + "\\");
    EXPECT_EQ(tools.GetDesktopFolder(), "\\");  // no desktop of all users, and this is NT
    tools.SetAllUsers(0);
    EXPECT_EQ(tools.GetDesktopFolder(), WinPathFromHost(m_sandbox.Host("home/Bureau")) + "\\");
    CString windows = tools.GetWindowsFolder();
    EXPECT_EQ(windows.Right(1), "\\");
}

TEST_F(SetupStartTest, AUserWhoMayNotWriteTheCommonMenuGetsTheEntriesInHisOwn)
{
    // An ordinary user: the one running the tests, or "nobody" when they run as root.
    const struct passwd* nobody = getpwnam("nobody");
    if (geteuid() == 0 && !nobody)
        GTEST_SKIP() << "no user without rights to run as";
    const std::string own = m_sandbox.Host("home/.local/share");
    MakeHostFolder(own);
    MakeHostFolder(m_sandbox.Host("share"));
    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(answer[0]);
        if (geteuid() == 0) {
            // The way down to the user's folders is open to him; the common menu is not his.
            chmod(m_sandbox.Root().c_str(), 0755);
            chmod(m_sandbox.Host("home").c_str(), 0755);
            chown(m_sandbox.Host("home/.local").c_str(), nobody->pw_uid, nobody->pw_gid);
            chown(own.c_str(), nobody->pw_uid, nobody->pw_gid);
            if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
                _exit(2);
        } else {
            chmod(m_sandbox.Host("share").c_str(), 0555);
        }
        CString folder;
        if (!CSystemTools().GetSpecialFolder(folder, CSIDL_COMMON_PROGRAMS))
            _exit(1);
        const ssize_t written = write(answer[1], folder.GetString(), size_t(folder.GetLength()));
        _exit(written == folder.GetLength() ? 0 : 1);
    }
    close(answer[1]);
    std::string folder;
    char buffer[512];
    for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;)
        folder.append(buffer, size_t(n));
    close(answer[0]);
    int status = 0;
    waitpid(child, &status, 0);
    chmod(m_sandbox.Host("share").c_str(), 0755);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "could not become an ordinary user";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(folder, WinPathFromHost(own + "/applications"));
}

}  // namespace
