// The screen framework end to end (CTest runs this program under an X server of its own): tovi_screens
// runs on the real SDL backend over a copy of the sample course; xdotool moves the
// pointer, clicks and types; what the window shows is read back from the X server with
// ImageMagick's import and compared with the course's own pictures, read by ImageMagick
// too.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/XServer.h"

namespace {

using namespace xserver;

const char* kTitle = "ToviScreens";

struct Rgb {
    int r, g, b;
};

// A pixel of a picture file, as ImageMagick reads it.
Rgb PictureAt(const std::string& path, int x, int y)
{
    const std::string out = Shell("convert '" + path + "' -format '%[fx:int(255*p{" + std::to_string(x) + "," +
                                  std::to_string(y) + "}.r)] %[fx:int(255*p{" + std::to_string(x) + "," +
                                  std::to_string(y) + "}.g)] %[fx:int(255*p{" + std::to_string(x) + "," +
                                  std::to_string(y) + "}.b)]' info: 2>/dev/null");
    Rgb c{-1, -1, -1};
    std::sscanf(out.c_str(), "%d %d %d", &c.r, &c.g, &c.b);
    return c;
}

class ScreensEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveTool("xdotool") || !HaveTool("import") || !HaveTool("convert") || !std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X server, xdotool and ImageMagick";
        char pattern[] = "/tmp/screens-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_course = m_dir + "/course";
        ASSERT_EQ(std::system(("cp -a '" TOVI_SAMPLE_COURSE "' '" + m_course + "'").c_str()), 0);
        // The drive map names the copy.
        std::system(("sed -i 's|" TOVI_SAMPLE_COURSE "|" + m_course + "|g' '" + m_course + "/drives'").c_str());
        // A cursor of the test's own: a magenta square of 40 x 40 design pixels.
        std::system(("mkdir -p '" + m_course + "/C/Tovi/Common/_Cursor' '" + m_course +
                     "/C/Tovi/Identification/_File' && convert -size 40x40 xc:'#ff00ff' PNG32:'" + m_course +
                     "/C/Tovi/Common/_Cursor/Body1.png'")
                        .c_str());
    }

    void TearDown() override
    {
        Stop();
        if (!m_dir.empty())
            std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    // Starts the program on the command, at the display size, and waits for its window
    // and its first full drawing.
    void Start(const std::string& command, int width = 1024, int height = 768, const char* child = nullptr)
    {
        m_width = width;
        m_height = height;
        std::string drives;
        {
            FILE* f = std::fopen((m_course + "/drives").c_str(), "r");
            ASSERT_NE(f, nullptr);
            char line[4096] = {};
            if (std::fgets(line, sizeof line, f))
                drives = line;
            std::fclose(f);
            while (!drives.empty() && (drives.back() == '\n' || drives.back() == '\r'))
                drives.pop_back();
        }
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        m_pid = fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0) {
            if (chdir((m_course + "/bin").c_str()) != 0)
                _exit(127);
            setenv("TOVI_DRIVES", drives.c_str(), 1);
            setenv("TOVI_DISPLAY_SIZE", size.c_str(), 1);
            setenv("TOVI_FULLSCREEN", "0", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            if (child)
                setenv("TOVI_TEST_CHILD", child, 1);
            const std::string log = m_dir + "/program.log";
            freopen(log.c_str(), "w", stdout);
            freopen(log.c_str(), "a", stderr);
            execl(TOVI_SCREENS_PROGRAM, TOVI_SCREENS_PROGRAM, command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_TRUE(Eventually([this] { return FindWindow(kTitle, m_window) && m_window.width == m_width; }, [this] { return Running(); }))
            << "no window";
        Shell(std::string("xdotool search --name '^") + kTitle + "$' windowfocus 2>/dev/null");
    }

    void Stop()
    {
        if (m_pid > 0) {
            // Nothing of the program's is kept: it goes at once.
            kill(m_pid, SIGKILL);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = 0;
        }
    }

    bool Running()
    {
        int status = 0;
        return m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == 0;
    }

    // Design coordinates (1024 x 768) to the X screen, through the display size.
    int X(int designX) const { return m_window.x + (designX * m_width + 512) / 1024; }
    int Y(int designY) const { return m_window.y + (designY * m_height + 384) / 768; }

    bool Grab() { return xserver::Grab(m_screen, m_dir); }

    const unsigned char* ShownAt(int designX, int designY) const { return m_screen.At(X(designX), Y(designY)); }

    // Whether the screen shows the picture's pixel (px, py) at the design point.
    bool Shows(int designX, int designY, const std::string& picture, int px, int py, int tolerance = 14) const
    {
        const Rgb c = PictureAt(m_course + "/" + picture, px, py);
        return Near(ShownAt(designX, designY), c.r, c.g, c.b, tolerance);
    }

    // Waits for a condition on fresh grabs of the screen, while the program runs.
    bool Until(const std::function<bool()>& check)
    {
        return Eventually([&] { return Grab() && check(); }, [this] { return Running(); });
    }
    // Whether a condition comes at all during a short look: for what must not come.
    bool ComesWithin(const std::function<bool()>& check, int seconds)
    {
        return Eventually([&] { return Grab() && check(); }, seconds);
    }

    // A background is up when three points of it show the picture.
    bool BackgroundIs(const std::string& picture, const std::vector<std::pair<int, int>>& points)
    {
        const bool shown = Until([&] {
            for (const auto& p : points)
                if (!Shows(p.first, p.second, picture, p.first, p.second))
                    return false;
            return true;
        });
        if (!shown) {
            for (const auto& p : points) {
                const unsigned char* s = ShownAt(p.first, p.second);
                const Rgb c = PictureAt(m_course + "/" + picture, p.first, p.second);
                ADD_FAILURE() << picture << " at " << p.first << "," << p.second << ": shown " << int(s[0]) << " "
                              << int(s[1]) << " " << int(s[2]) << ", picture " << c.r << " " << c.g << " " << c.b
                              << "; window at " << m_window.x << "," << m_window.y << "\n"
                              << Shell("cat '" + m_dir + "/program.log' | tail -20");
            }
        }
        return shown;
    }

    // Pixels of a colour inside a design rectangle of the screen.
    int Count(int left, int top, int right, int bottom, const std::function<bool(const unsigned char*)>& match) const
    {
        int n = 0;
        for (int y = Y(top); y < Y(bottom); ++y)
            for (int x = X(left); x < X(right); ++x)
                if (match(m_screen.At(x, y)))
                    ++n;
        return n;
    }

    void MoveTo(int designX, int designY)
    {
        Shell("xdotool mousemove " + std::to_string(X(designX)) + " " + std::to_string(Y(designY)));
    }
    void ClickAt(int designX, int designY)
    {
        MoveTo(designX, designY);
        Shell("xdotool click 1");
    }

    // The menu panel of the course's world screens, open at the bottom-left corner.
    bool MenuOpen() { return Shows(245, 758, "C/Tovi/Home/_Image/Menu.png", 240, 95); }

    std::string m_dir;
    std::string m_course;
    pid_t m_pid = 0;
    Geometry m_window;
    Screen m_screen;
    int m_width = 1024;
    int m_height = 768;
};

const std::vector<std::pair<int, int>> kHomePoints = {{100, 100}, {700, 60}, {600, 300}};
const std::vector<std::pair<int, int>> kBedroomPoints = {{500, 60}, {60, 400}, {1000, 380}};

// The menu items' centres, as the menu lays out 72-pixel items on its 480-pixel panel:
// the panel shown at (5, 663), the room left beside the items shared in equal gaps.
int MenuItemX(int index, int count)
{
    const int gap = (480 - 72 * count - 10) / (count + 1);
    return 5 + 5 + gap + index * (gap + 72) + 36;
}
const int kMenuItemY = 663 + 50;

TEST_F(ScreensEndToEnd, HomeDrawsInFullAndItsMenuOpensAndLeadsToAPlace)
{
    Start("home home");
    ASSERT_TRUE(BackgroundIs("C/Tovi/Home/_Image/home.png", kHomePoints));
    // The picture buttons and the menu's tab.
    EXPECT_TRUE(Shows(260 + 60, 310 + 60, "C/Tovi/Home/_Image/BtnBedroom.png", 60, 60));
    EXPECT_TRUE(Shows(50 + 60, 742 + 13, "C/Tovi/Common/_Image/Signalization.png", 60, 13));
    EXPECT_FALSE(MenuOpen());

    // The pointer on the tab opens the menu; away from it the menu closes.
    MoveTo(110, 755);
    ASSERT_TRUE(Until([this] { return MenuOpen(); }));
    MoveTo(700, 200);
    ASSERT_TRUE(Until([this] { return !MenuOpen(); }));

    // Open again, then the bedroom item (the first of four and the help button).
    MoveTo(110, 755);
    ASSERT_TRUE(Until([this] { return MenuOpen(); }));
    ClickAt(MenuItemX(0, 5), kMenuItemY);
    ASSERT_TRUE(BackgroundIs("C/Tovi/Home/bedroom/_Image/bedroom.png", kBedroomPoints));
    EXPECT_TRUE(Running());
}

TEST_F(ScreensEndToEnd, AWordZoneShowsItsCardThenClears)
{
    Start("place bedroom");
    ASSERT_TRUE(BackgroundIs("C/Tovi/Home/bedroom/_Image/bedroom.png", kBedroomPoints));
    // The bed's zone; the card starts at the click, lifted to end 10 pixels above the
    // bottom: (750, 496) to (962, 758).
    ClickAt(750, 510);
    ASSERT_TRUE(Until([this] { return Shows(750 + 106, 496 + 250, "C/Tovi/Common/_Image/Blank.png", 106, 250); }));
    // The word's name in black in the card's text area, written just after the card.
    EXPECT_TRUE(Until([this] {
        return Count(750 + 18, 496 + 172, 750 + 194, 496 + 244,
                     [](const unsigned char* p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; }) > 20;
    }));
    ASSERT_TRUE(Until([this] { return Shows(900, 600, "C/Tovi/Home/bedroom/_Image/bedroom.png", 900, 600); }));
    // Outside every zone nothing comes.
    ClickAt(500, 60);
    EXPECT_FALSE(ComesWithin([this] { return Shows(500 + 106, 60 + 250, "C/Tovi/Common/_Image/Blank.png", 106, 250); }, 2));
}

TEST_F(ScreensEndToEnd, TypedLettersAppearInTheField)
{
    // A plain light background of the test's own, and the field's white frame.
    std::system(("mkdir -p '" + m_course + "/C/Tovi/Identification/_Image' && convert -size 1024x768 xc:'#f0e8d0' '" +
                 m_course + "/C/Tovi/Identification/_Image/typing.png' && convert -size 600x80 xc:white PNG32:'" +
                 m_course + "/C/Tovi/Identification/_Image/Field.png' && printf '[BACKGROUND]\\r\\nFILE=typing\\r\\n' > '" +
                 m_course + "/C/Tovi/Identification/identification.ini'")
                    .c_str());
    Start("identification identification");
    ASSERT_TRUE(Until([this] { return Near(ShownAt(500, 300), 0xf0, 0xe8, 0xd0) && Near(ShownAt(500, 380), 255, 255, 255); }));
    // The letters are written in black.
    const auto lit = [](const unsigned char* p) { return p[0] < 80 && p[1] < 80 && p[2] < 80; };
    EXPECT_EQ(Count(212, 340, 812, 420, lit), 0);
    Shell(std::string("xdotool search --name '^") + kTitle + "$' windowfocus 2>/dev/null");
    Shell("xdotool type --delay 150 cat");
    ASSERT_TRUE(Until([&] { return Count(212, 340, 812, 420, lit) > 50; }));
    const int three = Count(212, 340, 812, 420, lit);
    Shell("xdotool key --delay 150 BackSpace BackSpace BackSpace");
    EXPECT_TRUE(Until([&] { return Count(212, 340, 812, 420, lit) < three / 4; }));
}

TEST_F(ScreensEndToEnd, TheDiscPromptComesForTheLessonAndGoesWithTheDisc)
{
    std::remove((m_course + "/E/ChangeCD_Lesson.ini").c_str());
    Start("place bedroom", 1024, 768, "Robin");
    ASSERT_TRUE(BackgroundIs("C/Tovi/Home/bedroom/_Image/bedroom.png", kBedroomPoints));
    const auto openLesson = [this] {
        MoveTo(110, 755);
        ASSERT_TRUE(Until([this] { return MenuOpen(); }));
        ClickAt(MenuItemX(3, 6), kMenuItemY);
    };
    // The prompt, 600 x 380, centred: (212, 194).
    const auto promptUp = [this] { return Shows(212 + 300, 194 + 40, "C/Tovi/Common/_Image/ChangeCD.png", 300, 40); };
    openLesson();
    ASSERT_TRUE(Until(promptUp));
    // The stop button at (506, 294) inside the picture refuses: the place is back and works.
    ClickAt(212 + 506 + 36, 194 + 294 + 36);
    ASSERT_TRUE(BackgroundIs("C/Tovi/Home/bedroom/_Image/bedroom.png", kBedroomPoints));
    openLesson();
    ASSERT_TRUE(Until(promptUp));
    // The disc comes: the prompt closes by itself and the lesson starts.
    std::FILE* marker = std::fopen((m_course + "/E/ChangeCD_Lesson.ini").c_str(), "w");
    ASSERT_NE(marker, nullptr);
    std::fputs("[CD]\r\nNAME=Lesson\r\n", marker);
    std::fclose(marker);
    ASSERT_TRUE(BackgroundIs("E/Lesson/_Image/lesson.png", {{500, 60}, {60, 400}, {1000, 380}}));

    // "stop" on the lesson (its way back at (640, 548), clear of the television and the
    // gauge) goes back to the place and keeps the child's progress.
    ClickAt(640 + 48, 548 + 48);
    ASSERT_TRUE(BackgroundIs("C/Tovi/Home/bedroom/_Image/bedroom.png", kBedroomPoints));
    bool saved = false;
    if (DIR* folder = opendir((m_course + "/C/Tovi/Identification/_File").c_str())) {
        while (dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".his") == 0 && name.find("Robin") == 0)
                saved = true;
        }
        closedir(folder);
    }
    EXPECT_TRUE(saved);
}

TEST_F(ScreensEndToEnd, AtAnotherDisplaySizeEverythingScalesAndNothingIsBlack)
{
    Start("home home", 800, 600);
    ASSERT_TRUE(BackgroundIs("C/Tovi/Home/_Image/home.png", kHomePoints));
    EXPECT_TRUE(Shows(260 + 60, 310 + 60, "C/Tovi/Home/_Image/BtnBedroom.png", 60, 60));
    EXPECT_TRUE(Shows(50 + 60, 742 + 13, "C/Tovi/Common/_Image/Signalization.png", 60, 13));
    EXPECT_EQ(Count(0, 0, 1024, 768, [](const unsigned char* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }), 0);

    // The drawn cursor: 40 design pixels, 31 at this size.
    MoveTo(500, 150);
    ASSERT_TRUE(Until([this] {
        return Count(460, 110, 600, 250, [](const unsigned char* p) { return Near(p, 255, 0, 255, 10); }) > 0;
    }));
    int left = 100000, right = -1;
    for (int y = Y(110); y < Y(250); ++y)
        for (int x = X(460); x < X(600); ++x)
            if (Near(m_screen.At(x, y), 255, 0, 255, 10)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_NEAR(right - left + 1, 31, 2);

    // A door of the home leads to the bedroom, whose zones scale too.
    ClickAt(260 + 60, 310 + 60);
    ASSERT_TRUE(BackgroundIs("C/Tovi/Home/bedroom/_Image/bedroom.png", kBedroomPoints));
    EXPECT_EQ(Count(0, 0, 1024, 768, [](const unsigned char* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }), 0);
    ClickAt(750, 510);
    EXPECT_TRUE(Until([this] { return Shows(750 + 106, 496 + 250, "C/Tovi/Common/_Image/Blank.png", 106, 250); }));
}

}  // namespace
