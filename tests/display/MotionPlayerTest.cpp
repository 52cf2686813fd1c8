#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "display/DirectDraw.h"
#include "display/Image.h"
#include "display/MotionPlayer.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Window.h"
#include "platform/win/Kernel.h"

namespace {

const int kWidth = 320;
const int kHeight = 200;

// The clock moves by a fixed amount each time it is read: the player reads it once
// before its first pass and once per pass, so every pass sees a known time. Each read
// also records where the watched pictures stand (what the previous pass left).
DWORD s_tick = 10;
std::vector<CImage*> s_watched;
std::vector<std::vector<CPoint>> s_positions;
std::vector<std::vector<DWORD>> s_colours;

DWORD ScreenPixel(int x, int y)
{
    std::vector<DWORD> picture = DesktopGetPicture();
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
        return 0;
    return picture[size_t(y) * kWidth + size_t(x)] & 0xFFFFFF;
}

ULONGLONG SteppingClock()
{
    HeadlessSetClock(HeadlessClockNow() + s_tick);
    for (size_t i = 0; i < s_watched.size(); ++i) {
        CPoint at = s_watched[i]->GetPosition(true);
        s_positions[i].push_back(at);
        s_colours[i].push_back(ScreenPixel(at.x + 1, at.y + 1));
    }
    return HeadlessClockNow();
}

// A picture of one colour per frame, frames side by side, owned by the test.
std::unique_ptr<CImage> Square(std::vector<COLORREF> frameColours, int size = 10)
{
    int frames = int(frameColours.size());
    auto* bitmap = new ImgBitmap(size * frames, size, 32, TRUE);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                BYTE* p = bitmap->GetBody()->Row(y) + size_t(f * size + x) * 4;
                p[0] = GetBValue(frameColours[size_t(f)]);
                p[1] = GetGValue(frameColours[size_t(f)]);
                p[2] = GetRValue(frameColours[size_t(f)]);
                p[3] = 0xFF;
            }
    return std::make_unique<CImage>(bitmap, 0, 0, 0, true, frames, frames, 1);
}

class MotionPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DESKTOPSETTINGS settings{kWidth, kHeight, 0, 0, FALSE, TRUE, nullptr};
        DesktopInit(&settings);
    }
    void SetUp() override
    {
        HeadlessReset();
        WNDCLASSA cls{};
        cls.lpszClassName = "MotionPlayerTest";
        cls.lpfnWndProc = DefWindowProcA;
        RegisterClassA(&cls);
        m_window = CreateWindowExA(0, "MotionPlayerTest", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                   nullptr, nullptr, nullptr, nullptr);
        m_display = std::make_unique<CDirectDraw>();
        int width = 0, height = 0, depth = 0;
        ASSERT_TRUE(CDirectDraw::Connect(m_window, &width, &height, &depth));
        ASSERT_EQ(width, kWidth);
        CDirectDraw::CreateBackBuffer();
        s_watched.clear();
        s_positions.clear();
        s_colours.clear();
        SetTickSource(SteppingClock);
    }
    void TearDown() override
    {
        SetTickSource(HeadlessClockNow);
        s_watched.clear();
        m_display.reset();
        DestroyWindow(m_window);
    }
    void Watch(CImage* picture)
    {
        s_watched.push_back(picture);
        s_positions.emplace_back();
        s_colours.emplace_back();
    }

    HWND m_window = nullptr;
    std::unique_ptr<CDirectDraw> m_display;
};

std::vector<int> Xs(const std::vector<CPoint>& points)
{
    std::vector<int> xs;
    for (const auto& p : points)
        xs.push_back(p.x);
    return xs;
}

}  // namespace

TEST_F(MotionPlayerTest, FollowsItsTimedLineToTheEnd)
{
    auto red = Square({RGB(255, 0, 0)});
    Watch(red.get());
    CMotionPlayer player;
    player.AddTrack(red.get(), "1", CPoint(0, 0), CPoint(100, 0), 1000, 20, 20);
    ULONGLONG before = HeadlessClockNow();
    s_tick = 10;
    player.Run();
    // Pass p sees 10p ms: x = 100 * 10p / 1000 = p, never more than 20 pixels a pass.
    const std::vector<CPoint>& at = s_positions[0];
    ASSERT_EQ(at.size(), 102u);  // the start, 100 passes to the end, one to arrive
    for (size_t p = 1; p < at.size(); ++p)
        EXPECT_EQ(at[p].x, int(p) - 1) << p;
    EXPECT_EQ(at[51].x, 50);  // half the time: half the way
    EXPECT_EQ(red->GetPosition(true), CPoint(100, 0));
    EXPECT_GE(HeadlessClockNow() - before, 1000u);
    EXPECT_EQ(player.GetTrackCount(), 0);
    // On the screen: the square at its end, the background back where it started.
    EXPECT_EQ(ScreenPixel(105, 5), 0xFF0000u);
    EXPECT_EQ(ScreenPixel(5, 5), 0u);
}

TEST_F(MotionPlayerTest, LargestStepHoldsTheTrackBackUntilItCatchesUp)
{
    auto red = Square({RGB(255, 0, 0)});
    Watch(red.get());
    CMotionPlayer player;
    player.AddTrack(red.get(), "1", CPoint(0, 0), CPoint(100, 0), 1000, 20, 20);
    s_tick = 250;
    player.Run();
    // Targets 25, 50, 75, 100 at 250-ms passes, each reached by at most 20 pixels.
    EXPECT_EQ(Xs(s_positions[0]), std::vector<int>({0, 0, 20, 40, 60, 80, 100}));
}

TEST_F(MotionPlayerTest, DiagonalStepIsLimitedProportionally)
{
    auto red = Square({RGB(255, 0, 0)});
    Watch(red.get());
    CMotionPlayer player;
    player.AddTrack(red.get(), "1", CPoint(0, 0), CPoint(30, 10), 100, 20, 20);
    s_tick = 100;
    player.Run();
    // A step of (30, 10) becomes (20, 10 x 20 / 30 = 6).
    EXPECT_EQ(s_positions[0], std::vector<CPoint>({CPoint(0, 0), CPoint(0, 0), CPoint(20, 6), CPoint(30, 10)}));
}

TEST_F(MotionPlayerTest, TrackThatStaysRunsForItsDuration)
{
    auto red = Square({RGB(255, 0, 0)});
    red->SetPosition(50, 50, true, true);
    Watch(red.get());
    CMotionPlayer player;
    player.AddTrack(red.get(), "1", CPoint(50, 50), CPoint(50, 50), 500, 20, 20);
    s_tick = 100;
    player.Run();
    EXPECT_EQ(s_positions[0].size(), 6u);  // the start, then passes at 100 ... 500 ms
    EXPECT_EQ(ScreenPixel(55, 55), 0xFF0000u);
}

TEST_F(MotionPlayerTest, TracksKeepTheirOwnTimes)
{
    auto red = Square({RGB(255, 0, 0)});
    auto green = Square({RGB(0, 255, 0)});
    Watch(red.get());
    Watch(green.get());
    CMotionPlayer player;
    player.AddTrack(red.get(), "1", CPoint(0, 0), CPoint(60, 0), 300, 50, 50);
    player.AddTrack(green.get(), "1", CPoint(0, 100), CPoint(120, 100), 600, 50, 50);
    s_tick = 100;
    player.Run();
    EXPECT_EQ(Xs(s_positions[0]), std::vector<int>({0, 0, 20, 40, 60, 60, 60, 60}));
    EXPECT_EQ(Xs(s_positions[1]), std::vector<int>({0, 0, 20, 40, 60, 80, 100, 120}));
    EXPECT_EQ(ScreenPixel(65, 5), 0xFF0000u);
    EXPECT_EQ(ScreenPixel(125, 105), 0x00FF00u);
}

TEST_F(MotionPlayerTest, FrameFollowsTheTimeFraction)
{
    // Sequence "1-3" on a three-frame picture: the frame is (3 - 1) x elapsed / duration.
    auto sheet = Square({RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)});
    Watch(sheet.get());
    CMotionPlayer player;
    player.AddTrack(sheet.get(), "1-3", CPoint(0, 0), CPoint(0, 0), 400, 20, 20);
    s_tick = 100;
    player.Run();
    // Passes at 100 to 400 ms draw frames 0, 1, 1 and 2; each read shows the pass before.
    const std::vector<DWORD>& c = s_colours[0];
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c, std::vector<DWORD>({0u, 0u, 0xFF0000u, 0x00FF00u, 0x00FF00u}));
    EXPECT_EQ(ScreenPixel(5, 5), 0x0000FFu);
}

TEST_F(MotionPlayerTest, ZeroDurationAndZeroStepsStillArrive)
{
    auto red = Square({RGB(255, 0, 0)});
    Watch(red.get());
    CMotionPlayer player;
    player.AddTrack(red.get(), "", CPoint(0, 0), CPoint(40, 0), 0, 20, 20);
    s_tick = 10;
    player.Run();
    EXPECT_EQ(Xs(s_positions[0]), std::vector<int>({0, 0, 20, 40}));

    s_positions[0].clear();
    player.AddTrack(red.get(), "1", CPoint(40, 0), CPoint(200, 30), 100, 0, 0);
    s_tick = 50;
    player.Run();
    EXPECT_EQ(red->GetPosition(true), CPoint(200, 30));
}

TEST_F(MotionPlayerTest, PlayerWithoutTracksReturnsAtOnce)
{
    CMotionPlayer player;
    player.Run();
    EXPECT_EQ(player.GetTrackCount(), 0);
}
