#include "display/Image.h"

#include "PictureTestSupport.h"

using namespace picturetest;

namespace {

const DWORD kScene = 0x00808080;
const DWORD kPicture = 0x000000FF;  // blue

std::vector<CRect> g_presented;

void RecordPresent(const RECT* rect)
{
    if (rect)
        g_presented.push_back(CRect(rect));
}

class MovementTest : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        WriteBmp24(Path("tile.bmp"), 10, 10, [](int, int) { return RGB(0, 0, 255); });
        ASSERT_TRUE(m_tile.Load(Path("tile").c_str(), 0, 0, 0, false, 1, 1, 1));
        Fill(GetBackBuffer(), kScene);
        CDirectDraw::UpdateScreenRect(nullptr);
        g_presented.clear();
        DisplayCursorHooks hooks{RecordPresent, nullptr};
        CDirectDraw::SetCursorHooks(&hooks);
    }
    void TearDown() override
    {
        m_tile.Close();
        PictureTest::TearDown();
    }

    static CPathPointArray Path2(CPoint from, CPoint to, int duration)
    {
        CPathPointArray path;
        PathPoint a{from.x, from.y, 0}, b{to.x, to.y, duration};
        path.Add(a);
        path.Add(b);
        return path;
    }

    CImage m_tile;
};

TEST_F(MovementTest, StepsNeverExceedTheLimit)
{
    // A segment without duration jumps, still by at most 10 pixels a step.
    m_tile.MoveAlongPath(false, Path2(CPoint(0, 0), CPoint(100, 0), 0), 10, 10, nullptr, 0, false);
    // Ten steps, each presenting the union of the old and new places, then the flush.
    ASSERT_EQ(g_presented.size(), 11u);
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(g_presented[size_t(k - 1)], CRect(10 * (k - 1), 0, 10 * k + 10, 10)) << k;
    EXPECT_EQ(g_presented[10], CRect(90, 0, 110, 10));
    // Without drawing at the end the picture is gone from both surfaces.
    EXPECT_TRUE(AreaIs(GetBackBuffer(), RECT{0, 0, 120, 10}, kScene));
    EXPECT_TRUE(AreaIs(GetPrimarySurface(), RECT{0, 0, 120, 10}, kScene));
}

TEST_F(MovementTest, TooFastDiagonalStepsAreShortenedAlongTheirDirection)
{
    m_tile.MoveAlongPath(false, Path2(CPoint(0, 0), CPoint(30, 10), 0), 10, 10, nullptr, 0, true);
    // (30, 10): x by 10, y by 10 * 10 / 30 = 3; then (20, 7): (10, 3); then (10, 4) fits.
    ASSERT_EQ(g_presented.size(), 3u);
    EXPECT_EQ(g_presented[0], CRect(0, 0, 20, 13));
    EXPECT_EQ(g_presented[1], CRect(10, 3, 30, 16));
    EXPECT_EQ(g_presented[2], CRect(20, 6, 40, 20));
    // Drawn at the end: at its final place on the screen and in the back buffer.
    EXPECT_TRUE(AreaIs(GetBackBuffer(), RECT{30, 10, 40, 20}, kPicture));
    EXPECT_TRUE(AreaIs(GetPrimarySurface(), RECT{30, 10, 40, 20}, kPicture));
    EXPECT_EQ(Colour(GetBackBuffer(), 29, 10), kScene);
    EXPECT_EQ(Colour(GetBackBuffer(), 30, 9), kScene);
    EXPECT_EQ(m_tile.GetPosition(true), CPoint(30, 10));
}

TEST_F(MovementTest, MovementFollowsTheClockAndEndsExactly)
{
    {
        ClockDriver clock(7);
        m_tile.MoveAlongPath(false, Path2(CPoint(0, 0), CPoint(100, 0), 1000), 10, 10, nullptr, 0, true);
    }
    ASSERT_GE(g_presented.size(), 10u);
    for (size_t i = 1; i < g_presented.size(); ++i) {
        // Each present covers the places before and after one step.
        EXPECT_LE(g_presented[i].Width(), 20) << i;
        EXPECT_LE(g_presented[i].left - g_presented[i - 1].left, 10) << i;
    }
    EXPECT_EQ(g_presented.back().right, 110);
    EXPECT_TRUE(AreaIs(GetPrimarySurface(), RECT{100, 0, 110, 10}, kPicture));
    EXPECT_TRUE(AreaIs(GetBackBuffer(), RECT{100, 0, 110, 10}, kPicture));
    EXPECT_TRUE(AreaIs(GetBackBuffer(), RECT{0, 0, 100, 10}, kScene));
    // The whole path took its second on the clock.
    EXPECT_GE(timeGetTime(), 1000u);
}

TEST_F(MovementTest, ZeroLengthSegmentsAndSinglePointsAreSkipped)
{
    CPathPointArray one;
    PathPoint only{5, 5, 100};
    one.Add(only);
    m_tile.MoveAlongPath(false, one, 10, 10, nullptr, 0, true);
    EXPECT_TRUE(g_presented.empty());

    CPathPointArray path;
    PathPoint points[] = {{0, 0, 0}, {0, 0, 500}, {20, 0, 0}};
    for (PathPoint& p : points)
        path.Add(p);
    m_tile.MoveAlongPath(false, path, 10, 10, nullptr, 0, true);
    ASSERT_EQ(g_presented.size(), 2u);
    EXPECT_EQ(g_presented[1], CRect(10, 0, 30, 10));
}

TEST_F(MovementTest, ClipRectangleKeepsTheMovementInside)
{
    RECT clip{0, 0, 50, 768};
    m_tile.MoveAlongPath(false, Path2(CPoint(0, 0), CPoint(100, 0), 0), 10, 10, &clip, 0, true);
    for (const CRect& r : g_presented)
        EXPECT_LE(r.right, 50);
    EXPECT_TRUE(AreaIs(GetPrimarySurface(), RECT{50, 0, 120, 10}, kScene));
    EXPECT_TRUE(AreaIs(GetBackBuffer(), RECT{50, 0, 120, 10}, kScene));
}

TEST_F(MovementTest, KeptBuffersAreFlushedLater)
{
    m_tile.MoveAlongPath(true, Path2(CPoint(0, 0), CPoint(40, 0), 0), 10, 10, nullptr, 0, false);
    ASSERT_EQ(g_presented.size(), 4u);
    // The last step is in the back buffer and on the screen.
    EXPECT_TRUE(AreaIs(GetBackBuffer(), RECT{40, 0, 50, 10}, kPicture));
    m_tile.FlushMoveBuffer(false);
    EXPECT_TRUE(AreaIs(GetBackBuffer(), RECT{30, 0, 50, 10}, kScene));
    EXPECT_TRUE(AreaIs(GetPrimarySurface(), RECT{40, 0, 50, 10}, kPicture));
    EXPECT_EQ(g_presented.size(), 4u);
    m_tile.FlushMoveBuffer(true);
    EXPECT_TRUE(AreaIs(GetPrimarySurface(), RECT{40, 0, 50, 10}, kScene));
}

TEST_F(MovementTest, MovingBackwardsRestoresTheTrail)
{
    m_tile.MoveAlongPath(false, Path2(CPoint(60, 30), CPoint(30, 0), 0), 10, 10, nullptr, 0, true);
    EXPECT_TRUE(AreaIs(GetBackBuffer(), RECT{30, 0, 40, 10}, kPicture));
    EXPECT_TRUE(AreaIs(GetBackBuffer(), RECT{40, 0, 80, 40}, kScene));
    EXPECT_TRUE(AreaIs(GetPrimarySurface(), RECT{40, 0, 80, 40}, kScene));
}

TEST_F(MovementTest, ARestoredBackgroundAfterAMovementShowsTheSceneAsItWas)
{
    // A scene whose columns differ, so that a piece of it out of place shows; the moving
    // picture keeps its background.
    auto sceneAt = [](int x) { return DWORD(x) * 0x010203u & 0x00FFFFFFu; };
    for (int x = 0; x < 200; ++x) {
        RECT column{x, 0, x + 1, 40};
        Fill(GetBackBuffer(), sceneAt(x), &column);
    }
    for (bool drawAtEnd : {false, true}) {
        CImage piece(Path("tile").c_str(), 0, 0, 0, true, 1, 1, 1);
        ASSERT_TRUE(piece.IsOpen());
        piece.MoveAlongPath(false, Path2(CPoint(0, 0), CPoint(100, 0), 0), 10, 10, nullptr, 0, drawAtEnd);
        // The game erases the piece it moved.
        piece.RestoreBackground();
        for (int y : {0, 9})
            for (int x = 0; x < 200; ++x)
                ASSERT_EQ(Colour(GetBackBuffer(), x, y), sceneAt(x)) << (drawAtEnd ? "drawn" : "gone") << " at " << x;
    }
}

TEST_F(MovementTest, PictureSurfacesAndScreenGrabs)
{
    CDirectDrawSurface* own = m_tile.CreateSurface(0);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetWidth(), 10);
    EXPECT_TRUE(AreaIs(own, RECT{0, 0, 10, 10}, kPicture));
    EXPECT_EQ(m_tile.GetPosition(true), CPoint(0, 0));
    EXPECT_EQ(GetTargetSurface(), GetBackBuffer());
    delete own;

    RECT patch{3, 4, 5, 6};
    Fill(GetBackBuffer(), 0x00ABCDEF, &patch);
    ImgBitmap grab(TRUE);
    m_tile.GrabScreenArea(&grab, 3, 4, 3, 3, 24);
    ASSERT_EQ(grab.GetWidth(), 3);
    EXPECT_EQ(grab.GetBitsPerPixel(), 24);
    const BYTE* row = grab.GetBody()->Row(0);
    EXPECT_EQ(row[0], 0xEF);
    EXPECT_EQ(row[1], 0xCD);
    EXPECT_EQ(row[2], 0xAB);
    EXPECT_EQ(row[6], 0x80);
}

}  // namespace
