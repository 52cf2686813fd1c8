#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <dirent.h>
#include <sys/stat.h>

#include "platform/win/Kernel.h"
#include "platform/win/Profile.h"
#include "TempFolder.h"

namespace {

const char* const kIniLines[] = {
    "; a comment before any section",
    "[Main]",
    "PathMain = C:\\Course\\Cd1Standard  ",
    "Level=2",
    "Quoted = \"  spaced value  \"",
    "Single='x'",
    "Mismatch=\"abc'",
    "Q15=\"15\"",
    "Empty=",
    "NoEquals",
    "level=9",
    "Neg = -42",
    "Plus=+7",
    "Blank=   12abc",
    "Word=abc",
    "Big=4294967297",
    ";Hidden=1",
    "  ; indented comment",
    "",
    "[main]",
    "Extra=second section of the same name",
    "",
    "[SOUND]",
    "PLAYER=directsound",
};

std::string IniText(const char* lineEnd)
{
    std::string text;
    for (const char* line : kIniLines)
        text += std::string(line) + lineEnd;
    return text;
}

class Profile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root.Write("tovi.ini", IniText("\r\n"));
        m_path = m_root.Win("tovi.ini");
    }
    std::string Read(const char* section, const char* key, const char* fallback, DWORD size = 256)
    {
        std::string buffer(size, '#');
        DWORD n = GetPrivateProfileStringA(section, key, fallback, buffer.data(), size, m_path.c_str());
        EXPECT_EQ(buffer[n], '\0');
        return buffer.substr(0, n);
    }

    CTempFolder m_root;
    std::string m_path;
};

struct StringCase {
    const char* section;
    const char* key;
    const char* fallback;
    const char* expected;
};

const StringCase kStrings[] = {
    {"MAIN", "pathmain", "", "C:\\Course\\Cd1Standard"},   // names without case, value trimmed
    {"main", "Quoted", "", "  spaced value  "},           // one pair of quotes goes, blanks inside stay
    {"Main", "Single", "", "x"},                          // single quotes too
    {"Main", "Mismatch", "", "\"abc'"},                   // not a pair: kept
    {"Main", "Empty", "dflt", ""},                        // present and empty is not absent
    {"Main", "NoEquals", "dflt", "dflt"},                 // a line without '=' has no value
    {"Main", "LEVEL", "", "2"},                           // the first match wins
    {"Main", "Hidden", "dflt", "dflt"},                   // commented out
    {"Main", "Extra", "dflt", "dflt"},                    // only the first section of a name counts
    {"sound", "Player", "", "directsound"},
    {"Missing", "Key", "def  ", "def"},                   // the default loses its trailing blanks
    {"Main", "Missing", nullptr, ""},
    {" Main ", " Level ", "", "2"},                       // names given with blanks
};

struct IntCase {
    const char* key;
    INT fallback;
    INT expected;
};

const IntCase kInts[] = {
    {"Level", 0, 2},   {"Neg", 0, -42},   {"Plus", 0, 7},       {"Blank", 0, 12},  // digits up to the first other
    {"Word", 5, 0},                                                              // not a number: 0
    {"Empty", 5, 5},   {"Missing", 5, 5}, {"Missing", -1, -1},                   // empty or absent: the default
    {"Q15", 0, 15},                                                              // quotes removed first
    {"Quoted", 3, 0},  {"Big", 0, 1},                                            // 32-bit wrap-around
    {"Mismatch", 3, 0},
};

}  // namespace

TEST_F(Profile, StringsFollowWindowsRules)
{
    for (const StringCase& c : kStrings)
        EXPECT_EQ(Read(c.section, c.key, c.fallback), c.expected) << c.section << "/" << c.key;
}

TEST_F(Profile, IntegersTakeBlanksSignAndDigits)
{
    for (const IntCase& c : kInts)
        EXPECT_EQ(INT(GetPrivateProfileIntA("Main", c.key, c.fallback, m_path.c_str())), c.expected) << c.key;
}

TEST_F(Profile, ValuesAreCutAtSizeMinusOne)
{
    // "C:\Course\Cd1Standard" has 21 characters.
    struct Cut {
        DWORD size;
        const char* expected;
    };
    const Cut cuts[] = {{5, "C:\\C"}, {1, ""}, {21, "C:\\Course\\Cd1Standar"}, {22, "C:\\Course\\Cd1Standard"}};
    for (const Cut& c : cuts) {
        std::string value = Read("Main", "PathMain", "", c.size);
        EXPECT_EQ(value, c.expected) << c.size;
        EXPECT_EQ(value.size(), std::min<size_t>(c.size - 1, 21));
    }
    char untouched = '#';
    EXPECT_EQ(GetPrivateProfileStringA("Main", "PathMain", "", &untouched, 0, m_path.c_str()), 0u);
    EXPECT_EQ(untouched, '#');
}

TEST_F(Profile, SectionNamesListAndItsTruncation)
{
    char buffer[64];
    memset(buffer, '#', sizeof buffer);
    DWORD n = GetPrivateProfileSectionNamesA(buffer, sizeof buffer, m_path.c_str());
    EXPECT_EQ(n, 11u);
    EXPECT_EQ(memcmp(buffer, "Main\0SOUND\0\0", 12), 0);
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "dflt", buffer, sizeof buffer, m_path.c_str()), 11u);

    // Exactly large enough: the whole list and its final zero.
    memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buffer, 12, m_path.c_str()), 11u);
    EXPECT_EQ(memcmp(buffer, "Main\0SOUND\0\0", 12), 0);
    // Too small: the last name is cut, two zeros follow, the count is size - 2.
    memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buffer, 8, m_path.c_str()), 6u);
    EXPECT_EQ(memcmp(buffer, "Main\0S\0\0", 8), 0);
    EXPECT_EQ(buffer[8], '#');
    memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buffer, 11, m_path.c_str()), 9u);
    EXPECT_EQ(memcmp(buffer, "Main\0SOUN\0\0", 11), 0);
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buffer, 2, m_path.c_str()), 0u);
    EXPECT_EQ(memcmp(buffer, "\0\0", 2), 0);
}

TEST_F(Profile, KeyNamesAndSectionLines)
{
    char buffer[512];
    DWORD n = GetPrivateProfileStringA("MAIN", nullptr, "", buffer, sizeof buffer, m_path.c_str());
    static const char kNames[] =
        "PathMain\0Level\0Quoted\0Single\0Mismatch\0Q15\0Empty\0NoEquals\0Neg\0Plus\0Blank\0Word\0Big\0";
    std::string expected(kNames, sizeof kNames - 1);
    EXPECT_EQ(std::string(buffer, n), expected);
    EXPECT_EQ(buffer[n], '\0');
    n = GetPrivateProfileStringA("Main", nullptr, "", buffer, 10, m_path.c_str());
    EXPECT_EQ(n, 8u);
    EXPECT_EQ(memcmp(buffer, "PathMain\0\0", 10), 0);

    n = GetPrivateProfileSectionA("sound", buffer, sizeof buffer, m_path.c_str());
    EXPECT_EQ(std::string(buffer, n + 1), std::string("PLAYER=directsound\0\0", 20));
    EXPECT_EQ(GetPrivateProfileSectionA("none", buffer, sizeof buffer, m_path.c_str()), 0u);
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(Profile, LfOnlyFilesReadTheSame)
{
    m_root.Write("tovi.ini", IniText("\n"));
    for (const StringCase& c : kStrings)
        EXPECT_EQ(Read(c.section, c.key, c.fallback), c.expected) << c.section << "/" << c.key;
}

TEST_F(Profile, MissingFileGivesTheDefault)
{
    m_path = m_root.Win("none.ini");
    EXPECT_EQ(Read("Main", "Level", "dflt"), "dflt");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetPrivateProfileIntA("Main", "Level", 65535, m_path.c_str()), 65535u);
}

TEST_F(Profile, WritingAKeyKeepsTheRestOfTheFile)
{
    std::string before = m_root.Read("tovi.ini");
    chmod(m_root.Host("tovi.ini").c_str(), 0640);
    ASSERT_TRUE(WritePrivateProfileStringA("sound", "player", "wave", m_path.c_str()));
    std::string expected = before;
    std::string old = "PLAYER=directsound\r\n";
    expected.replace(expected.find(old), old.size(), "PLAYER=wave\r\n");  // the key keeps its spelling
    EXPECT_EQ(m_root.Read("tovi.ini"), expected);
    EXPECT_EQ(Read("SOUND", "PLAYER", ""), "wave");

    struct stat info;
    stat(m_root.Host("tovi.ini").c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, mode_t(0640));
    // The replacement left no temporary file behind.
    DIR* dir = opendir(m_root.Path().c_str());
    int entries = 0;
    while (struct dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.' || strlen(entry->d_name) > 2)
            ++entries;
    closedir(dir);
    EXPECT_EQ(entries, 1);
}

TEST_F(Profile, NewKeysAndSectionsGoWhereWindowsPutsThem)
{
    ASSERT_TRUE(WritePrivateProfileStringA("MAIN", "Temp", "C:\\Temp", m_path.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Speech", "Langage", "1", m_path.c_str()));
    std::string expected = IniText("\r\n");
    // After the last line of the first [Main] that is not blank.
    std::string anchor = "  ; indented comment\r\n";
    expected.insert(expected.find(anchor) + anchor.size(), "Temp=C:\\Temp\r\n");
    expected += "[Speech]\r\nLangage=1\r\n";
    EXPECT_EQ(m_root.Read("tovi.ini"), expected);
    EXPECT_EQ(Read("main", "temp", ""), "C:\\Temp");
}

TEST_F(Profile, NullValueDeletesTheKeyAndNullKeyTheSection)
{
    ASSERT_TRUE(WritePrivateProfileStringA("Main", "LEVEL", nullptr, m_path.c_str()));
    EXPECT_EQ(Read("Main", "Level", "none"), "none");  // both spellings went
    ASSERT_TRUE(WritePrivateProfileStringA("main", nullptr, nullptr, m_path.c_str()));
    EXPECT_EQ(Read("Main", "PathMain", "none"), "none");
    EXPECT_EQ(Read("Main", "Extra", "none"), "none");
    std::string text = m_root.Read("tovi.ini");
    EXPECT_EQ(text, "; a comment before any section\r\n[SOUND]\r\nPLAYER=directsound\r\n");
    // Deleting what is not there changes nothing and succeeds.
    EXPECT_TRUE(WritePrivateProfileStringA("Nothing", "x", nullptr, m_path.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("Nothing", nullptr, nullptr, m_root.Win("absent.ini").c_str()));
    EXPECT_EQ(m_root.Read("absent.ini"), "");
}

TEST_F(Profile, WritingCreatesAFileAndAppendsAfterAnUnfinishedLine)
{
    std::string fresh = m_root.Win("new.ini");
    ASSERT_TRUE(WritePrivateProfileStringA("A", "k", "v", fresh.c_str()));
    EXPECT_EQ(m_root.Read("new.ini"), "[A]\r\nk=v\r\n");
    m_root.Write("open.ini", "[A]\r\nk=v");
    ASSERT_TRUE(WritePrivateProfileStringA("A", "j", "w", m_root.Win("open.ini").c_str()));
    EXPECT_EQ(m_root.Read("open.ini"), "[A]\r\nk=v\r\nj=w\r\n");
    // A last line ended by a lone CR is still a line of its own.
    m_root.Write("cr.ini", "[A]\r\nk=v\r");
    ASSERT_TRUE(WritePrivateProfileStringA("A", "j", "w", m_root.Win("cr.ini").c_str()));
    EXPECT_EQ(m_root.Read("cr.ini"), "[A]\r\nk=v\r\r\nj=w\r\n");
    char value[8];
    GetPrivateProfileStringA("A", "j", "", value, sizeof value, m_root.Win("cr.ini").c_str());
    EXPECT_STREQ(value, "w");
    EXPECT_FALSE(WritePrivateProfileStringA("A", "k", "v", m_root.Win("nofolder\\x.ini").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

TEST_F(Profile, WritesThatWouldCorruptTheFileAreRefused)
{
    std::string before = m_root.Read("tovi.ini");
    EXPECT_FALSE(WritePrivateProfileStringA("Main", "Name", "Ann\r\n[Main]", m_path.c_str()));
    EXPECT_FALSE(WritePrivateProfileStringA("Main", "a=b", "v", m_path.c_str()));
    EXPECT_FALSE(WritePrivateProfileStringA("Ma]in", "a", "v", m_path.c_str()));
    EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "a", "v", m_path.c_str()));
    EXPECT_EQ(m_root.Read("tovi.ini"), before);
}

TEST_F(Profile, ReadOnlyFileIsNotWritten)
{
    std::string before = m_root.Read("tovi.ini");
    chmod(m_root.Host("tovi.ini").c_str(), 0444);
    EXPECT_FALSE(WritePrivateProfileStringA("Main", "Level", "3", m_path.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(m_root.Read("tovi.ini"), before);
}

TEST_F(Profile, ChangesMadeBehindItsBackAreSeen)
{
    EXPECT_EQ(Read("Main", "Level", ""), "2");
    m_root.Write("tovi.ini", "[Main]\r\nLevel=3\r\n");
    EXPECT_EQ(Read("Main", "Level", ""), "3");
}

TEST(ProfileFolder, BareNamesLiveInTheWindowsFolder)
{
    CTempFolder root;
    setenv("XDG_CONFIG_HOME", root.Path().c_str(), 1);
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", "bare.ini"));
    EXPECT_EQ(root.Read("tovi/windows/bare.ini"), "[S]\r\nk=v\r\n");
    char buffer[8];
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", buffer, sizeof buffer, "BARE.INI"), 1u);
    unsetenv("XDG_CONFIG_HOME");
}
