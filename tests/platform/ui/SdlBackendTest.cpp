// The real backend on a real X server (CTest runs this program under an X server of its own). What the
// window shows is read back from the X server with ImageMagick's import, and input comes from
// xdotool, both independent of the code under test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/ui/Cursor.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "tests/support/XServer.h"

namespace {

using namespace xserver;

const char* kTitle = "ToviUiBackendTest";

bool FindWindow(Geometry& g)
{
    return xserver::FindWindow(kTitle, g);
}

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return DefWindowProcA(h, m, w, l);
}

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display (CTest runs this under an X server of its own)";
        if (!HaveTool("xdotool") || !HaveTool("import"))
            GTEST_SKIP() << "xdotool or ImageMagick's import is missing";
        char pattern[] = "/tmp/ui-sdl-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        unsetenv("TOVI_HEADLESS");
        unsetenv("TOVI_DISPLAY_SIZE");
        unsetenv("TOVI_WINDOW_SIZE");
        unsetenv("TOVI_FULLSCREEN");
        // A 320 x 240 desktop in a square window: bars above and below.
        DESKTOPSETTINGS settings{320, 240, 400, 400, FALSE, FALSE, kTitle};
        ASSERT_TRUE(DesktopInit(&settings));
        ASSERT_FALSE(DesktopIsHeadless());
        WNDCLASSA cls{};
        cls.lpfnWndProc = PlainProc;
        cls.lpszClassName = "BackendTestWindow";
        RegisterClassA(&cls);
    }
    void TearDown() override
    {
        DesktopShutdown();
        if (!m_dir.empty())
            std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    std::string m_dir;
};

// Four quadrants: red, green / blue, white.
std::vector<DWORD> Quadrants(int w, int h)
{
    std::vector<DWORD> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2;
            const bool bottom = y >= h / 2;
            pixels[size_t(y) * size_t(w) + size_t(x)] =
                !bottom ? (right ? 0x0000FF00u : 0x00FF0000u) : (right ? 0x00FFFFFFu : 0x000000FFu);
        }
    return pixels;
}

TEST_F(SdlBackendTest, PresentedPictureIsScaledIntoTheWindowWithBars)
{
    Geometry g;
    ASSERT_TRUE(Eventually([&] { return FindWindow(g); }));
    ASSERT_EQ(g.width, 400);
    ASSERT_EQ(g.height, 400);
    const auto picture = Quadrants(320, 240);
    DesktopPresent(picture.data(), 320, 240, 320 * 4);
    DesktopFlush();
    // Window (0, 50)..(400, 350) holds the picture, scaled by 1.25.
    struct Probe {
        int x, y;  // in the window
        int r, g, b;
    };
    const Probe probes[] = {
        {200, 20, 0, 0, 0},     {200, 380, 0, 0, 0},     // bars
        {100, 125, 255, 0, 0},  {300, 125, 0, 255, 0},   // top quadrants
        {100, 275, 0, 0, 255},  {300, 275, 255, 255, 255},
        {2, 52, 255, 0, 0},     {397, 347, 255, 255, 255},  // the corners reach the edges
    };
    Screen screen;
    bool allGood = false;
    Eventually([&] {
        if (!Grab(screen, m_dir))
            return false;
        allGood = true;
        for (const Probe& p : probes)
            allGood = allGood && Near(screen.At(g.x + p.x, g.y + p.y), p.r, p.g, p.b);
        return allGood;
    });
    ASSERT_FALSE(screen.rgb.empty());
    for (const Probe& p : probes) {
        const unsigned char* got = screen.At(g.x + p.x, g.y + p.y);
        EXPECT_TRUE(Near(got, p.r, p.g, p.b))
            << "at " << p.x << "," << p.y << ": " << int(got[0]) << " " << int(got[1]) << " " << int(got[2]);
    }
}

TEST_F(SdlBackendTest, AResizedWindowShowsTheKeptPictureWithoutARepaint)
{
    HWND w = CreateWindowExA(0, "BackendTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr,
                             nullptr, nullptr);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    Geometry g;
    ASSERT_TRUE(Eventually([&] { return FindWindow(g); }));
    const auto picture = Quadrants(320, 240);
    DesktopPresent(picture.data(), 320, 240, 320 * 4);
    DesktopFlush();
    const std::string id = Shell(std::string("xdotool search --name '^") + kTitle + "$' | head -1");
    ASSERT_FALSE(id.empty());
    std::system(("xdotool windowsize " + id.substr(0, id.find('\n')) + " 640 480").c_str());
    Screen screen;
    // Exactly twice the desktop: no bars, quadrant edges at 320 and 240.
    const bool shown = Eventually([&] {
        return FindWindow(g) && g.width == 640 && Grab(screen, m_dir) &&
               Near(screen.At(g.x + 319 - 4, g.y + 5), 255, 0, 0) && Near(screen.At(g.x + 320 + 4, g.y + 5), 0, 255, 0) &&
               Near(screen.At(g.x + 5, g.y + 240 + 4), 0, 0, 255) && Near(screen.At(g.x + 635, g.y + 475), 255, 255, 255);
    });
    EXPECT_TRUE(shown);
    // The window system's expose went to the kept picture, not to the program's windows.
    RECT update;
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    DestroyWindow(w);
}

TEST_F(SdlBackendTest, ARealClickArrivesAtTheMappedDesktopPoint)
{
    HWND w = CreateWindowExA(0, "BackendTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr,
                             nullptr, nullptr);
    // The pointer wears a picture meanwhile, then an animated one: the window makes SDL
    // cursors of them.
    std::vector<DWORD> arrow(16 * 16, 0xFF00FF00u);
    HCURSOR picture = CreateCursorFromPixels(16, 16, arrow.data(), 16 * 4, 0, 0);
    std::vector<DWORD> other(16 * 16, 0xFFFF0000u);
    CURSORFRAME frames[2] = {{16, 16, arrow.data(), 64, 1, 1, 1}, {16, 16, other.data(), 64, 2, 2, 1}};
    HCURSOR animated = CreateAnimatedCursor(frames, 2);
    SetCursor(picture);
    ShowCursor(FALSE);
    ShowCursor(TRUE);
    SetCursor(animated);
    Geometry g;
    ASSERT_TRUE(Eventually([&] { return FindWindow(g); }));
    // Window point (200, 200) is desktop point (160, 120); (100, 60) is (80, 8).
    std::system(("xdotool mousemove " + std::to_string(g.x + 200) + " " + std::to_string(g.y + 200) +
                 " click 1 mousemove " + std::to_string(g.x + 100) + " " + std::to_string(g.y + 60) + " click 3")
                    .c_str());
    std::vector<MSG> got;
    const bool arrived = Eventually([&] {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST && msg.message != WM_MOUSEMOVE)
                got.push_back(msg);
            DispatchMessageA(&msg);
        }
        return got.size() >= 4;
    });
    ASSERT_TRUE(arrived) << got.size();
    EXPECT_EQ(got[0].message, UINT(WM_LBUTTONDOWN));
    EXPECT_EQ(got[0].hwnd, w);
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 160);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 120);
    EXPECT_EQ(got[1].message, UINT(WM_LBUTTONUP));
    EXPECT_EQ(got[2].message, UINT(WM_RBUTTONDOWN));
    EXPECT_EQ(GET_X_LPARAM(got[2].lParam), 80);
    EXPECT_EQ(GET_Y_LPARAM(got[2].lParam), 8);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 80);
    EXPECT_EQ(p.y, 8);
    DestroyWindow(w);
    DestroyCursor(animated);
    DestroyCursor(picture);
}

TEST_F(SdlBackendTest, FullScreenCoversTheScreenAndLetterboxesTheDesktop)
{
    DESKTOPSETTINGS settings{1024, 768, 0, 0, TRUE, FALSE, kTitle};
    ASSERT_TRUE(DesktopInit(&settings));
    Screen screen;
    Geometry g;
    ASSERT_TRUE(Eventually([&] { return FindWindow(g) && Grab(screen, m_dir) && g.width == screen.width; }));
    EXPECT_EQ(g.height, screen.height);
    const auto picture = Quadrants(1024, 768);
    DesktopPresent(picture.data(), 1024, 768, 1024 * 4);
    DesktopFlush();
    // 1280 x 1024: the picture is 1280 x 960 with bars of 32 rows above and below.
    const bool shown = Eventually([&] {
        return Grab(screen, m_dir) && Near(screen.At(640, 10), 0, 0, 0) && Near(screen.At(320, 200), 255, 0, 0) &&
               Near(screen.At(960, 200), 0, 255, 0) && Near(screen.At(320, 800), 0, 0, 255) &&
               Near(screen.At(960, 800), 255, 255, 255) && Near(screen.At(640, 1015), 0, 0, 0);
    });
    EXPECT_TRUE(shown);
}

TEST_F(SdlBackendTest, RealKeysReachTheFocusWindowAndTheAsyncState)
{
    HWND w = CreateWindowExA(0, "BackendTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr,
                             nullptr, nullptr);
    Geometry g;
    ASSERT_TRUE(Eventually([&] { return FindWindow(g); }));
    const std::string id = Shell(std::string("xdotool search --name '^") + kTitle + "$' | head -1");
    const std::string window = id.substr(0, id.find('\n'));
    std::system(("xdotool mousemove " + std::to_string(g.x + 200) + " " + std::to_string(g.y + 200) +
                 " windowfocus --sync " + window + " key --window " + window + " space e")
                    .c_str());
    std::vector<MSG> got;
    const bool arrived = Eventually([&] {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_KEYDOWN || msg.message == WM_CHAR)
                got.push_back(msg);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return got.size() >= 4;
    });
    ASSERT_TRUE(arrived) << got.size();
    EXPECT_EQ(got[0].message, UINT(WM_KEYDOWN));
    EXPECT_EQ(got[0].wParam, WPARAM(VK_SPACE));
    EXPECT_EQ(got[0].hwnd, w);
    EXPECT_EQ(got[1].message, UINT(WM_CHAR));
    EXPECT_EQ(got[1].wParam, WPARAM(' '));
    EXPECT_EQ(got[2].wParam, WPARAM('E'));
    EXPECT_EQ(got[3].wParam, WPARAM('e'));
    EXPECT_EQ(GetAsyncKeyState(VK_SPACE) & 1, 1);  // pressed since the last look
    DestroyWindow(w);
}

}  // namespace
