#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "Communs/Classes/Registry.h"
#include "TempFolder.h"

namespace {

// Every test runs on a store of its own, in a temporary folder.
class Registry : public ::testing::Test {
protected:
    void SetUp() override { setenv("TOVI_REGISTRY_ROOT", m_root.Host().c_str(), 1); }
    void TearDown() override { unsetenv("TOVI_REGISTRY_ROOT"); }

    static void Write(HKEY root, const char* path, const char* name, DWORD type, const std::string& data)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()), DWORD(data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static void WriteString(HKEY root, const char* path, const char* name, const std::string& text)
    {
        Write(root, path, name, REG_SZ, text + std::string(1, '\0'));
    }
    // The default value of root\path, or "<absent>".
    static std::string Default(HKEY root, const char* path)
    {
        CRegistry registry;
        CString text;
        if (!registry.Open(root, path, KEY_READ) || !registry.QueryString("", text))
            return "<absent>";
        return text.str();
    }
    static bool Exists(HKEY root, const char* path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
    static std::vector<std::string> Names(const CStringArray& array)
    {
        std::vector<std::string> names;
        for (int i = 0; i < array.GetSize(); ++i)
            names.push_back(array[i].str());
        return names;
    }

    TempFolder m_root;
};

TEST_F(Registry, ConstructionOpensNothingAndNamesTheRoot)
{
    CRegistry registry;
    EXPECT_EQ(registry.GetRoot(), HKEY_CURRENT_USER);
    EXPECT_EQ(registry.GetKey(), HKEY_CURRENT_USER);
    EXPECT_EQ(registry.GetRootName(), "HKEY_CURRENT_USER\\");
    EXPECT_EQ(registry.GetPath(), "");
    EXPECT_EQ(registry.GetAccess(), DWORD(KEY_ALL_ACCESS));
    EXPECT_EQ(registry.GetLastError(), ERROR_SUCCESS);
}

TEST_F(Registry, RootNamesOfEveryPredefinedRoot)
{
    struct Case {
        HKEY root;
        const char* name;
    };
    const Case cases[] = {
        {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT\\"},         {HKEY_CURRENT_USER, "HKEY_CURRENT_USER\\"},
        {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE\\"},       {HKEY_USERS, "HKEY_USERS\\"},
        {HKEY_PERFORMANCE_DATA, "HKEY_PERFORMANCE_DATA\\"}, {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG\\"},
        {HKEY_DYN_DATA, "HKEY_DYN_DATA\\"},
    };
    for (const Case& c : cases) {
        CRegistry registry(c.root, KEY_READ);
        EXPECT_EQ(registry.GetRootName(), c.name);
    }
}

TEST_F(Registry, OpenOfAnUnknownRootFailsWithoutARegistryCall)
{
    CRegistry registry;
    ASSERT_FALSE(registry.Open(HKEY_CURRENT_USER, "Software\\Missing", KEY_READ));
    EXPECT_EQ(registry.GetLastError(), ERROR_FILE_NOT_FOUND);
    HKEY bogus = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x1234));
    EXPECT_FALSE(registry.Open(bogus, "Software", KEY_READ));
    // Nothing was asked of the registry: the error of the call before stays.
    EXPECT_EQ(registry.GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry.GetRoot(), bogus);
    EXPECT_EQ(registry.GetPath(), "Software");
    EXPECT_EQ(registry.GetKey(), nullptr);
}

TEST_F(Registry, FailedOpenKeepsPathAndRootAndHoldsNothing)
{
    WriteString(HKEY_CURRENT_USER, "Software\\A", "v", "x");
    CRegistry registry;
    ASSERT_TRUE(registry.Open(HKEY_CURRENT_USER, "Software\\A\\", KEY_READ));
    EXPECT_EQ(registry.GetPath(), "Software\\A");
    EXPECT_FALSE(registry.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nothing", KEY_READ));
    EXPECT_EQ(registry.GetPath(), "Software\\A");
    EXPECT_EQ(registry.GetRoot(), HKEY_CURRENT_USER);
    EXPECT_EQ(registry.GetKey(), nullptr);
    CString text;
    EXPECT_FALSE(registry.QueryString("v", text));
}

TEST_F(Registry, MovesAddressTheFullPathFromTheRoot)
{
    WriteString(HKEY_CURRENT_USER, "A\\B\\C", "here", "C");
    WriteString(HKEY_CURRENT_USER, "A\\B", "here", "B");
    WriteString(HKEY_CURRENT_USER, "A", "here", "A");
    WriteString(HKEY_CURRENT_USER, "X", "here", "X");
    WriteString(HKEY_CURRENT_USER, "A\\X", "here", "AX");
    struct Case {
        const char* start;
        const char* move;  // "1", "2": parent levels; else a sub-key
        const char* path;
        const char* here;  // the value read in the key reached; "" for the root
    };
    const Case cases[] = {
        {"A\\B\\C", "1", "A\\B", "B"}, {"A\\B\\C", "2", "A", "A"}, {"A", "1", "", ""},
        {"A\\B", "2", "", ""},         {"", "X", "X", "X"},        {"A", "X", "A\\X", "AX"},
        {"A\\", "X", "A\\X", "AX"},
    };
    for (const Case& c : cases) {
        CRegistry registry;
        ASSERT_TRUE(registry.Open(HKEY_CURRENT_USER, c.start, KEY_READ)) << c.start;
        bool moved = std::strcmp(c.move, "1") == 0   ? registry.OpenParent(1)
                     : std::strcmp(c.move, "2") == 0 ? registry.OpenParent(2)
                                                     : registry.OpenSubKey(c.move);
        ASSERT_TRUE(moved) << c.start << " " << c.move;
        EXPECT_EQ(registry.GetPath(), c.path) << c.start << " " << c.move;
        CString here;
        registry.QueryString("here", here);
        EXPECT_EQ(here, c.here) << c.start << " " << c.move;
    }
}

TEST_F(Registry, FailedMoveKeepsTheKeyHeld)
{
    WriteString(HKEY_CURRENT_USER, "A", "v", "kept");
    CRegistry registry;
    ASSERT_TRUE(registry.Open(HKEY_CURRENT_USER, "A", KEY_READ));
    HKEY held = registry.GetKey();
    EXPECT_FALSE(registry.OpenSubKey("Missing"));
    EXPECT_EQ(registry.GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry.GetPath(), "A");
    EXPECT_EQ(registry.GetKey(), held);
    CString text;
    EXPECT_TRUE(registry.QueryString("v", text));
    EXPECT_EQ(text, "kept");
}

TEST_F(Registry, CreateSubKeyWritesWithFullAccessWhateverTheObjectsAccess)
{
    WriteString(HKEY_CURRENT_USER, "Software\\Base", "v", "x");
    CRegistry registry;
    ASSERT_TRUE(registry.Open(HKEY_CURRENT_USER, "Software\\Base", KEY_READ));
    EXPECT_FALSE(registry.SetString("w", "denied"));
    ASSERT_TRUE(registry.CreateSubKey("New\\Deeper"));
    EXPECT_EQ(registry.GetPath(), "Software\\Base\\New\\Deeper");
    EXPECT_TRUE(registry.SetString("w", "written"));
    EXPECT_EQ(registry.GetLastType(), DWORD(REG_SZ));
    EXPECT_EQ(registry.GetLastSize(), DWORD(8));
    CRegistry check;
    ASSERT_TRUE(check.Open(HKEY_CURRENT_USER, "Software\\Base\\New\\Deeper", KEY_READ));
    CString text;
    EXPECT_TRUE(check.QueryString("w", text));
    EXPECT_EQ(text, "written");
    EXPECT_EQ(check.GetLastType(), DWORD(REG_SZ));
    EXPECT_EQ(check.GetLastSize(), DWORD(8));
}

TEST_F(Registry, StringsUpTo200BytesWithTheTerminator)
{
    std::string fits(199, 's');
    std::string tooLong(200, 'l');
    WriteString(HKEY_CURRENT_USER, "S", "fits", fits);
    WriteString(HKEY_CURRENT_USER, "S", "long", tooLong);
    // Stored without a terminator: 200 bytes still fit and read as a text.
    Write(HKEY_CURRENT_USER, "S", "bare", REG_SZ, tooLong);
    CRegistry registry;
    ASSERT_TRUE(registry.Open(HKEY_CURRENT_USER, "S", KEY_READ));
    CString text = "before";
    EXPECT_TRUE(registry.QueryString("fits", text));
    EXPECT_EQ(text.str(), fits);
    EXPECT_EQ(registry.GetLastSize(), DWORD(200));
    text = "before";
    EXPECT_FALSE(registry.QueryString("long", text));
    EXPECT_EQ(registry.GetLastError(), ERROR_MORE_DATA);
    EXPECT_EQ(text, "before");
    EXPECT_TRUE(registry.QueryString("bare", text));
    EXPECT_EQ(text.str(), tooLong);
    EXPECT_FALSE(registry.QueryString("absent", text));
    EXPECT_EQ(registry.GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, QueryDWordTakesUpToFourBytesOfAnyType)
{
    Write(HKEY_CURRENT_USER, "D", "number", REG_DWORD, std::string("\x78\x56\x34\x12", 4));
    Write(HKEY_CURRENT_USER, "D", "text", REG_SZ, std::string("ab\0", 3));
    Write(HKEY_CURRENT_USER, "D", "wide", REG_BINARY, std::string("12345", 5));
    CRegistry registry;
    ASSERT_TRUE(registry.Open(HKEY_CURRENT_USER, "D", KEY_READ));
    DWORD value = 7;
    EXPECT_TRUE(registry.QueryDWord("number", value));
    EXPECT_EQ(value, 0x12345678u);
    EXPECT_EQ(registry.GetLastType(), DWORD(REG_DWORD));
    value = 7;
    EXPECT_TRUE(registry.QueryDWord("text", value));
    EXPECT_EQ(value, 0x00006261u);  // 'a', 'b', NUL and the zero of the empty fourth byte
    EXPECT_EQ(registry.GetLastType(), DWORD(REG_SZ));
    EXPECT_EQ(registry.GetLastSize(), DWORD(3));
    value = 7;
    EXPECT_FALSE(registry.QueryDWord("wide", value));
    EXPECT_EQ(registry.GetLastError(), ERROR_MORE_DATA);
    EXPECT_EQ(value, 7u);
}

TEST_F(Registry, QueryBinaryReadsAtMostTheCallersRoom)
{
    Write(HKEY_CURRENT_USER, "B", "dcb", REG_BINARY, std::string("\x1c\0\0\0\x80\x25\0\0", 8));
    CRegistry registry;
    ASSERT_TRUE(registry.Open(HKEY_CURRENT_USER, "B", KEY_READ));
    BYTE buffer[300];
    std::memset(buffer, 0xEE, sizeof buffer);
    DWORD size = 255;
    ASSERT_TRUE(registry.QueryBinary("dcb", buffer, size));
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(buffer[4], 0x80);
    EXPECT_EQ(buffer[5], 0x25);
    EXPECT_EQ(buffer[8], 0xEE);
    size = 4;
    EXPECT_FALSE(registry.QueryBinary("dcb", buffer, size));
    EXPECT_EQ(registry.GetLastError(), ERROR_MORE_DATA);
    size = 257;
    EXPECT_FALSE(registry.QueryBinary("dcb", buffer, size));
    EXPECT_EQ(registry.GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(Registry, EnumeratesNamesInIndexOrder)
{
    WriteString(HKEY_CURRENT_USER, "E\\beta", "", "");
    WriteString(HKEY_CURRENT_USER, "E\\Alpha", "", "");
    WriteString(HKEY_CURRENT_USER, "E", "second", "2");
    WriteString(HKEY_CURRENT_USER, "E", "first", "1");
    CRegistry registry;
    ASSERT_TRUE(registry.Open(HKEY_CURRENT_USER, "E", KEY_READ));
    CStringArray names;
    names.Add("stale");
    ASSERT_TRUE(registry.EnumSubKeys(names));
    EXPECT_EQ(Names(names), (std::vector<std::string>{"Alpha", "beta"}));
    EXPECT_EQ(registry.GetLastType(), 0u);
    ASSERT_TRUE(registry.EnumValues(names));
    EXPECT_EQ(Names(names), (std::vector<std::string>{"second", "first"}));
}

TEST_F(Registry, FailedEnumerationLeavesTheArray)
{
    CRegistry registry;
    EXPECT_FALSE(registry.Open(HKEY_CURRENT_USER, "Absent", KEY_READ));
    CStringArray names;
    names.Add("kept");
    EXPECT_FALSE(registry.EnumSubKeys(names));
    EXPECT_FALSE(registry.EnumValues(names));
    EXPECT_EQ(Names(names), (std::vector<std::string>{"kept"}));
}

TEST_F(Registry, TrailingBackslashHelpers)
{
    CRegistry registry;
    registry.AddTrailingBackslash();
    EXPECT_EQ(registry.GetPath(), "");
    WriteString(HKEY_CURRENT_USER, "T", "", "");
    ASSERT_TRUE(registry.Open(HKEY_CURRENT_USER, "T", KEY_READ));
    registry.AddTrailingBackslash();
    registry.AddTrailingBackslash();
    EXPECT_EQ(registry.GetPath(), "T\\");
    registry.RemoveTrailingBackslash();
    registry.RemoveTrailingBackslash();
    EXPECT_EQ(registry.GetPath(), "T");
}

TEST_F(Registry, RegisterFileTypeWritesTheFourKeys)
{
    ASSERT_TRUE(RegisterFileType("conf", "Z:\\opt\\zelk\\zelk", "Zelk Configuration", true));
    EXPECT_EQ(Default(HKEY_CLASSES_ROOT, ".conf"), "Zelk Configuration");
    EXPECT_EQ(Default(HKEY_CLASSES_ROOT, "Zelk Configuration\\DefaultIcon"), "Z:\\opt\\zelk\\zelk, 1");
    EXPECT_EQ(Default(HKEY_CLASSES_ROOT, "Zelk Configuration\\shell\\Open\\command"),
              "\"Z:\\opt\\zelk\\zelk\" \"%1\"");
    EXPECT_EQ(Default(HKEY_CLASSES_ROOT, "Zelk Configuration\\shell\\OpenAs\\command"),
              "\"Z:\\opt\\zelk\\zelk\" \"%1\"");
    // The classes root is the machine's SOFTWARE\Classes.
    EXPECT_EQ(Default(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\.conf"), "Zelk Configuration");
}

TEST_F(Registry, RegisterFileTypeOverwritesOrKeeps)
{
    WriteString(HKEY_CLASSES_ROOT, ".conf", "", "Other Program");
    EXPECT_FALSE(RegisterFileType("conf", "prog", "Zelk Configuration", false));
    EXPECT_EQ(Default(HKEY_CLASSES_ROOT, ".conf"), "Other Program");
    EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, "Zelk Configuration"));
    EXPECT_TRUE(RegisterFileType("conf", "prog", "Zelk Configuration", true));
    EXPECT_EQ(Default(HKEY_CLASSES_ROOT, ".conf"), "Zelk Configuration");
    // Without an existing association, overwrite false writes it too.
    EXPECT_TRUE(RegisterFileType("ams", "prog", "Zelk Archive", false));
    EXPECT_EQ(Default(HKEY_CLASSES_ROOT, ".ams"), "Zelk Archive");
}

TEST_F(Registry, RegisterFileTypeFailsWhereTheMachineStoreIsReadOnly)
{
    // A store folder without write bits stands for a user without administrator rights.
    m_root.MakeDirectory("machine");
    ASSERT_EQ(chmod(m_root.Host("machine").c_str(), 0555), 0);
    EXPECT_FALSE(RegisterFileType("conf", "prog", "Zelk Configuration", true));
    EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, ".conf"));
    chmod(m_root.Host("machine").c_str(), 0755);
}

TEST_F(Registry, FindKeysWithValueWalksDepthFirstWithoutRegardToCase)
{
    WriteString(HKEY_LOCAL_MACHINE, "Enum\\SCSI", "Letter", "E");
    WriteString(HKEY_LOCAL_MACHINE, "Enum\\SCSI\\A", "Letter", "d");
    WriteString(HKEY_LOCAL_MACHINE, "Enum\\SCSI\\A\\Deep", "Letter", "D");
    WriteString(HKEY_LOCAL_MACHINE, "Enum\\SCSI\\B", "Letter", "F");
    WriteString(HKEY_LOCAL_MACHINE, "Enum\\SCSI\\C\\Deeper\\Deepest", "Letter", "D");
    WriteString(HKEY_LOCAL_MACHINE, "Enum\\SCSI\\C\\Other", "Name", "D");
    CStringArray found;
    FindKeysWithValue(HKEY_LOCAL_MACHINE, "Enum\\SCSI", "Letter", "D", found);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"Enum\\SCSI\\A", "Enum\\SCSI\\A\\Deep",
                                                      "Enum\\SCSI\\C\\Deeper\\Deepest"}));
    found.RemoveAll();
    FindKeysWithValue(HKEY_LOCAL_MACHINE, "Enum\\SCSI", "letter", "e", found);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"Enum\\SCSI"}));
    found.RemoveAll();
    FindKeysWithValue(HKEY_LOCAL_MACHINE, "Enum\\ESDI", "Letter", "D", found);
    EXPECT_EQ(found.GetSize(), 0);

    EXPECT_EQ(FindKeyWithValue(HKEY_LOCAL_MACHINE, "Enum\\SCSI", "Letter", "d"), "Enum\\SCSI\\A");
    EXPECT_EQ(FindKeyWithValue(HKEY_LOCAL_MACHINE, "Enum\\SCSI", "Letter", "f"), "Enum\\SCSI\\B");
    EXPECT_EQ(FindKeyWithValue(HKEY_LOCAL_MACHINE, "Enum", "Letter", "E"), "Enum\\SCSI");
    EXPECT_EQ(FindKeyWithValue(HKEY_LOCAL_MACHINE, "Enum", "Letter", "Z"), "");
    EXPECT_EQ(FindKeyWithValue(HKEY_LOCAL_MACHINE, "Absent", "Letter", ""), "");
}

TEST_F(Registry, FindKeyWithValueStopsAtTheFirstMatchAboveItsChildren)
{
    WriteString(HKEY_LOCAL_MACHINE, "Enum\\Root\\Modem", "Driver", "Modem\\0001");
    WriteString(HKEY_LOCAL_MACHINE, "Enum\\Root\\Modem\\Child", "Driver", "Modem\\0001");
    WriteString(HKEY_LOCAL_MACHINE, "Enum\\Serial", "Driver", "Modem\\0001");
    EXPECT_EQ(FindKeyWithValue(HKEY_LOCAL_MACHINE, "Enum", "Driver", "modem\\0001"), "Enum\\Root\\Modem");
}

}  // namespace
