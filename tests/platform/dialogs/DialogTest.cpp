#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogSupport.h"
#include "platform/dialogs/Button.h"
#include "platform/dialogs/ComboBox.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/Edit.h"
#include "platform/dialogs/Paint.h"
#include "platform/mfc/WinApp.h"

using namespace dialogtest;

namespace {

constexpr UINT kTableId = 9001;
constexpr int kEdit = 10, kAlpha = 11, kBeta = 12, kGamma = 13, kCombo = 20;

DIALOGITEM Item(const char* cls, const char* text, int id, DWORD style, int x, int y, int cx, int cy)
{
    DIALOGITEM item;
    item.className = cls;
    item.text = text;
    item.id = id;
    item.style = style | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    return item;
}

DIALOGTABLE TestTable()
{
    DIALOGTABLE table;
    table.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    table.cx = 200;
    table.cy = 100;
    table.caption = "Test";
    table.items = {
        Item("Edit", "", kEdit, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 100, 12),
        Item("Button", "&Alpha", kAlpha, WS_TABSTOP, 10, 30, 50, 14),
        Item("Button", "B&&eta", kBeta, WS_TABSTOP, 70, 30, 50, 14),
        Item("Button", "&Gamma", kGamma, WS_TABSTOP | WS_DISABLED, 130, 30, 50, 14),
        Item("Button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 80, 50, 14),
        Item("Button", "Cancel", IDCANCEL, WS_TABSTOP, 70, 80, 50, 14),
        Item("ComboBox", "", kCombo, WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL, 10, 50, 100, 60),
    };
    table.items.back().initialData = {"one", "two", "three"};
    return table;
}

constexpr UINT kFramedTableId = 9002;
constexpr int kFrame = 30, kCheck = 31, kLabel = 32, kUnderLabel = 33, kNotifying = 34, kUnderNotifying = 35;

// A frame made before the controls it holds, and statics laid over buttons made after them.
DIALOGTABLE FramedTable()
{
    DIALOGTABLE table;
    table.style = WS_POPUP | WS_CAPTION;
    table.cx = 200;
    table.cy = 100;
    table.caption = "Framed";
    table.items = {
        Item("Button", "Send to...", kFrame, BS_GROUPBOX, 10, 10, 100, 60),
        Item("Button", "&Send", kCheck, BS_AUTOCHECKBOX | WS_TABSTOP, 20, 25, 60, 10),
        Item("Static", "plain", kLabel, SS_LEFT, 20, 45, 60, 10),
        Item("Button", "under", kUnderLabel, WS_TABSTOP, 20, 45, 60, 10),
        Item("Static", "notify", kNotifying, SS_LEFT | SS_NOTIFY, 120, 10, 60, 10),
        Item("Button", "under", kUnderNotifying, WS_TABSTOP, 120, 10, 60, 10),
    };
    return table;
}

// Records commands and runs a script once it is up.
class CTestDialog : public CDialog {
public:
    explicit CTestDialog(CWnd* parent = nullptr) : CDialog(kTableId, parent) {}
    std::vector<int> commands;
    std::function<void(CTestDialog&)> onInit;
    bool ownerWasDisabled = false;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (m_pParentWnd)
            ownerWasDisabled = !m_pParentWnd->IsWindowEnabled();
        if (onInit)
            onInit(*this);
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL)
            commands.push_back(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP) {
            EndDialog(int(wParam));
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

class Dialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessReset();
        RegisterDialogTable(kTableId, &TestTable);
        RegisterDialogTable(kFramedTableId, &FramedTable);
    }
    void TearDown() override { HeadlessReset(); }
};

int MulDivRound(int a, int b, int c)
{
    return (a * b + c / 2) / c;
}

}  // namespace

TEST(DialogUnits, ConvertWithTheBaseUnitsRounded)
{
    struct Case {
        RECT units;
        SIZE base;
        RECT pixels;
    } cases[] = {
        {{0, 0, 394, 257}, {6, 13}, {0, 0, 591, 418}},   // 394 * 6 / 4 = 591; 257 * 13 / 8 = 417.6
        {{10, 10, 110, 22}, {6, 13}, {15, 16, 165, 36}},  // 16.25 and 35.75 round to nearest
        {{7, 233, 115, 250}, {7, 15}, {12, 437, 201, 469}},
    };
    for (const Case& c : cases) {
        const RECT r = DialogUnitsToPixels(c.units, c.base);
        EXPECT_EQ(r.left, c.pixels.left);
        EXPECT_EQ(r.top, c.pixels.top);
        EXPECT_EQ(r.right, c.pixels.right);
        EXPECT_EQ(r.bottom, c.pixels.bottom);
    }
}

TEST(DialogUnits, TemplateFacesMapToTheMetricCompatibleFace)
{
    for (const char* face : {"MS Sans Serif", "Arial", "Helv", "ms sans serif"})
        EXPECT_EQ(MapDialogFaceName(face), "Liberation Sans") << face;
    EXPECT_EQ(MapDialogFaceName("DejaVu Sans"), "DejaVu Sans");
}

TEST_F(Dialog, ControlsComeFromTheTableInItsOrder)
{
    CTestDialog dialog;
    ASSERT_TRUE(dialog.Create(kTableId));
    const SIZE base = DialogBaseUnits("MS Sans Serif", 8);
    HWND edit = ::GetDlgItem(dialog.m_hWnd, kEdit);
    ASSERT_NE(edit, nullptr);
    RECT r{};
    ::GetClientRect(edit, &r);
    ::MapWindowPoints(edit, dialog.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, MulDivRound(10, base.cx, 4));
    EXPECT_EQ(r.top, MulDivRound(10, base.cy, 8));
    EXPECT_EQ(r.right, MulDivRound(110, base.cx, 4));
    EXPECT_EQ(r.bottom, MulDivRound(22, base.cy, 8));
    RECT client{};
    dialog.GetClientRect(&client);
    EXPECT_EQ(client.right, MulDivRound(200, base.cx, 4));

    // Tab order is the table's, without the disabled button, wrapping round.
    std::vector<int> order;
    HWND at = ::GetNextDlgTabItem(dialog.m_hWnd, nullptr, FALSE);
    for (int i = 0; i < 7; ++i) {
        order.push_back(::GetDlgCtrlID(at));
        at = ::GetNextDlgTabItem(dialog.m_hWnd, at, FALSE);
    }
    EXPECT_EQ(order, (std::vector<int>{kEdit, kAlpha, kBeta, IDOK, IDCANCEL, kCombo, kEdit}));
    EXPECT_EQ(::GetDlgCtrlID(::GetNextDlgTabItem(dialog.m_hWnd, edit, TRUE)), kCombo);

    // Every control has the dialog's font; the combo box its items and a field's height.
    HFONT font = HFONT(dialog.SendMessage(WM_GETFONT));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(HFONT(::SendMessageA(edit, WM_GETFONT, 0, 0)), font);
    HWND combo = ::GetDlgItem(dialog.m_hWnd, kCombo);
    EXPECT_EQ(::SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
    RECT comboRect{};
    ::GetClientRect(combo, &comboRect);
    EXPECT_LT(comboRect.bottom, MulDivRound(60, base.cy, 8));
    // The first tab stop has the focus after initialisation.
    EXPECT_EQ(::GetFocus(), edit);
    dialog.DestroyWindow();
}

TEST_F(Dialog, ModalLoopEndsWithTheResultAndGivesTheOwnerBack)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr,
                               nullptr));
    CTestDialog dialog(&owner);
    HWND made = nullptr;
    dialog.onInit = [&](CTestDialog& d) {
        made = d.m_hWnd;
        d.PostMessage(WM_APP, 42);
    };
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_TRUE(dialog.ownerWasDisabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_FALSE(::IsWindow(made));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    owner.DestroyWindow();
}

TEST_F(Dialog, MissingTableGivesMinusOne)
{
    CDialog dialog(4242);
    EXPECT_EQ(dialog.DoModal(), -1);
}

TEST_F(Dialog, EnterPressesTheDefaultButtonAndEscapeCancels)
{
    struct Case {
        int focus;
        int key;
        bool disableCancel;
        INT_PTR result;
    } cases[] = {
        {kEdit, VK_RETURN, false, IDOK},
        {kAlpha, VK_RETURN, false, -5},  // a focused push button is the one Enter presses
        {kEdit, VK_ESCAPE, false, IDCANCEL},
        {kEdit, VK_ESCAPE, true, 7},     // a disabled Cancel button takes no Escape
    };
    for (const Case& c : cases) {
        CTestDialog dialog;
        // The key is handled before the loop starts; what it does not end, the script ends.
        dialog.onInit = [&](CTestDialog& d) {
            ::SetFocus(::GetDlgItem(d.m_hWnd, c.focus));
            if (c.disableCancel)
                ::EnableWindow(::GetDlgItem(d.m_hWnd, IDCANCEL), FALSE);
            Key(c.key, d.m_hWnd);
            if (!d.commands.empty())
                d.EndDialog(-5);
            else
                d.PostMessage(WM_APP, 7);
        };
        EXPECT_EQ(dialog.DoModal(), c.result) << c.focus << " " << c.key;
    }
}

TEST_F(Dialog, MnemonicsPressTheirButton)
{
    struct Case {
        int focus;
        std::vector<std::pair<int, bool>> keys;  // virtual key, with Alt
        std::vector<int> commands;
        std::string editText;
    } cases[] = {
        {kEdit, {{'A', true}}, {kAlpha}, ""},
        {kAlpha, {{'A', false}}, {kAlpha}, ""},  // a button takes no characters: the letter is a mnemonic
        {kEdit, {{'A', false}}, {}, "a"},        // an edit control types it
        {kEdit, {{'E', true}}, {}, ""},          // "&&" is a literal "&", no mnemonic
        {kEdit, {{'G', true}}, {}, ""},          // a disabled button is passed over
    };
    for (const Case& c : cases) {
        CTestDialog dialog;
        ASSERT_TRUE(dialog.Create(kTableId));
        ::SetFocus(::GetDlgItem(dialog.m_hWnd, c.focus));
        for (auto [vk, alt] : c.keys) {
            if (alt)
                DesktopInjectKey(VK_MENU, TRUE);
            DesktopInjectKey(vk, TRUE);
            DesktopInjectChar(BYTE(alt ? vk : vk - 'A' + 'a'));
            DesktopInjectKey(vk, FALSE);
            if (alt)
                DesktopInjectKey(VK_MENU, FALSE);
            Pump(dialog.m_hWnd);
        }
        EXPECT_EQ(dialog.commands, c.commands) << c.focus;
        CString text;
        CWnd::FromHandle(::GetDlgItem(dialog.m_hWnd, kEdit))->GetWindowText(text);
        EXPECT_EQ(std::string(text), c.editText);
        dialog.DestroyWindow();
    }
}

TEST_F(Dialog, TabMovesTheFocusAndSelectsAnEditsText)
{
    CTestDialog dialog;
    ASSERT_TRUE(dialog.Create(kTableId));
    HWND edit = ::GetDlgItem(dialog.m_hWnd, kEdit);
    ::SetWindowTextA(edit, "hello");
    ::SetFocus(::GetDlgItem(dialog.m_hWnd, kCombo));
    Key(VK_TAB, dialog.m_hWnd);
    EXPECT_EQ(::GetFocus(), edit);
    DWORD start = 9, end = 9;
    ::SendMessageA(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
    Key(VK_TAB, dialog.m_hWnd);
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), kAlpha);
    DesktopInjectKey(VK_SHIFT, TRUE);
    Key(VK_TAB, dialog.m_hWnd);
    DesktopInjectKey(VK_SHIFT, FALSE);
    EXPECT_EQ(::GetFocus(), edit);
    dialog.DestroyWindow();
}

TEST_F(Dialog, ButtonsClickOnReleaseInsideAndWithTheSpaceBar)
{
    CTestDialog dialog;
    ASSERT_TRUE(dialog.Create(kTableId));
    dialog.ShowWindow(SW_SHOW);
    HWND alpha = ::GetDlgItem(dialog.m_hWnd, kAlpha);
    dialogs::HeadlessClick(alpha);
    Pump(dialog.m_hWnd);
    EXPECT_EQ(dialog.commands, std::vector<int>{kAlpha});
    EXPECT_EQ(::GetFocus(), alpha);

    // Pressed, dragged off and released outside: no click, and the button is up again.
    const POINT centre = dialogs::HeadlessCentre(alpha);
    DesktopInjectMouseMove(centre.x, centre.y);
    DesktopInjectMouseButton(VK_LBUTTON, TRUE);
    Pump(dialog.m_hWnd);
    EXPECT_TRUE(::SendMessageA(alpha, BM_GETSTATE, 0, 0) & BST_PUSHED);
    DesktopInjectMouseMove(centre.x + 200, centre.y + 200);
    Pump(dialog.m_hWnd);
    EXPECT_FALSE(::SendMessageA(alpha, BM_GETSTATE, 0, 0) & BST_PUSHED);
    DesktopInjectMouseButton(VK_LBUTTON, FALSE);
    Pump(dialog.m_hWnd);
    EXPECT_EQ(dialog.commands, std::vector<int>{kAlpha});

    Key(VK_SPACE, dialog.m_hWnd);
    EXPECT_EQ(dialog.commands, (std::vector<int>{kAlpha, kAlpha}));
    // A disabled button takes no BM_CLICK.
    ::SendMessageA(::GetDlgItem(dialog.m_hWnd, kGamma), BM_CLICK, 0, 0);
    EXPECT_EQ(dialog.commands.size(), 2u);
    dialog.DestroyWindow();
}

TEST_F(Dialog, GroupBoxesAndPlainStaticsLetTheMouseThroughToTheControlsBeneath)
{
    CDialog dialog(kFramedTableId);
    ASSERT_TRUE(dialog.Create(kFramedTableId));
    dialog.ShowWindow(SW_SHOW);
    HWND check = ::GetDlgItem(dialog.m_hWnd, kCheck);
    const POINT inFrame = dialogs::HeadlessCentre(::GetDlgItem(dialog.m_hWnd, kFrame));  // between its controls
    struct Case {
        POINT point;
        HWND expected;
    };
    const Case cases[] = {
        {dialogs::HeadlessCentre(check), check},
        {inFrame, dialog.m_hWnd},
        {dialogs::HeadlessCentre(::GetDlgItem(dialog.m_hWnd, kLabel)), ::GetDlgItem(dialog.m_hWnd, kUnderLabel)},
        {dialogs::HeadlessCentre(::GetDlgItem(dialog.m_hWnd, kNotifying)), ::GetDlgItem(dialog.m_hWnd, kNotifying)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(::WindowFromPoint(c.point), c.expected) << c.point.x << "," << c.point.y;

    // Pressed with the mouse, the check box inside the frame ticks and unticks.
    for (LRESULT expected : {BST_CHECKED, BST_UNCHECKED}) {
        dialogs::HeadlessClick(check);
        Pump(dialog.m_hWnd);
        EXPECT_EQ(::SendMessageA(check, BM_GETCHECK, 0, 0), expected);
    }
    dialog.DestroyWindow();
}

TEST_F(Dialog, CloseBoxCancelsUnlessCancelIsDisabled)
{
    CTestDialog dialog;
    dialog.onInit = [](CTestDialog& d) {
        ::EnableWindow(::GetDlgItem(d.m_hWnd, IDCANCEL), FALSE);
        d.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
        EXPECT_TRUE(::IsWindow(d.m_hWnd));
        ::EnableWindow(::GetDlgItem(d.m_hWnd, IDCANCEL), TRUE);
        d.PostMessage(WM_SYSCOMMAND, SC_CLOSE);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

namespace {

// A button whose owner drawing comes back to it from the parent.
class COwnerButton : public CButton {
public:
    int drawn = 0;
    UINT lastState = 0;
    int notifications = 0;
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        ++drawn;
        lastState = item->itemState;
        CRect r(item->rcItem);
        CDC::FromHandle(item->hDC)->FillSolidRect(&r, RGB(10, 20, 30));
    }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
            ++notifications;  // seen first, then left to the parent
        return CButton::OnChildNotify(message, wParam, lParam, result);
    }
};

}  // namespace

TEST_F(Dialog, NotificationsGoBackToTheControlFirst)
{
    CTestDialog dialog;
    ASSERT_TRUE(dialog.Create(kTableId));
    dialog.ShowWindow(SW_SHOW);
    COwnerButton button;
    ASSERT_TRUE(button.SubclassDlgItem(kAlpha, &dialog));
    button.SetButtonStyle(BS_OWNERDRAW);
    button.Invalidate();
    dialog.UpdateWindow();
    EXPECT_GE(button.drawn, 1);
    EXPECT_EQ(dialogs::PixelAt(button.m_hWnd, 2, 2), RGB(10, 20, 30));
    ::SetFocus(button.m_hWnd);
    button.Invalidate();
    button.UpdateWindow();
    EXPECT_TRUE(button.lastState & ODS_FOCUS);
    ::SendMessageA(button.m_hWnd, BM_CLICK, 0, 0);
    EXPECT_EQ(button.notifications, 1);
    EXPECT_EQ(dialog.commands, std::vector<int>{kAlpha});
    dialog.DestroyWindow();
}
