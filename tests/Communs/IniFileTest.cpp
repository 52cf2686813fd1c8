#include "Communs/Classes/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/mfc/File.h"
#include "tests/Communs/TempFolder.h"

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // Loads 'text' through a file of the temporary folder.
    void LoadText(CIniFile& ini, const std::string& text)
    {
        m_folder.Write("in.ini", text);
        ASSERT_TRUE(ini.Load(m_folder.Win("in.ini").c_str()));
    }
    std::string Saved(CIniFile& ini)
    {
        EXPECT_TRUE(ini.Save(m_folder.Win("out.ini").c_str()));
        return m_folder.Read("out.ini");
    }
    std::string SavedValues(CIniFile& ini)
    {
        EXPECT_TRUE(ini.SaveValues(m_folder.Win("values.ini").c_str()));
        return m_folder.Read("values.ini");
    }
    static std::vector<std::string> Names(const CStringList& list)
    {
        std::vector<std::string> names;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            names.push_back(list.GetNext(pos).GetString());
        return names;
    }

    TempFolder m_folder;
};

TEST_F(IniFileTest, LoadTrimsLinesAndKeepsBlankLinesAsOneBlank)
{
    CIniFile ini;
    LoadText(ini, "[A]\r\n\r\nK = 1\r\nk2=v \r\n");
    EXPECT_EQ(Saved(ini), "[A]\r\n \r\nK = 1\r\nk2=v\r\n");
}

TEST_F(IniFileTest, LookupIgnoresCaseButNeedsEqualsRightAfterKey)
{
    CIniFile ini;
    LoadText(ini, "[A]\r\n\r\nK = 1\r\nk2=v \r\n");
    EXPECT_EQ(ini.GetString("a", "K2"), "v");
    EXPECT_EQ(ini.GetString("A", "K"), "");
    EXPECT_EQ(ini.GetString("A", "K "), "1");
    EXPECT_EQ(ini.GetString("missing", "k2"), "");
}

TEST_F(IniFileTest, FindKeyWrapsInsideTheSectionOnly)
{
    CIniFile ini;
    LoadText(ini, "top=0\r\n[S]\r\na=1\r\nb=2\r\nc=3\r\n[T]\r\nd=4\r\n");
    ASSERT_TRUE(ini.FindSection("s"));
    EXPECT_EQ(ini.FindKey("a"), "1");
    EXPECT_EQ(ini.FindKey("b"), "2");
    EXPECT_EQ(ini.FindKey("c"), "3");
    EXPECT_EQ(ini.FindKey("A"), "1");  // through the header again
    EXPECT_EQ(ini.FindKey("d"), "");   // the next section is not reached
    EXPECT_EQ(ini.FindKey("top"), "");  // nor the lines before the first header
    EXPECT_EQ(ini.FindKey("c"), "3");
}

TEST_F(IniFileTest, HeaderWithTextAfterBracketIsFound)
{
    CIniFile ini;
    LoadText(ini, "[Main] ; settings\r\nx=1\r\n");
    EXPECT_EQ(ini.GetString("MAIN", "x"), "1");
}

TEST_F(IniFileTest, EmptyValueAndAbsentKeyDifferOnlyWithANotFoundText)
{
    CIniFile ini;
    LoadText(ini, "[L]\r\nL1=first\r\nL2=\r\n");
    EXPECT_EQ(ini.GetString("L", "L3"), "");
    ini.SetEmptyValue("!_!INI_ERROR!_!");
    ASSERT_TRUE(ini.FindSection("L"));
    EXPECT_EQ(ini.FindKey("L1"), "first");
    EXPECT_EQ(ini.FindKey("L2"), "");
    EXPECT_EQ(ini.FindKey("L3"), "!_!INI_ERROR!_!");
    EXPECT_EQ(ini.GetString("none", "L1"), "!_!INI_ERROR!_!");
}

TEST_F(IniFileTest, ConversionsOfValues)
{
    CIniFile ini;
    LoadText(ini,
             "[V]\r\nn= 42abc\r\nneg=-7\r\nword=x\r\nbig=99999999999\r\nf=2.5\r\n"
             "t1=TRUE\r\nt2=True\r\nt3=1\r\nt4=true\r\n");
    struct LongCase {
        const char* key;
        long expected;
    };
    const LongCase longs[] = {{"n", 42}, {"neg", -7}, {"word", 0}, {"missing", 0}, {"big", 2147483647}};
    for (const auto& c : longs)
        EXPECT_EQ(ini.GetLong("V", c.key), c.expected) << c.key;
    EXPECT_EQ(ini.GetFloat("V", "f"), 2.5f);
    EXPECT_EQ(ini.GetFloat("V", "missing"), 0.0f);
    ASSERT_TRUE(ini.FindSection("V"));
    EXPECT_EQ(ini.GetLong("neg"), -7);
    EXPECT_TRUE(ini.GetBool("t1"));
    EXPECT_FALSE(ini.GetBool("t2"));
    EXPECT_FALSE(ini.GetBool("t3"));
    EXPECT_FALSE(ini.GetBool("V", "t4"));
    EXPECT_TRUE(ini.GetBool("V", "t1"));
}

TEST_F(IniFileTest, SetValueOfNewKeyGoesBeforeTheNextHeader)
{
    CIniFile ini;
    LoadText(ini, "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(ini.FindSection("A"));
    EXPECT_TRUE(ini.SetValue("k", "v"));
    EXPECT_EQ(Saved(ini), "[A]\r\nx=1\r\n \r\nk=v\r\n[B]\r\ny=2\r\n");
}

TEST_F(IniFileTest, SetValueReplacesTheKeyLineWithTheKeyAsPassed)
{
    CIniFile ini;
    LoadText(ini, "[A]\r\nx=1\r\ny=2\r\n");
    EXPECT_TRUE(ini.SetString("a", "X", "5"));
    EXPECT_EQ(Saved(ini), "[A]\r\nX=5\r\ny=2\r\n");
}

TEST_F(IniFileTest, SetValueReplacesAKeyWhoseValueIsEmpty)
{
    CIniFile ini;
    LoadText(ini, "[A]\r\nk=\r\nz=1\r\n");
    ASSERT_TRUE(ini.FindSection("A"));
    EXPECT_TRUE(ini.SetValue("k", "7"));
    EXPECT_EQ(Saved(ini), "[A]\r\nk=7\r\nz=1\r\n");
    EXPECT_EQ(ini.GetString("A", "k"), "7");
}

TEST_F(IniFileTest, SetValueWithoutCurrentSectionIsRefused)
{
    CIniFile empty;
    EXPECT_FALSE(empty.SetValue("k", "v"));
    CIniFile ini;
    LoadText(ini, "[A]\r\nk=1\r\n");
    EXPECT_FALSE(ini.FindSection("B"));
    EXPECT_FALSE(ini.SetValue("k", "2"));
    EXPECT_EQ(Saved(ini), "[A]\r\nk=1\r\n");
}

TEST_F(IniFileTest, SectionFoundBeforeLoadingIsForgotten)
{
    CIniFile ini;
    LoadText(ini, "[A]\r\nk=1\r\n");
    ASSERT_TRUE(ini.FindSection("A"));
    LoadText(ini, "k=0\r\n[B]\r\nj=2\r\n");
    EXPECT_EQ(ini.FindKey("k"), "");
    EXPECT_FALSE(ini.SetValue("k", "3"));
    EXPECT_EQ(Saved(ini), "k=0\r\n[B]\r\nj=2\r\n");
}

TEST_F(IniFileTest, AddSectionAppendsOnceAndMakesItCurrent)
{
    CIniFile ini;
    LoadText(ini, "[A]\r\nx=1\r\n");
    EXPECT_FALSE(ini.AddSection("a"));
    EXPECT_TRUE(ini.AddSection("New"));
    EXPECT_TRUE(ini.SetValue("k", "v"));
    EXPECT_FALSE(ini.AddSection("NEW"));
    EXPECT_EQ(Saved(ini), "[A]\r\nx=1\r\n[New]\r\nk=v\r\n");
}

TEST_F(IniFileTest, BuildsAFileFromNothing)
{
    CIniFile ini;
    EXPECT_FALSE(ini.FindSection("A"));
    EXPECT_TRUE(ini.SetString("Main", "APPNAME", "Tovi"));
    EXPECT_TRUE(ini.SetString("Main", "Level", "2"));
    EXPECT_TRUE(ini.SetString("Speech", "Langage", "1"));
    EXPECT_TRUE(ini.SetString("Main", "PathHD", "C:\\Tovi"));
    EXPECT_EQ(Saved(ini), "[Main]\r\nAPPNAME=Tovi\r\nLevel=2\r\nPathHD=C:\\Tovi\r\n[Speech]\r\nLangage=1\r\n");
}

TEST_F(IniFileTest, DeleteKeyAndSection)
{
    CIniFile ini;
    LoadText(ini, "[A]\r\na=1\r\n;c\r\n\r\n[B]\r\nb=2\r\nc=3\r\n[C]\r\nd=4\r\n");
    EXPECT_FALSE(ini.DeleteKey("B", "zz"));
    EXPECT_TRUE(ini.DeleteKey("B", "c"));
    EXPECT_FALSE(ini.DeleteKey("missing", "b"));
    EXPECT_TRUE(ini.DeleteSection("a"));
    EXPECT_FALSE(ini.DeleteSection("a"));
    EXPECT_FALSE(ini.DeleteKey("d"));  // no section is current after a deletion
    EXPECT_EQ(Saved(ini), "[B]\r\nb=2\r\n[C]\r\nd=4\r\n");
}

TEST_F(IniFileTest, SearchesEndAfterTheLastLineWasDeleted)
{
    CIniFile ini;
    LoadText(ini, "[A]\r\na=1\r\n[B]\r\nb=2\r\n");
    ASSERT_TRUE(ini.DeleteKey("B", "b"));  // the cursor now stands past the end
    EXPECT_EQ(ini.FindKey("zz"), "");
    EXPECT_FALSE(ini.FindSection("zz"));
    EXPECT_TRUE(ini.FindSection("B"));
    EXPECT_EQ(ini.FindKey("zz"), "");
}

TEST_F(IniFileTest, KeyDeletedBeforeTheNextHeaderLeavesSearchesInTheSection)
{
    CIniFile ini;
    LoadText(ini, "[A]\r\na=1\r\nb=2\r\n[B]\r\nc=3\r\n");
    ASSERT_TRUE(ini.DeleteKey("A", "b"));  // the cursor now stands on [B]
    EXPECT_EQ(ini.FindKey("c"), "");
    EXPECT_EQ(ini.FindKey("zz"), "");
    EXPECT_TRUE(ini.SetValue("n", "9"));
    EXPECT_EQ(Saved(ini), "[A]\r\na=1\r\nn=9\r\n[B]\r\nc=3\r\n");
}

TEST_F(IniFileTest, ListsSectionAndKeyNames)
{
    CIniFile ini;
    LoadText(ini, "x=0\r\n[One]\r\na=1\r\n;b=2\r\nc;=3\r\nd=4;x\r\nK =5\r\nnoequals\r\n[Two] tail\r\n[Three]\r\ne=6\r\n");
    CStringList sections;
    sections.AddTail("kept");
    ini.GetSectionNames(sections);
    EXPECT_EQ(Names(sections), (std::vector<std::string>{"kept", "One", "Three"}));

    CStringList keys;
    EXPECT_TRUE(ini.GetKeyNames("one", keys));
    EXPECT_EQ(Names(keys), (std::vector<std::string>{"a", "d", "K "}));
    CStringList none;
    EXPECT_FALSE(ini.GetKeyNames("four", none));
    EXPECT_TRUE(none.IsEmpty());

    ASSERT_TRUE(ini.FindSection("Three"));
    CStringList current;
    ini.GetKeyNames(current);
    EXPECT_EQ(Names(current), (std::vector<std::string>{"e"}));
}

TEST_F(IniFileTest, SaveValuesWritesOnlySectionsAndKeys)
{
    CIniFile ini;
    LoadText(ini, "; leading comment\r\nfree=1\r\n[A]\r\n; note\r\nk = v \r\n\r\nplain\r\n[B]\r\nx=1\r\n");
    EXPECT_EQ(SavedValues(ini), "\r\n[A]\r\nk =v\r\n\r\n[B]\r\nx=1\r\n");
}

TEST_F(IniFileTest, SaveValuesKeepsEachOccurrenceOwnValue)
{
    CIniFile ini;
    LoadText(ini, "[A]\r\nk=1\r\nk=2\r\nj=3\r\n");
    EXPECT_EQ(SavedValues(ini), "\r\n[A]\r\nk=1\r\nk=2\r\nj=3\r\n");
}

TEST_F(IniFileTest, SaveValuesKeepsSectionWithTextAfterHeader)
{
    CIniFile ini;
    LoadText(ini, "[A] old\r\nk=1\r\n[B]\r\nj=2\r\n[broken\r\nz=9\r\n");
    EXPECT_EQ(SavedValues(ini), "\r\n[A]\r\nk=1\r\n\r\n[B]\r\nj=2\r\n");
}

TEST_F(IniFileTest, SaveValuesLeavesTheCursorWhereItWas)
{
    CIniFile ini;
    LoadText(ini, "[A]\r\na=1\r\nb=2\r\n[B]\r\nc=3\r\n");
    ASSERT_TRUE(ini.FindSection("A"));
    EXPECT_EQ(ini.FindKey("a"), "1");
    SavedValues(ini);
    EXPECT_EQ(ini.FindKey("b"), "2");
    EXPECT_EQ(ini.FindKey("c"), "");
}

TEST_F(IniFileTest, LongLinesStayWhole)
{
    std::string value(6000, 'x');
    CIniFile ini;
    LoadText(ini, "[A]\r\nk=" + value + "\r\n");
    EXPECT_EQ(std::string(ini.GetString("A", "k").GetString()), value);
    EXPECT_EQ(Saved(ini), "[A]\r\nk=" + value + "\r\n");
}

TEST_F(IniFileTest, LoadOfMissingFileFailsAndLeavesNoLines)
{
    CIniFile ini;
    LoadText(ini, "[A]\r\nk=1\r\n");
    EXPECT_FALSE(ini.Load(m_folder.Win("missing.ini").c_str()));
    EXPECT_FALSE(ini.FindSection("A"));
    EXPECT_EQ(ini.FindKey("k"), "");
    EXPECT_EQ(Saved(ini), "");
}

TEST_F(IniFileTest, ConstructorThrowsForMissingFile)
{
    bool thrown = false;
    try {
        CIniFile ini(m_folder.Win("missing.ini").c_str());
    } catch (CFileException* e) {
        thrown = true;
        EXPECT_EQ(e->m_cause, CFileException::none);
        EXPECT_EQ(e->m_lOsError, -1);
        e->Delete();
    }
    EXPECT_TRUE(thrown);

    m_folder.Write("there.ini", "[A]\nk=v\n");
    CIniFile loaded(m_folder.Win("there.ini").c_str());
    EXPECT_EQ(loaded.GetString("A", "k"), "v");
}

TEST_F(IniFileTest, SaveToAMissingFolderFails)
{
    CIniFile ini;
    LoadText(ini, "[A]\r\nk=1\r\n");
    EXPECT_FALSE(ini.Save(m_folder.Win("no\\such\\out.ini").c_str()));
    EXPECT_FALSE(ini.SaveValues(m_folder.Win("no\\such\\out.ini").c_str()));
}

TEST_F(IniFileTest, AWriteThatFailsHalfWayKeepsTheOldFile)
{
    // 2,725 bytes of settings, written again under a 1 KB limit on file sizes: the write
    // fails, and the old file is left whole with nothing else beside it.
    std::string old = "[Main]\r\n";
    for (int i = 0; old.size() < 2700; ++i)
        old += "Key" + std::to_string(i) + "=value\r\n";
    old += std::string(2725 - 2 - old.size(), 'x') + "\r\n";
    ASSERT_EQ(old.size(), 2725u);
    m_folder.Write("kept.ini", old);
    chmod(m_folder.Host("kept.ini").c_str(), 0640);
    for (bool valuesOnly : {false, true}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{1024, 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            CIniFile ini;
            if (!ini.Load(m_folder.Win("kept.ini").c_str()))
                _exit(2);
            ini.SetString("Main", "Added", "1");
            const CString name = m_folder.Win("kept.ini").c_str();
            _exit((valuesOnly ? ini.SaveValues(name) : ini.Save(name)) ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported as done: " << valuesOnly;
        const std::string now = m_folder.Read("kept.ini");
        EXPECT_EQ(now.size(), old.size()) << valuesOnly;
        EXPECT_TRUE(now == old) << valuesOnly;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Host()))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"kept.ini"}) << valuesOnly;
    }

    // Without the limit the new text replaces the old, which keeps its permissions.
    CIniFile ini;
    ASSERT_TRUE(ini.Load(m_folder.Win("kept.ini").c_str()));
    ini.SetString("Main", "Added", "1");
    EXPECT_TRUE(ini.Save(m_folder.Win("kept.ini").c_str()));
    EXPECT_NE(m_folder.Read("kept.ini").find("Added=1\r\n"), std::string::npos);
    struct stat info;
    ASSERT_EQ(stat(m_folder.Host("kept.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(IniFileTest, AReadOnlyFileIsNotWritten)
{
    m_folder.Write("locked.ini", "[A]\r\nk=1\r\n");
    chmod(m_folder.Host("locked.ini").c_str(), 0444);
    CIniFile ini;
    LoadText(ini, "[A]\r\nk=2\r\n");
    EXPECT_FALSE(ini.Save(m_folder.Win("locked.ini").c_str()));
    EXPECT_FALSE(ini.SaveValues(m_folder.Win("locked.ini").c_str()));
    EXPECT_EQ(m_folder.Read("locked.ini"), "[A]\r\nk=1\r\n");
}

TEST_F(IniFileTest, SetLongWritesTheNumberInDecimal)
{
    struct Case {
        LONG number;
        const char* text;
    };
    const Case cases[] = {{0, "0"}, {4, "4"}, {-17, "-17"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    for (const Case& c : cases) {
        CIniFile ini;
        LoadText(ini, "[Kit]\r\nNbrOfDatabases=1\r\n[Other]\r\nx=1\r\n");
        ini.FindSection("Other");
        EXPECT_TRUE(ini.SetLong("Kit", "NbrOfDatabases", c.number));
        EXPECT_TRUE(ini.SetLong("New", "Count", c.number));
        EXPECT_EQ(Saved(ini), std::string("[Kit]\r\nNbrOfDatabases=") + c.text + "\r\n[Other]\r\nx=1\r\n[New]\r\nCount=" +
                                  c.text + "\r\n")
            << c.number;
    }
}

TEST_F(IniFileTest, EditRoundTrip)
{
    CIniFile ini;
    LoadText(ini, "; speech kit\r\n[ASR]\r\nTolerance=100\r\nLanguage=UK\r\n\r\n[G2P]\r\nPath=C:\\kit\r\n");
    EXPECT_EQ(ini.GetString("asr", "language"), "UK");
    EXPECT_EQ(ini.GetLong("ASR", "Tolerance"), 100);
    EXPECT_TRUE(ini.SetString("ASR", "Language", "US"));
    EXPECT_TRUE(ini.SetString("G2P", "Mode", "1"));
    EXPECT_TRUE(ini.SetString("Common", "Owner", "Tovi"));
    const std::string expected =
        "; speech kit\r\n[ASR]\r\nTolerance=100\r\nLanguage=US\r\n \r\n[G2P]\r\nPath=C:\\kit\r\nMode=1\r\n"
        "[Common]\r\nOwner=Tovi\r\n";
    EXPECT_EQ(Saved(ini), expected);

    CIniFile again;
    ASSERT_TRUE(again.Load(m_folder.Win("out.ini").c_str()));
    EXPECT_EQ(Saved(again), expected);
    EXPECT_EQ(again.GetString("ASR", "Language"), "US");
}

}  // namespace
