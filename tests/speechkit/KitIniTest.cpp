// The kit's ini file and the Windows-form paths it names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "KitLoader.h"
#include "speechkit/KitIni.h"

using namespace speechkit;

TEST(KitIni, ValuesAreFoundWithoutRegardToCase)
{
    const std::string text =
        "; the kit's databases\r\n[Other]\r\nNbrOfDatabases=9\r\n[ databases ]\r\n"
        "  nbrofdatabases = 2 \r\nDBDir1Name=\"ASR1600 - Office\"\r\nDBDir1=C:\\Kit\\Mic\r\n";
    std::string v;
    ASSERT_TRUE(IniValue(text, "Databases", "NbrOfDatabases", v));
    EXPECT_EQ(v, "2");
    ASSERT_TRUE(IniValue(text, "DATABASES", "dbdir1name", v));
    EXPECT_EQ(v, "ASR1600 - Office");
    ASSERT_TRUE(IniValue(text, "Databases", "DBDir1", v));
    EXPECT_EQ(v, "C:\\Kit\\Mic");
    EXPECT_FALSE(IniValue(text, "Databases", "DBDir2", v));
    EXPECT_FALSE(IniValue(text, "Missing", "NbrOfDatabases", v));
}

TEST(KitIni, WindowsPathsMatchFoldersOnDiskWithoutRegardToCase)
{
    CKitLoader folder;  // only for its private folder
    const std::string root = folder.Root();
    ASSERT_EQ(mkdir((root + "/Kit").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root + "/Kit/Mic1600").c_str(), 0755), 0);
    EXPECT_EQ(HostPathFromWindows(CKitLoader::Windows(root) + "\\KIT\\mic1600"), root + "/Kit/Mic1600");
    // A part that does not exist yet stays as written.
    EXPECT_EQ(HostPathFromWindows(CKitLoader::Windows(root) + "\\kit\\New\\x.db"), root + "/Kit/New/x.db");
    EXPECT_EQ(HostPathFromWindows(root + "//Kit/"), root + "/Kit");

    setenv("TOVI_DRIVES", ("Q=" + root + ";R=/nowhere").c_str(), 1);
    EXPECT_EQ(HostPathFromWindows("q:\\kit\\MIC1600"), root + "/Kit/Mic1600");
    unsetenv("TOVI_DRIVES");
}

TEST(KitIni, EachLibraryNameHasItsIniFile)
{
    CKitLoader folder;
    const std::string d = folder.Root();
    EXPECT_EQ(KitIniPath(d + "/asr32313.so"), d + "/Asr1600/asrapi.ini");
    EXPECT_EQ(KitIniPath(d + "/Asr1602/asr3234.so"), d + "/Asr1602/LhAsrBin/asrapi.ini");
    EXPECT_EQ(KitIniPath(d + "/asrapi.so"), d + "/asrapi.ini");
    ASSERT_EQ(mkdir((d + "/Asr1500").c_str(), 0755), 0);
    CKitLoader::WriteFile(d + "/Asr1500/asrapi.ini", "");
    EXPECT_EQ(KitIniPath(d + "/asrapi.so"), d + "/Asr1500/asrapi.ini");
}

TEST(KitIni, DatabaseFolderComesFromTheNamedEntry)
{
    CKitLoader folder;
    const std::string ini = folder.Root() + "/kit.ini";
    CKitLoader::WriteFile(ini, "[Databases]\nNbrOfDatabases=2\nDBDir1Name=First\nDBDir1=/a/b\n"
                               "DBDir2Name=ASR1600 - Office\nDBDir2=\\srv\\office\n");
    EXPECT_EQ(DatabaseFolder(ini, "ASR1600 - Office"), "/srv/office");
    EXPECT_EQ(DatabaseFolder(ini, "First"), "/a/b");
    EXPECT_EQ(DatabaseFolder(ini, "Third"), "");
    CKitLoader::WriteFile(ini, "[Databases]\nNbrOfDatabases=1\nDBDir2Name=ASR1600 - Office\nDBDir2=/x\n");
    EXPECT_EQ(DatabaseFolder(ini, "ASR1600 - Office"), "");  // beyond the count
    EXPECT_EQ(DatabaseFolder(folder.Root() + "/missing.ini", "First"), "");
}
