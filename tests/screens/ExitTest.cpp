#include "EnteringTestSupport.h"
#include "display/AnimationButton.h"
#include "screens/Exit.h"
#include "screens/Home.h"

using namespace enteringtest;

namespace {

const char kIntroductionKey[] = "introduction";

const DWORD kBackground = Bgr(90, 90, 90);
const DWORD kWindow = Bgr(60, 120, 200);
Rgba YesFrame(int f)
{
    return Rgba{250, BYTE(20 + 40 * f), 20, 255};
}
Rgba NoFrame(int f)
{
    return Rgba{20, BYTE(20 + 40 * f), 250, 255};
}
DWORD Surface(Rgba c)
{
    return Bgr(c.r, c.g, c.b);
}

// The window picture is 700 x 400, centred on the 1024 x 768 screen.
const CPoint kOrigin(162, 184);

// Where the figures stand in the picture, per world (design units, one per pixel here).
const POINT kYes[3] = {{17, 197}, {42, 206}, {4, 95}};
const POINT kNo[3] = {{600, 197}, {292, 206}, {530, 95}};
const RECT kMessage[3] = {{275, 122, 485, 340}, {22, 30, 412, 115}, {241, 128, 454, 214}};

class QuitWindow : public EnteringTest {
protected:
    void SetUp() override
    {
        EnteringTest::SetUp();
        RegisterScreenClass("introduction", &MakeRecorded<kIntroductionKey>);
        WriteContent();
    }

    void WriteContent(int figureWidth = 100)
    {
        for (const char* world : {"Home", "City", "World"}) {
            WriteText(File("hd", std::string(world) + "/" + world + ".ini"), "[BACKGROUND]\nFILE=back\n");
            picturetest::WriteBmp24(File("hd", std::string(world) + "/_Image/back.bmp"), 1024, 768,
                                    [](int, int) { return RGB(90, 90, 90); });
        }
        picturetest::WritePng32(File("hd", "Common/_Image/ExitWindow.png"), 700, 400,
                                [](int, int) { return Rgba{60, 120, 200, 255}; });
        picturetest::WritePng32(File("hd", "Common/_Image/profYES.png"), figureWidth, 500,
                                [](int, int y) { return YesFrame(y / 100); });
        picturetest::WritePng32(File("hd", "Common/_Image/profNO.png"), figureWidth, 500,
                                [](int, int y) { return NoFrame(y / 100); });
        WriteMessage("[EXITMessage]\nEXITMessage=Do you really want to leave the course now and come back another "
                     "day to play again?\n");
    }

    void WriteMessage(const std::string& text) { WriteText(File("hd", "Common/Common_.ini"), text); }

    CHome* OpenHome(int world = 1)
    {
        SetCurrentWorld(world);
        CScreen::GoTo("home home");
        CHome* home = dynamic_cast<CHome*>(g_pCurrentScreen);
        EXPECT_NE(home, nullptr);
        return home;
    }

    static CExit* QuitOf(CScreen* screen) { return dynamic_cast<CExit*>(screen->m_pExit); }

    // The command word "Exit", as a button of the screen gives it.
    static void Exit(CScreen* screen) { screen->OnExit(""); }

    static CPoint Centre(const POINT& place, int width = 100) { return kOrigin + CPoint(place) + CPoint(width / 2, 50); }

    static DWORD ScreenAt(CPoint p) { return Colour(GetPrimarySurface(), p.x, p.y); }

    static void ClickAt(CPoint p)
    {
        // The clock goes on by itself: a figure clicked plays its face to the end before the
        // answer is taken.
        RunningClock clock(20);
        Click(p.x, p.y);
        Pump();
    }

    static bool WentAway() { return !Built().empty() && Built().back().key == "introduction"; }
};

TEST_F(QuitWindow, ExitOpensTheWindowOverTheBlurredScreen)
{
    CHome* home = OpenHome();
    ASSERT_NE(home, nullptr);
    CExit* quit = QuitOf(home);
    ASSERT_NE(quit, nullptr);
    EXPECT_FALSE(quit->IsWindowVisible());
    EXPECT_EQ(quit->GetWindowRectangle(), CRect(kOrigin, CSize(700, 400)));
    ASSERT_NE(home->m_animationTimer, 0u);

    Exit(home);
    EXPECT_TRUE(quit->IsOpen());
    EXPECT_TRUE(quit->IsWindowVisible());
    EXPECT_TRUE(quit->IsWindowEnabled());
    EXPECT_EQ(::GetCapture(), quit->GetSafeHwnd());
    EXPECT_TRUE(CCursor::IsVisible());
    EXPECT_EQ(home->m_animationTimer, 0u) << "the screen's timers stand while the window is open";
    EXPECT_STREQ(quit->GetMessage(),
                 "Do you really want to leave the course now and come back another day to play again?");
    EXPECT_EQ(ScreenAt(CPoint(170, 190)), kWindow);
    EXPECT_EQ(ScreenAt(CPoint(100, 100)), kBackground);
    EXPECT_EQ(ScreenAt(Centre(kYes[0])), Surface(YesFrame(0)));
    EXPECT_EQ(ScreenAt(Centre(kNo[0])), Surface(NoFrame(0)));
    EXPECT_TRUE(quit->GetYesButton()->IsWindowVisible());
}

TEST_F(QuitWindow, TheMessageWrapsAndIsCentredOnItsRectangle)
{
    for (int world = 1; world <= 3; ++world) {
        CHome* home = OpenHome(world);
        ASSERT_NE(home, nullptr);
        CExit* quit = QuitOf(home);
        Exit(home);
        ASSERT_TRUE(quit->IsOpen()) << world;
        CRect box(kMessage[world - 1]);
        box.OffsetRect(kOrigin);
        EXPECT_EQ(quit->GetMessageRect(), box);
        const CRect text = quit->GetTextRect();
        EXPECT_LE(text.Width(), box.Width()) << world;
        EXPECT_GT(text.Height(), 0);
        EXPECT_LE(std::abs(text.CenterPoint().x - box.CenterPoint().x), 1) << world;
        EXPECT_LE(std::abs(text.CenterPoint().y - box.CenterPoint().y), 1) << world;
        // More than one line, in the green of the message.
        int lines = 0;
        bool inLine = false;
        int green = 0;
        for (int y = text.top; y < text.bottom; ++y) {
            bool ink = false;
            for (int x = text.left; x < text.right; ++x) {
                if (ScreenAt(CPoint(x, y)) == Bgr(7, 80, 7)) {
                    ink = true;
                    ++green;
                }
            }
            lines += ink && !inLine ? 1 : 0;
            inLine = ink;
        }
        EXPECT_GT(green, 0) << world;
        EXPECT_GE(lines, 2) << world;
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
    }
}

TEST_F(QuitWindow, TheMessageSizeFollowsTheLevel)
{
    for (int level : {1, 2, 3})
        EXPECT_EQ(CExit::GetMessageFontSize(level), level == 3 ? 20 : 32) << level;
    // The same one-line message is lower at level 3.
    WriteMessage("[EXITMessage]\nEXITMessage=Bye\n");
    int heights[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        CHome* home = OpenHome(i == 0 ? 1 : 3);
        ASSERT_NE(home, nullptr);
        Exit(home);
        heights[i] = QuitOf(home)->GetTextRect().Height();
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
    }
    EXPECT_GT(heights[0], heights[1]);
}

TEST_F(QuitWindow, WithoutTheMessageOrAPictureExitDoesNothing)
{
    const char* const cases[] = {"no messages file", "no key", "empty key", "no picture"};
    for (const std::string label : cases) {
        WriteContent();
        if (label == "no messages file")
            std::remove(File("hd", "Common/Common_.ini").c_str());
        else if (label == "no key")
            WriteMessage("[EXITMessage]\nOther=1\n");
        else if (label == "empty key")
            WriteMessage("[EXITMessage]\nEXITMessage=\n");
        else
            std::remove(File("hd", "Common/_Image/ExitWindow.png").c_str());
        CHome* home = OpenHome();
        ASSERT_NE(home, nullptr);
        CExit* quit = QuitOf(home);
        ASSERT_NE(quit, nullptr) << label;
        const UINT timer = home->m_animationTimer;
        Exit(home);
        EXPECT_FALSE(quit->IsOpen()) << label;
        EXPECT_FALSE(quit->IsWindowVisible()) << label;
        EXPECT_EQ(::GetCapture(), nullptr) << label;
        EXPECT_TRUE(CCursor::IsVisible()) << label;
        EXPECT_EQ(home->m_animationTimer, timer) << label;
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
    }
}

TEST_F(QuitWindow, NoClosesTheWindowAndTheScreenComesBackRunning)
{
    CHome* home = OpenHome();
    ASSERT_NE(home, nullptr);
    CExit* quit = QuitOf(home);
    Exit(home);
    // Outside both figures nothing happens.
    ClickAt(CPoint(500, 250));
    EXPECT_TRUE(quit->IsOpen());
    ClickAt(Centre(kNo[0]));
    EXPECT_FALSE(quit->IsOpen());
    EXPECT_FALSE(quit->IsWindowVisible());
    EXPECT_FALSE(quit->GetNoButton()->IsWindowVisible());
    EXPECT_NE(::GetCapture(), quit->GetSafeHwnd());
    EXPECT_FALSE(WentAway());
    EXPECT_EQ(g_pCurrentScreen, home);
    // The repaint draws the screen again and runs its timers.
    Pump();
    EXPECT_TRUE(CCursor::IsVisible());
    EXPECT_NE(home->m_animationTimer, 0u);
    EXPECT_EQ(ScreenAt(CPoint(170, 190)), kBackground);
    EXPECT_EQ(ScreenAt(Centre(kNo[0])), kBackground);
    // And it opens again.
    Exit(home);
    EXPECT_TRUE(quit->IsOpen());
}

TEST_F(QuitWindow, YesSaysGoodbyeAndEndsTheProgram)
{
    CHome* home = OpenHome();
    ASSERT_NE(home, nullptr);
    Exit(home);
    MascotEvents().clear();
    ClickAt(Centre(kYes[0]));
    ASSERT_TRUE(WentAway());
    EXPECT_EQ(Built().back().kind, SCREEN_INTRODUCTION);
    EXPECT_EQ(Built().back().name, "Introduction");
    EXPECT_EQ(g_pCurrentScreen, nullptr);
    ASSERT_FALSE(MascotEvents().empty());
    EXPECT_EQ(MascotEvents()[0].event, 7);
    MSG message;
    EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST_F(QuitWindow, WhereBothFiguresHoldThePointYesWins)
{
    // 300 wide in the City: the yes figure from 42 to 342 covers the no figure from 292.
    WriteContent(300);
    CHome* home = OpenHome(2);
    ASSERT_NE(home, nullptr);
    Exit(home);
    ASSERT_TRUE(QuitOf(home)->IsOpen());
    ClickAt(kOrigin + CPoint(300, 250));
    EXPECT_TRUE(WentAway());
}

TEST_F(QuitWindow, WhileTheCursorIsHiddenMovesAndClicksAreIgnored)
{
    CHome* home = OpenHome();
    ASSERT_NE(home, nullptr);
    CExit* quit = QuitOf(home);
    Exit(home);
    CCursor::Hide();
    ClickAt(Centre(kNo[0]));
    EXPECT_TRUE(quit->IsOpen());
    EXPECT_FALSE(quit->GetNoButton()->GetAnimation()->IsPlaying());
    EXPECT_TRUE(quit->OnCommand(MAKEWPARAM(1, 0), 0));
    CCursor::Show();
}

TEST_F(QuitWindow, TheFiguresPlayTheirWorldsSequence)
{
    struct Case {
        int world;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {1, {0, 1, 2, 1, 0, 3, 4, 3}},
        {2, {0, 1, 2, 3, 4, 0, 1, 2}},
        {3, {0, 1, 2, 1, 0, 3, 4, 3}},
    };
    for (const Case& c : cases) {
        CHome* home = OpenHome(c.world);
        ASSERT_NE(home, nullptr);
        Exit(home);
        ASSERT_TRUE(QuitOf(home)->IsOpen());
        const CPoint yes = Centre(kYes[c.world - 1]);
        DesktopInjectMouseMove(yes.x, yes.y);
        Pump();
        ASSERT_TRUE(QuitOf(home)->GetYesButton()->GetAnimation()->IsPlaying()) << c.world;
        std::vector<int> seen;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            Advance(100);
            const DWORD shown = ScreenAt(yes);
            int frame = -1;
            for (int f = 0; f < 5; ++f)
                frame = shown == Surface(YesFrame(f)) ? f : frame;
            seen.push_back(frame);
        }
        EXPECT_EQ(seen, c.frames) << "world " << c.world;
        // The other figure stays still.
        EXPECT_EQ(ScreenAt(Centre(kNo[c.world - 1])), Surface(NoFrame(0)));
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
    }
}

}  // namespace
