#include <atomic>
#include <thread>

#include "UiTestSupport.h"

using namespace uitest;

namespace {

const UINT kPosted = WM_USER + 1;
const UINT kSent = WM_USER + 2;
const UINT kWake = WM_USER + 99;
const UINT kInner = WM_USER + 10;

class MessageTest : public UiTest {};

// Which kinds of message wait at once, and the order retrieval must give them.
struct OrderCase {
    bool posted, input, paint, timer, quit;
    std::vector<UINT> order;
};

TEST_F(MessageTest, RetrievalOrderIsPostedQuitInputPaintTimer)
{
    const OrderCase cases[] = {
        {true, true, true, true, false, {kPosted, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}},
        {false, true, true, true, false, {WM_MOUSEMOVE, WM_PAINT, WM_TIMER}},
        {true, false, false, true, false, {kPosted, WM_TIMER}},
        {false, false, true, true, false, {WM_PAINT, WM_TIMER}},
        {true, true, false, false, true, {kPosted, WM_QUIT}},
    };
    for (const OrderCase& c : cases) {
        HeadlessReset();
        RegisterTestClass();
        HWND w = Popup(0, 0, 100, 100, c.paint);
        if (!c.paint)
            ShowWindow(w, SW_SHOW), ValidateRect(w, nullptr);
        if (c.timer) {
            SetTimer(w, 1, 10, nullptr);
            HeadlessAdvanceClock(10);
        }
        if (c.input)
            DesktopInjectMouseMove(50, 50);
        if (c.posted)
            PostMessageA(w, kPosted, 0, 0);
        if (c.quit)
            PostQuitMessage(3);
        std::vector<UINT> got;
        MSG msg;
        for (size_t i = 0; i < c.order.size() && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            got.push_back(msg.message);
            if (msg.message == WM_PAINT)
                ValidateRect(w, nullptr);
        }
        EXPECT_EQ(got, c.order);
    }
}

TEST_F(MessageTest, PostedMessageQueuedDuringInputStillComesBeforePaint)
{
    HWND w = Popup(0, 0, 100, 100);
    SetHandler(w, [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_MOUSEMOVE)
            PostMessageA(h, kPosted, 0, 0);
        return std::nullopt;
    });
    DesktopInjectMouseMove(10, 10);
    Pump();
    EXPECT_EQ(Messages(w, {WM_SETCURSOR, WM_NCCREATE, WM_CREATE, WM_ACTIVATE, WM_SETFOCUS, WM_ERASEBKGND}),
              (std::vector<UINT>{WM_MOUSEMOVE, kPosted, WM_PAINT}));
}

TEST_F(MessageTest, SentMessageIsHandledInsideAFilteredWaitBeforeEarlierPostedOnes)
{
    HWND w = Popup(0, 0, 10, 10, false);
    std::thread other([w] {
        PostMessageA(w, kPosted, 0, 0);
        EXPECT_EQ(SendMessageA(w, kSent, 0, 0), 0);
        PostMessageA(w, kWake, 0, 0);
    });
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, kWake, kWake));
    EXPECT_EQ(msg.message, kWake);
    other.join();
    // The posted message came first but still waits; the sent one was handled already.
    EXPECT_EQ(Messages(w, {WM_NCCREATE, WM_CREATE}), (std::vector<UINT>{kSent}));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, kPosted);
}

TEST_F(MessageTest, FiltersSelectByWindowRangeAndThreadMessages)
{
    HWND a = Popup(0, 0, 10, 10, false);
    HWND b = Popup(0, 0, 10, 10, false);
    PostMessageA(a, WM_USER + 5, 0, 0);
    PostMessageA(b, WM_USER + 6, 0, 0);
    PostMessageA(nullptr, WM_USER + 7, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 6));
    ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 7));
    EXPECT_EQ(msg.hwnd, nullptr);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 6, WM_USER + 10, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 6));
    EXPECT_FALSE(PeekMessageA(&msg, b, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 5));
    EXPECT_EQ(msg.hwnd, a);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageTest, GetMessageFailsForAWindowFilterThatIsNoWindow)
{
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, reinterpret_cast<HWND>(0x1234), 0, 0), -1);
}

TEST_F(MessageTest, PaintStaysQueuedUntilValidated)
{
    HWND w = Popup(0, 0, 50, 50);
    MSG msg;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
        EXPECT_EQ(msg.hwnd, w);
    }
    DispatchMessageA(&msg);  // the default handling validates
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
}

TEST_F(MessageTest, QuitComesAfterPostedMessagesWithItsExitCode)
{
    HWND w = Popup(0, 0, 10, 10, false);
    PostQuitMessage(7);
    PostMessageA(w, kPosted, 0, 0);
    MSG msg;
    EXPECT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, kPosted);
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, WPARAM(7));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageTest, PostingToNoWindowFails)
{
    EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x4321), kPosted, 0, 0));
    EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(0x4321), kSent, 0, 0), 0);
}

TEST_F(MessageTest, PostFromAnotherThreadWakesAWaitingGetMessage)
{
    HWND w = Popup(0, 0, 10, 10, false);
    std::thread poster([w] {
        for (int i = 0; i < 100; ++i)
            EXPECT_TRUE(PostMessageA(w, kPosted, WPARAM(i), 0));
    });
    MSG msg;
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
        EXPECT_EQ(msg.message, kPosted);
        EXPECT_EQ(msg.wParam, WPARAM(i));  // in the order posted
    }
    poster.join();
}

TEST_F(MessageTest, SendAcrossThreadsRunsOnTheReceiverAndReturnsItsResult)
{
    HWND w = Popup(0, 0, 10, 10, false);
    const std::thread::id mine = std::this_thread::get_id();
    std::atomic<bool> ranHere{false};
    SetHandler(w, [&](HWND, UINT m, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (m != kSent)
            return std::nullopt;
        ranHere = std::this_thread::get_id() == mine;
        return LRESULT(wParam * 2);
    });
    LRESULT result = 0;
    std::thread sender([&] {
        result = SendMessageA(w, kSent, 21, 0);
        PostMessageA(w, kWake, 0, 0);
    });
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) && msg.message != kWake)
        DispatchMessageA(&msg);
    sender.join();
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(ranHere);
}

TEST_F(MessageTest, TwoThreadsSendingToEachOtherDoNotLockUp)
{
    HWND mine = Popup(0, 0, 10, 10, false);
    std::atomic<HWND> theirs{nullptr};
    std::atomic<bool> done{false};
    std::thread other([&] {
        HWND w = CreateWindowExA(0, kClass, "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // Asked something, this thread asks the main thread in turn before it answers.
        SetHandler(w, [mine](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == kSent)
                return SendMessageA(mine, kSent + 1, 0, 0) + 1;
            return std::nullopt;
        });
        theirs = w;
        MSG msg;
        while (!done && GetMessageA(&msg, nullptr, 0, 0))
            DispatchMessageA(&msg);
    });
    while (!theirs)
        std::this_thread::yield();
    SetHandler(mine, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == kSent + 1)
            return 10;
        return std::nullopt;
    });
    EXPECT_EQ(SendMessageA(theirs, kSent, 0, 0), 11);
    done = true;
    PostMessageA(theirs, kWake, 0, 0);
    other.join();
}

TEST_F(MessageTest, NestedLoopKeepsDispatchingPostedAndCrossThreadSentMessages)
{
    HWND w = Popup(0, 0, 10, 10, false);
    bool nested = false;
    bool innerInside = false;
    std::atomic<bool> sentInside{false};
    std::thread sender;
    SetHandler(w, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == kPosted) {
            // A wait of the kind screens run: its own loop until what it waits for happened.
            PostMessageA(h, kInner, 0, 0);
            sender = std::thread([h] { SendMessageA(h, kSent, 0, 0); });
            nested = true;
            MSG msg;
            while (!innerInside || !sentInside) {
                if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    TranslateMessage(&msg);
                    DispatchMessageA(&msg);
                } else {
                    std::this_thread::yield();
                }
            }
            nested = false;
        } else if (m == kInner) {
            innerInside = nested;
        } else if (m == kSent) {
            sentInside = nested;
        }
        return std::nullopt;
    });
    PostMessageA(w, kPosted, 0, 0);
    Pump();
    sender.join();
    EXPECT_TRUE(innerInside);
    EXPECT_TRUE(sentInside);
    EXPECT_EQ(Entries(kSent).size(), 1u);
    EXPECT_EQ(Entries(kInner).size(), 1u);
}

TEST_F(MessageTest, SendToAWindowWhoseThreadEndsReturnsZero)
{
    std::atomic<HWND> theirs{nullptr};
    std::atomic<bool> release{false};
    std::thread owner([&] {
        theirs = CreateWindowExA(0, kClass, "gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        while (!release)
            std::this_thread::yield();
        // Ends without ever retrieving a message.
    });
    while (!theirs)
        std::this_thread::yield();
    std::thread ender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    EXPECT_EQ(SendMessageA(theirs, kSent, 0, 0), 0);
    ender.join();
    owner.join();
    EXPECT_FALSE(IsWindow(theirs));
}

TEST_F(MessageTest, TranslateMakesCharactersOfControlKeysOnly)
{
    struct Case {
        int key;
        bool control;
        int character;  // 0: none
    };
    const Case cases[] = {
        {VK_RETURN, false, 13}, {VK_ESCAPE, false, 27}, {VK_BACK, false, 8}, {VK_TAB, false, 9},
        {'A', false, 0},        {'A', true, 1},         {'Z', true, 26},    {VK_LEFT, false, 0},
    };
    HWND w = Popup(0, 0, 10, 10);
    Pump();
    for (const Case& c : cases) {
        if (c.control)
            DesktopInjectKey(VK_CONTROL, TRUE);
        DesktopInjectKey(c.key, TRUE);
        ClearLog();
        Pump();
        if (c.control)
            DesktopInjectKey(VK_CONTROL, FALSE);
        DesktopInjectKey(c.key, FALSE);
        Pump();
        auto chars = Entries(WM_CHAR);
        if (c.character) {
            ASSERT_EQ(chars.size(), 1u) << c.key;
            EXPECT_EQ(chars[0].wParam, WPARAM(c.character));
            EXPECT_EQ(chars[0].hwnd, w);
        } else {
            EXPECT_TRUE(chars.empty()) << c.key;
        }
    }
}

void CALLBACK CountingTimerProc(HWND, UINT, UINT_PTR, DWORD);
std::atomic<int> g_timerProcCalls{0};
void CALLBACK CountingTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    ++g_timerProcCalls;
}

TEST_F(MessageTest, DispatchCallsOnlyTheProcedureOfALiveTimer)
{
    g_timerProcCalls = 0;
    HWND w = Popup(0, 0, 10, 10, false);
    MSG forged{w, WM_TIMER, 5, reinterpret_cast<LPARAM>(&CountingTimerProc), 0, {}};
    DispatchMessageA(&forged);
    EXPECT_EQ(g_timerProcCalls, 0);
    SetTimer(w, 5, 10, CountingTimerProc);
    DispatchMessageA(&forged);
    EXPECT_EQ(g_timerProcCalls, 1);
    // The window procedure does not see a timer that has a procedure.
    EXPECT_TRUE(Entries(WM_TIMER).empty());
}

TEST_F(MessageTest, RegisteredMessagesAreStablePerNameWithoutRegardToCase)
{
    const UINT a = RegisterWindowMessageA("MESSAGES_SMTP");
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessageA("messages_smtp"), a);
    const UINT b = RegisterWindowMessageA("ANOTHER_MESSAGE");
    EXPECT_NE(a, b);
    EXPECT_GE(b, 0xC000u);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
    EXPECT_EQ(RegisterWindowMessageA(nullptr), 0u);
}

// Runs a timed wait on a thread of its own, so that the test thread can move the headless
// clock or post while it waits.
struct TimedWait {
    std::atomic<DWORD> threadId{0};
    std::atomic<bool> done{false};
    DWORD result = 0;
    ULONGLONG clockAtStart = 0;
    ULONGLONG clockAtReturn = 0;
    std::thread thread;

    explicit TimedWait(DWORD milliseconds)
    {
        thread = std::thread([this, milliseconds] {
            MSG msg;
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue before the id is known
            clockAtStart = HeadlessClockNow();
            threadId = GetCurrentThreadId();
            result = MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
            clockAtReturn = HeadlessClockNow();
            done = true;
        });
        while (!threadId)
            std::this_thread::yield();
    }
    void Join() { thread.join(); }
};

TEST_F(MessageTest, TimedWaitEndsAtItsTimeOutOnTheHeadlessClock)
{
    TimedWait wait(100);
    // The waiter may not have begun yet: the clock moves in small steps until it is done.
    while (!wait.done)
        HeadlessAdvanceClock(7);
    wait.Join();
    EXPECT_EQ(wait.result, DWORD(WAIT_TIMEOUT));
    EXPECT_GE(wait.clockAtReturn, wait.clockAtStart + 100);
}

TEST_F(MessageTest, TimedWaitEndsWhenAMessageArrivesBeforeItsTimeOut)
{
    TimedWait wait(100);
    HeadlessAdvanceClock(99);
    EXPECT_TRUE(PostThreadMessageA(wait.threadId, kPosted, 0, 0));
    wait.Join();
    EXPECT_EQ(wait.result, DWORD(WAIT_OBJECT_0));
}

TEST_F(MessageTest, TimedWaitAnswersAtOnceForWhatAlreadyWaitsAndLeavesItQueued)
{
    MSG msg;
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), DWORD(WAIT_TIMEOUT));
    HWND w = Popup(0, 0, 10, 10, false);
    PostMessageA(w, kPosted, 0, 0);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT), DWORD(WAIT_OBJECT_0));
    EXPECT_TRUE(WaitMessage());
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, kPosted);
    // A window timer that falls due ends the wait too.
    SetTimer(w, 3, 50, nullptr);
    std::thread mover([] { HeadlessAdvanceClock(50); });
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT), DWORD(WAIT_OBJECT_0));
    mover.join();
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
}

TEST_F(MessageTest, TimedWaitTakesNoKernelHandles)
{
    HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), DWORD(WAIT_FAILED));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    CloseHandle(event);
}

TEST_F(MessageTest, WaitMessageReturnsForInputAndHandlesSentMessagesMeanwhile)
{
    HWND w = Popup(0, 0, 100, 100);
    Pump();
    std::thread other([w] {
        EXPECT_EQ(SendMessageA(w, kSent, 0, 0), 0);  // answered inside the wait
        DesktopInjectMouseMove(20, 20);
    });
    EXPECT_TRUE(WaitMessage());
    other.join();
    EXPECT_EQ(Entries(kSent).size(), 1u);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_MOUSEMOVE));
}

TEST_F(MessageTest, NestedLoopThatTakesQuitPostsItAgainForTheOuterLoop)
{
    HWND w = Popup(0, 0, 10, 10, false);
    int innerResult = 0;
    int innerDispatched = 0;
    SetHandler(w, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == kPosted) {
            // A wait inside an operation: it polls, and waits when nothing is queued.
            for (;;) {
                innerResult = PumpWaitingMessage();
                if (innerResult == PUMP_QUIT)
                    break;
                if (innerResult == PUMP_DISPATCHED)
                    ++innerDispatched;
                else
                    MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
            }
        }
        return std::nullopt;
    });
    PostMessageA(w, kPosted, 0, 0);
    PostMessageA(w, kInner, 0, 0);
    PostQuitMessage(5);
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    DispatchMessageA(&msg);
    EXPECT_EQ(innerResult, PUMP_QUIT);
    EXPECT_EQ(innerDispatched, 1);  // kInner, inside the wait
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, WPARAM(5));
    EXPECT_EQ(PumpWaitingMessage(), PUMP_IDLE);
}

TEST_F(MessageTest, ThreadMessagesReachTheThreadsOwnQueueWithNoWindow)
{
    std::atomic<DWORD> id{0};
    MSG got{};
    std::thread receiver([&] {
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        id = GetCurrentThreadId();
        ASSERT_TRUE(GetMessageA(&got, reinterpret_cast<HWND>(-1), 0, 0));
        EXPECT_EQ(DispatchMessageA(&got), 0);
    });
    while (!id)
        std::this_thread::yield();
    EXPECT_TRUE(PostThreadMessageA(id, kPosted, 12, 34));
    receiver.join();
    EXPECT_EQ(got.hwnd, nullptr);
    EXPECT_EQ(got.message, kPosted);
    EXPECT_EQ(got.wParam, WPARAM(12));
    EXPECT_EQ(got.lParam, LPARAM(34));
    // That thread and its queue are gone now.
    EXPECT_FALSE(PostThreadMessageA(id, kPosted, 0, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_THREAD_ID));
    // The calling thread's own id works as posting to no window does.
    EXPECT_TRUE(PostThreadMessageA(GetCurrentThreadId(), kInner, 0, 0));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, kInner);
    EXPECT_EQ(msg.hwnd, nullptr);
}

}  // namespace
