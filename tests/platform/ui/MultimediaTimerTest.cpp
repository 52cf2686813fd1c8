#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "UiTestSupport.h"

using namespace uitest;

namespace {

class MultimediaTimerTest : public UiTest {};

struct Record {
    std::mutex mutex;
    std::vector<ULONGLONG> times;  // the headless clock at each call
    std::vector<std::thread::id> threads;
    std::vector<UINT> ids;
};

void CALLBACK Recording(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    auto* record = reinterpret_cast<Record*>(user);
    std::lock_guard<std::mutex> lock(record->mutex);
    record->times.push_back(HeadlessClockNow());
    record->threads.push_back(std::this_thread::get_id());
    record->ids.push_back(id);
}

TEST_F(MultimediaTimerTest, PeriodicTimerFiresEveryPeriodOnTheTimerThreadAtItsDueTime)
{
    Record record;
    const UINT id = timeSetEvent(100, 10, Recording, reinterpret_cast<DWORD_PTR>(&record), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    HeadlessAdvanceClock(99);
    EXPECT_TRUE(record.times.empty());
    HeadlessAdvanceClock(951);  // 1050
    std::lock_guard<std::mutex> lock(record.mutex);
    ASSERT_EQ(record.times.size(), 10u);
    for (size_t i = 0; i < record.times.size(); ++i) {
        EXPECT_EQ(record.times[i], 100 * (i + 1));
        EXPECT_NE(record.threads[i], std::this_thread::get_id());
        EXPECT_EQ(record.threads[i], record.threads[0]);
        EXPECT_EQ(record.ids[i], id);
    }
    EXPECT_EQ(timeKillEvent(id), UINT(TIMERR_NOERROR));
}

TEST_F(MultimediaTimerTest, OneShotFiresOnceAndIsGoneAfterwards)
{
    Record record;
    const UINT id = timeSetEvent(30, 0, Recording, reinterpret_cast<DWORD_PTR>(&record), TIME_ONESHOT);
    HeadlessAdvanceClock(1000);
    EXPECT_EQ(record.times.size(), 1u);
    EXPECT_EQ(record.times[0], 30u);
    EXPECT_EQ(timeKillEvent(id), UINT(MMSYSERR_INVALPARAM));
}

TEST_F(MultimediaTimerTest, TimersRunInTheOrderTheyAreDue)
{
    Record record;
    const UINT slow = timeSetEvent(250, 0, Recording, reinterpret_cast<DWORD_PTR>(&record), TIME_PERIODIC);
    const UINT fast = timeSetEvent(100, 0, Recording, reinterpret_cast<DWORD_PTR>(&record), TIME_PERIODIC);
    HeadlessAdvanceClock(500);
    EXPECT_EQ(record.ids, (std::vector<UINT>{fast, fast, slow, fast, fast, slow, fast}));
    EXPECT_EQ(record.times, (std::vector<ULONGLONG>{100, 200, 250, 300, 400, 500, 500}));
    timeKillEvent(slow);
    timeKillEvent(fast);
}

TEST_F(MultimediaTimerTest, RefusesWhatItCannotDo)
{
    Record record;
    const auto user = reinterpret_cast<DWORD_PTR>(&record);
    EXPECT_EQ(timeSetEvent(0, 0, Recording, user, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(1000001, 0, Recording, user, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(10, 0, nullptr, user, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(10, 0, Recording, user, 0x10 /* signal an event */), 0u);
    EXPECT_EQ(timeKillEvent(0), UINT(MMSYSERR_INVALPARAM));
    EXPECT_EQ(timeKillEvent(123456), UINT(MMSYSERR_INVALPARAM));
}

// A callback that holds until the test lets it go.
struct Gate {
    std::mutex mutex;
    std::condition_variable cv;
    bool entered = false;
    bool release = false;
    std::atomic<int> calls{0};
    std::atomic<int> finished{0};
    std::atomic<int> killReturnedAfter{-1};  // 'finished' seen when timeKillEvent returned
};

void CALLBACK Holding(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    auto* gate = reinterpret_cast<Gate*>(user);
    ++gate->calls;
    std::unique_lock<std::mutex> lock(gate->mutex);
    gate->entered = true;
    gate->cv.notify_all();
    gate->cv.wait(lock, [&] { return gate->release; });
    ++gate->finished;
}

TEST_F(MultimediaTimerTest, KillingWaitsForTheCallbackInFlightAndNoCallFollows)
{
    Gate gate;
    const UINT id = timeSetEvent(100, 0, Holding, reinterpret_cast<DWORD_PTR>(&gate), TIME_PERIODIC);
    std::thread clock([] { HeadlessAdvanceClock(100); });
    {
        std::unique_lock<std::mutex> lock(gate.mutex);
        gate.cv.wait(lock, [&] { return gate.entered; });
    }
    std::atomic<bool> killed{false};
    std::thread killer([&] {
        EXPECT_EQ(timeKillEvent(id), UINT(TIMERR_NOERROR));
        gate.killReturnedAfter = gate.finished.load();
        killed = true;
    });
    // However long it is given, the kill cannot come back while the callback runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(killed);
    {
        std::lock_guard<std::mutex> lock(gate.mutex);
        gate.release = true;
        gate.cv.notify_all();
    }
    killer.join();
    clock.join();
    EXPECT_EQ(gate.killReturnedAfter, 1);
    HeadlessAdvanceClock(1000);
    EXPECT_EQ(gate.calls, 1);
}

std::atomic<UINT> g_selfId{0};
std::atomic<int> g_selfCalls{0};
std::atomic<UINT> g_selfResult{999};
void CALLBACK KillsItself(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR)
{
    ++g_selfCalls;
    g_selfResult = timeKillEvent(g_selfId);  // must not wait for itself
}

TEST_F(MultimediaTimerTest, ACallbackMayKillItsOwnTimer)
{
    g_selfCalls = 0;
    g_selfId = timeSetEvent(10, 0, KillsItself, 0, TIME_PERIODIC);
    HeadlessAdvanceClock(100);
    EXPECT_EQ(g_selfCalls, 1);
    EXPECT_EQ(g_selfResult, UINT(TIMERR_NOERROR));
}

void CALLBACK PostsToWindow(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    PostMessageA(reinterpret_cast<HWND>(user), WM_USER + 5, 0, 0);
}

TEST_F(MultimediaTimerTest, ACallbackHandsWorkToTheWindowThreadByPosting)
{
    HWND w = Popup(0, 0, 10, 10, false);
    const std::thread::id mine = std::this_thread::get_id();
    int handled = 0;
    SetHandler(w, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER + 5) {
            EXPECT_EQ(std::this_thread::get_id(), mine);
            ++handled;
        }
        return std::nullopt;
    });
    const UINT id = timeSetEvent(1000, 100, PostsToWindow, reinterpret_cast<DWORD_PTR>(w), TIME_PERIODIC);
    HeadlessAdvanceClock(3000);
    Pump();
    EXPECT_EQ(handled, 3);
    timeKillEvent(id);
}

void CALLBACK SendsToWindow(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    SendMessageA(reinterpret_cast<HWND>(user), WM_USER + 6, 0, 0);
}

TEST_F(MultimediaTimerTest, AdvancingTheClockAnswersMessagesSentByACallback)
{
    HWND w = Popup(0, 0, 10, 10, false);
    const UINT id = timeSetEvent(10, 0, SendsToWindow, reinterpret_cast<DWORD_PTR>(w), TIME_ONESHOT);
    HeadlessAdvanceClock(10);  // would never return if the sent message waited for a loop
    EXPECT_EQ(Entries(WM_USER + 6).size(), 1u);
    (void)id;
}

}  // namespace
