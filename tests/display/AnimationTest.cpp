// Frame animations: loading, stepping on the 100 ms animation tick, drawing, positions,
// the attached sound and the blocking waits.
#include "display/Animation.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "PictureTestSupport.h"
#include "display/AnimationSound.h"

using namespace picturetest;

namespace {

// Frame i of the strips is this colour.
COLORREF FrameColour(int i)
{
    return RGB(10 + 40 * i, 200 - 30 * i, 7 * i);
}
const COLORREF kBackground = RGB(1, 2, 3);

struct PlayedSound {
    std::string name;
    BOOL loop;
    int level;
};
std::vector<PlayedSound> g_played;
int RecordSound(CString name, BOOL loop, int level)
{
    g_played.push_back({std::string(name), loop, level});
    return int(g_played.size());
}

class AnimationTest : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        g_played.clear();
        SetDisplaySoundPlayer(RecordSound);
        Fill(GetBackBuffer(), Bgr(1, 2, 3));
        CDirectDraw::UpdateScreenRect(nullptr);
    }
    void TearDown() override
    {
        SetDisplaySoundPlayer(nullptr);
        PictureTest::TearDown();
    }
    // A strip of square frames in one row, each filled with its colour.
    std::string Strip(const std::string& name, int frames, int side = 10)
    {
        WriteBmp24(Path(name + ".bmp"), frames * side, side, [side](int x, int) { return FrameColour(x / side); });
        return Path(name);
    }
    static COLORREF Screen(int x, int y)
    {
        const DWORD v = DesktopGetPicture()[size_t(y) * size_t(GetScreenWidth()) + size_t(x)];
        return RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v));
    }
    static COLORREF Back(int x, int y)
    {
        const DWORD v = Colour(GetBackBuffer(), x, y);
        return RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v));
    }
    // The animation timer: 100 ms of the headless clock, then one tick.
    static void TimerCall(CAnimation& animation)
    {
        HeadlessAdvanceClock(100);
        animation.Tick();
    }
    // Runs a blocking call while another thread keeps the headless clock moving.
    static void WhileClockRuns(const std::function<void()>& blocking)
    {
        std::atomic<bool> done{false};
        std::thread clock([&] {
            while (!done) {
                HeadlessAdvanceClock(10);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        blocking();
        done = true;
        clock.join();
    }
};

TEST_F(AnimationTest, SixFramesAtTwelvePerSecondShowOneFramePerTimerCallThenStop)
{
    CAnimation animation(Strip("six", 6).c_str(), 100, 50, 6, 6, 12, 0, 1, 1);
    animation.Play();
    EXPECT_TRUE(animation.IsPlaying());
    animation.Tick();  // no time has passed: nothing yet
    EXPECT_EQ(Screen(105, 55), kBackground);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(animation.IsPlaying()) << i;
        TimerCall(animation);
        EXPECT_EQ(Screen(105, 55), FrameColour(i)) << i;
        EXPECT_EQ(Screen(100, 50), FrameColour(i)) << i;
        EXPECT_EQ(Screen(110, 60), kBackground) << i;
    }
    EXPECT_FALSE(animation.IsPlaying());
    TimerCall(animation);
    EXPECT_EQ(Screen(105, 55), FrameColour(5));  // the last frame stays
}

TEST_F(AnimationTest, SlowFramesWaitForTheFirstTimerCallAfterTheirPeriod)
{
    // 4 per second: a frame every 250 ms, drawn on the calls at 300 and 600 ms.
    CAnimation animation(Strip("slow", 3).c_str(), 0, 0, 3, 3, 4, 0);
    animation.Play();
    const COLORREF expected[6] = {kBackground, kBackground, FrameColour(0), FrameColour(0), FrameColour(0),
                                  FrameColour(1)};
    for (int call = 0; call < 6; ++call) {
        TimerCall(animation);
        EXPECT_EQ(Screen(5, 5), expected[call]) << "call at " << (call + 1) * 100 << " ms";
    }
}

TEST_F(AnimationTest, TicksDrawOnTheBackBufferAndKeepItsBackgroundUnderTheFrame)
{
    CAnimation animation(Strip("two", 2).c_str(), 20, 20, 2, 2, 10, 0);
    animation.Play("1,2");
    TimerCall(animation);
    EXPECT_EQ(Back(25, 25), FrameColour(0));
    animation.Stop();
    // The frame's saved background comes back.
    CDirectDraw::SelectBackBuffer();
    animation.RestoreBackground();
    EXPECT_EQ(Back(25, 25), kBackground);
    EXPECT_EQ(animation.GetRect(), CRect(20, 20, 30, 30));
}

TEST_F(AnimationTest, PlayStartsTheSoundAndTheBlockingPlayNever)
{
    CAnimation animation(Strip("sound", 2).c_str(), 0, 0, 2, 2, 25, 0);
    animation.Play();
    EXPECT_TRUE(g_played.empty());  // no sound name
    animation.SetSound("\\Common\\_Sound\\whoosh");
    animation.Play();
    ASSERT_EQ(g_played.size(), 1u);
    EXPECT_EQ(g_played[0].name, "\\Common\\_Sound\\whoosh");
    EXPECT_FALSE(g_played[0].loop);
    EXPECT_EQ(g_played[0].level, 1);
    WhileClockRuns([&] { animation.PlayAndWait(); });
    EXPECT_EQ(g_played.size(), 1u);
    EXPECT_FALSE(animation.IsPlaying());
}

TEST_F(AnimationTest, DrawTakesTheCurrentOrAGivenFrameAtAnOffsetForOneCallOnly)
{
    CAnimation animation(Strip("draw", 3).c_str(), 40, 40, 3, 3, 10, 0);
    CDirectDraw::SelectBackBuffer();
    animation.Draw(3, 0, 0, FALSE);  // past the last frame: nothing
    EXPECT_EQ(Back(45, 45), kBackground);
    animation.Draw(2, 100, 0, FALSE);
    EXPECT_EQ(Back(145, 45), FrameColour(2));
    EXPECT_EQ(Back(45, 45), kBackground);
    animation.Draw(-1, 0, 0, TRUE);  // the current frame, the last one's background put back first
    EXPECT_EQ(Back(45, 45), FrameColour(0));
    animation.Play();
    TimerCall(animation);
    EXPECT_EQ(Screen(45, 45), FrameColour(0));  // the ticks draw at the animation's own place
}

TEST_F(AnimationTest, SetPositionWrapsAroundTheWrapSize)
{
    struct Case {
        int x;
        int wrap;
        int drawnAt;  // -1: not on the screen
    };
    const Case cases[] = {
        {-10, 1024, 1014}, {1030, 1024, 6}, {1024, 1024, -1}, {-10, -1, -1}, {300, -1, 300}, {300, 0, 300},
    };
    for (const Case& c : cases) {
        CAnimation animation(Strip("wrap", 1).c_str(), 0, 0, 1, 1, 10, 0);
        Fill(GetBackBuffer(), Bgr(1, 2, 3));
        animation.SetPosition(c.x, 100, c.wrap, -1);
        CDirectDraw::SelectBackBuffer();
        animation.Draw(0, 0, 0, FALSE);
        if (c.drawnAt >= 0) {
            EXPECT_EQ(Back(c.drawnAt, 100), FrameColour(0)) << c.x << " wrap " << c.wrap;
            if (c.drawnAt > 0) {
                EXPECT_EQ(Back(c.drawnAt - 1, 100), kBackground) << c.x << " wrap " << c.wrap;
            }
        } else {
            EXPECT_EQ(Back(0, 100), kBackground) << c.x << " wrap " << c.wrap;
            EXPECT_EQ(Back(1023, 100), kBackground) << c.x << " wrap " << c.wrap;
        }
        EXPECT_EQ(animation.GetX(), 0);  // the screen position is left alone
    }
}

TEST_F(AnimationTest, AFileOfTheExactNameElseTheBitmapElseThePng)
{
    WriteBmp24(Path("pic.bmp"), 4, 4, [](int, int) { return RGB(255, 0, 0); });
    WritePng32(Path("pic.png"), 4, 4, [](int, int) { return Rgba{0, 255, 0, 255}; });
    WritePng32(Path("green.png"), 4, 4, [](int, int) { return Rgba{0, 255, 0, 255}; });
    CDirectDraw::SelectBackBuffer();
    CAnimation both(Path("pic").c_str(), 0, 0, 1, 1, 10, 0);
    both.Draw(0, 0, 0, FALSE);
    EXPECT_EQ(Back(1, 1), RGB(255, 0, 0));
    CAnimation exact(Path("pic.png").c_str(), 10, 0, 1, 1, 10, 0);
    exact.Draw(0, 0, 0, FALSE);
    EXPECT_EQ(Back(11, 1), RGB(0, 255, 0));
    CAnimation png(Path("green").c_str(), 20, 0, 1, 1, 10, 0);
    png.Draw(0, 0, 0, FALSE);
    EXPECT_EQ(Back(21, 1), RGB(0, 255, 0));
    CAnimation missing(Path("nothing").c_str(), 30, 0, 1, 1, 10, 0);
    missing.Draw(0, 0, 0, FALSE);  // loads, draws nothing
    EXPECT_EQ(Back(31, 1), kBackground);
    EXPECT_EQ(missing.GetFirstFrameBitmap(), nullptr);
}

TEST_F(AnimationTest, WaitingOnALoopWithoutEndReturns)
{
    CAnimation animation(Strip("loop", 3).c_str(), 0, 0, 3, 3, 10, 0);
    WhileClockRuns([&] { animation.PlayAndWait("*(1-3)"); });
    EXPECT_FALSE(animation.IsPlaying());
}

TEST_F(AnimationTest, WaitingOnAnAnimationWithoutFramesReturnsAtOnce)
{
    CAnimation animation(Strip("none", 1).c_str(), 0, 0, 0, 1, 10, 0);
    animation.PlayAndWait();  // the clock does not move: a wait that ticked would never end
    EXPECT_FALSE(animation.IsPlaying());
    CAnimation unloaded;
    unloaded.Play();
    unloaded.Wait();
    EXPECT_FALSE(unloaded.IsPlaying());
}

TEST_F(AnimationTest, EndAndWaitWalksBackBeforeReturning)
{
    CAnimation animation(Strip("back", 4).c_str(), 0, 0, 4, 4, 10, 0);
    animation.Play("*(1-4),R1");
    for (int i = 0; i < 3; ++i)
        TimerCall(animation);  // frames 1, 2, 3 shown; the sequence stands on the fourth
    EXPECT_EQ(Screen(5, 5), FrameColour(2));
    WhileClockRuns([&] { animation.EndAndWait(); });
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_EQ(Screen(5, 5), FrameColour(0));  // walked back to the first entry
}

TEST_F(AnimationTest, SizesPositionsAndTheFirstFrameAtScreenScale)
{
    StartDisplay(512, 384);
    Fill(GetBackBuffer(), Bgr(1, 2, 3));
    // 20 x 20 design frames show as 10 x 10 on half the design size.
    CAnimation animation(Strip("half", 2, 20).c_str(), 100, 60, 2, 2, 10, 0);
    EXPECT_EQ(animation.GetWidth(TRUE), 10);
    EXPECT_EQ(animation.GetHeight(FALSE), 20);
    EXPECT_EQ(animation.GetX(), 50);
    EXPECT_EQ(animation.GetY(), 30);
    ImgBitmap* first = animation.GetFirstFrameBitmap();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetBitsPerPixel(), 32);
    EXPECT_EQ(first->GetWidth(), 10);
    const BYTE* pixel = first->GetBody()->Row(5) + 4 * 5;
    EXPECT_EQ(RGB(pixel[2], pixel[1], pixel[0]), FrameColour(0));
    animation.Play();
    TimerCall(animation);
    EXPECT_EQ(Screen(55, 35), FrameColour(0));
    // A screen coordinate moves the drawing position with it.
    animation.SetX(200);
    EXPECT_EQ(animation.GetX(), 200);
    TimerCall(animation);
    EXPECT_EQ(Screen(205, 35), FrameColour(1));
}

}  // namespace
