#include "Install/InstallLog.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "Communs/Classes/FileHelpers.h"
#include "Communs/Classes/Registry.h"
#include "platform/mfc/File.h"
#include "platform/win/Files.h"
#include "platform/win/Path.h"
#include "tests/Install/SetupTestSupport.h"

namespace {

struct WildcardCase {
    const char* pattern;
    const char* name;
    bool match;
};

TEST(MatchWildcard, StarsQuestionMarksAndExactBytes)
{
    const WildcardCase cases[] = {
        {"*", "anything", true},
        {"*", "", false},              // an empty name matches nothing
        {"", "", false},
        {"abc", "abc", true},
        {"abc", "ABC", false},         // letter case counts
        {"*.txt", ".txt", true},       // the star stands for nothing too
        {"*.txt", "read.me.txt", true},
        {"*.txt", "read.txt.bak", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},          // "?" is exactly one character
        {"ab?", "ab", false},          // and the rest must still match after it
        {"a?", "ab", true},
        {"a**b", "axxb", true},        // a run of stars is one star
        {"a***b", "ab", true},
        {"*?", "x", true},             // "?" after a star: any one character
        {"*?", "xy", true},
        {"*?x", "x", false},
        {"*b*", "abc", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"pre*", "pre", true},
        {"pre*", "pr", false},
        {"*a", "banana", true},
        {"*an", "banana", false},
    };
    for (const WildcardCase& c : cases)
        EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

TEST(MatchFileName, NameAndExtensionOnlyFoldersAside)
{
    const WildcardCase cases[] = {
        {"*.*", "C:\\Course\\save.dat", true},
        {"*.*", "C:\\Course\\README", false},         // no extension: ".*" meets an empty name
        {"*.sav", "C:\\Other\\Folder\\game.sav", true},  // folders are not compared
        {"C:\\Keep\\*.sav", "D:\\game.sav", true},
        {"game.*", "C:\\game.sav", true},
        {"*.sav", "C:\\game.SAV", false},
        {"*", "C:\\Course\\Records\\", false},        // a folder's name part is empty
        {"Records", "C:\\Course\\Records", false},    // no extension on either side
    };
    for (const WildcardCase& c : cases)
        EXPECT_EQ(MatchFileName(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

std::string LengthPrefix(size_t length)
{
    std::string out;
    if (length < 255) {
        out += char(length);
    } else if (length < 0xFFFE) {
        out += '\xFF';
        out += char(length & 0xFF);
        out += char(length >> 8);
    } else {
        out += "\xFF\xFF\xFF";
        for (int i = 0; i < 4; ++i)
            out += char((length >> (8 * i)) & 0xFF);
    }
    return out;
}

std::string Dword(unsigned value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

std::string Str(const std::string& text)
{
    return LengthPrefix(text.size()) + text;
}

class InstallLogTest : public ::testing::Test {
protected:
    CString Win(const std::string& relative) { return WinPathFromHost(m_sandbox.Host(relative)).c_str(); }

    std::string Store(CInstallLog& log)
    {
        std::string host = m_sandbox.Host("e/UnSetup.aui");
        CFile file;
        EXPECT_TRUE(file.Open(WinPathFromHost(host).c_str(), CFile::modeCreate | CFile::modeWrite));
        {
            CArchive archive(&file, CArchive::store, 4096);
            log.Serialize(archive);
            archive.Close();
        }
        file.Close();
        return ReadHostFile(host);
    }

    CSetupSandbox m_sandbox;
};

TEST_F(InstallLogTest, StoresTheUninstallLogLayout)
{
    CInstallLog log;
    log.SetVersion(3);
    log.SetRecording(true);
    std::string p254 = "C:\\" + std::string(251, 'a');
    std::string p255 = "C:\\" + std::string(252, 'b');
    std::string pLong = "C:\\" + std::string(0xFFFE - 3, 'c');
    WriteHostFile(HostPathFromWin(p254), "0123456789");
    log.AddFile(p254.c_str());   // 10 bytes
    log.AddFile(p255.c_str());   // not there
    log.AddFile(pLong.c_str());  // not there either
    log.AddRegistryValue(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi", "Autoboot");
    log.AddRegistryKey(HKEY_CURRENT_USER, "Software\\Morvane");
    log.AddDirectory("C:\\Course\\");
    log.AddDeleteFolder("C:\\Course\\Records");
    log.AddProductKey(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi");
    log.AddProductKey(HKEY_LOCAL_MACHINE, "Software\\Morvane\\");
    log.AddKeepFile("C:\\Course\\*.sav");
    log.SetProductName("Tovi");

    std::string expected = Dword(3);
    expected += Dword(3);
    expected += Str(p254) + Dword(10) + std::string(4, '\0');
    expected += Str(p255) + Dword(0xFFFFFFFF) + std::string(4, '\0');
    expected += Str(pLong) + Dword(0xFFFFFFFF) + std::string(4, '\0');
    expected += Dword(1) + Str("Software\\Morvane\\Tovi") + Str("Autoboot") + Dword(0x80000002);
    expected += Dword(1) + Str("Software\\Morvane") + Dword(0x80000001);
    expected += std::string("\x01\x00", 2) + Str("C:\\Course\\");
    expected += std::string("\x00\x00", 2);
    expected += std::string("\x01\x00", 2) + Str("C:\\Course\\Records");
    expected += Dword(2) + Str("Software\\Morvane\\Tovi") + Dword(0x80000002) + Str("Software\\Morvane\\") +
                Dword(0x80000002);
    expected += std::string("\x01\x00", 2) + Str("C:\\Course\\*.sav");
    expected += std::string("\x00\x00", 2);
    expected += Str("Tovi");

    std::string stored = Store(log);
    EXPECT_TRUE(log.LastSerializationOk());
    ASSERT_EQ(stored.size(), expected.size());
    EXPECT_EQ(stored.substr(0, 4), std::string("\x03\x00\x00\x00", 4));
    EXPECT_TRUE(stored == expected);
    // The three length forms of strings.
    EXPECT_EQ(stored.substr(8, 1), "\xFE");
    EXPECT_EQ(stored.substr(8 + 1 + 254 + 8, 3), std::string("\xFF\xFF\x00", 3));
}

TEST_F(InstallLogTest, LongStringListsCountInThirtyTwoBits)
{
    CInstallLog log;
    log.SetVersion(0);
    log.SetRecording(true);
    for (int i = 0; i < 0xFFFF; ++i)
        log.AddDirectory("d");
    std::string stored = Store(log);
    // Version, no files, values or keys, then the folders: 0xFFFF and the count.
    std::string head = Dword(0) + Dword(0) + Dword(0) + Dword(0) + "\xFF\xFF" + Dword(0xFFFF);
    ASSERT_GE(stored.size(), head.size());
    EXPECT_TRUE(stored.substr(0, head.size()) == head);
    // Version 0 stores no product keys, keep lists nor name: two empty string lists end it.
    EXPECT_EQ(stored.size(), head.size() + 0xFFFF * 2 + 4);
}

TEST_F(InstallLogTest, LoadsWhatItStoredAndNotesDamage)
{
    CInstallLog log;
    log.SetVersion(3);
    log.SetRecording(true);
    log.AddFile("C:\\x.txt");
    log.AddRegistryValue(HKEY_LOCAL_MACHINE, "Software\\A", "V");
    log.AddProductKey(HKEY_LOCAL_MACHINE, "Software\\A");
    log.AddKeepFolder("C:\\Keep\\");
    log.SetProductName("P");
    std::string stored = Store(log);

    for (size_t cut : {stored.size(), stored.size() - 1, size_t(6)}) {
        WriteHostFile(m_sandbox.Host("e/in.aui"), stored.substr(0, cut));
        CFile file;
        ASSERT_TRUE(file.Open(Win("e/in.aui"), CFile::modeRead));
        CInstallLog loaded;
        CArchive archive(&file, CArchive::load);
        loaded.Serialize(archive);
        if (cut == stored.size()) {
            EXPECT_TRUE(loaded.LastSerializationOk());
            EXPECT_EQ(loaded.GetVersion(), 3u);
            ASSERT_EQ(loaded.GetFiles().GetCount(), 1);
            EXPECT_EQ(loaded.GetFiles().GetAt(0).m_path, "C:\\x.txt");
            EXPECT_EQ(loaded.GetRegistryValues().GetAt(0).m_valueName, "V");
            EXPECT_EQ(loaded.GetRegistryValues().GetAt(0).m_keyPath, "Software\\A");
            EXPECT_EQ(loaded.GetProductKeys().GetCount(), 1);
            EXPECT_EQ(loaded.GetKeepFolders()[0], "C:\\Keep\\");
            EXPECT_EQ(loaded.GetProductName(), "P");
        } else {
            EXPECT_FALSE(loaded.LastSerializationOk()) << cut;
        }
    }
}

TEST_F(InstallLogTest, NothingIsRecordedWhileRecordingIsOff)
{
    CInstallLog log;
    log.AddFile("C:\\a");
    log.AddDirectory("C:\\b\\");
    log.AddRegistryKey(HKEY_LOCAL_MACHINE, "k");
    log.SetProductName("kept anyway");
    EXPECT_EQ(log.GetFiles().GetCount(), 0);
    EXPECT_EQ(log.GetFolders().GetSize(), 0);
    EXPECT_EQ(log.GetRegistryKeys().GetCount(), 0);
    EXPECT_EQ(log.GetProductName(), "kept anyway");
}

TEST_F(InstallLogTest, CreateDirectoryPathRecordsEveryLevelItMakes)
{
    CInstallLog log;
    log.SetRecording(true);
    MakeHostFolder(m_sandbox.Host("c/Existing"));
    EXPECT_TRUE(log.CreateDirectoryPath("C:\\Existing\\Course\\Tovi_CD1\\bin"));
    ASSERT_EQ(log.GetFolders().GetSize(), 3);
    EXPECT_EQ(log.GetFolders()[0], "C:\\Existing\\Course\\");
    EXPECT_EQ(log.GetFolders()[1], "C:\\Existing\\Course\\Tovi_CD1\\");
    EXPECT_EQ(log.GetFolders()[2], "C:\\Existing\\Course\\Tovi_CD1\\bin\\");
    EXPECT_TRUE(HostFolderExists(m_sandbox.Host("c/Existing/Course/Tovi_CD1/bin")));
    EXPECT_TRUE(log.CreateDirectoryPath("C:\\Existing\\Course\\"));  // nothing new
    EXPECT_EQ(log.GetFolders().GetSize(), 3);

    EXPECT_FALSE(log.CreateDirectoryPath("\\single\\lead"));
    EXPECT_FALSE(log.CreateDirectoryPath("\\\\"));
    // A file in the way.
    WriteHostFile(m_sandbox.Host("c/file"), "x");
    EXPECT_FALSE(log.CreateDirectoryPath("C:\\file\\below"));
}

TEST_F(InstallLogTest, RollbackRemovesFilesAndFoldersNewestFirst)
{
    CInstallLog log;
    log.SetRecording(true);
    ASSERT_TRUE(log.CreateDirectoryPath("C:\\Course\\Tovi_CD1\\bin"));
    WriteHostFile(m_sandbox.Host("c/Course/Tovi_CD1/bin/tovi.ini"), "x");
    WriteHostFile(m_sandbox.Host("c/Course/Tovi_CD1/bin/a*"), "star");
    WriteHostFile(m_sandbox.Host("c/Course/Tovi_CD1/bin/ab"), "not mine");
    WriteHostFile(m_sandbox.Host("c/Course/Tovi_CD1/bin/ro.dat"), "read-only");
    chmod(m_sandbox.Host("c/Course/Tovi_CD1/bin/ro.dat").c_str(), 0444);
    log.AddFile("C:\\Course\\Tovi_CD1\\bin\\tovi.ini");
    log.AddFile("C:\\Course\\Tovi_CD1\\bin\\a*");
    log.AddFile("C:\\Course\\Tovi_CD1\\bin\\ro.dat");
    log.AddFile("C:\\Course\\Tovi_CD1\\bin\\gone.txt");  // vanished: nothing to do
    log.AddFile("C:\\Course\\Tovi_CD1\\bin\\tovi.ini");  // twice: undone once

    int flags = log.Rollback();
    // "ab" is no file of the installation: its folder stays, with it, and the folders
    // above, holding only a folder, fail to go.
    EXPECT_EQ(flags, ROLLBACK_FOLDER);
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("c/Course/Tovi_CD1/bin/ab")));
    EXPECT_FALSE(HostFileExists(m_sandbox.Host("c/Course/Tovi_CD1/bin/a*")));
    EXPECT_FALSE(HostFileExists(m_sandbox.Host("c/Course/Tovi_CD1/bin/ro.dat")));
    EXPECT_FALSE(HostFileExists(m_sandbox.Host("c/Course/Tovi_CD1/bin/tovi.ini")));
    EXPECT_TRUE(HostFolderExists(m_sandbox.Host("c/Course/Tovi_CD1/bin")));
    // The lists stay as they were.
    EXPECT_EQ(log.GetFiles().GetCount(), 5);

    unlink(m_sandbox.Host("c/Course/Tovi_CD1/bin/ab").c_str());
    EXPECT_EQ(log.Rollback(), 0);
    EXPECT_FALSE(HostFolderExists(m_sandbox.Host("c/Course")));
    EXPECT_TRUE(HostFolderExists(m_sandbox.Host("c")));
}

TEST_F(InstallLogTest, RollbackSparesKeptPatternsAndRunsTheDeleteLists)
{
    CInstallLog log;
    log.SetRecording(true);
    ASSERT_TRUE(log.CreateDirectoryPath("C:\\Course\\Records"));
    ASSERT_TRUE(log.CreateDirectoryPath("C:\\Course\\Only\\Deeper"));
    WriteHostFile(m_sandbox.Host("c/Course/game.sav"), "s");
    WriteHostFile(m_sandbox.Host("c/Course/notes.txt"), "n");
    WriteHostFile(m_sandbox.Host("c/Course/Records/take1.wav"), "w");
    WriteHostFile(m_sandbox.Host("c/Course/Records/take2.wav"), "w");
    chmod(m_sandbox.Host("c/Course/Records/take2.wav").c_str(), 0444);
    WriteHostFile(m_sandbox.Host("c/Course/log1.tmp"), "t");
    WriteHostFile(m_sandbox.Host("c/Course/log2.tmp"), "t");
    log.AddFile("C:\\Course\\game.sav");
    log.AddFile("C:\\Course\\notes.txt");
    log.AddKeepFile("C:\\Course\\*.sav");
    log.AddKeepFolder("*.*");  // folders end with "\": nothing matches them
    log.AddDeleteFile("C:\\Course\\*.tmp");
    log.AddDeleteFolder("C:\\Course\\Records");
    log.AddDeleteFolder("C:\\Course\\Missing");

    int flags = log.Rollback();
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("c/Course/game.sav")));
    EXPECT_FALSE(HostFileExists(m_sandbox.Host("c/Course/notes.txt")));
    EXPECT_FALSE(HostFileExists(m_sandbox.Host("c/Course/log1.tmp")));
    EXPECT_FALSE(HostFileExists(m_sandbox.Host("c/Course/log2.tmp")));
    // The folders come before the delete lists: "Records" still held its files then.
    EXPECT_FALSE(HostFolderExists(m_sandbox.Host("c/Course/Records")));
    EXPECT_FALSE(HostFolderExists(m_sandbox.Host("c/Course/Only")));
    // "Course" holds the kept game: left, and that counts as done.
    EXPECT_TRUE(HostFolderExists(m_sandbox.Host("c/Course")));
    EXPECT_EQ(flags, 0);
}

TEST_F(InstallLogTest, AFolderHoldingOnlyFoldersFailsToGo)
{
    CInstallLog log;
    log.SetRecording(true);
    log.AddDirectory("C:\\Parent\\");
    MakeHostFolder(m_sandbox.Host("c/Parent/Child"));
    EXPECT_EQ(log.Rollback(), ROLLBACK_FOLDER);
    EXPECT_TRUE(HostFolderExists(m_sandbox.Host("c/Parent/Child")));
}

void SetValue(HKEY root, const char* key, const char* name, const char* value)
{
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), DWORD(strlen(value) + 1)),
              ERROR_SUCCESS);
    RegCloseKey(handle);
}

bool KeyExists(HKEY root, const char* key)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

TEST_F(InstallLogTest, RollbackUndoesRegistryValuesAndEmptyKeys)
{
    SetValue(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi", "Autoboot", "C:\\x");
    SetValue(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Other", "Keep", "me");
    CInstallLog log;
    log.SetRecording(true);
    log.AddRegistryKey(HKEY_LOCAL_MACHINE, "Software\\Morvane");
    log.AddRegistryKey(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi");
    log.AddRegistryValue(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi", "Autoboot");
    log.AddProductKey(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi");
    log.AddProductKey(HKEY_LOCAL_MACHINE, "Software\\Morvane\\");

    // The value goes, then "Tovi" (now empty); "Morvane" still holds "Other" and stays
    // without a flag; the product keys are gone or not empty.
    int flags = log.Rollback();
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi"));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Other"));
    EXPECT_EQ(flags, ROLLBACK_KEYOPEN);  // the product key "Tovi" was gone already

    CInstallLog missing;
    missing.SetRecording(true);
    missing.AddRegistryValue(HKEY_LOCAL_MACHINE, "Software\\Nowhere", "V");
    missing.AddRegistryValue(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Other", "Absent");
    missing.AddRegistryKey(HKEY_LOCAL_MACHINE, "Software\\Nowhere");
    EXPECT_EQ(missing.Rollback(), ROLLBACK_VALUE | ROLLBACK_KEYOPEN);
}

TEST_F(InstallLogTest, RollbackPutsBackWhatItOverwrote)
{
    WriteHostFile(m_sandbox.Host("c/old.ini"), "earlier installation");
    chmod(m_sandbox.Host("c/old.ini").c_str(), 0444);
    SetValue(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi", "InstallDir", "C:\\Old\\bin\\");
    auto before = SnapshotRegistry(HKEY_LOCAL_MACHINE);

    CInstallLog log;
    log.SetRecording(true);
    log.KeepOldFile("C:\\old.ini");
    log.KeepOldFile("C:\\new.ini");  // nothing there: nothing kept
    EXPECT_EQ(log.GetKeptFileCount(), 1);
    chmod(m_sandbox.Host("c/old.ini").c_str(), 0644);
    WriteHostFile(m_sandbox.Host("c/old.ini"), "this installation");
    WriteHostFile(m_sandbox.Host("c/new.ini"), "new");
    log.AddFile("C:\\old.ini");
    log.AddFile("C:\\new.ini");
    log.KeepOldFile("C:\\new.ini");  // made by this installation: not kept
    EXPECT_EQ(log.GetKeptFileCount(), 1);
    log.KeepOldValue(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi", "InstallDir");
    log.KeepOldValue(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi", "Autoboot");  // none
    EXPECT_EQ(log.GetKeptValueCount(), 1);
    SetValue(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi", "InstallDir", "C:\\New\\bin\\");
    SetValue(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi", "Autoboot", "C:\\New\\bin\\tovi");
    log.AddRegistryValue(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi", "InstallDir");
    log.AddRegistryValue(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Tovi", "Autoboot");

    EXPECT_EQ(log.Rollback(), 0);
    EXPECT_EQ(ReadHostFile(m_sandbox.Host("c/old.ini")), "earlier installation");
    EXPECT_FALSE(HostFileExists(m_sandbox.Host("c/new.ini")));
    EXPECT_EQ(SnapshotRegistry(HKEY_LOCAL_MACHINE), before);
    EXPECT_EQ(log.GetKeptFileCount(), 0);
    EXPECT_EQ(SnapshotTree(m_sandbox.Host("tmp")).size(), 0u);  // the kept copies went too
}

TEST_F(InstallLogTest, AFinishedInstallationDropsWhatWasKept)
{
    WriteHostFile(m_sandbox.Host("c/old.ini"), "earlier");
    CInstallLog log;
    log.SetRecording(true);
    log.KeepOldFile("C:\\old.ini");
    WriteHostFile(m_sandbox.Host("c/old.ini"), "now");
    log.AddFile("C:\\old.ini");
    log.DropKeptItems();
    EXPECT_EQ(SnapshotTree(m_sandbox.Host("tmp")).size(), 0u);
    EXPECT_EQ(log.Rollback(), 0);
    EXPECT_FALSE(HostFileExists(m_sandbox.Host("c/old.ini")));
}

TEST_F(InstallLogTest, KeptCopiesLieInAPrivateFolderOnTheirVolumeThatGoesAtTheEnd)
{
    WriteHostFile(m_sandbox.Host("c/old.ini"), "earlier");
    const auto keptFolders = [&] {
        std::vector<std::string> found;
        for (const auto& [name, bytes] : SnapshotTree(m_sandbox.Host("c")))
            if (name.rfind("~SetupKept", 0) == 0 && name.find('/') == name.size() - 1)
                found.push_back(name);
        return found;
    };
    {
        CInstallLog log;
        log.SetRecording(true);
        log.KeepOldFile("C:\\old.ini");
        const auto folders = keptFolders();
        ASSERT_EQ(folders.size(), 1u);
        struct stat info;
        ASSERT_EQ(stat(m_sandbox.Host("c/" + folders[0]).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, mode_t(0700));
        // A name nobody can foresee, and nothing in the shared temporary folder.
        EXPECT_GT(folders[0].size(), std::string("~SetupKept/").size() + 8);
        EXPECT_EQ(SnapshotTree(m_sandbox.Host("tmp")).size(), 0u);
        log.DropKeptItems();
        EXPECT_TRUE(keptFolders().empty());
    }
    // A killed run leaves its folder; the next run's cleaning takes it, and only it.
    MakeHostFolder(m_sandbox.Host("c/~SetupKept0123456789ab"));
    WriteHostFile(m_sandbox.Host("c/~SetupKept0123456789ab/0"), "a copy of a killed run");
    MakeHostFolder(m_sandbox.Host("c/Morvane"));
    WriteHostFile(m_sandbox.Host("c/Morvane/keep.txt"), "kept");
    ASSERT_EQ(keptFolders().size(), 1u);
    CInstallLog::CleanLeftKeptFolders("C:\\Morvane\\");
    EXPECT_TRUE(keptFolders().empty());
    EXPECT_EQ(ReadHostFile(m_sandbox.Host("c/old.ini")), "earlier");
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("c/Morvane/keep.txt")));
}

TEST_F(InstallLogTest, AnEmptyLogChangesNothing)
{
    WriteHostFile(m_sandbox.Host("c/a"), "a");
    auto files = SnapshotTree(m_sandbox.Root());
    auto registry = SnapshotRegistry(HKEY_LOCAL_MACHINE);
    CInstallLog log;
    log.SetRecording(true);
    EXPECT_EQ(log.Rollback(), 0);
    EXPECT_EQ(SnapshotTree(m_sandbox.Root()), files);
    EXPECT_EQ(SnapshotRegistry(HKEY_LOCAL_MACHINE), registry);
}

}  // namespace
