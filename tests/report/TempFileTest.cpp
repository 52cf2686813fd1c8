#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "../Communs/TempFolder.h"
#include "report/TempFile.h"

namespace {

TEST(TempFile, FirstFreeNumberCreatedForTheUserOnly)
{
    TempFolder folder;
    folder.Write("~AT0.eml", "taken");
    folder.MakeDirectory("~AT1.eml");
    CString path = MakePrivateTempFileName("eml", folder.Win().c_str());  // no trailing backslash
    EXPECT_EQ(path, CString((folder.Win() + "\\~AT2.eml").c_str()));
    struct stat info;
    ASSERT_EQ(stat(folder.Host("~AT2.eml").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_size, 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.Read("~AT0.eml"), "taken");

    CString next = MakePrivateTempFileName(nullptr, (folder.Win() + "\\").c_str());
    EXPECT_EQ(next, CString((folder.Win() + "\\~AT0.tmp").c_str()));
    EXPECT_EQ(MakePrivateTempFileName("eml", folder.Win("no\\such\\folder").c_str()), "");
}

TEST(TempFile, ALinkLeftUnderTheNameIsNotFollowed)
{
    // Someone else's link to a file that does not exist yet: creating through it would
    // make that file, with the report in it.
    TempFolder folder;
    ASSERT_EQ(symlink(folder.Host("elsewhere.txt").c_str(), folder.Host("~AT0.eml").c_str()), 0);
    CString path = MakePrivateTempFileName("eml", folder.Win().c_str());
    EXPECT_EQ(path, CString((folder.Win() + "\\~AT1.eml").c_str()));
    EXPECT_FALSE(folder.Exists("elsewhere.txt"));
}

}  // namespace
