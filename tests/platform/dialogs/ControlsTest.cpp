#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogSupport.h"
#include "platform/dialogs/ComboBox.h"
#include "platform/dialogs/Edit.h"
#include "platform/dialogs/TreeCtrl.h"
#include "platform/mfc/WinApp.h"

using namespace dialogtest;

namespace {

// A parent that writes down the notifications of its controls and answers some of them.
class CParent : public CWnd {
public:
    std::vector<std::string> log;
    bool refuseExpanding = false;
    LRESULT dblClkAnswer = 0;

    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        static const char* const names[] = {"", "SELCHANGE", "DBLCLK", "SETFOCUS", "KILLFOCUS", "EDITCHANGE",
                                            "EDITUPDATE", "DROPDOWN", "CLOSEUP", "SELENDOK"};
        const WORD code = HIWORD(wParam);
        log.push_back(code < 10 ? names[code] : "code" + std::to_string(code));
        return TRUE;
    }
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        const auto* tree = reinterpret_cast<const NMTREEVIEWA*>(lParam);
        switch (header->code) {
        case TVN_ITEMEXPANDINGA:
            log.push_back(std::string("expanding ") + (tree->action == TVE_EXPAND ? "+" : "-") + tree->itemNew.pszText);
            *result = refuseExpanding ? TRUE : FALSE;
            return TRUE;
        case TVN_ITEMEXPANDEDA:
            log.push_back(std::string("expanded ") + (tree->action == TVE_EXPAND ? "+" : "-") + tree->itemNew.pszText);
            return TRUE;
        case TVN_SELCHANGEDA:
            log.push_back(std::string("selected ") + tree->itemNew.pszText);
            return TRUE;
        case TVN_DELETEITEMA:
            log.push_back("deleted");
            return TRUE;
        case NM_DBLCLK:
            log.push_back("dblclk");
            *result = dblClkAnswer;
            return TRUE;
        default:
            return FALSE;
        }
    }
};

class Controls : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessReset();
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "Parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                      nullptr, nullptr));
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        HeadlessReset();
    }
    CParent m_parent;
};

}  // namespace

TEST_F(Controls, ComboBoxSelectionTextAndTyping)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 200, 150), &m_parent, 5));
    combo.AddString("one");
    combo.AddString("two");
    combo.AddString("three");
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.SetCurSel(1), 1);
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(std::string(text), "two");
    combo.GetLBText(2, text);
    EXPECT_EQ(std::string(text), "three");
    combo.GetLBText(7, text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(combo.FindStringExact(-1, "THREE"), 2);
    EXPECT_EQ(combo.FindString(-1, "t"), 1);
    EXPECT_EQ(combo.FindString(1, "t"), 2);  // the search starts after the item given
    EXPECT_TRUE(m_parent.log.empty());  // the program's changes are not the user's

    // The user types: the text is no item, so nothing is selected any more.
    ::SetFocus(combo.m_hWnd);
    m_parent.log.clear();
    DesktopInjectChar('x');
    Pump();
    combo.GetWindowText(text);
    EXPECT_EQ(std::string(text), "twox");
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(m_parent.log, (std::vector<std::string>{"EDITUPDATE", "EDITCHANGE"}));

    // The user opens the list and picks an item.
    m_parent.log.clear();
    dialogs::HeadlessDropDownCombo(combo.m_hWnd, true);
    Pump();
    EXPECT_TRUE(combo.GetDroppedState());
    dialogs::HeadlessChooseComboItem(combo.m_hWnd, 2);
    Pump();
    EXPECT_EQ(combo.GetCurSel(), 2);
    combo.GetWindowText(text);
    EXPECT_EQ(std::string(text), "three");
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(m_parent.log, (std::vector<std::string>{"DROPDOWN", "SELCHANGE", "SELENDOK", "CLOSEUP"}));
    combo.DestroyWindow();
}

TEST_F(Controls, SortedComboBoxKeepsItsItemsInOrder)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(10, 10, 200, 150), &m_parent, 5));
    EXPECT_EQ(combo.AddString("pear"), 0);
    EXPECT_EQ(combo.AddString("Apple"), 0);
    EXPECT_EQ(combo.AddString("fig"), 1);
    EXPECT_EQ(combo.InsertString(-1, "zzz last"), 3);  // inserting keeps the place asked for
    CString text;
    combo.GetLBText(2, text);
    EXPECT_EQ(std::string(text), "pear");
    combo.DestroyWindow();
}

TEST_F(Controls, EditControlTypesWithinItsLimitAndKeepsReadOnly)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 100, 20), &m_parent, 6));
    edit.LimitText(3);
    ::SetFocus(edit.m_hWnd);
    for (char c : std::string("abcd"))
        DesktopInjectChar(BYTE(c));
    Pump();
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(std::string(text), "abc");
    edit.SetSel(0, -1);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
    edit.ReplaceSel("z");
    edit.GetWindowText(text);
    EXPECT_EQ(std::string(text), "z");
    edit.SetReadOnly(TRUE);
    DesktopInjectChar('q');
    Pump();
    edit.GetWindowText(text);
    EXPECT_EQ(std::string(text), "z");
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
    edit.DestroyWindow();
}

TEST_F(Controls, TreeExpandsByMessageWithoutNotifications)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, CRect(0, 0, 300, 200), &m_parent, 7));
    HTREEITEM root = tree.InsertItem("root", 0, 0);
    HTREEITEM a = tree.InsertItem("a", 1, 1, root);
    HTREEITEM b = tree.InsertItem("b", 1, 1, root);
    HTREEITEM first = tree.InsertItem("first", 1, 1, root, TVI_FIRST);
    HTREEITEM afterA = tree.InsertItem("after a", 1, 1, root, a);
    EXPECT_EQ(tree.GetCount(), 5u);
    std::vector<std::string> order;
    for (HTREEITEM i = tree.GetChildItem(root); i; i = tree.GetNextSiblingItem(i))
        order.push_back(std::string(tree.GetItemText(i)));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "a", "after a", "b"}));
    EXPECT_EQ(tree.GetParentItem(afterA), root);
    EXPECT_EQ(tree.GetPrevSiblingItem(first), nullptr);
    EXPECT_FALSE(tree.Expand(a, TVE_EXPAND));  // nothing under it
    EXPECT_TRUE(tree.Expand(root, TVE_EXPAND));
    EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED));
    EXPECT_EQ(tree.GetNextVisibleItem(root), first);
    EXPECT_TRUE(m_parent.log.empty());
    (void)b;
    tree.DestroyWindow();
}

TEST_F(Controls, UsersExpansionAsksTheParentFirst)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 300, 200), &m_parent, 7));
    HTREEITEM folder = tree.InsertItem("folder", 1, 1);
    tree.InsertItem("leaf", 3, 3, folder);

    m_parent.refuseExpanding = true;
    dialogs::HeadlessExpandTreeItem(tree.m_hWnd, folder, true);
    Pump();
    EXPECT_FALSE(tree.GetItemState(folder, TVIS_EXPANDED));
    EXPECT_EQ(m_parent.log, std::vector<std::string>{"expanding +folder"});

    m_parent.refuseExpanding = false;
    m_parent.log.clear();
    dialogs::HeadlessExpandTreeItem(tree.m_hWnd, folder, true);
    Pump();
    EXPECT_TRUE(tree.GetItemState(folder, TVIS_EXPANDED));
    EXPECT_EQ(m_parent.log, (std::vector<std::string>{"expanding +folder", "expanded +folder"}));

    // A double click toggles unless the parent answers nonzero.
    m_parent.log.clear();
    dialogs::HeadlessDoubleClickTreeItem(tree.m_hWnd, folder);
    Pump();
    EXPECT_FALSE(tree.GetItemState(folder, TVIS_EXPANDED));
    EXPECT_EQ(m_parent.log,
              (std::vector<std::string>{"selected folder", "dblclk", "expanding -folder", "expanded -folder"}));
    m_parent.log.clear();
    m_parent.dblClkAnswer = 1;
    dialogs::HeadlessDoubleClickTreeItem(tree.m_hWnd, folder);
    Pump();
    EXPECT_FALSE(tree.GetItemState(folder, TVIS_EXPANDED));
    EXPECT_EQ(m_parent.log, std::vector<std::string>{"dblclk"});

    // Keys: Right expands (asking), Left collapses.
    m_parent.log.clear();
    ::SetFocus(tree.m_hWnd);
    Key(VK_RIGHT);
    EXPECT_TRUE(tree.GetItemState(folder, TVIS_EXPANDED));
    Key(VK_DOWN);
    EXPECT_EQ(std::string(tree.GetItemText(tree.GetSelectedItem())), "leaf");
    Key(VK_LEFT);  // to the parent
    EXPECT_EQ(tree.GetSelectedItem(), folder);
    tree.DestroyWindow();
}

TEST_F(Controls, TreeDeletesEverythingAndTellsForEachItem)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &m_parent, 7));
    HTREEITEM root = tree.InsertItem("root");
    tree.InsertItem("a", root);
    tree.InsertItem("b", tree.InsertItem("c", root));
    m_parent.log.clear();
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(m_parent.log.size(), 4u);
    EXPECT_EQ(tree.GetRootItem(), nullptr);
    EXPECT_EQ(tree.InsertItem("orphan", 0, 0, root), nullptr);  // a parent that is gone
    tree.DestroyWindow();
}

TEST_F(Controls, TreeRowsAreAnEvenNumberOfPixelsHighAndFitThePictures)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &m_parent, 7));
    for (int size : {16, 32}) {
        CImageList list;
        ASSERT_TRUE(list.Create(size, size, ILC_MASK | ILC_COLOR8, 0, 4));
        tree.SetImageList(&list, TVSIL_NORMAL);
        const int height = tree.GetItemHeight();
        EXPECT_EQ(height % 2, 0) << size;
        EXPECT_GE(height, size);
        tree.SetImageList(nullptr, TVSIL_NORMAL);
    }
    tree.SetItemHeight(21);
    EXPECT_EQ(tree.GetItemHeight(), 21);
    tree.SetIndent(30);
    EXPECT_EQ(tree.GetIndent(), 30u);
    tree.DestroyWindow();
}
