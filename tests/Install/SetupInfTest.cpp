#include <gtest/gtest.h>

#include "platform/win/Files.h"
#include "tests/Install/SetupAppFixture.h"

namespace {

class SetupInfTest : public ::testing::Test {
protected:
    void Read(const std::vector<SetupInfLine>& lines)
    {
        MakeMedium(m_sandbox, lines);
        m_app.m_sourceDirectory = "E:\\Setup\\";
        m_app.ResetErrorFile();
    }

    CSetupSandbox m_sandbox;
    CTestSetupApp m_app;
};

struct MissingCase {
    const char* section;
    const char* key;
    int code;
};

TEST_F(SetupInfTest, EachMissingKeyHasItsCodeAndStopsTheReading)
{
    const MissingCase cases[] = {
        {"MAIN", "LAN_EXTENSION", 1003}, {"MAIN", "PRODUCT", 1005}, {"MAIN", "SCREENWELCOME", 1012},
        {"MAIN", "SCREENTYPE", 1013}, {"MAIN", "SCREENRECAPITULATIF", 1016}, {"MAIN", "SCREENCOPY", 1017},
        {"MAIN", "SCREENPATCH", 1018}, {"MAIN", "SCREENEND", 1019}, {"MAIN", "DEFAULTTYPE", 1020},
        {"MAIN", "COPYDISK2", 29006}, {"MAIN", "SIZEDISK2", 29007}, {"MAIN", "COURSELAN", 29008},
        {"MAIN", "SELECTLANGUAGE", 1030}, {"MAIN", "CDNUMBER", 29001}, {"MAIN", "PATCHDXMEDIA", 1041},
        {"MAIN", "PATCHDIRECTX", 29002}, {"MAIN", "DIRECTXVERSIONMINI", 29009},
        {"MAIN", "DIRECTXREVISIONMINI", 29010}, {"MAIN", "DIRECTORY", 1050}, {"MAIN", "UNINSTALLKEY", 1051},
        {"MAIN", "REGISTRYKEY", 1052}, {"MAIN", "AUTOBOOTKEY", 1053}, {"MAIN", "USERSPACEMINI", 29003},
        {"MAIN", "USERSPACEDEFAULT", 29004}, {"MAIN", "USERSPACEMAXI", 29005}, {"LAN", "DEFAULT", 2001},
        {"DECOMP", "FILESET", 3016}, {"DELETE", "FILES", 3019}, {"DELETE", "PATHS", 3020},
        {"DELETE", "KEEPFILES", 3021}, {"DELETE", "KEEPPATHS", 3022},
    };
    for (const MissingCase& c : cases) {
        for (const char* value : {"\x01", ""}) {  // absent, and present but empty
            CTestSetupApp app;
            MakeMedium(m_sandbox, WithValue(DefaultSetupInf(), c.section, c.key, value));
            app.m_sourceDirectory = "E:\\Setup\\";
            app.ResetErrorFile();
            EXPECT_FALSE(app.ReadSetupInf()) << c.key;
            std::vector<std::string> expected = {"Error Code: " + std::to_string(c.code) + " - 0"};
            EXPECT_EQ(ErrorFileLines(), expected) << c.key;
        }
    }
}

TEST_F(SetupInfTest, AMissingKeyLeavesTheLaterFieldsUnread)
{
    Read(WithValue(DefaultSetupInf(), "MAIN", "COPYDISK2", "\x01"));
    EXPECT_FALSE(m_app.ReadSetupInf());
    EXPECT_EQ(m_app.m_productName, "Tovi English");
    EXPECT_EQ(m_app.m_discCopySize, 0);
    EXPECT_EQ(m_app.m_targetDirectory, "");
    EXPECT_EQ(m_app.m_defaultModuleCode, "");  // not even the LAN section
    EXPECT_TRUE(m_app.m_fileSet.empty());
}

TEST_F(SetupInfTest, ValuesAreConvertedAndKept)
{
    auto lines = WithValue(DefaultSetupInf(), "MAIN", "DIRECTORY", "C:\\Program Files\\Course");
    lines = WithValue(lines, "MAIN", "SIZEDISK2", "12abc");
    lines = WithValue(lines, "MAIN", "COPYDISK2", "yes");  // no number: off
    lines = WithValue(lines, "MAIN", "SCREENPATCH", "2");
    Read(lines);
    ASSERT_TRUE(m_app.ReadSetupInf());
    EXPECT_EQ(m_app.m_moduleExtension, ".lan");
    EXPECT_EQ(m_app.m_targetDirectory, "C:\\Program Files\\Course\\");
    EXPECT_EQ(m_app.m_targetDrive, "C:");
    EXPECT_EQ(m_app.m_targetFolderPart, "\\Program Files\\Course\\");
    EXPECT_EQ(m_app.m_discCopySize, 12);
    EXPECT_EQ(m_app.m_copyDisc, 0);
    EXPECT_EQ(m_app.m_screenPatch, 1);
    EXPECT_EQ(m_app.m_cdNumber, 1);
    EXPECT_EQ(m_app.m_courseLanguage, "UK");
    EXPECT_EQ(m_app.m_autobootTemplate, "$TARGETDIR$bin\\tovi");
    EXPECT_EQ(m_app.m_recordingSpaceMaxi, 100);
    EXPECT_EQ(m_app.m_deletePaths, "Records;Temp");
    EXPECT_EQ(m_app.m_keepPaths, "$TARGETDIR$Records");
    EXPECT_TRUE(ErrorFileLines().empty());
}

TEST_F(SetupInfTest, LanguageCodesOfTheLanSection)
{
    auto lines = WithValue(DefaultSetupInf(), "LAN", "DEFAULT", "ANGLAIS");
    lines = WithValue(lines, "LAN", "FRA", "ALLEMAND");
    Read(lines);
    m_app.m_userLanguage = 17;  // French
    ASSERT_TRUE(m_app.ReadSetupInf());
    EXPECT_EQ(m_app.m_defaultModuleCode, "ANG");
    EXPECT_EQ(m_app.m_mappedModuleCode, "ALL");

    CTestSetupApp other;
    other.m_sourceDirectory = "E:\\Setup\\";
    other.m_userLanguage = 23;  // Italian: no key of its own
    ASSERT_TRUE(other.ReadSetupInf());
    EXPECT_EQ(other.m_mappedModuleCode, "ITA");
}

struct FileSetCase {
    const char* value;
    const char* cd;
    std::vector<std::string> paths;
    std::vector<std::string> flags;  // "DVS" letters set
};

TEST_F(SetupInfTest, FileSetItemsAndTheirOptions)
{
    const FileSetCase cases[] = {
        {"Bin\\*.*?D|Data#\\*.*", "2", {"Bin\\*.*", "Data2\\*.*"}, {"D", ""}},
        {"Bin\\*.*?D|Data#\\*.*|", "2", {"Bin\\*.*", "Data2\\*.*"}, {"D", ""}},
        {"a#b#c", "1", {"a1b#c"}, {""}},
        {"Common?sv", "1", {"Common"}, {"VS"}},
        {"x?dd?s|y?", "1", {"x", "y"}, {"DS", ""}},
        {"||z", "1", {"", "", "z"}, {"", "", ""}},
    };
    for (const FileSetCase& c : cases) {
        CTestSetupApp app;
        auto lines = WithValue(DefaultSetupInf(), "DECOMP", "FILESET", c.value);
        MakeMedium(m_sandbox, WithValue(lines, "MAIN", "CDNUMBER", c.cd));
        app.m_sourceDirectory = "E:\\Setup\\";
        ASSERT_TRUE(app.ReadSetupInf()) << c.value;
        ASSERT_EQ(app.m_fileSet.size(), c.paths.size()) << c.value;
        for (size_t i = 0; i < c.paths.size(); ++i) {
            const FileSetItem& item = app.m_fileSet[i];
            EXPECT_EQ(item.path, c.paths[i].c_str()) << c.value;
            std::string flags = std::string(item.d ? "D" : "") + (item.v ? "V" : "") + (item.s ? "S" : "");
            EXPECT_EQ(flags, c.flags[i]) << c.value;
        }
    }
}

class LanguageChoiceTest : public SetupInfTest {
protected:
    void Start(const std::vector<SetupInfLine>& lines, const char* locale)
    {
        setenv("LANG", locale, 1);
        MakeMedium(m_sandbox, lines);
        m_app.ResetErrorFile();
    }
};

TEST_F(LanguageChoiceTest, TheUsersModuleWhenAskedFor)
{
    Start(DefaultSetupInf(), "fr_FR.UTF-8");
    ASSERT_TRUE(m_app.SelectLanguageModule());
    EXPECT_EQ(m_app.m_sourceDirectory, "E:\\Setup\\");
    EXPECT_EQ(m_app.m_userLanguage, 17);
    EXPECT_EQ(m_app.m_currentLanguage, 17);
    EXPECT_EQ(m_app.m_languageModule.GetLanguageIndex(), 17);
    EXPECT_EQ(m_app.GetString(29006), "Mo");
    EXPECT_EQ(m_app.m_availableLanguageCount, 2);
    EXPECT_TRUE(ErrorFileLines().empty());
}

TEST_F(LanguageChoiceTest, TheMappedThenTheDefaultModule)
{
    // American English: no AME module; the LAN section maps AME to ANG.
    Start(DefaultSetupInf(), "en_US.UTF-8");
    ASSERT_TRUE(m_app.SelectLanguageModule());
    EXPECT_EQ(m_app.m_currentLanguage, 14);
    EXPECT_EQ(m_app.GetString(29006), "MB");

    // German with neither a module nor a mapping: DEFAULT.
    CTestSetupApp german;
    setenv("LANG", "de_DE.UTF-8", 1);
    ASSERT_TRUE(german.SelectLanguageModule());
    EXPECT_EQ(german.m_userLanguage, 18);
    EXPECT_EQ(german.m_currentLanguage, 14);

    // And with its module ALL present, that one.
    WriteHostFile(m_sandbox.Host("e/Setup/Lan/ALL.lan"), MakeStringModule({{29006, u"MB"}}));
    CTestSetupApp withModule;
    ASSERT_TRUE(withModule.SelectLanguageModule());
    EXPECT_EQ(withModule.m_currentLanguage, 18);
    EXPECT_EQ(withModule.m_availableLanguageCount, 3);
}

TEST_F(LanguageChoiceTest, WithoutTheChoiceTheDefaultModuleIsLoaded)
{
    Start(WithValue(DefaultSetupInf(), "MAIN", "SELECTLANGUAGE", "0"), "fr_FR.UTF-8");
    ASSERT_TRUE(m_app.SelectLanguageModule());
    EXPECT_EQ(m_app.m_currentLanguage, 14);  // FRA exists, and ANG is loaded
    EXPECT_EQ(m_app.GetString(29006), "MB");
}

TEST_F(LanguageChoiceTest, AnyModuleFileCountsAsAvailable)
{
    Start(DefaultSetupInf(), "fr_FR.UTF-8");
    WriteHostFile(m_sandbox.Host("e/Setup/Lan/ZZZ.lan"), "x");
    WriteHostFile(m_sandbox.Host("e/Setup/Lan/LONGER.lan"), "x");  // not three letters
    ASSERT_TRUE(m_app.SelectLanguageModule());
    EXPECT_EQ(m_app.m_availableLanguageCount, 3);
    int unknown = 0;
    for (int i = 0; i < m_app.m_availableLanguages.GetSize(); ++i)
        unknown += m_app.m_availableLanguages[i] == 0;
    EXPECT_EQ(unknown, 1);
}

TEST_F(LanguageChoiceTest, NoModuleOrABrokenOne)
{
    Start(DefaultSetupInf(), "fr_FR.UTF-8");
    unlink(m_sandbox.Host("e/Setup/Lan/FRA.lan").c_str());
    unlink(m_sandbox.Host("e/Setup/Lan/ANG.lan").c_str());
    EXPECT_FALSE(m_app.SelectLanguageModule());
    EXPECT_EQ(ErrorFileLines(), std::vector<std::string>{"Error Code: 4001 - 0"});

    WriteHostFile(m_sandbox.Host("e/Setup/Lan/FRA.lan"), "damaged");
    CTestSetupApp broken;
    broken.ResetErrorFile();
    EXPECT_FALSE(broken.SelectLanguageModule());
    EXPECT_EQ(ErrorFileLines(), std::vector<std::string>{"Error Code: 4002 - 17"});
    EXPECT_EQ(broken.GetString(10503), "\xBF" "10503?");
}

TEST_F(LanguageChoiceTest, WithoutADescriptionAModuleStillGivesTheTexts)
{
    Start(DefaultSetupInf(), "fr_FR.UTF-8");
    unlink(m_sandbox.Host("e/Setup/Setup.Inf").c_str());
    EXPECT_FALSE(m_app.SelectLanguageModule());
    EXPECT_EQ(m_app.GetString(29006), "Mo");
    EXPECT_EQ(ErrorFileLines(), std::vector<std::string>{"Error Code: 1001 - 0"});

    // A user language without a module: the British one.
    setenv("LANG", "it_IT.UTF-8", 1);
    CTestSetupApp italian;
    italian.ResetErrorFile();
    EXPECT_FALSE(italian.SelectLanguageModule());
    EXPECT_EQ(italian.GetString(29006), "MB");

    unlink(m_sandbox.Host("e/Setup/Lan/ANG.lan").c_str());
    CTestSetupApp none;
    none.ResetErrorFile();
    EXPECT_FALSE(none.SelectLanguageModule());
    std::vector<std::string> expected = {"Error Code: 1001 - 0", "Error Code: 4001 - 0"};
    EXPECT_EQ(ErrorFileLines(), expected);

    WriteHostFile(m_sandbox.Host("e/Setup/Lan/ANG.lan"), "damaged");
    CTestSetupApp damaged;
    damaged.ResetErrorFile();
    EXPECT_FALSE(damaged.SelectLanguageModule());
    expected = {"Error Code: 1001 - 0", "Error Code: 4002 - -1"};
    EXPECT_EQ(ErrorFileLines(), expected);
}

TEST_F(SetupInfTest, PerLanguageValuesFallBackToDefault)
{
    Read(DefaultSetupInf());
    CIniFile ini;
    ASSERT_TRUE(ini.Load("E:\\Setup\\Setup.Inf"));
    m_app.m_currentLanguage = 17;
    CString value;
    EXPECT_TRUE(m_app.GetLanguageValue(ini, "TXTTOVI", value, 29201));
    EXPECT_EQ(value, "Tovi Anglais");
    EXPECT_TRUE(m_app.GetLanguageValue(ini, "GRP", value, 5001));
    EXPECT_EQ(value, "Morvane");
    m_app.m_currentLanguage = 14;
    EXPECT_TRUE(m_app.GetLanguageValue(ini, "TXTTOVI", value, 29201));
    EXPECT_EQ(value, "Tovi English");
    EXPECT_FALSE(m_app.GetLanguageValue(ini, "NOTHERE", value, 29201));
    EXPECT_EQ(ErrorFileLines(), std::vector<std::string>{"Error Code: 29201 - 0"});
}

TEST_F(SetupInfTest, CopyJobsAndTheRequiredSpace)
{
    Read(DefaultSetupInf());
    ASSERT_TRUE(m_app.ReadSetupInf());
    m_app.m_currentLanguage = 17;
    m_app.SetLanguageModulePath();
    EXPECT_EQ(m_app.m_languageModulePath, "Lan\\FRA.lan");
    m_app.PrepareTarget();
    EXPECT_EQ(m_app.m_installFolder, "C:\\Morvane\\Tovi_CD1\\");
    std::vector<std::string> destinations;
    for (int i = 0; i < m_app.m_copyList.GetCount(); ++i)
        destinations.push_back(m_app.m_copyList.GetAt(i).destination.str());
    std::sort(destinations.begin(), destinations.end());
    std::vector<std::string> expected = {
        "c:\\morvane\\tovi_cd1\\bin\\fra.lan",     "c:\\morvane\\tovi_cd1\\bin\\tovi",
        "c:\\morvane\\tovi_cd1\\bin\\tovi.ini",    "c:\\morvane\\tovi_cd1\\bin\\unsetup.exe",
        "c:\\morvane\\tovi_cd1\\common\\common_fr.ini", "c:\\morvane\\tovi_cd1\\notes.txt",
    };
    EXPECT_EQ(destinations, expected);
    ULONGLONG total = m_app.m_copyList.GetTotalSize();
    EXPECT_EQ(m_app.m_requiredSpace, UINT(total / 1024));
    m_app.m_copyDisc = 1;
    m_app.BuildCopyList();
    EXPECT_EQ(m_app.m_requiredSpace, UINT(total / 1024) + 2048);
}

TEST_F(SetupInfTest, ItemsLeavingTheSourceFolderAndSizesBelowNothingAreDropped)
{
    auto lines = WithValue(DefaultSetupInf(), "MAIN", "SIZEDISK2", "-5000");
    lines = WithValue(lines, "MAIN", "USERSPACEMINI", "-3");
    lines = WithValue(lines, "DECOMP", "FILESET",
                      "Tovi#\\*.*?D|Extra\\*.txt|..\\outside.txt|Tovi1\\..\\..\\outside.txt|/outside.txt");
    Read(lines);
    WriteHostFile(m_sandbox.Host("e/outside.txt"), "a file of the host");
    ASSERT_TRUE(m_app.ReadSetupInf());
    EXPECT_EQ(m_app.m_discCopySize, 0);
    EXPECT_EQ(m_app.m_recordingSpaceMini, 0);
    m_app.m_currentLanguage = 17;
    m_app.SetLanguageModulePath();
    m_app.m_copyDisc = 1;
    m_app.PrepareTarget();
    ASSERT_GT(m_app.m_copyList.GetCount(), 0);
    for (int i = 0; i < m_app.m_copyList.GetCount(); ++i)
        EXPECT_EQ(m_app.m_copyList.GetAt(i).source.Find("outside"), -1) << m_app.m_copyList.GetAt(i).source;
    EXPECT_EQ(m_app.m_requiredSpace, UINT(m_app.m_copyList.GetTotalSize() / 1024));
}

TEST_F(SetupInfTest, TheDiscCopyGoesUnderTheTargetFolder)
{
    Read(DefaultSetupInf());
    ASSERT_TRUE(m_app.ReadSetupInf());
    CFileCopyList list;
    list.AddTree("E:\\Setup\\", "UnSetup.exe", "C:\\x\\", FALSE);
    m_app.AddDiscCopyJob(list);  // off: the list is left as it is
    EXPECT_EQ(list.GetCount(), 1);
    m_app.m_copyDisc = 1;
    m_app.AddDiscCopyJob(list);
    std::vector<std::string> destinations;
    for (int i = 0; i < list.GetCount(); ++i)
        destinations.push_back(list.GetAt(i).destination.str());
    std::sort(destinations.begin(), destinations.end());
    std::vector<std::string> expected = {"c:\\morvane\\cd1standard\\changecd_standard.ini",
                                         "c:\\morvane\\cd1standard\\home\\bedroom.png"};
    EXPECT_EQ(destinations, expected);
}

}  // namespace
