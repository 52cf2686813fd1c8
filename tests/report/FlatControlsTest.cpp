#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/Draw.h"
#include "platform/dialogs/Headless.h"
#include "platform/dialogs/Paint.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/User.h"
#include "report/xFlatButton.h"
#include "report/xFlatComboBox.h"

namespace {

constexpr UINT kTable = 9101;
constexpr int kButton = 50, kOther = 51, kCombo = 52;

DIALOGTABLE Table()
{
    DIALOGTABLE table;
    table.style = WS_POPUP | WS_CAPTION;
    table.cx = 200;
    table.cy = 120;
    auto item = [](const char* cls, const char* text, int id, DWORD style, int x, int y, int cx, int cy) {
        DIALOGITEM i;
        i.className = cls;
        i.text = text;
        i.id = id;
        i.style = style | WS_VISIBLE | WS_TABSTOP;
        i.x = x;
        i.y = y;
        i.cx = cx;
        i.cy = cy;
        return i;
    };
    table.items = {item("Button", "&Get Config", kButton, 0, 10, 10, 60, 17),
                   item("Button", "Other", kOther, 0, 10, 40, 60, 17),
                   item("ComboBox", "", kCombo, CBS_DROPDOWN | WS_VSCROLL, 100, 10, 90, 60)};
    table.items[2].initialData = {"a@example.org", "b@example.org"};
    return table;
}

// A flat button that counts how often it is drawn.
class CCountingButton : public CxFlatButton {
public:
    int drawn = 0;
    void DrawButton(CDC* dc, CRect rect, UINT state) override
    {
        ++drawn;
        CxFlatButton::DrawButton(dc, rect, state);
    }
};

class CFlatDialog : public CDialog {
public:
    CFlatDialog() : CDialog(kTable) {}
    CCountingButton button;
    CxFlatButton other;
    CxFlatComboBox combo;
    std::vector<int> clicks;
    void DoDataExchange(CDataExchange* exchange) override
    {
        DDX_Control(exchange, kButton, button);
        DDX_Control(exchange, kOther, other);
        DDX_Control(exchange, kCombo, combo);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == BN_CLICKED)
            clicks.push_back(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
};

enum class Look { Flat, Raised, Sunken, Focus };

class FlatControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessReset();
        RegisterDialogTable(kTable, &Table);
        ASSERT_TRUE(m_dialog.Create(kTable));
        m_dialog.SetWindowPos(nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        m_dialog.ShowWindow(SW_SHOW);
        // The first button took the focus; the tests start from the other one.
        EXPECT_EQ(::GetFocus(), m_dialog.button.m_hWnd);
        m_dialog.other.SetFocus();
        Pump();
        m_face = GetSysColor(COLOR_BTNFACE);
        m_shadow = GetSysColor(COLOR_BTNSHADOW);
        m_light = GetSysColor(COLOR_BTNHIGHLIGHT);
    }
    void TearDown() override
    {
        m_dialog.DestroyWindow();
        HeadlessReset();
    }

    void Pump()
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (CWnd::WalkPreTranslateTree(m_dialog.m_hWnd, &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    void Advance(DWORD milliseconds)
    {
        for (DWORD t = 0; t < milliseconds; t += 10) {
            HeadlessAdvanceClock(10);
            Pump();
        }
    }
    POINT Centre(CWnd& window) { return dialogs::HeadlessCentre(window.m_hWnd); }
    void MoveTo(POINT p)
    {
        DesktopInjectMouseMove(p.x, p.y);
        Pump();
    }
    POINT Outside() { return POINT{5, 5}; }  // on the desktop, away from the dialog

    // What the button's edges show: the frames of the table of the flat button.
    Look ButtonLook(CWnd& button)
    {
        RECT r{};
        button.GetClientRect(&r);
        const COLORREF topLeft = dialogs::PixelAt(button.m_hWnd, 0, 0);
        const COLORREF bottomRight = dialogs::PixelAt(button.m_hWnd, r.right - 1, r.bottom - 1);
        const COLORREF inner = dialogs::PixelAt(button.m_hWnd, 1, 1);
        if (topLeft == m_light && bottomRight == m_shadow)
            return Look::Raised;
        if (topLeft == m_shadow && bottomRight == m_light)
            return Look::Sunken;
        if (topLeft == m_face && inner == m_shadow)
            return Look::Focus;
        EXPECT_EQ(topLeft, m_face);
        EXPECT_EQ(bottomRight, m_face);
        return Look::Flat;
    }

    CFlatDialog m_dialog;
    COLORREF m_face = 0, m_shadow = 0, m_light = 0;
};

}  // namespace

TEST(FlatButtonText, MarksAreLeftOutOfTheMeasuredText)
{
    struct Case {
        const char* text;
        const char* measured;
    } cases[] = {{"&Get Config", "Get Config"}, {"A&&B", "A&B"}, {"Show &Text", "Show Text"},
                 {"&&&x", "&x"},             {"end&", "end"},   {"plain", "plain"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(StripMnemonics(c.text)), c.measured) << c.text;
}

TEST_F(FlatControls, PreSubclassingMakesTheButtonsOwnerDrawn)
{
    EXPECT_EQ(m_dialog.button.GetStyle() & BS_TYPEMASK, DWORD(BS_OWNERDRAW));
    EXPECT_TRUE(m_dialog.button.GetStyle() & BS_NOTIFY);
    EXPECT_EQ(ButtonLook(m_dialog.button), Look::Flat);
}

TEST_F(FlatControls, HoverRaisesTheButtonUntilThePointerLeaves)
{
    MoveTo(Centre(m_dialog.button));
    EXPECT_NE(m_dialog.button.HoverTimer(), 0u);
    EXPECT_EQ(ButtonLook(m_dialog.button), Look::Raised);
    Advance(40);  // the pointer is still there
    EXPECT_EQ(ButtonLook(m_dialog.button), Look::Raised);
    MoveTo(Outside());
    EXPECT_EQ(ButtonLook(m_dialog.button), Look::Raised);  // until the next tick
    Advance(20);
    EXPECT_EQ(m_dialog.button.HoverTimer(), 0u);
    EXPECT_EQ(ButtonLook(m_dialog.button), Look::Flat);
}

TEST_F(FlatControls, PressingSinksDraggingOffShowsTheFocusFrameReleasingOutsideDoesNotClick)
{
    MoveTo(Centre(m_dialog.button));
    DesktopInjectMouseButton(VK_LBUTTON, TRUE);
    Pump();
    EXPECT_TRUE(m_dialog.button.IsMouseDown());
    EXPECT_EQ(m_dialog.button.HoverTimer(), 0u);
    EXPECT_EQ(ButtonLook(m_dialog.button), Look::Sunken);
    MoveTo(Outside());
    EXPECT_EQ(ButtonLook(m_dialog.button), Look::Focus);
    DesktopInjectMouseButton(VK_LBUTTON, FALSE);
    Pump();
    EXPECT_TRUE(m_dialog.clicks.empty());
    // The mouse move sent again after the release looks at hovering afresh: out, so flat.
    Advance(20);
    EXPECT_EQ(ButtonLook(m_dialog.button), Look::Focus);  // it kept the focus from the press
    m_dialog.other.SetFocus();
    Pump();
    EXPECT_EQ(ButtonLook(m_dialog.button), Look::Flat);

    // A press and release inside clicks, and leaves it raised (the pointer is over it).
    MoveTo(Centre(m_dialog.button));
    DesktopInjectMouseButton(VK_LBUTTON, TRUE);
    DesktopInjectMouseButton(VK_LBUTTON, FALSE);
    Pump();
    EXPECT_EQ(m_dialog.clicks, std::vector<int>{kButton});
    EXPECT_EQ(ButtonLook(m_dialog.button), Look::Raised);
}

TEST_F(FlatControls, SpaceBarSinksTheFocusedButtonWhereverThePointerIs)
{
    MoveTo(Outside());
    m_dialog.button.SetFocus();
    Pump();
    EXPECT_EQ(ButtonLook(m_dialog.button), Look::Focus);
    DesktopInjectKey(VK_SPACE, TRUE);
    Pump();
    EXPECT_TRUE(m_dialog.button.IsSpaceDown());
    EXPECT_EQ(ButtonLook(m_dialog.button), Look::Sunken);
    DesktopInjectKey(VK_SPACE, FALSE);
    Pump();
    EXPECT_EQ(m_dialog.clicks, std::vector<int>{kButton});
    EXPECT_EQ(ButtonLook(m_dialog.button), Look::Focus);
}

TEST_F(FlatControls, DisablingAHoveredButtonStopsItsTimerAndDrawsNoFrame)
{
    MoveTo(Centre(m_dialog.button));
    ASSERT_NE(m_dialog.button.HoverTimer(), 0u);
    m_dialog.button.EnableWindow(FALSE);
    Pump();
    EXPECT_EQ(m_dialog.button.HoverTimer(), 0u);
    EXPECT_FALSE(m_dialog.button.IsMouseDown());
    EXPECT_EQ(ButtonLook(m_dialog.button), Look::Flat);
    // Enabled again under the pointer: hovering starts at once.
    m_dialog.button.EnableWindow(TRUE);
    Pump();
    EXPECT_NE(m_dialog.button.HoverTimer(), 0u);
    EXPECT_EQ(ButtonLook(m_dialog.button), Look::Raised);
}

TEST_F(FlatControls, TwoPassDrawingPaintsOnceAndEnds)
{
    Pump();
    const int before = m_dialog.button.drawn;
    m_dialog.button.Invalidate(TRUE);
    m_dialog.button.UpdateWindow();
    EXPECT_EQ(m_dialog.button.drawn, before + 1);
    RECT update{};
    EXPECT_FALSE(::GetUpdateRect(m_dialog.button.m_hWnd, &update, FALSE));
    Pump();
    EXPECT_EQ(m_dialog.button.drawn, before + 1);
}

namespace {

enum class ComboLook { Flat, Raised, Pressed };

}  // namespace

TEST_F(FlatControls, RecipientBoxIsRaisedWithTheFocusAndPressedWhileDroppedDown)
{
    CxFlatComboBox& combo = m_dialog.combo;
    RECT r{};
    combo.GetClientRect(&r);
    const int w = r.right, h = r.bottom;
    // The arrow's edge tells the three looks apart (the frames of DrawCombo on the client area).
    auto look = [&]() {
        const COLORREF arrow = dialogs::PixelAt(combo.m_hWnd, w - 17, 2);
        const COLORREF pressed = dialogs::PixelAt(combo.m_hWnd, w - 16, 3);
        if (arrow == m_light)
            return ComboLook::Raised;
        if (arrow == m_face && pressed == m_shadow)
            return ComboLook::Pressed;
        EXPECT_EQ(arrow, m_shadow);
        EXPECT_EQ(dialogs::PixelAt(combo.m_hWnd, 2, h - 3), m_shadow);
        return ComboLook::Flat;
    };
    MoveTo(Outside());
    EXPECT_EQ(look(), ComboLook::Flat);
    combo.SetFocus();
    Pump();
    EXPECT_TRUE(combo.HasFocus());
    EXPECT_EQ(look(), ComboLook::Raised);
    EXPECT_EQ(dialogs::PixelAt(combo.m_hWnd, 2, 2), m_shadow);  // the field's frame, sunken
    EXPECT_EQ(dialogs::PixelAt(combo.m_hWnd, 2, h - 3), m_light);
    combo.ShowDropDown(TRUE);
    Pump();
    EXPECT_EQ(look(), ComboLook::Pressed);
    combo.ShowDropDown(FALSE);
    Pump();
    EXPECT_EQ(look(), ComboLook::Raised);
    m_dialog.button.SetFocus();
    Pump();
    EXPECT_FALSE(combo.HasFocus());
    EXPECT_EQ(look(), ComboLook::Flat);

    // Hovering raises it; leaving makes it flat at the next tick.
    MoveTo(Centre(combo));
    EXPECT_NE(combo.HoverTimer(), 0u);
    EXPECT_EQ(look(), ComboLook::Raised);
    MoveTo(Outside());
    Advance(20);
    EXPECT_EQ(combo.HoverTimer(), 0u);
    EXPECT_EQ(look(), ComboLook::Flat);
}

TEST_F(FlatControls, PickingARecipientRepaintsTheBox)
{
    dialogs::HeadlessChooseComboItem(m_dialog.combo.m_hWnd, 1);
    Pump();
    EXPECT_EQ(m_dialog.combo.GetCurSel(), 1);
    CString text;
    m_dialog.combo.GetWindowText(text);
    EXPECT_EQ(std::string(text), "b@example.org");
}
