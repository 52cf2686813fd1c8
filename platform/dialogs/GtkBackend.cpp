// The GTK side of the dialog layer (Dialogs.h says what it does).
#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "platform/dialogs/Backend.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/Draw.h"
#include "platform/dialogs/GtkRun.h"
#include "platform/dialogs/ImageList.h"
#include "platform/dialogs/Internal.h"
#include "platform/dialogs/Paint.h"
#include "platform/dialogs/Shell.h"
#include "platform/gdi/Text.h"
#include "platform/ui/CursorData.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Hooks.h"
#include "platform/ui/Input.h"
#include "platform/win/CodePage.h"
#include "platform/win/Path.h"

namespace dialogs {
namespace {

class TopView;

struct Layer {
    std::thread::id thread;
    std::mutex mutex;
    std::set<HWND> dirty;
    std::map<GdkWindow*, TopView*> tops;  // by the toplevel's GdkWindow
    HCURSOR shownCursor = nullptr;
    int nextName = 1;
};

std::atomic<bool> g_running{false};

Layer& L()
{
    static Layer* layer = new Layer;
    return *layer;
}

bool OnGtkThread()
{
    return g_running && std::this_thread::get_id() == L().thread;
}

std::string Utf8(const std::string& cp1252)
{
    return Cp1252ToUtf8(cp1252);
}

HWND TopLevelOf(HWND hwnd)
{
    while (hwnd && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD))
        hwnd = GetParent(hwnd);
    return hwnd;
}

RECT RectInTop(HWND hwnd, HWND top)
{
    RECT r{};
    GetClientRect(hwnd, &r);
    MapWindowPoints(hwnd, top, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

GdkPixbuf* PixbufOfBgra(const std::vector<BYTE>& bgra, int width, int height)
{
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
    if (!pixbuf)
        return nullptr;
    guchar* out = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const BYTE* s = &bgra[(size_t(y) * size_t(width) + size_t(x)) * 4];
            guchar* d = out + y * stride + x * 4;
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = s[3];
        }
    return pixbuf;
}

// CSS for a widget's font, from the window's LOGFONT, on the widget and all inside it.
class FontStyle {
public:
    explicit FontStyle(GtkWidget* widget)
    {
        m_name = "tovi-widget-" + std::to_string(L().nextName++);
        gtk_widget_set_name(widget, m_name.c_str());
    }
    ~FontStyle()
    {
        if (m_provider) {
            gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(m_provider));
            g_object_unref(m_provider);
        }
    }
    FontStyle(const FontStyle&) = delete;
    FontStyle& operator=(const FontStyle&) = delete;

    // Rules of its own for the widget's parts, given with "#" for the widget's name.
    void SetExtra(const std::string& css) { m_extra = css; }

    void Apply(HFONT font)
    {
        LOGFONTA logFont{};
        if (!font || !GetObjectA(font, sizeof logFont, &logFont))
            return;
        const int pixels = logFont.lfHeight < 0 ? -logFont.lfHeight : logFont.lfHeight > 0 ? logFont.lfHeight * 85 / 100 : 11;
        const std::string face = MapDialogFaceName(logFont.lfFaceName);
        char css[512];
        std::snprintf(css, sizeof css, "#%s, #%s * { font-family: \"%s\"; font-size: %dpx; font-weight: %d; }",
                      m_name.c_str(), m_name.c_str(), face.c_str(), std::max(1, pixels),
                      logFont.lfWeight > 0 ? int(logFont.lfWeight) : 400);
        std::string rules = css;
        std::string extra = m_extra;
        for (size_t at = extra.find('#'); at != std::string::npos; at = extra.find('#', at + m_name.size() + 1))
            extra.replace(at, 1, "#" + m_name);
        rules += extra;
        if (!m_provider) {
            m_provider = gtk_css_provider_new();
            gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(m_provider),
                                                      GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        }
        gtk_css_provider_load_from_data(m_provider, rules.c_str(), -1, nullptr);
    }

private:
    std::string m_name;
    std::string m_extra;
    GtkCssProvider* m_provider = nullptr;
};

// A native widget laid over the dialog's picture.
class ChildView : public View {
public:
    ChildView(HWND hwnd, TopView& top, GtkWidget* outer, GtkWidget* inner);
    ~ChildView() override;
    bool NativeInput() const override { return true; }
    void WindowChanged() override;
    void FontChanged() override { m_font.Apply(FontOf(m_hwnd)); }
    GtkWidget* Inner() const { return m_inner; }
    HWND Window() const { return m_hwnd; }

protected:
    HWND m_hwnd;
    TopView& m_top;
    GtkWidget* m_outer;  // what the fixed holds (a scrolled window around a tree, say)
    GtkWidget* m_inner;  // what takes the focus
    FontStyle m_font;
    RECT m_placed{-1, -1, -1, -1};
    int m_syncing = 0;   // > 0 while the view follows the state: its signals are not the user's
};

class TopView : public View {
public:
    explicit TopView(HWND hwnd);
    ~TopView() override;
    void WindowChanged() override;
    void PixelsChanged(const RECT& rect) override
    {
        gtk_widget_queue_draw_area(m_area, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    }
    void BeginResizeDrag(int hit, POINT at, DWORD time) override;

    GtkWidget* Fixed() const { return m_fixed; }
    GtkWindow* Window() const { return GTK_WINDOW(m_window); }
    HWND Handle() const { return m_hwnd; }
    // Views for the controls that have none yet.
    void AdoptChildren();
    void FocusChanged();
    void ApplyCursor(bool wait);

private:
    static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer self);
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean OnConfigure(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean OnPress(GtkWidget*, GdkEventButton* event, gpointer self);
    static void OnDropped(GtkWidget*, GdkDragContext* context, gint x, gint y, GtkSelectionData* data, guint info,
                          guint time, gpointer self);
    void Report();
    void UpdateIcons();
    void UpdateMinimum();

    HWND m_hwnd;
    GtkWidget* m_window;
    GtkWidget* m_fixed;
    GtkWidget* m_area;
    RECT m_shown{0, 0, 0, 0};   // the rectangle last given to GTK or heard from it
    bool m_visible = false;
    bool m_dropTarget = false;
    HICON m_icons[2] = {nullptr, nullptr};
    SIZE m_minimum{0, 0};
};

// ---- child views ----

ChildView::ChildView(HWND hwnd, TopView& top, GtkWidget* outer, GtkWidget* inner)
    : m_hwnd(hwnd), m_top(top), m_outer(outer), m_inner(inner ? inner : outer), m_font(inner ? inner : outer)
{
    gtk_fixed_put(GTK_FIXED(top.Fixed()), m_outer, 0, 0);
    m_font.Apply(FontOf(hwnd));
}

ChildView::~ChildView()
{
    gtk_widget_destroy(m_outer);
}

void ChildView::WindowChanged()
{
    const HWND top = TopLevelOf(m_hwnd);
    const RECT r = RectInTop(m_hwnd, top);
    if (!EqualRect(&r, &m_placed)) {
        m_placed = r;
        gtk_fixed_move(GTK_FIXED(m_top.Fixed()), m_outer, r.left, r.top);
        gtk_widget_set_size_request(m_outer, std::max<LONG>(1, r.right - r.left), std::max<LONG>(1, r.bottom - r.top));
    }
    const bool visible = IsWindowVisible(m_hwnd) != FALSE;
    if (visible != (gtk_widget_get_visible(m_outer) != FALSE)) {
        if (visible)
            gtk_widget_show_all(m_outer);
        else
            gtk_widget_hide(m_outer);
    }
    gtk_widget_set_sensitive(m_outer, IsWindowEnabled(m_hwnd));
}

class TreeView : public ChildView {
public:
    // A row holds its item's handle only; its picture and text come from the control's item
    // as the row is drawn.
    enum { kHandle, kColumns };

    TreeView(HWND hwnd, TopView& top)
        : ChildView(hwnd, top, gtk_scrolled_window_new(nullptr, nullptr), gtk_tree_view_new())
    {
        m_store = NewStore();
        GtkTreeView* view = GTK_TREE_VIEW(m_inner);
        gtk_tree_view_set_headers_visible(view, FALSE);
        gtk_tree_view_set_enable_search(view, FALSE);
        const DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
        gtk_tree_view_set_enable_tree_lines(view, (style & TVS_HASLINES) != 0);
        gtk_tree_view_set_show_expanders(view, (style & TVS_HASBUTTONS) != 0);
        GtkTreeViewColumn* column = gtk_tree_view_column_new();
        GtkCellRenderer* picture = gtk_cell_renderer_pixbuf_new();
        gtk_tree_view_column_pack_start(column, picture, FALSE);
        gtk_tree_view_column_set_cell_data_func(column, picture, PictureOf, this, nullptr);
        GtkCellRenderer* text = gtk_cell_renderer_text_new();
        gtk_tree_view_column_pack_start(column, text, TRUE);
        gtk_tree_view_column_set_cell_data_func(column, text, TextOf, this, nullptr);
        gtk_tree_view_append_column(view, column);
        gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(m_outer), GTK_SHADOW_IN);
        gtk_container_add(GTK_CONTAINER(m_outer), m_inner);
        g_signal_connect(view, "test-expand-row", G_CALLBACK(OnTestExpand), this);
        g_signal_connect(view, "test-collapse-row", G_CALLBACK(OnTestCollapse), this);
        g_signal_connect(view, "row-activated", G_CALLBACK(OnActivated), this);
        g_signal_connect(gtk_tree_view_get_selection(view), "changed", G_CALLBACK(OnSelection), this);
        ImageListChanged();
        // The items that are there already go in as the view is attached.
        TreeData* data = DataAs<TreeData>(hwnd, Kind::TreeView);
        m_stale = data && !data->roots.empty();
        if (!data || data->redraw)
            Attach();
        FontChanged();
    }

    ~TreeView() override
    {
        g_object_unref(m_store);
        for (GdkPixbuf* p : m_pictures)
            g_object_unref(p);
    }

    void FontChanged() override
    {
        ChildView::FontChanged();
        if (TreeData* data = DataAs<TreeData>(m_hwnd, Kind::TreeView)) {
            // The expander takes its own room; the rest of the indent is the level's.
            gint expander = 16;
            gtk_widget_style_get(m_inner, "expander-size", &expander, nullptr);
            gtk_tree_view_set_level_indentation(GTK_TREE_VIEW(m_inner), std::max(0, data->indent - expander - 4));
        }
    }

    void ItemInserted(TreeItem* item) override
    {
        if (!m_attached) {
            m_stale = true;
            return;
        }
        ++m_syncing;
        GtkTreeIter iter;
        GtkTreeIter* parent = item->parent ? Iter(item->parent) : nullptr;
        const auto& siblings = item->parent ? item->parent->children : DataAs<TreeData>(m_hwnd, Kind::TreeView)->roots;
        if (!siblings.empty() && siblings.back() == item) {
            gtk_tree_store_append(m_store, &iter, parent);
        } else {
            const int position = int(std::find(siblings.begin(), siblings.end(), item) - siblings.begin());
            gtk_tree_store_insert(m_store, &iter, parent, position);
        }
        m_iters[item->handle] = iter;
        Fill(item, iter);
        --m_syncing;
    }

    void ItemDeleting(TreeItem* item) override
    {
        if (!m_attached) {
            m_stale = true;
            return;
        }
        auto found = m_iters.find(item->handle);
        if (found == m_iters.end())
            return;
        ++m_syncing;
        // Children go first (the control deletes them first), so the row has none left.
        gtk_tree_store_remove(m_store, &found->second);
        m_iters.erase(found);
        --m_syncing;
    }

    void ItemChanged(TreeItem* item) override
    {
        // The row reads its item when drawn; the view measures it again.
        GtkTreeIter* iter = m_attached ? Iter(item) : nullptr;
        if (!iter)
            return;
        GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(m_store), iter);
        gtk_tree_model_row_changed(GTK_TREE_MODEL(m_store), path, iter);
        gtk_tree_path_free(path);
    }

    void ItemExpanded(TreeItem* item) override
    {
        GtkTreeIter* iter = Iter(item);
        if (!iter || !m_attached)
            return;
        GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(m_store), iter);
        ++m_syncing;
        if (item->state & TVIS_EXPANDED) {
            // A row shows expanded once every row above it is; until then its state waits.
            bool shown = true;
            for (TreeItem* up = item->parent; up; up = up->parent)
                shown = shown && (up->state & TVIS_EXPANDED);
            if (shown) {
                gtk_tree_view_expand_row(GTK_TREE_VIEW(m_inner), path, FALSE);
                RestoreChildren(item);
            }
        } else {
            gtk_tree_view_collapse_row(GTK_TREE_VIEW(m_inner), path);
        }
        --m_syncing;
        gtk_tree_path_free(path);
    }

    void ImageListChanged() override
    {
        for (GdkPixbuf* p : m_pictures)
            g_object_unref(p);
        m_pictures.clear();
        TreeData* data = DataAs<TreeData>(m_hwnd, Kind::TreeView);
        if (data && data->imageList) {
            const int count = ImageList_GetImageCount(data->imageList);
            for (int i = 0; i < count; ++i) {
                std::vector<BYTE> bgra;
                int w = 0, h = 0;
                if (ImageListPicture(data->imageList, i, bgra, w, h))
                    m_pictures.push_back(PixbufOfBgra(bgra, w, h));
            }
        }
        // The rows show the new list's pictures at their height: the view measures them again
        // once it gets its store back.
        if (m_attached) {
            ++m_syncing;
            gtk_tree_view_set_model(GTK_TREE_VIEW(m_inner), nullptr);
            m_attached = false;
            --m_syncing;
            Attach();
        }
        gtk_tree_view_columns_autosize(GTK_TREE_VIEW(m_inner));
        gtk_widget_queue_resize(m_inner);
        gtk_widget_queue_draw(m_inner);
    }

    void TreeSelectionChanged() override
    {
        TreeData* data = DataAs<TreeData>(m_hwnd, Kind::TreeView);
        if (!data || !m_attached)
            return;
        GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(m_inner));
        ++m_syncing;
        if (GtkTreeIter* iter = data->selected ? Iter(data->Item(data->selected)) : nullptr)
            gtk_tree_selection_select_iter(selection, iter);
        else
            gtk_tree_selection_unselect_all(selection);
        --m_syncing;
        gtk_widget_queue_draw(m_inner);
    }

    // A view with its store attached redoes its rows and layout at every insertion, and a
    // store finds a row's path by walking its siblings; so while drawing is off the view
    // drops its store, and takes a new one filled at once when drawing is back on.
    void RedrawChanged() override
    {
        TreeData* data = DataAs<TreeData>(m_hwnd, Kind::TreeView);
        if (!data || data->redraw == m_attached)
            return;
        if (data->redraw) {
            Attach();
            return;
        }
        ++m_syncing;
        gtk_tree_view_set_model(GTK_TREE_VIEW(m_inner), nullptr);
        m_attached = false;
        --m_syncing;
    }

private:
    // Gives the view its store back with the control's expanded rows and selection.
    void Attach()
    {
        ++m_syncing;
        if (m_stale)
            Refill();
        gtk_tree_view_set_model(GTK_TREE_VIEW(m_inner), GTK_TREE_MODEL(m_store));
        m_attached = true;
        if (TreeData* data = DataAs<TreeData>(m_hwnd, Kind::TreeView))
            for (TreeItem* root : data->roots)
                if ((root->state & TVIS_EXPANDED) && Iter(root)) {
                    GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(m_store), Iter(root));
                    gtk_tree_view_expand_row(GTK_TREE_VIEW(m_inner), path, FALSE);
                    gtk_tree_path_free(path);
                    RestoreChildren(root);
                }
        --m_syncing;
        TreeSelectionChanged();
    }

    static GtkTreeStore* NewStore()
    {
        return gtk_tree_store_new(kColumns, G_TYPE_POINTER);
    }

    // A new store with the control's items. Each row goes in first among its parent's rows,
    // the last sibling first and depth first, so every row and its parents stand first while
    // the store finds the path it announces.
    void Refill()
    {
        g_object_unref(m_store);
        m_store = NewStore();
        m_iters.clear();
        m_stale = false;
        if (TreeData* data = DataAs<TreeData>(m_hwnd, Kind::TreeView))
            RefillRows(data->roots, nullptr);
    }

    void RefillRows(const std::vector<TreeItem*>& items, GtkTreeIter* parent)
    {
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            TreeItem* item = *it;
            GtkTreeIter iter;
            gtk_tree_store_insert_with_values(m_store, &iter, parent, 0, kHandle, static_cast<gpointer>(item->handle),
                                              -1);
            m_iters[item->handle] = iter;
            RefillRows(item->children, &iter);
        }
    }

    GtkTreeIter* Iter(TreeItem* item)
    {
        if (!item)
            return nullptr;
        auto found = m_iters.find(item->handle);
        return found == m_iters.end() ? nullptr : &found->second;
    }

    void RestoreChildren(TreeItem* item)
    {
        for (TreeItem* child : item->children)
            if ((child->state & TVIS_EXPANDED) && Iter(child)) {
                GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(m_store), Iter(child));
                gtk_tree_view_expand_row(GTK_TREE_VIEW(m_inner), path, FALSE);
                gtk_tree_path_free(path);
                RestoreChildren(child);
            }
    }

    void Fill(TreeItem* item, GtkTreeIter& iter)
    {
        gtk_tree_store_set(m_store, &iter, kHandle, static_cast<gpointer>(item->handle), -1);
    }

    TreeItem* ItemAt(GtkTreeModel* model, GtkTreeIter* iter)
    {
        gpointer handle = nullptr;
        gtk_tree_model_get(model, iter, kHandle, &handle, -1);
        TreeData* data = DataAs<TreeData>(m_hwnd, Kind::TreeView);
        return data ? data->Item(static_cast<HTREEITEM>(handle)) : nullptr;
    }

    GdkPixbuf* Picture(int index) const
    {
        return index >= 0 && size_t(index) < m_pictures.size() ? m_pictures[size_t(index)] : nullptr;
    }

    HTREEITEM HandleAt(GtkTreeIter* iter)
    {
        gpointer handle = nullptr;
        gtk_tree_model_get(GTK_TREE_MODEL(m_store), iter, kHandle, &handle, -1);
        return static_cast<HTREEITEM>(handle);
    }

    static void PictureOf(GtkTreeViewColumn*, GtkCellRenderer* cell, GtkTreeModel* model, GtkTreeIter* iter,
                          gpointer self)
    {
        auto* view = static_cast<TreeView*>(self);
        GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view->m_inner));
        GdkPixbuf* picture = nullptr;
        if (TreeItem* item = view->ItemAt(model, iter))
            picture = view->Picture(gtk_tree_selection_iter_is_selected(selection, iter) ? item->selectedImage
                                                                                          : item->image);
        g_object_set(cell, "pixbuf", picture, nullptr);
    }

    static void TextOf(GtkTreeViewColumn*, GtkCellRenderer* cell, GtkTreeModel* model, GtkTreeIter* iter,
                       gpointer self)
    {
        TreeItem* item = static_cast<TreeView*>(self)->ItemAt(model, iter);
        g_object_set(cell, "text", item ? Utf8(item->text).c_str() : "", nullptr);
    }

    static gboolean OnTestExpand(GtkTreeView*, GtkTreeIter* iter, GtkTreePath*, gpointer self)
    {
        return static_cast<TreeView*>(self)->Ask(iter, TVE_EXPAND);
    }

    static gboolean OnTestCollapse(GtkTreeView*, GtkTreeIter* iter, GtkTreePath*, gpointer self)
    {
        return static_cast<TreeView*>(self)->Ask(iter, TVE_COLLAPSE);
    }

    // The user's expansion waits for the control's answer; the view follows the control.
    gboolean Ask(GtkTreeIter* iter, UINT action)
    {
        if (m_syncing)
            return FALSE;
        PostMessageA(m_hwnd, WM_LAYER_TREEEXPAND, WPARAM(HandleAt(iter)), action);
        return TRUE;
    }

    static void OnActivated(GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn*, gpointer self)
    {
        auto* view = static_cast<TreeView*>(self);
        GtkTreeIter iter;
        if (gtk_tree_model_get_iter(GTK_TREE_MODEL(view->m_store), &iter, path))
            PostMessageA(view->m_hwnd, WM_LAYER_TREEDBLCLK, WPARAM(view->HandleAt(&iter)), 0);
    }

    static void OnSelection(GtkTreeSelection* selection, gpointer self)
    {
        auto* view = static_cast<TreeView*>(self);
        if (view->m_syncing)
            return;
        GtkTreeIter iter;
        GtkTreeModel* model = nullptr;
        if (gtk_tree_selection_get_selected(selection, &model, &iter))
            PostMessageA(view->m_hwnd, WM_LAYER_TREESELECT, WPARAM(view->HandleAt(&iter)), 0);
    }

    GtkTreeStore* m_store;
    bool m_attached = false;  // the view shows m_store
    bool m_stale = false;     // the control's items changed while the view had no store
    std::unordered_map<HTREEITEM, GtkTreeIter> m_iters;
    std::vector<GdkPixbuf*> m_pictures;
};

class MultiLineEditView : public ChildView {
public:
    MultiLineEditView(HWND hwnd, TopView& top)
        : ChildView(hwnd, top, gtk_scrolled_window_new(nullptr, nullptr), gtk_text_view_new())
    {
        const DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
        gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(m_inner), (style & WS_HSCROLL) ? GTK_WRAP_NONE : GTK_WRAP_WORD);
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(m_outer),
                                       (style & WS_HSCROLL) ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER,
                                       (style & WS_VSCROLL) ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER);
        gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(m_outer), GTK_SHADOW_IN);
        gtk_container_add(GTK_CONTAINER(m_outer), m_inner);
        g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(m_inner)), "changed", G_CALLBACK(OnChanged), this);
        EditStateChanged();
        WindowChanged();
    }

    void WindowChanged() override
    {
        ChildView::WindowChanged();
        const std::string text = TextOf(m_hwnd);
        if (text != m_text) {
            m_text = text;
            ++m_syncing;
            const std::string utf8 = Utf8(text);
            gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(m_inner)), utf8.c_str(), int(utf8.size()));
            --m_syncing;
        }
    }

    void EditStateChanged() override
    {
        const bool readOnly = (GetWindowLongA(m_hwnd, GWL_STYLE) & ES_READONLY) != 0;
        gtk_text_view_set_editable(GTK_TEXT_VIEW(m_inner), !readOnly);
        gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(m_inner), !readOnly);
    }

private:
    static void OnChanged(GtkTextBuffer* buffer, gpointer self)
    {
        auto* view = static_cast<MultiLineEditView*>(self);
        if (view->m_syncing)
            return;
        GtkTextIter start, end;
        gtk_text_buffer_get_bounds(buffer, &start, &end);
        gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
        view->m_text = Utf8ToCp1252(text ? text : "");
        g_free(text);
        PostMessageA(view->m_hwnd, WM_LAYER_EDITTEXT, 0, LPARAM(new std::string(view->m_text)));
    }

    std::string m_text;
};

class LineEditView : public ChildView {
public:
    LineEditView(HWND hwnd, TopView& top) : ChildView(hwnd, top, gtk_entry_new(), nullptr)
    {
        const DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
        gtk_entry_set_visibility(GTK_ENTRY(m_inner), !(style & ES_PASSWORD));
        // The control's rectangle decides the width, however narrow.
        gtk_entry_set_width_chars(GTK_ENTRY(m_inner), 1);
        if (style & ES_UPPERCASE)
            g_signal_connect(m_inner, "insert-text", G_CALLBACK(OnInsertCapitals), this);
        g_signal_connect(m_inner, "changed", G_CALLBACK(OnChanged), this);
        EditStateChanged();
        WindowChanged();
    }

    void WindowChanged() override
    {
        ChildView::WindowChanged();
        const std::string text = TextOf(m_hwnd);
        if (text != m_text) {
            m_text = text;
            ++m_syncing;
            gtk_entry_set_text(GTK_ENTRY(m_inner), Utf8(text).c_str());
            --m_syncing;
        }
    }

    void EditStateChanged() override
    {
        gtk_editable_set_editable(GTK_EDITABLE(m_inner), !(GetWindowLongA(m_hwnd, GWL_STYLE) & ES_READONLY));
    }

private:
    // What is typed goes in as capitals.
    static void OnInsertCapitals(GtkEditable* editable, gchar* text, gint length, gint* position, gpointer self)
    {
        gchar* upper = g_utf8_strup(text, length);
        if (std::strcmp(upper, text) != 0) {
            g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(OnInsertCapitals), self);
            gtk_editable_insert_text(editable, upper, -1, position);
            g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(OnInsertCapitals), self);
            g_signal_stop_emission_by_name(editable, "insert-text");
        }
        g_free(upper);
    }

    static void OnChanged(GtkEditable* editable, gpointer self)
    {
        auto* view = static_cast<LineEditView*>(self);
        if (view->m_syncing)
            return;
        view->m_text = Utf8ToCp1252(gtk_entry_get_text(GTK_ENTRY(editable)));
        PostMessageA(view->m_hwnd, WM_LAYER_EDITTEXT, 0, LPARAM(new std::string(view->m_text)));
    }

    std::string m_text;
};

// The combo box, and over it the layer its procedure draws frames on (input passes through).
class ComboView : public ChildView {
public:
    ComboView(HWND hwnd, TopView& top)
        : ChildView(hwnd, top,
                    (GetWindowLongA(hwnd, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST ? gtk_combo_box_text_new()
                                                                                : gtk_combo_box_text_new_with_entry(),
                    nullptr)
    {
        // The field is as high as the control: GTK's padding gives way.
        m_font.SetExtra(" # entry, # button { min-height: 0; padding-top: 0; padding-bottom: 0; }"
                        " # button { padding-left: 2px; padding-right: 2px; }");
        m_font.Apply(FontOf(hwnd));
        // Only the control's width counts, not the entry's wish for room.
        if (GtkWidget* entry = gtk_bin_get_child(GTK_BIN(m_inner)))
            if (GTK_IS_ENTRY(entry)) {
                gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);
                // The wheel over the field moves through the items, as the combo box does.
                gtk_widget_add_events(entry, GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
            }
        gtk_widget_set_hexpand(m_inner, FALSE);
        // Without a window of its own the layer draws over the control and never takes its
        // input: a window with an empty input shape still kept the clicks from the control.
        m_layer = gtk_drawing_area_new();
        gtk_widget_set_has_window(m_layer, FALSE);
        gtk_fixed_put(GTK_FIXED(top.Fixed()), m_layer, 0, 0);
        g_signal_connect(m_layer, "draw", G_CALLBACK(OnDrawLayer), this);
        g_signal_connect(m_inner, "changed", G_CALLBACK(OnChanged), this);
        g_signal_connect(m_inner, "notify::popup-shown", G_CALLBACK(OnPopup), this);
        ItemsChanged();
        WindowChanged();
    }

    ~ComboView() override { gtk_widget_destroy(m_layer); }

    void WindowChanged() override
    {
        ChildView::WindowChanged();
        const RECT r = RectInTop(m_hwnd, TopLevelOf(m_hwnd));
        gtk_fixed_move(GTK_FIXED(m_top.Fixed()), m_layer, r.left, r.top);
        gtk_widget_set_size_request(m_layer, std::max<LONG>(1, r.right - r.left), std::max<LONG>(1, r.bottom - r.top));
        if (IsWindowVisible(m_hwnd))
            gtk_widget_show(m_layer);
        else
            gtk_widget_hide(m_layer);
        // A dropped-down list shows in its own window; the control's height in the table is
        // that list's, the field is as high as GTK makes it.
        GtkWidget* entry = gtk_bin_get_child(GTK_BIN(m_inner));
        const std::string text = TextOf(m_hwnd);
        if (entry && GTK_IS_ENTRY(entry) && text != m_text) {
            m_text = text;
            ++m_syncing;
            gtk_entry_set_text(GTK_ENTRY(entry), Utf8(text).c_str());
            --m_syncing;
        }
    }

    void ItemsChanged() override
    {
        ComboData* data = DataAs<ComboData>(m_hwnd, Kind::ComboBox);
        if (!data)
            return;
        ++m_syncing;
        gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(m_inner));
        for (const ComboItem& item : data->items)
            gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(m_inner), Utf8(item.text).c_str());
        --m_syncing;
        SelectionChanged();
    }

    void SelectionChanged() override
    {
        ComboData* data = DataAs<ComboData>(m_hwnd, Kind::ComboBox);
        if (!data)
            return;
        ++m_syncing;
        if (gtk_combo_box_get_active(GTK_COMBO_BOX(m_inner)) != data->selected)
            gtk_combo_box_set_active(GTK_COMBO_BOX(m_inner), data->selected);
        --m_syncing;
        WindowChanged();
    }

    void DroppedChanged() override
    {
        ComboData* data = DataAs<ComboData>(m_hwnd, Kind::ComboBox);
        if (!data)
            return;
        gboolean shown = FALSE;
        g_object_get(m_inner, "popup-shown", &shown, nullptr);
        if (bool(shown) == data->dropped)
            return;
        ++m_syncing;
        if (data->dropped)
            gtk_combo_box_popup(GTK_COMBO_BOX(m_inner));
        else
            gtk_combo_box_popdown(GTK_COMBO_BOX(m_inner));
        --m_syncing;
    }

    void PixelsChanged(const RECT&) override { gtk_widget_queue_draw(m_layer); }

private:
    static gboolean OnDrawLayer(GtkWidget*, cairo_t* cr, gpointer self)
    {
        auto* view = static_cast<ComboView*>(self);
        Picture picture;
        if (!CopyPicture(view->m_hwnd, picture, nullptr) || picture.width <= 0 || picture.height <= 0)
            return FALSE;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
        unsigned char* bits = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < picture.height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(bits + y * stride);
            for (int x = 0; x < picture.width; ++x) {
                const DWORD value = picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)] & 0x00FFFFFFu;
                row[x] = value == kTransparentPixel ? 0u : (0xFF000000u | value);
            }
        }
        cairo_surface_mark_dirty(surface);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(surface);
        return FALSE;
    }

    static void OnChanged(GtkComboBox* combo, gpointer self)
    {
        auto* view = static_cast<ComboView*>(self);
        if (view->m_syncing)
            return;
        const int active = gtk_combo_box_get_active(combo);
        if (active >= 0) {
            view->m_text.clear();
            PostMessageA(view->m_hwnd, WM_LAYER_COMBOSELECT, WPARAM(active), 0);
            return;
        }
        GtkWidget* entry = gtk_bin_get_child(GTK_BIN(combo));
        if (entry && GTK_IS_ENTRY(entry)) {
            view->m_text = Utf8ToCp1252(gtk_entry_get_text(GTK_ENTRY(entry)));
            PostMessageA(view->m_hwnd, WM_LAYER_EDITTEXT, 0, LPARAM(new std::string(view->m_text)));
        }
    }

    static void OnPopup(GObject* combo, GParamSpec*, gpointer self)
    {
        auto* view = static_cast<ComboView*>(self);
        if (view->m_syncing)
            return;
        gboolean shown = FALSE;
        g_object_get(combo, "popup-shown", &shown, nullptr);
        PostMessageA(view->m_hwnd, WM_LAYER_COMBODROPPED, shown ? TRUE : FALSE, 0);
    }

    GtkWidget* m_layer;
    std::string m_text;
};

// ---- the top-level window ----

TopView::TopView(HWND hwnd) : m_hwnd(hwnd)
{
    m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    m_fixed = gtk_fixed_new();
    m_area = gtk_drawing_area_new();
    gtk_widget_set_can_focus(m_area, TRUE);
    gtk_widget_add_events(m_area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                      GDK_LEAVE_NOTIFY_MASK | GDK_ENTER_NOTIFY_MASK | GDK_KEY_PRESS_MASK);
    gtk_fixed_put(GTK_FIXED(m_fixed), m_area, 0, 0);
    gtk_container_add(GTK_CONTAINER(m_window), m_fixed);
    g_signal_connect(m_area, "draw", G_CALLBACK(OnDraw), this);
    g_signal_connect(m_area, "button-press-event", G_CALLBACK(OnPress), this);
    g_signal_connect(m_window, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(m_window, "configure-event", G_CALLBACK(OnConfigure), this);
    g_signal_connect(m_window, "drag-data-received", G_CALLBACK(OnDropped), this);
    gtk_widget_realize(m_window);
    L().tops[gtk_widget_get_window(m_window)] = this;
    WindowChanged();
}

TopView::~TopView()
{
    L().tops.erase(gtk_widget_get_window(m_window));
    gtk_widget_destroy(m_window);
}

void TopView::AdoptChildren()
{
    std::vector<HWND> stack;
    for (HWND child = GetWindow(m_hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        stack.push_back(child);
    // Bottom of the z-order first, so that GTK stacks them as the window layer does.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        const HWND hwnd = stack.back();
        stack.pop_back();
        ControlData* data = DataOf(hwnd);
        if (data && !data->view) {
            const DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
            switch (data->kind) {
            case Kind::TreeView: data->view = std::make_unique<TreeView>(hwnd, *this); break;
            case Kind::Edit:
                if (style & ES_MULTILINE)
                    data->view = std::make_unique<MultiLineEditView>(hwnd, *this);
                else
                    data->view = std::make_unique<LineEditView>(hwnd, *this);
                break;
            case Kind::ComboBox: data->view = std::make_unique<ComboView>(hwnd, *this); break;
            default: break;
            }
            if (data->view)
                data->view->WindowChanged();
        }
        // Controls inside a child dialog (a wizard page) belong to the same window.
        std::vector<HWND> inner;
        for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            inner.push_back(child);
        stack.insert(stack.end(), inner.begin(), inner.end());
    }
}

void TopView::WindowChanged()
{
    gtk_window_set_title(GTK_WINDOW(m_window), Utf8(TextOf(m_hwnd)).c_str());
    const DWORD style = DWORD(GetWindowLongA(m_hwnd, GWL_STYLE));
    gtk_window_set_resizable(GTK_WINDOW(m_window), (style & WS_THICKFRAME) != 0);
    // A popup without a caption has no frame of the window manager either.
    gtk_window_set_decorated(GTK_WINDOW(m_window), (style & WS_CAPTION) == WS_CAPTION);
    RECT r{};
    GetWindowRect(m_hwnd, &r);
    const LONG width = std::max<LONG>(1, r.right - r.left), height = std::max<LONG>(1, r.bottom - r.top);
    gtk_widget_set_size_request(m_area, width, height);
    if (width != m_shown.right - m_shown.left || height != m_shown.bottom - m_shown.top)
        gtk_window_resize(GTK_WINDOW(m_window), width, height);
    if (r.left != m_shown.left || r.top != m_shown.top)
        gtk_window_move(GTK_WINDOW(m_window), r.left, r.top);
    m_shown = r;
    HWND owner = GetParent(m_hwnd);
    for (auto& [gdk, view] : L().tops)
        if (view->m_hwnd == owner)
            gtk_window_set_transient_for(GTK_WINDOW(m_window), view->Window());
    const bool accept = (GetWindowLongA(m_hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
    if (accept != m_dropTarget) {
        m_dropTarget = accept;
        if (accept) {
            static const GtkTargetEntry uris[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
            gtk_drag_dest_set(m_window, GTK_DEST_DEFAULT_ALL, uris, 1, GDK_ACTION_COPY);
        } else {
            gtk_drag_dest_unset(m_window);
        }
    }
    gtk_widget_set_sensitive(m_fixed, IsWindowEnabled(m_hwnd));
    UpdateIcons();
    const bool visible = IsWindowVisible(m_hwnd) != FALSE;
    if (visible != m_visible) {
        m_visible = visible;
        if (visible) {
            UpdateMinimum();
            gtk_widget_show_all(m_window);
            // Views hidden in the state stay hidden.
            AdoptChildren();
            for (HWND child = GetWindow(m_hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                Tell(child, [](View& v) { v.WindowChanged(); });
            gtk_window_present(GTK_WINDOW(m_window));
        } else {
            gtk_widget_hide(m_window);
        }
    }
}

void TopView::UpdateIcons()
{
    HICON small = HICON(SendMessageA(m_hwnd, WM_GETICON, ICON_SMALL, 0));
    HICON big = HICON(SendMessageA(m_hwnd, WM_GETICON, ICON_BIG, 0));
    if (small == m_icons[0] && big == m_icons[1])
        return;
    m_icons[0] = small;
    m_icons[1] = big;
    GList* list = nullptr;
    for (HICON icon : {small, big}) {
        auto data = ui::GetCursorData(icon);
        if (!data || data->frames.empty())
            continue;
        const ui::CursorPicture& p = data->frames.front();
        if (GdkPixbuf* pixbuf = PixbufOfBgra(p.pixels, p.width, p.height))
            list = g_list_append(list, pixbuf);
    }
    gtk_window_set_icon_list(GTK_WINDOW(m_window), list);
    g_list_free_full(list, g_object_unref);
}

// The smallest size the dialog allows, asked with the smallest proposal.
void TopView::UpdateMinimum()
{
    if (!(GetWindowLongA(m_hwnd, GWL_STYLE) & WS_THICKFRAME))
        return;
    RECT r{};
    GetWindowRect(m_hwnd, &r);
    RECT proposal{r.left, r.top, r.left + 1, r.top + 1};
    SendMessageA(m_hwnd, WM_SIZING, WMSZ_BOTTOMRIGHT, LPARAM(&proposal));
    m_minimum = SIZE{std::max<LONG>(1, proposal.right - proposal.left), std::max<LONG>(1, proposal.bottom - proposal.top)};
    GdkGeometry hints{};
    hints.min_width = m_minimum.cx;
    hints.min_height = m_minimum.cy;
    gtk_window_set_geometry_hints(GTK_WINDOW(m_window), nullptr, &hints, GDK_HINT_MIN_SIZE);
    // The picture area may be smaller than the window's first size once the user shrinks it.
    gtk_widget_set_size_request(m_area, m_minimum.cx, m_minimum.cy);
}

void TopView::FocusChanged()
{
    HWND focus = GetFocus();
    ControlData* data = focus ? DataOf(focus) : nullptr;
    ChildView* child = data && data->view ? dynamic_cast<ChildView*>(data->view.get()) : nullptr;
    if (child && TopLevelOf(focus) == m_hwnd) {
        if (!gtk_widget_has_focus(child->Inner())) {
            GtkWidget* target = child->Inner();
            // A combo box with an entry takes the focus in its entry.
            if (GTK_IS_COMBO_BOX(target) && gtk_bin_get_child(GTK_BIN(target)))
                target = gtk_bin_get_child(GTK_BIN(target));
            gtk_widget_grab_focus(target);
        }
    } else if (focus && TopLevelOf(focus) == m_hwnd && !gtk_widget_has_focus(m_area)) {
        // Keys go to the window layer's focus window; no native widget may take them.
        gtk_widget_grab_focus(m_area);
    }
}

void TopView::ApplyCursor(bool wait)
{
    GdkWindow* window = gtk_widget_get_window(m_window);
    if (!window)
        return;
    GdkCursor* cursor = wait ? gdk_cursor_new_from_name(gdk_display_get_default(), "wait") : nullptr;
    gdk_window_set_cursor(window, cursor);
    if (cursor)
        g_object_unref(cursor);
}

void TopView::BeginResizeDrag(int hit, POINT at, DWORD time)
{
    GdkWindowEdge edge;
    switch (hit) {
    case HTLEFT: edge = GDK_WINDOW_EDGE_WEST; break;
    case HTRIGHT: edge = GDK_WINDOW_EDGE_EAST; break;
    case HTTOP: edge = GDK_WINDOW_EDGE_NORTH; break;
    case HTTOPLEFT: edge = GDK_WINDOW_EDGE_NORTH_WEST; break;
    case HTTOPRIGHT: edge = GDK_WINDOW_EDGE_NORTH_EAST; break;
    case HTBOTTOM: edge = GDK_WINDOW_EDGE_SOUTH; break;
    case HTBOTTOMLEFT: edge = GDK_WINDOW_EDGE_SOUTH_WEST; break;
    default: edge = GDK_WINDOW_EDGE_SOUTH_EAST; break;
    }
    // The button is up when the press came as a click: nothing to drag then.
    if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000))
        return;
    gtk_window_begin_resize_drag(GTK_WINDOW(m_window), edge, 1, at.x, at.y, time);
}

gboolean TopView::OnDraw(GtkWidget*, cairo_t* cr, gpointer self)
{
    auto* view = static_cast<TopView*>(self);
    Picture picture;
    if (!CopyPicture(view->m_hwnd, picture, nullptr) || picture.width <= 0 || picture.height <= 0) {
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        cairo_set_source_rgb(cr, GetRValue(face) / 255.0, GetGValue(face) / 255.0, GetBValue(face) / 255.0);
        cairo_paint(cr);
        return FALSE;
    }
    // The picture's bytes are blue, green, red and an unused byte: cairo's RGB24 on this
    // machine's byte order.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(picture.pixels.data()), CAIRO_FORMAT_RGB24, picture.width, picture.height,
        picture.width * 4);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(surface);
    return FALSE;
}

gboolean TopView::OnDelete(GtkWidget*, GdkEvent*, gpointer self)
{
    PostMessageA(static_cast<TopView*>(self)->m_hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    return TRUE;  // the dialog decides
}

gboolean TopView::OnConfigure(GtkWidget*, GdkEvent*, gpointer self)
{
    static_cast<TopView*>(self)->Report();
    return FALSE;
}

// The window system moved or resized the window: the window layer's rectangle follows.
void TopView::Report()
{
    GdkWindow* window = gtk_widget_get_window(m_fixed);
    if (!window)
        return;
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    int width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(m_window), &width, &height);
    RECT r{};
    GetWindowRect(m_hwnd, &r);
    if (r.left != x || r.top != y) {
        m_shown.left = x;
        m_shown.top = y;
        SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    if (width > 0 && height > 0 && (width != r.right - r.left || height != r.bottom - r.top)) {
        m_shown.right = m_shown.left + width;
        m_shown.bottom = m_shown.top + height;
        PostMessageA(m_hwnd, WM_LAYER_RESIZED, 0, MAKELPARAM(width, height));
    }
}

gboolean TopView::OnPress(GtkWidget*, GdkEventButton* event, gpointer self)
{
    if (event->type == GDK_BUTTON_PRESS && event->button == 1)
        PostMessageA(static_cast<TopView*>(self)->m_hwnd, WM_LAYER_PRESSED, WPARAM(event->time),
                     MAKELPARAM(int(event->x_root), int(event->y_root)));
    return FALSE;
}

void TopView::OnDropped(GtkWidget*, GdkDragContext* context, gint x, gint y, GtkSelectionData* data, guint,
                        guint time, gpointer self)
{
    auto* view = static_cast<TopView*>(self);
    std::vector<std::string> paths;
    if (gchar** uris = gtk_selection_data_get_uris(data)) {
        for (gchar** uri = uris; *uri; ++uri)
            if (gchar* file = g_filename_from_uri(*uri, nullptr, nullptr)) {
                // Files reach the program in Windows form: host paths are on drive Z:.
                paths.push_back(Utf8ToCp1252(WinPathFromHost(file)));
                g_free(file);
            }
        g_strfreev(uris);
    }
    int fx = x, fy = y;
    gtk_widget_translate_coordinates(view->m_window, view->m_fixed, x, y, &fx, &fy);
    const bool taken = !paths.empty() && DropFiles(view->m_hwnd, paths, POINT{fx, fy});
    gtk_drag_finish(context, taken, FALSE, time);
}

// ---- the layer ----

void MarkDirty(HWND hwnd)
{
    if (!g_running || !hwnd)
        return;
    {
        std::lock_guard<std::mutex> lock(L().mutex);
        L().dirty.insert(hwnd);
    }
    g_main_context_wakeup(nullptr);
}

TopView* TopViewOf(HWND top)
{
    ControlData* data = DataOf(top);
    return data && data->view ? dynamic_cast<TopView*>(data->view.get()) : nullptr;
}

// Brings the GTK side up to the window layer's state; on the GTK thread, between events.
void Sync()
{
    std::set<HWND> dirty;
    {
        std::lock_guard<std::mutex> lock(L().mutex);
        dirty.swap(L().dirty);
    }
    std::set<HWND> tops;
    for (HWND hwnd : dirty) {
        if (!IsWindow(hwnd))
            continue;
        const HWND top = TopLevelOf(hwnd);
        DialogData* dialog = DataAs<DialogData>(top, Kind::Dialog);
        if (!dialog)
            continue;
        if (!dialog->view) {
            if (!IsWindowVisible(top))
                continue;  // nothing to show until it is shown
            dialog->view = std::make_unique<TopView>(top);
        }
        tops.insert(top);
        if (hwnd == top)
            continue;
        ControlData* data = DataOf(hwnd);
        if (data && data->view) {
            data->view->WindowChanged();
            continue;
        }
        // A child dialog (a wizard page) shown, hidden or moved: its controls' views follow.
        std::vector<HWND> stack;
        for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            stack.push_back(child);
        while (!stack.empty()) {
            const HWND child = stack.back();
            stack.pop_back();
            if (ControlData* inner = DataOf(child))
                if (inner->view)
                    inner->view->WindowChanged();
            for (HWND next = GetWindow(child, GW_CHILD); next; next = GetWindow(next, GW_HWNDNEXT))
                stack.push_back(next);
        }
    }
    for (HWND top : tops)
        if (TopView* view = TopViewOf(top)) {
            view->WindowChanged();
            view->AdoptChildren();
            view->FocusChanged();
        }
    // The wait cursor shows over the dialogs while the program has it set.
    const HCURSOR cursor = GetCursor();
    if (cursor != L().shownCursor) {
        L().shownCursor = cursor;
        const bool wait = cursor && cursor == LoadCursorA(nullptr, IDC_WAIT);
        for (auto& [gdk, view] : L().tops)
            view->ApplyCursor(wait);
    }
    gdk_display_flush(gdk_display_get_default());
}

void OnWindowChange(HWND hwnd)
{
    MarkDirty(hwnd);
}

void Wait(void*, DWORD milliseconds)
{
    Sync();
    if (milliseconds == 0) {
        // A poll: what GTK has ready, without blocking (a bounded number of turns, as
        // sources may always be ready).
        for (int turn = 0; turn < 32 && g_main_context_iteration(nullptr, FALSE); ++turn) {
        }
        return;
    }
    bool timedOut = false;
    guint timer = 0;
    if (milliseconds != INFINITE)
        timer = g_timeout_add(milliseconds ? milliseconds : 1, [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        }, &timedOut);
    g_main_context_iteration(nullptr, TRUE);
    if (timer && !timedOut)
        g_source_remove(timer);
}

void Wake(void*)
{
    g_main_context_wakeup(nullptr);
}

int VirtualKey(guint keyval)
{
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z)
        return int('A' + (keyval - GDK_KEY_a));
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z)
        return int('A' + (keyval - GDK_KEY_A));
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)
        return int('0' + (keyval - GDK_KEY_0));
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12)
        return int(VK_F1 + (keyval - GDK_KEY_F1));
    switch (keyval) {
    case GDK_KEY_BackSpace: return VK_BACK;
    case GDK_KEY_Tab: case GDK_KEY_ISO_Left_Tab: return VK_TAB;
    case GDK_KEY_Return: case GDK_KEY_KP_Enter: return VK_RETURN;
    case GDK_KEY_Escape: return VK_ESCAPE;
    case GDK_KEY_space: return VK_SPACE;
    case GDK_KEY_Page_Up: return VK_PRIOR;
    case GDK_KEY_Page_Down: return VK_NEXT;
    case GDK_KEY_End: return VK_END;
    case GDK_KEY_Home: return VK_HOME;
    case GDK_KEY_Left: return VK_LEFT;
    case GDK_KEY_Up: return VK_UP;
    case GDK_KEY_Right: return VK_RIGHT;
    case GDK_KEY_Down: return VK_DOWN;
    case GDK_KEY_Insert: return VK_INSERT;
    case GDK_KEY_Delete: return VK_DELETE;
    case GDK_KEY_Shift_L: return VK_LSHIFT;
    case GDK_KEY_Shift_R: return VK_RSHIFT;
    case GDK_KEY_Control_L: return VK_LCONTROL;
    case GDK_KEY_Control_R: return VK_RCONTROL;
    case GDK_KEY_Alt_L: return VK_LMENU;
    case GDK_KEY_Alt_R: case GDK_KEY_ISO_Level3_Shift: return VK_RMENU;
    case GDK_KEY_KP_Add: return VK_ADD;
    case GDK_KEY_KP_Subtract: return VK_SUBTRACT;
    default: return 0;
    }
}

// The window layer's modifier keys go up when GDK says they are not held.
void ReleaseModifiers(guint state)
{
    struct Modifier {
        guint mask;
        int keys[2];
    } modifiers[] = {{GDK_MOD1_MASK, {VK_LMENU, VK_RMENU}},
                     {GDK_SHIFT_MASK, {VK_LSHIFT, VK_RSHIFT}},
                     {GDK_CONTROL_MASK, {VK_LCONTROL, VK_RCONTROL}}};
    for (const Modifier& m : modifiers)
        if (!(state & m.mask))
            for (int vk : m.keys)
                if (GetAsyncKeyState(vk) & 0x8000)
                    DesktopInjectKey(vk, FALSE);
}

// Every GDK event passes here first. Pointer and keys of the layer's windows become input of
// the window layer; the keys of a dialog's keyboard interface go nowhere else.
void FilterEvent(GdkEvent* event, gpointer)
{
    GdkWindow* window = event->any.window;
    TopView* top = nullptr;
    if (window) {
        auto found = L().tops.find(gdk_window_get_toplevel(window));
        if (found != L().tops.end())
            top = found->second;
    }
    bool swallow = false;
    if (top) {
        switch (event->type) {
        case GDK_MOTION_NOTIFY:
            DesktopInjectMouseMove(int(event->motion.x_root), int(event->motion.y_root));
            break;
        case GDK_ENTER_NOTIFY:
        case GDK_LEAVE_NOTIFY:
            DesktopInjectMouseMove(int(event->crossing.x_root), int(event->crossing.y_root));
            break;
        case GDK_BUTTON_PRESS:
        case GDK_BUTTON_RELEASE: {
            const guint button = event->button.button;
            const int vk = button == 1 ? VK_LBUTTON : button == 3 ? VK_RBUTTON : button == 2 ? VK_MBUTTON : 0;
            if (vk) {
                DesktopInjectMouseMove(int(event->button.x_root), int(event->button.y_root));
                DesktopInjectMouseButton(vk, event->type == GDK_BUTTON_PRESS);
            }
            break;
        }
        case GDK_FOCUS_CHANGE:
            // Keys released while another window had the keyboard never came here.
            ReleaseModifiers(0);
            break;
        case GDK_KEY_PRESS:
        case GDK_KEY_RELEASE: {
            ReleaseModifiers(event->key.state);
            const guint keyval = event->key.keyval;
            const int vk = VirtualKey(keyval);
            const bool down = event->type == GDK_KEY_PRESS;
            const bool alt = (event->key.state & GDK_MOD1_MASK) != 0;
            const bool control = (event->key.state & GDK_CONTROL_MASK) != 0;
            if (vk)
                DesktopInjectKey(vk, down);
            if (down) {
                const gunichar c = gdk_keyval_to_unicode(keyval);
                const unsigned char cp = c ? UnicodeCharToCp1252(char32_t(c)) : 0;
                if (cp >= 32 && !control)
                    DesktopInjectChar(cp);
            }
            // Tab, Enter, Escape and Alt with a key belong to the dialog's keyboard interface.
            swallow = vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE || (alt && vk && vk != VK_LMENU && vk != VK_RMENU);
            break;
        }
        default:
            break;
        }
    }
    if (!swallow)
        gtk_main_do_event(event);
}

COLORREF ColorOf(const GdkRGBA& c)
{
    return RGB(int(c.red * 255 + 0.5), int(c.green * 255 + 0.5), int(c.blue * 255 + 0.5));
}

COLORREF Scale(COLORREF c, double k)
{
    auto f = [&](int v) { return std::clamp(int(v * k + 0.5), 0, 255); };
    return RGB(f(GetRValue(c)), f(GetGValue(c)), f(GetBValue(c)));
}

COLORREF Lighten(COLORREF c, double k)
{
    auto f = [&](int v) { return std::clamp(int(v + (255 - v) * k + 0.5), 0, 255); };
    return RGB(f(GetRValue(c)), f(GetGValue(c)), f(GetBValue(c)));
}

// The theme's colours stand for the system's.
void TakeThemeColors()
{
    GtkWidget* probe = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkStyleContext* style = gtk_widget_get_style_context(probe);
    GdkRGBA bg{0.83, 0.82, 0.78, 1}, fg{0, 0, 0, 1}, base{1, 1, 1, 1}, text{0, 0, 0, 1};
    GdkRGBA selectedBg{0, 0, 0.5, 1}, selectedFg{1, 1, 1, 1};
    gtk_style_context_lookup_color(style, "theme_bg_color", &bg);
    gtk_style_context_lookup_color(style, "theme_fg_color", &fg);
    gtk_style_context_lookup_color(style, "theme_base_color", &base);
    gtk_style_context_lookup_color(style, "theme_text_color", &text);
    gtk_style_context_lookup_color(style, "theme_selected_bg_color", &selectedBg);
    gtk_style_context_lookup_color(style, "theme_selected_fg_color", &selectedFg);
    gtk_widget_destroy(probe);
    const COLORREF face = ColorOf(bg);
    const int indexes[] = {COLOR_BTNFACE, COLOR_3DLIGHT, COLOR_BTNSHADOW, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT,
                           COLOR_BTNTEXT, COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT,
                           COLOR_GRAYTEXT};
    const COLORREF colors[] = {face,          face,           Scale(face, 0.62),     Scale(face, 0.35),
                               Lighten(face, 0.8), ColorOf(fg), ColorOf(base),         ColorOf(text),
                               ColorOf(selectedBg), ColorOf(selectedFg), Scale(face, 0.55)};
    SetSysColors(int(sizeof indexes / sizeof indexes[0]), indexes, colors);
}

GtkWindow* ParentWindow(HWND owner)
{
    HWND top = owner ? TopLevelOf(owner) : GetActiveWindow();
    if (TopView* view = top ? TopViewOf(top) : nullptr)
        return view->Window();
    return nullptr;
}

}  // namespace

int RunGtkDialog(GtkWidget* dialog)
{
    struct Answer {
        bool done = false;
        int response = GTK_RESPONSE_NONE;
    } answer;
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog*, gint response, gpointer p) {
                         auto* a = static_cast<Answer*>(p);
                         a->done = true;
                         a->response = response;
                         PostMessageA(nullptr, WM_NULL, 0, 0);  // ends the wait below
                     }),
                     &answer);
    gtk_widget_show_all(dialog);
    gtk_window_present(GTK_WINDOW(dialog));
    bool quit = false;
    int quitCode = 0;
    while (!answer.done) {
        MSG message;
        while (!answer.done && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                quitCode = int(message.wParam);
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (!answer.done)
            WaitMessage();
    }
    if (quit)
        PostQuitMessage(quitCode);
    return answer.response;
}

namespace {

int MessageBoxHook(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    GtkMessageType kind = GTK_MESSAGE_OTHER;
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: kind = GTK_MESSAGE_ERROR; break;
    case MB_ICONQUESTION: kind = GTK_MESSAGE_QUESTION; break;
    case MB_ICONEXCLAMATION: kind = GTK_MESSAGE_WARNING; break;
    case MB_ICONASTERISK: kind = GTK_MESSAGE_INFO; break;
    default: break;
    }
    GtkWidget* box = gtk_message_dialog_new(ParentWindow(owner), GTK_DIALOG_MODAL, kind, GTK_BUTTONS_NONE, "%s",
                                            Utf8(text ? text : "").c_str());
    gtk_window_set_title(GTK_WINDOW(box), Utf8(caption ? caption : "").c_str());
    struct Button {
        const char* label;
        int id;
    };
    std::vector<Button> buttons;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{"OK", IDOK}, {"Cancel", IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE: buttons = {{"_Abort", IDABORT}, {"_Retry", IDRETRY}, {"_Ignore", IDIGNORE}}; break;
    case MB_YESNOCANCEL: buttons = {{"_Yes", IDYES}, {"_No", IDNO}, {"Cancel", IDCANCEL}}; break;
    case MB_YESNO: buttons = {{"_Yes", IDYES}, {"_No", IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{"_Retry", IDRETRY}, {"Cancel", IDCANCEL}}; break;
    default: buttons = {{"OK", IDOK}}; break;
    }
    for (const Button& b : buttons)
        gtk_dialog_add_button(GTK_DIALOG(box), b.label, b.id);
    const size_t which = std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);
    gtk_dialog_set_default_response(GTK_DIALOG(box), buttons[which].id);
    int response = RunGtkDialog(box);
    gtk_widget_destroy(box);
    if (response <= 0) {
        // Closed: Cancel when there is one, else the default button.
        response = buttons[which].id;
        for (const Button& b : buttons)
            if (b.id == IDCANCEL)
                response = IDCANCEL;
    }
    return response;
}

class GtkBackend : public Backend {
public:
    std::optional<std::string> RunFileDialog(const FILEDIALOGREQUEST& request) override
    {
        GtkWidget* chooser = gtk_file_chooser_dialog_new(
            Utf8(request.title).c_str(), ParentWindow(request.owner),
            request.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
            request.save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
        GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
        int index = 0;
        for (const auto& [name, patterns] : request.filters) {
            GtkFileFilter* filter = gtk_file_filter_new();
            gtk_file_filter_set_name(filter, Utf8(name).c_str());
            size_t start = 0;
            while (start <= patterns.size()) {
                const size_t end = std::min(patterns.find(';', start), patterns.size());
                std::string pattern = patterns.substr(start, end - start);
                // "*.*" means every file, as it does in the system's dialogs.
                if (pattern == "*.*")
                    pattern = "*";
                if (!pattern.empty()) {
                    gtk_file_filter_add_pattern(filter, pattern.c_str());
                    std::string upper = pattern;
                    for (char& c : upper)
                        c = char(Cp1252ToUpper(static_cast<unsigned char>(c)));
                    gtk_file_filter_add_pattern(filter, upper.c_str());
                }
                start = end + 1;
            }
            gtk_file_chooser_add_filter(files, filter);
            if (++index == request.filterIndex)
                gtk_file_chooser_set_filter(files, filter);
        }
        std::string folder;
        if (request.initialDirectory.empty() || request.initialDirectory == ".") {
            gchar* here = g_get_current_dir();
            folder = here;
            g_free(here);
        } else {
            folder = HostPathFromWin(request.initialDirectory);
        }
        gtk_file_chooser_set_current_folder(files, folder.c_str());
        if (request.save) {
            if (!request.fileName.empty())
                gtk_file_chooser_set_current_name(files, Utf8(request.fileName).c_str());
            gtk_file_chooser_set_do_overwrite_confirmation(files, (request.flags & OFN_OVERWRITEPROMPT) != 0);
        }
        std::optional<std::string> chosen;
        if (RunGtkDialog(chooser) == GTK_RESPONSE_ACCEPT) {
            if (gchar* name = gtk_file_chooser_get_filename(files)) {
                chosen = Utf8ToCp1252(WinPathFromHost(name));
                g_free(name);
            }
        }
        gtk_widget_destroy(chooser);
        return chosen;
    }
};

}  // namespace
}  // namespace dialogs

using namespace dialogs;

BOOL DialogsInit()
{
    if (g_running)
        return TRUE;
    const char* headless = std::getenv("TOVI_HEADLESS");
    if (headless && std::strcmp(headless, "1") == 0)
        return FALSE;
    if (!gtk_init_check(nullptr, nullptr))
        return FALSE;
    L().thread = std::this_thread::get_id();
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
    if (!monitor && display)
        monitor = gdk_display_get_monitor(display, 0);
    if (monitor) {
        GdkRectangle area{};
        gdk_monitor_get_geometry(monitor, &area);
        DesktopUseExternalScreen(area.x + area.width, area.y + area.height);
    }
    TakeThemeColors();
    g_running = true;
    g_windowMade = [](HWND hwnd) {
        if (OnGtkThread())
            MarkDirty(hwnd);
    };
    static const MESSAGEWAITHOOK hook{Wait, Wake, nullptr};
    SetMessageWaitHook(&hook);
    SetWindowChangeHook(OnWindowChange);
    SetMessageBoxHook(MessageBoxHook);
    gdk_event_handler_set(FilterEvent, nullptr, nullptr);
    SetBackend(std::make_unique<GtkBackend>());
    return TRUE;
}

void DialogsShutdown()
{
    if (!g_running)
        return;
    SetBackend(nullptr);
    SetMessageBoxHook(nullptr);
    SetWindowChangeHook(nullptr);
    SetMessageWaitHook(nullptr);
    g_windowMade = nullptr;
    gdk_event_handler_set([](GdkEvent* event, gpointer) { gtk_main_do_event(event); }, nullptr, nullptr);
    g_running = false;
}

BOOL DialogsHaveWindowSystem()
{
    return g_running ? TRUE : FALSE;
}
