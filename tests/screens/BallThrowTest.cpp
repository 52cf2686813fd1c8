#include "ChoosingTestSupport.h"
#include "screens/BallThrow.h"

using namespace choosingtest;

namespace {

// The component with its inner steps reachable, and a note that its body returned by
// itself (a thread cut off from outside would never set it).
class CTestBallThrow : public CBallThrow {
public:
    ~CTestBallThrow() override { StopThread(); }

    using CBallThrow::ComputeLayout;
    using CBallThrow::DrawIcons;
    using CBallThrow::RotateOrder;
    using CBallThrow::SetOffset;
    using CBallThrow::SetUpRows;
    using CBallThrow::SlotEntries;

    void Run() override
    {
        CBallThrow::Run();
        returned = true;
    }

    int Step()
    {
        EnterCriticalSection(&m_lock);
        const int step = m_step;
        LeaveCriticalSection(&m_lock);
        return step;
    }
    int Offset()
    {
        EnterCriticalSection(&m_lock);
        const int offset = m_offset;
        LeaveCriticalSection(&m_lock);
        return offset;
    }
    // Where slot s shows its icon now, and which icon that is.
    CPoint SlotPlace(size_t slot)
    {
        EnterCriticalSection(&m_lock);
        const size_t upper = m_upperRow.size();
        const CPoint at = slot < upper ? CPoint(m_upperRow[slot].x + m_offset, m_upperRow[slot].y)
                                       : CPoint(m_lowerRow[slot - upper].x - m_offset, m_lowerRow[slot - upper].y);
        LeaveCriticalSection(&m_lock);
        return at;
    }
    int SlotIcon(size_t slot)
    {
        EnterCriticalSection(&m_lock);
        const int icon = m_order[size_t(SlotEntries()[slot])];
        LeaveCriticalSection(&m_lock);
        return icon;
    }
    size_t UpperSlots() const { return m_upperRow.size(); }
    CRect Band() const { return m_band; }
    CPoint ThrowerPos() const { return m_throwerPos; }
    CSize FrameSize() const { return m_frameRect.Size(); }
    bool ReturnPlaying() const { return IsSignalled(m_return); }
    bool ReadyGiven() const { return IsSignalled(m_ready); }
    void PlayReturn() { SetEvent(m_return); }

    std::atomic<bool> returned{false};
};

const COLORREF kMenuColour = RGB(60, 120, 200);

class BallThrowTest : public ChoosingTest {
protected:
    void WriteArt(int world, int iconWidth, int iconHeight) { m_count = WriteExerciseArt(world, iconWidth, iconHeight); }

    // The menu's picture in the back buffer, then the component set up over it as the
    // menu's first drawing does.
    void SetUpComponent(CTestBallThrow& ball, BYTE enabled = 1)
    {
        CDirectDraw::SelectBackBuffer();
        FillBack(kMenuColour);
        ball.SetEnabled(std::vector<BYTE>(size_t(m_count), enabled));
        ball.DrawShelves();
        ball.LoadImages(m_count);
        ball.ComputeLayout();
        ball.SetUpRows();
    }

    static void FillBack(COLORREF colour)
    {
        DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        fx.dwFillColor = Stored(colour);
        GetBackBuffer()->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    }

    // Every pixel of the back buffer.
    static std::vector<DWORD> BackPixels()
    {
        CDirectDrawSurface* back = GetBackBuffer();
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        std::vector<DWORD> pixels;
        if (back->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY) != DD_OK)
            return pixels;
        for (int y = 0; y < back->GetHeight(); ++y) {
            const DWORD* row = reinterpret_cast<const DWORD*>(static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch);
            for (int x = 0; x < back->GetWidth(); ++x)
                pixels.push_back(row[x] & 0x00FFFFFF);
        }
        back->Unlock(nullptr);
        return pixels;
    }

    // The icon whose colour a pixel has; -1 for none.
    int IconOfColour(DWORD pixel) const
    {
        for (int i = 0; i < m_count; ++i)
            if (pixel == Stored(FrameColour(i)))
                return i;
        return -1;
    }

    // The worker has stopped drawing: two looks a little apart see the same count.
    static bool Settled()
    {
        for (int i = 0; i < 50; ++i) {
            const int before = VerticalBlanks();
            Sleep(50);
            if (VerticalBlanks() == before)
                return true;
        }
        return false;
    }

    int m_count = 0;
};

// ---------------------------------------------------------------------------------------
// Shelves and hit test

TEST_F(BallThrowTest, EachSlotShowsTheEntryOfItsLevel)
{
    struct Case {
        int world;
        std::vector<int> entries;
    };
    // Level 1: 3 + 3 slots, the seventh entry waits; levels 2 and 3 skip three entries
    // between the rows; level 3's eleventh place shows the first entry again.
    const Case cases[] = {
        {1, {0, 1, 2, 3, 4, 5}},
        {2, {0, 1, 2, 3, 7, 8, 9, 10}},
        {3, {0, 1, 2, 3, 7, 8, 9, 0}},
    };
    for (const Case& c : cases) {
        WriteArt(c.world, 100, 80);
        CTestBallThrow ball;
        SetUpComponent(ball);
        EXPECT_EQ(ball.SlotEntries(), c.entries) << "world " << c.world;
    }
}

TEST_F(BallThrowTest, TheCentreOfEveryDrawnIconHitsThatIcon)
{
    for (int world = 1; world <= 3; ++world) {
        WriteArt(world, 100, 80);
        CTestBallThrow ball;
        SetUpComponent(ball);
        const int step = ball.Step();
        const BallThrowLayout layout = GetBallThrowLayout(world);
        for (int rotations : {0, 1, 5}) {
            for (int offset : {0, step / 3, step * 2 / 3, step}) {
                for (int r = 0; r < rotations; ++r)
                    ball.RotateOrder();
                ball.SetOffset(offset);
                FillBack(RGB(0, 0, 0));
                ball.DrawIcons(GetBackBuffer());
                const std::vector<DWORD> pixels = BackPixels();
                int found = 0;
                for (int rowTop : {layout.upperRowTop, layout.lowerRowTop}) {
                    const int y = rowTop + 40;
                    for (int x = 0; x < 1024;) {
                        const int icon = IconOfColour(pixels[size_t(y) * 1024 + size_t(x)]);
                        int end = x + 1;
                        while (end < 1024 && pixels[size_t(y) * 1024 + size_t(end)] == pixels[size_t(y) * 1024 + size_t(x)])
                            ++end;
                        if (icon >= 0) {
                            ++found;
                            EXPECT_EQ(ball.HitTest(CPoint((x + end - 1) / 2, y)), icon)
                                << "world " << world << " offset " << offset << " x " << x;
                        }
                        x = end;
                    }
                }
                EXPECT_GE(found, 4) << "world " << world << " offset " << offset;
                // Between the rows, above and below them nothing is hit.
                EXPECT_EQ(ball.HitTest(CPoint(500, layout.upperRowTop - 2)), -1);
                EXPECT_EQ(ball.HitTest(CPoint(500, layout.lowerRowTop + 81)), -1);
                // Undo the rotations for the next offset.
                for (int r = 0; r < rotations; ++r)
                    for (int k = 0; k < m_count - 1; ++k)
                        ball.RotateOrder();
            }
        }
    }
}

TEST_F(BallThrowTest, AfterEachCycleEveryIconHasMovedOnByOneSlotWithoutAJump)
{
    for (int world = 1; world <= 3; ++world) {
        WriteArt(world, 100, 80);
        CTestBallThrow ball;
        SetUpComponent(ball);
        ball.SetOffset(ball.Step());
        FillBack(RGB(0, 0, 0));
        ball.DrawIcons(GetBackBuffer());
        const std::vector<DWORD> atTheEnd = BackPixels();
        ball.RotateOrder();
        EXPECT_EQ(ball.Offset(), 0);
        FillBack(RGB(0, 0, 0));
        ball.DrawIcons(GetBackBuffer());
        EXPECT_TRUE(BackPixels() == atTheEnd) << "world " << world;
    }
}

TEST_F(BallThrowTest, IconsWiderThanTheirShareStillMoveByAWholeIcon)
{
    // Three 400-pixel icons do not fit the 942-pixel band: the slots are one icon apart.
    WriteArt(1, 400, 80);
    CTestBallThrow ball;
    SetUpComponent(ball);
    EXPECT_EQ(ball.Step(), 400);
    EXPECT_EQ(ball.SlotPlace(1).x - ball.SlotPlace(0).x, 400);
    // With 100-pixel icons: 100 + (942 - 300) / 2.
    WriteArt(1, 100, 80);
    CTestBallThrow narrow;
    SetUpComponent(narrow);
    EXPECT_EQ(narrow.Step(), 421);
    EXPECT_EQ(narrow.SlotPlace(0), CPoint(40 - 100, 75));
    EXPECT_EQ(narrow.SlotPlace(3), CPoint(982, 294));
}

// ---------------------------------------------------------------------------------------
// The thrower

TEST_F(BallThrowTest, ThrowAndReturnFramesFollowTheClock)
{
    struct Case {
        int world;
        int first;  // 0 the throw, K the return
        DWORD elapsed;
        int frame;
        bool ready;     // the throw let the ball go
        bool returned;  // the return is over
    };
    // n = K + first + 1 frames over 400 ms, i = n * e / 400.
    const Case cases[] = {
        {1, 0, 0, 0, false, false},    {1, 0, 100, 1, false, false},  {1, 0, 299, 2, false, false},
        {1, 0, 300, 3, true, false},   {1, 0, 400, 0, true, false},   {1, 3, 0, 3, false, false},
        {1, 3, 58, 4, false, false},   {1, 3, 115, 5, false, false},  {1, 3, 172, 6, false, false},
        {1, 3, 229, 0, false, true},   {2, 11, 0, 11, false, false},  {2, 11, 18, 12, false, false},
        {2, 11, 35, 13, false, false}, {2, 11, 53, 14, false, false}, {2, 11, 70, 0, false, true},
        // Level 3: n = 9, so the return wraps to frame 0 one step before N = 10 ends it.
        {3, 4, 45, 5, false, false},   {3, 4, 178, 8, false, false},  {3, 4, 223, 0, false, false},
        {3, 4, 267, 0, false, true},
        {3, 0, 320, 4, true, false},
    };
    for (const Case& c : cases) {
        WriteArt(c.world, 100, 80);
        CTestBallThrow ball;
        SetUpComponent(ball);
        HeadlessSetClock(1000);
        ball.StartShot(400);
        HeadlessSetClock(1000 + c.elapsed);
        ball.PlayReturn();
        ball.DrawShot(c.first);
        const CPoint at = ball.ThrowerPos();
        EXPECT_EQ(ColourAt(GetBackBuffer(), at.x + 30, at.y + 40), Stored(FrameColour(c.frame, 1)))
            << "world " << c.world << " first " << c.first << " at " << c.elapsed;
        // The figure's black column shows the menu under it.
        EXPECT_EQ(ColourAt(GetBackBuffer(), at.x, at.y + 40), Stored(kMenuColour));
        EXPECT_EQ(ball.ReadyGiven(), c.ready) << c.elapsed;
        EXPECT_EQ(!ball.ReturnPlaying(), c.returned) << c.elapsed;
    }
}

// ---------------------------------------------------------------------------------------
// The icon's tilt

TEST_F(BallThrowTest, TiltFramesStayInsideTheIconAndStartUpright)
{
    CIconTilt tilt(nullptr);
    const int w = 60, h = 50;
    tilt.BuildFrames(100.0, 100.0, 10, w, h);
    ASSERT_EQ(tilt.GetFrames().size(), 10u);
    for (const CIconTilt::Frame& frame : tilt.GetFrames()) {
        ASSERT_EQ(frame.size(), size_t(w * h));
        for (const POINT& p : frame) {
            EXPECT_GE(p.x, 0);
            EXPECT_LT(p.x, w);
            EXPECT_GE(p.y, 0);
            EXPECT_LT(p.y, h);
        }
    }
    // Upright (angle pi/2): t = y, u = x - w/2, so target row r shows source row r + 1,
    // the last row and the first column take the transparent corner.
    const CIconTilt::Frame& upright = tilt.GetFrames()[0];
    for (int r = 0; r < h; ++r) {
        for (int x = 0; x < w; ++x) {
            const POINT p = upright[size_t(r * w + x)];
            const bool inside = r < h - 1 && x > 0;
            EXPECT_EQ(p.x, inside ? x : 0) << r << "," << x;
            EXPECT_EQ(p.y, inside ? r + 1 : 0) << r << "," << x;
        }
    }
    // Lying almost flat (angle pi/20): f sin a - y cos a is below zero from y = 16 on,
    // and t passes h from y = 14 on: only the lowest rows show anything.
    const CIconTilt::Frame& flat = tilt.GetFrames()[9];
    for (int r = 0; r < h - 14; ++r)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(flat[size_t(r * w + x)].x, 0);
    bool seen = false;
    for (int x = 1; x < w; ++x)
        seen = seen || flat[size_t((h - 2) * w + x)].x != 0;
    EXPECT_TRUE(seen);
}

TEST_F(BallThrowTest, RemapCopiesWholePixels)
{
    CDirectDrawSurface source(4, 3, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH);
    CDirectDrawSurface target(4, 3, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            DDBLTFX fx{};
            fx.dwSize = sizeof fx;
            fx.dwFillColor = 0x00102030u + DWORD(y * 4 + x) * 0x00010101u;
            RECT one{x, y, x + 1, y + 1};
            source.Blt(&one, nullptr, nullptr, DDBLT_COLORFILL, &fx);
        }
    // Every target pixel from the source pixel mirrored left to right.
    CIconTilt::Frame frame;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            frame.push_back(POINT{3 - x, y});
    CIconTilt::Remap(&source, &target, frame);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(ColourAt(&target, x, y), ColourAt(&source, 3 - x, y));
}

// ---------------------------------------------------------------------------------------
// Throws

TEST_F(BallThrowTest, AThrowWithoutWorkerOrBelowTheLineDoesNothing)
{
    WriteArt(1, 300, 120);
    CTestBallThrow ball;
    SetUpComponent(ball);
    EXPECT_EQ(ball.Throw(CPoint(500, 300)), -1);
    EXPECT_FALSE(AnyEffect("ClickBall"));

    ball.StartThread();
    ASSERT_TRUE(WaitFrames(2));
    // The lower shelf's top is at 463: the area ends 10 pixels above it.
    EXPECT_EQ(ball.GetThrowArea(), CRect(0, 0, 1024, 453));
    EXPECT_EQ(ball.Throw(CPoint(500, 453)), -1);
    EXPECT_EQ(ball.Throw(CPoint(500, 700)), -1);
    EXPECT_FALSE(AnyEffect("ClickBall"));
    EXPECT_TRUE(ball.IsRunning());
}

TEST_F(BallThrowTest, AMissPlaysItsSoundAndTheReturnBeforeItEnds)
{
    WriteArt(1, 300, 120);
    CTestBallThrow ball;
    SetUpComponent(ball);
    ball.StartThread();
    ASSERT_TRUE(WaitFrames(2));
    ClockRuns() = true;
    // Just inside the area, below the lower row of icons.
    EXPECT_EQ(ball.Throw(CPoint(500, 452)), -1);
    EXPECT_TRUE(AnyEffect("ClickBall"));
    EXPECT_TRUE(AnyEffect("BallThrow"));
    EXPECT_TRUE(AnyEffect("BallMiss"));
    EXPECT_FALSE(AnyEffect("BallHit"));
    EXPECT_FALSE(ball.ReturnPlaying());
    EXPECT_TRUE(ball.IsRunning());
    // A second throw goes through its frames again.
    EXPECT_EQ(ball.Throw(CPoint(500, 10)), -1);
    EXPECT_TRUE(ball.IsRunning());
}

TEST_F(BallThrowTest, AHitOnAnOpenGameTipsItsIconStopsTheWorkerAndRestoresTheIcon)
{
    WriteArt(1, 300, 120);
    CTestBallThrow ball;
    SetUpComponent(ball);
    ball.StartThread();
    ASSERT_TRUE(WaitFrames(2));
    // Slot 1 of the upper row, aimed at its centre: it moves about 50 pixels on during
    // the throw, half its width is 150.
    const CPoint place = ball.SlotPlace(1);
    const int icon = ball.SlotIcon(1);
    ClockRuns() = true;
    EXPECT_EQ(ball.Throw(CPoint(place.x + 150, place.y + 60)), icon);
    EXPECT_TRUE(AnyEffect("BallHit"));
    EXPECT_FALSE(ball.IsRunning());
    EXPECT_TRUE(ball.returned);
    CDirectDrawSurface* surface = ball.GetIcon(icon);
    ASSERT_NE(surface, nullptr);
    for (int y : {1, 60, 119})
        EXPECT_EQ(ColourAt(surface, 150, y), Stored(FrameColour(icon))) << y;
}

TEST_F(BallThrowTest, AHitOnAClosedGamePlaysTheCrossSoundAndGoesOn)
{
    WriteArt(1, 300, 120);
    CTestBallThrow ball;
    SetUpComponent(ball, 0);
    ball.StartThread();
    ASSERT_TRUE(WaitFrames(2));
    const CPoint place = ball.SlotPlace(4);
    ClockRuns() = true;
    EXPECT_EQ(ball.Throw(CPoint(place.x + 150, place.y + 60)), -1);
    EXPECT_TRUE(AnyEffect("BallCross"));
    EXPECT_FALSE(AnyEffect("BallMiss"));
    EXPECT_FALSE(ball.ReturnPlaying());
    EXPECT_TRUE(ball.IsRunning());
}

TEST_F(BallThrowTest, TheLandingPointMeetsTheIconsWhereTheyAreThen)
{
    WriteArt(1, 300, 120);
    CTestBallThrow ball;
    SetUpComponent(ball);
    ball.StartThread();
    ASSERT_TRUE(WaitFrames(2));
    // 10 pixels inside the left edge of the upper row's slot 1: about 50 pixels later the
    // icon has gone on to the right and its left neighbour, 21 pixels behind, is there.
    const CPoint place = ball.SlotPlace(1);
    const int neighbour = ball.SlotIcon(0);
    ClockRuns() = true;
    EXPECT_EQ(ball.Throw(CPoint(place.x + 10, place.y + 60)), neighbour);
}

// ---------------------------------------------------------------------------------------
// Pause, resume and stop

TEST_F(BallThrowTest, PauseResumeAndStopInAnyOrderEndTheWorkerByItself)
{
    enum Op { kPause, kResume, kStop };
    const std::vector<std::vector<Op>> orders = {
        {kStop},
        {kPause, kStop},
        {kPause, kResume, kStop},
        {kResume, kPause, kStop},
        {kPause, kPause, kResume, kStop},
        {kStop, kStop},
        {kPause, kStop, kResume},
    };
    WriteArt(1, 100, 80);
    for (const std::vector<Op>& order : orders) {
        CTestBallThrow ball;
        SetUpComponent(ball);
        ball.StartThread();
        ASSERT_TRUE(WaitFrames(2));
        bool paused = false;
        for (Op op : order) {
            switch (op) {
            case kPause:
                ball.Pause();
                paused = true;
                EXPECT_TRUE(Settled());
                break;
            case kResume:
                ball.Resume();
                if (paused && ball.IsRunning()) {
                    EXPECT_TRUE(WaitFrames(3));
                }
                paused = false;
                break;
            case kStop:
                ball.StopThread();
                EXPECT_FALSE(ball.IsRunning());
                EXPECT_TRUE(ball.returned);
                break;
            }
        }
        EXPECT_EQ(ball.Throw(CPoint(500, 100)), -1);
    }
}

TEST_F(BallThrowTest, AResumeRightAfterAPauseIsNotLost)
{
    WriteArt(1, 300, 120);
    CTestBallThrow ball;
    SetUpComponent(ball);
    ball.StartThread();
    ASSERT_TRUE(WaitFrames(2));
    for (int i = 0; i < 20; ++i) {
        ball.Pause();
        ball.Resume();
    }
    EXPECT_TRUE(WaitFrames(5));
    // A throw still gets its frames.
    ClockRuns() = true;
    EXPECT_EQ(ball.Throw(CPoint(500, 10)), -1);
    EXPECT_TRUE(AnyEffect("BallMiss"));
}

TEST_F(BallThrowTest, TheShelvesStandStillWhilePausedAndGoOnWhereTheyStood)
{
    WriteArt(1, 100, 80);
    CTestBallThrow ball;
    SetUpComponent(ball);
    ball.StartThread();
    ClockRuns() = true;
    ASSERT_TRUE(WaitFrames(40));
    ball.Pause();
    ASSERT_TRUE(Settled());
    const int offset = ball.Offset();
    // Time passes while paused; the shelves must not jump by it.
    HeadlessSetClock(HeadlessClockNow() + 5000);
    ball.Resume();
    ASSERT_TRUE(WaitFrames(1));
    ball.Pause();
    ASSERT_TRUE(Settled());
    EXPECT_LE(std::abs(ball.Offset() - offset), 5);
}

TEST_F(BallThrowTest, AWorkerStartedAgainAfterAHitGoesOnWhereTheShelvesStood)
{
    WriteArt(1, 100, 80);
    CTestBallThrow ball;
    SetUpComponent(ball);
    ball.StartThread();
    ClockRuns() = true;
    ASSERT_TRUE(WaitFrames(40));
    // A hit stops the worker; the menu starts it again when the game does not come.
    ball.StopThread();
    const int offset = ball.Offset();
    ASSERT_GT(offset, 5);
    ball.StartThread();
    ASSERT_TRUE(WaitFrames(1));
    ball.Pause();
    ASSERT_TRUE(Settled());
    EXPECT_LE(std::abs(ball.Offset() - offset), 5);
}

TEST_F(BallThrowTest, DestroyingTheComponentJoinsARunningOrPausedWorker)
{
    WriteArt(1, 100, 80);
    for (bool pause : {false, true}) {
        CBallThrow* ball = new CBallThrow;
        CDirectDraw::SelectBackBuffer();
        ball->SetEnabled(std::vector<BYTE>(7, 1));
        ball->DrawShelves();
        ball->LoadImages(7);
        ball->StartThread();
        ASSERT_TRUE(WaitFrames(2));
        if (pause)
            ball->Pause();
        delete ball;
    }
}

}  // namespace
