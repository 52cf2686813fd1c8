// Shared by the tests of the exercise menu, the ball throw, the score gauge and the
// summary: the framework's headless screen fixture, pictures of known colours in the
// content folders, the vertical blank as a step of the headless clock that the test can
// hold, and pixel reading on the back buffer and the screen.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "../app/ScreenTestSupport.h"
#include "app/ScreenTable.h"
#include "content/History.h"
#include "display/DirectDraw.h"
#include "platform/ui/Desktop.h"
#include "screens/BallThrow.h"
#include "screens/VerticalBlank.h"

namespace choosingtest {

using namespace screentest;
using picturetest::At;

// The headless clock moves one 60 Hz frame per vertical blank while the test lets it;
// held, the worker draws frames that all stand at the same time.
inline std::atomic<bool>& ClockRuns()
{
    static std::atomic<bool> runs{false};
    return runs;
}

inline std::atomic<int>& VerticalBlanks()
{
    static std::atomic<int> count{0};
    return count;
}

inline HRESULT FrameStep(DWORD flags)
{
    (void)flags;
    ++VerticalBlanks();
    if (ClockRuns())
        HeadlessSetClock(HeadlessClockNow() + 16);
    // Between frames the other threads get the display, as during a real blank.
    Sleep(1);
    return DD_OK;
}

// A colour of its own for frame i of a sheet: never black (the transparent colour of
// mode 2) and never the colour key of the icons.
inline COLORREF FrameColour(int i, int base = 0)
{
    return RGB(20 + (14 * i) % 220, 200 - (9 * i) % 180, 40 + (40 * base) % 200);
}

const COLORREF kKeyColour = RGB(255, 0, 255);

// A surface pixel as stored for a COLORREF.
inline DWORD Stored(COLORREF colour)
{
    return picturetest::Bgr(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

inline DWORD ColourAt(CDirectDrawSurface* surface, int x, int y)
{
    return At(surface, x, y) & 0x00FFFFFF;
}

// What the desktop shows at a screen point, colour bytes only.
inline DWORD ShownAt(int x, int y)
{
    const SIZE size = DesktopGetSize();
    return DesktopGetPicture()[size_t(y) * size_t(size.cx) + size_t(x)] & 0x00FFFFFF;
}

// A sheet of frames of one colour each, stacked (one column) or side by side (one row).
inline void WriteSheet(const std::string& path, int w, int h, int frames, bool oneRow, int base = 0)
{
    picturetest::WriteBmp24(path, oneRow ? w * frames : w, oneRow ? h : h * frames,
                            [=](int x, int y) { return FrameColour(oneRow ? x / w : y / h, base); });
}

// The icon sheet: frames of one colour each in one column, each with the key colour in
// its top-left pixel.
inline void WriteIcons(const std::string& path, int w, int h, int frames)
{
    picturetest::WriteBmp24(path, w, h * frames, [=](int x, int y) {
        return x == 0 && y % h == 0 ? kKeyColour : FrameColour(y / h);
    });
}

class ChoosingTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ClockRuns() = false;
        VerticalBlanks() = 0;
        SetVerticalBlankWait(&FrameStep);
        WriteCommonSounds();
        g_history.Reset();
    }

    void TearDown() override
    {
        ClockRuns() = false;
        ScreenTest::TearDown();
        SetVerticalBlankWait(nullptr);
        SetCurrentWorld(1);
        g_history.Reset();
    }

    // The world, and the progress records of its places.
    void UseWorld(int world)
    {
        SetCurrentWorld(world);
        g_history.Reset();
    }

    // The Exercise area's pictures and sounds of the ball throw for a world: its icons of
    // the given size, a shelf as wide as the band, the thrower's frames (their first column
    // transparent) and the ball. Returns the world's number of exercises.
    int WriteExerciseArt(int world, int iconWidth, int iconHeight)
    {
        UseWorld(world);
        const BallThrowLayout layout = GetBallThrowLayout(world);
        const int count = world == 1 ? 7 : world == 2 ? 14 : 10;
        WriteIcons(File("main", "Exercise/_Image/IconesExos.bmp"), iconWidth, iconHeight, count);
        const int band = 1024 - layout.leftMargin - layout.rightMargin;
        picturetest::WriteBmp24(File("main", "Exercise/_Image/Shelf.bmp"), band, 40,
                                [](int x, int) { return RGB(120 + x % 100, 80, 40); });
        picturetest::WritePng32(File("main", "Exercise/_Image/ShotBall.png"), 60, 80 * layout.frames, [](int x, int y) {
            const COLORREF c = FrameColour(y / 80, 1);
            return x == 0 ? picturetest::Rgba{0, 0, 0, 0}
                          : picturetest::Rgba{GetRValue(c), GetGValue(c), GetBValue(c), 255};
        });
        picturetest::WriteBmp24(File("main", "Exercise/_Image/Ball.bmp"), 16, 16,
                                [](int, int) { return RGB(250, 250, 240); });
        // Long enough to be still playing when the test looks for them.
        for (const char* sound : {"ClickBall", "BallThrow", "BallHit", "BallCross", "BallMiss"})
            WriteWave(File("main", std::string("Exercise/_Sound/") + sound + ".wav"), 4000);
        return count;
    }

    static bool AnyEffect(const char* name) { return AnyEffectEndsWith(std::string(name) + ".wav"); }

    // Waits (a bounded number of real short sleeps) until the worker has drawn that many
    // more frames; FALSE when it did not.
    static bool WaitFrames(int frames)
    {
        const int target = VerticalBlanks() + frames;
        for (int i = 0; i < 5000 && VerticalBlanks() < target; ++i)
            Sleep(1);
        return VerticalBlanks() >= target;
    }
};

}  // namespace choosingtest
