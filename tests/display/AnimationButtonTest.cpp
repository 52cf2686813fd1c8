// Animation buttons: the face and its draw mode, the clickable zone, wrapping moves,
// hover, leave and click with the face, menu items showing their face on their window.
#include "display/AnimationButton.h"

#include "WidgetTestSupport.h"

using namespace widgettest;

namespace {

Rgba FaceColour(int frame)
{
    return Rgba{BYTE(200 - 60 * frame), BYTE(30 + 70 * frame), 90, 255};
}
DWORD Stored(Rgba c)
{
    return picturetest::Bgr(c.r, c.g, c.b);
}
const DWORD kScene = picturetest::Bgr(5, 6, 7);

class AnimationButtonTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        picturetest::Fill(GetBackBuffer(), kScene);
        CDirectDraw::UpdateScreenRect(nullptr);
    }
    // Three frames of 20 x 20 side by side in "\Anim\_Image\<name>.png".
    void WriteFace(const std::string& name, int frames = 3)
    {
        std::system(("mkdir -p '" + m_dir + "/Anim/_Image'").c_str());
        picturetest::WritePng32(m_dir + "/Anim/_Image/" + name + ".png", 20 * frames, 20,
                                [](int x, int) { return FaceColour(x / 20); });
    }
    static void Tick(CAnimation* face)
    {
        HeadlessAdvanceClock(200);
        face->Tick();
    }
};

TEST_F(AnimationButtonTest, BitmapFramesDrawOpaqueBlackIncluded)
{
    std::system(("mkdir -p '" + m_dir + "/Anim/_Image'").c_str());
    // Black on the left half of each frame: in a draw mode that leaves black out it would
    // show the scene.
    picturetest::WriteBmp24(m_dir + "/Anim/_Image/Bmp.bmp", 60, 20,
                            [](int x, int) { return x % 20 < 10 ? RGB(0, 0, 0) : RGB(200, 100, 50); });
    CAnimationButton b(m_screen, "\\Anim", "Bmp", 100, 100, 3, 3, 10, 2, 2, 0, nullptr);
    b.DrawOffscreen();
    CDirectDraw::UpdateScreenRect(nullptr);
    EXPECT_EQ(ScreenPixel(102, 105), picturetest::Bgr(0, 0, 0));
    EXPECT_EQ(ScreenPixel(115, 105), picturetest::Bgr(200, 100, 50));
    EXPECT_TRUE(b.IsWindowVisible());
}

TEST_F(AnimationButtonTest, WindowCoversTheZoneWhenOneIsGiven)
{
    WriteFace("Zone");
    CRect zone(300, 300, 380, 340);
    CAnimationButton zoned(m_screen, "\\Anim", "Zone", 100, 100, 3, 3, 10, 2, 2, 0, &zone);
    CAnimationButton plain(m_screen, "\\Anim", "Zone", 500, 100, 3, 3, 10, 3, 2, 0, nullptr);
    zoned.Activate();
    plain.Activate();
    EXPECT_TRUE(zoned.HitTest(379, 339));
    EXPECT_FALSE(zoned.HitTest(105, 105));
    EXPECT_EQ(zoned.GetRect(FALSE), zone);
    EXPECT_EQ(plain.GetRect(FALSE), CRect(500, 100, 520, 120));
    EXPECT_TRUE(plain.HitTest(519, 119));
}

TEST_F(AnimationButtonTest, WrappingMovesOfThePanorama)
{
    struct Case {
        bool horizontal;
        int start, delta, wrap;
        int expected;
    };
    const Case cases[] = {
        {true, 10, -30, 1000, 980},  // wrapped round the world's width
        {false, 10, -30, 1000, -20},  // no wrap added: the remainder keeps its sign
        {true, 990, 30, 1000, 20},
        {true, 10, 5, 0, 15},        // no world size: a plain move
        {false, 10, 5, 0, 15},
    };
    WriteFace("Wrap");
    for (const Case& c : cases) {
        // The panorama passes the window's own position: the face stands there too.
        const int x = c.horizontal ? c.start : 10, y = c.horizontal ? 10 : c.start;
        CAnimationButton b(m_screen, "\\Anim", "Wrap", x, y, 3, 3, 10, 2, 2, 0, nullptr);
        CRect r;
        if (c.horizontal) {
            b.SetX(c.start, c.delta, c.wrap, FALSE);
            b.GetWindowRect(&r);
            EXPECT_EQ(r.left, c.expected) << c.start << " " << c.delta << " " << c.wrap;
            EXPECT_EQ(b.GetAnimation()->GetX(), c.expected);
        } else {
            b.SetY(c.start, c.delta, c.wrap, FALSE);
            b.GetWindowRect(&r);
            EXPECT_EQ(r.top, c.expected) << c.start << " " << c.delta << " " << c.wrap;
            EXPECT_EQ(b.GetAnimation()->GetY(), c.expected);
        }
        // The size stays.
        EXPECT_EQ(r.Width(), 20);
        EXPECT_EQ(r.Height(), 20);
    }
}

TEST_F(AnimationButtonTest, HoverWhilePlayingChangesNothingAndANewEntryPlaysTheFaceAgain)
{
    WriteFace("Hover");
    CAnimationButton b(m_screen, "\\Anim", "Hover", 100, 100, 3, 3, 10, 2, 2, 0, nullptr);
    b.SetScript("1-3");
    b.Activate();
    CAnimation* face = b.GetAnimation();
    b.Hover(FALSE);
    ASSERT_TRUE(face->IsPlaying());
    ASSERT_EQ(Sounds().played.size(), 1u);
    Tick(face);
    Tick(face);
    EXPECT_EQ(ScreenPixel(105, 105), Stored(FaceColour(1)));
    b.Hover(FALSE);
    EXPECT_EQ(Sounds().played.size(), 1u);
    // The pointer leaves (the face ends where it is: not interruptible) and comes back.
    MoveMouse(105, 105);
    MoveMouse(400, 400);
    MoveMouse(105, 105);
    EXPECT_TRUE(face->IsPlaying());
    // Playing does not rewind the sequence: the face goes on from where it stood.
    Tick(face);
    EXPECT_EQ(ScreenPixel(105, 105), Stored(FaceColour(2)));
    EXPECT_EQ(Sounds().played.size(), 3u);
}

TEST_F(AnimationButtonTest, ClickPlaysTheEndingBeforeTheClickIsReported)
{
    WriteFace("Click");
    CAnimationButton b(m_screen, "\\Anim", "Click", 100, 100, 3, 3, 10, 4, 2, 0, nullptr);
    b.SetScript("*(1-2),P3");
    b.Activate();
    MoveMouse(105, 105);
    ASSERT_TRUE(b.GetAnimation()->IsPlaying());
    WhileClockRuns([&] {
        DesktopInjectMouseButton(VK_LBUTTON, TRUE);
        DesktopInjectMouseButton(VK_LBUTTON, FALSE);
        Pump();
    });
    EXPECT_FALSE(b.GetAnimation()->IsPlaying());
    // Played to the picture's last frame.
    EXPECT_EQ(ScreenPixel(105, 105), Stored(FaceColour(2)));
    Pump();
    EXPECT_EQ(m_screen->notices, (std::vector<Notice>{{7, 4}, {0x202, 4}}));
    EXPECT_EQ(Sounds().Count("\\Common\\_Sound\\BtnClick"), 1);
    // An animation button is always a push button: no state change.
    EXPECT_EQ(b.GetState(), 0);
}

// A click the screen refuses (a name not taken) keeps the screen: once the pointer goes,
// the face is back at rest, not left at its ending.
TEST_F(AnimationButtonTest, AfterAClickThePointerLeavingPutsTheFaceBackAtRest)
{
    WriteFace("Refused");
    CAnimationButton b(m_screen, "\\Anim", "Refused", 100, 100, 3, 3, 10, 4, 2, 0, nullptr);
    b.SetScript("*(1-2),P3");
    b.DrawOffscreen();
    CDirectDraw::UpdateScreenRect(nullptr);
    MoveMouse(105, 105);
    WhileClockRuns([&] {
        DesktopInjectMouseButton(VK_LBUTTON, TRUE);
        DesktopInjectMouseButton(VK_LBUTTON, FALSE);
        Pump();
    });
    ASSERT_EQ(ScreenPixel(105, 105), Stored(FaceColour(2)));
    MoveMouse(400, 400);
    WhileClockRuns([&] { Pump(); });
    EXPECT_EQ(ScreenPixel(105, 105), Stored(FaceColour(0)));
}

TEST_F(AnimationButtonTest, MenuItemShowsItsFaceOnItsWindowWhileHovered)
{
    WriteFace("Item");
    // Its own place is (100, 100); its window, as a menu lays it out, at (600, 400).
    CAnimationButton b(m_screen, "\\Anim", "Item", 100, 100, 3, 3, 10, 2, 2, 1, nullptr);
    b.SetScript("1-3");
    b.SetWindowPos(nullptr, 600, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    b.Activate();
    CAnimation* face = b.GetAnimation();
    EXPECT_TRUE(face->IsInterruptible());
    b.Hover(FALSE);
    Tick(face);
    EXPECT_EQ(ScreenPixel(605, 405), Stored(FaceColour(0)));
    WhileClockRuns([&] { b.Leave(FALSE); });
    EXPECT_FALSE(face->IsPlaying());
    EXPECT_EQ(face->GetDrawingPosition(), CPoint(100, 100));
    // A face that ended by itself on the window goes back to its own place too.
    b.Hover(FALSE);
    WhileClockRuns([&] { face->Wait(); });
    b.Hover(FALSE);
    WhileClockRuns([&] { b.Stop(); });
    EXPECT_EQ(face->GetDrawingPosition(), CPoint(100, 100));
}

TEST_F(AnimationButtonTest, FrameImageIsTheFacesFirstFrame)
{
    WriteFace("First");
    CAnimationButton b(m_screen, "\\Anim", "First", 100, 100, 3, 3, 10, 2, 2, 1, nullptr);
    RECT cell;
    ImgBitmap* frame = b.GetFrameImage(2, &cell);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(CRect(cell), CRect(0, 0, 20, 20));
    EXPECT_TRUE(b.IsAnimated());
}

}  // namespace
