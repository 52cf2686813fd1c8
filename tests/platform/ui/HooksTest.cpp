#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "platform/ui/Desktop.h"
#include "platform/ui/Hooks.h"
#include "platform/ui/User.h"

namespace {

struct WaitRecord {
    std::atomic<int> waits{0};
    std::atomic<int> wakes{0};
    std::atomic<bool> woken{false};
};
WaitRecord g_wait;

DWORD g_lastWait = 12345;
void RecordWait(void*, DWORD milliseconds)
{
    g_lastWait = milliseconds;
    ++g_wait.waits;
    if (milliseconds == 0)
        return;  // a poll: one turn that does not block
    // Stands for the other loop: it runs until woken.
    while (!g_wait.woken.exchange(false))
        std::this_thread::yield();
}

void RecordWake(void*)
{
    ++g_wait.wakes;
    g_wait.woken = true;
}

std::vector<HWND> g_changed;
void RecordChange(HWND window)
{
    g_changed.push_back(window);
}

int g_boxOwnerEnabled = -1;
int AnswerBox(HWND owner, LPCSTR, LPCSTR, UINT)
{
    g_boxOwnerEnabled = owner ? IsWindowEnabled(owner) : -1;
    return IDRETRY;
}

LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow(HWND parent = nullptr)
{
    WNDCLASSA info{};
    if (!GetClassInfoA(nullptr, "HooksTest", &info)) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Plain;
        wc.lpszClassName = "HooksTest";
        RegisterClassA(&wc);
    }
    return CreateWindowExA(0, "HooksTest", "w", parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                           parent, nullptr, nullptr, nullptr);
}

class Hooks : public ::testing::Test {
protected:
    void SetUp() override { HeadlessReset(); }
    void TearDown() override
    {
        SetMessageWaitHook(nullptr);
        SetWindowChangeHook(nullptr);
        SetMessageBoxHook(nullptr);
        HeadlessReset();
    }
};

}  // namespace

TEST_F(Hooks, WaitingThreadRunsTheOtherLoopUntilAPostWakesIt)
{
    const MESSAGEWAITHOOK hook{RecordWait, RecordWake, nullptr};
    SetMessageWaitHook(&hook);
    g_wait.waits = 0;
    g_wait.wakes = 0;
    g_wait.woken = false;
    const DWORD self = GetCurrentThreadId();
    std::thread poster([self] {
        // Once the main thread waits in the hook.
        while (g_wait.waits == 0)
            std::this_thread::yield();
        PostThreadMessageA(self, WM_USER + 5, 0, 0);
    });
    MSG message;
    ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
    poster.join();
    EXPECT_EQ(message.message, UINT(WM_USER + 5));
    EXPECT_GE(g_wait.waits.load(), 1);
    EXPECT_GE(g_wait.wakes.load(), 1);

    // Without the hook the thread waits as before.
    SetMessageWaitHook(nullptr);
    const int waits = g_wait.waits;
    PostThreadMessageA(self, WM_USER + 6, 0, 0);
    ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
    EXPECT_EQ(g_wait.waits.load(), waits);
}

TEST_F(Hooks, PollGivesTheOtherLoopOneTurn)
{
    const MESSAGEWAITHOOK hook{RecordWait, RecordWake, nullptr};
    SetMessageWaitHook(&hook);
    g_wait.waits = 0;
    g_lastWait = 12345;
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), DWORD(WAIT_TIMEOUT));
    EXPECT_EQ(g_wait.waits.load(), 1);
    EXPECT_EQ(g_lastWait, 0u);
    // With a message waiting the poll answers at once.
    PostMessageA(nullptr, WM_USER, 0, 0);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(g_wait.waits.load(), 1);
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
}

TEST_F(Hooks, ChangesOfAWindowAreTold)
{
    HWND top = MakeWindow();
    HWND child = MakeWindow(top);
    SetWindowChangeHook(RecordChange);
    struct Step {
        std::function<void()> change;
        std::vector<HWND> told;
    } steps[] = {
        {[&] { SetWindowTextA(child, "text"); }, {child}},
        {[&] { ShowWindow(child, SW_HIDE); }, {child}},
        {[&] { EnableWindow(child, FALSE); }, {child}},
        {[&] { MoveWindow(child, 1, 2, 3, 4, TRUE); }, {child}},
        {[&] { SetWindowLongA(child, GWL_STYLE, GetWindowLongA(child, GWL_STYLE) | WS_BORDER); }, {child}},
        {[&] { SetWindowLongA(child, GWLP_USERDATA, 5); }, {}},  // not something that shows
        {[&] { SetFocus(top); }, {}},  // it has the focus already
    };
    for (auto& step : steps) {
        g_changed.clear();
        step.change();
        EXPECT_EQ(std::set<HWND>(g_changed.begin(), g_changed.end()), std::set<HWND>(step.told.begin(), step.told.end()));
    }
    g_changed.clear();
    ShowWindow(child, SW_SHOW);
    EnableWindow(child, TRUE);
    g_changed.clear();
    SetFocus(child);  // the window losing the focus is told too
    EXPECT_EQ(std::set<HWND>(g_changed.begin(), g_changed.end()), (std::set<HWND>{top, child}));
    DestroyWindow(top);
}

TEST_F(Hooks, MessageBoxesGoToTheHookWithTheOwnerDisabled)
{
    HWND owner = MakeWindow();
    SetMessageBoxHook(AnswerBox);
    EXPECT_EQ(MessageBoxA(owner, "text", "caption", MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(g_boxOwnerEnabled, FALSE);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(HeadlessMessageBoxes().empty());  // the layer's own boxes are not used
    DestroyWindow(owner);
}

TEST_F(Hooks, ExternalScreenGivesTheDesktopItsSize)
{
    DesktopUseExternalScreen(1920, 1080);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXHTHUMB), 16);
    DesktopUseExternalScreen(1024, 768);
}
