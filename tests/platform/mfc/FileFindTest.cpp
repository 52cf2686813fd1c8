#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/mfc/FileFind.h"
#include "tests/platform/win/TempFolder.h"

namespace {

struct Found {
    std::string name;
    bool directory;
    bool dots;
    DWORD length;
};

// The class library's loop: the match current after FindNextFile returned FALSE is the last one.
std::vector<Found> FindAll(const std::string& pattern, CFileFind& finder)
{
    std::vector<Found> found;
    BOOL more = finder.FindFile(pattern.c_str());
    while (more) {
        more = finder.FindNextFile();
        found.push_back({finder.GetFileName().GetString(), finder.IsDirectory() != FALSE, finder.IsDots() != FALSE,
                         finder.GetLength()});
    }
    return found;
}

std::set<std::string> Names(const std::vector<Found>& found)
{
    std::set<std::string> names;
    for (const Found& f : found)
        names.insert(f.name);
    return names;
}

}  // namespace

TEST(FileFind, WildcardsFollowWindowsRules)
{
    CTempFolder folder;
    folder.Write("Anna1123.his", "0123456789");
    folder.Write("BOB222.HIS", "");
    folder.Write("notes.txt", "x");
    folder.Write("a.txt", "x");
    folder.Write("noext", "x");
    folder.MakeFolder("sub");
    struct Case {
        const char* pattern;
        std::set<std::string> names;
    };
    const Case cases[] = {
        {"*.his", {"Anna1123.his", "BOB222.HIS"}},
        {"?.txt", {"a.txt"}},
        {"*.*", {".", "..", "Anna1123.his", "BOB222.HIS", "notes.txt", "a.txt", "noext", "sub"}},
        {"ANNA*", {"Anna1123.his"}},
    };
    for (const Case& c : cases) {
        CFileFind finder;
        EXPECT_EQ(Names(FindAll(folder.Win(c.pattern), finder)), c.names) << c.pattern;
    }
    CFileFind finder;
    EXPECT_FALSE(finder.FindFile(folder.Win("*.wav").c_str()));
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_FALSE(finder.FindFile(folder.Win("missing\\*.*").c_str()));
}

TEST(FileFind, AttributesLengthAndPaths)
{
    CTempFolder folder;
    folder.Write("Anna1123.his", "0123456789");
    folder.MakeFolder("sub");
    CFileFind finder;
    std::vector<Found> found = FindAll(folder.Win("*"), finder);
    ASSERT_EQ(found.size(), 4u);
    int dots = 0;
    for (const Found& f : found) {
        if (f.dots) {
            ++dots;
            EXPECT_TRUE(f.directory);
        } else if (f.name == "sub") {
            EXPECT_TRUE(f.directory);
        } else {
            EXPECT_EQ(f.name, "Anna1123.his");
            EXPECT_FALSE(f.directory);
            EXPECT_EQ(f.length, 10u);
        }
    }
    EXPECT_EQ(dots, 2);

    ASSERT_TRUE(finder.FindFile(folder.Win("anna1123.HIS").c_str()));
    EXPECT_EQ(finder.GetFileName(), "");  // nothing current before FindNextFile
    EXPECT_FALSE(finder.FindNextFile());  // the only match: no further one
    EXPECT_EQ(finder.GetFileName(), "Anna1123.his");
    EXPECT_EQ(finder.GetFileTitle(), "Anna1123");
    EXPECT_EQ(finder.GetRoot(), folder.Win().c_str());
    EXPECT_EQ(finder.GetFilePath(), folder.Win("Anna1123.his").c_str());
    EXPECT_FALSE(finder.IsReadOnly());
    FILETIME written = {};
    EXPECT_TRUE(finder.GetLastWriteTime(&written));
    EXPECT_NE(written.dwHighDateTime, 0u);
    finder.Close();
    EXPECT_EQ(finder.GetFileName(), "");
}
