#include <cstdlib>
#include <thread>

#include "UiTestSupport.h"

#include "platform/ui/Backend.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/MessageBox.h"

using namespace uitest;

namespace {

const char* const kVariables[] = {"TOVI_DISPLAY_SIZE", "TOVI_WINDOW_SIZE", "TOVI_FULLSCREEN", "TOVI_HEADLESS"};

class DesktopTest : public UiTest {
protected:
    void SetUp() override
    {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        UiTest::SetUp();
    }
    void TearDown() override
    {
        for (const char* name : kVariables)
            unsetenv(name);
        DESKTOPSETTINGS headless{1024, 768, 0, 0, FALSE, TRUE, nullptr};
        DesktopInit(&headless);
        for (auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        UiTest::TearDown();
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(DesktopTest, EnvironmentVariablesOverrideTheSettings)
{
    struct Case {
        const char* display;
        const char* window;
        const char* fullScreen;
        const char* headless;
        int width, height, windowWidth, windowHeight;
        BOOL expectFullScreen, expectHeadless;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, 1024, 768, 0, 0, FALSE, FALSE},
        {"800x600", "1280x1024", "1", "1", 800, 600, 1280, 1024, TRUE, TRUE},
        {"640X480", nullptr, "yes", "0", 640, 480, 0, 0, TRUE, FALSE},
        {"640x", "0x10", "maybe", "true", 1024, 768, 0, 0, FALSE, TRUE},  // malformed values are ignored
        {"-5x10", "10x10x", "no", "no", 1024, 768, 0, 0, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        for (const char* name : kVariables)
            unsetenv(name);
        if (c.display)
            setenv("TOVI_DISPLAY_SIZE", c.display, 1);
        if (c.window)
            setenv("TOVI_WINDOW_SIZE", c.window, 1);
        if (c.fullScreen)
            setenv("TOVI_FULLSCREEN", c.fullScreen, 1);
        if (c.headless)
            setenv("TOVI_HEADLESS", c.headless, 1);
        DESKTOPSETTINGS s;
        DesktopDefaultSettings(&s);
        EXPECT_EQ(s.width, c.width) << c.display;
        EXPECT_EQ(s.height, c.height) << c.display;
        EXPECT_EQ(s.windowWidth, c.windowWidth) << c.window;
        EXPECT_EQ(s.windowHeight, c.windowHeight) << c.window;
        EXPECT_EQ(s.fullScreen, c.expectFullScreen) << c.fullScreen;
        EXPECT_EQ(s.headless, c.expectHeadless) << c.headless;
    }
}

TEST_F(DesktopTest, HeadlessInitTakesTheDisplaySize)
{
    setenv("TOVI_HEADLESS", "1", 1);
    DESKTOPSETTINGS s{320, 240, 0, 0, FALSE, FALSE, nullptr};  // asks for a window; the variable wins
    ASSERT_TRUE(DesktopInit(&s));
    EXPECT_TRUE(DesktopIsHeadless());
    EXPECT_EQ(DesktopGetSize().cx, 320);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 240);
    EXPECT_EQ(DesktopGetPicture().size(), 320u * 240u);
    DesktopInjectMouseMove(5000, -3);  // the pointer stays on the desktop
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 319);
    EXPECT_EQ(p.y, 0);
}

TEST_F(DesktopTest, LetterboxKeepsTheProportionsAndCentres)
{
    struct Case {
        int windowWidth, windowHeight, desktopWidth, desktopHeight;
        RECT expected;
    };
    // Worked by hand: the limiting side fills the window, the other is scaled and centred.
    const Case cases[] = {
        {1024, 768, 1024, 768, {0, 0, 1024, 768}},   {400, 400, 320, 240, {0, 50, 400, 350}},
        {1920, 1080, 1024, 768, {240, 0, 1680, 1080}}, {800, 600, 640, 480, {0, 0, 800, 600}},
        {1000, 700, 1024, 768, {33, 0, 966, 700}},     {1280, 1024, 1024, 768, {0, 32, 1280, 992}},
        {0, 100, 1024, 768, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const RECT r = ui::LetterboxRect(c.windowWidth, c.windowHeight, c.desktopWidth, c.desktopHeight);
        EXPECT_TRUE(EqualRect(&r, &c.expected)) << c.windowWidth << "x" << c.windowHeight << ": " << r.left << ","
                                                << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST_F(DesktopTest, WindowPointsMapBackThroughTheLetterbox)
{
    const RECT box{0, 50, 400, 350};  // a 320 x 240 desktop in a 400 x 400 window
    struct Case {
        int x, y;
        POINT expected;
    };
    const Case cases[] = {
        {200, 200, {160, 120}}, {0, 50, {0, 0}},     {399, 349, {319, 239}},
        {10, 10, {8, 0}},       {500, 500, {319, 239}}, {5, 52, {4, 2}},
    };
    for (const Case& c : cases) {
        const POINT p = ui::WindowToDesktop(c.x, c.y, box, 320, 240);
        EXPECT_EQ(p.x, c.expected.x) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.expected.y) << c.x << "," << c.y;
    }
}

TEST_F(DesktopTest, PresentKeepsACopyAndTakesOnlyTheRectangleAsked)
{
    DESKTOPSETTINGS s{8, 4, 0, 0, FALSE, TRUE, nullptr};
    ASSERT_TRUE(DesktopInit(&s));
    EXPECT_EQ(DesktopGetPicture(), std::vector<DWORD>(32, 0));  // black before the first picture
    std::vector<DWORD> picture(10 * 5);  // larger than the desktop, with a wider pitch
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = DWORD(i);
    DesktopPresent(picture.data(), 10, 5, 40);
    auto shown = DesktopGetPicture();
    ASSERT_EQ(shown.size(), 32u);
    EXPECT_EQ(shown[0], 0u);
    EXPECT_EQ(shown[7], 7u);
    EXPECT_EQ(shown[8], 10u);  // second row starts at the picture's second row
    EXPECT_EQ(shown[31], 37u);
    std::vector<DWORD> other(8 * 4, 0xABCDEFu);
    const RECT part{2, 1, 4, 3};
    DesktopPresentRect(other.data(), 8, 4, 32, &part);
    shown = DesktopGetPicture();
    EXPECT_EQ(shown[1 * 8 + 2], 0xABCDEFu);
    EXPECT_EQ(shown[2 * 8 + 3], 0xABCDEFu);
    EXPECT_EQ(shown[1 * 8 + 1], 11u);  // outside: unchanged
    EXPECT_EQ(shown[3 * 8 + 2], 32u);
    std::vector<DWORD> small(2 * 2, 0x111111u);
    DesktopPresent(small.data(), 2, 2, 8);  // a smaller one covers the top-left corner only
    shown = DesktopGetPicture();
    EXPECT_EQ(shown[9], 0x111111u);
    EXPECT_EQ(shown[10], 0xABCDEFu);
    DesktopFlush();  // nothing to wait for when headless
}

TEST_F(DesktopTest, PresentingNeverMakesAWindowRepaint)
{
    HWND w = Popup(0, 0, 1024, 768);
    Pump();
    std::vector<DWORD> picture(1024 * 768, 0x00FF00u);
    DesktopPresent(picture.data(), 1024, 768, 1024 * 4);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
    EXPECT_TRUE(Pump().empty());
}

TEST_F(DesktopTest, ClosingTheRealWindowAsksTheStartingThreadToQuit)
{
    DESKTOPSETTINGS s{1024, 768, 0, 0, FALSE, TRUE, nullptr};
    ASSERT_TRUE(DesktopInit(&s));
    HWND w = Popup(0, 0, 10, 10, false);
    PostMessageA(w, WM_USER, 0, 0);
    std::thread closer([] { ui::RequestQuit(); });  // what the window's thread does on a close
    closer.join();
    MSG msg;
    EXPECT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_USER));
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(DesktopTest, ResetForgetsEverything)
{
    HWND w = Popup(0, 0, 10, 10);
    SetTimer(w, 1, 10, nullptr);
    MessageBoxA(nullptr, "x", "y", MB_OK);
    HeadlessAdvanceClock(500);
    DesktopInjectKey('A', TRUE);
    ShowCursor(FALSE);
    HeadlessReset();
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(HeadlessClockNow(), 0u);
    EXPECT_TRUE(HeadlessMessageBoxes().empty());
    EXPECT_EQ(GetAsyncKeyState('A'), 0);
    EXPECT_EQ(ShowCursor(TRUE), 1);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace
