#include "UiTestSupport.h"

#include "platform/win/Kernel.h"

using namespace uitest;

namespace {

class TimerTest : public UiTest {};

int CountTimers(HWND w, UINT_PTR id)
{
    int n = 0;
    for (const MSG& m : Pump())
        if (m.message == WM_TIMER && m.hwnd == w && m.wParam == id)
            ++n;
    return n;
}

TEST_F(TimerTest, FiresOnTheHeadlessClockAndNotBefore)
{
    HWND w = Popup(0, 0, 10, 10, false);
    HeadlessSetClock(5000);
    EXPECT_EQ(SetTimer(w, 1, 100, nullptr), UINT_PTR(1));
    HeadlessAdvanceClock(99);
    EXPECT_EQ(CountTimers(w, 1), 0);
    HeadlessAdvanceClock(1);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
    EXPECT_EQ(msg.wParam, WPARAM(1));
    EXPECT_EQ(msg.time, DWORD(5100));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(TimerTest, PeriodsMissedWhileBusyGiveOneMessageAndTheNextComesOnTheBoundary)
{
    HWND w = Popup(0, 0, 10, 10, false);
    SetTimer(w, 1, 100, nullptr);
    HeadlessAdvanceClock(350);
    EXPECT_EQ(CountTimers(w, 1), 1);
    HeadlessAdvanceClock(49);  // 399
    EXPECT_EQ(CountTimers(w, 1), 0);
    HeadlessAdvanceClock(1);  // 400
    EXPECT_EQ(CountTimers(w, 1), 1);
}

TEST_F(TimerTest, EachTimerCoalescesOnItsOwn)
{
    HWND w = Popup(0, 0, 10, 10, false);
    SetTimer(w, 1, 100, nullptr);
    SetTimer(w, 2, 30, nullptr);
    HeadlessAdvanceClock(300);
    auto got = Pump();
    ASSERT_EQ(got.size(), 2u);
    // The one due longer ago first.
    EXPECT_EQ(got[0].wParam, WPARAM(2));
    EXPECT_EQ(got[1].wParam, WPARAM(1));
}

TEST_F(TimerTest, TimerMessagesWaitForEverythingElse)
{
    HWND w = Popup(0, 0, 10, 10);
    SetTimer(w, 1, 10, nullptr);
    HeadlessAdvanceClock(10);
    PostMessageA(w, WM_USER, 0, 0);
    EXPECT_EQ(Kinds(Pump()), (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
}

TEST_F(TimerTest, SettingTheSameIdRestartsItAndKillStopsIt)
{
    HWND w = Popup(0, 0, 10, 10, false);
    SetTimer(w, 7, 100, nullptr);
    HeadlessAdvanceClock(80);
    SetTimer(w, 7, 100, nullptr);  // restarts from now
    HeadlessAdvanceClock(80);
    EXPECT_EQ(CountTimers(w, 7), 0);
    HeadlessAdvanceClock(20);
    EXPECT_EQ(CountTimers(w, 7), 1);
    EXPECT_TRUE(KillTimer(w, 7));
    HeadlessAdvanceClock(1000);
    EXPECT_EQ(CountTimers(w, 7), 0);
    EXPECT_FALSE(KillTimer(w, 7));
}

TEST_F(TimerTest, KillingRemovesAMessageThatWasDueAlready)
{
    HWND w = Popup(0, 0, 10, 10, false);
    SetTimer(w, 1, 100, nullptr);
    HeadlessAdvanceClock(100);
    KillTimer(w, 1);
    EXPECT_EQ(CountTimers(w, 1), 0);
}

TEST_F(TimerTest, ShortPeriodsCountAsTenMilliseconds)
{
    HWND w = Popup(0, 0, 10, 10, false);
    SetTimer(w, 1, 1, nullptr);
    HeadlessAdvanceClock(9);
    EXPECT_EQ(CountTimers(w, 1), 0);
    HeadlessAdvanceClock(1);
    EXPECT_EQ(CountTimers(w, 1), 1);
}

std::vector<UINT_PTR> g_procIds;
void CALLBACK RecordingProc(HWND hwnd, UINT message, UINT_PTR id, DWORD)
{
    EXPECT_EQ(hwnd, nullptr);
    EXPECT_EQ(message, UINT(WM_TIMER));
    g_procIds.push_back(id);
}

TEST_F(TimerTest, AThreadTimerGetsAFreshIdAndItsProcedureIsCalled)
{
    g_procIds.clear();
    const UINT_PTR a = SetTimer(nullptr, 0, 100, RecordingProc);
    const UINT_PTR b = SetTimer(nullptr, 0, 100, RecordingProc);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    HeadlessAdvanceClock(100);
    Pump();
    EXPECT_EQ(g_procIds.size(), 2u);
    EXPECT_TRUE(KillTimer(nullptr, a));
    EXPECT_TRUE(KillTimer(nullptr, b));
}

TEST_F(TimerTest, TimersGoWithTheirWindow)
{
    HWND w = Popup(0, 0, 10, 10, false);
    SetTimer(w, 1, 100, nullptr);
    DestroyWindow(w);
    HeadlessAdvanceClock(200);
    EXPECT_TRUE(Pump().empty());
    EXPECT_EQ(SetTimer(w, 1, 100, nullptr), 0u);
}

TEST_F(TimerTest, GetTickCountFollowsTheHeadlessClock)
{
    HeadlessSetClock(0xFFFFFF00ull);
    EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);
    HeadlessAdvanceClock(0x200);
    EXPECT_EQ(GetTickCount(), 0x100u);  // wraps at 2^32
    EXPECT_EQ(GetTickCount64(), 0x100000100ull);
    EXPECT_EQ(timeGetTime(), 0x100u);
}

TEST_F(TimerTest, AWaitingGetMessageWakesWhenTheClockReachesATimer)
{
    HWND w = Popup(0, 0, 10, 10, false);
    SetTimer(w, 3, 50, nullptr);
    std::thread clock([] { HeadlessAdvanceClock(50); });
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
    EXPECT_EQ(msg.wParam, WPARAM(3));
    clock.join();
}

}  // namespace
