// The installer as its users run it, in GTK under a virtual X server: xdotool clicks and
// types, import reads the screen, SDL's disk output keeps the sound. Everything the
// installation touches (drive C:, menus, registry, lock files) lies in the test's folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/Path.h"
#include "platform/win/Registry.h"
#include "tests/Install/SetupTestSupport.h"
#include "tests/support/Deadline.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/XServer.h"

namespace {

// The small medium, whose discs hold only their markers, and the one with the sample course.
const std::string kMedium = SETUP_MEDIUM;
const std::string kCourseMedium = SETUP_COURSE_MEDIUM;

struct Window {
    std::string id;
    xserver::Geometry g;
};

std::vector<std::string> Ids(const std::string& arguments)
{
    std::istringstream lines(xserver::Shell("xdotool search --onlyvisible " + arguments + " 2>/dev/null"));
    std::vector<std::string> ids;
    for (std::string id; std::getline(lines, id);)
        if (!id.empty())
            ids.push_back(id);
    return ids;
}

bool GeometryOf(const std::string& id, xserver::Geometry& g)
{
    std::istringstream lines(xserver::Shell("xdotool getwindowgeometry --shell " + id + " 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const int value = std::atoi(line.c_str() + eq + 1);
        const std::string key = line.substr(0, eq);
        if (key == "X")
            g.x = value;
        else if (key == "Y")
            g.y = value;
        else if (key == "WIDTH")
            g.width = value;
        else if (key == "HEIGHT")
            g.height = value;
    }
    return g.width > 0;
}

// The visible window whose whole title matches the pattern (a regular expression, without
// quotes; "." stands for a letter with an accent, which is two bytes).
bool WaitFor(const std::string& pattern, Window& window, int seconds = testsupport::kWaitSeconds)
{
    return xserver::Eventually([&] {
        auto ids = Ids("--name '^" + pattern + "$'");
        return !ids.empty() && GeometryOf(window.id = ids.front(), window.g);
    }, seconds);
}

// A window made in dialog units: a click at a point of them.
void Click(const Window& window, double unitsWide, double unitsHigh, int x, int y)
{
    const int px = window.g.x + int(x * window.g.width / unitsWide);
    const int py = window.g.y + int(y * window.g.height / unitsHigh);
    // Without --sync: a pointer already there would wait for a move that never comes.
    xserver::Shell("xdotool mousemove " + std::to_string(px) + " " + std::to_string(py) + " sleep 0.1 click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// With TOVI_E2E_SHOTS naming a folder, the screen goes there as <test>-<name>.png.
void Snap(const std::string& name)
{
    const char* shots = std::getenv("TOVI_E2E_SHOTS");
    if (!shots || !*shots)
        return;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    xserver::Shell("import -window root '" + std::string(shots) + "/" + test + "-" + name + ".png'");
}

void Keys(const Window& window, const std::string& keys)
{
    xserver::Shell("xdotool windowfocus --sync " + window.id + " 2>/dev/null; xdotool key --delay 60 " + keys);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// The wizard: 314 x 190 dialog units, its pages at (7, 7).
const double kSheetWide = 314, kSheetHigh = 190;
void ClickPage(const Window& sheet, int x, int y)
{
    Click(sheet, kSheetWide, kSheetHigh, x + 7, y + 7);
}
void PressNext(const Window& sheet)
{
    Click(sheet, kSheetWide, kSheetHigh, 225, 176);
}

// Started with the test's settings in the place of the same variables of this process.
class Program : public programrun::Child {
public:
    Program(const std::string& path, const std::vector<std::string>& env) : Child(path, {}, env) {}
};

class SetupE2e : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!xserver::HaveTool("xdotool") || !xserver::HaveTool("import") || !getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X server, xdotool and ImageMagick";
        m_root = m_sandbox.Root();
        for (const char* folder : {"home/Desktop", "share/applications"})
            MakeHostFolder(m_root + "/" + folder);
    }

    void TearDown() override
    {
        // The course a second start ran; it is not a child of this process.
        for (pid_t pid : m_courses)
            if (kill(pid, SIGKILL) == 0)
                xserver::Eventually([&] { return kill(pid, 0) != 0 || Zombie(pid); }, testsupport::kWaitSeconds);
    }

    static bool Zombie(pid_t pid)
    {
        const std::string stat = ReadHostFile("/proc/" + std::to_string(pid) + "/stat");
        const auto end = stat.rfind(')');
        return end == std::string::npos || stat.compare(end, 4, ") Z ") == 0;
    }

    // The test's own copy of a medium.
    bool CopyMedium(const std::string& medium)
    {
        if (!HostFileExists(medium + "/Setup/Setup.Inf"))
            return false;
        xserver::Shell("cp -a '" + medium + "' '" + m_root + "/medium'");
        return HostFileExists(m_root + "/medium/Setup/Setup.Inf");
    }

    std::vector<std::string> Environment(const std::string& locale)
    {
        return {"HOME=" + m_root + "/home",
                "XDG_CONFIG_HOME=" + m_root + "/home/.config",
                "XDG_DATA_HOME=" + m_root + "/home/.local/share",
                "XDG_DATA_DIRS=" + m_root + "/share",
                "XDG_RUNTIME_DIR=" + m_root + "/run",
                "TMPDIR=" + m_root + "/tmp",
                "TOVI_REGISTRY_ROOT=" + m_root + "/registry",
                "TOVI_DRIVES=C=" + m_root + "/c",
                "LC_ALL=" + locale,
                "SDL_AUDIODRIVER=disk",
                "SDL_DISKAUDIOFILE=" + m_root + "/sound.raw",
                "TOVI_STANDIN_LOG=" + m_root + "/started",
                "NO_AT_BRIDGE=1",
                "GTK_THEME=Adwaita",
                "GSETTINGS_BACKEND=memory"};
    }

    std::map<std::string, std::string> Snapshot()
    {
        std::map<std::string, std::string> all;
        for (const char* folder : {"c", "share", "home/.local/share", "home/Desktop"})
            for (const auto& [name, bytes] : SnapshotTree(m_root + "/" + folder))
                all[std::string(folder) + "/" + name] = bytes;
        // The layer puts its performance-data keys in a machine store the first time a program
        // with them writes it; they are not the installer's.
        for (const auto& [name, value] : SnapshotRegistry(HKEY_LOCAL_MACHINE))
            if (name != "\\SOFTWARE\\Microsoft\\" && name.rfind("\\SOFTWARE\\Microsoft\\Windows NT\\", 0) != 0)
                all["HKLM" + name] = value;
        return all;
    }

    bool WaitForEnd(Program& program, int seconds = testsupport::kWaitSeconds)
    {
        return xserver::Eventually([&] { return program.Ended(); }, seconds);
    }

    xserver::Screen Shot()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        xserver::Screen screen;
        EXPECT_TRUE(xserver::Grab(screen, m_root));
        return screen;
    }

    // Up to the summary page and its button; answers "Yes" when the folder exists.
    void ThroughTheWizard(const Window& sheet, const std::string& summaryTitle)
    {
        PressNext(sheet);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        PressNext(sheet);
        Window summary;
        ASSERT_TRUE(WaitFor(summaryTitle, summary));
        ClickPage(sheet, 270, 139);
    }

    // The small medium, whose first file of the copy is a pipe that holds the copy until the
    // test lets it go.
    void MediumWithAHeldCopy(std::string& pipe)
    {
        ASSERT_TRUE(CopyMedium(kMedium));
        pipe = m_root + "/medium/Setup/Tovi1/Aaa.pipe";
        ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    }

    // Through the French wizard to the copy, which the pipe at its start holds until the
    // writer closes it; the copy dialog.
    void ToTheHeldCopy(const Window& sheet, const std::string& pipe, int& writer, Window& copy)
    {
        ThroughTheWizard(sheet, "R.*capitulatif des options choisies pour l.installation de Tovi English");
        ASSERT_TRUE(
            xserver::Eventually([&] { return (writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }, testsupport::kWaitSeconds));
        // The copy dialog: the smallest window of the program, 240 x 46 units.
        ASSERT_TRUE(xserver::Eventually([&] {
            for (const std::string& id : Ids("--class setup")) {
                xserver::Geometry g;
                if (GeometryOf(id, g) && g.width < 600 && g.height < 120) {
                    copy.id = id;
                    copy.g = g;
                    return true;
                }
            }
            return false;
        }, testsupport::kWaitSeconds));
        Snap("copy");
    }

    CSetupSandbox m_sandbox;  // moves the registry of this process to the test's folder
    std::string m_root;
    std::vector<pid_t> m_courses;
};

std::string Registry(const char* key, const char* name)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return "<no key>";
    char value[1024] = "";
    DWORD size = sizeof value, type = 0;
    LONG error = RegQueryValueExA(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(handle);
    return error == ERROR_SUCCESS ? std::string(value) : "<no value>";
}

std::string LinkOf(const std::string& path)
{
    std::error_code error;
    return std::filesystem::read_symlink(path, error).string();
}

std::string ProfileValue(const std::string& text, const std::string& key)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.compare(0, key.size() + 1, key + "=") == 0)
            return line.substr(key.size() + 1);
    }
    return "<none>";
}

// The process running that program file, or -1.
pid_t ProcessOf(const std::string& program)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") == std::string::npos && LinkOf(entry.path().string() + "/exe") == program)
            return pid_t(std::atoi(name.c_str()));
    }
    return -1;
}

}  // namespace

TEST_F(SetupE2e, InstallsTheSampleMediumThenStartsTheCourse)
{
    ASSERT_TRUE(CopyMedium(kCourseMedium)) << kCourseMedium << " is missing: its CTest fixture builds it";
    const std::string winMedium = WinPathFromHost(m_root + "/medium");
    {
        Program setup(m_root + "/medium/Setup/setup", Environment("en_US.UTF-8"));
        Window sheet;
        // American English: no module of its own, the description maps it to the British one.
        ASSERT_TRUE(WaitFor("Installing Tovi English", sheet));
        xserver::Screen screen = Shot();
        // The picture (800 x 600) fills the screen: its sky at the top, its hills at the
        // bottom, the sun around (660, 120).
        const auto at = [&](double x, double y) { return screen.At(int(x * screen.width), int(y * screen.height)); };
        EXPECT_TRUE(xserver::Near(at(0.01, 0.003), 90, 160, 250, 20));
        EXPECT_TRUE(xserver::Near(at(0.977, 0.99), 50, 140, 60, 20));
        EXPECT_TRUE(xserver::Near(at(0.825, 0.2), 255, 220, 60, 20));

        Snap("welcome");
        ClickPage(sheet, 120, 89);  // American
        PressNext(sheet);
        Window typePage;
        ASSERT_TRUE(WaitFor("Choosing how to install Tovi English", typePage));
        ClickPage(sheet, 65, 61);    // Custom
        ClickPage(sheet, 276, 83);   // the disc copy
        ClickPage(sheet, 257, 100);  // one more megabyte for the recordings
        ClickPage(sheet, 135, 134);  // the target folder, typed in small letters
        Keys(sheet, "ctrl+a");
        xserver::Shell("xdotool type --delay 60 'c:\\kids'");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Snap("type");
        PressNext(sheet);
        Window summary;
        ASSERT_TRUE(WaitFor("Summary of the options chosen to install Tovi English", summary));
        Snap("summary");
        {
            // The type page's controls went with their page: no white entry where the
            // folder was typed.
            xserver::Screen screen = Shot();
            const int x = sheet.g.x + int((135 + 7) * sheet.g.width / kSheetWide);
            const int y = sheet.g.y + int((134 + 7) * sheet.g.height / kSheetHigh);
            EXPECT_FALSE(xserver::Near(screen.At(x, y), 255, 255, 255, 3));
        }
        ClickPage(sheet, 270, 139);  // Install

        ASSERT_TRUE(xserver::Eventually([&] { return HostFileExists(m_root + "/c/kids/tovi_cd1/bin/UnSetup.aui"); },
                                        testsupport::kWaitSeconds));
        Window end;
        ASSERT_TRUE(WaitFor("Installing Tovi English", end));
        Snap("end");
        Click(end, 241, 106, 120, 91);  // OK
        ASSERT_TRUE(WaitForEnd(setup));
        EXPECT_EQ(setup.ExitCode(), 0);
    }

    // The files, in small letters, and the disc copied beside the installation folder.
    const std::string folder = m_root + "/c/kids/tovi_cd1/";
    for (const char* file : {"bin/tovi", "bin/tovi.ini", "bin/tovi.png", "bin/unsetup.exe", "bin/ang.lan",
                             "common/common_fr.ini", "readme.txt"})
        EXPECT_TRUE(HostFileExists(folder + file)) << file;
    EXPECT_TRUE(HostFolderExists(folder + "Records"));
    EXPECT_TRUE(HostFileExists(m_root + "/c/kids/cd1standard/changecd_standard.ini"));

    // The course's profile.
    const std::string profile = ReadHostFile(folder + "bin/tovi.ini");
    EXPECT_EQ(ProfileValue(profile, "PathHD"), "C:\\KIDS\\Tovi_CD1");
    EXPECT_EQ(ProfileValue(profile, "PathMain"), "C:\\KIDS\\Cd1Standard");
    EXPECT_EQ(ProfileValue(profile, "PathLesson"), winMedium + "\\Cd1Lesson");
    EXPECT_EQ(ProfileValue(profile, "Level"), "1");
    EXPECT_EQ(ProfileValue(profile, "StoringSize"), "31");
    EXPECT_EQ(ProfileValue(profile, "Langage"), "1");
    EXPECT_EQ(ProfileValue(profile, "StudentLang"), "ANG");
    EXPECT_EQ(ProfileValue(profile, "LOC"), "fr");

    // The registry.
    EXPECT_EQ(Registry("Software\\Morvane\\Tovi", "Autoboot"), "C:\\KIDS\\Tovi_CD1\\bin\\tovi");
    EXPECT_EQ(Registry("Software\\Morvane\\Tovi", "InstallDir"), "C:\\KIDS\\Tovi_CD1\\bin\\");
    const char* entry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tovi English CD1";
    EXPECT_EQ(Registry(entry, "UninstallString"),
              "\"C:\\KIDS\\Tovi_CD1\\bin\\unsetup.exe\" -file \"C:\\KIDS\\Tovi_CD1\\bin\\unsetup.aui\"");
    EXPECT_EQ(Registry(entry, "DisplayName"), "Tovi English");
    EXPECT_EQ(Registry("Software\\Morvane\\TestRights", "TestRights"), "<no key>");

    // The menu entries.
    const std::string menu = m_root + "/share/applications/Morvane/";
    const std::string course = ReadHostFile(menu + "Tovi English.desktop");
    EXPECT_NE(course.find("Name=Tovi English\n"), std::string::npos);
    EXPECT_NE(course.find("Exec=\"" + folder + "bin/tovi\"\n"), std::string::npos) << course;
    EXPECT_NE(course.find("Path=" + folder + "bin\n"), std::string::npos) << course;
    EXPECT_NE(course.find("Icon=" + folder + "bin/tovi.png\n"), std::string::npos) << course;
    const std::string uninstall = ReadHostFile(menu + "Uninstall Tovi English.desktop");
    EXPECT_NE(uninstall.find("Exec=\"" + folder + "bin/unsetup.exe\" \"-file\""), std::string::npos) << uninstall;

    // The uninstall log and the error file.
    EXPECT_EQ(ReadHostFile(folder + "bin/UnSetup.aui").substr(0, 4), std::string("\x03\x00\x00\x00", 4));
    EXPECT_EQ(ReadHostFile(m_root + "/home/.config/tovi/windows/err.txt"), "Error Code: 10001 - 6\r\n");

    // The looping tune reached the sound output: not silence.
    const std::string sound = ReadHostFile(m_root + "/sound.raw");
    size_t loud = 0;
    for (size_t i = 0; i + 1 < sound.size(); i += 2)
        loud += std::abs(int16_t(uint8_t(sound[i]) | uint8_t(sound[i + 1]) << 8)) > 1000;
    EXPECT_GT(loud, 1000u);

    // A second start: the installed course runs, in its own folder, and the installer ends
    // without a window.
    std::vector<std::string> env = Environment("en_US.UTF-8");
    env.push_back("TOVI_TRACE_FILE=" + m_root + "/trace.txt");
    env.push_back("TOVI_AUDIO_MIXER=software");
    for (std::string& e : env)
        if (e.rfind("SDL_DISKAUDIOFILE=", 0) == 0)
            e = "SDL_DISKAUDIOFILE=" + m_root + "/course.raw";
    Program again(m_root + "/medium/Setup/setup", env);
    ASSERT_TRUE(WaitForEnd(again));
    EXPECT_EQ(again.ExitCode(), 0);
    EXPECT_TRUE(Ids("--name 'Tovi English'").empty());
    pid_t running = -1;
    ASSERT_TRUE(xserver::Eventually([&] { return (running = ProcessOf(folder + "bin/tovi")) > 0; }, testsupport::kWaitSeconds))
        << "the course did not start";
    m_courses.push_back(running);
    // Started by the Autoboot command, in the folder where its profile lies.
    EXPECT_EQ(ReadHostFile("/proc/" + std::to_string(running) + "/cmdline"),
              std::string("C:\\KIDS\\Tovi_CD1\\bin\\tovi") + '\0');
    EXPECT_EQ(LinkOf("/proc/" + std::to_string(running) + "/cwd"), folder + "bin");
    // Its window: after the titles, the identification screen from the installation
    // folder, its green floor in the lower left corner.
    Window main;
    ASSERT_TRUE(xserver::Eventually([&] {
        for (const std::string& id : Ids("--name '^Tovi$'"))
            if (GeometryOf(id, main.g) && main.g.width == 1024 && main.g.height == 768)
                return true;
        return false;
    }, testsupport::kWaitSeconds)) << ReadHostFile(m_root + "/trace.txt");
    EXPECT_TRUE(xserver::Eventually([&] {
        xserver::Screen screen;
        return xserver::Grab(screen, m_root) && xserver::Near(screen.At(main.g.x + 5, main.g.y + 760), 150, 200, 130, 30);
    }, testsupport::kWaitSeconds)) << ReadHostFile(m_root + "/trace.txt");
    Snap("course");
    const std::string trace = ReadHostFile(m_root + "/trace.txt");
    EXPECT_NE(trace.find("Tovi has been loaded"), std::string::npos);
    EXPECT_EQ(trace.find("could not be loaded"), std::string::npos) << trace;
}

TEST_F(SetupE2e, ACancelledRunLeavesNothing)
{
    std::string pipe;
    ASSERT_NO_FATAL_FAILURE(MediumWithAHeldCopy(pipe));
    // No picture: the gradient shows.
    unlink((m_root + "/medium/Setup/Medias/picture.png").c_str());
    auto before = Snapshot();
    {
        Program setup(m_root + "/medium/Setup/setup", Environment("fr_FR.UTF-8"));
        Window sheet;
        ASSERT_TRUE(WaitFor("Installation de Tovi English", sheet));
        xserver::Screen screen = Shot();
        // Row y is in shade y * 63 / height, from 255 down by 4.
        const int h = screen.height;
        for (int y : {0, h / 63 - 1, h / 63 + 1, h / 2, h - 1})
            EXPECT_TRUE(xserver::Near(screen.At(5, y), 0, 0, 255 - 4 * (y * 63 / h), 2)) << y;
        int writer = -1;
        Window copy;
        ASSERT_NO_FATAL_FAILURE(ToTheHeldCopy(sheet, pipe, writer, copy));
        Click(copy, 240, 46, 212, 13);  // Annuler
        close(writer);
        Window interrupted;
        ASSERT_TRUE(WaitFor("Interruption de l.installation de Tovi English", interrupted));
        Snap("interrupted");
        Click(interrupted, 235, 97, 117, 81);  // Quitter
        ASSERT_TRUE(WaitForEnd(setup));
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(SetupE2e, AKillDuringTheCopyRollsItBackAndEnds)
{
    std::string pipe;
    ASSERT_NO_FATAL_FAILURE(MediumWithAHeldCopy(pipe));
    auto before = Snapshot();
    {
        Program setup(m_root + "/medium/Setup/setup", Environment("fr_FR.UTF-8"));
        Window sheet;
        ASSERT_TRUE(WaitFor("Installation de Tovi English", sheet));
        int writer = -1;
        Window copy;
        ASSERT_NO_FATAL_FAILURE(ToTheHeldCopy(sheet, pipe, writer, copy));
        // The tune plays: the sound output is open when the kill comes.
        ASSERT_TRUE(xserver::Eventually([&] { return !ReadHostFile(m_root + "/sound.raw").empty(); }, testsupport::kWaitSeconds));
        const pid_t pid = ProcessOf(m_root + "/medium/Setup/setup");
        ASSERT_GT(pid, 0);
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        close(writer);
        // No box waits for an answer: the installer ends by itself.
        ASSERT_TRUE(WaitForEnd(setup));
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(SetupE2e, AFailingRunLeavesNothing)
{
    ASSERT_TRUE(CopyMedium(kMedium));
    // The course's profile is missing from the medium: its step fails after the copy.
    unlink((m_root + "/medium/Setup/Tovi1/Bin/Tovi.ini").c_str());
    auto before = Snapshot();
    {
        Program setup(m_root + "/medium/Setup/setup", Environment("fr_FR.UTF-8"));
        Window sheet;
        ASSERT_TRUE(WaitFor("Installation de Tovi English", sheet));
        ThroughTheWizard(sheet, "R.*capitulatif des options choisies pour l.installation de Tovi English");
        Window failed;
        ASSERT_TRUE(WaitFor("Erreur lors de l.installation de Tovi English", failed));
        Snap("failed");
        Click(failed, 240, 95, 120, 79);  // its one button
        ASSERT_TRUE(WaitForEnd(setup));
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_NE(ReadHostFile(m_root + "/home/.config/tovi/windows/err.txt").find("Error Code: 7101 - 0"),
              std::string::npos);
}

// The README's recipe without root: an ordinary user, who cannot write the menu of all
// users, installs the course with its menu entries in the user's own menu.
TEST_F(SetupE2e, AnOrdinaryUserInstallsWithTheMenuEntriesInTheirOwnMenu)
{
    ASSERT_TRUE(CopyMedium(kMedium));
    for (const char* folder : {"c", "registry", "run", "tmp", "home/.config", "home/.local/share"})
        MakeHostFolder(m_root + "/" + folder);
    std::string program = m_root + "/medium/Setup/setup";
    std::vector<std::string> args;
    if (geteuid() == 0) {
        // As root the run becomes nobody, who owns what the recipe writes; the rest stays root's.
        xserver::Shell("chmod 755 '" + m_root + "' && chown -R 65534:65534 '" + m_root + "/home' '" + m_root + "/c' '" +
                       m_root + "/registry' '" + m_root + "/run' '" + m_root + "/tmp'");
        args = {"--reuid=65534", "--regid=65534", "--clear-groups", "--", program};
        program = "/usr/bin/setpriv";
        if (!HostFileExists(program))
            GTEST_SKIP() << "setpriv is missing";
    }
    xserver::Shell("chmod -R a-w '" + m_root + "/share'");
    {
        programrun::Child setup(program, args, Environment("fr_FR.UTF-8"));
        Window sheet;
        ASSERT_TRUE(WaitFor("Installation de Tovi English", sheet));
        ThroughTheWizard(sheet, "R.*capitulatif des options choisies pour l.installation de Tovi English");
        Window end;
        ASSERT_TRUE(xserver::Eventually([&] { return Registry("Software\\Morvane\\Tovi", "InstallDir") != "<no key>"; },
                                        testsupport::kWaitSeconds))
            << ReadHostFile(m_root + "/home/.config/tovi/windows/err.txt");
        ASSERT_TRUE(WaitFor("Installation de Tovi English", end));
        Snap("ordinary-user-end");
        Click(end, 241, 106, 120, 91);  // OK
        ASSERT_TRUE(xserver::Eventually([&] { return setup.Ended(); }, testsupport::kWaitSeconds));
        EXPECT_EQ(setup.ExitCode(), 0);
    }
    int entries = 0;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(m_root + "/home/.local/share/applications/Morvane", error))
        entries += entry.path().extension() == ".desktop";
    EXPECT_EQ(entries, 2) << "the course's and the uninstaller's entries in the user's menu";
    EXPECT_FALSE(HostFolderExists(m_root + "/share/applications/Morvane"));
}
