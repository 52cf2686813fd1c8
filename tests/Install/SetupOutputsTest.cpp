#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Communs/Classes/IniFile.h"
#include "Communs/Classes/Registry.h"
#include "platform/win/Path.h"
#include "tests/Install/SetupAppFixture.h"

namespace {

CString ValueOf(HKEY root, const char* key, const char* name)
{
    CRegistry registry;
    CString text;
    if (registry.Open(root, key, KEY_READ))
        registry.QueryString(name, text);
    return text;
}

class SetupOutputsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeMedium(m_sandbox, DefaultSetupInf());
        ASSERT_TRUE(m_app.SelectLanguageModule());  // French, from the sandbox's locale
        m_app.ResetErrorFile();
    }

    // The installation folder with the file sets copied, as the worker leaves it.
    void Copy(const char* target = "C:\\Course\\")
    {
        m_app.m_targetDirectory = target;
        m_app.SetLanguageModulePath();
        m_app.PrepareTarget();
        m_app.m_copyList.SetLog(&m_app.m_installLog);
        m_app.m_systemTools.SetLog(&m_app.m_installLog);
        ASSERT_TRUE(m_app.m_copyList.CopyFiles(nullptr, 0));
    }

    CSetupSandbox m_sandbox;
    CTestSetupApp m_app;
};

TEST_F(SetupOutputsTest, TheProfileNamesTheContentAndTheChoices)
{
    Copy("C:\\Program Files\\Course\\");
    m_app.m_recordingSpace = 50;
    m_app.m_courseLanguage = "us";
    std::string host = m_sandbox.Host("c/program files/course/tovi_cd1/bin/tovi.ini");
    chmod(host.c_str(), 0444);
    ASSERT_TRUE(m_app.WriteProfile());
    CIniFile profile;
    ASSERT_TRUE(profile.Load("C:\\Program Files\\Course\\Tovi_CD1\\bin\\Tovi.ini"));
    EXPECT_EQ(profile.GetString("Main", "APPNAME"), "Tovi English");
    EXPECT_EQ(profile.GetString("Main", "StudentLang"), "FRA");
    EXPECT_EQ(profile.GetString("Main", "PathHD"), "C:\\Program Files\\Course\\Tovi_CD1");
    EXPECT_EQ(profile.GetString("Main", "PathMain"), "E:\\Cd1Standard");
    EXPECT_EQ(profile.GetString("Main", "PathLesson"), "E:\\Cd1Lesson");
    EXPECT_EQ(profile.GetString("Main", "Level"), "1");
    EXPECT_EQ(profile.GetString("Main", "StoringSize"), "50");
    EXPECT_EQ(profile.GetString("Speech", "Langage"), "1");
    // What the medium's profile said besides stays.
    EXPECT_EQ(profile.GetString("MAIN", "LOC"), "fr");
    EXPECT_NE(access(host.c_str(), W_OK), -1);
    EXPECT_TRUE(ErrorFileLines().empty());

    // With the disc copied, the main content lies under the target folder.
    m_app.m_copyDisc = 1;
    m_app.m_courseLanguage = "UK";
    ASSERT_TRUE(m_app.WriteProfile());
    ASSERT_TRUE(profile.Load("C:\\Program Files\\Course\\Tovi_CD1\\bin\\Tovi.ini"));
    EXPECT_EQ(profile.GetString("Main", "PathMain"), "C:\\Program Files\\Course\\Cd1Standard");
    EXPECT_EQ(profile.GetString("Speech", "Langage"), "0");
    // One line per key: the values were replaced, not added again.
    CStringList keys;
    profile.GetKeyNames("Main", keys);
    EXPECT_EQ(keys.GetCount(), 8);
}

TEST_F(SetupOutputsTest, AProfileMissingFromTheTargetFailsTheStep)
{
    m_app.m_installFolder = "C:\\Nowhere\\Tovi_CD1\\";
    EXPECT_FALSE(m_app.WriteProfile());
    EXPECT_EQ(ErrorFileLines(), std::vector<std::string>{"Error Code: 7101 - 0"});
}

TEST_F(SetupOutputsTest, TargetDirExpandsOnce)
{
    m_app.m_installFolder = "C:\\Course\\Tovi_CD1\\";
    EXPECT_EQ(m_app.ExpandTargetDir("$TARGETDIR$bin\\tovi.exe"), "C:\\Course\\Tovi_CD1\\bin\\tovi.exe");
    EXPECT_EQ(m_app.ExpandTargetDir("$TARGETDIR$a $TARGETDIR$b"), "C:\\Course\\Tovi_CD1\\a $TARGETDIR$b");
    EXPECT_EQ(m_app.ExpandTargetDir("plain"), "plain");
    EXPECT_EQ(PathWithoutBackslash("C:\\A\\"), "C:\\A");
    EXPECT_EQ(PathWithoutBackslash("C:\\A"), "C:\\A");
}

TEST_F(SetupOutputsTest, TheRegistryWriterRecordsKeysThenTheValue)
{
    CInstallLog log;
    log.SetRecording(true);
    m_app.m_systemTools.SetLog(&log);
    EXPECT_TRUE(m_app.m_systemTools.WriteRegistryString("Software\\Morvane\\X", "V", "1", HKEY_LOCAL_MACHINE,
                                                        KEY_READ | KEY_WRITE));
    ASSERT_EQ(log.GetRegistryKeys().GetCount(), 2);
    EXPECT_EQ(log.GetRegistryKeys().GetAt(0).m_keyPath, "Software\\Morvane");
    EXPECT_EQ(log.GetRegistryKeys().GetAt(1).m_keyPath, "Software\\Morvane\\X");
    EXPECT_EQ(log.GetRegistryKeys().GetAt(1).m_root, 0x80000002u);
    ASSERT_EQ(log.GetRegistryValues().GetCount(), 1);
    EXPECT_EQ(log.GetRegistryValues().GetAt(0).m_keyPath, "Software\\Morvane\\X");
    EXPECT_EQ(log.GetRegistryValues().GetAt(0).m_valueName, "V");
    // Existing keys are not recorded again; empty parts of the path are skipped.
    EXPECT_TRUE(m_app.m_systemTools.WriteRegistryString("\\Software\\\\Morvane\\X\\", "W", "2", HKEY_LOCAL_MACHINE,
                                                        KEY_READ | KEY_WRITE));
    EXPECT_EQ(log.GetRegistryKeys().GetCount(), 2);
    EXPECT_EQ(ValueOf(HKEY_LOCAL_MACHINE, "Software\\Morvane\\X", "W"), "2");

    // A first part that does not exist: nothing is made.
    auto before = SnapshotRegistry(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(m_app.m_systemTools.WriteRegistryString("Nothing\\Here", "V", "1", HKEY_LOCAL_MACHINE,
                                                         KEY_READ | KEY_WRITE));
    EXPECT_EQ(SnapshotRegistry(HKEY_LOCAL_MACHINE), before);
    EXPECT_EQ(log.GetRegistryKeys().GetCount(), 2);
    m_app.m_systemTools.SetLog(nullptr);
}

TEST_F(SetupOutputsTest, RegistrationWritesTheProductKeyAndTheUninstallEntry)
{
    m_app.m_installFolder = "C:\\Course\\Tovi_CD1\\";
    m_app.m_systemTools.SetLog(&m_app.m_installLog);
    auto before = SnapshotRegistry(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(m_app.RegisterUninstall());
    EXPECT_EQ(ValueOf(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi", "Autoboot"), "C:\\Course\\Tovi_CD1\\bin\\tovi");
    EXPECT_EQ(ValueOf(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi", "InstallDir"), "C:\\Course\\Tovi_CD1\\bin\\");
    const char* entry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tovi English CD1";
    EXPECT_EQ(ValueOf(HKEY_LOCAL_MACHINE, entry, "UninstallString"),
              "\"C:\\Course\\Tovi_CD1\\bin\\unsetup.exe\" -file \"C:\\Course\\Tovi_CD1\\bin\\unsetup.aui\"");
    EXPECT_EQ(ValueOf(HKEY_LOCAL_MACHINE, entry, "DisplayName"), "Tovi English");
    const CLoggedRegValueList& values = m_app.m_installLog.GetRegistryValues();
    ASSERT_EQ(values.GetCount(), 4);
    EXPECT_EQ(values.GetAt(0).m_valueName, "Autoboot");
    EXPECT_EQ(values.GetAt(3).m_valueName, "DisplayName");
    EXPECT_EQ(m_app.m_installLog.Rollback(), 0);
    EXPECT_EQ(SnapshotRegistry(HKEY_LOCAL_MACHINE), before);
}

TEST_F(SetupOutputsTest, RegistrationWithoutRightsFails)
{
    m_app.m_installFolder = "C:\\Course\\Tovi_CD1\\";
    // The machine store's folder, and the one above it, without write bits.
    MakeHostFolder(m_sandbox.Host("registry/machine"));
    chmod(m_sandbox.Host("registry/machine").c_str(), 0555);
    chmod(m_sandbox.Host("registry").c_str(), 0555);
    EXPECT_FALSE(m_app.RegisterUninstall());
    std::vector<std::string> expected = {"Error Code: 9001 - 0", "Error Code: 9002 - 0"};
    EXPECT_EQ(ErrorFileLines(), expected);
    chmod(m_sandbox.Host("registry").c_str(), 0755);
    chmod(m_sandbox.Host("registry/machine").c_str(), 0755);
}

TEST_F(SetupOutputsTest, ShortcutsAreMenuEntries)
{
    Copy();
    WriteHostFile(m_sandbox.Host("c/course/tovi_cd1/bin/tovi.png"), "picture");
    ASSERT_TRUE(m_app.CreateShortcuts());
    EXPECT_EQ(m_app.m_startMenuGroup, "Morvane");
    std::string menu = m_sandbox.Host("share/applications/Morvane/");
    std::string bin = m_sandbox.Host("c/course/tovi_cd1/bin");
    EXPECT_EQ(ReadHostFile(menu + "Tovi Anglais.desktop"),
              "[Desktop Entry]\nType=Application\nName=Tovi Anglais\nExec=\"" + bin + "/tovi\"\nPath=" + bin +
                  "\nIcon=" + bin + "/tovi.png\n");
    // The uninstaller's: its name in UTF-8, its argument quoted with the backslashes of a
    // Windows path escaped twice (inside quotes, then as a string value).
    EXPECT_EQ(ReadHostFile(menu + "D\xC3\xA9sinstaller Tovi.desktop"),
              "[Desktop Entry]\nType=Application\nName=D\xC3\xA9sinstaller Tovi\nExec=\"" + bin +
                  "/unsetup.exe\" \"-file\" \"C:\\\\\\\\Course\\\\\\\\Tovi_CD1\\\\\\\\bin\\\\\\\\unsetup.aui\"\nPath=" +
                  bin + "\n");
    // No desktop of all users here: that shortcut is not made.
    EXPECT_FALSE(HostFolderExists(m_sandbox.Host("home/Desktop")));
    // Recorded: the entries by the names they were saved under, and the folders made.
    const CLoggedFileList& files = m_app.m_installLog.GetFiles();
    ASSERT_GE(files.GetCount(), 2);
    EXPECT_EQ(files.GetAt(files.GetCount() - 1).m_path.Right(34), "\\Morvane\\D\xE9sinstaller Tovi.desktop");
    const CStringArray& folders = m_app.m_installLog.GetFolders();
    EXPECT_EQ(folders[folders.GetSize() - 1].Right(22), "\\applications\\Morvane\\");
    EXPECT_EQ(folders[folders.GetSize() - 2].Right(14), "\\applications\\");

    m_app.m_installLog.Rollback();
    EXPECT_FALSE(HostFolderExists(m_sandbox.Host("share/applications")));
}

TEST_F(SetupOutputsTest, ShortcutNamesComeFromTheLanguageOrDefault)
{
    Copy();
    m_app.m_currentLanguage = 14;  // no section ANG: everything from DEFAULT
    ASSERT_TRUE(m_app.CreateShortcuts());
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("share/applications/Morvane/Tovi English.desktop")));
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("share/applications/Morvane/Uninstall Tovi English.desktop")));

    // A name missing in both sections stops the step before any shortcut.
    auto lines = WithValue(DefaultSetupInf(), "DEFAULT", "TXTTOVI", "\x01");
    lines = WithValue(lines, "FRA", "TXTTOVI", "\x01");
    WriteHostFile(m_sandbox.Host("e/Setup/Setup.Inf"), SetupInfText(lines));
    m_app.m_currentLanguage = 17;
    m_app.ResetErrorFile();
    auto before = SnapshotTree(m_sandbox.Host("share"));
    EXPECT_FALSE(m_app.CreateShortcuts());
    EXPECT_EQ(ErrorFileLines(), std::vector<std::string>{"Error Code: 29201 - 0"});
    EXPECT_EQ(SnapshotTree(m_sandbox.Host("share")), before);

    unlink(m_sandbox.Host("e/Setup/Setup.Inf").c_str());
    m_app.ResetErrorFile();
    EXPECT_FALSE(m_app.CreateShortcuts());
    EXPECT_EQ(ErrorFileLines(), std::vector<std::string>{"Error Code: 1001 - 0"});
}

TEST_F(SetupOutputsTest, MenuNamesFromTheDescriptionStayInTheMenu)
{
    auto lines = WithValue(DefaultSetupInf(), "FRA", "GRP", "..\\..\\..\\autostart");
    lines = WithValue(lines, "FRA", "TXTTOVI", "../Tovi\\Anglais");
    lines = WithValue(lines, "FRA", "TXTUNINSTALL", "..\\..\\Retirer");
    WriteHostFile(m_sandbox.Host("e/Setup/Setup.Inf"), SetupInfText(lines));
    Copy();
    const auto before = SnapshotTree(m_sandbox.Root());
    ASSERT_TRUE(m_app.CreateShortcuts());
    // Everything new lies in the menu folder, under the names without their separators.
    for (const auto& [name, bytes] : SnapshotTree(m_sandbox.Root())) {
        if (!before.count(name)) {
            EXPECT_EQ(name.rfind("share/applications/", 0), 0u) << name;
        }
    }
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("share/applications/autostart/ToviAnglais.desktop")));
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("share/applications/autostart/Retirer.desktop")));
}

TEST_F(SetupOutputsTest, NoMenuFolderNoShortcut)
{
    Copy();
    // A folder flag the lookup does not know: no folder, and the shortcut is not made
    // in the root of the drive instead.
    m_app.m_systemTools.SetAllUsers(2);
    EXPECT_EQ(m_app.m_systemTools.GetProgramsFolder(), "\\");
    EXPECT_FALSE(m_app.CreateShortcuts());
    EXPECT_EQ(ErrorFileLines(), std::vector<std::string>{"Error Code: 6001 - 0"});
    EXPECT_FALSE(HostFolderExists("/Morvane"));
}

TEST_F(SetupOutputsTest, TheUsersMenuWithoutTheAllUsersFlag)
{
    Copy();
    m_app.m_systemTools.SetAllUsers(0);
    MakeHostFolder(m_sandbox.Host("home/Desktop"));
    ASSERT_TRUE(m_app.CreateShortcuts());
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("home/.local/share/applications/Morvane/Tovi Anglais.desktop")));
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("home/Desktop/Tovi Anglais.desktop")));
}

TEST_F(SetupOutputsTest, AnEarlierMenuEntryComesBack)
{
    Copy();
    MakeHostFolder(m_sandbox.Host("share/applications/Morvane"));
    WriteHostFile(m_sandbox.Host("share/applications/Morvane/Tovi Anglais.desktop"), "earlier entry");
    auto before = SnapshotTree(m_sandbox.Host("share"));
    ASSERT_TRUE(m_app.CreateShortcuts());
    EXPECT_NE(SnapshotTree(m_sandbox.Host("share")), before);
    m_app.m_installLog.Rollback();
    EXPECT_EQ(SnapshotTree(m_sandbox.Host("share")), before);
}

TEST_F(SetupOutputsTest, TheUninstallLogListsWhatToDeleteAndKeep)
{
    Copy();
    // Entries that leave the installation folder are dropped.
    m_app.m_deletePaths = "Records;..\\Shared;Temp,\\Windows,Save;Temp\\..\\..";
    m_app.m_deleteFiles = "bin\\*.log||;:bin\\*.tmp\t;..\\*.ini";
    m_app.m_keepPaths = "$TARGETDIR$Records";
    m_app.m_keepFiles = "*.sav";
    ASSERT_TRUE(m_app.WriteUninstallLog());
    const CInstallLog& log = m_app.m_installLog;
    ASSERT_EQ(log.GetDeleteFolders().GetSize(), 3);
    EXPECT_EQ(log.GetDeleteFolders()[0], "C:\\Course\\Tovi_CD1\\Records");
    EXPECT_EQ(log.GetDeleteFolders()[1], "C:\\Course\\Tovi_CD1\\Temp");
    EXPECT_EQ(log.GetDeleteFolders()[2], "C:\\Course\\Tovi_CD1\\Save");
    ASSERT_EQ(log.GetDeleteFiles().GetSize(), 2);
    EXPECT_EQ(log.GetDeleteFiles()[1], "C:\\Course\\Tovi_CD1\\bin\\*.tmp");
    ASSERT_EQ(log.GetKeepFolders().GetSize(), 1);
    EXPECT_EQ(log.GetKeepFolders()[0], "C:\\Course\\Tovi_CD1\\Records");
    EXPECT_EQ(log.GetKeepFiles()[0], "C:\\Course\\Tovi_CD1\\*.sav");
    EXPECT_EQ(log.GetProductName(), "Tovi English");
    std::string written = ReadHostFile(m_sandbox.Host("c/course/tovi_cd1/bin/UnSetup.aui"));
    ASSERT_GE(written.size(), 4u);
    EXPECT_EQ(written.substr(0, 4), std::string("\x03\x00\x00\x00", 4));
    EXPECT_EQ(written.substr(written.size() - 13), std::string("\x0C") + "Tovi English");
}

TEST_F(SetupOutputsTest, AnUninstallLogThatCannotBeWrittenFails)
{
    Copy();
    m_app.m_deletePaths = "Records";
    // A folder where the file should be: it cannot even be made.
    std::string path = m_sandbox.Host("c/course/tovi_cd1/bin/UnSetup.aui");
    MakeHostFolder(path);
    EXPECT_FALSE(m_app.WriteUninstallLog());
    EXPECT_EQ(m_app.m_installLog.GetDeleteFolders().GetSize(), 0);  // they take no part in the rollback
    EXPECT_TRUE(HostFolderExists(path));
    rmdir(path.c_str());

    // Every write fails: the device is full. What was written of it goes.
    ASSERT_EQ(symlink("/dev/full", path.c_str()), 0);
    m_app.m_installLog.SetRecording(false);  // nothing of the earlier file to keep: it is a device
    EXPECT_FALSE(m_app.WriteUninstallLog());
    struct stat info;
    EXPECT_NE(lstat(path.c_str(), &info), 0);
}

}  // namespace
