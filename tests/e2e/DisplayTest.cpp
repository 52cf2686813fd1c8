// The display engine on the real backend (CTest runs this program under an X server of its own): a
// picture, a colour-keyed sprite and a line of text go through the back buffer to the
// screen, and what the window shows is read back from the X server with ImageMagick's
// import, independent of the code under test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "display/DirectDraw.h"
#include "display/Image.h"
#include "display/Text.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "tests/support/XServer.h"

namespace {

using namespace xserver;

const char* kTitle = "ToviDisplayEndToEnd";
const int kWidth = 320;
const int kHeight = 240;

bool FindWindow(Geometry& g)
{
    return xserver::FindWindow(kTitle, g);
}

// A 24-bit Windows bitmap written here byte by byte.
void WriteBmp(const std::string& path, int w, int h, COLORREF (*pixel)(int, int))
{
    const int stride = (w * 3 + 3) / 4 * 4;
    std::vector<unsigned char> v;
    auto put = [&v](unsigned value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            v.push_back((unsigned char)(value >> (8 * i)));
    };
    put(0x4D42, 2);
    put(unsigned(54 + stride * h), 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(unsigned(w), 4);
    put(unsigned(h), 4);
    put(1, 2);
    put(24, 2);
    for (int i = 0; i < 6; ++i)
        put(0, 4);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            COLORREF c = pixel(x, y);
            v.push_back(GetBValue(c));
            v.push_back(GetGValue(c));
            v.push_back(GetRValue(c));
        }
        v.resize(v.size() + size_t(stride - w * 3), 0);
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
}

// Dark blue above, dark green below.
COLORREF Background(int, int y)
{
    return y < 120 ? RGB(0, 0, 128) : RGB(0, 96, 0);
}

// A magenta ring (the colour key, taken from the top-left pixel) round a white square.
COLORREF Sprite(int x, int y)
{
    return (x >= 8 && x < 32 && y >= 8 && y < 32) ? RGB(255, 255, 255) : RGB(255, 0, 255);
}

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return DefWindowProcA(h, m, w, l);
}

class DisplayEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display (CTest runs this under an X server of its own)";
        if (!HaveTool("xdotool") || !HaveTool("import"))
            GTEST_SKIP() << "xdotool or ImageMagick's import is missing";
        char pattern[] = "/tmp/display-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        for (const char* name : {"TOVI_HEADLESS", "TOVI_DISPLAY_SIZE", "TOVI_WINDOW_SIZE", "TOVI_FULLSCREEN"})
            unsetenv(name);
        DESKTOPSETTINGS settings{kWidth, kHeight, kWidth, kHeight, FALSE, FALSE, kTitle};
        ASSERT_TRUE(DesktopInit(&settings));
        ASSERT_FALSE(DesktopIsHeadless());
        WNDCLASSA cls{};
        cls.lpfnWndProc = PlainProc;
        cls.lpszClassName = "DisplayEndToEndWindow";
        RegisterClassA(&cls);
        m_window = CreateWindowExA(0, cls.lpszClassName, "main", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                   nullptr, nullptr, nullptr, nullptr);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    void TearDown() override
    {
        delete m_display;
        if (m_window)
            DestroyWindow(m_window);
        g_fontMap.DeleteAll();
        DesktopShutdown();
        if (!m_dir.empty())
            std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    std::string m_dir;
    HWND m_window = nullptr;
    CDirectDraw* m_display = nullptr;
};

TEST_F(DisplayEndToEndTest, PictureSpriteAndTextReachTheRealWindow)
{
    m_display = new CDirectDraw;
    int width = 0, height = 0, depth = 0;
    ASSERT_TRUE(CDirectDraw::Connect(m_window, &width, &height, &depth));
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    ASSERT_EQ(depth, 32);
    CDirectDraw::CreateBackBuffer();
    CMedium::SetScreenSize(width, height);

    WriteBmp(m_dir + "/background.bmp", kWidth, kHeight, Background);
    WriteBmp(m_dir + "/sprite.bmp", 40, 40, Sprite);

    CDirectDraw::SelectBackBuffer();
    CImage background((m_dir + "/background").c_str(), 0, 0, 0, false, 1, 1, 0);
    ASSERT_TRUE(background.IsOpen());
    background.Draw(0, 0, 0);

    CImage picture((m_dir + "/sprite").c_str(), 0, 0, 0, false, 1, 1, 0);
    ASSERT_TRUE(picture.IsOpen());
    CDirectDrawSurface* sprite = picture.CreateSurface(0);
    sprite->SetColorKey(CLR_INVALID);
    GetBackBuffer()->BltFast(200, 40, sprite, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    delete sprite;

    // A line of text in the program's orange, centred in the lower band.
    CText text("Tovi", 0, 0, 2, 1, false, false);
    ASSERT_TRUE(text.Draw(0, 600, 1024, 150));

    CDirectDraw::SelectPrimary();
    CDirectDraw::UpdateScreenRect(nullptr);
    DesktopFlush();

    Geometry g;
    ASSERT_TRUE(Eventually([&] { return FindWindow(g); }));
    ASSERT_EQ(g.width, kWidth);
    ASSERT_EQ(g.height, kHeight);
    struct Probe {
        const char* what;
        int x, y;
        int r, g, b;
    };
    const Probe probes[] = {
        {"upper band", 50, 50, 0, 0, 128},   {"lower band", 20, 150, 0, 96, 0},
        {"sprite", 220, 60, 255, 255, 255},  {"keyed corner", 202, 42, 0, 0, 128},
        {"keyed edge", 236, 78, 0, 0, 128},  {"beside the sprite", 245, 60, 0, 0, 128},
        {"screen corner", 319, 239, 0, 96, 0},
    };
    // The text box on the screen: design (0, 600) to (1024, 750) at 320 / 1024, 240 / 768.
    auto textPixels = [&](const Screen& screen) {
        int count = 0;
        for (int y = 188; y < 235; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (Near(screen.At(g.x + x, g.y + y), 0xF0, 0x82, 0x0E, 24))
                    ++count;
        return count;
    };
    Screen screen;
    Eventually([&] {
        if (!Grab(screen, m_dir))
            return false;
        for (const Probe& p : probes)
            if (!Near(screen.At(g.x + p.x, g.y + p.y), p.r, p.g, p.b))
                return false;
        return textPixels(screen) > 20;
    });
    ASSERT_FALSE(screen.rgb.empty());
    for (const Probe& p : probes) {
        const unsigned char* got = screen.At(g.x + p.x, g.y + p.y);
        EXPECT_TRUE(Near(got, p.r, p.g, p.b))
            << p.what << " at " << p.x << "," << p.y << ": " << int(got[0]) << " " << int(got[1]) << " " << int(got[2]);
    }
    EXPECT_GT(textPixels(screen), 20);
}

}  // namespace
