#include "Install/FileCopyList.h"

#include <sys/stat.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "Install/InstallLog.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/win/Path.h"
#include "tests/Install/SetupTestSupport.h"

namespace {

class FileCopyListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The medium, with names in mixed case as a disc has them.
        Put("e/Setup/Files1/Bin/Tovi.ini", "[Main]\r\nLEVEL=1\r\n");
        Put("e/Setup/Files1/Bin/TOVI", "program");
        Put("e/Setup/Files1/Common/Fonts/Round.TTF", std::string(3000, 'f'));
        Put("e/Setup/Files1/ReadMe.TXT", "hello");
        MakeHostFolder(m_sandbox.Host("e/Setup/Files1/Records"));
        Put("e/Setup/Loose.ini", "l");
        Put("e/Setup/Deep/Nested.ini", "n");
        Put("e/Setup/Deep/skip.txt", "s");
        MakeHostFolder(m_sandbox.Host("e/Setup/Empty"));
    }

    void Put(const std::string& relative, const std::string& bytes)
    {
        std::string host = m_sandbox.Host(relative);
        MakeHostFolder(host.substr(0, host.rfind('/')));
        WriteHostFile(host, bytes);
    }

    std::vector<std::string> Destinations(const CFileCopyList& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetCount(); ++i)
            out.push_back(list.GetAt(i).destination.str());
        std::sort(out.begin(), out.end());
        return out;
    }

    CSetupSandbox m_sandbox;
};

TEST_F(FileCopyListTest, AnItemWithAFolderDropsThatLevel)
{
    CFileCopyList list;
    list.AddTree("E:\\Setup\\", "Files1\\*.*", "C:\\Course\\Tovi_CD1\\", TRUE);
    std::vector<std::string> expected = {
        "c:\\course\\tovi_cd1\\bin\\tovi",
        "c:\\course\\tovi_cd1\\bin\\tovi.ini",
        "c:\\course\\tovi_cd1\\common\\fonts\\round.ttf",
        "c:\\course\\tovi_cd1\\readme.txt",
    };
    EXPECT_EQ(Destinations(list), expected);
    for (int i = 0; i < list.GetCount(); ++i) {
        const FileCopyEntry& entry = list.GetAt(i);
        EXPECT_EQ(entry.source.Left(16), "e:\\setup\\files1\\") << entry.source;
        CString lower = entry.source;
        lower.MakeLower();
        EXPECT_EQ(entry.source, lower);
        EXPECT_EQ(entry.reserved1, 0);
        EXPECT_EQ(entry.reserved2, 0);
    }
    // The empty "Records" is made at the destination.
    ASSERT_EQ(list.GetExtraDirectories().GetSize(), 1);
    EXPECT_EQ(list.GetExtraDirectories()[0], "C:\\Course\\Tovi_CD1\\Records\\");
    EXPECT_EQ(list.GetTotalSize(), ULONGLONG(17 + 7 + 3000 + 5));
}

TEST_F(FileCopyListTest, AMaskAloneKeepsTheLayoutAndWalksEveryFolder)
{
    CFileCopyList list;
    list.AddTree("E:\\Setup\\", "*.ini", "C:\\T\\", FALSE);
    // "Deep" does not match the mask and is walked all the same.
    std::vector<std::string> expected = {"c:\\t\\deep\\nested.ini", "c:\\t\\files1\\bin\\tovi.ini", "c:\\t\\loose.ini"};
    EXPECT_EQ(Destinations(list), expected);
    EXPECT_EQ(list.GetExtraDirectories().GetSize(), 0);  // without the flag
}

TEST_F(FileCopyListTest, EmptyOrMissingFoldersOnlyWithTheFlag)
{
    CFileCopyList list;
    list.AddTree("E:\\Setup\\", "Empty\\*.*", "C:\\T\\", TRUE);
    list.AddTree("E:\\Setup\\", "Missing\\*.*", "C:\\T\\", TRUE);
    list.AddTree("E:\\Setup\\", "Missing\\*.*", "C:\\U\\", FALSE);
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_EQ(list.GetExtraDirectories().GetSize(), 2);
    EXPECT_EQ(list.GetExtraDirectories()[0], "C:\\T\\");
    EXPECT_EQ(list.GetExtraDirectories()[1], "C:\\T\\");
    list.Clear();
    EXPECT_EQ(list.GetExtraDirectories().GetSize(), 0);
}

TEST_F(FileCopyListTest, ASingleFileItem)
{
    Put("e/Setup/UnSetup.exe", "stand-in");
    CFileCopyList list;
    list.AddTree("E:\\Setup\\", "UnSetup.exe", "C:\\T\\bin\\", FALSE);
    list.AddTree("E:\\Setup\\", "Lan\\FRA.lan", "C:\\T\\bin\\", FALSE);  // missing: nothing
    list.AddTree("E:\\Setup\\", "", "C:\\T\\bin\\", FALSE);              // no name: nothing
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0).destination, "c:\\t\\bin\\unsetup.exe");
    EXPECT_EQ(list.GetAt(0).size, 8u);
}

struct Progress {
    std::vector<WPARAM> counts;
    CFileCopyList* cancelAfterFirst = nullptr;
};
Progress* g_progress = nullptr;

LRESULT CALLBACK ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETUP_PROGRESS && g_progress) {
        g_progress->counts.push_back(wParam);
        if (g_progress->cancelAfterFirst)
            g_progress->cancelAfterFirst->Cancel();
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class FileCopyTest : public FileCopyListTest {
protected:
    void SetUp() override
    {
        FileCopyListTest::SetUp();
        HeadlessReset();
        WNDCLASSA cls{};
        cls.lpszClassName = "ProgressProbe";
        cls.lpfnWndProc = ProgressProc;
        RegisterClassA(&cls);
        m_window = CreateWindowExA(0, "ProgressProbe", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                   nullptr);
        g_progress = &m_progress;
        m_log.SetRecording(true);
    }
    void TearDown() override
    {
        g_progress = nullptr;
        DestroyWindow(m_window);
    }

    HWND m_window = nullptr;
    Progress m_progress;
    CInstallLog m_log;
};

TEST_F(FileCopyTest, CopiesRecordsAndReportsProgress)
{
    CFileCopyList list;
    list.SetLog(&m_log);
    list.AddTree("E:\\Setup\\", "Files1\\*.*", "C:\\Course\\Tovi_CD1\\", TRUE);
    ASSERT_TRUE(list.CopyFiles(m_window, 1000));
    EXPECT_EQ(ReadHostFile(m_sandbox.Host("c/course/tovi_cd1/common/fonts/round.ttf")), std::string(3000, 'f'));
    EXPECT_EQ(ReadHostFile(m_sandbox.Host("c/course/tovi_cd1/bin/tovi.ini")), "[Main]\r\nLEVEL=1\r\n");
    EXPECT_TRUE(HostFolderExists(m_sandbox.Host("c/course/tovi_cd1/Records")));
    ASSERT_EQ(m_progress.counts.size(), 4u);
    EXPECT_EQ(m_progress.counts.back(), WPARAM(1000 + 17 + 7 + 3000 + 5));
    EXPECT_TRUE(std::is_sorted(m_progress.counts.begin(), m_progress.counts.end()));
    EXPECT_EQ(m_log.GetFiles().GetCount(), 4);
    // Every level made is recorded, the target folder and "common\" included.
    std::vector<std::string> folders;
    for (int i = 0; i < m_log.GetFolders().GetSize(); ++i)
        folders.push_back(m_log.GetFolders()[i].str());
    std::sort(folders.begin(), folders.end());
    std::vector<std::string> expected = {
        "C:\\Course\\Tovi_CD1\\Records\\", "c:\\course\\", "c:\\course\\tovi_cd1\\", "c:\\course\\tovi_cd1\\bin\\",
        "c:\\course\\tovi_cd1\\common\\", "c:\\course\\tovi_cd1\\common\\fonts\\",
    };
    EXPECT_EQ(folders, expected);
    // So a rollback leaves nothing of it.
    EXPECT_EQ(m_log.Rollback(), 0);
    EXPECT_EQ(SnapshotTree(m_sandbox.Host("c")).size(), 0u);
}

TEST_F(FileCopyTest, DestinationsThatDifferInCaseShareOneFolder)
{
    Put("e/A/Sub/one.txt", "1");
    Put("e/B/SUB/two.txt", "2");
    CFileCopyList list;
    list.SetLog(&m_log);
    list.AddTree("E:\\A\\", "*.*", "C:\\T\\", FALSE);
    list.AddTree("E:\\B\\", "*.*", "C:\\T\\", FALSE);
    ASSERT_TRUE(list.CopyFiles(nullptr, 0));
    EXPECT_EQ(m_log.GetFolders().GetSize(), 2);  // c:\t\ and c:\t\sub\ once
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("c/t/sub/one.txt")));
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("c/t/sub/two.txt")));
}

TEST_F(FileCopyTest, AReadOnlyDestinationIsTriedAgain)
{
    Put("c/T/bin/tovi.ini", "old");
    chmod(m_sandbox.Host("c/T/bin/tovi.ini").c_str(), 0444);
    CFileCopyList list;
    list.AddTree("E:\\Setup\\Files1\\", "Bin\\Tovi.ini", "C:\\T\\bin\\", FALSE);
    ASSERT_TRUE(list.CopyFiles(nullptr, 0));
    EXPECT_EQ(ReadHostFile(m_sandbox.Host("c/T/bin/tovi.ini")), "[Main]\r\nLEVEL=1\r\n");
}

TEST_F(FileCopyTest, AFailedFileDoesNotStopTheOthers)
{
    CFileCopyList list;
    list.SetLog(&m_log);
    list.AddTree("E:\\Setup\\", "Files1\\*.*", "C:\\T\\", FALSE);
    // A source that vanished after the scan, and one that cannot be read.
    unlink(m_sandbox.Host("e/Setup/Files1/ReadMe.TXT").c_str());
    chmod(m_sandbox.Host("e/Setup/Files1/Bin/TOVI").c_str(), 0);
    bool unreadable = geteuid() != 0;
    EXPECT_FALSE(list.CopyFiles(m_window, 0));
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("c/t/common/fonts/round.ttf")));
    EXPECT_TRUE(HostFileExists(m_sandbox.Host("c/t/bin/tovi.ini")));
    EXPECT_FALSE(HostFileExists(m_sandbox.Host("c/t/readme.txt")));
    // Every entry moves the progress by its size, the failed ones too.
    EXPECT_EQ(m_progress.counts.size(), 4u);
    EXPECT_EQ(m_progress.counts.back(), WPARAM(17 + 7 + 3000 + 5));
    EXPECT_EQ(m_log.GetFiles().GetCount(), unreadable ? 2 : 3);
    chmod(m_sandbox.Host("e/Setup/Files1/Bin/TOVI").c_str(), 0644);
}

TEST_F(FileCopyTest, CancelSkipsEveryFileNotYetBegun)
{
    CFileCopyList list;
    list.SetLog(&m_log);
    list.AddTree("E:\\Setup\\", "Files1\\*.*", "C:\\T\\", FALSE);
    m_progress.cancelAfterFirst = &list;
    EXPECT_TRUE(list.CopyFiles(m_window, 0));  // nothing failed: the rest was skipped
    EXPECT_EQ(m_progress.counts.size(), 1u);
    EXPECT_EQ(m_log.GetFiles().GetCount(), 1);
    EXPECT_TRUE(list.IsCancelled());

    CFileCopyList stopped;
    stopped.AddTree("E:\\Setup\\", "Files1\\*.*", "C:\\U\\", FALSE);
    stopped.Cancel();
    m_progress.counts.clear();
    m_progress.cancelAfterFirst = nullptr;
    EXPECT_TRUE(stopped.CopyFiles(m_window, 0));
    EXPECT_TRUE(m_progress.counts.empty());
    EXPECT_EQ(SnapshotTree(m_sandbox.Host("c/u")).count("bin/tovi.ini"), 0u);
}

TEST_F(FileCopyTest, AnOverwrittenFileComesBackOnRollback)
{
    Put("c/T/bin/tovi.ini", "earlier installation");
    CFileCopyList list;
    list.SetLog(&m_log);
    list.AddTree("E:\\Setup\\", "Files1\\*.*", "C:\\T\\", FALSE);
    ASSERT_TRUE(list.CopyFiles(nullptr, 0));
    EXPECT_EQ(ReadHostFile(m_sandbox.Host("c/T/bin/tovi.ini")), "[Main]\r\nLEVEL=1\r\n");
    EXPECT_EQ(m_log.Rollback(), 0);
    auto left = SnapshotTree(m_sandbox.Host("c"));
    std::map<std::string, std::string> expected = {{"T/", ""}, {"T/bin/", ""}, {"T/bin/tovi.ini", "earlier installation"}};
    EXPECT_EQ(left, expected);
}

}  // namespace
