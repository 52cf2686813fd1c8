#include <gtest/gtest.h>

#include <string>

#include "platform/win/Path.h"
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

TEST(Path, RelativePathsStayRelative)
{
    EXPECT_EQ(HostPathFromWin("no-such-folder\\file.txt"), "no-such-folder/file.txt");
    EXPECT_EQ(HostPathFromWin("..\\up"), "../up");
    EXPECT_EQ(HostPathFromWin(""), ".");
}
