#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/mfc/File.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "platform/ui/Desktop.h"

namespace {

std::vector<std::string> g_log;
std::map<HWND, std::string> g_labels;

std::string Who(CWnd* window)
{
    if (!window)
        return "null";
    auto found = g_labels.find(window->m_hWnd);
    return found == g_labels.end() ? "?" : found->second;
}

std::string Point(CPoint p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// Overrides every handler and writes what it was given; the results are its own, so the
// test sees them come back through the window procedure.
class CRecorder : public CWnd {
public:
    explicit CRecorder(std::string label) : m_label(std::move(label)) {}

    BOOL Make(HWND parent = nullptr, DWORD style = WS_POPUP | WS_VISIBLE)
    {
        const BOOL made = CreateEx(0, AfxRegisterWndClass(0), m_label.c_str(), style, 0, 0, 100, 100, parent,
                                   nullptr);
        if (made)
            g_labels[m_hWnd] = m_label;
        return made;
    }
    void Log(const std::string& text) { g_log.push_back(m_label + "." + text); }

    int OnCreate(LPCREATESTRUCT cs) override
    {
        Log(std::string("OnCreate ") + cs->lpszName + " " + std::to_string(cs->cx) + "x" + std::to_string(cs->cy));
        return m_createResult;
    }
    void OnDestroy() override { Log("OnDestroy"); }
    void PostNcDestroy() override
    {
        Log(std::string("PostNcDestroy ") + (m_hWnd ? "attached" : "detached"));
        if (m_deleteAtEnd)
            delete this;
    }
    void OnPaint() override
    {
        Log("OnPaint");
        Default();
    }
    BOOL OnEraseBkgnd(CDC* dc) override
    {
        Log(std::string("OnEraseBkgnd ") + (dc ? "dc" : "null"));
        return TRUE;
    }
    void OnTimer(UINT_PTR id) override { Log("OnTimer " + std::to_string(id)); }
    void OnMouseMove(UINT flags, CPoint p) override { Log("OnMouseMove " + std::to_string(flags) + " " + Point(p)); }
    void OnLButtonDown(UINT flags, CPoint p) override
    {
        Log("OnLButtonDown " + std::to_string(flags) + " " + Point(p));
    }
    void OnLButtonUp(UINT flags, CPoint p) override { Log("OnLButtonUp " + std::to_string(flags) + " " + Point(p)); }
    void OnLButtonDblClk(UINT flags, CPoint p) override
    {
        Log("OnLButtonDblClk " + std::to_string(flags) + " " + Point(p));
    }
    void OnRButtonDown(UINT flags, CPoint p) override
    {
        Log("OnRButtonDown " + std::to_string(flags) + " " + Point(p));
    }
    void OnRButtonUp(UINT flags, CPoint p) override { Log("OnRButtonUp " + std::to_string(flags) + " " + Point(p)); }
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override
    {
        Log("OnSetCursor " + Who(window) + " " + std::to_string(hitTest) + " " + std::to_string(message));
        return TRUE;
    }
    void OnChar(UINT c, UINT repeat, UINT flags) override
    {
        Log("OnChar " + std::to_string(c) + " " + std::to_string(repeat) + " " + std::to_string(flags));
    }
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override
    {
        Log("OnKeyDown " + std::to_string(key) + " " + std::to_string(repeat) + " " + std::to_string(flags));
    }
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override
    {
        Log("OnKeyUp " + std::to_string(key) + " " + std::to_string(repeat) + " " + std::to_string(flags));
    }
    void OnCaptureChanged(CWnd* window) override { Log("OnCaptureChanged " + Who(window)); }
    void OnActivate(UINT state, CWnd* other, BOOL minimized) override
    {
        Log("OnActivate " + std::to_string(state) + " " + Who(other) + " " + std::to_string(minimized));
    }
    void OnSetFocus(CWnd* old) override { Log("OnSetFocus " + Who(old)); }
    void OnKillFocus(CWnd* next) override { Log("OnKillFocus " + Who(next)); }
    void OnClose() override { Log("OnClose"); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        Log("OnCommand " + std::to_string(wParam) + " " + std::to_string(lParam));
        return wParam == 1;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_USER + 5) {
            Log("WindowProc " + std::to_string(wParam));
            return 55;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

    int m_createResult = 0;
    bool m_deleteAtEnd = false;

private:
    std::string m_label;
};

class WndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessReset();
        g_log.clear();
        g_labels.clear();
    }
    void TearDown() override
    {
        CWnd::DeleteTempMap();
        HeadlessReset();
    }
    static void Pump()
    {
        while (PumpWaitingMessage() == PUMP_DISPATCHED) {
        }
    }
};

TEST_F(WndTest, EachMessageReachesItsHandlerWithItsArguments)
{
    CRecorder self("self");
    CRecorder other("other");
    ASSERT_TRUE(self.Make(nullptr, WS_POPUP));
    ASSERT_TRUE(other.Make(nullptr, WS_POPUP));
    const WPARAM selfW = reinterpret_cast<WPARAM>(self.m_hWnd);
    const LPARAM otherL = reinterpret_cast<LPARAM>(other.m_hWnd);
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* logged;
        LRESULT result;
    };
    const Case cases[] = {
        {WM_TIMER, 7, 0, "self.OnTimer 7", 0},
        {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 20), "self.OnMouseMove 1 10,20", 0},
        {WM_MOUSEMOVE, 0, MAKELPARAM(-5, -6), "self.OnMouseMove 0 -5,-6", 0},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 2), "self.OnLButtonDown 1 1,2", 0},
        {WM_LBUTTONUP, 0, MAKELPARAM(3, 4), "self.OnLButtonUp 0 3,4", 0},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 6), "self.OnLButtonDblClk 1 5,6", 0},
        {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(7, 8), "self.OnRButtonDown 2 7,8", 0},
        {WM_RBUTTONUP, 0, MAKELPARAM(9, 10), "self.OnRButtonUp 0 9,10", 0},
        {WM_SETCURSOR, selfW, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), "self.OnSetCursor self 1 512", TRUE},
        {WM_CHAR, 'a', MAKELPARAM(1, 0x1E), "self.OnChar 97 1 30", 0},
        {WM_KEYDOWN, VK_LEFT, MAKELPARAM(2, 0x14B), "self.OnKeyDown 37 2 331", 0},
        {WM_KEYUP, VK_RETURN, MAKELPARAM(1, 0xC01C), "self.OnKeyUp 13 1 49180", 0},
        {WM_CAPTURECHANGED, 0, otherL, "self.OnCaptureChanged other", 0},
        {WM_CAPTURECHANGED, 0, 0, "self.OnCaptureChanged null", 0},
        {WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 0), otherL, "self.OnActivate 2 other 0", 0},
        {WM_SETFOCUS, WPARAM(otherL), 0, "self.OnSetFocus other", 0},
        {WM_KILLFOCUS, 0, 0, "self.OnKillFocus null", 0},
        {WM_CLOSE, 0, 0, "self.OnClose", 0},
        {WM_ERASEBKGND, 0, 0, "self.OnEraseBkgnd null", TRUE},
        {WM_COMMAND, 1, 99, "self.OnCommand 1 99", 1},  // handled
        {WM_COMMAND, 2, 98, "self.OnCommand 2 98", 0},  // left to the default handling
        {WM_USER + 5, 11, 0, "self.WindowProc 11", 55},
    };
    for (const Case& c : cases) {
        g_log.clear();
        EXPECT_EQ(::SendMessageA(self.m_hWnd, c.message, c.wParam, c.lParam), c.result) << c.logged;
        EXPECT_EQ(g_log, std::vector<std::string>{c.logged});
    }
    EXPECT_TRUE(::IsWindow(self.m_hWnd));  // the recorder's OnClose left the window alone
}

TEST_F(WndTest, RealInputAndTimersArriveThroughTheQueue)
{
    CRecorder self("self");
    ASSERT_TRUE(self.CreateEx(0, AfxRegisterWndClass(0), "self", WS_POPUP | WS_VISIBLE, 100, 50, 200, 200, nullptr,
                              nullptr));
    g_labels[self.m_hWnd] = "self";
    Pump();
    g_log.clear();
    self.SetTimer(4, 100);
    DesktopInjectMouseMove(110, 70);
    DesktopInjectMouseButton(VK_LBUTTON, TRUE);
    DesktopInjectMouseButton(VK_LBUTTON, FALSE);
    HeadlessAdvanceClock(100);
    Pump();
    const std::vector<std::string> expected = {
        "self.OnSetCursor self 1 512", "self.OnMouseMove 0 10,20",   "self.OnSetCursor self 1 513",
        "self.OnLButtonDown 1 10,20",  "self.OnSetCursor self 1 514", "self.OnLButtonUp 0 10,20",
        "self.OnTimer 4",
    };
    EXPECT_EQ(g_log, expected);
    EXPECT_TRUE(self.KillTimer(4));
}

TEST_F(WndTest, BaseHandlersDoTheDefaultHandling)
{
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, nullptr, "plain", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    const HWND hwnd = plain.m_hWnd;
    // The class library's own class: double clicks and the arrow cursor.
    EXPECT_TRUE(GetClassLongA(hwnd, GCL_STYLE) & CS_DBLCLKS);
    SetCursor(nullptr);
    EXPECT_TRUE(plain.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    // Painting validates; an unhandled message answers as the default procedure does.
    RECT update;
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    plain.SendMessage(WM_PAINT);
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
    EXPECT_EQ(plain.SendMessage(WM_NCHITTEST), HTCLIENT);
    EXPECT_EQ(plain.SendMessage(WM_COMMAND, 1, 0), 0);
    // Closing destroys the window and leaves the object without one.
    plain.SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(plain.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

// A procedure of our own that a CWnd subclasses: it writes what reaches it.
LRESULT CALLBACK FormerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_USER || message == WM_LBUTTONUP)
        g_log.push_back("former " + std::to_string(message) + " " + std::to_string(lParam));
    if (message == WM_USER + 1)
        return 77;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class CForwarder : public CWnd {
public:
    // Default takes the message being handled, whatever the base handler is given.
    void OnLButtonUp(UINT, CPoint) override
    {
        g_log.push_back("handler");
        CWnd::OnLButtonUp(0, CPoint(0, 0));
    }
};

TEST_F(WndTest, DefaultAndUnhandledMessagesReachTheFormerProcedureOfASubclassedWindow)
{
    WNDCLASSA cls{};
    cls.lpfnWndProc = FormerProc;
    cls.lpszClassName = "FormerClass";
    ASSERT_TRUE(RegisterClassA(&cls));
    const HWND hwnd = CreateWindowExA(0, "FormerClass", "raw", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                      nullptr);
    CForwarder forwarder;
    ASSERT_TRUE(forwarder.SubclassWindow(hwnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &forwarder);
    ::SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
    EXPECT_EQ(forwarder.SendMessage(WM_USER + 1, 0, 5), 77);
    EXPECT_EQ(g_log, (std::vector<std::string>{"handler", "former 514 262147", "former 1025 5"}));
    g_log.clear();
    EXPECT_EQ(forwarder.UnsubclassWindow(), hwnd);
    ::SendMessageA(hwnd, WM_LBUTTONUP, 0, 1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"former 514 1"}));
    EXPECT_TRUE(::IsWindow(hwnd));
    DestroyWindow(hwnd);
}

TEST_F(WndTest, AClassWithItsOwnProcedureIsSubclassedOnceCreated)
{
    WNDCLASSA cls{};
    cls.lpfnWndProc = FormerProc;
    cls.lpszClassName = "ForeignClass";
    ASSERT_TRUE(RegisterClassA(&cls));
    CRecorder recorder("foreign");
    ASSERT_TRUE(recorder.CreateEx(0, "ForeignClass", "foreign", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    g_labels[recorder.m_hWnd] = "foreign";
    EXPECT_EQ(g_log, std::vector<std::string>{});  // WM_CREATE went to the class procedure only
    recorder.SendMessage(WM_TIMER, 3);
    EXPECT_EQ(recorder.SendMessage(WM_USER + 1), 77);
    EXPECT_EQ(g_log, (std::vector<std::string>{"foreign.OnTimer 3", "former 1025 0"}));
}

TEST_F(WndTest, HandleMapGivesOwnersAndTemporaryWrappers)
{
    CRecorder parent("parent");
    ASSERT_TRUE(parent.Make());
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_VISIBLE, CRect(1, 2, 11, 12), &parent, 42));
    EXPECT_TRUE(child.GetStyle() & WS_CHILD);
    EXPECT_EQ(child.GetDlgCtrlID(), 42);
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(parent.GetDlgItem(42), &child);
    EXPECT_EQ(parent.GetDlgItem(43), nullptr);
    EXPECT_EQ(CWnd::FromHandle(child.m_hWnd), &child);
    EXPECT_EQ(CWnd::FromHandlePermanent(parent.m_hWnd), &parent);

    const HWND raw = CreateWindowExA(0, AfxRegisterWndClass(0), "raw", WS_CHILD, 0, 0, 5, 5, parent.m_hWnd,
                                     reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    CWnd* wrapper = CWnd::FromHandle(raw);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->m_hWnd, raw);
    EXPECT_EQ(CWnd::FromHandle(raw), wrapper);  // one wrapper per window and thread
    EXPECT_EQ(parent.GetDlgItem(7), wrapper);
    EXPECT_EQ(wrapper->GetParent(), &parent);
    EXPECT_TRUE(wrapper->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    EXPECT_EQ(CWnd::FromHandle(reinterpret_cast<HWND>(0x7777)), nullptr);
    // A wrapper going away leaves the window alone.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(::IsWindow(raw));

    CWnd other;
    EXPECT_FALSE(other.Attach(child.m_hWnd));  // owned already
    EXPECT_TRUE(other.Attach(raw));
    EXPECT_FALSE(other.Attach(raw));
    EXPECT_EQ(CWnd::FromHandle(raw), &other);
    EXPECT_EQ(other.Detach(), raw);
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    EXPECT_TRUE(::IsWindow(raw));
}

TEST_F(WndTest, DestroyOrderEndsWithPostNcDestroyOnADetachedObject)
{
    CRecorder parent("parent");
    CRecorder child("child");
    ASSERT_TRUE(parent.Make(nullptr, WS_POPUP));  // hidden: never active, so no deactivation
    ASSERT_TRUE(child.Make(parent.m_hWnd, WS_CHILD | WS_VISIBLE));
    const HWND parentHandle = parent.m_hWnd;
    g_log.clear();
    EXPECT_TRUE(parent.DestroyWindow());
    const std::vector<std::string> expected = {"parent.OnDestroy", "child.OnDestroy", "child.PostNcDestroy detached",
                                               "parent.PostNcDestroy detached"};
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(parent.m_hWnd, nullptr);
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(parentHandle), nullptr);
    // Again, on either: nothing more happens.
    g_log.clear();
    EXPECT_FALSE(parent.DestroyWindow());
    EXPECT_FALSE(child.DestroyWindow());
    EXPECT_TRUE(g_log.empty());
}

TEST_F(WndTest, DestroyWindowOfAWrapperOrAForgottenWindowLeavesNoHandleBehind)
{
    const HWND raw = CreateWindowExA(0, AfxRegisterWndClass(0), "raw", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr,
                                     nullptr, nullptr);
    CWnd* wrapper = CWnd::FromHandle(raw);
    EXPECT_TRUE(wrapper->DestroyWindow());
    EXPECT_FALSE(::IsWindow(raw));
    EXPECT_EQ(wrapper->m_hWnd, nullptr);

    CRecorder recorder("gone");
    ASSERT_TRUE(recorder.Make());
    const HWND handle = recorder.m_hWnd;
    HeadlessReset();  // the window system forgets it without a message
    EXPECT_FALSE(recorder.DestroyWindow());
    EXPECT_EQ(recorder.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(handle), nullptr);
    // Classes are registered again after the window system forgot them.
    EXPECT_TRUE(recorder.Make());
}

TEST_F(WndTest, CreationReportsTheCreateStructAndAFailedOnCreateEndsIt)
{
    CRecorder made("made");
    ASSERT_TRUE(made.Make());
    EXPECT_EQ(g_log.front(), "made.OnCreate made 100x100");

    g_log.clear();
    CRecorder refused("refused");
    refused.m_createResult = -1;
    EXPECT_FALSE(refused.Make());
    EXPECT_EQ(refused.m_hWnd, nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"refused.OnCreate refused 100x100", "refused.OnDestroy",
                                               "refused.PostNcDestroy detached"}));

    // No window without a class: PostNcDestroy still tells the object, once.
    g_log.clear();
    CRecorder classless("classless");
    EXPECT_FALSE(classless.CreateEx(0, "NoSuchClass", "x", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
    EXPECT_EQ(g_log, (std::vector<std::string>{"classless.PostNcDestroy detached"}));
    // An object that has a window makes no second one.
    EXPECT_FALSE(made.Make());
}

TEST_F(WndTest, RegisteredClassNamesFollowTheirFields)
{
    const LPCTSTR plain = AfxRegisterWndClass(0);
    EXPECT_EQ(AfxRegisterWndClass(0), plain);
    const LPCTSTR doubleClicks = AfxRegisterWndClass(CS_DBLCLKS);
    EXPECT_STRNE(plain, doubleClicks);
    WNDCLASSA info;
    ASSERT_TRUE(GetClassInfoA(nullptr, doubleClicks, &info));
    EXPECT_EQ(info.style, UINT(CS_DBLCLKS));
    EXPECT_EQ(info.lpfnWndProc, &AfxWndProc);
    EXPECT_EQ(info.hCursor, nullptr);
}

// Deletes itself from inside a handler, as the navigator deletes a screen from inside its
// own OnCommand; ASan reports any later touch of the object.
class CSelfDeleting : public CWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        g_log.push_back("deleted in OnCommand");
        delete this;
        return wParam == 1;
    }
    void OnLButtonUp(UINT, CPoint) override
    {
        g_log.push_back("destroyed in OnLButtonUp");
        DestroyWindow();
    }
    void PostNcDestroy() override
    {
        g_log.push_back("PostNcDestroy");
        if (m_deleteAtEnd)
            delete this;
    }
    bool m_deleteAtEnd = false;
};

TEST_F(WndTest, AHandlerMayDeleteItsOwnObject)
{
    struct Case {
        WPARAM command;  // 1: handled (answers 1), else left to the default handling
        LRESULT result;
    };
    for (const Case c : {Case{1, 1}, Case{2, 0}}) {
        g_log.clear();
        auto* wnd = new CSelfDeleting;
        ASSERT_TRUE(wnd->CreateEx(0, AfxRegisterWndClass(0), "self", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        const HWND hwnd = wnd->m_hWnd;
        EXPECT_EQ(::SendMessageA(hwnd, WM_COMMAND, c.command, 0), c.result);
        // Deleting the object destroyed its window; CWnd's PostNcDestroy ran, not the class's.
        EXPECT_EQ(g_log, std::vector<std::string>{"deleted in OnCommand"});
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    }
    // Destroyed from a handler of a posted message, deleted in PostNcDestroy.
    g_log.clear();
    auto* wnd = new CSelfDeleting;
    wnd->m_deleteAtEnd = true;
    ASSERT_TRUE(wnd->CreateEx(0, AfxRegisterWndClass(0), "self", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    const HWND hwnd = wnd->m_hWnd;
    wnd->PostMessage(WM_LBUTTONUP);
    Pump();
    EXPECT_EQ(g_log, (std::vector<std::string>{"destroyed in OnLButtonUp", "PostNcDestroy"}));
    EXPECT_FALSE(::IsWindow(hwnd));
}

// A screen owns its button; the button's click commands the screen, which deletes itself
// while the button's handler is still running.
class CScreenLike : public CWnd {
public:
    class CButtonLike : public CWnd {
    public:
        void OnLButtonUp(UINT, CPoint) override
        {
            GetParent()->SendMessage(WM_COMMAND, 5, 0);
            g_log.push_back("button handler returns");
        }
    };
    BOOL OnCommand(WPARAM, LPARAM) override
    {
        g_log.push_back("screen deleted");
        delete this;
        return TRUE;
    }
    CButtonLike m_button;
};

TEST_F(WndTest, AScreenDeletedFromItsButtonsCommandLeavesTheButtonHandlerSafe)
{
    auto* screen = new CScreenLike;
    ASSERT_TRUE(screen->CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                 nullptr));
    ASSERT_TRUE(screen->m_button.Create(nullptr, "button", WS_VISIBLE, CRect(10, 10, 30, 30), screen, 1));
    const HWND button = screen->m_button.m_hWnd;
    Pump();
    DesktopInjectMouseMove(15, 15);
    DesktopInjectMouseButton(VK_LBUTTON, TRUE);
    DesktopInjectMouseButton(VK_LBUTTON, FALSE);
    Pump();
    EXPECT_EQ(g_log, (std::vector<std::string>{"screen deleted", "button handler returns"}));
    EXPECT_FALSE(::IsWindow(button));
}

TEST_F(WndTest, DeletingAnObjectDestroysItsWindowAndChildren)
{
    auto* parent = new CRecorder("parent");
    ASSERT_TRUE(parent->Make());
    CRecorder child("child");
    ASSERT_TRUE(child.Make(parent->m_hWnd, WS_CHILD));
    const HWND handle = parent->m_hWnd;
    g_log.clear();
    delete parent;
    EXPECT_FALSE(::IsWindow(handle));
    EXPECT_EQ(child.m_hWnd, nullptr);
    // Only the child's own handlers ran: the parent's derived part was gone already.
    EXPECT_EQ(g_log, (std::vector<std::string>{"child.OnDestroy", "child.PostNcDestroy detached"}));
}

class CDerivedWnd : public CWnd {
    DECLARE_DYNAMIC(CDerivedWnd)
};
IMPLEMENT_DYNAMIC(CDerivedWnd, CWnd)

TEST_F(WndTest, RunTimeClassesAnswerIsKindOf)
{
    CDerivedWnd derived;
    CWnd plain;
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CDerivedWnd)));
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(plain.IsKindOf(RUNTIME_CLASS(CDerivedWnd)));
    EXPECT_STREQ(plain.GetRuntimeClass()->m_lpszClassName, "CWnd");
    EXPECT_STREQ(derived.GetRuntimeClass()->m_lpszClassName, "CDerivedWnd");
}

TEST_F(WndTest, WindowOperationsActOnTheWindow)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr));
    CWnd a;
    CWnd b;
    ASSERT_TRUE(a.Create(nullptr, "a", WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 1));
    ASSERT_TRUE(b.Create(nullptr, "b", WS_VISIBLE, CRect(10, 10, 60, 60), &parent, 2));
    // b is on top; sending it to the bottom leaves a above.
    EXPECT_EQ(GetWindow(parent.m_hWnd, GW_CHILD), b.m_hWnd);
    EXPECT_TRUE(b.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE));
    EXPECT_EQ(GetWindow(parent.m_hWnd, GW_CHILD), a.m_hWnd);
    CRect rect;
    b.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(110, 110, 160, 160));
    b.GetClientRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 50, 50));
    b.ClientToScreen(&rect);
    EXPECT_EQ(rect, CRect(110, 110, 160, 160));
    b.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 50, 50));
    CPoint point(1, 1);
    a.ClientToScreen(&point);
    EXPECT_EQ(point, CPoint(101, 101));

    a.SetWindowText("caption");
    CString text;
    a.GetWindowText(text);
    EXPECT_EQ(text, "caption");
    EXPECT_EQ(a.GetWindowTextLength(), 7);

    EXPECT_FALSE(a.EnableWindow(FALSE));
    EXPECT_FALSE(a.IsWindowEnabled());
    a.EnableWindow();
    EXPECT_TRUE(a.IsWindowVisible());
    a.ShowWindow(SW_HIDE);
    EXPECT_FALSE(a.IsWindowVisible());

    b.SetCapture();
    EXPECT_EQ(CWnd::GetCapture(), &b);
    ReleaseCapture();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    b.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &b);

    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_TRUE(top.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE));
    EXPECT_TRUE(top.GetExStyle() & WS_EX_TOPMOST);
    top.MoveWindow(5, 6, 20, 30);
    top.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(5, 6, 25, 36));
}

TEST_F(WndTest, MessageBoxWithoutCaptionShowsTheApplicationsName)
{
    CWinApp app("Zelk");
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    owner.MessageBox("first");
    owner.MessageBox("second", "Own caption", MB_OK | MB_ICONSTOP);
    AfxMessageBox("third");
    const auto boxes = HeadlessMessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].caption, "Zelk");
    EXPECT_EQ(boxes[1].caption, "Own caption");
    EXPECT_EQ(boxes[2].caption, "Zelk");
    EXPECT_EQ(boxes[2].text, "third");
}

}  // namespace

namespace {

TEST_F(WndTest, AnExceptionReportsItselfInTheApplicationsMessageBox)
{
    CWinApp app("Tovi");
    struct Case {
        CException* error;
        const char* text;
    };
    CFileException missing(CFileException::fileNotFound, 2, "C:\\Tovi\\DotToDot\\ball.dtd");
    CFileException full(CFileException::diskFull, 112, "D:\\x.dtd");
    CFileException unnamed(CFileException::accessDenied);
    CException plain;
    const Case cases[] = {
        {&missing, "C:\\Tovi\\DotToDot\\ball.dtd was not found."},
        {&full, "The disk is full while accessing D:\\x.dtd."},
        {&unnamed, "Access to an unnamed file was denied."},
        {&plain, "An unexpected error occurred."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.error->ReportError(), IDOK) << c.text;
    const auto boxes = HeadlessMessageBoxes();
    ASSERT_EQ(boxes.size(), std::size(cases));
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].text, cases[i].text);
        EXPECT_EQ(boxes[i].caption, "Tovi");
    }
}

}  // namespace
