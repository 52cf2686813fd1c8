// The speaking activities in the real program under Xvfb, on a copy of the sample course: a
// place's lesson, the second video, Play with its subtitles, Television, and a dialogue in
// which the child's line comes from SDL's disk microphone and is recorded under the child's
// name; the dictionary index, a family's page and the tab back. Input by xdotool; checks on the X server's pixels, the trace and the files left.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../../support/ProgramRun.h"
#include "../../support/XServer.h"

namespace {

using programrun::CourseCache;
using programrun::FileExists;
using xserver::Eventually;
using xserver::HaveTool;
using xserver::Near;
using xserver::Shell;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

long FileSize(const std::string& path)
{
    struct stat s;
    return stat(path.c_str(), &s) == 0 ? long(s.st_size) : -1;
}

// X and Y of the button of a description whose action is 'action'; false when none.
bool ButtonAt(const std::string& ini, const std::string& action, int& x, int& y)
{
    std::istringstream lines(ReadAll(ini) + "\n[end]\n");
    std::string line;
    int sx = -1, sy = -1;
    bool match = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            if (match && sx >= 0 && sy >= 0) {
                x = sx, y = sy;
                return true;
            }
            sx = sy = -1;
            match = false;
        } else if (line.rfind("X=", 0) == 0) {
            sx = std::atoi(line.c_str() + 2);
        } else if (line.rfind("Y=", 0) == 0) {
            sy = std::atoi(line.c_str() + 2);
        } else if (line == "LEFTBUTTONUP=" + action) {
            match = true;
        }
    }
    return false;
}

// The colour of a picture's pixel, read by ImageMagick.
bool PixelOf(const std::string& png, int x, int y, int rgb[3])
{
    const std::string out = Shell("convert '" + png + "' -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) +
                                  " -depth 8 -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:- 2>/dev/null");
    return std::sscanf(out.c_str(), "%d %d %d", &rgb[0], &rgb[1], &rgb[2]) == 3;
}

class LessonRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveTool("xdotool") || !HaveTool("import") || !HaveTool("ffmpeg") || !std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X server, xdotool, ImageMagick and ffmpeg";
        ASSERT_TRUE(programrun::EnsureCourse());
        char pattern[] = "/tmp/lesson-run-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_course = m_dir + "/course";
        ASSERT_EQ(std::system(("cp -a '" + CourseCache() + "' '" + m_course + "'").c_str()), 0);
        std::string drives = ReadAll(m_course + "/drives");
        for (size_t at; (at = drives.find(CourseCache())) != std::string::npos;)
            drives.replace(at, CourseCache().size(), m_course);
        while (!drives.empty() && (drives.back() == '\n' || drives.back() == '\r'))
            drives.pop_back();
        m_drives = drives;
        const std::string bin = std::string(TOVI_BINARY_DIR) + "/bin";
        ASSERT_EQ(std::system(("mkdir -p '" + m_dir + "/program/Asr1600' '" + m_dir + "/run' '" + m_dir +
                               "/registry' && cp '" + bin + "/tovi' '" + bin + "/Trace.so' '" + bin + "/kvd.so' '" +
                               bin + "/asr32313.so' '" + m_dir + "/program/' && chmod 700 '" + m_dir + "/run'")
                                  .c_str()),
                  0);
    }

    void TearDown() override
    {
        programrun::Kill(m_pid);
        if (!m_dir.empty() && !HasFailure())
            std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    std::string Lesson() const { return m_course + "/E/Lesson"; }
    std::string HardDisk() const { return m_course + "/C/Tovi"; }
    std::string Trace() const { return ReadAll(m_dir + "/trace.txt"); }
    bool Traced(const std::string& text, int seconds = 60)
    {
        return Eventually([&] { return Running() && Trace().find(text) != std::string::npos; }, seconds);
    }
    bool Running()
    {
        if (m_pid <= 0)
            return false;
        pid_t pid = m_pid;
        if (programrun::WaitForExit(pid, 0) != -1) {
            m_pid = -1;
            return false;
        }
        return true;
    }

    // The program, its microphone reading the file 'feed' (raw 16-bit mono).
    void Start(const std::string& feed)
    {
        const std::vector<std::string> env = programrun::Environment(
            {"TOVI_", "SDL_", "XDG_RUNTIME_DIR="},
            {"TOVI_DRIVES=" + m_drives, "TOVI_TRACE_FILE=" + m_dir + "/trace.txt",
             "TOVI_REGISTRY_ROOT=" + m_dir + "/registry", "TOVI_AUDIO_MIXER=software",
             "XDG_RUNTIME_DIR=" + m_dir + "/run", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + m_dir + "/audio.raw",
             "SDL_DISKAUDIOFILEIN=" + feed});
        m_pid = programrun::Spawn(m_dir + "/program/tovi", m_course + "/bin", env);
        ASSERT_GT(m_pid, 0);
        // On a heavily loaded machine a start has been seen to idle without ever mapping its
        // window: that copy is ended and the program started once more.
        if (!Eventually([this] { return !Running() || FindMain(); }, testsupport::kWaitSeconds) && Running()) {
            programrun::Kill(m_pid);
            m_pid = programrun::Spawn(m_dir + "/program/tovi", m_course + "/bin", env);
            ASSERT_GT(m_pid, 0);
        }
        ASSERT_TRUE(Eventually([this] { return Running() && FindMain(); }, testsupport::kWaitSeconds))
            << "no program window";
    }

    bool FindMain()
    {
        std::istringstream ids(Shell("xdotool search --onlyvisible --name '^Tovi$' 2>/dev/null"));
        std::string id;
        while (std::getline(ids, id)) {
            xserver::Geometry g;
            if (xserver::ParseGeometry(Shell("xdotool getwindowgeometry --shell " + id + " 2>/dev/null"), g) &&
                g.width == 1024 && g.height == 768) {
                m_window = g;
                return true;
            }
        }
        return false;
    }

    // With TOVI_E2E_SHOTS naming a folder, every grab is kept there.
    bool Grab()
    {
        if (!xserver::Grab(m_screen, m_dir))
            return false;
        if (const char* shots = std::getenv("TOVI_E2E_SHOTS"))
            std::system(("convert -size " + std::to_string(m_screen.width) + "x" + std::to_string(m_screen.height) +
                         " -depth 8 rgb:'" + m_dir + "/screen.rgb' -crop 1024x768+" + std::to_string(m_window.x) + "+" +
                         std::to_string(m_window.y) + " '" + shots + "/lesson-" + std::to_string(m_shots++) + ".png'")
                            .c_str());
        return true;
    }
    const unsigned char* At(int x, int y) const { return m_screen.At(m_window.x + x, m_window.y + y); }

    // The window shows the picture's pixel at (x, y).
    bool ShowsPicture(const std::string& png, int x, int y, int seconds = 60)
    {
        int rgb[3];
        if (!PixelOf(png, x, y, rgb))
            return false;
        return Eventually([&] { return Running() && Grab() && Near(At(x, y), rgb[0], rgb[1], rgb[2], 12); }, seconds);
    }

    void Click(int x, int y)
    {
        Shell("xdotool mousemove " + std::to_string(m_window.x + x) + " " + std::to_string(m_window.y + y));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Shell("xdotool click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    // The titles (the stage's curtain), skipped; the identification (its green floor); a new
    // child; the home screen and its bedroom.
    void ToBedroom()
    {
        ASSERT_TRUE(Eventually([&] { return Grab() && Near(At(5, 700), 180, 30, 50, 40); }, 60)) << "no titles";
        Shell("xdotool key space");
        ASSERT_TRUE(Eventually([&] { return Grab() && Near(At(5, 760), 150, 200, 130, 30); }, 60))
            << "no identification";
        Shell("xdotool type --delay 150 'Zoe'");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Click(199 + 75, 550 + 75);
        ASSERT_TRUE(ShowsPicture(HardDisk() + "/Home/_Image/home.png", 690, 30)) << "no home screen";
        int x = 0, y = 0;
        ASSERT_TRUE(ButtonAt(HardDisk() + "/Home/Home.ini", "play place bedroom", x, y));
        Click(x + 60, y + 60);
        ASSERT_TRUE(ShowsPicture(HardDisk() + "/Home/bedroom/_Image/bedroom.png", 740, 20)) << "no bedroom";
    }

    // Pixels of the subtitle box (Home: (149, 572)-(654, 729)) in the subtitle colour.
    std::string SubtitleInk()
    {
        std::string ink;
        for (int y = 572; y < 729; y += 2)
            for (int x = 149; x < 654; x += 2)
                ink += Near(At(x, y), 255, 80, 0, 60) ? '#' : '.';
        return ink;
    }

    std::string m_dir;
    std::string m_course;
    std::string m_drives;
    pid_t m_pid = -1;
    xserver::Geometry m_window;
    xserver::Screen m_screen;
    int m_shots = 0;
};

TEST_F(LessonRun, PlaceToLessonPlayTelevisionAndADialogueThatRecordsTheChild)
{
    // The child plays Tom, the first playable character; his first line of the bedroom's
    // second video, as the microphone hears it.
    const std::string video = Lesson() + "/bedroom/2";
    const std::string feed = m_dir + "/feed.raw";
    ASSERT_EQ(std::system(("ffmpeg -nostdin -loglevel error -y -i '" + video + "/_SpeechTeach/S01R1A1.mp3' -f s16le -ac 1 "
                           "-ar 11025 '" + feed + "'")
                              .c_str()),
              0);
    Start(feed);
    ToBedroom();
    if (HasFatalFailure())
        return;
    int x = 0, y = 0;
    ASSERT_TRUE(ButtonAt(HardDisk() + "/Home/bedroom/bedroom.ini", "play lesson lesson", x, y));
    Click(x + 40, y + 40);
    ASSERT_TRUE(Traced("VideoName n°2 : bedroom2")) << "no lesson screen";
    ASSERT_TRUE(ShowsPicture(Lesson() + "/_Image/lesson.png", 700, 300)) << "the lesson screen is not drawn";

    // Video 2: its spoken title, then its picture on the television.
    Click(899 + 26, 644 + 26);
    ASSERT_TRUE(Traced("bedroom\\2\\_SpeechTeach\\bedroom2.mp3")) << "no title of video 2";
    std::this_thread::sleep_for(std::chrono::seconds(3));

    // Play: the lines come with their subtitles, one after the other.
    Click(740 + 28, 564 + 28);
    ASSERT_TRUE(Traced("bedroom\\2\\_SpeechTeach\\S01R1A1.mp3")) << "the first line was not spoken";
    std::string first;
    ASSERT_TRUE(Eventually([&] { return Grab() && (first = SubtitleInk()).find('#') != std::string::npos; }, testsupport::kWaitSeconds))
        << "no subtitle";
    ASSERT_TRUE(Traced("bedroom\\2\\_SpeechTeach\\S01R2A2.mp3")) << "the second line was not spoken";
    EXPECT_TRUE(Eventually([&] {
        if (!Grab())
            return false;
        const std::string now = SubtitleInk();
        return now != first && now.find('#') != std::string::npos;
    }, testsupport::kWaitSeconds)) << "the subtitle did not change";

    // Television: the video stops before its last line.
    Click(825 + 28, 562 + 28);
    std::this_thread::sleep_for(std::chrono::seconds(6));
    EXPECT_EQ(Trace().find("bedroom\\2\\_SpeechTeach\\S01R5A2.mp3"), std::string::npos) << "the video went on";

    // Dialogue: the child's line is heard and recorded under the child's name.
    Click(816 + 28, 503 + 28);
    ASSERT_TRUE(Traced("Classique_Reco Good morning!")) << "the child's line was not recognised";
    // The recordings folder, missing from the copied course, is made for it.
    const std::string recording = HardDisk() + "/_SpeechChild/bedroom2_Zoe000_S01R1A1.wav";
    EXPECT_TRUE(Eventually([&] { return FileSize(recording) > 44 + 11025; }, 60)) << recording;
    ASSERT_TRUE(Running());
}

TEST_F(LessonRun, PlaceToTheDictionaryIndexAFamilysPageAndBack)
{
    Start("/dev/null");
    ToBedroom();
    if (HasFatalFailure())
        return;
    int x = 0, y = 0;
    ASSERT_TRUE(ButtonAt(HardDisk() + "/Home/bedroom/bedroom.ini", "play dictionnaryindex dictionnaryindex", x, y));
    Click(x + 30, y + 30);
    // The index: the third family's picture on the book, at its place (405, 42).
    const std::string book = m_course + "/D/Dictionnary/_Image/";
    ASSERT_TRUE(ShowsPicture(book + "dictionnaryindex.png", 450, 90)) << "no dictionary index";
    // The first family, at (209, 42): its page, where the book's paper shows at that point.
    Click(209 + 44, 42 + 48);
    ASSERT_TRUE(ShowsPicture(book + "dictionnary.png", 450, 90)) << "no dictionary page";
    // Its title, and its words' names under the slots they took, in the page's colours.
    ASSERT_TRUE(Grab());
    int title = 0, label = 0;
    for (int py = 25; py < 45; ++py)
        for (int px = 131; px < 262; ++px)
            title += Near(At(px, py), 17, 107, 242, 60) ? 1 : 0;
    const int columns[4] = {146, 319, 595, 768};
    for (int row = 0; row < 4; ++row)
        for (int column : columns) {
            // No slot under the family's picture.
            if (row == 0 && column == columns[0])
                continue;
            for (int py = 152 + 169 * row; py < 180 + 169 * row; ++py)
                for (int px = column - 18; px < column + 120; ++px)
                    label += Near(At(px, py), 191, 55, 20, 40) ? 1 : 0;
        }
    EXPECT_GT(title, 0) << "no family name";
    EXPECT_GT(label, 0) << "no word names";
    // The tab: back to the index.
    Click(2 + 35, 1 + 35);
    EXPECT_TRUE(ShowsPicture(book + "dictionnaryindex.png", 450, 90)) << "the tab did not lead back";
    ASSERT_TRUE(Running());
}

}  // namespace
