#include "app/DrawingHelpers.h"

#include "PictureTestSupport.h"

using namespace picturetest;

namespace {

class DrawingHelpersTest : public PictureTest {};

// The screen with one white pixel at (100, 100) on black.
void WhiteDot()
{
    Fill(GetBackBuffer(), 0);
    RECT dot{100, 100, 101, 101};
    Fill(GetBackBuffer(), 0x00FFFFFF, &dot);
    PresentScreen();
}

TEST_F(DrawingHelpersTest, PresentScreenShowsTheWholeBackBuffer)
{
    Fill(GetBackBuffer(), 0x00102030);
    CDirectDraw::SelectPrimary();
    PresentScreen();
    EXPECT_TRUE(AreaIs(GetPrimarySurface(), RECT{0, 0, 1024, 768}, 0x00102030));
    EXPECT_EQ(GetTargetSurface(), GetBackBuffer());
    DrawNothing();
}

TEST_F(DrawingHelpersTest, BlurScreenLeavesTheBlurOnScreenAndInTheBackBuffer)
{
    WhiteDot();
    // The back buffer is drawn over since the screen was shown: the screen is what blurs.
    RECT other{0, 0, 10, 10};
    Fill(GetBackBuffer(), 0x00FFFFFF, &other);
    BlurScreen(false);
    // Radius 4: a 9 x 9 box round the dot, 255 / 81 = 3.1.
    for (CDirectDrawSurface* s : {GetPrimarySurface(), GetBackBuffer()}) {
        EXPECT_TRUE(AreaIs(s, RECT{96, 96, 105, 105}, 0x00030303));
        EXPECT_EQ(Colour(s, 95, 100), 0u);
        EXPECT_EQ(Colour(s, 105, 100), 0u);
        EXPECT_EQ(Colour(s, 5, 5), 0u);
    }
    SIZE size = DesktopGetSize();
    EXPECT_EQ(DesktopGetPicture()[size_t(100 * size.cx + 100)] & 0xFFFFFF, 0x030303u);
}

TEST_F(DrawingHelpersTest, ScreenTransitionIsTheSameBlurWithItsSound)
{
    WhiteDot();
    // No sound file in this content: the blur still happens and nothing waits.
    PlayScreenTransition(TRUE);
    EXPECT_EQ(Colour(GetPrimarySurface(), 104, 104), 0x00030303u);
    EXPECT_EQ(Colour(GetBackBuffer(), 96, 96), 0x00030303u);
}

TEST_F(DrawingHelpersTest, TransparentIndexDrawIsTheDisplayEnginesOne)
{
    ImgBitmap figure(2, 1, 8, TRUE);
    RGBQUAD table[2] = {{0, 0, 0xFF, 0}, {0xFF, 0, 0, 0}};
    figure.SetColorTable(table, 2, 0);
    figure.GetBody()->Row(0)[1] = 1;
    Fill(GetBackBuffer(), 0x00010101);
    {
        CSurfaceDC dc(GetBackBuffer());
        RECT dest{0, 0, 2, 1};
        DrawImageTransparentIndex(dc, &dest, &figure, 0, 0, 0);
    }
    EXPECT_EQ(Colour(GetBackBuffer(), 0, 0), 0x00010101u);
    EXPECT_EQ(Colour(GetBackBuffer(), 1, 0), 0x000000FFu);
}

}  // namespace
