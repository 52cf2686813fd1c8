#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/win/Files.h"
#include "platform/win/Path.h"
#include "platform/win/Profile.h"
#include "TempFolder.h"

namespace {

// A tree with two folders that differ only in case, and an accented name stored
// on disk in UTF-8.
class PathResolution : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root.MakeFolder("Course");
        m_root.MakeFolder("Course/Common");
        m_root.MakeFolder("Course/common");
        m_root.MakeFolder("Course/Common/_Image");
        m_root.Write("Course/Common/_Image/Title.PNG", "x");
        m_root.Write("Course/common/x.txt", "x");
        m_root.Write("Course/\xC3\x89l\xC3\xA8ve.txt", "x");  // "Élève.txt"
        ClearDriveMappings();
        SetDriveMapping('X', m_root.Path());
    }
    void TearDown() override { ClearDriveMappings(); }

    CTempFolder m_root;
};

struct ResolveCase {
    const char* win;
    const char* host;  // below the drive's folder
};

const ResolveCase kResolveCases[] = {
    {"X:\\Course\\Common\\_Image\\Title.PNG", "Course/Common/_Image/Title.PNG"},
    // Case-insensitive, component by component.
    {"X:\\course\\COMMON\\_image\\title.png", "Course/Common/_Image/Title.PNG"},
    {"x:\\COURSE", "Course"},
    // An exact match wins over another spelling.
    {"X:\\Course\\common\\x.txt", "Course/common/x.txt"},
    // Without an exact match the first name in byte order wins: "Common" < "common".
    {"X:\\Course\\COMMON", "Course/Common"},
    // Doubled separators and forward slashes count once.
    {"X:\\\\Course\\\\\\Common//_Image\\Title.PNG", "Course/Common/_Image/Title.PNG"},
    // "." and ".." fold away; nothing climbs above the drive's root.
    {"X:\\Course\\.\\Common\\..\\Common\\_Image", "Course/Common/_Image"},
    {"X:\\..\\Course", "Course"},
    // Missing parts are kept as written, and so is everything below them.
    {"X:\\Course\\Missing\\New.TXT", "Course/Missing/New.TXT"},
    {"X:\\COURSE\\Common\\new.ini", "Course/Common/new.ini"},
    // Windows-1252 names meet their UTF-8 spelling on disk, without regard to case.
    {"X:\\Course\\\xE9L\xC8VE.TXT", "Course/\xC3\x89l\xC3\xA8ve.txt"},
    // Trailing dots and blanks of a name are dropped, as Windows does.
    {"X:\\Course. \\Common.", "Course/Common"},
    {"X:\\", ""},
};

}  // namespace

TEST_F(PathResolution, WindowsFormResolvesAgainstTheDisk)
{
    for (const ResolveCase& c : kResolveCases) {
        std::string expected = m_root.Path();
        if (*c.host)
            expected += std::string("/") + c.host;
        EXPECT_EQ(HostPathFromWin(c.win), expected) << c.win;
    }
}

TEST_F(PathResolution, RootedPathWithoutDriveIsAHostPath)
{
    EXPECT_EQ(HostPathFromWin(m_root.Win("COURSE\\COMMON\\_IMAGE")), m_root.Path() + "/Course/Common/_Image");
    EXPECT_EQ(HostPathFromWin("\\"), "/");
}

TEST_F(PathResolution, ResolutionAlwaysAsksTheDisk)
{
    EXPECT_EQ(HostPathFromWin("X:\\Course\\LATER.txt"), m_root.Path() + "/Course/LATER.txt");
    m_root.Write("Course/later.txt", "x");
    EXPECT_EQ(HostPathFromWin("X:\\Course\\LATER.txt"), m_root.Path() + "/Course/later.txt");
}

TEST_F(PathResolution, ALookupScopeAnswersAsTheDiskDoes)
{
    CPathLookupScope scope;
    for (int round = 0; round < 2; ++round)
        for (const ResolveCase& c : kResolveCases) {
            std::string expected = m_root.Path();
            if (*c.host)
                expected += std::string("/") + c.host;
            EXPECT_EQ(HostPathFromWin(c.win), expected) << c.win << " round " << round;
        }
}

namespace {

struct ScopeChangeCase {
    const char* what;
    const char* win;  // looked up before and after the change
    const char* before;
    const char* after;  // below the drive's folder
    std::function<bool()> change;
};

bool CreateNew(const char* win)
{
    HANDLE file = CreateFileA(win, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

}  // namespace

TEST_F(PathResolution, ChangesMadeThroughTheLayerShowInsideALookupScope)
{
    const ScopeChangeCase cases[] = {
        {"a new file", "X:\\Course\\Common\\sound.wav", "Course/Common/sound.wav", "Course/Common/Sound.WAV",
         [] { return CreateNew("X:\\Course\\Common\\Sound.WAV"); }},
        {"a renamed file", "X:\\Course\\Common\\_Image\\TITLE.png", "Course/Common/_Image/Title.PNG",
         "Course/Common/_Image/TITLE.png",
         [] { return MoveFileA("X:\\Course\\Common\\_Image\\Title.PNG", "X:\\Course\\Common\\_Image\\cover.png") != 0; }},
        {"a deleted file", "X:\\Course\\common\\X.TXT", "Course/common/x.txt", "Course/common/X.TXT",
         [] { return DeleteFileA("X:\\Course\\common\\x.txt") != 0; }},
        {"a new folder", "X:\\Course\\records\\a.wav", "Course/records/a.wav", "Course/Records/a.wav",
         [] { return CreateDirectoryA("X:\\Course\\Records", nullptr) != 0; }},
        {"a copy", "X:\\Course\\copy.png", "Course/copy.png", "Course/Copy.PNG",
         [] { return CopyFileA("X:\\Course\\Common\\_Image\\Title.PNG", "X:\\Course\\Copy.PNG", TRUE) != 0; }},
        {"a new settings file", "X:\\Course\\progress.ini", "Course/progress.ini", "Course/Progress.ini",
         [] { return WritePrivateProfileStringA("Child", "Level", "2", "X:\\Course\\Progress.ini") != 0; }},
        {"a new stream", "X:\\Course\\log.txt", "Course/log.txt", "Course/Log.txt",
         [] {
             FILE* f = WinFopen("X:\\Course\\Log.txt", "w");
             return f && fclose(f) == 0;
         }},
        {"a file made by another thread", "X:\\Course\\later.txt", "Course/later.txt", "Course/LATER.txt",
         [] {
             bool made = false;
             std::thread([&] { made = CreateNew("X:\\Course\\LATER.txt"); }).join();
             return made;
         }},
    };
    for (const ScopeChangeCase& c : cases) {
        SetUp();  // the tree again as it began
        CPathLookupScope scope;
        EXPECT_EQ(HostPathFromWin(c.win), m_root.Host(c.before)) << c.what;
        ASSERT_TRUE(c.change()) << c.what;
        EXPECT_EQ(HostPathFromWin(c.win), m_root.Host(c.after)) << c.what;
    }
}

TEST_F(PathResolution, ALookupScopeForgetsWhenItCloses)
{
    {
        CPathLookupScope scope;
        EXPECT_EQ(HostPathFromWin("X:\\Course\\LATER.txt"), m_root.Path() + "/Course/LATER.txt");
    }
    // Another program's file.
    m_root.Write("Course/later.txt", "x");
    EXPECT_EQ(HostPathFromWin("X:\\Course\\LATER.txt"), m_root.Path() + "/Course/later.txt");
}

TEST_F(PathResolution, RelativeLookupsInAScopeFollowTheCurrentFolder)
{
    m_root.MakeFolder("One");
    m_root.MakeFolder("Two");
    m_root.Write("One/file.txt", "x");
    m_root.Write("Two/File.TXT", "x");
    char* previous = getcwd(nullptr, 0);
    ASSERT_NE(previous, nullptr);
    {
        CPathLookupScope scope;
        ASSERT_EQ(chdir(m_root.Host("One").c_str()), 0);
        EXPECT_EQ(HostPathFromWin("FILE.txt"), "file.txt");
        ASSERT_EQ(chdir(m_root.Host("Two").c_str()), 0);
        EXPECT_EQ(HostPathFromWin("FILE.txt"), "File.TXT");
    }
    EXPECT_EQ(chdir(previous), 0);
    free(previous);
}

TEST(Path, DriveTableEntriesAndDefault)
{
    ClearDriveMappings();
    SetDriveMapping('d', "/media/cdrom/");
    EXPECT_EQ(GetDriveMapping('D'), "/media/cdrom");
    EXPECT_EQ(HostPathFromWin("D:\\Cd1Standard\\x"), "/media/cdrom/Cd1Standard/x");
    // A drive without an entry lives under the user's data folder.
    std::string other = GetDriveMapping('Q');
    EXPECT_NE(other.find("/tovi/drive_q"), std::string::npos) << other;
    EXPECT_EQ(GetDriveMapping('1'), "");
    ClearDriveMappings();
}

TEST(Path, HostPathsReadInWindowsForm)
{
    EXPECT_EQ(WinPathFromHost("/home/ann/course"), "Z:\\home\\ann\\course");
    EXPECT_EQ(WinPathFromHost("/"), "Z:\\");
    EXPECT_EQ(WinPathFromHost("rel/dir"), "rel\\dir");
    EXPECT_EQ(WinPathFromHost("/data/\xC3\x89l\xC3\xA8ve"), "Z:\\data\\\xC9l\xE8ve");
    // Z: maps back to the host's root unless the drive table says otherwise.
    EXPECT_EQ(HostPathFromWin("z:\\home\\ann"), "/home/ann");
}

TEST(Path, HostPathsInsideADrivesFolderAreOnThatDrive)
{
    ClearDriveMappings();
    SetDriveMapping('C', "/srv/c");
    SetDriveMapping('D', "/srv/c/discs/d/");  // nested: the deeper folder wins
    struct Case {
        const char* host;
        const char* win;
    };
    const Case cases[] = {
        {"/srv/c/Morvane/Tovi_CD1", "C:\\Morvane\\Tovi_CD1"},
        {"/srv/c", "C:\\"},
        {"/srv/c/", "C:\\"},
        {"/srv/cd/x", "Z:\\srv\\cd\\x"},  // a name that only begins like the folder
        {"/srv/c/discs/d/Cd1Standard", "D:\\Cd1Standard"},
        {"/srv/c/discs", "C:\\discs"},
        {"/home/ann", "Z:\\home\\ann"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WinPathFromHost(c.host), c.win) << c.host;
    // Back again to the same folders.
    EXPECT_EQ(HostPathFromWin(WinPathFromHost("/srv/c/discs/d/Cd1Standard")), "/srv/c/discs/d/Cd1Standard");
    ClearDriveMappings();
}

TEST(Path, RelativePathsStayRelative)
{
    EXPECT_EQ(HostPathFromWin("no-such-folder\\file.txt"), "no-such-folder/file.txt");
    EXPECT_EQ(HostPathFromWin("..\\up"), "../up");
    EXPECT_EQ(HostPathFromWin(""), ".");
}
