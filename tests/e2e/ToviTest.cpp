// The program tovi itself under Xvfb, on a copy of the sample course: the normal run from
// the titles to the closing credits, a second copy, the ways start-up stops, the other disc
// and the other worlds. Input by xdotool; checks on the X server's pixels, the program's
// exit code, its trace file, the files it leaves and the sound it played (SDL's disk
// driver, measured by sox).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/ProgramRun.h"
#include "../support/XServer.h"

namespace {

using programrun::CourseCache;
using programrun::FileExists;
using xserver::Eventually;
using xserver::HaveTool;
using xserver::Near;
using xserver::Shell;

long FileSize(const std::string& path)
{
    struct stat s;
    return stat(path.c_str(), &s) == 0 ? long(s.st_size) : -1;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// An integer key of the section of an ini file of the course whose key 'match' has the
// value 'value' (the button a command runs); -1 when there is none.
int ButtonKey(const std::string& file, const std::string& value, const std::string& key)
{
    std::istringstream lines(ReadAll(file));
    std::string line;
    std::vector<std::pair<std::string, std::string>> section;
    auto found = [&]() {
        bool matches = false;
        int result = -1;
        for (const auto& [k, v] : section) {
            if (k == "LEFTBUTTONUP" && v == value)
                matches = true;
            if (k == key)
                result = std::atoi(v.c_str());
        }
        return matches ? result : -1;
    };
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            if (found() >= 0)
                return found();
            section.clear();
        } else if (line.find('=') != std::string::npos) {
            section.push_back({line.substr(0, line.find('=')), line.substr(line.find('=') + 1)});
        }
    }
    return found();
}

// One row of a picture file as RGB bytes, read by ImageMagick.
std::vector<unsigned char> PictureRow(const std::string& file, int y)
{
    const std::string raw = Shell("convert '" + file + "' -crop x1+0+" + std::to_string(y) +
                                  " +repage -depth 8 rgb:- 2>/dev/null");
    return std::vector<unsigned char>(raw.begin(), raw.end());
}

// The loudness of a raw 44.1 kHz stereo 16-bit recording, in dB, from sox; -200 when
// there is none.
double RmsLevel(const std::string& raw)
{
    if (FileSize(raw) <= 0)
        return -200;
    const std::string out =
        Shell("sox -t raw -r 44100 -e signed -b 16 -c 2 '" + raw + "' -n stats 2>&1 | awk '/RMS lev dB/ {print $4}'");
    return out.empty() || out.find("inf") != std::string::npos ? -200 : std::atof(out.c_str());
}

class ToviRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (std::getenv("DISPLAY"))
            s_courseBuilt = programrun::EnsureCourse();
    }

    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display (CTest runs this under an X server of its own)";
        if (!HaveTool("xdotool") || !HaveTool("import") || !HaveTool("convert") || !HaveTool("sox"))
            GTEST_SKIP() << "xdotool, ImageMagick or sox is missing";
        ASSERT_TRUE(s_courseBuilt) << "the sample course could not be built";
        char pattern[] = "/tmp/tovi-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        // The run writes progress files and recordings: a copy of the course of its own.
        ASSERT_EQ(std::system(("cp -a '" + CourseCache() + "' '" + m_dir + "/course'").c_str()), 0);
        m_course = m_dir + "/course";
        // No child has played yet.
        std::system(("rm -f '" + m_course + "'/C/Tovi*/Identification/_File/*.his").c_str());
        std::string drives = ReadAll(m_course + "/drives");
        while (!drives.empty() && (drives.back() == '\n' || drives.back() == '\r'))
            drives.pop_back();
        for (size_t at = drives.find(CourseCache()); at != std::string::npos; at = drives.find(CourseCache()))
            drives.replace(at, CourseCache().size(), m_course);
        m_drives = drives;
        // The program, the libraries it loads from its own folder and the speech kit's folder,
        // where the kit writes its settings: every run has its own.
        const std::string bin = std::string(TOVI_BINARY_DIR) + "/bin";
        ASSERT_EQ(std::system(("mkdir -p '" + m_dir + "/program/Asr1600' '" + m_dir + "/run' '" + m_dir + "/registry' && cp '" +
                               bin + "/tovi' '" + bin + "/Trace.so' '" + bin + "/kvd.so' '" + bin + "/asr32313.so' '" +
                               m_dir + "/program/' && chmod 700 '" + m_dir + "/run'")
                                  .c_str()),
                  0);
    }

    void TearDown() override
    {
        for (pid_t& pid : m_pids)
            programrun::Kill(pid);
        if (!m_dir.empty() && !HasFailure())
            std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    std::string Profile(int level) const { return m_course + (level == 1 ? "/bin" : "/bin" + std::to_string(level)); }
    std::string HardDisk(int level) const
    {
        return m_course + (level == 1 ? "/C/Tovi" : "/C/Tovi" + std::to_string(level));
    }

    // Starts a copy of the program in the profile folder of the level; its index.
    size_t Launch(int level)
    {
        const std::vector<std::string> env = programrun::Environment(
            {"TOVI_", "SDL_", "XDG_RUNTIME_DIR="},
            {"TOVI_DRIVES=" + m_drives, "TOVI_TRACE_FILE=" + m_dir + "/trace.txt",
             "TOVI_REGISTRY_ROOT=" + m_dir + "/registry", "TOVI_AUDIO_MIXER=software", "XDG_RUNTIME_DIR=" + m_dir + "/run",
             "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + m_dir + "/audio" + std::to_string(m_pids.size()) + ".raw",
             "SDL_DISKAUDIOFILEIN=/dev/null"});
        const pid_t pid = programrun::Spawn(m_dir + "/program/tovi", Profile(level), env);
        EXPECT_GT(pid, 0);
        m_pids.push_back(pid);
        return m_pids.size() - 1;
    }

    // Starts the program and waits for its window.
    void Start(int level)
    {
        Launch(level);
        ASSERT_TRUE(Eventually([this] { return FindMain(); }, 60)) << "the program's window did not appear";
    }

    // The program's own window: the one of the display's size.
    bool FindMain()
    {
        for (const std::string& id : Windows("^Tovi$")) {
            xserver::Geometry g;
            if (Geometry(id, g) && g.width == 1024 && g.height == 768) {
                m_window = g;
                return true;
            }
        }
        return false;
    }

    // The top-level window whose name is exactly 'name' (the X server's own list: the
    // message boxes are plain windows that xdotool's search passes over); empty when none.
    std::string WindowNamed(const std::string& name)
    {
        std::istringstream lines(Shell("xwininfo -root -tree 2>/dev/null"));
        std::string line;
        const std::string quoted = " \"" + name + "\":";
        while (std::getline(lines, line)) {
            const auto at = line.find(quoted);
            if (at == std::string::npos)
                continue;
            std::istringstream words(line);
            std::string id;
            words >> id;
            return id;
        }
        return "";
    }

    std::vector<std::string> Windows(const std::string& name)
    {
        std::istringstream lines(Shell("xdotool search --onlyvisible --name '" + name + "' 2>/dev/null"));
        std::vector<std::string> ids;
        std::string line;
        while (std::getline(lines, line))
            if (!line.empty())
                ids.push_back(line);
        return ids;
    }

    bool Geometry(const std::string& id, xserver::Geometry& g)
    {
        return xserver::ParseGeometry(Shell("xdotool getwindowgeometry --shell " + id + " 2>/dev/null"), g);
    }

    // Waits for a copy to end: its exit code, or -1 while it runs.
    int WaitForEnd(size_t which, int seconds) { return programrun::WaitForExit(m_pids[which], seconds); }

    // With TOVI_E2E_SHOTS naming a folder, every grab is kept there as a picture of the
    // program's window, for a look at what the run showed.
    bool Grab()
    {
        if (!xserver::Grab(m_screen, m_dir))
            return false;
        if (const char* shots = std::getenv("TOVI_E2E_SHOTS")) {
            std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            for (char& c : test)
                if (c == '/')
                    c = '_';
            std::system(("convert -size " + std::to_string(m_screen.width) + "x" + std::to_string(m_screen.height) +
                         " -depth 8 rgb:'" + m_dir + "/screen.rgb' -crop 1024x768+" + std::to_string(m_window.x) +
                         "+" + std::to_string(m_window.y) + " '" + shots + "/" +
                         test + "-" + std::to_string(m_shots++) + ".png'")
                            .c_str());
        }
        return true;
    }
    const unsigned char* At(int x, int y) const { return m_screen.At(m_window.x + x, m_window.y + y); }
    bool ShowsAt(int x, int y, int r, int g, int b, int seconds = 10, int tolerance = 12)
    {
        return Eventually([&] { return Grab() && Near(At(x, y), r, g, b, tolerance); }, seconds);
    }
    // Percent of the points of screen row y (every 16th pixel) that show the picture's row y,
    // the picture seen from its column 'left' (wrapping).
    int RowMatch(const std::vector<unsigned char>& row, int width, int left, int y) const
    {
        int same = 0, total = 0;
        for (int x = 0; x < 1024; x += 16, ++total) {
            const unsigned char* p = &row[size_t((left + x) % width) * 3];
            if (Near(At(x, y), p[0], p[1], p[2], 16))
                ++same;
        }
        return same * 100 / total;
    }
    // Waits until row y of the screen shows the picture at some view.
    bool ShowsPicture(const std::string& file, int y, int seconds)
    {
        const std::vector<unsigned char> row = PictureRow(file, y);
        const int width = int(row.size() / 3);
        if (width < 1024)
            return false;
        return Eventually(
            [&] {
                if (!Grab())
                    return false;
                for (int left = 0; left < width; left += 4)
                    if (RowMatch(row, width, left, y) >= 80)
                        return true;
                return false;
            },
            seconds);
    }

    // Rows of the name field (design 400 x 72 at its level's place) that hold dark ink.
    int InkHeight(int fieldX, int fieldY)
    {
        int first = -1, last = -1;
        for (int y = fieldY + 8; y < fieldY + 64; ++y)
            for (int x = fieldX + 12; x < fieldX + 388; ++x) {
                const unsigned char* p = At(x, y);
                if (p[0] + p[1] + p[2] < 330) {
                    if (first < 0)
                        first = y;
                    last = y;
                    break;
                }
            }
        return first < 0 ? 0 : last - first + 1;
    }

    void Move(int x, int y)
    {
        Shell("xdotool mousemove " + std::to_string(m_window.x + x) + " " + std::to_string(m_window.y + y));
    }
    void Click(int x, int y)
    {
        Move(x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Shell("xdotool click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    void Key(const char* name) { Shell(std::string("xdotool key ") + name); }
    void Type(const char* text) { Shell(std::string("xdotool type --delay 150 '") + text + "'"); }

    // The titles, skipped with Space, to the identification.
    void ToIdentification()
    {
        // The stage's curtain around the titles' video.
        ASSERT_TRUE(ShowsAt(5, 700, 180, 30, 50, 60, 40)) << "no titles";
        Key("space");
        // The identification's floor, green, in the lower left corner.
        ASSERT_TRUE(ShowsAt(5, 760, 150, 200, 130, 20, 30)) << "no identification screen";
    }

    // A new child typed in and confirmed with the check button of the level's layout.
    void Identify(int level, const char* name)
    {
        Type(name);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const int check[3][2] = {{199, 550}, {686, 480}, {154, 505}};
        Click(check[level - 1][0] + 75, check[level - 1][1] + 75);
    }

    std::string Trace() const { return ReadAll(m_dir + "/trace.txt"); }

    static bool s_courseBuilt;
    std::string m_dir;
    std::string m_course;
    std::string m_drives;
    std::vector<pid_t> m_pids;
    xserver::Geometry m_window;
    xserver::Screen m_screen;
    int m_shots = 0;
};

bool ToviRun::s_courseBuilt = false;

TEST_F(ToviRun, NormalRunFromTheTitlesToTheClosingCredits)
{
    Start(1);
    ToIdentification();
    // A new child's placeholder "- - -": a thin line of dashes in the name field.
    ASSERT_TRUE(Grab());
    const int dashes = InkHeight(32, 23);
    EXPECT_GT(dashes, 0);
    EXPECT_LT(dashes, 8);
    Type("Zoe");
    EXPECT_TRUE(Eventually([this] { return Grab() && InkHeight(32, 23) >= 12; }, 5)) << "the letters do not show";
    Click(199 + 75, 550 + 75);

    // The home screen: its sky and hills, once the mascot's hello has gone.
    const std::string home = HardDisk(1) + "/Home/_Image/home.png";
    ASSERT_TRUE(ShowsPicture(home, 690, 30)) << "no home screen";

    // Its quit window, and yes.
    const std::string ini = HardDisk(1) + "/Home/Home.ini";
    const int exitX = ButtonKey(ini, "exit", "X"), exitY = ButtonKey(ini, "exit", "Y");
    ASSERT_GE(exitX, 0) << "the home screen has no quit button";
    Click(exitX + 30, exitY + 30);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // The quit window is centred; its yes figure (150 x 200) stands at (17, 197) in it.
    const int windowX = (1024 - 770) / 2, windowY = (768 - 420) / 2;
    Click(windowX + 17 + 75, windowY + 197 + 100);

    // The goodbye, the closing credits on the stage's curtain, then the end.
    EXPECT_TRUE(ShowsAt(5, 700, 180, 30, 50, 30, 40)) << "no closing credits";
    EXPECT_EQ(WaitForEnd(0, 60), 0);
    EXPECT_EQ(FileSize(HardDisk(1) + "/Identification/_File/Zoe000.his"), 5312 + 3);
    EXPECT_FALSE(FileExists(HardDisk(1) + "/Common/mixer.ser"));
    EXPECT_GT(RmsLevel(m_dir + "/audio0.raw"), -50.0) << "the program was silent";
    const std::string trace = Trace();
    EXPECT_NE(trace.find("DirectSound has been Connected"), std::string::npos);
    EXPECT_EQ(trace.find("Unable to connect to speech recognition engine"), std::string::npos);
    EXPECT_NE(trace.find("ExitInstance [Application stopped "), std::string::npos);
}

TEST_F(ToviRun, ASecondCopyEndsAtOnceAndTheFirstGoesOn)
{
    Start(1);
    const size_t second = Launch(1);
    EXPECT_EQ(WaitForEnd(second, 5), 0);
    // One window of the program only.
    int programs = 0;
    for (const std::string& id : Windows("^Tovi$")) {
        xserver::Geometry g;
        if (Geometry(id, g) && g.width == 1024)
            ++programs;
    }
    EXPECT_EQ(programs, 1);
    // The first still answers: Space skips its titles.
    ToIdentification();
}

TEST_F(ToviRun, WithoutAnyDiscABoxSaysSoAndReturnEnds)
{
    std::remove((m_course + "/D/ChangeCD_Standard.ini").c_str());
    std::remove((m_course + "/E/ChangeCD_Lesson.ini").c_str());
    Launch(1);
    // The box: a window of its own, captioned with the program's title exactly.
    std::string box;
    ASSERT_TRUE(Eventually([&] { return !(box = WindowNamed("tovi")).empty(); }, 20)) << "no message box";
    // No screen: the program's window stays black behind the box.
    if (FindMain()) {
        ASSERT_TRUE(Grab());
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{5, 5}, {1018, 760}, {512, 700}})
            EXPECT_TRUE(Near(At(x, y), 0, 0, 0, 4)) << x << "," << y;
    }
    Shell("xdotool windowfocus " + box + " && xdotool key Return");
    EXPECT_EQ(WaitForEnd(0, 10), 0);
}

TEST_F(ToviRun, WithTheLessonDiscOnlyAnExerciseAsksForTheGamesDisc)
{
    std::remove((m_course + "/D/ChangeCD_Standard.ini").c_str());
    Start(1);
    ToIdentification();
    Identify(1, "Zoe");
    ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/Home/_Image/home.png", 690, 30)) << "no home screen";
    const std::string home = HardDisk(1) + "/Home/Home.ini";
    const int doorX = ButtonKey(home, "play place bedroom", "X"), doorY = ButtonKey(home, "play place bedroom", "Y");
    ASSERT_GE(doorX, 0);
    Click(doorX + 60, doorY + 60);
    ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/Home/bedroom/_Image/bedroom.png", 740, 20)) << "no bedroom";
    const std::string place = HardDisk(1) + "/Home/bedroom/bedroom.ini";
    const int gameX = ButtonKey(place, "play exercise exercise", "X");
    const int gameY = ButtonKey(place, "play exercise exercise", "Y");
    ASSERT_GE(gameX, 0) << "the place has no exercise button";
    Click(gameX + 40, gameY + 40);

    // The prompt, 600 x 380 and centred: its purple rim, and the mascot's spoken request.
    EXPECT_TRUE(ShowsAt(212 + 3, 194 + 190, 130, 90, 220, 10, 30)) << "no disc prompt";
    EXPECT_TRUE(Eventually([this] { return Trace().find("Pe_InsertGame_CD123_fr.mp3") != std::string::npos; }, 5));
    // The disc goes in: the prompt closes and the exercise menu comes.
    WriteAll(m_course + "/D/ChangeCD_Standard.ini", "[CD]\r\nNAME=Standard\r\n");
    EXPECT_TRUE(ShowsPicture(m_course + "/D/Exercise/_Image/ExerciseBack.png", 560, 15)) << "no exercise menu";
}

TEST_F(ToviRun, LevelZeroEndsAtOnceWithoutAWindow)
{
    const std::string profile = Profile(1) + "/Tovi.ini";
    std::string text = ReadAll(profile);
    text.replace(text.find("LEVEL=1"), 7, "LEVEL=0");
    WriteAll(profile, text);
    Launch(1);
    EXPECT_EQ(WaitForEnd(0, 10), 0);
    EXPECT_FALSE(FindMain());
    EXPECT_NE(Trace().find("Can't load application profile"), std::string::npos);
}

TEST_F(ToviRun, WithoutItsMessagesFileTheProgramEndsSilently)
{
    std::remove((HardDisk(1) + "/Common/Common_fr.ini").c_str());
    Launch(1);
    EXPECT_EQ(WaitForEnd(0, 15), 0);
    EXPECT_TRUE(WindowNamed("tovi").empty());
    const std::string trace = Trace();
    EXPECT_NE(trace.find("Tovi has been loaded"), std::string::npos);
    EXPECT_EQ(trace.find("DirectDraw has been Connected"), std::string::npos);
}

class ToviLevels : public ToviRun, public ::testing::WithParamInterface<int> {};

TEST_P(ToviLevels, IdentificationAtTheLevelsLayoutThenItsPanorama)
{
    const int level = GetParam();
    Start(level);
    ToIdentification();
    // The check button of the level's layout: green at its centre.
    const int check[3][2] = {{199, 550}, {686, 480}, {154, 505}};
    ASSERT_TRUE(Grab());
    // Above the tick, inside the badge.
    const unsigned char* p = At(check[level - 1][0] + 75, check[level - 1][1] + 35);
    EXPECT_GT(int(p[1]), int(p[0]) + 30) << "no check button where the level puts it";
    Identify(level, "Zoe");
    const char* world = level == 2 ? "City" : "World";
    const std::string panorama = HardDisk(1) + "/" + world + "/_Image/" + (level == 2 ? "city" : "world") + ".png";
    EXPECT_TRUE(ShowsPicture(panorama, 720, 30)) << "no " << world << " panorama";
}

INSTANTIATE_TEST_SUITE_P(CityAndWorld, ToviLevels, ::testing::Values(2, 3));

}  // namespace
