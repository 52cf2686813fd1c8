// The program tovi under Xvfb on a copy of the sample course, for the end-to-end tests:
// a fixture that copies the course, launches the program with its own trace, registry,
// sound output and microphone file, finds its window, grabs the X server's pixels and
// drives it with xdotool; and small helpers on the course's files.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRun.h"
#include "XServer.h"

#ifndef TOVI_BINARY_DIR
#error "the test target defines TOVI_BINARY_DIR, the build folder holding bin/tovi"
#endif

namespace tovirun {

using programrun::CourseCache;
using programrun::FileExists;
using xserver::Eventually;
using xserver::HaveTool;
using xserver::Near;
using xserver::Shell;

inline long FileSize(const std::string& path)
{
    struct stat s;
    return stat(path.c_str(), &s) == 0 ? long(s.st_size) : -1;
}

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// An integer key of the section of an ini file of the course whose key 'match' has the
// value 'value' (the button a command runs); -1 when there is none.
inline int ButtonKey(const std::string& file, const std::string& value, const std::string& key)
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

// One row of a picture file as RGB bytes, read by ImageMagick (read whole: the bytes of a
// clear or black pixel are zeros).
inline std::vector<unsigned char> PictureRow(const std::string& file, int y)
{
    std::vector<unsigned char> row;
    const std::string command =
        "convert '" + file + "' -crop x1+0+" + std::to_string(y) + " +repage -depth 8 rgb:- 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        unsigned char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            row.insert(row.end(), buffer, buffer + n);
        pclose(pipe);
    }
    return row;
}

// The loudness of a raw 44.1 kHz stereo 16-bit recording, in dB, from sox; -200 when
// there is none.
inline double RmsLevel(const std::string& raw)
{
    if (FileSize(raw) <= 0)
        return -200;
    const std::string out =
        Shell("sox -t raw -r 44100 -e signed -b 16 -c 2 '" + raw + "' -n stats 2>&1 | awk '/RMS lev dB/ {print $4}'");
    return out.empty() || out.find("inf") != std::string::npos ? -200 : std::atof(out.c_str());
}

// A point of the program's window.
struct ScreenPoint {
    int x, y;
};

class ToviProgramTest : public ::testing::Test {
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
             "SDL_DISKAUDIOFILEIN=" + m_microphone});
        const pid_t pid = programrun::Spawn(m_dir + "/program/tovi", Profile(level), env);
        EXPECT_GT(pid, 0);
        m_pids.push_back(pid);
        return m_pids.size() - 1;
    }

    // Starts the program and waits for its window.
    // On a heavily loaded machine a start has been seen to idle without ever mapping its
    // window: that copy is ended and the program started once more.
    void Start(int level)
    {
        Launch(level);
        if (Eventually([this] { return FindMain(); }, Alive()))
            return;
        if (Alive()()) {
            KeepStuckStart(m_pids.back());
            programrun::Kill(m_pids.back());
            m_pids.pop_back();
            Launch(level);
        }
        ASSERT_TRUE(Eventually([this] { return FindMain(); }, Alive())) << "the program's window did not appear";
    }

    // What a start that never mapped its window was doing: its threads' stacks and its trace,
    // kept in the build folder's stuck-starts/.
    void KeepStuckStart(pid_t pid)
    {
        const std::string folder = std::string(TOVI_BINARY_DIR) + "/stuck-starts";
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');
        const std::string name = folder + "/" + test + "-" + std::to_string(pid);
        std::system(("mkdir -p '" + folder + "' && cp '" + m_dir + "/trace.txt' '" + name + ".trace' 2>/dev/null").c_str());
        if (HaveTool("gdb"))
            std::system(("gdb -batch -p " + std::to_string(pid) + " -ex 'thread apply all bt' > '" + name +
                         ".stacks' 2>&1")
                            .c_str());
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
    int WaitForEnd(size_t which) { return programrun::WaitForExit(m_pids[which]); }
    // Whether the first copy still runs: a wait for what it shows ends when it died.
    std::function<bool()> Alive()
    {
        return [this] { return !m_pids.empty() && programrun::Running(m_pids[0]); };
    }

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
    bool ShowsAt(int x, int y, int r, int g, int b, int tolerance = 12)
    {
        return Eventually([&] { return Grab() && Near(At(x, y), r, g, b, tolerance); }, Alive());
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
    // Whether row y of the screen shows now the picture's row (PictureRow) at some view.
    bool ShowsRowNow(const std::vector<unsigned char>& row, int y)
    {
        const int width = int(row.size() / 3);
        if (width < 1024 || !Grab())
            return false;
        for (int left = 0; left < width; left += 4)
            if (RowMatch(row, width, left, y) >= 80)
                return true;
        return false;
    }
    // Waits until row y of the screen shows the picture at some view.
    bool ShowsPicture(const std::string& file, int y)
    {
        const std::vector<unsigned char> row = PictureRow(file, y);
        return Eventually([&] { return ShowsRowNow(row, y); }, Alive());
    }

    bool RetryUntil(const std::function<void()>& act, const std::function<bool()>& check, int secondsPerTry = 10)
    {
        return xserver::RetryUntil(act, check, Alive(), secondsPerTry);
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

    // The centres of the blobs of the last grab inside (left, top)-(right, bottom): the
    // points of a grid of 'step' pixels where 'inside' holds, joined with their four
    // neighbours, each blob of at least minPoints grid points.
    std::vector<ScreenPoint> FindBlobs(int left, int top, int right, int bottom, int step,
                                       const std::function<bool(const unsigned char*)>& inside, long minPoints)
    {
        const int w = (right - left) / step, h = (bottom - top) / step;
        std::vector<char> seen(size_t(w) * size_t(h), 0);
        auto in = [&](int gx, int gy) { return inside(At(left + gx * step, top + gy * step)); };
        std::vector<ScreenPoint> centres;
        for (int gy = 0; gy < h; ++gy)
            for (int gx = 0; gx < w; ++gx) {
                if (seen[size_t(gy) * w + gx] || !in(gx, gy))
                    continue;
                std::vector<ScreenPoint> stack = {{gx, gy}};
                seen[size_t(gy) * w + gx] = 1;
                long sx = 0, sy = 0, n = 0;
                while (!stack.empty()) {
                    const ScreenPoint c = stack.back();
                    stack.pop_back();
                    sx += c.x, sy += c.y, ++n;
                    const int around[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                    for (const auto& d : around) {
                        const int nx = c.x + d[0], ny = c.y + d[1];
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[size_t(ny) * w + nx] || !in(nx, ny))
                            continue;
                        seen[size_t(ny) * w + nx] = 1;
                        stack.push_back({nx, ny});
                    }
                }
                if (n >= minPoints)
                    centres.push_back({int(left + step * sx / n), int(top + step * sy / n)});
            }
        return centres;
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
        ASSERT_TRUE(ShowsAt(5, 700, 180, 30, 50, 40)) << "no titles";
        Key("space");
        // The identification's floor, green, in the lower left corner.
        ASSERT_TRUE(ShowsAt(5, 760, 150, 200, 130, 30)) << "no identification screen";
    }

    // A new child typed in and confirmed with the check button of the level's layout.
    void Identify(int level, const char* name)
    {
        Type(name);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const int check[3][2] = {{199, 550}, {686, 480}, {154, 505}};
        Click(check[level - 1][0] + 75, check[level - 1][1] + 75);
    }

    // From the titles to a place of the City (LEVEL 2) or the World (LEVEL 3) as the child
    // Zoe: the place's door on the world's screen, then the place's greeting.
    void ToPlace(int level, const std::string& place)
    {
        const std::string world = level == 2 ? "City" : "World";
        Start(level);
        ToIdentification();
        Identify(level, "Zoe");
        ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/" + world + "/_Image/" + (level == 2 ? "city" : "world") + ".png", 720))
            << "no " << world;
        const std::string ini = HardDisk(level) + "/" + world + "/" + world + ".ini";
        const int doorX = ButtonKey(ini, "play place " + place, "X"), doorY = ButtonKey(ini, "play place " + place, "Y");
        ASSERT_GE(doorX, 0) << "no door to " << place;
        Click(doorX + 60, doorY + 60);
        ASSERT_TRUE(Eventually([&] { return TraceCount(place + "_Let_s_UK") > 0; }, Alive())) << "no " << place;
    }
    // Where the City's view starts in its panorama of 2048 columns (it wraps round), by row
    // 330 of the screen against the picture's; -1 when nothing matches.
    int CityViewLeft(const std::vector<unsigned char>& row)
    {
        int best = -1;
        long bestError = -1;
        for (int left = 0; left < 2048; left += 10) {
            long error = 0;
            for (int x = 0; x < 1024; x += 4) {
                const unsigned char* p = At(x, 330);
                const unsigned char* q = &row[size_t((left + x) % 2048) * 3];
                error += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            }
            if (bestError < 0 || error < bestError) {
                bestError = error;
                best = left;
            }
        }
        return bestError < 256 * 40 ? best : -1;
    }
    // The City's door that runs 'command' ("play place park"), off the first view: the
    // pointer at the right edge scrolls the panorama until the door is whole on the screen,
    // then the door is clicked. False when it never came into view.
    bool EnterCityPlace(const std::string& command)
    {
        const std::string city = HardDisk(2) + "/City/City.ini";
        const int doorX = ButtonKey(city, command, "X"), doorY = ButtonKey(city, command, "Y");
        const std::vector<unsigned char> row = PictureRow(HardDisk(1) + "/City/_Image/city.png", 330);
        if (doorX < 0 || row.size() < size_t(2048 * 3))
            return false;
        int x = -1;
        auto inView = [&] {
            if (!Grab())
                return false;
            const int left = CityViewLeft(row);
            x = left < 0 ? -1 : ((doorX - left) % 2048 + 2048) % 2048;
            return x >= 20 && x + 170 <= 1024;
        };
        if (!inView()) {
            Move(1020, 300);
            const bool came = Eventually(inView, Alive());
            Move(500, 300);
            if (!came)
                return false;
        }
        // The view stops where the pointer left the edge: the door where it is then.
        int last = -2;
        Eventually([&] {
            const bool seen = inView();
            const bool still = seen && x == last;
            last = x;
            return still;
        }, Alive());
        if (!inView())
            return false;
        Click(x + 75, doorY + 75);
        return true;
    }
    // The City's circus, whose door is on the panorama's left end.
    void ToTheCircus() { ToPlace(2, "circus"); }
    // From the titles to Home's bedroom as the child Zoe: the bedroom's door on the home
    // screen.
    void ToTheBedroom()
    {
        Start(1);
        ToIdentification();
        Identify(1, "Zoe");
        ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/Home/_Image/home.png", 690)) << "no home screen";
        Click(320, 370);
        ASSERT_TRUE(ShowsPicture(HardDisk(1) + "/Home/bedroom/_Image/bedroom.png", 740)) << "no bedroom";
    }
    // A game's letter key, again while the place still greets the child and drops it,
    // until row y of the screen shows the game's picture.
    bool OpenGame(const char* key, const std::string& picture, int y)
    {
        const std::vector<unsigned char> row = PictureRow(picture, y);
        return RetryUntil(
            [&] {
                Shell("xdotool search --name '^Tovi$' windowfocus 2>/dev/null");
                Key(key);
            },
            [&] { return ShowsRowNow(row, y); });
    }
    // A game's description file with its countdown made 'seconds'.
    static bool SetGameTime(const std::string& ini, int seconds)
    {
        std::string text = ReadAll(ini);
        const size_t at = text.find("GameTime=");
        if (at == std::string::npos)
            return false;
        const size_t end = text.find_first_not_of("0123456789", at + 9);
        text.replace(at, (end == std::string::npos ? text.size() : end) - at, "GameTime=" + std::to_string(seconds));
        WriteAll(ini, text);
        return true;
    }

    // The gauge's ball at (x, y) (the next game), clicked until the gauge's card at
    // (420, 600) is gone.
    bool NextGameFromTheGauge(int x, int y)
    {
        if (!Grab())
            return false;
        const std::vector<unsigned char> card(At(420, 600), At(420, 600) + 3);
        return RetryUntil(
            [&] {
                Click(x, y);
                Move(1010, 300);
            },
            [&] { return Grab() && !Near(At(420, 600), card[0], card[1], card[2], 10); });
    }

    // From a game, its menu (the tab at the lower left) and the menu's first item, "stop",
    // back to the place, which keeps the child's progress; true once row y of the screen
    // shows the place's picture. The item is clicked once the opening panel stands still;
    // 'whileOpen' looks at that screen first (the last grab).
    bool BackToThePlace(const std::string& placePicture, int y, const std::function<void()>& whileOpen = {})
    {
        const std::vector<unsigned char> row = PictureRow(placePicture, y);
        auto item = [this] {
            return Grab() ? std::vector<unsigned char>(At(82, 707), At(82, 707) + 3) : std::vector<unsigned char>();
        };
        return RetryUntil(
            [&] {
                Move(300, 400);
                const std::vector<unsigned char> closed = item();
                Move(110, 755);
                std::vector<unsigned char> last = closed;
                Eventually(
                    [&] {
                        const std::vector<unsigned char> now = item();
                        const bool still = !now.empty() && now != closed && now == last;
                        last = now;
                        return still;
                    },
                    10);
                if (whileOpen)
                    whileOpen();
                Click(82, 707);
            },
            [&] { return ShowsRowNow(row, y); }, 15);
    }

    std::string Trace() const { return ReadAll(m_dir + "/trace.txt"); }
    // How many times the trace names 'word'.
    size_t TraceCount(const std::string& word) const
    {
        const std::string text = Trace();
        size_t count = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            ++count;
        return count;
    }
    // Waits for 'word' in the trace while the program goes on tracing: each new line (a
    // sound played, a picture loaded) gives the wait its time again, so a long scripted
    // ending is waited for as long as it runs.
    bool TracedWhileBusy(const std::string& word)
    {
        size_t length = Trace().size();
        while (true) {
            if (Eventually([&] { return Trace().find(word) != std::string::npos; }, Alive()))
                return true;
            const size_t now = Trace().size();
            if (!Alive()() || now == length)
                return Trace().find(word) != std::string::npos;
            length = now;
        }
    }
    // The countdown's ending: the bomb, then the gauge grown to its lowest grade; empty, or
    // what did not come.
    std::string TimeUpToTheLowestGrade()
    {
        if (!TracedWhileBusy("bomb"))
            return "no time-out";
        if (!TracedWhileBusy("JaugeGrow"))
            return "no gauge";
        return TracedWhileBusy("JaugeBad") ? "" : "not the lowest grade";
    }
    // Closes the program's window as a window manager does: the program keeps the child's
    // progress on its way out. Whether it ended cleanly.
    bool CloseWindow()
    {
        kill(m_pids[0], SIGTERM);
        return WaitForEnd(0) == 0;
    }
    // The progress file of the child Zoe on the hard-disk copy of the level's world.
    std::string ZoeProgress(int level) const { return HardDisk(level) + "/Identification/_File/Zoe000"; }
    // Clicks at (x, y) until the trace names 'word' once more than before.
    bool ClickUntilTraced(int x, int y, const std::string& word)
    {
        const size_t before = TraceCount(word);
        return RetryUntil([&] { Click(x, y); }, [&] { return TraceCount(word) > before; });
    }

    // What the microphone hears in the copies launched from now on: a raw file of the
    // capture's format (11025 Hz mono 16-bit for the recognition turns); every capture the
    // program opens (each try of a turn) reads it from its start, then silence. /dev/null
    // is silence.
    void SetMicrophone(const std::string& rawFile) { m_microphone = rawFile; }
    // A microphone file of the run's folder in which espeak-ng (British voice) says the
    // word after half a second, then two seconds of faint noise end it. False when
    // espeak-ng or sox failed.
    bool SpeakIntoMicrophone(const std::string& word)
    {
        const std::string raw = m_dir + "/microphone.raw", wave = m_dir + "/word.wav";
        const std::string format = "-r 11025 -b 16 -c 1 -e signed -t raw";
        auto noise = [&](const char* seconds) {
            return "sox -n " + format + " - synth " + seconds + " whitenoise vol 0.002 >> '" + raw + "'";
        };
        const std::string script = ": > '" + raw + "' && " + noise("0.5") + " && espeak-ng -v en-gb -w '" + wave +
                                   "' '" + word + "' && sox '" + wave + "' " + format + " - >> '" + raw + "' && " +
                                   noise("2");
        if (std::system(("(" + script + ") 2>/dev/null").c_str()) != 0)
            return false;
        SetMicrophone(raw);
        return true;
    }

    static inline bool s_courseBuilt = false;
    std::string m_dir;
    std::string m_course;
    std::string m_drives;
    std::vector<pid_t> m_pids;
    xserver::Geometry m_window;
    xserver::Screen m_screen;
    int m_shots = 0;
    std::string m_microphone = "/dev/null";
};


}  // namespace tovirun
