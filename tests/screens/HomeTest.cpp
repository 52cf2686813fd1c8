#include <functional>

#include "EnteringTestSupport.h"
#include "display/AnimationButton.h"
#include "screens/Home.h"

using namespace enteringtest;

namespace {

// The panorama's column x has the colour (x mod 256, x / 256, 77): what the screen shows
// tells which column of the panorama it is.
DWORD Column(int x)
{
    return Bgr(BYTE(x & 0xFF), BYTE(x >> 8), 77);
}

const int kPanoramaWidth = 2000;  // a multiple of the 10-pixel step
const DWORD kDoor = Bgr(250, 0, 250);
const DWORD kSign = Bgr(0, 250, 250);
const DWORD kEdge = Bgr(250, 250, 0);
const DWORD kBird = Bgr(250, 120, 0);

class Home : public EnteringTest {
protected:
    void SetUp() override
    {
        EnteringTest::SetUp();
        CHome::SetViewSize(0, 0);
    }

    void TearDown() override
    {
        DuringSleep() = nullptr;
        CHome::SetViewSize(0, 0);
        EnteringTest::TearDown();
    }

    // The City: a panorama, an animated door at 1500, a plain sign at 100, an animated
    // button at the right edge and a bird that flies in the background.
    void WriteCity(int panoramaWidth = kPanoramaWidth)
    {
        WriteText(File("hd", "City/City.ini"),
                  "[BACKGROUND]\nFILE=Panorama\n"
                  "[BUTTON#1]\nTYPE=animation\nDIR=\\City\nFILE=door\nX=1500\nY=300\nFRAMES=2\nSCRIPT=1,2\n"
                  "LEFTBUTTONUP=play place park\n"
                  "[BUTTON#2]\nTYPE=image\nDIR=\\City\nFILE=sign\nX=100\nY=200\nSTATES=3\n"
                  "LEFTBUTTONUP=play place market\n"
                  "[BUTTON#3]\nTYPE=animation\nDIR=\\City\nFILE=edge\nX=960\nY=600\nFRAMES=1\nSCRIPT=1\n"
                  "[BACKGROUNDANIMATIONS#1]\nFILE=\\City\\_Image\\bird\nX=300\nY=100\nFRAMES=2\nSCRIPT=1,2\n"
                  "PERIOD=30000\n");
        picturetest::WriteBmp24(File("hd", "City/_Image/Panorama.bmp"), panoramaWidth, 768,
                                [](int x, int) { return RGB(x & 0xFF, x >> 8, 77); });
        picturetest::WritePng32(File("hd", "City/_Image/door.png"), 80, 160, [](int, int) { return Rgba{250, 0, 250, 255}; });
        picturetest::WritePng32(File("hd", "City/_Image/sign.png"), 60, 180, [](int, int) { return Rgba{0, 250, 250, 255}; });
        picturetest::WritePng32(File("hd", "City/_Image/edge.png"), 60, 60, [](int, int) { return Rgba{250, 250, 0, 255}; });
        picturetest::WritePng32(File("hd", "City/_Image/bird.png"), 40, 80, [](int, int) { return Rgba{250, 120, 0, 255}; });
        WriteText(File("hd", "Common/Common_.ini"), "[EXITMessage]\nEXITMessage=Bye?\n");
        // The places its buttons open.
        for (const char* place : {"park", "market"})
            WriteText(File("hd", std::string("City/") + place + "/" + place + ".ini"), "[MUSIC]\n");
    }

    CHome* OpenWorld(int world)
    {
        SetCurrentWorld(world);
        CScreen::GoTo("home home");
        CHome* home = dynamic_cast<CHome*>(g_pCurrentScreen);
        EXPECT_NE(home, nullptr);
        return home;
    }

    CImageButton* Button(CHome* home, WORD id)
    {
        CImageButton* button = nullptr;
        home->m_buttons.Lookup(id, button);
        return button;
    }
    // The buttons as the description numbers them: its ids are the number + 1.
    CImageButton* Door(CHome* home) { return Button(home, 2); }
    CImageButton* Sign(CHome* home) { return Button(home, 3); }
    CImageButton* Edge(CHome* home) { return Button(home, 4); }
    CAnimation* Bird(CHome* home) { return home->m_backgroundAnimations[0].animation; }

    static CRect WindowOf(CImageButton* button)
    {
        CRect r;
        button->GetWindowRect(&r);
        return r;
    }

    // Runs what the pointer at (x, y) does and answers how many scroll steps it made. The
    // loop looks at the queue after each step and then waits: what comes during the wait
    // after step n - 1 (the pointer moving to 'inward', or a click) ends it after step n.
    int PointerAt(int x, int y, int steps, POINT inward, bool click = false)
    {
        int taken = 0;
        DuringSleep() = [&taken, steps, inward, click]() {
            if (++taken != steps - 1)
                return;
            if (click) {
                DesktopInjectMouseButton(VK_LBUTTON, TRUE);
                DesktopInjectMouseButton(VK_LBUTTON, FALSE);
            } else {
                DesktopInjectMouseMove(inward.x, inward.y);
            }
        };
        const int before = VerticalBlanks();
        DesktopInjectMouseMove(x, y);
        Pump();
        DuringSleep() = nullptr;
        // One blank per step, and one for the clean panorama drawn at the end.
        const int blanks = VerticalBlanks() - before;
        return blanks > 0 ? blanks - 1 : 0;
    }

    static bool ScreenShowsView(int left)
    {
        for (int c : {0, 1, 511, 1022, 1023}) {
            if (Colour(GetPrimarySurface(), c, 5) != Column((left + c) % kPanoramaWidth))
                return false;
        }
        return true;
    }
};

TEST_F(Home, TheCityLoadsItsPanoramaAndBakesButtonsAndAnimationsIntoTheCopy)
{
    WriteCity();
    CHome* home = OpenWorld(2);
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->IsLoaded());
    ASSERT_NE(home->GetPanorama(), nullptr);
    EXPECT_EQ(home->GetPanoramaWidth(), kPanoramaWidth);
    EXPECT_EQ(home->GetPanoramaHeight(), 768);
    EXPECT_TRUE(home->CanScroll());
    // The copy holds every button where it stands, also beyond the screen.
    CDirectDrawSurface* copy = home->GetPanoramaCopy();
    EXPECT_EQ(Colour(copy, 1510, 310), kDoor);
    EXPECT_EQ(Colour(copy, 110, 210), kSign);
    EXPECT_EQ(Colour(copy, 970, 610), kEdge);
    EXPECT_EQ(Colour(copy, 310, 110), kBird);
    EXPECT_EQ(Colour(copy, 700, 5), Column(700));
    // The clean panorama has none of them.
    EXPECT_EQ(Colour(home->GetPanorama(), 1510, 310), Column(1510));
    // The screen shows the start of the copy.
    EXPECT_TRUE(ScreenShowsView(0));
    EXPECT_EQ(Colour(GetPrimarySurface(), 110, 210), kSign);
    // Only what the view shows can be clicked.
    EXPECT_FALSE(Door(home)->IsWindowVisible());
    EXPECT_TRUE(Sign(home)->IsWindowVisible());
    EXPECT_TRUE(Sign(home)->IsWindowEnabled());
    EXPECT_TRUE(Edge(home)->IsWindowVisible());
}

TEST_F(Home, ThePointerAtTheRightEdgeScrollsUntilItMovesInward)
{
    WriteCity();
    CHome* home = OpenWorld(2);
    ASSERT_NE(home, nullptr);
    struct Case {
        int steps;
        int left;  // the view's left edge afterwards
    };
    // 150 steps of 10 pixels bring the seam into the view; 200 more make a full turn.
    const Case cases[] = {{3, 30}, {47, 500}, {52, 1020}, {150, 2000 % kPanoramaWidth + 500}};
    int left = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(PointerAt(1020, 400, c.steps, POINT{500, 400}), c.steps);
        left = (left + 10 * c.steps) % kPanoramaWidth;
        EXPECT_EQ(home->GetViewLeft(), left);
        EXPECT_EQ(home->GetViewRight(), (left + 1024) % kPanoramaWidth);
        EXPECT_TRUE(ScreenShowsView(left)) << left;
    }
}

TEST_F(Home, AcrossTheSeamTheEndAndTheStartOfThePanoramaJoin)
{
    WriteCity();
    CHome* home = OpenWorld(2);
    ASSERT_NE(home, nullptr);
    // Left scrolls go below 0 at once: the view shows the panorama's last columns first.
    struct Case {
        int steps;
        int left;
    };
    for (const Case c : {Case{2, 1980}, Case{95, 1030}, Case{3, 1000}}) {
        EXPECT_EQ(PointerAt(3, 100, c.steps, POINT{500, 100}), c.steps);
        EXPECT_EQ(home->GetViewLeft(), c.left);
        // Every column of the screen is the next column of the panorama, round the seam.
        int wrong = 0;
        for (int x = 0; x < 1024; ++x)
            wrong += Colour(GetPrimarySurface(), x, 5) != Column((c.left + x) % kPanoramaWidth) ? 1 : 0;
        EXPECT_EQ(wrong, 0) << c.left;
    }
}

TEST_F(Home, TheLeftZoneStartsOnlyInTheUpperPartButGoesOnAtAnyHeight)
{
    WriteCity();
    CHome* home = OpenWorld(2);
    ASSERT_NE(home, nullptr);
    // 500 design units high: below it nothing scrolls.
    EXPECT_EQ(PointerAt(3, 600, 2, POINT{500, 600}), 0);
    EXPECT_EQ(home->GetViewLeft(), 0);
    // Once started, a pointer that goes down along the edge keeps it going; moving right
    // of the zone ends it.
    int taken = 0;
    DuringSleep() = [&taken]() {
        ++taken;
        if (taken == 2)
            DesktopInjectMouseMove(3, 700);
        if (taken == 5)
            DesktopInjectMouseMove(150, 700);
    };
    DesktopInjectMouseMove(3, 100);
    Pump();
    DuringSleep() = nullptr;
    EXPECT_EQ(home->GetViewLeft(), kPanoramaWidth - 60);
}

TEST_F(Home, AQueuedClickEndsTheScrollAndIsHandledAfterwards)
{
    WriteCity();
    CHome* home = OpenWorld(2);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(PointerAt(1020, 400, 4, POINT{0, 0}, true), 4);
    EXPECT_EQ(home->GetViewLeft(), 40);
    EXPECT_EQ(g_pCurrentScreen, home) << "a click on the panorama opens nothing";
}

TEST_F(Home, AfterAFullTurnButtonsAndAnimationsAreBackInPlace)
{
    WriteCity();
    CHome* home = OpenWorld(2);
    ASSERT_NE(home, nullptr);
    const CRect door = WindowOf(Door(home)), sign = WindowOf(Sign(home)), edge = WindowOf(Edge(home));
    const CRect bird = Bird(home)->GetRect();
    // Two left scrolls and one right one of 800 pixels in all.
    EXPECT_EQ(PointerAt(3, 100, 120, POINT{500, 100}), 120);
    EXPECT_EQ(WindowOf(Sign(home)).left, 100 + 1200);
    EXPECT_EQ(PointerAt(3, 100, 100, POINT{500, 100}), 100);
    EXPECT_EQ(WindowOf(Sign(home)).left, (100 + 2200) % kPanoramaWidth);
    EXPECT_EQ(PointerAt(1020, 400, 20, POINT{500, 400}), 20);
    EXPECT_EQ(home->GetViewLeft(), 0);
    EXPECT_EQ(WindowOf(Door(home)), door);
    EXPECT_EQ(WindowOf(Sign(home)), sign);
    EXPECT_EQ(WindowOf(Edge(home)), edge);
    EXPECT_EQ(Bird(home)->GetRect(), bird);
    EXPECT_EQ(Door(home)->GetAnimation()->GetRect(), door);
    // And drawn there again.
    EXPECT_EQ(Colour(GetBackBuffer(), 110, 210), kSign);
    EXPECT_EQ(Colour(GetBackBuffer(), 310, 110), kBird);
    EXPECT_EQ(Colour(GetPrimarySurface(), 970, 610), kEdge);
}

TEST_F(Home, ButtonsThatLeaveTheViewAreHiddenThoseThatComeBackAreShown)
{
    WriteCity();
    CHome* home = OpenWorld(2);
    ASSERT_NE(home, nullptr);
    // 600 to the right: the door comes to 900, the sign goes to 1500.
    EXPECT_EQ(PointerAt(1020, 400, 60, POINT{500, 400}), 60);
    EXPECT_EQ(WindowOf(Door(home)).left, 900);
    EXPECT_EQ(WindowOf(Sign(home)).left, 1500);
    EXPECT_TRUE(Door(home)->IsWindowVisible());
    EXPECT_TRUE(Door(home)->IsWindowEnabled());
    EXPECT_FALSE(Sign(home)->IsWindowVisible());
    EXPECT_FALSE(Sign(home)->IsWindowEnabled());
    // What is drawn is where the windows are: the door's face, the plain sign's picture.
    EXPECT_EQ(Colour(GetPrimarySurface(), 910, 310), kDoor);
    EXPECT_EQ(Colour(GetPrimarySurface(), 110, 210), Column(710));
    EXPECT_EQ(Sign(home)->GetRect(TRUE).left, 1500);
}

TEST_F(Home, AClickOnAPlainButtonThatScrolledReachesIt)
{
    WriteCity();
    CHome* home = OpenWorld(2);
    ASSERT_NE(home, nullptr);
    // 300 to the left: the sign stands at 400.
    EXPECT_EQ(PointerAt(3, 100, 30, POINT{500, 100}), 30);
    ASSERT_EQ(WindowOf(Sign(home)).left, 400);
    EXPECT_EQ(Colour(GetPrimarySurface(), 410, 210), kSign);
    Click(110, 210);
    Pump();
    EXPECT_EQ(g_pCurrentScreen, home) << "where the sign was is panorama now";
    Click(410, 210);
    Pump();
    Pump();
    ASSERT_NE(g_pCurrentScreen, nullptr);
    EXPECT_EQ(g_pCurrentScreen->GetKind(), SCREEN_PLACE);
    EXPECT_STREQ(g_pCurrentScreen->GetName(), "market");
}

TEST_F(Home, AButtonAtTheEdgeStartsTheScroll)
{
    WriteCity();
    CHome* home = OpenWorld(2);
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(WindowOf(Edge(home)).PtInRect(CPoint(990, 630)));
    EXPECT_EQ(PointerAt(990, 630, 5, POINT{500, 630}), 5);
    EXPECT_EQ(home->GetViewLeft(), 50);
}

TEST_F(Home, NothingScrollsInHomeOrOverAPanoramaNoWiderThanTheScreen)
{
    struct Case {
        int world;
        int panoramaWidth;
    };
    for (const Case c : {Case{1, 2000}, Case{2, 1024}, Case{3, 800}}) {
        WriteCity(c.panoramaWidth);
        const char* folder = c.world == 3 ? "World" : "Home";
        if (c.world != 2) {
            std::system(("rm -rf '" + m_dir + "/hd/" + folder + "'; cp -r '" + m_dir + "/hd/City' '" + m_dir + "/hd/" +
                         folder + "'; mv '" + m_dir + "/hd/" + folder + "/City.ini' '" + m_dir + "/hd/" + folder + "/" +
                         folder + ".ini'")
                            .c_str());
        }
        CHome* home = OpenWorld(c.world);
        ASSERT_NE(home, nullptr);
        EXPECT_FALSE(home->CanScroll()) << c.world;
        EXPECT_EQ(PointerAt(1020, 400, 2, POINT{500, 400}), 0) << c.world;
        EXPECT_EQ(PointerAt(3, 100, 2, POINT{500, 100}), 0) << c.world;
        EXPECT_EQ(home->GetViewLeft(), 0);
        delete g_pCurrentScreen;
        g_pCurrentScreen = nullptr;
    }
}

TEST_F(Home, AtAnotherDisplaySizeTheFacesScrollWithTheirWindows)
{
    StopDesktop();
    StartDesktop(800, 600);
    WriteCity();
    CHome* home = OpenWorld(2);
    ASSERT_NE(home, nullptr);
    // 2000 design units at 800 / 1024: 1563 pixels.
    ASSERT_EQ(home->GetPanoramaWidth(), 1563);
    const CRect door = WindowOf(Door(home));
    EXPECT_EQ(Door(home)->GetAnimation()->GetRect().TopLeft(), door.TopLeft());
    // 300 pixels to the right.
    EXPECT_EQ(PointerAt(798, 300, 30, POINT{400, 300}), 30);
    const CRect moved = WindowOf(Door(home));
    EXPECT_EQ(moved.left, door.left - 300);
    EXPECT_EQ(Door(home)->GetAnimation()->GetRect().TopLeft(), moved.TopLeft());
    EXPECT_EQ(Bird(home)->GetRect().left, (CMedium::ScaleX(300) - 300 + 1563) % 1563);
}

TEST_F(Home, TheViewSizeSetAtStartUpIsTheScreenTheHomeLaysOut)
{
    EXPECT_EQ(CHome::GetViewWidth(), 1024);
    ASSERT_NE(GetScreenClassHooks().setHomeViewSize, nullptr);
    GetScreenClassHooks().setHomeViewSize(800, 600);
    EXPECT_EQ(CHome::GetViewWidth(), 800);
    EXPECT_EQ(CHome::GetViewHeight(), 600);
    CHome::SetViewSize(0, 0);
    EXPECT_EQ(CHome::GetViewHeight(), 768);
}

}  // namespace
