#include "Communs/Classes/FileHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include <string>

#include "platform/mfc/File.h"
#include "tests/Communs/TempFolder.h"

namespace {

struct NameCase {
    const char* input;
    const char* expected;
};

void ExpectTable(CString (*function)(CString), const NameCase* cases, size_t count, const char* what)
{
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(std::string(function(cases[i].input).GetString()), cases[i].expected)
            << what << "(" << cases[i].input << ")";
}

#define EXPECT_TABLE(function, cases) ExpectTable(function, cases, sizeof(cases) / sizeof(cases[0]), #function)

TEST(FileHelpers, NameParts)
{
    const NameCase backslash[] = {{"", ""}, {"C:\\a\\", "C:\\a\\"}, {"C:\\a", "C:\\a\\"}, {"a", "a\\"}};
    EXPECT_TABLE(AddTrailingBackslash, backslash);

    const NameCase directory[] = {
        {"C:\\a\\b.txt", "C:\\a\\"}, {"b.txt", ""}, {"C:b.txt", "C:\\"}, {"\\\\srv\\share\\x", "\\\\srv\\share\\"},
        {"C:\\a\\b\\", "C:\\a\\b\\"},
    };
    EXPECT_TABLE(GetFileDirectory, directory);

    const NameCase nameAndExtension[] = {{"C:\\a\\b.txt", "b.txt"}, {"C:\\a\\", ""}, {"b", "b"}, {"x/y.z", "y.z"}};
    EXPECT_TABLE(GetFileNameAndExtension, nameAndExtension);

    const NameCase extension[] = {{"C:\\a\\b.tar.gz", ".gz"}, {"C:\\a.b\\c", ""}, {"c.", "."}, {".profile", ".profile"}};
    EXPECT_TABLE(GetFileExtension, extension);

    const NameCase baseName[] = {{"C:\\a\\b.tar.gz", "b.tar"}, {"C:\\a.b\\c", "c"}, {"", ""}};
    EXPECT_TABLE(GetFileBaseName, baseName);

    const NameCase parent[] = {
        {"C:\\a\\b\\", "C:\\a\\"}, {"C:\\a\\b", "C:\\a\\"}, {"", ""}, {"abc", ""}, {"C:\\", ""},
    };
    EXPECT_TABLE(GetParentDirectory, parent);
}

TEST(FileHelpers, SplitPathGivesTheFourParts)
{
    struct SplitCase {
        const char* path;
        const char* drive;
        const char* directory;
        const char* name;
        const char* extension;
    };
    const SplitCase cases[] = {
        {"C:\\dir\\sub\\name.ext", "C:", "\\dir\\sub\\", "name", ".ext"},
        {"name", "", "", "name", ""},
        {"D:", "D:", "", "", ""},
        {"\\x.y\\z", "", "\\x.y\\", "z", ""},
        {"a/b.c", "", "a/", "b", ".c"},
    };
    for (const auto& c : cases) {
        CString drive, directory, name, extension;
        SplitPath(c.path, drive, directory, name, extension);
        EXPECT_EQ(drive, c.drive) << c.path;
        EXPECT_EQ(directory, c.directory) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(extension, c.extension) << c.path;
    }
    // Deep folders come back whole.
    std::string deep = "C:";
    for (int i = 0; i < 40; ++i)
        deep += "\\folder" + std::to_string(i);
    CString drive, directory, name, extension;
    SplitPath((deep + "\\file.txt").c_str(), drive, directory, name, extension);
    EXPECT_EQ(std::string(directory.GetString()), deep.substr(2) + "\\");
}

TEST(FileHelpers, ExtensionsAndRelativePaths)
{
    struct ChangeCase {
        const char* path;
        const char* extension;
        const char* expected;
    };
    const ChangeCase changes[] = {
        {"C:\\a\\b.txt", "ini", "C:\\a\\b.ini"},
        {"C:\\a\\b.txt", ".ini", "C:\\a\\b.ini"},
        {"C:\\a\\b.txt", "", "C:\\a\\b"},
        {"b", "wav", "b.wav"},
    };
    for (const auto& c : changes)
        EXPECT_EQ(ChangeFileExtension(c.path, c.extension), c.expected) << c.path << " " << c.extension;

    struct HasCase {
        const char* path;
        const char* extension;
        bool expected;
    };
    const HasCase has[] = {
        {"x.TXT", "txt", true}, {"x.txt", ".TxT", true}, {"x.txt", "", false},
        {"x", "txt", false},    {"x.txt", "tx", false},   {"x", ".", false},
    };
    for (const auto& c : has)
        EXPECT_EQ(HasFileExtension(c.path, c.extension), c.expected) << c.path << " " << c.extension;

    struct RelativeCase {
        const char* base;
        const char* path;
        const char* expected;
    };
    const RelativeCase relative[] = {
        {"C:\\Base", "c:\\base\\x\\y", "x\\y"},
        {"C:\\Base\\", "C:\\Base\\f.txt", "f.txt"},
        {"C:\\Base", "C:\\Base", ""},
        {"C:\\Base", "D:\\Other\\x", ""},
        {"C:\\Base", "C:\\Basement\\x", ""},
    };
    for (const auto& c : relative)
        EXPECT_EQ(MakeRelativePath(c.base, c.path), c.expected) << c.base << " " << c.path;
}

TEST(FileHelpers, UncNamesAndNetworkDrives)
{
    EXPECT_TRUE(IsUncPath("\\\\s"));
    EXPECT_TRUE(IsUncPath("\\\\server\\share"));
    EXPECT_FALSE(IsUncPath("\\\\"));
    EXPECT_FALSE(IsUncPath("\\x"));
    EXPECT_FALSE(IsUncPath("C:\\x"));
}

TEST(FileHelpers, OutsideTextsStayInsideTheirFolder)
{
    struct NameCase {
        const char* text;
        const char* name;
    };
    const NameCase names[] = {
        {"Morvane", "Morvane"}, {"..\\..\\autostart", "autostart"}, {"a/b\\c", "abc"},
        {"..", ""},             {"....", ""},                          {"Tovi 2.0", "Tovi 2.0"},
    };
    for (const NameCase& c : names)
        EXPECT_EQ(ToSingleName(c.text), c.name) << c.text;

    struct BelowCase {
        const char* path;
        bool below;
    };
    const BelowCase paths[] = {
        {"Files1\\*.*", true},     {"Lan\\FRA.lan", true},    {"a..b\\x", true},  {"", true},
        {"..\\..\\etc\\hosts", false}, {"Files1\\..\\..\\x", false}, {"..", false}, {"\\etc\\hosts", false},
        {"/etc/hosts", false},    {"C:\\x", false},          {"a/../../x", false},
    };
    for (const BelowCase& c : paths)
        EXPECT_EQ(StaysBelow(c.path), c.below) << c.path;

    struct FolderCase {
        const char* path;
        bool absolute;
    };
    const FolderCase folders[] = {
        {"C:\\Morvane\\", true},   {"c:\\", true},           {"\\\\server\\share\\x", true},
        {"Extras", false},          {"Extras\\", false},      {"C:Morvane", false},
        {"C:\\Mor\"vane\\", false}, {"C:\\a<b", false},        {"C:\\a|b", false},
        {"C:\\a:b", false},         {"C:\\a?b", false},        {"C:\\a*b", false},
        {"C:\\a/b", false},         {"C:\\a\tb", false},       {"\\\\server", false},
        {"\\\\\\share", false},     {"1:\\x", false},          {"", false},
    };
    for (const FolderCase& c : folders)
        EXPECT_EQ(IsAbsoluteFolderPath(c.path), c.absolute) << c.path;
}

TEST(FileHelpers, SystemFoldersEndWithABackslash)
{
    for (const CString& folder : {GetCurrentDir(), GetTempDir(), GetModuleDirectory(nullptr)}) {
        ASSERT_FALSE(folder.IsEmpty());
        EXPECT_EQ(folder[folder.GetLength() - 1], '\\') << folder.GetString();
        EXPECT_TRUE(DirectoryExists(folder)) << folder.GetString();
    }
    CString program = GetModulePath(nullptr);
    EXPECT_TRUE(FileExists(program)) << program.GetString();
    EXPECT_EQ(GetModuleDirectory(nullptr), GetFileDirectory(program));
}

class FileHelpersDisk : public ::testing::Test {
protected:
    CString Win(const std::string& relative = "") const { return m_folder.Win(relative).c_str(); }
    CString Dir(const std::string& relative = "") const { return AddTrailingBackslash(Win(relative)); }
    void MakeReadOnly(const std::string& relative) const { chmod(m_folder.Host(relative).c_str(), 0444); }

    TempFolder m_folder;
};

TEST_F(FileHelpersDisk, ExistenceAndLength)
{
    m_folder.Write("f.txt", "12345");
    m_folder.MakeDirectory("d");
    EXPECT_TRUE(FileExists(Win("f.txt")));
    EXPECT_FALSE(FileExists(Win("d")));
    EXPECT_FALSE(FileExists(Win("none")));
    EXPECT_TRUE(DirectoryExists(Win("d")));
    EXPECT_FALSE(DirectoryExists(Win("f.txt")));
    EXPECT_FALSE(DirectoryExists(Win("none")));
    EXPECT_EQ(GetFileLength(Win("f.txt")), 5u);
    EXPECT_EQ(GetFileLength(Win("*.txt")), 5u);
    EXPECT_EQ(GetFileLength(Win("none")), 0xFFFFFFFFu);
}

TEST_F(FileHelpersDisk, DirectoryEmptiness)
{
    m_folder.MakeDirectory("empty");
    m_folder.Write("full\\f", "x");
    EXPECT_TRUE(IsDirectoryEmpty(Dir("empty")));
    EXPECT_FALSE(IsDirectoryEmpty(Dir("full")));
    // A folder that cannot be listed is not reported empty.
    EXPECT_FALSE(IsDirectoryEmpty(Dir("missing")));
}

TEST_F(FileHelpersDisk, CreateDirectoryTree)
{
    EXPECT_FALSE(CreateDirectoryTree("nobackslash"));
    EXPECT_FALSE(CreateDirectoryTree(""));
    // A host folder in Windows form is a full path on Z:.
    EXPECT_EQ(Win().Left(3), "Z:\\");
    EXPECT_TRUE(CreateDirectoryTree(Win("a\\b\\c")));
    EXPECT_TRUE(m_folder.Exists("a\\b\\c"));
    EXPECT_TRUE(CreateDirectoryTree(Dir("a\\b\\c")));  // existing levels are fine
    m_folder.Write("file", "x");
    EXPECT_FALSE(CreateDirectoryTree(Win("file\\sub")));
}

TEST_F(FileHelpersDisk, CreateDirectoryTreeNeedsADriveOrAServerAndShare)
{
    // The temporary folder without its drive: a name that lost its drive letter makes
    // nothing, wherever it would land.
    const CString noDrive = Win().Mid(2);
    ASSERT_EQ(noDrive.Left(1), "\\");
    EXPECT_FALSE(CreateDirectoryTree(noDrive + "\\lost\\drive"));
    EXPECT_FALSE(m_folder.Exists("lost"));
    EXPECT_FALSE(CreateDirectoryTree("\\"));
    // The same folder as a UNC name: its first two levels stand for the server and the
    // share; the levels below are made.
    const CString unc = "\\" + noDrive;
    EXPECT_TRUE(CreateDirectoryTree(unc + "\\unc\\a"));
    EXPECT_TRUE(m_folder.Exists("unc\\a"));
    EXPECT_FALSE(CreateDirectoryTree("\\\\server"));
}

TEST_F(FileHelpersDisk, UniqueTempFileNameCreatesTheFirstFreeName)
{
    m_folder.Write("~AT0.tmp", "");
    m_folder.Write("~AT1.tmp", "");
    CString first = GetUniqueTempFileName(nullptr, Dir());
    EXPECT_EQ(first, Dir() + "~AT2.tmp");
    EXPECT_TRUE(m_folder.Exists("~AT2.tmp"));
    EXPECT_EQ(GetUniqueTempFileName(nullptr, Dir()), Dir() + "~AT3.tmp");
    EXPECT_EQ(GetUniqueTempFileName("eml", Dir()), Dir() + "~AT0.eml");
    m_folder.MakeDirectory("~AT1.eml");
    EXPECT_EQ(GetUniqueTempFileName("eml", Dir()), Dir() + "~AT2.eml");
    EXPECT_EQ(GetUniqueTempFileName("tmp", Dir("missing")), "");

    CString inTemp = GetUniqueTempFileName("toviunit");
    ASSERT_FALSE(inTemp.IsEmpty());
    EXPECT_EQ(GetFileDirectory(inTemp), GetTempDir());
    EXPECT_TRUE(FileExists(inTemp));
    DeleteFileA(inTemp);
}

TEST_F(FileHelpersDisk, UniqueTempDirectory)
{
    m_folder.MakeDirectory("~AT0");
    EXPECT_EQ(CreateUniqueTempDirectory(Win()), Dir() + "~AT1\\");
    EXPECT_TRUE(m_folder.Exists("~AT1"));
    EXPECT_EQ(CreateUniqueTempDirectory(Dir("missing\\parent")), Dir("missing\\parent") + "~AT0\\");
}

TEST_F(FileHelpersDisk, DeleteFiles)
{
    m_folder.Write("a.txt", "1");
    m_folder.Write("b.txt", "2");
    m_folder.Write("c.dat", "3");
    MakeReadOnly("b.txt");
    EXPECT_TRUE(DeleteFiles(Win("*.txt")));
    EXPECT_FALSE(m_folder.Exists("a.txt"));
    EXPECT_FALSE(m_folder.Exists("b.txt"));
    EXPECT_TRUE(m_folder.Exists("c.dat"));
    EXPECT_TRUE(DeleteFiles(Win("*.none")));
    m_folder.MakeDirectory("sub.d");
    EXPECT_FALSE(DeleteFiles(Win("*.d")));
    EXPECT_TRUE(m_folder.Exists("sub.d"));
}

TEST_F(FileHelpersDisk, DeleteDirectoryTree)
{
    EXPECT_TRUE(DeleteDirectoryTree(Win("missing")));
    m_folder.Write("t\\a\\b\\f.txt", "x");
    m_folder.Write("t\\g", "y");
    m_folder.Write("t\\..odd", "z");
    MakeReadOnly("t\\a\\b\\f.txt");
    EXPECT_TRUE(DeleteDirectoryTree(Win("t")));
    EXPECT_FALSE(m_folder.Exists("t"));

    m_folder.Write("u\\v\\w", "x");
    EXPECT_TRUE(DeleteDirectoryContents(Dir("u")));
    EXPECT_TRUE(m_folder.Exists("u"));
    EXPECT_FALSE(m_folder.Exists("u\\v"));
    EXPECT_FALSE(DeleteDirectoryContents(Dir("missing")));
}

TEST_F(FileHelpersDisk, DeletingATreeLeavesWhatItsLinksPointAt)
{
    m_folder.Write("keep\\progress.his", "child");
    m_folder.MakeDirectory("t");
    std::filesystem::create_directory_symlink(m_folder.Host("keep"), m_folder.Host("t/link"));
    EXPECT_TRUE(DeleteDirectoryTree(Win("t")));
    EXPECT_FALSE(m_folder.Exists("t"));
    EXPECT_EQ(m_folder.Read("keep\\progress.his"), "child");
}

TEST_F(FileHelpersDisk, DriveKinds)
{
    SetDriveMapping('Q', m_folder.Host());
    SetDriveMapping('R', m_folder.Host("absent"));
    EXPECT_EQ(GetDriveKind("\\\\server\\share\\x"), 3);
    EXPECT_EQ(GetDriveKind("q:\\data"), 2);  // a folder on this machine's disk (or RAM disk)
    EXPECT_EQ(GetDriveKind("R:\\"), 0);      // no root folder
    EXPECT_EQ(GetDriveKind("1:\\"), 0);
    EXPECT_EQ(GetDriveKind(""), 0);
    ClearDriveMappings();
}

TEST_F(FileHelpersDisk, RemoveDirectoryIfNoFiles)
{
    EXPECT_TRUE(RemoveDirectoryIfNoFiles(Dir("missing")));
    m_folder.Write("withfile\\f", "x");
    EXPECT_TRUE(RemoveDirectoryIfNoFiles(Dir("withfile")));
    EXPECT_TRUE(m_folder.Exists("withfile"));
    m_folder.MakeDirectory("withsub\\sub");
    EXPECT_FALSE(RemoveDirectoryIfNoFiles(Dir("withsub")));
    EXPECT_TRUE(m_folder.Exists("withsub\\sub"));
    m_folder.MakeDirectory("empty");
    EXPECT_TRUE(RemoveDirectoryIfNoFiles(Dir("empty")));
    EXPECT_FALSE(m_folder.Exists("empty"));
}

TEST_F(FileHelpersDisk, CopyDirectoryTree)
{
    m_folder.Write("src\\a.txt", "A");
    m_folder.Write("src\\sub\\b.txt", "B");
    m_folder.Write("dst\\a.txt", "old");
    EXPECT_TRUE(CopyDirectoryTree(Win("src"), Win("dst")));
    EXPECT_EQ(m_folder.Read("dst\\a.txt"), "A");
    EXPECT_EQ(m_folder.Read("dst\\sub\\b.txt"), "B");
    EXPECT_FALSE(CopyDirectoryTree(Win("missing"), Win("dst2")));
}

TEST_F(FileHelpersDisk, CopyFileRange)
{
    m_folder.Write("src", "0123456789");
    m_folder.Write("empty", "");
    struct RangeCase {
        DWORD first;
        DWORD last;
        bool ok;
        const char* expected;
    };
    const DWORD kEnd = 0xFFFFFFFF;
    const RangeCase cases[] = {
        {2, 5, true, "2345"},  {3, 3, true, "3"},      {0, kEnd, true, "0123456789"}, {7, kEnd, true, "789"},
        {6, 5, false, "keep"}, {10, 12, false, "keep"}, {4, 10, false, "keep"},
    };
    for (const auto& c : cases) {
        m_folder.Write("dst", "keep");
        CFile source, target;
        ASSERT_TRUE(source.Open(Win("src"), CFile::modeRead));
        ASSERT_TRUE(target.Open(Win("dst"), CFile::modeReadWrite));
        source.Seek(1, CFile::begin);
        EXPECT_EQ(CopyFileRange(source, target, c.first, c.last), c.ok) << c.first << ".." << c.last;
        EXPECT_EQ(source.GetPosition(), 1u);
        source.Close();
        target.Close();
        EXPECT_EQ(m_folder.Read("dst"), c.expected) << c.first << ".." << c.last;
    }
    CFile source, target;
    ASSERT_TRUE(source.Open(Win("empty"), CFile::modeRead));
    ASSERT_TRUE(target.Open(Win("dst"), CFile::modeReadWrite));
    EXPECT_FALSE(CopyFileRange(source, target, 0, kEnd));
}

TEST_F(FileHelpersDisk, ReadingWholeFiles)
{
    m_folder.Write("empty", "");
    m_folder.Write("text", "a\r\nb\r\n");
    m_folder.Write("zero", std::string("ab\0cd", 5));
    CString out = "unchanged";
    CFile empty;
    ASSERT_TRUE(empty.Open(Win("empty"), CFile::modeRead));
    EXPECT_FALSE(ReadWholeFile(empty, out));
    empty.Close();
    EXPECT_FALSE(ReadTextFile(Win("empty"), out));
    EXPECT_FALSE(ReadTextFile(Win("missing"), out));
    EXPECT_EQ(out, "unchanged");
    EXPECT_TRUE(ReadTextFile(Win("text"), out));
    EXPECT_EQ(out, "a\nb\n");

    EXPECT_TRUE(ReadBinaryFile(Win("empty"), out));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(ReadBinaryFile(Win("text"), out));
    EXPECT_EQ(out, "a\r\nb\r\n");
    EXPECT_TRUE(ReadBinaryFile(Win("zero"), out));
    EXPECT_EQ(out, "ab");
    EXPECT_FALSE(ReadBinaryFile(Win("missing"), out));
}

TEST_F(FileHelpersDisk, WritingTexts)
{
    EXPECT_TRUE(WriteFileText(Win("w"), "first", false));
    EXPECT_FALSE(WriteFileText(Win("w"), "second", false));
    EXPECT_EQ(m_folder.Read("w"), "first");
    EXPECT_TRUE(WriteFileText(Win("w"), "x\ny", true));
    EXPECT_EQ(m_folder.Read("w"), "x\ny");
    EXPECT_FALSE(WriteFileText(Win("missing\\w"), "x", true));

    CFile file;
    ASSERT_TRUE(file.Open(Win("lines"), CFile::modeCreate | CFile::modeWrite));
    EXPECT_TRUE(WriteTextLine(file, "one"));
    EXPECT_TRUE(WriteTextLine(file, ""));
    EXPECT_TRUE(WriteTextLine(file, "two\n"));
    EXPECT_TRUE(WriteText(file, "three"));
    file.Close();
    EXPECT_EQ(m_folder.Read("lines"), "one\r\n\r\ntwo\nthree");
}

TEST_F(FileHelpersDisk, OpenFileWithRetry)
{
    m_folder.Write("there", "x");
    CFile file;
    EXPECT_FALSE(OpenFileWithRetry(file, Win("there"), CFile::modeRead, 0, 1));
    EXPECT_TRUE(OpenFileWithRetry(file, Win("there"), CFile::modeRead, 1000, 10));
    file.Close();
    CFile other;
    EXPECT_FALSE(OpenFileWithRetry(other, Win("missing"), CFile::modeRead, 30, 3));
}

}  // namespace
