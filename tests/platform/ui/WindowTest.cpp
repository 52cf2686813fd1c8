#include <cstring>
#include <thread>

#include "UiTestSupport.h"

#include "platform/ui/Cursor.h"

using namespace uitest;

namespace {

class WindowTest : public UiTest {};

const std::vector<UINT> kLifecycle{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY};

std::vector<Logged> Lifecycle()
{
    std::vector<Logged> out;
    std::lock_guard<std::mutex> lock(TheLog().mutex);
    for (const Logged& e : TheLog().entries)
        if (std::find(kLifecycle.begin(), kLifecycle.end(), e.message) != kLifecycle.end())
            out.push_back(e);
    return out;
}

TEST_F(WindowTest, CreationAndDestructionSendTheirMessagesParentsFirstThenChildrenFirst)
{
    HWND parent = Popup(0, 0, 100, 100, false);
    HWND child = Child(parent, 0, 0, 10, 10, false);
    ClearLog();
    EXPECT_TRUE(DestroyWindow(parent));
    auto log = Lifecycle();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].hwnd, parent);
    EXPECT_EQ(log[0].message, UINT(WM_DESTROY));
    EXPECT_EQ(log[1].hwnd, child);
    EXPECT_EQ(log[1].message, UINT(WM_DESTROY));
    EXPECT_EQ(log[2].hwnd, child);
    EXPECT_EQ(log[2].message, UINT(WM_NCDESTROY));
    EXPECT_EQ(log[3].hwnd, parent);
    EXPECT_EQ(log[3].message, UINT(WM_NCDESTROY));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowTest, CreateStructCarriesTheCreationArguments)
{
    static CREATESTRUCTA seen{};
    static std::string title;
    static std::vector<UINT> order;
    order.clear();
    WNDCLASSA cls{};
    cls.lpszClassName = "CreateProbe";
    cls.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_NCCREATE || m == WM_CREATE) {
            order.push_back(m);
            seen = *reinterpret_cast<CREATESTRUCTA*>(l);
            title = seen.lpszName;
        }
        return DefWindowProcA(h, m, w, l);
    };
    ASSERT_NE(RegisterClassA(&cls), 0);
    int marker = 0;
    HWND parent = Popup(0, 0, 200, 200, false);
    HWND w = CreateWindowExA(0, "CreateProbe", "title", WS_CHILD, 5, 6, 70, 80, parent,
                             reinterpret_cast<HMENU>(INT_PTR(33)), nullptr, &marker);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(order, (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
    EXPECT_EQ(seen.lpCreateParams, &marker);
    EXPECT_EQ(seen.hwndParent, parent);
    EXPECT_EQ(seen.x, 5);
    EXPECT_EQ(seen.y, 6);
    EXPECT_EQ(seen.cx, 70);
    EXPECT_EQ(seen.cy, 80);
    EXPECT_EQ(DWORD(seen.style), DWORD(WS_CHILD));
    EXPECT_EQ(title, "title");
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_ID), 33);
    EXPECT_EQ(GetParent(w), parent);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 6);
    EXPECT_EQ(r.right, 75);
    EXPECT_EQ(r.bottom, 86);
}

TEST_F(WindowTest, CreationFailsWhenNcCreateRefusesOrCreateReturnsMinusOne)
{
    WNDCLASSA cls{};
    cls.lpszClassName = "Refuser";
    cls.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_NCCREATE)
            return FALSE;
        return DefWindowProcA(h, m, w, l);
    };
    ASSERT_NE(RegisterClassA(&cls), 0);
    EXPECT_EQ(CreateWindowExA(0, "refuser", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    HWND w = Popup(0, 0, 1, 1, false);
    cls.lpszClassName = "CreateFails";
    cls.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM l) -> LRESULT {
        if (m == WM_CREATE)
            return -1;
        return DefWindowProcA(h, m, wp, l);
    };
    ASSERT_NE(RegisterClassA(&cls), 0);
    EXPECT_EQ(CreateWindowExA(0, "CreateFails", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_TRUE(IsWindow(w));
}

TEST_F(WindowTest, ClassNamesCompareWithoutCaseAndRegisterOnce)
{
    WNDCLASSA cls{};
    cls.lpszClassName = "uitestwindow";
    cls.lpfnWndProc = LoggingProc;
    EXPECT_EQ(RegisterClassA(&cls), 0);
    WNDCLASSA info{};
    EXPECT_TRUE(GetClassInfoA(nullptr, "UITESTWINDOW", &info));
    EXPECT_EQ(info.lpfnWndProc, &LoggingProc);
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    HWND w = Popup(0, 0, 1, 1, false);
    EXPECT_FALSE(UnregisterClassA(kClass, nullptr));  // a window still uses it
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClassA(kClass, nullptr));
}

TEST_F(WindowTest, AChildNeedsAParent)
{
    EXPECT_EQ(CreateWindowExA(0, kClass, "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

// Mouse routing: the point, and which window takes it.
TEST_F(WindowTest, PointerGoesToTheDeepestVisibleEnabledWindow)
{
    HWND screen = Popup(0, 0, 400, 300);
    HWND panel = Child(screen, 100, 100, 200, 100);
    HWND button = Child(panel, 10, 10, 50, 50);
    HWND hidden = Child(panel, 100, 10, 50, 50, false);
    HWND disabled = Child(panel, 150, 10, 40, 40);
    EnableWindow(disabled, FALSE);
    HWND under = Child(panel, 150, 10, 40, 40);  // beneath the disabled one
    SetWindowPos(under, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    struct Case {
        POINT point;
        HWND expected;
    };
    const Case cases[] = {
        {{5, 5}, screen},        {{110, 110}, button}, {{159, 159}, button},  {{160, 160}, panel},
        {{205, 115}, panel},     // over the hidden child
        {{255, 115}, under},     // the disabled one is looked through
        {{399, 299}, screen},    {{400, 300}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowFromPoint(c.point), c.expected) << c.point.x << "," << c.point.y;
    (void)hidden;
}

TEST_F(WindowTest, AWindowAnsweringTransparentLetsThePointerThroughToTheWindowsBeneath)
{
    // Made from the bottom of the z-order up.
    HWND screen = Popup(0, 0, 400, 300);
    HWND beneath = Child(screen, 300, 0, 50, 50);
    HWND over = Child(screen, 300, 0, 50, 50);  // a transparent window with a child of its own
    HWND inner = Child(over, 0, 0, 10, 10);
    HWND box = Child(screen, 10, 10, 50, 50);
    HWND frame = Child(screen, 0, 0, 200, 200);  // over the box
    for (HWND transparent : {frame, over})
        SetHandler(transparent, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_NCHITTEST)
                return LRESULT(HTTRANSPARENT);
            return std::nullopt;
        });
    struct Case {
        POINT point;
        HWND expected;
    };
    const Case cases[] = {
        {{20, 20}, box},       // through the frame to the window beneath it
        {{100, 100}, screen},  // nothing beneath: the parent
        {{305, 5}, inner},     // a transparent window's children still take the pointer
        {{320, 20}, beneath},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowFromPoint(c.point), c.expected) << c.point.x << "," << c.point.y;

    // Input follows the same way.
    Pump();
    ClearLog();
    DesktopInjectMouseMove(20, 20);
    DesktopInjectMouseButton(VK_LBUTTON, TRUE);
    Pump();
    EXPECT_EQ(Messages(box), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN}));
    EXPECT_TRUE(Messages(frame).empty());
    DesktopInjectMouseButton(VK_LBUTTON, FALSE);
    Pump();
}

TEST_F(WindowTest, ADisabledTopLevelWindowTakesThePointerAndDropsIt)
{
    HWND below = Popup(0, 0, 100, 100);
    HWND above = Popup(0, 0, 100, 100);
    EXPECT_EQ(WindowFromPoint(POINT{50, 50}), above);
    EnableWindow(above, FALSE);
    EXPECT_EQ(WindowFromPoint(POINT{50, 50}), nullptr);
    ShowWindow(above, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(POINT{50, 50}), below);
}

TEST_F(WindowTest, ZOrderPutsNewWindowsOnTopAndTopmostAboveAll)
{
    HWND topmost = Popup(0, 0, 100, 100, true, WS_EX_TOPMOST);
    HWND first = Popup(0, 0, 100, 100);
    HWND second = Popup(0, 0, 100, 100);
    EXPECT_EQ(WindowFromPoint(POINT{1, 1}), topmost);
    ShowWindow(topmost, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(POINT{1, 1}), second);
    SetWindowPos(second, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint(POINT{1, 1}), first);
    SetWindowPos(second, first, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);  // just below first
    EXPECT_EQ(WindowFromPoint(POINT{1, 1}), first);
    SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint(POINT{1, 1}), second);
    // A topmost window shown again is still above the others.
    ShowWindow(topmost, SW_SHOWNA);
    EXPECT_EQ(WindowFromPoint(POINT{1, 1}), topmost);
    // Losing the topmost state puts it on top of the others only.
    HWND alsoTopmost = Popup(0, 0, 100, 100, false, WS_EX_TOPMOST);
    ShowWindow(alsoTopmost, SW_SHOWNA);
    SetWindowPos(alsoTopmost, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(alsoTopmost, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint(POINT{1, 1}), alsoTopmost);
    SetWindowPos(alsoTopmost, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint(POINT{1, 1}), topmost);
    ShowWindow(topmost, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(POINT{1, 1}), alsoTopmost);
    // A window placed after a topmost one stays among the others.
    SetWindowPos(second, topmost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint(POINT{1, 1}), second);
}

TEST_F(WindowTest, CoordinatesConvertThroughTheParents)
{
    HWND top = Popup(100, 50, 400, 300);
    HWND child = Child(top, 10, 20, 100, 100);
    HWND grandchild = Child(child, 5, 5, 10, 10);
    POINT p{1, 2};
    ClientToScreen(grandchild, &p);
    EXPECT_EQ(p.x, 116);
    EXPECT_EQ(p.y, 77);
    ScreenToClient(child, &p);
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 7);
    RECT r;
    GetWindowRect(grandchild, &r);
    EXPECT_EQ(r.left, 115);
    EXPECT_EQ(r.top, 75);
    EXPECT_EQ(r.right, 125);
    GetClientRect(child, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 100);
    POINT q[1] = {{0, 0}};
    MapWindowPoints(grandchild, top, q, 1);
    EXPECT_EQ(q[0].x, 15);
    EXPECT_EQ(q[0].y, 25);
    MoveWindow(child, 30, 40, 100, 100, FALSE);
    GetWindowRect(grandchild, &r);
    EXPECT_EQ(r.left, 135);
    EXPECT_EQ(r.top, 95);
}

// Painting

TEST_F(WindowTest, InvalidationIsDeferredAndUnitesIntoTheUpdateRect)
{
    HWND w = Popup(0, 0, 200, 200);
    Pump();
    ClearLog();
    RECT a{10, 10, 20, 20};
    RECT b{50, 60, 70, 80};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    EXPECT_TRUE(Messages(w).empty());  // nothing painted yet
    RECT update;
    EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.top, 10);
    EXPECT_EQ(update.right, 70);
    EXPECT_EQ(update.bottom, 80);
    // Validating one part leaves the other.
    ValidateRect(w, &b);
    GetUpdateRect(w, &update, FALSE);
    EXPECT_EQ(update.right, 20);
    EXPECT_EQ(update.bottom, 20);
    RECT outside{500, 500, 600, 600};
    InvalidateRect(w, &outside, FALSE);  // clipped to the client area: nothing
    GetUpdateRect(w, &update, FALSE);
    EXPECT_EQ(update.right, 20);
    Pump();
    EXPECT_EQ(Messages(w), (std::vector<UINT>{WM_PAINT}));
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
    EXPECT_TRUE(IsRectEmpty(&update));
}

TEST_F(WindowTest, UpdateWindowPaintsAtOnceOnlyWhenSomethingIsInvalid)
{
    HWND w = Popup(0, 0, 100, 100);
    HWND child = Child(w, 0, 0, 10, 10);
    Pump();
    ClearLog();
    UpdateWindow(w);
    EXPECT_TRUE(Messages().empty());
    InvalidateRect(child, nullptr, FALSE);
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    // Synchronous, parent before child, and nothing left for the queue.
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_PAINT, WM_PAINT}));
    auto paints = Entries(WM_PAINT);
    EXPECT_EQ(paints[0].hwnd, w);
    EXPECT_EQ(paints[1].hwnd, child);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(WindowTest, ShowingInvalidatesTheWholeWindowAndPaintsLaterOrThroughUpdateWindow)
{
    HWND w = Popup(0, 0, 300, 200, false);
    HWND child = Child(w, 10, 10, 20, 20);
    ClearLog();
    bool visibleDuringPaint = false;
    SetHandler(w, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_PAINT) {
            visibleDuringPaint = IsWindowVisible(h);
            RECT update, window;
            GetUpdateRect(h, &update, FALSE);
            GetWindowRect(h, &window);
            EXPECT_TRUE(EqualRect(&update, &window));
        }
        return std::nullopt;
    });
    ShowWindow(w, SW_SHOW);
    EXPECT_TRUE(Entries(WM_PAINT).empty());  // showing alone paints nothing yet
    UpdateWindow(w);
    ASSERT_EQ(Entries(WM_PAINT).size(), 2u);
    EXPECT_TRUE(visibleDuringPaint);
    EXPECT_EQ(Entries(WM_PAINT)[1].hwnd, child);
    // The erase that the show asked for was done by the default paint handling.
    EXPECT_FALSE(Entries(WM_ERASEBKGND).empty());
}

TEST_F(WindowTest, HidingAChildInvalidatesWhatItCoveredInTheParent)
{
    HWND w = Popup(0, 0, 300, 200);
    HWND child = Child(w, 10, 20, 30, 40);
    Pump();
    ShowWindow(child, SW_HIDE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.top, 20);
    EXPECT_EQ(update.right, 40);
    EXPECT_EQ(update.bottom, 60);
    EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));
}

TEST_F(WindowTest, HidingATopLevelWindowInvalidatesTheWindowsBeneathOnly)
{
    HWND below = Popup(0, 0, 300, 200);
    HWND above = Popup(100, 100, 50, 50);
    HWND elsewhere = Popup(500, 500, 50, 50);
    Pump();
    ShowWindow(above, SW_HIDE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(below, &update, FALSE));
    EXPECT_EQ(update.left, 100);
    EXPECT_EQ(update.top, 100);
    EXPECT_EQ(update.right, 150);
    EXPECT_EQ(update.bottom, 150);
    EXPECT_FALSE(GetUpdateRect(elsewhere, &update, FALSE));
}

TEST_F(WindowTest, InvalidatingAHiddenWindowDoesNothing)
{
    HWND w = Popup(0, 0, 100, 100, false);
    InvalidateRect(w, nullptr, TRUE);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, MovingWithRedrawExposesWhatWasLeftAndNoRedrawExposesNothing)
{
    HWND parent = Popup(0, 0, 300, 300);
    HWND child = Child(parent, 0, 0, 50, 50);
    Pump();
    MoveWindow(child, 100, 0, 50, 50, FALSE);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(parent, &update, FALSE));
    MoveWindow(child, 120, 0, 50, 50, TRUE);
    ASSERT_TRUE(GetUpdateRect(parent, &update, FALSE));
    EXPECT_EQ(update.left, 100);
    EXPECT_EQ(update.right, 120);
    EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));  // moved, not resized
    SetWindowPos(child, nullptr, 0, 0, 60, 60, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(GetUpdateRect(child, &update, FALSE));
}

TEST_F(WindowTest, SendingAChildToTheBottomShowsTheSiblingsItCovered)
{
    HWND parent = Popup(0, 0, 300, 300);
    HWND lower = Child(parent, 0, 0, 100, 100);
    HWND upper = Child(parent, 50, 50, 100, 100);
    Pump();
    SetWindowPos(upper, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(lower, &update, FALSE));
    EXPECT_EQ(update.left, 50);
    EXPECT_EQ(update.top, 50);
    EXPECT_EQ(update.right, 100);
    EXPECT_EQ(update.bottom, 100);
    EXPECT_EQ(WindowFromPoint(POINT{60, 60}), lower);
}

TEST_F(WindowTest, GetUpdateRectWithEraseSendsThePendingErase)
{
    HWND w = Popup(0, 0, 100, 100);
    Pump();
    ClearLog();
    InvalidateRect(w, nullptr, TRUE);
    RECT update;
    GetUpdateRect(w, &update, FALSE);
    EXPECT_TRUE(Entries(WM_ERASEBKGND).empty());
    GetUpdateRect(w, &update, TRUE);
    EXPECT_EQ(Entries(WM_ERASEBKGND).size(), 1u);
    GetUpdateRect(w, &update, TRUE);
    EXPECT_EQ(Entries(WM_ERASEBKGND).size(), 1u);
}

// Activation, focus, enabling

TEST_F(WindowTest, ShowingActivatesAndFocusesATopLevelWindow)
{
    HWND first = Popup(0, 0, 100, 100);
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), first);
    HWND second = Popup(0, 0, 100, 100, false);
    ClearLog();
    ShowWindow(second, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetFocus(), second);
    auto activations = Entries(WM_ACTIVATE);
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[0].hwnd, first);
    EXPECT_EQ(LOWORD(activations[0].wParam), WA_INACTIVE);
    EXPECT_EQ(activations[1].hwnd, second);
    EXPECT_EQ(LOWORD(activations[1].wParam), WA_ACTIVE);
    auto kill = Entries(WM_KILLFOCUS);
    ASSERT_EQ(kill.size(), 1u);
    EXPECT_EQ(kill[0].hwnd, first);
    HWND third = Popup(0, 0, 100, 100, false);
    ShowWindow(third, SW_SHOWNA);
    EXPECT_EQ(GetActiveWindow(), second);
    // Destroying the active window hands activation on.
    DestroyWindow(second);
    EXPECT_NE(GetActiveWindow(), nullptr);
    EXPECT_NE(GetActiveWindow(), second);
}

TEST_F(WindowTest, DisablingCancelsTheCaptureDropsTheFocusAndSendsEnable)
{
    HWND w = Popup(0, 0, 100, 100);
    HWND button = Child(w, 0, 0, 10, 10);
    SetFocus(button);
    SetCapture(button);
    ClearLog();
    EXPECT_FALSE(EnableWindow(button, FALSE));  // it was enabled
    EXPECT_EQ(Messages(button, {}), (std::vector<UINT>{WM_CANCELMODE, WM_CAPTURECHANGED, WM_KILLFOCUS, WM_ENABLE}));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(button));
    EXPECT_EQ(SetFocus(button), nullptr);  // a disabled window cannot take the focus
    EXPECT_EQ(GetFocus(), nullptr);
    ClearLog();
    EXPECT_TRUE(EnableWindow(button, FALSE));  // already disabled: no messages
    EXPECT_TRUE(Messages(button, {}).empty());
    EXPECT_TRUE(EnableWindow(button, TRUE));
    EXPECT_EQ(Messages(button, {}), (std::vector<UINT>{WM_ENABLE}));
}

TEST_F(WindowTest, SubclassingThroughTheWindowProcedureField)
{
    static WNDPROC previous = nullptr;
    static int seen = 0;
    HWND w = Popup(0, 0, 10, 10, false);
    seen = 0;
    previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_USER)
                ++seen;
            return CallWindowProcA(previous, h, m, wp, lp);
        })));
    EXPECT_EQ(previous, &LoggingProc);
    SendMessageA(w, WM_USER, 0, 0);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(Entries(WM_USER).size(), 1u);  // the old procedure still ran
    SetWindowLongPtrA(w, GWLP_USERDATA, 0x5151);
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), 0x5151);
    EXPECT_EQ(GetWindowLongA(w, GWL_STYLE) & LONG(WS_POPUP), LONG(WS_POPUP));
}

TEST_F(WindowTest, ClassFieldsAreSharedByEveryWindowOfTheClass)
{
    HWND a = Popup(0, 0, 10, 10, false);
    HWND b = Popup(0, 0, 10, 10, false);
    SetClassLongA(a, GCL_STYLE, LONG(CS_DBLCLKS | CS_HREDRAW));
    EXPECT_EQ(GetClassLongA(b, GCL_STYLE), DWORD(CS_DBLCLKS | CS_HREDRAW));
    SetClassLongA(a, GCL_STYLE, LONG(GetClassLongA(a, GCL_STYLE) & ~CS_DBLCLKS));
    EXPECT_EQ(GetClassLongA(b, GCL_STYLE), DWORD(CS_HREDRAW));
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    SetClassLongPtrA(a, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(arrow));
    EXPECT_EQ(GetClassLongPtrA(b, GCLP_HCURSOR), reinterpret_cast<ULONG_PTR>(arrow));
    SetClassLongA(b, GCL_HCURSOR, 0);
    EXPECT_EQ(GetClassLongPtrA(a, GCLP_HCURSOR), 0u);
}

TEST_F(WindowTest, OnlyTheOwningThreadDestroysAWindow)
{
    HWND w = Popup(0, 0, 10, 10, false);
    BOOL result = TRUE;
    std::thread other([&] { result = DestroyWindow(w); });
    other.join();
    EXPECT_FALSE(result);
    EXPECT_TRUE(IsWindow(w));
}

TEST_F(WindowTest, OwnedWindowsGoWithTheirOwner)
{
    HWND owner = Popup(0, 0, 10, 10, false);
    HWND owned = Popup(0, 0, 10, 10, false, 0, owner);
    EXPECT_EQ(GetParent(owned), owner);
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(owned));
}

// Every window GetWindow reaches from 'first' on through GW_HWNDNEXT.
std::vector<HWND> Walk(HWND first)
{
    std::vector<HWND> out;
    for (HWND w = first; w && out.size() < 100; w = GetWindow(w, GW_HWNDNEXT))
        out.push_back(w);
    return out;
}

TEST_F(WindowTest, GetWindowWalksTopLevelsAndChildrenInZOrderTopmostFirst)
{
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), nullptr);
    HWND first = Popup(0, 0, 10, 10, false);
    HWND topmost = Popup(0, 0, 10, 10, false, WS_EX_TOPMOST);
    HWND second = Popup(0, 0, 10, 10, false);
    HWND owned = Popup(0, 0, 10, 10, false, 0, first);  // owned windows are top-level too
    EXPECT_EQ(Walk(GetWindow(GetDesktopWindow(), GW_CHILD)), (std::vector<HWND>{topmost, owned, second, first}));
    SetWindowPos(owned, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(Walk(GetWindow(GetDesktopWindow(), GW_CHILD)), (std::vector<HWND>{topmost, second, first, owned}));

    // Children hang under their parent, not among the top-level windows.
    EXPECT_EQ(GetWindow(first, GW_CHILD), nullptr);
    HWND a = Child(first, 0, 0, 1, 1, false);
    HWND b = Child(first, 0, 0, 1, 1, false);
    HWND grandchild = Child(a, 0, 0, 1, 1, false);
    EXPECT_EQ(Walk(GetWindow(first, GW_CHILD)), (std::vector<HWND>{b, a}));
    EXPECT_EQ(Walk(GetWindow(a, GW_CHILD)), (std::vector<HWND>{grandchild}));

    DestroyWindow(second);
    EXPECT_EQ(Walk(GetWindow(GetDesktopWindow(), GW_CHILD)), (std::vector<HWND>{topmost, first, owned}));
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
}

TEST_F(WindowTest, WindowTextIsTheCreationNameUntilSetAndCopiesTruncatedWithAZero)
{
    HWND w = Popup(0, 0, 10, 10, false);  // named "popup"
    char text[32];
    EXPECT_EQ(GetWindowTextLengthA(w), 5);
    EXPECT_EQ(GetWindowTextA(w, text, sizeof text), 5);
    EXPECT_STREQ(text, "popup");

    ASSERT_TRUE(SetWindowTextA(w, "AsrApiWnd$V3.1.1"));
    EXPECT_EQ(GetWindowTextLengthA(w), 16);
    struct Case {
        int maxCount;
        int copied;
        const char* text;
    };
    const Case cases[] = {
        {17, 16, "AsrApiWnd$V3.1.1"},
        {16, 15, "AsrApiWnd$V3.1."},  // room for the zero first
        {2, 1, "A"},
        {1, 0, ""},
    };
    for (const Case& c : cases) {
        memset(text, 'x', sizeof text);
        EXPECT_EQ(GetWindowTextA(w, text, c.maxCount), c.copied) << c.maxCount;
        EXPECT_STREQ(text, c.text) << c.maxCount;
        if (c.maxCount < int(sizeof text)) {
            EXPECT_EQ(text[c.maxCount], 'x') << c.maxCount;  // nothing past the count
        }
    }
    memset(text, 'x', sizeof text);
    EXPECT_EQ(GetWindowTextA(w, text, 0), 0);
    EXPECT_EQ(text[0], 'x');

    // Windows-1252 bytes as they are; a null text is an empty one.
    ASSERT_TRUE(SetWindowTextA(w, "\xE9t\xE9"));
    EXPECT_EQ(GetWindowTextA(w, text, sizeof text), 3);
    EXPECT_STREQ(text, "\xE9t\xE9");
    ASSERT_TRUE(SetWindowTextA(w, nullptr));
    EXPECT_EQ(GetWindowTextLengthA(w), 0);
    HWND unnamed = CreateWindowExA(0, kClass, nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetWindowTextLengthA(unnamed), 0);

    // Another thread reads the text too; a window that is gone has none.
    int length = -1;
    std::thread other([&] { length = GetWindowTextLengthA(unnamed) + GetWindowTextLengthA(GetDesktopWindow()); });
    other.join();
    EXPECT_EQ(length, 0);
    DestroyWindow(w);
    memset(text, 'x', sizeof text);
    EXPECT_EQ(GetWindowTextA(w, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(SetWindowTextA(w, "late"));
    EXPECT_EQ(GetWindowTextLengthA(w), 0);
}

TEST_F(WindowTest, ScreenMetricsAreTheDesktopSize)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
}

TEST_F(WindowTest, DialogItemsAreDirectChildrenFoundByTheirId)
{
    HWND parent = Popup(0, 0, 100, 100);
    HWND first = Child(parent, 0, 0, 10, 10, true, 7);
    HWND inner = Child(first, 0, 0, 5, 5, true, 8);
    HWND second = Child(parent, 20, 0, 10, 10, true, 9);
    EXPECT_EQ(GetDlgItem(parent, 7), first);
    EXPECT_EQ(GetDlgItem(parent, 9), second);
    EXPECT_EQ(GetDlgItem(parent, 8), nullptr);  // a grandchild is not an item
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CONTROL_ID_NOT_FOUND));
    EXPECT_EQ(GetDlgItem(first, 8), inner);
    EXPECT_EQ(GetDlgCtrlID(second), 9);
    EXPECT_EQ(GetDlgCtrlID(parent), 0);
    DestroyWindow(second);
    EXPECT_EQ(GetDlgItem(parent, 9), nullptr);
}

}  // namespace
