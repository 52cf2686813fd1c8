// The navigation screens in the real program under Xvfb: the titles, the identification,
// the home screen of each world (with the City's panorama scrolling), a place, the
// exercise menu and the summary, the quit window and the closing credits, driven by xdotool and checked on the X server's pixels
// and in the files the program leaves.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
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

const char kTitle[] = "Tovi";

// One row of a picture file as RGB bytes, read by ImageMagick.
std::vector<unsigned char> PictureRow(const std::string& file, int y, int width)
{
    const std::string raw = Shell("convert '" + file + "' -crop " + std::to_string(width) + "x1+0+" +
                                  std::to_string(y) + " -depth 8 rgb:- 2>/dev/null");
    return std::vector<unsigned char>(raw.begin(), raw.end());
}

// The centre pixel of frame 0 of a picture (frames side by side, 'frames' of them).
std::vector<unsigned char> FrameCentre(const std::string& file, int frameWidth, int frameHeight)
{
    const std::string raw = Shell("convert '" + file + "' -background white -flatten -crop 1x1+" +
                                  std::to_string(frameWidth / 2) + "+" + std::to_string(frameHeight / 2) +
                                  " -depth 8 rgb:- 2>/dev/null");
    return std::vector<unsigned char>(raw.begin(), raw.end());
}

class Navigation : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Run by hand, the test builds it itself.
        if (std::getenv("DISPLAY"))
            s_courseBuilt = programrun::EnsureCourse();
    }

    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display (CTest runs this under an X server of its own)";
        if (!HaveTool("xdotool") || !HaveTool("import") || !HaveTool("convert"))
            GTEST_SKIP() << "xdotool or ImageMagick is missing";
        ASSERT_TRUE(s_courseBuilt) << "the sample course could not be built";
        char pattern[] = "/tmp/navigation-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        // The run writes progress files: it gets a copy of its own.
        ASSERT_EQ(std::system(("cp -a '" + CourseCache() + "' '" + m_dir + "/course'").c_str()), 0);
        m_course = m_dir + "/course";
        // The drive letters of the profiles name the copy's three roots.
        m_drives = "C=" + m_course + "/C;D=" + m_course + "/D;E=" + m_course + "/E";
    }

    void TearDown() override
    {
        programrun::Kill(m_pid);
        if (!m_dir.empty())
            std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    // Starts the program in the profile folder of the level and waits for its window.
    // On a heavily loaded machine a start has been seen to idle without ever mapping its
    // window: that copy is ended and the program started once more.
    void Start(int level)
    {
        const std::string folder = m_course + (level == 1 ? "/bin" : "/bin" + std::to_string(level));
        const std::string program = std::string(TOVI_BINARY_DIR) + "/bin/navigation_e2e_program";
        auto launch = [&] {
            m_pid = programrun::Spawn(program, folder,
                                      programrun::Environment({"TOVI_", "SDL_AUDIODRIVER="},
                                                              {"TOVI_DRIVES=" + m_drives, "SDL_AUDIODRIVER=dummy"}));
        };
        auto mapped = [this] { return xserver::FindWindow(kTitle, m_window); };
        launch();
        ASSERT_GT(m_pid, 0);
        if (Eventually(mapped, Alive()))
            return;
        if (Alive()()) {
            programrun::Kill(m_pid);
            launch();
            ASSERT_GT(m_pid, 0);
        }
        ASSERT_TRUE(Eventually(mapped, Alive())) << "the program's window did not appear";
    }
    // Clicks until 'check' holds: a click that comes while the program is busy is dropped.
    bool ClickUntil(int x, int y, const std::function<bool()>& check, int secondsPerTry = 20)
    {
        return xserver::RetryUntil([&] { Click(x, y); }, check, Alive(), secondsPerTry);
    }

    // Waits for the program to end; its exit code, or -1 when it is still running.
    int WaitForEnd() { return programrun::WaitForExit(m_pid); }
    // Whether the program still runs: a wait for what it shows ends when it died.
    std::function<bool()> Alive()
    {
        return [this] { return programrun::Running(m_pid); };
    }

    // The program's screen (1024 x 768 design units, one pixel each), from the X server.
    bool Grab()
    {
        if (!xserver::Grab(m_screen, m_dir))
            return false;
        if (const char* shots = std::getenv("TOVI_E2E_SHOTS")) {
            std::system(("import -window root -crop 1024x768+" + std::to_string(m_window.x) + "+" +
                         std::to_string(m_window.y) + " '" + shots + "/shot" + std::to_string(m_shots++) + ".png'")
                            .c_str());
        }
        return true;
    }
    const unsigned char* At(int x, int y) const { return m_screen.At(m_window.x + x, m_window.y + y); }
    bool PixelNear(int x, int y, int r, int g, int b, int tolerance = 12)
    {
        return Near(At(x, y), r, g, b, tolerance);
    }
    // Grabs until the pixel has the colour.
    bool ShowsAt(int x, int y, int r, int g, int b, int tolerance = 12)
    {
        return Eventually([&] { return Grab() && PixelNear(x, y, r, g, b, tolerance); }, Alive());
    }

    void Move(int x, int y)
    {
        Shell("xdotool mousemove " + std::to_string(m_window.x + x) + " " + std::to_string(m_window.y + y));
    }
    void Click(int x, int y)
    {
        Move(x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        Shell("xdotool click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    void Key(const char* name) { Shell(std::string("xdotool key ") + name); }
    void Type(const char* text) { Shell(std::string("xdotool type --delay 120 '") + text + "'"); }

    // Past the titles into the identification: a new child with its name and avatar.
    void Identify(const char* name, int level, int bodyClicks, int headClicks)
    {
        // The identification's floor, green, in the lower left corner.
        ASSERT_TRUE(ShowsAt(5, 760, 150, 200, 130)) << "no identification screen";
        Type(name);
        struct Place {
            int x, y;
        };
        const Place body[3] = {{179, 418}, {802, 393}, {77, 280}};
        const Place head[3] = {{179, 288}, {611, 314}, {232, 226}};
        // Each click dresses the avatar anew; one the program dropped is given again.
        auto dress = [&](const Place& p) {
            ASSERT_TRUE(Grab());
            const xserver::Screen before = m_screen;
            ASSERT_TRUE(ClickUntil(p.x + 50, p.y + 50, [&] { return Grab() && ChangedPoints(before, m_screen) > 30; }))
                << "the avatar did not change";
        };
        for (int i = 0; i < bodyClicks; ++i)
            dress(body[level - 1]);
        for (int i = 0; i < headClicks; ++i)
            dress(head[level - 1]);
        const Place check[3] = {{199, 550}, {686, 480}, {154, 505}};
        Grab();
        Click(check[level - 1].x + 75, check[level - 1].y + 75);
    }

    // How many points of a grid of 'step' pixels changed between two grabs.
    int ChangedPoints(const xserver::Screen& a, const xserver::Screen& b, int step = 4) const
    {
        int changed = 0;
        for (int y = 0; y < 768; y += step)
            for (int x = 0; x < 1024; x += step) {
                const unsigned char* q = b.At(m_window.x + x, m_window.y + y);
                if (!Near(a.At(m_window.x + x, m_window.y + y), q[0], q[1], q[2], 16))
                    ++changed;
            }
        return changed;
    }
    // How much of the screen changed between two grabs, in percent of a sample of its pixels.
    int Differs(const xserver::Screen& a, const xserver::Screen& b) const
    {
        return ChangedPoints(a, b, 8) * 100 / ((1024 / 8) * (768 / 8));
    }

    static bool s_courseBuilt;
    std::string m_dir;
    std::string m_course;
    std::string m_drives;
    pid_t m_pid = -1;
    xserver::Geometry m_window;
    xserver::Screen m_screen;
    int m_shots = 0;
};

bool Navigation::s_courseBuilt = false;

TEST_F(Navigation, FromTheTitlesThroughTheCityItsPlacesMenuAndSummaryToTheCredits)
{
    Start(2);
    // The titles: the stage backdrop, with the video over its middle.
    ASSERT_TRUE(ShowsAt(5, 700, 180, 30, 50, 40)) << "no titles";
    Key("space");
    Identify("Zoe", 2, 2, 1);

    // The City at the left end of its panorama; the road at the bottom.
    const std::string panorama = m_course + "/C/Tovi/City/_Image/city.png";
    const std::vector<unsigned char> row = PictureRow(panorama, 330, 2048);
    ASSERT_EQ(row.size(), size_t(2048 * 3));
    auto viewLeft = [&]() {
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
        // Matches leave some room for what is drawn over the panorama.
        return bestError < 256 * 40 ? best : -1;
    };
    ASSERT_TRUE(ShowsAt(5, 700, 95, 95, 105)) << "no City";
    EXPECT_EQ(viewLeft(), 0);

    // The pointer resting at the right edge moves the view, and the doors with it; the
    // view stops where the pointer leaves the edge.
    Move(1020, 300);
    const bool scrolled = Eventually([&] { return Grab() && viewLeft() > 100; }, Alive());
    Move(500, 300);
    ASSERT_TRUE(scrolled) << "the view did not scroll";
    int left = -1;
    ASSERT_TRUE(Eventually([&] {
        const int last = left;
        left = Grab() ? viewLeft() : -1;
        return left > 100 && left == last;
    }, Alive())) << "the view did not stop";
    const int doors[3][2] = {{230, 420}, {1010, 380}, {1640, 430}};
    const char* const places[3] = {"Circus", "Market", "Park"};
    int door = -1;
    for (int i = 0; i < 3 && door < 0; ++i) {
        const int x = ((doors[i][0] - left) % 2048 + 2048) % 2048;
        if (x >= 0 && x + 150 <= 1024)
            door = i;
    }
    ASSERT_GE(door, 0);
    const int doorX = ((doors[door][0] - left) % 2048 + 2048) % 2048;
    const std::vector<unsigned char> face =
        FrameCentre(m_course + "/C/Tovi/City/_Image/Door" + places[door] + ".png", 150, 150);
    ASSERT_EQ(face.size(), 3u);
    EXPECT_TRUE(PixelNear(doorX + 75, doors[door][1] + 75, face[0], face[1], face[2], 30))
        << "the door did not move with the view";

    // Through that door into its place.
    // The place's scene: grass at the bottom left.
    ASSERT_TRUE(ClickUntil(doorX + 75, doors[door][1] + 75, [&] { return Grab() && !PixelNear(5, 700, 95, 95, 105); }))
        << "no place";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(Grab());
    const xserver::Screen place = m_screen;

    // The exercise menu: a click above the shelves throws the ball (the thrower moves);
    // a miss, or a game that is not built yet, leaves the menu running, its shelves moving.
    // The place greets the child first, and a click while it speaks is dropped.
    ASSERT_TRUE(ClickUntil(600 + 40, 672 + 40, [&] { return Grab() && Differs(place, m_screen) > 40; }))
        << "no exercise menu";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(Grab());
    const xserver::Screen menu = m_screen;
    Click(500, 60);
    ASSERT_TRUE(Eventually([&] { return Grab() && Differs(menu, m_screen) > 1; }, Alive())) << "no throw";
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    ASSERT_TRUE(Grab());
    const xserver::Screen later = m_screen;
    EXPECT_TRUE(Eventually([&] { return Grab() && Differs(later, m_screen) > 1; }, Alive())) << "the shelves stand";
    // Back to the place.
    ASSERT_TRUE(ClickUntil(40 + 36, 600 + 36, [&] { return Grab() && Differs(place, m_screen) < 3; }))
        << "not the place again";

    // The summary: the pointer on a place shows its tooltip, a click its details.
    ASSERT_TRUE(ClickUntil(780 + 40, 672 + 40, [&] { return Grab() && Differs(place, m_screen) > 40; }))
        << "no summary";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(Grab());
    const xserver::Screen summary = m_screen;
    Move(690, 99);
    EXPECT_TRUE(Eventually([&] { return Grab() && Differs(summary, m_screen) > 0; }, Alive())) << "no tooltip";
    ASSERT_TRUE(ClickUntil(690, 99, [&] { return Grab() && Differs(summary, m_screen) > 10; })) << "no details";
    // The details' return arrow (the return rectangle of the City's details) goes home.
    ASSERT_TRUE(ClickUntil(320 + 35, 0 + 35, [&] { return Grab() && PixelNear(5, 700, 95, 95, 105); }))
        << "not home again";
    EXPECT_EQ(viewLeft(), 0) << "a new home screen starts at the panorama's left end";

    // "Exit", then no: the City comes back.
    // The quit window: 460 x 390, centred; its panel's cream between message and figures.
    const int wx = (1024 - 460) / 2, wy = (768 - 390) / 2;
    auto quitWindowShown = [&] { return Grab() && PixelNear(wx + 230, wy + 150, 255, 240, 205, 30); };
    ASSERT_TRUE(ClickUntil(800 + 48, 24 + 48, quitWindowShown)) << "no quit window";
    ASSERT_TRUE(ClickUntil(wx + 292 + 70, wy + 206 + 85, [&] { return Grab() && viewLeft() == 0; }))
        << "the City did not come back";

    // "Exit", then yes: the closing credits on the stage; Escape ends them and the program.
    ASSERT_TRUE(ClickUntil(800 + 48, 24 + 48, quitWindowShown)) << "no quit window the second time";
    ASSERT_TRUE(ClickUntil(wx + 42 + 70, wy + 206 + 85, [&] { return Grab() && !PixelNear(wx + 230, wy + 150, 255, 240, 205, 30); }))
        << "the quit window stayed";
    ASSERT_TRUE(ShowsAt(5, 700, 180, 30, 50, 40)) << "no credits";
    Key("Escape");
    EXPECT_EQ(WaitForEnd(), 0);

    // The child's progress was saved under its name and its avatar's numbers.
    EXPECT_TRUE(FileExists(m_course + "/C/Tovi2/Identification/_File/Zoe210.his"));
}

TEST_F(Navigation, EachWorldHasItsIdentificationHomeAndQuitWindow)
{
    struct Case {
        int level;
        const char* home;   // where its hard-disk copy is
        int exitX, exitY;   // the door out
        int width, height;  // the quit window
        int yesX, yesY;     // the yes figure's centre in the window
    };
    const Case cases[] = {
        {1, "Tovi", 920 + 48, 180 + 48, 770, 420, 17 + 75, 197 + 100},
        {3, "Tovi3", 800 + 48, 24 + 48, 700, 300, 4 + 80, 95 + 95},
    };
    for (const Case& c : cases) {
        Start(c.level);
        ASSERT_TRUE(ShowsAt(5, 700, 180, 30, 50, 40)) << "no titles at level " << c.level;
        Key("Escape");
        Identify("Ann", c.level, 1, 0);
        // Home (no panorama) or the World: the screen changes from the identification.
        ASSERT_TRUE(Eventually([&] { return Grab() && !PixelNear(5, 760, 150, 200, 130); }, Alive()))
            << "no home at level " << c.level;
        const int wx = (1024 - c.width) / 2, wy = (768 - c.height) / 2;
        auto quitWindowShown = [&] { return PixelNear(wx + c.width / 2, wy + c.height - 30, 255, 232, 185, 30); };
        ASSERT_TRUE(ClickUntil(c.exitX, c.exitY, [&] { return Grab() && quitWindowShown(); }))
            << "no quit window at level " << c.level;
        ASSERT_TRUE(ClickUntil(wx + c.yesX, wy + c.yesY, [&] { return Grab() && !quitWindowShown(); }))
            << "the quit window stayed at level " << c.level;
        ASSERT_TRUE(ShowsAt(5, 700, 180, 30, 50, 40)) << "no credits at level " << c.level;
        Key("Escape");
        EXPECT_EQ(WaitForEnd(), 0) << c.level;
        EXPECT_TRUE(FileExists(m_course + "/C/" + c.home + "/Identification/_File/Ann100.his")) << c.level;
    }
}

}  // namespace
