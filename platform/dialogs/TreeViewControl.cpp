// The "SysTreeView32" class: items with a text, a picture for the normal and for the
// selected state, children, an expanded state and one selected item.
//
// Changes made by messages (TVM_EXPAND, TVM_SELECTITEM) are the program's own and, as with
// the system control, expanding by message sends no TVN_ITEMEXPANDING. The user's actions
// (clicks, keys, the view's expanders) go through the notifications: TVN_ITEMEXPANDING may
// refuse an expansion, TVN_SELCHANGING a selection, NM_DBLCLK the expansion a double click
// makes.
#include <algorithm>
#include <cstring>

#include "platform/dialogs/Draw.h"
#include "platform/dialogs/ImageList.h"
#include "platform/dialogs/Internal.h"
#include "platform/dialogs/Paint.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Input.h"

namespace dialogs {
namespace {

bool IsSpecial(HTREEITEM item)
{
    return item == TVI_ROOT || item == TVI_FIRST || item == TVI_LAST || item == TVI_SORT;
}

std::vector<TreeItem*>& Siblings(TreeData& data, TreeItem* item)
{
    return item->parent ? item->parent->children : data.roots;
}

void FillItem(const TreeItem& item, TVITEMA& out)
{
    out.hItem = item.handle;
    out.state = item.state;
    out.stateMask = 0xFFFF;
    out.iImage = item.image;
    out.iSelectedImage = item.selectedImage;
    out.cChildren = item.children.empty() ? 0 : 1;
    out.lParam = item.lParam;
    out.pszText = const_cast<LPSTR>(item.text.c_str());
}

void ApplyItem(TreeItem& item, const TVITEMA& in)
{
    if (in.mask & TVIF_TEXT)
        item.text = in.pszText ? in.pszText : "";
    if (in.mask & TVIF_IMAGE)
        item.image = in.iImage;
    if (in.mask & TVIF_SELECTEDIMAGE)
        item.selectedImage = in.iSelectedImage;
    if (in.mask & TVIF_PARAM)
        item.lParam = in.lParam;
    if (in.mask & TVIF_STATE) {
        // Expanded and selected states belong to the control's own operations.
        const UINT settable = in.stateMask & ~UINT(TVIS_SELECTED | TVIS_EXPANDED);
        item.state = (item.state & ~settable) | (in.state & settable);
    }
}

void Delete(HWND hwnd, TreeData& data, TreeItem* item)
{
    while (!item->children.empty())
        Delete(hwnd, data, item->children.back());
    NMTREEVIEWA notice{};
    FillItem(*item, notice.itemOld);
    notice.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
    NotifyParent(hwnd, TVN_DELETEITEMA, &notice.hdr);
    if (data.view)
        data.view->ItemDeleting(item);
    // Items mostly go last first (a whole tree is deleted from its end): look from the end.
    auto& siblings = Siblings(data, item);
    siblings.erase(std::find(siblings.rbegin(), siblings.rend(), item).base() - 1);
    if (data.selected == item->handle)
        data.selected = nullptr;
    data.items.erase(item->handle);
}

bool IsShown(const TreeItem* item)
{
    for (const TreeItem* up = item->parent; up; up = up->parent)
        if (!(up->state & TVIS_EXPANDED))
            return false;
    return true;
}

// The items as rows on the screen: every root, and the children of expanded items.
void Rows(const std::vector<TreeItem*>& items, std::vector<TreeItem*>& rows)
{
    for (TreeItem* item : items) {
        rows.push_back(item);
        if (item->state & TVIS_EXPANDED)
            Rows(item->children, rows);
    }
}

int Depth(const TreeItem* item)
{
    int depth = 0;
    for (const TreeItem* up = item->parent; up; up = up->parent)
        ++depth;
    return depth;
}

// The left edge of an item's expander box: one indent per level, and one more for roots
// when lines run at the root.
int ItemLeft(HWND hwnd, const TreeData& data, const TreeItem* item)
{
    const bool atRoot = (GetWindowLongA(hwnd, GWL_STYLE) & (TVS_LINESATROOT)) != 0;
    return (Depth(item) + (atRoot ? 1 : 0)) * data.indent;
}

NMTREEVIEWA Notice(const TreeItem* oldItem, const TreeItem* newItem, UINT action)
{
    NMTREEVIEWA notice{};
    notice.action = action;
    if (oldItem) {
        FillItem(*oldItem, notice.itemOld);
        notice.itemOld.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_TEXT;
    }
    if (newItem) {
        FillItem(*newItem, notice.itemNew);
        notice.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_TEXT;
    }
    return notice;
}

void Repaint(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The program's expansion: no notifications.
bool SetExpanded(HWND hwnd, TreeData& data, TreeItem* item, UINT action)
{
    const bool expanded = (item->state & TVIS_EXPANDED) != 0;
    bool want = expanded;
    switch (action & 0x3) {
    case TVE_EXPAND: want = true; break;
    case TVE_COLLAPSE: want = false; break;
    case TVE_TOGGLE: want = !expanded; break;
    default: return false;
    }
    if (want && item->children.empty())
        return false;
    if (want == expanded)
        return false;
    item->state = want ? (item->state | TVIS_EXPANDED | TVIS_EXPANDEDONCE) : (item->state & ~UINT(TVIS_EXPANDED));
    // A selected item that the collapse hides gives the selection to the collapsed item.
    if (!want && data.selected) {
        TreeItem* selected = data.Item(data.selected);
        for (TreeItem* up = selected ? selected->parent : nullptr; up; up = up->parent)
            if (up == item) {
                selected->state &= ~UINT(TVIS_SELECTED);
                item->state |= TVIS_SELECTED;
                data.selected = item->handle;
                Tell(hwnd, [](View& v) { v.TreeSelectionChanged(); });
                break;
            }
    }
    Tell(hwnd, [&](View& v) { v.ItemExpanded(item); });
    Repaint(hwnd);
    return true;
}

// The user's expansion: asked first, told after.
void UserExpand(HWND hwnd, TreeData& data, TreeItem* item, UINT action)
{
    if (!item)
        return;
    const bool expanded = (item->state & TVIS_EXPANDED) != 0;
    const UINT wanted = (action & 0x3) == TVE_TOGGLE ? (expanded ? TVE_COLLAPSE : TVE_EXPAND) : (action & 0x3);
    if ((wanted == TVE_EXPAND) == expanded || (wanted == TVE_EXPAND && item->children.empty())) {
        Tell(hwnd, [&](View& v) { v.ItemExpanded(item); });
        return;
    }
    const HTREEITEM handle = item->handle;
    NMTREEVIEWA asking = Notice(nullptr, item, wanted);
    if (NotifyParent(hwnd, TVN_ITEMEXPANDINGA, &asking.hdr)) {
        // Refused: the view shows the state that stands.
        if (TreeItem* still = data.Item(handle))
            Tell(hwnd, [&](View& v) { v.ItemExpanded(still); });
        return;
    }
    item = data.Item(handle);  // the handler may have changed the tree
    if (!item)
        return;
    SetExpanded(hwnd, data, item, wanted);
    NMTREEVIEWA told = Notice(nullptr, item, wanted);
    NotifyParent(hwnd, TVN_ITEMEXPANDEDA, &told.hdr);
}

void Select(HWND hwnd, TreeData& data, TreeItem* item, UINT cause)
{
    TreeItem* old = data.selected ? data.Item(data.selected) : nullptr;
    if (old == item) {
        Tell(hwnd, [](View& v) { v.TreeSelectionChanged(); });
        return;
    }
    NMTREEVIEWA asking = Notice(old, item, cause);
    const HTREEITEM oldHandle = old ? old->handle : nullptr, newHandle = item ? item->handle : nullptr;
    if (NotifyParent(hwnd, TVN_SELCHANGINGA, &asking.hdr)) {
        Tell(hwnd, [](View& v) { v.TreeSelectionChanged(); });
        return;
    }
    old = oldHandle ? data.Item(oldHandle) : nullptr;
    item = newHandle ? data.Item(newHandle) : nullptr;
    if (old)
        old->state &= ~UINT(TVIS_SELECTED);
    if (item) {
        item->state |= TVIS_SELECTED;
        // The selected item is always shown.
        for (TreeItem* up = item->parent; up; up = up->parent)
            if (!(up->state & TVIS_EXPANDED))
                SetExpanded(hwnd, data, up, TVE_EXPAND);
    }
    data.selected = newHandle;
    Tell(hwnd, [](View& v) { v.TreeSelectionChanged(); });
    Repaint(hwnd);
    NMTREEVIEWA told = Notice(old, item, cause);
    NotifyParent(hwnd, TVN_SELCHANGEDA, &told.hdr);
}

TreeItem* RowAt(HWND hwnd, TreeData& data, int y)
{
    std::vector<TreeItem*> rows;
    Rows(data.roots, rows);
    const int height = TreeItemHeight(hwnd);
    if (height <= 0 || y < 0)
        return nullptr;
    const size_t row = size_t(y / height + data.scrollTop);
    return row < rows.size() ? rows[row] : nullptr;
}

void Paint(HWND hwnd, TreeData& data, HDC dc)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ oldFont = SelectObject(dc, FontOf(hwnd));
    SetBkMode(dc, TRANSPARENT);
    std::vector<TreeItem*> rows;
    Rows(data.roots, rows);
    const int height = TreeItemHeight(hwnd);
    int imageWidth = 0, imageHeight = 0;
    if (data.imageList)
        ImageList_GetIconSize(data.imageList, &imageWidth, &imageHeight);
    for (size_t i = size_t(std::max(0, data.scrollTop)); i < rows.size(); ++i) {
        const int top = int(i - size_t(data.scrollTop)) * height;
        if (top >= client.bottom)
            break;
        TreeItem* item = rows[i];
        int x = ItemLeft(hwnd, data, item);
        if (!item->children.empty() && (GetWindowLongA(hwnd, GWL_STYLE) & TVS_HASBUTTONS)) {
            RECT box{x - data.indent / 2 - 4, top + height / 2 - 4, x - data.indent / 2 + 5, top + height / 2 + 5};
            FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
            RECT dash{box.left + 2, top + height / 2, box.right - 2, top + height / 2 + 1};
            FillRect(dc, &dash, GetSysColorBrush(COLOR_WINDOWTEXT));
            if (!(item->state & TVIS_EXPANDED)) {
                RECT bar{x - data.indent / 2, box.top + 2, x - data.indent / 2 + 1, box.bottom - 2};
                FillRect(dc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
            }
        }
        if (data.imageList) {
            const int picture = (item->state & TVIS_SELECTED) ? item->selectedImage : item->image;
            ImageList_Draw(data.imageList, picture, dc, x, top + (height - imageHeight) / 2, ILD_TRANSPARENT);
            x += imageWidth + 3;
        }
        RECT text{x, top, client.right, top + height};
        if (item->state & TVIS_SELECTED) {
            RECT measure = text;
            DrawTextA(dc, item->text.c_str(), int(item->text.size()), &measure,
                      DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
            RECT back{text.left, top, measure.right + 4, top + height};
            FillRect(dc, &back, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        }
        text.left += 2;
        DrawTextA(dc, item->text.c_str(), int(item->text.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if ((GetWindowLongA(hwnd, GWL_STYLE) & WS_BORDER) || (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
        DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);
    SelectObject(dc, oldFont);
}

TreeItem* NextItem(TreeData& data, TreeItem* item, UINT code)
{
    switch (code) {
    case TVGN_ROOT:
        return data.roots.empty() ? nullptr : data.roots.front();
    case TVGN_CARET:
        return data.selected ? data.Item(data.selected) : nullptr;
    case TVGN_FIRSTVISIBLE: {
        std::vector<TreeItem*> rows;
        Rows(data.roots, rows);
        return size_t(data.scrollTop) < rows.size() ? rows[size_t(data.scrollTop)] : nullptr;
    }
    default:
        break;
    }
    if (!item)
        return nullptr;
    switch (code) {
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
        auto& siblings = Siblings(data, item);
        auto at = std::find(siblings.begin(), siblings.end(), item);
        if (code == TVGN_NEXT)
            return at + 1 < siblings.end() ? *(at + 1) : nullptr;
        return at == siblings.begin() ? nullptr : *(at - 1);
    }
    case TVGN_PARENT:
        return item->parent;
    case TVGN_CHILD:
        return item->children.empty() ? nullptr : item->children.front();
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        if (!IsShown(item))
            return nullptr;
        std::vector<TreeItem*> rows;
        Rows(data.roots, rows);
        auto at = std::find(rows.begin(), rows.end(), item);
        if (code == TVGN_NEXTVISIBLE)
            return at + 1 < rows.end() ? *(at + 1) : nullptr;
        return at == rows.begin() ? nullptr : *(at - 1);
    }
    default:
        return nullptr;
    }
}

void KeyDown(HWND hwnd, TreeData& data, WPARAM key)
{
    TreeItem* current = data.selected ? data.Item(data.selected) : nullptr;
    if (!current) {
        if (!data.roots.empty() && (key == VK_DOWN || key == VK_UP || key == VK_HOME))
            Select(hwnd, data, data.roots.front(), TVC_BYKEYBOARD);
        return;
    }
    switch (key) {
    case VK_DOWN:
    case VK_UP:
        if (TreeItem* next = NextItem(data, current, key == VK_DOWN ? TVGN_NEXTVISIBLE : TVGN_PREVIOUSVISIBLE))
            Select(hwnd, data, next, TVC_BYKEYBOARD);
        break;
    case VK_RIGHT:
        if (!current->children.empty() && !(current->state & TVIS_EXPANDED))
            UserExpand(hwnd, data, current, TVE_EXPAND);
        else if (!current->children.empty())
            Select(hwnd, data, current->children.front(), TVC_BYKEYBOARD);
        break;
    case VK_LEFT:
        if (current->state & TVIS_EXPANDED)
            UserExpand(hwnd, data, current, TVE_COLLAPSE);
        else if (current->parent)
            Select(hwnd, data, current->parent, TVC_BYKEYBOARD);
        break;
    case VK_ADD:
        UserExpand(hwnd, data, current, TVE_EXPAND);
        break;
    case VK_SUBTRACT:
        UserExpand(hwnd, data, current, TVE_COLLAPSE);
        break;
    default:
        break;
    }
}

}  // namespace

int TreeItemHeight(HWND tree)
{
    TreeData* data = DataAs<TreeData>(tree, Kind::TreeView);
    if (!data)
        return 0;
    if (data->itemHeight > 0)
        return data->itemHeight;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, FontOf(tree));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    int height = metrics.tmHeight + metrics.tmExternalLeading + 2;
    int imageWidth = 0, imageHeight = 0;
    if (data->imageList && ImageList_GetIconSize(data->imageList, &imageWidth, &imageHeight))
        height = std::max(height, imageHeight);
    // Rows are an even number of pixels high unless the style says otherwise.
    if (!(GetWindowLongA(tree, GWL_STYLE) & TVS_NONEVENHEIGHT) && (height & 1))
        ++height;
    return height;
}

LRESULT CALLBACK TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    TreeData* data = ControlProcData<TreeData>(hwnd, message, wParam, lParam, Kind::TreeView, result);
    if (!data)
        return result;

    switch (message) {
    case WM_DESTROY:
        while (!data->roots.empty())
            Delete(hwnd, *data, data->roots.back());
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        data->font = reinterpret_cast<HFONT>(wParam);
        Tell(hwnd, [](View& v) { v.FontChanged(); });
        if (LOWORD(lParam))
            Repaint(hwnd);
        return 0;
    case WM_GETFONT:
        return LRESULT(data->font);
    case WM_SETREDRAW: {
        const bool redraw = wParam != 0;
        if (redraw == data->redraw)
            return 0;
        data->redraw = redraw;
        Tell(hwnd, [](View& v) { v.RedrawChanged(); });
        if (redraw)
            Repaint(hwnd);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(hwnd, &ps))
            Paint(hwnd, *data, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFOCUS: {
        Repaint(hwnd);
        Tell(hwnd, [](View& v) { v.WindowChanged(); });
        NMHDR header{};
        NotifyParent(hwnd, NM_SETFOCUS, &header);
        return 0;
    }
    case WM_KILLFOCUS: {
        Repaint(hwnd);
        NMHDR header{};
        NotifyParent(hwnd, NM_KILLFOCUS, &header);
        return 0;
    }
    case WM_ENABLE:
        Repaint(hwnd);
        return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        if (HasNativeInput(hwnd))
            return 0;
        TreeItem* item = RowAt(hwnd, *data, GET_Y_LPARAM(lParam));
        if (!item)
            return 0;
        const int left = ItemLeft(hwnd, *data, item);
        const int x = GET_X_LPARAM(lParam);
        if (x < left && x >= left - data->indent && !item->children.empty())
            UserExpand(hwnd, *data, item, TVE_TOGGLE);
        else
            Select(hwnd, *data, item, TVC_BYMOUSE);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        if (HasNativeInput(hwnd))
            return 0;
        if (TreeItem* item = RowAt(hwnd, *data, GET_Y_LPARAM(lParam)))
            return TreeViewProc(hwnd, WM_LAYER_TREEDBLCLK, WPARAM(item->handle), 0);
        return 0;
    }
    case WM_KEYDOWN:
        if (!HasNativeInput(hwnd))
            KeyDown(hwnd, *data, wParam);
        return 0;
    case WM_LAYER_TREEEXPAND:
        UserExpand(hwnd, *data, data->Item(reinterpret_cast<HTREEITEM>(wParam)), UINT(lParam));
        return 0;
    case WM_LAYER_TREESELECT:
        Select(hwnd, *data, data->Item(reinterpret_cast<HTREEITEM>(wParam)), TVC_BYMOUSE);
        return 0;
    case WM_LAYER_TREEDBLCLK: {
        const HTREEITEM handle = reinterpret_cast<HTREEITEM>(wParam);
        if (TreeItem* item = data->Item(handle))
            Select(hwnd, *data, item, TVC_BYMOUSE);
        NMHDR header{};
        // Nonzero from the parent keeps the control from expanding or collapsing the item.
        if (NotifyParent(hwnd, NM_DBLCLK, &header))
            return 0;
        if (TreeItem* item = data->Item(handle))
            UserExpand(hwnd, *data, item, TVE_TOGGLE);
        return 0;
    }
    case TVM_INSERTITEMA: {
        const TVINSERTSTRUCTA* insert = reinterpret_cast<const TVINSERTSTRUCTA*>(lParam);
        if (!insert)
            return 0;
        TreeItem* parent = nullptr;
        if (insert->hParent && insert->hParent != TVI_ROOT) {
            parent = data->Item(insert->hParent);
            if (!parent)
                return 0;
        }
        auto owned = std::make_unique<TreeItem>();
        TreeItem* item = owned.get();
        item->handle = reinterpret_cast<HTREEITEM>(data->nextHandle++ * 16);
        item->parent = parent;
        TVITEMA fields = insert->item;
        fields.mask &= ~UINT(TVIF_STATE);
        ApplyItem(*item, fields);
        if (insert->item.mask & TVIF_STATE)
            item->state = insert->item.state & insert->item.stateMask & ~UINT(TVIS_SELECTED | TVIS_EXPANDED);
        auto& siblings = parent ? parent->children : data->roots;
        auto at = siblings.end();
        if (insert->hInsertAfter == TVI_FIRST) {
            at = siblings.begin();
        } else if (insert->hInsertAfter == TVI_SORT) {
            at = std::find_if(siblings.begin(), siblings.end(),
                              [&](TreeItem* s) { return strcasecmp(s->text.c_str(), item->text.c_str()) > 0; });
        } else if (insert->hInsertAfter && !IsSpecial(insert->hInsertAfter)) {
            auto after = std::find_if(siblings.begin(), siblings.end(),
                                      [&](TreeItem* s) { return s->handle == insert->hInsertAfter; });
            at = after == siblings.end() ? siblings.end() : after + 1;
        }
        siblings.insert(at, item);
        data->items[item->handle] = std::move(owned);
        if (data->view)
            data->view->ItemInserted(item);
        if (!parent || IsShown(item))
            Repaint(hwnd);
        return LRESULT(item->handle);
    }
    case TVM_DELETEITEM: {
        const HTREEITEM handle = reinterpret_cast<HTREEITEM>(lParam);
        if (!handle || handle == TVI_ROOT) {
            while (!data->roots.empty())
                Delete(hwnd, *data, data->roots.back());
            data->scrollTop = 0;
        } else {
            TreeItem* item = data->Item(handle);
            if (!item)
                return FALSE;
            Delete(hwnd, *data, item);
        }
        Repaint(hwnd);
        return TRUE;
    }
    case TVM_EXPAND: {
        TreeItem* item = data->Item(reinterpret_cast<HTREEITEM>(lParam));
        return item && SetExpanded(hwnd, *data, item, UINT(wParam)) ? TRUE : FALSE;
    }
    case TVM_GETCOUNT:
        return LRESULT(data->items.size());
    case TVM_GETINDENT:
        return data->indent;
    case TVM_SETINDENT:
        // Narrower than a picture's room is not possible.
        data->indent = std::max(int(wParam), 5);
        Tell(hwnd, [](View& v) { v.FontChanged(); });
        Repaint(hwnd);
        return 0;
    case TVM_GETIMAGELIST:
        return wParam == TVSIL_NORMAL ? LRESULT(data->imageList) : 0;
    case TVM_SETIMAGELIST: {
        if (wParam != TVSIL_NORMAL)
            return 0;
        HIMAGELIST old = data->imageList;
        data->imageList = reinterpret_cast<HIMAGELIST>(lParam);
        Tell(hwnd, [](View& v) { v.ImageListChanged(); });
        Repaint(hwnd);
        return LRESULT(old);
    }
    case TVM_GETITEMHEIGHT:
        return TreeItemHeight(hwnd);
    case TVM_SETITEMHEIGHT: {
        const int old = TreeItemHeight(hwnd);
        data->itemHeight = int(wParam) == -1 ? 0 : std::max(1, int(wParam));
        Tell(hwnd, [](View& v) { v.FontChanged(); });
        Repaint(hwnd);
        return old;
    }
    case TVM_GETNEXTITEM: {
        TreeItem* item = data->Item(reinterpret_cast<HTREEITEM>(lParam));
        TreeItem* next = NextItem(*data, item, UINT(wParam));
        return next ? LRESULT(next->handle) : 0;
    }
    case TVM_SELECTITEM: {
        if (wParam != TVGN_CARET)
            return FALSE;
        TreeItem* item = lParam ? data->Item(reinterpret_cast<HTREEITEM>(lParam)) : nullptr;
        if (lParam && !item)
            return FALSE;
        Select(hwnd, *data, item, TVC_UNKNOWN);
        return TRUE;
    }
    case TVM_GETITEMA: {
        TVITEMA* out = reinterpret_cast<TVITEMA*>(lParam);
        TreeItem* item = out ? data->Item(out->hItem) : nullptr;
        if (!item)
            return FALSE;
        if (out->mask & TVIF_TEXT) {
            if (out->pszText && out->cchTextMax > 0) {
                const size_t n = std::min(item->text.size(), size_t(out->cchTextMax - 1));
                std::memcpy(out->pszText, item->text.data(), n);
                out->pszText[n] = '\0';
            }
        }
        if (out->mask & TVIF_IMAGE)
            out->iImage = item->image;
        if (out->mask & TVIF_SELECTEDIMAGE)
            out->iSelectedImage = item->selectedImage;
        if (out->mask & TVIF_PARAM)
            out->lParam = item->lParam;
        if (out->mask & TVIF_STATE)
            out->state = item->state & out->stateMask;
        if (out->mask & TVIF_CHILDREN)
            out->cChildren = item->children.empty() ? 0 : 1;
        return TRUE;
    }
    case TVM_SETITEMA: {
        const TVITEMA* in = reinterpret_cast<const TVITEMA*>(lParam);
        TreeItem* item = in ? data->Item(in->hItem) : nullptr;
        if (!item)
            return FALSE;
        ApplyItem(*item, *in);
        Tell(hwnd, [&](View& v) { v.ItemChanged(item); });
        Repaint(hwnd);
        return TRUE;
    }
    case TVM_GETITEMRECT: {
        RECT* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect)
            return FALSE;
        TreeItem* item = data->Item(*reinterpret_cast<HTREEITEM*>(lParam));
        if (!item || !IsShown(item))
            return FALSE;
        std::vector<TreeItem*> rows;
        Rows(data->roots, rows);
        const int row = int(std::find(rows.begin(), rows.end(), item) - rows.begin()) - data->scrollTop;
        const int height = TreeItemHeight(hwnd);
        RECT client{};
        GetClientRect(hwnd, &client);
        *rect = RECT{0, row * height, client.right, row * height + height};
        if (wParam) {
            int imageWidth = 0, imageHeight = 0;
            if (data->imageList)
                ImageList_GetIconSize(data->imageList, &imageWidth, &imageHeight);
            rect->left = ItemLeft(hwnd, *data, item) + (data->imageList ? imageWidth + 3 : 0);
        }
        return TRUE;
    }
    case TVM_ENSUREVISIBLE: {
        TreeItem* item = data->Item(reinterpret_cast<HTREEITEM>(lParam));
        if (!item)
            return FALSE;
        for (TreeItem* up = item->parent; up; up = up->parent)
            SetExpanded(hwnd, *data, up, TVE_EXPAND);
        return TRUE;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace dialogs
