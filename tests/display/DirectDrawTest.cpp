#include "display/DirectDraw.h"

#include "PictureTestSupport.h"

using namespace picturetest;

namespace {

class DirectDrawTest : public PictureTest {};

// The screen as the desktop shows it, colour bytes only.
DWORD Shown(int x, int y)
{
    SIZE size = DesktopGetSize();
    return DesktopGetPicture()[size_t(y) * size_t(size.cx) + size_t(x)] & 0x00FFFFFF;
}

TEST_F(DirectDrawTest, ConnectionReportsTheDisplayAndMakesThePrimaryTheTarget)
{
    EXPECT_EQ(GetScreenWidth(), 1024);
    EXPECT_EQ(GetScreenHeight(), 768);
    EXPECT_NE(GetDirectDrawInterface(), nullptr);
    EXPECT_EQ(GetPrimarySurface()->GetWidth(), 1024);
    CDirectDraw::SelectPrimary();
    EXPECT_EQ(GetTargetSurface(), GetPrimarySurface());
    EXPECT_EQ(CDirectDraw::SelectPrimary(), g_pDirectDraw);
}

TEST_F(DirectDrawTest, ConnectingToAWindowThatIsNoneFails)
{
    StopDisplay();
    CDirectDraw display;
    int w = 0, h = 0, d = 0;
    EXPECT_FALSE(CDirectDraw::Connect(reinterpret_cast<HWND>(0x4242), &w, &h, &d));
    EXPECT_EQ(GetPrimarySurface(), nullptr);
}

TEST_F(DirectDrawTest, OnlyTheFirstDisplayObjectIsTheGlobalOneAndItGoesWithIt)
{
    CDirectDraw* second = new CDirectDraw;
    EXPECT_EQ(g_pDirectDraw, m_display);
    delete second;
    EXPECT_EQ(g_pDirectDraw, m_display);
    delete m_display;
    m_display = nullptr;
    EXPECT_EQ(g_pDirectDraw, nullptr);
    EXPECT_EQ(GetTargetSurface(), nullptr);
    EXPECT_EQ(GetScreenWidth(), 0);
}

TEST_F(DirectDrawTest, BackBufferIsMadeOnFirstSelection)
{
    StopDisplay();
    StartDisplayWithoutBackBuffer();
    EXPECT_EQ(GetBackBuffer(), nullptr);
    CDirectDraw::SelectBackBuffer();
    ASSERT_NE(GetBackBuffer(), nullptr);
    EXPECT_EQ(GetTargetSurface(), GetBackBuffer());
    EXPECT_EQ(GetBackBuffer()->GetWidth(), 1024);
    EXPECT_EQ(GetBackBuffer()->GetHeight(), 768);
}

TEST_F(DirectDrawTest, AnAllZeroRectanglePresentsNothingAndKeepsTheTarget)
{
    Fill(GetBackBuffer(), Bgr(255, 0, 0));
    CDirectDraw::SelectPrimary();
    RECT zero{0, 0, 0, 0};
    CDirectDraw::UpdateScreenRect(&zero);
    EXPECT_EQ(GetTargetSurface(), GetPrimarySurface());
    EXPECT_EQ(Shown(0, 0), 0u);
}

TEST_F(DirectDrawTest, PresentingCopiesTheRectangleAndLeavesTheBackBufferTargeted)
{
    Fill(GetBackBuffer(), Bgr(0, 0, 255));
    CDirectDraw::SelectPrimary();
    RECT part{10, 20, 30, 40};
    CDirectDraw::UpdateScreenRect(&part);
    EXPECT_EQ(GetTargetSurface(), GetBackBuffer());
    EXPECT_EQ(Shown(10, 20), Bgr(0, 0, 255));
    EXPECT_EQ(Shown(29, 39), Bgr(0, 0, 255));
    EXPECT_EQ(Shown(30, 39), 0u);
    EXPECT_EQ(Shown(9, 20), 0u);
    // A null rectangle is the whole screen.
    CDirectDraw::UpdateScreenRect(nullptr);
    EXPECT_EQ(Shown(1023, 767), Bgr(0, 0, 255));
    // Partly off the screen: the part on it.
    Fill(GetBackBuffer(), Bgr(0, 255, 0));
    RECT edge{1000, 750, 1100, 800};
    CDirectDraw::UpdateScreenRect(&edge);
    EXPECT_EQ(Shown(1023, 767), Bgr(0, 255, 0));
    EXPECT_EQ(Shown(999, 767), Bgr(0, 0, 255));
    // Transitions show the rectangle at once.
    Fill(GetBackBuffer(), Bgr(255, 255, 0));
    CDirectDraw::TransitionRect(8, 100, nullptr);
    EXPECT_EQ(Shown(500, 500), Bgr(255, 255, 0));
}

// A cursor of one white pixel at (5, 5) that remembers what it covered.
DWORD g_under = 0;
std::vector<RECT> g_cursorCalls;

void DrawCursor(const RECT* rect)
{
    g_cursorCalls.push_back(rect ? *rect : RECT{-1, -1, -1, -1});
    g_under = At(GetBackBuffer(), 5, 5);
    RECT one{5, 5, 6, 6};
    Fill(GetBackBuffer(), 0x00FFFFFF, &one);
}

void EraseCursor()
{
    RECT one{5, 5, 6, 6};
    Fill(GetBackBuffer(), g_under, &one);
}

TEST_F(DirectDrawTest, TheCursorIsOnTheScreenButNeverInTheBackBuffer)
{
    g_cursorCalls.clear();
    DisplayCursorHooks hooks{DrawCursor, EraseCursor};
    CDirectDraw::SetCursorHooks(&hooks);
    Fill(GetBackBuffer(), Bgr(10, 20, 30));
    RECT part{0, 0, 10, 10};
    CDirectDraw::UpdateScreenRect(&part);
    EXPECT_EQ(Shown(5, 5), 0x00FFFFFFu);
    EXPECT_EQ(Colour(GetBackBuffer(), 5, 5), Bgr(10, 20, 30));
    ASSERT_EQ(g_cursorCalls.size(), 1u);
    EXPECT_EQ(g_cursorCalls[0].right, 10);
    // The plain copy leaves the cursor alone.
    CDirectDraw::CopyBackToScreen(&part);
    EXPECT_EQ(Shown(5, 5), Bgr(10, 20, 30));
    EXPECT_EQ(g_cursorCalls.size(), 1u);
    CDirectDraw::SetCursorHooks(nullptr);
}

TEST_F(DirectDrawTest, ScreenCanBeCopiedBack)
{
    Fill(GetBackBuffer(), Bgr(1, 2, 3));
    CDirectDraw::UpdateScreenRect(nullptr);
    Fill(GetBackBuffer(), 0);
    RECT part{100, 100, 110, 110};
    CDirectDraw::CopyScreenToBack(&part);
    EXPECT_EQ(Colour(GetBackBuffer(), 100, 100), Bgr(1, 2, 3));
    EXPECT_EQ(Colour(GetBackBuffer(), 110, 110), 0u);
}

TEST_F(DirectDrawTest, ClipperWindowMustBeAWindow)
{
    try {
        CDirectDraw::SetClipperWindow(reinterpret_cast<HWND>(0x4242));
        FAIL() << "no error";
    } catch (const CDirectXError& e) {
        EXPECT_STREQ(e.m_file, "DirectDraw");
        EXPECT_EQ(e.m_line, 191);
    }
    EXPECT_NO_THROW(CDirectDraw::SetClipperWindow(m_window));
    EXPECT_NO_THROW(CDirectDraw::CreateClipper());
}

TEST_F(DirectDrawTest, ScreenEffectsEndWithTheBackBufferShown)
{
    Fill(GetBackBuffer(), Bgr(9, 8, 7));
    CDirectDraw::DissolveScreen(16, 0);
    EXPECT_EQ(Shown(0, 0), Bgr(9, 8, 7));
    EXPECT_EQ(Shown(1023, 767), Bgr(9, 8, 7));
    EXPECT_EQ(Shown(517, 333), Bgr(9, 8, 7));
    Fill(GetBackBuffer(), Bgr(7, 8, 9));
    // 1024 / 3 leaves a narrow last column; every block still reaches the screen.
    CDirectDraw::RevealByBlocks(9, 0);
    EXPECT_EQ(Shown(0, 0), Bgr(7, 8, 9));
    EXPECT_EQ(Shown(1023, 767), Bgr(7, 8, 9));
    EXPECT_EQ(Shown(682, 511), Bgr(7, 8, 9));
}

}  // namespace
