#include "app/services/IniReader.h"

#include <gtest/gtest.h>

#include "tests/Communs/TempFolder.h"

namespace {

class IniReaderTest : public ::testing::Test {
protected:
    CString Win(const std::string& relative) const { return m_folder.Win(relative).c_str(); }
    TempFolder m_folder;
};

TEST_F(IniReaderTest, ResolvesTheNameWithIniFirst)
{
    struct ResolveCase {
        const char* name;
        const char* expectedFile;  // null: no file
    };
    m_folder.Write("both.ini", "[S]\r\nk=with\r\n");
    m_folder.Write("both", "[S]\r\nk=bare\r\n");
    m_folder.Write("bare", "[S]\r\nk=bare\r\n");
    m_folder.Write("named.ini", "[S]\r\nk=named\r\n");
    m_folder.MakeDirectory("folder.ini");
    m_folder.Write("folder", "[S]\r\nk=bare\r\n");
    m_folder.MakeDirectory("onlydir");
    const ResolveCase cases[] = {
        {"both", "both.ini"},     {"bare", "bare"},        {"named", "named.ini"}, {"named.ini", "named.ini"},
        {"folder", "folder"},     {"onlydir", nullptr},    {"missing", nullptr},
    };
    for (const auto& c : cases) {
        CIniReader reader(Win(c.name));
        EXPECT_EQ(reader.Exists(), c.expectedFile != nullptr) << c.name;
        EXPECT_EQ(reader.GetPath(), c.expectedFile ? Win(c.expectedFile) : CString()) << c.name;
    }
}

TEST_F(IniReaderTest, ReadString)
{
    m_folder.Write("t.ini", "[Screen]\r\nType=Button\r\nEmpty=\r\nTitle=Hello World\r\n");
    CIniReader reader(Win("t"));
    struct StringCase {
        const char* key;
        const char* defaultValue;
        int caseMode;
        bool found;
        const char* expected;
    };
    const StringCase cases[] = {
        {"TYPE", "x", 0, true, "Button"},     {"type", "x", 1, true, "button"},
        {"Type", "x", 2, true, "BUTTON"},     {"Type", "x", 3, true, "Button"},
        {"Empty", "Dflt", 0, false, "Dflt"},  {"Empty", "Dflt", 1, false, "dflt"},
        {"Missing", "Dflt", 2, false, "DFLT"}, {"Title", "", 0, true, "Hello World"},
    };
    for (const auto& c : cases) {
        CString out = "before";
        EXPECT_EQ(reader.ReadString("screen", c.key, out, c.defaultValue, c.caseMode), c.found) << c.key;
        EXPECT_EQ(out, c.expected) << c.key << " mode " << c.caseMode;
    }
    CString out;
    EXPECT_FALSE(reader.ReadString("Other", "Type", out, "d", 0));
    EXPECT_EQ(out, "d");
}

TEST_F(IniReaderTest, ReadStringKeepsAtMost1022Characters)
{
    std::string value(1500, 'v');
    m_folder.Write("long.ini", "[S]\r\nk=" + value + "\r\n");
    CIniReader reader(Win("long"));
    CString out;
    EXPECT_TRUE(reader.ReadString("S", "k", out, "", 0));
    EXPECT_EQ(out.GetLength(), 1022);
}

TEST_F(IniReaderTest, ReadIntTreats65535AsAbsent)
{
    m_folder.Write("n.ini", "[N]\r\nten=10\r\nneg=-1\r\nmarker=65535\r\nword=abc\r\nzero=0\r\n");
    CIniReader reader(Win("n"));
    struct IntCase {
        const char* key;
        bool found;
        int expected;
    };
    const IntCase cases[] = {
        {"ten", true, 10}, {"neg", true, -1}, {"marker", false, 7}, {"missing", false, 7},
        {"word", true, 0}, {"zero", true, 0},
    };
    for (const auto& c : cases) {
        int out = 99;
        EXPECT_EQ(reader.ReadInt("n", c.key, out, 7), c.found) << c.key;
        EXPECT_EQ(out, c.expected) << c.key;
    }
}

TEST_F(IniReaderTest, ReadBoolAcceptsSixWordsInAnyCase)
{
    m_folder.Write("b.ini",
                   "[B]\r\nt1=true\r\nt2=YES\r\nt3=1\r\nt4=TrUe\r\nf1=False\r\nf2=no\r\nf3=0\r\nf4=nO\r\n"
                   "o1=on\r\no2=2\r\no3=\r\n");
    CIniReader reader(Win("b"));
    struct BoolCase {
        const char* key;
        bool recognised;
        bool expected;
    };
    const BoolCase cases[] = {
        {"t1", true, true},   {"t2", true, true},   {"t3", true, true},   {"t4", true, true},
        {"f1", true, false},  {"f2", true, false},  {"f3", true, false},  {"f4", true, false},
        {"o1", false, true},  {"o2", false, true},  {"o3", false, true},  {"none", false, true},
    };
    for (const auto& c : cases) {
        bool out = false;
        EXPECT_EQ(reader.ReadBool("b", c.key, out, true), c.recognised) << c.key;
        EXPECT_EQ(out, c.expected) << c.key;
    }
}

TEST_F(IniReaderTest, MissingFileGivesDefaults)
{
    CIniReader reader(Win("missing"));
    EXPECT_FALSE(reader.Exists());
    EXPECT_EQ(reader.GetPath(), "");
    CString text;
    int number = 0;
    bool flag = false;
    EXPECT_FALSE(reader.ReadString("S", "k", text, "Def", 1));
    EXPECT_EQ(text, "def");
    EXPECT_FALSE(reader.ReadInt("S", "k", number, 12));
    EXPECT_EQ(number, 12);
    EXPECT_FALSE(reader.ReadBool("S", "k", flag, true));
    EXPECT_TRUE(flag);
}

}  // namespace
