// The tree view's GTK widget under a virtual X server. During a fill with drawing turned
// off (WM_SETREDRAW) the widget has no store; turned back on, it shows the whole tree with
// the control's expanded rows and its selection.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

#include "platform/dialogs/Controls.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/Internal.h"
#include "platform/ui/User.h"

namespace {

void Pump()
{
    MSG message;
    for (int turn = 0; turn < 50; ++turn) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // A wait over at once: the GTK side syncs and takes what it has ready.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    }
}

GtkTreeView* FindTreeView(GtkWidget* widget)
{
    if (GTK_IS_TREE_VIEW(widget))
        return GTK_TREE_VIEW(widget);
    GtkTreeView* found = nullptr;
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* c = children; c && !found; c = c->next)
            found = FindTreeView(GTK_WIDGET(c->data));
        g_list_free(children);
    }
    return found;
}

GtkTreeView* TheTreeView()
{
    GtkTreeView* found = nullptr;
    GList* tops = gtk_window_list_toplevels();
    for (GList* t = tops; t && !found; t = t->next)
        found = FindTreeView(GTK_WIDGET(t->data));
    g_list_free(tops);
    return found;
}

HTREEITEM Insert(HWND tree, const char* text, HTREEITEM parent)
{
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPSTR>(text);
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, LPARAM(&insert)));
}

HTREEITEM ItemAt(GtkTreeModel* model, const char* path)
{
    GtkTreeIter iter;
    if (!gtk_tree_model_get_iter_from_string(model, &iter, path))
        return nullptr;
    gpointer handle = nullptr;
    gtk_tree_model_get(model, &iter, 0, &handle, -1);
    return static_cast<HTREEITEM>(handle);
}

bool Expanded(GtkTreeView* view, const char* path)
{
    GtkTreePath* p = gtk_tree_path_new_from_string(path);
    const bool expanded = gtk_tree_view_row_expanded(view, p) != FALSE;
    gtk_tree_path_free(p);
    return expanded;
}

}  // namespace

TEST(GtkTree, FillWithDrawingOffLeavesTheWidgetWithoutItsStoreAndGivesItBackWhole)
{
    ASSERT_TRUE(DialogsInit()) << "no display";
    dialogs::EnsureClasses();
    HWND dialog = CreateWindowExA(0, "#32770", "Tree", WS_POPUP | WS_VISIBLE | WS_CAPTION, 10, 10, 320, 320, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    HWND tree = CreateWindowExA(0, "SysTreeView32", "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, 0, 0,
                                300, 300, dialog, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    ASSERT_NE(tree, nullptr);
    const HTREEITEM root = Insert(tree, "root", TVI_ROOT);
    const HTREEITEM gone = Insert(tree, "gone", root);
    Pump();
    GtkTreeView* view = TheTreeView();
    ASSERT_NE(view, nullptr);
    GtkTreeModel* store = gtk_tree_view_get_model(view);
    ASSERT_NE(store, nullptr);

    SendMessageA(tree, WM_SETREDRAW, FALSE, 0);
    SendMessageA(tree, TVM_DELETEITEM, 0, LPARAM(gone));
    const HTREEITEM open = Insert(tree, "open", root);
    const HTREEITEM closed = Insert(tree, "closed", root);
    const HTREEITEM hidden = Insert(tree, "hidden", closed);
    const HTREEITEM inner = Insert(tree, "inner", open);
    const HTREEITEM leaf = Insert(tree, "leaf", inner);
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(root));
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(open));
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(inner));
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(leaf));
    Pump();
    EXPECT_EQ(gtk_tree_view_get_model(view), nullptr);

    SendMessageA(tree, WM_SETREDRAW, TRUE, 0);
    Pump();
    store = gtk_tree_view_get_model(view);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(gtk_tree_model_iter_n_children(store, nullptr), 1);
    const struct {
        const char* path;
        HTREEITEM item;
        bool expanded;
    } rows[] = {
        {"0", root, true}, {"0:0", open, true}, {"0:0:0", inner, true}, {"0:0:0:0", leaf, false},
        {"0:1", closed, false}, {"0:1:0", hidden, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ItemAt(store, row.path), row.item) << row.path;
        EXPECT_EQ(Expanded(view, row.path), row.expanded) << row.path;
    }
    GtkTreeIter top;
    ASSERT_TRUE(gtk_tree_model_get_iter_first(store, &top));
    EXPECT_EQ(gtk_tree_model_iter_n_children(store, &top), 2);
    GtkTreeIter selected;
    ASSERT_TRUE(gtk_tree_selection_get_selected(gtk_tree_view_get_selection(view), nullptr, &selected));
    gchar* path = gtk_tree_model_get_string_from_iter(store, &selected);
    EXPECT_STREQ(path, "0:0:0:0");
    g_free(path);
    // The control's own selection did not move while the widget was rebuilt.
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)), leaf);
    // With drawing on, rows go to the shown store one by one again.
    const HTREEITEM late = Insert(tree, "late", root);
    Pump();
    EXPECT_EQ(ItemAt(store, "0:2"), late);

    DestroyWindow(dialog);
    Pump();
    DialogsShutdown();
}
