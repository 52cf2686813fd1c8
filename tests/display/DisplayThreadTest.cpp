#include <functional>
#include <thread>

#include "PictureTestSupport.h"
#include "display/DirectDraw.h"
#include "platform/win/Kernel.h"

using namespace picturetest;

namespace {

class DisplayThreadTest : public PictureTest {};

DWORD Shown(int x, int y)
{
    SIZE size = DesktopGetSize();
    return DesktopGetPicture()[size_t(y) * size_t(size.cx) + size_t(x)] & 0x00FFFFFF;
}

void FillThrough(CDirectDrawSurface* surface, DWORD value, RECT area)
{
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = value;
    surface->Blt(&area, nullptr, nullptr, DDBLT_COLORFILL, &fx);
}

TEST_F(DisplayThreadTest, EachThreadHasItsOwnTargetAndANewThreadStartsWithoutOne)
{
    CDirectDraw::SelectPrimary();
    CDirectDrawSurface* seenAtStart = reinterpret_cast<CDirectDrawSurface*>(1);
    CDirectDrawSurface* seenAfterSelect = nullptr;
    std::thread worker([&] {
        seenAtStart = GetTargetSurface();
        CDirectDraw::SelectBackBuffer();
        seenAfterSelect = GetTargetSurface();
    });
    worker.join();
    EXPECT_EQ(seenAtStart, nullptr);
    EXPECT_EQ(seenAfterSelect, GetBackBuffer());
    EXPECT_EQ(GetTargetSurface(), GetPrimarySurface());

    // The worker's switch of its own target around a step leaves ours too.
    CDirectDraw::SelectBackBuffer();
    std::thread switcher([] {
        CDirectDraw::SelectBackBuffer();
        CDirectDrawSurface* previous = CDirectDraw::SetTarget(GetPrimarySurface());
        CDirectDraw::SetTarget(previous);
    });
    switcher.join();
    EXPECT_EQ(GetTargetSurface(), GetBackBuffer());
}

TEST_F(DisplayThreadTest, ATargetChosenBeforeANewConnectionIsGone)
{
    CDirectDraw::SelectBackBuffer();
    StopDisplay();
    StartDisplayWithoutBackBuffer();
    // Connecting selects the screen on the connecting thread only.
    EXPECT_EQ(GetTargetSurface(), GetPrimarySurface());
    CDirectDrawSurface* other = reinterpret_cast<CDirectDrawSurface*>(1);
    std::thread worker([&] { other = GetTargetSurface(); });
    worker.join();
    EXPECT_EQ(other, nullptr);
}

TEST_F(DisplayThreadTest, APresentationWaitsForTheFrameAnotherThreadIsComposing)
{
    const DWORD red = Bgr(255, 0, 0), blue = Bgr(0, 0, 255);
    HANDLE composing = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE presenterStarted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread worker([&] {
        CDisplayLock frame;
        CDirectDraw::SelectBackBuffer();
        FillThrough(GetBackBuffer(), red, RECT{0, 0, 1024, 384});
        SetEvent(composing);
        WaitForSingleObject(presenterStarted, INFINITE);
        // Leaves the presenter time to reach the lock; a presentation made now would
        // show the upper half only.
        Sleep(20);
        FillThrough(GetBackBuffer(), blue, RECT{0, 384, 1024, 768});
    });
    WaitForSingleObject(composing, INFINITE);
    std::thread presenter([&] {
        SetEvent(presenterStarted);
        CDirectDraw::UpdateScreenRect(nullptr);
    });
    presenter.join();
    worker.join();
    EXPECT_EQ(Shown(10, 10), red);
    EXPECT_EQ(Shown(10, 700), blue);
    CloseHandle(composing);
    CloseHandle(presenterStarted);
}

// Another thread that asks for the lock gets it only once 'release' has run.
void ExpectHeldUntil(const std::function<void()>& release)
{
    HANDLE got = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread other([got] {
        CDirectDraw::LockDisplay();
        SetEvent(got);
        CDirectDraw::UnlockDisplay();
    });
    EXPECT_EQ(WaitForSingleObject(got, 100), DWORD(WAIT_TIMEOUT));
    release();
    EXPECT_EQ(WaitForSingleObject(got, INFINITE), DWORD(WAIT_OBJECT_0));
    other.join();
    CloseHandle(got);
}

TEST_F(DisplayThreadTest, TheLockIsHeldFromGetDCToReleaseDCAndFromLockToUnlock)
{
    CDirectDrawSurface* back = GetBackBuffer();
    HDC dc = back->GetDC();
    ASSERT_NE(dc, nullptr);
    ExpectHeldUntil([&] { back->ReleaseDC(dc); });

    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(back->Lock(nullptr, &desc, DDLOCK_WAIT), DD_OK);
    ExpectHeldUntil([&] { back->Unlock(nullptr); });
    // An unlock without a lock gives back nothing it did not take.
    EXPECT_NE(back->Unlock(nullptr), DD_OK);
    HDC none = nullptr;
    EXPECT_NE(back->ReleaseDC(none), DD_OK);
    std::thread other([] {
        CDisplayLock lock;
    });
    other.join();
}

}  // namespace
