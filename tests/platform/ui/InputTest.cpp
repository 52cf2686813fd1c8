#include "UiTestSupport.h"

#include "platform/ui/Cursor.h"

using namespace uitest;

namespace {

class InputTest : public UiTest {};

POINT PointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

void Click(int x, int y, int button = VK_LBUTTON)
{
    DesktopInjectMouseMove(x, y);
    DesktopInjectMouseButton(button, TRUE);
    DesktopInjectMouseButton(button, FALSE);
}

TEST_F(InputTest, MouseMessagesCarryClientCoordinatesAndButtonFlags)
{
    HWND top = Popup(100, 100, 300, 200);
    HWND child = Child(top, 50, 40, 100, 100);
    Pump();
    ClearLog();
    DesktopInjectMouseMove(160, 150);
    DesktopInjectKey(VK_SHIFT, TRUE);
    DesktopInjectMouseButton(VK_LBUTTON, TRUE);
    DesktopInjectMouseMove(170, 155);
    DesktopInjectMouseButton(VK_LBUTTON, FALSE);
    DesktopInjectMouseButton(VK_RBUTTON, TRUE);
    DesktopInjectMouseButton(VK_RBUTTON, FALSE);
    DesktopInjectKey(VK_SHIFT, FALSE);
    Pump();
    EXPECT_EQ(Messages(child), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP,
                                                  WM_RBUTTONDOWN, WM_RBUTTONUP}));
    auto downs = Entries(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(PointOf(downs[0].lParam).x, 10);
    EXPECT_EQ(PointOf(downs[0].lParam).y, 10);
    EXPECT_EQ(downs[0].wParam, WPARAM(MK_LBUTTON | MK_SHIFT));
    auto moves = Entries(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].wParam, WPARAM(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(PointOf(moves[1].lParam).x, 20);
    auto ups = Entries(WM_LBUTTONUP);
    EXPECT_EQ(ups[0].wParam, WPARAM(MK_SHIFT));  // the state after the release
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 170);
    EXPECT_EQ(p.y, 155);
}

TEST_F(InputTest, ConsecutivePointerMovesMergeIntoTheLast)
{
    HWND w = Popup(0, 0, 300, 300);
    Pump();
    ClearLog();
    for (int i = 0; i < 10; ++i)
        DesktopInjectMouseMove(i, i);
    DesktopInjectMouseButton(VK_LBUTTON, TRUE);
    DesktopInjectMouseMove(50, 50);
    DesktopInjectMouseMove(60, 60);
    Pump();
    EXPECT_EQ(Messages(w), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE}));
    auto moves = Entries(WM_MOUSEMOVE);
    EXPECT_EQ(PointOf(moves[0].lParam).x, 9);
    EXPECT_EQ(PointOf(moves[1].lParam).x, 60);
}

TEST_F(InputTest, DisabledAndHiddenWindowsAreSkippedAndADisabledTopLevelDropsInput)
{
    HWND top = Popup(0, 0, 300, 300);
    HWND disabled = Child(top, 0, 0, 100, 100);
    HWND hidden = Child(top, 100, 0, 100, 100, false);
    EnableWindow(disabled, FALSE);
    Pump();
    ClearLog();
    Click(10, 10);
    Click(110, 10);
    Pump();
    EXPECT_TRUE(Messages(disabled).empty());
    EXPECT_TRUE(Messages(hidden).empty());
    EXPECT_EQ(Entries(WM_LBUTTONDOWN).size(), 2u);
    for (const Logged& e : Entries(WM_LBUTTONDOWN))
        EXPECT_EQ(e.hwnd, top);
    EnableWindow(top, FALSE);
    ClearLog();
    Click(150, 150);
    Pump();
    EXPECT_TRUE(Entries(WM_LBUTTONDOWN).empty());
}

TEST_F(InputTest, TheCaptureHolderGetsTheMouseWhereverThePointerIs)
{
    HWND top = Popup(0, 0, 400, 400);
    HWND button = Child(top, 100, 100, 50, 50);
    HWND other = Popup(300, 300, 100, 100);
    Pump();
    SetCapture(button);
    ClearLog();
    Click(10, 20);
    DesktopInjectMouseMove(350, 350);
    Pump();
    EXPECT_EQ(Messages(button), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE}));
    EXPECT_TRUE(Messages(other).empty());
    auto downs = Entries(WM_LBUTTONDOWN);
    EXPECT_EQ(PointOf(downs[0].lParam).x, -90);  // client coordinates of the holder
    EXPECT_EQ(PointOf(downs[0].lParam).y, -80);
    // The capture holder receives no WM_SETCURSOR.
    EXPECT_TRUE(Entries(WM_SETCURSOR).empty());
}

TEST_F(InputTest, WhereInputGoesIsDecidedWhenItIsRetrieved)
{
    HWND top = Popup(0, 0, 400, 400);
    HWND button = Child(top, 100, 100, 50, 50);
    Pump();
    ClearLog();
    DesktopInjectMouseMove(120, 120);
    DesktopInjectMouseButton(VK_LBUTTON, TRUE);
    // The first move takes the capture on its way in; the press queued before still follows it.
    SetHandler(button, [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_MOUSEMOVE)
            SetCapture(GetParent(h));
        return std::nullopt;
    });
    Pump();
    EXPECT_EQ(Messages(button), (std::vector<UINT>{WM_MOUSEMOVE}));
    EXPECT_EQ(Messages(top), (std::vector<UINT>{WM_LBUTTONDOWN}));
}

TEST_F(InputTest, TheCaptureLoserHearsOfItBeforeSetCaptureReturns)
{
    HWND top = Popup(0, 0, 400, 400);
    HWND first = Child(top, 0, 0, 50, 50);
    HWND second = Child(top, 100, 0, 50, 50);
    std::vector<std::string> events;
    SetHandler(first, [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_CAPTURECHANGED) {
            events.push_back("first lost");
            EXPECT_EQ(reinterpret_cast<HWND>(l), second);
            EXPECT_EQ(GetCapture(), second);  // already moved when the loser hears of it
        }
        return std::nullopt;
    });
    SetHandler(second, [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_CAPTURECHANGED) {
            events.push_back("second lost");
            EXPECT_EQ(l, 0);
        }
        return std::nullopt;
    });
    EXPECT_EQ(SetCapture(first), nullptr);
    events.push_back("first took");
    EXPECT_EQ(SetCapture(second), first);
    events.push_back("second took");
    EXPECT_EQ(SetCapture(second), second);  // again: nobody loses anything
    ReleaseCapture();
    events.push_back("released");
    EXPECT_EQ(events,
              (std::vector<std::string>{"first took", "first lost", "second took", "second lost", "released"}));
    EXPECT_EQ(GetCapture(), nullptr);
    // Destroying the holder releases the capture, and it hears of it first.
    SetHandler(first, nullptr);
    SetHandler(second, nullptr);
    SetCapture(first);
    ClearLog();
    DestroyWindow(first);
    EXPECT_EQ(Messages(first, {}).front(), UINT(WM_CAPTURECHANGED));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, WmSetCursorPrecedesMouseMessagesAndTheDefaultSetsTheClassCursor)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    WNDCLASSA cls{};
    cls.lpszClassName = "WithCursor";
    cls.lpfnWndProc = LoggingProc;
    cls.hCursor = arrow;
    RegisterClassA(&cls);
    HWND top = CreateWindowExA(0, "WithCursor", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                               nullptr, nullptr);
    HWND plain = Popup(200, 0, 100, 100);
    Pump();
    SetCursor(nullptr);
    ClearLog();
    DesktopInjectMouseMove(250, 50);
    Pump();
    EXPECT_EQ(Messages(plain, {}), (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE}));
    auto setCursor = Entries(WM_SETCURSOR);
    EXPECT_EQ(LOWORD(setCursor[0].lParam), WORD(HTCLIENT));
    EXPECT_EQ(HIWORD(setCursor[0].lParam), WORD(WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), nullptr);  // no class cursor: unchanged
    DesktopInjectMouseMove(50, 50);
    Pump();
    EXPECT_EQ(GetCursor(), arrow);
    (void)top;
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskForThem)
{
    WNDCLASSA cls{};
    cls.lpszClassName = "Doubles";
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = LoggingProc;
    RegisterClassA(&cls);
    HWND doubles =
        CreateWindowExA(0, "Doubles", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND plain = Popup(200, 0, 100, 100);
    Pump();
    struct Case {
        HWND window;
        int x2;           // second click's x, first at x 10 (plain: 210)
        DWORD gap;        // ms between the clicks
        UINT secondDown;  // the message the second press makes
    };
    const Case cases[] = {
        {doubles, 10, 100, WM_LBUTTONDBLCLK}, {doubles, 12, 500, WM_LBUTTONDBLCLK},
        {doubles, 13, 100, WM_LBUTTONDOWN},   {doubles, 10, 501, WM_LBUTTONDOWN},
        {plain, 210, 100, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        const int x1 = c.window == plain ? 210 : 10;
        HeadlessAdvanceClock(2000);  // far from any earlier click
        Click(x1, 10);
        Pump();
        HeadlessAdvanceClock(c.gap);
        ClearLog();
        Click(c.x2, 10);
        Pump();
        auto got = Messages(c.window);
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got[got.size() - 2], c.secondDown) << c.x2 << " " << c.gap;
    }
}

TEST_F(InputTest, KeysGoToTheFocusWindowElseToTheActiveWindow)
{
    HWND top = Popup(0, 0, 100, 100);
    HWND field = Child(top, 0, 0, 10, 10);
    Pump();
    SetFocus(field);
    ClearLog();
    DesktopInjectKey(VK_SPACE, TRUE);
    DesktopInjectChar(' ');
    DesktopInjectKey(VK_SPACE, FALSE);
    Pump();
    EXPECT_EQ(Messages(field), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    auto down = Entries(WM_KEYDOWN)[0];
    EXPECT_EQ(down.wParam, WPARAM(VK_SPACE));
    EXPECT_EQ(DWORD(down.lParam), 0x00390001u);  // repeat 1, scan code 0x39
    EXPECT_EQ(DWORD(Entries(WM_KEYUP)[0].lParam), 0xC0390001u);
    SetFocus(nullptr);
    ClearLog();
    DesktopInjectKey(VK_ESCAPE, TRUE);
    DesktopInjectKey(VK_ESCAPE, TRUE);  // held: a repeat
    Pump();
    auto downs = Entries(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].hwnd, top);
    EXPECT_EQ(DWORD(downs[0].lParam) & (1u << 30), 0u);
    EXPECT_NE(DWORD(downs[1].lParam) & (1u << 30), 0u);
}

TEST_F(InputTest, AltMakesSystemKeys)
{
    HWND top = Popup(0, 0, 100, 100);
    Pump();
    ClearLog();
    DesktopInjectKey(VK_LMENU, TRUE);
    DesktopInjectKey('X', TRUE);
    DesktopInjectKey('X', FALSE);
    DesktopInjectKey(VK_LMENU, FALSE);
    DesktopInjectKey('X', TRUE);
    Pump();
    EXPECT_EQ(Messages(top), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYUP, WM_KEYDOWN}));
    EXPECT_EQ(Entries(WM_SYSKEYDOWN)[0].wParam, WPARAM(VK_MENU));  // the common key, not the left one
}

TEST_F(InputTest, AsyncKeyStateSeesInputThatWaitsUndispatched)
{
    HWND top = Popup(0, 0, 100, 100);
    Pump();
    // A thread that blocks without a message loop, as the mascot's waits do.
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
    DesktopInjectKey(VK_ESCAPE, TRUE);
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), SHORT(0x8001));  // down, and pressed since the last call
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), SHORT(0x8000));  // reading cleared the press
    DesktopInjectKey(VK_ESCAPE, FALSE);
    DesktopInjectKey(VK_SPACE, TRUE);
    DesktopInjectKey(VK_SPACE, FALSE);
    EXPECT_EQ(GetAsyncKeyState(VK_SPACE), 1);  // pressed and already released
    EXPECT_EQ(GetAsyncKeyState(VK_SPACE), 0);
    DesktopInjectMouseMove(5, 5);
    DesktopInjectMouseButton(VK_LBUTTON, TRUE);
    EXPECT_NE(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
    DesktopInjectKey(VK_RSHIFT, TRUE);
    EXPECT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_NE(GetAsyncKeyState(VK_RSHIFT) & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_LSHIFT) & 0x8000, 0);
    // Nothing was dispatched: all of it still waits in the queue.
    ClearLog();
    auto got = Kinds(Pump());
    EXPECT_EQ(got, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYDOWN, WM_KEYUP, WM_MOUSEMOVE,
                                      WM_LBUTTONDOWN, WM_KEYDOWN}));
    (void)top;
}

TEST_F(InputTest, PeekingWithoutRemovingLeavesInputInPlace)
{
    HWND top = Popup(0, 0, 100, 100);
    Pump();
    DesktopInjectMouseMove(10, 10);
    DesktopInjectMouseButton(VK_LBUTTON, TRUE);
    DesktopInjectMouseButton(VK_LBUTTON, FALSE);
    MSG msg;
    // A loop that only looks for a release, as the panorama scroll does.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT(WM_LBUTTONUP));
    EXPECT_EQ(msg.hwnd, top);
    EXPECT_EQ(Kinds(Pump()), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

}  // namespace
