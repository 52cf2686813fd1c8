// CTreeCtrl: the class library's tree view over the "SysTreeView32" class.
#pragma once

#include "platform/dialogs/Controls.h"
#include "platform/dialogs/ImageList.h"
#include "platform/mfc/String.h"
#include "platform/mfc/Wnd.h"

class CTreeCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    HTREEITEM InsertItem(LPTVINSERTSTRUCT insert)
    {
        return HTREEITEM(::SendMessageA(m_hWnd, TVM_INSERTITEMA, 0, LPARAM(insert)));
    }
    HTREEITEM InsertItem(UINT mask, LPCTSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM lParam, HTREEITEM parent, HTREEITEM after);
    HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    BOOL DeleteItem(HTREEITEM item) { return BOOL(::SendMessageA(m_hWnd, TVM_DELETEITEM, 0, LPARAM(item))); }
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    BOOL Expand(HTREEITEM item, UINT code) { return BOOL(::SendMessageA(m_hWnd, TVM_EXPAND, code, LPARAM(item))); }

    BOOL GetItem(TVITEM* item) const { return BOOL(::SendMessageA(m_hWnd, TVM_GETITEMA, 0, LPARAM(item))); }
    BOOL SetItem(TVITEM* item) { return BOOL(::SendMessageA(m_hWnd, TVM_SETITEMA, 0, LPARAM(item))); }
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCTSTR text);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    UINT GetItemState(HTREEITEM item, UINT stateMask) const;
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;

    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const
    {
        return HTREEITEM(::SendMessageA(m_hWnd, TVM_GETNEXTITEM, code, LPARAM(item)));
    }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    BOOL SelectItem(HTREEITEM item) { return BOOL(::SendMessageA(m_hWnd, TVM_SELECTITEM, TVGN_CARET, LPARAM(item))); }
    BOOL EnsureVisible(HTREEITEM item) { return BOOL(::SendMessageA(m_hWnd, TVM_ENSUREVISIBLE, 0, LPARAM(item))); }

    UINT GetCount() const { return UINT(::SendMessageA(m_hWnd, TVM_GETCOUNT, 0, 0)); }
    UINT GetIndent() const { return UINT(::SendMessageA(m_hWnd, TVM_GETINDENT, 0, 0)); }
    void SetIndent(UINT indent) { ::SendMessageA(m_hWnd, TVM_SETINDENT, indent, 0); }
    SHORT GetItemHeight() const { return SHORT(::SendMessageA(m_hWnd, TVM_GETITEMHEIGHT, 0, 0)); }
    SHORT SetItemHeight(SHORT height) { return SHORT(::SendMessageA(m_hWnd, TVM_SETITEMHEIGHT, WPARAM(height), 0)); }
    // The previous list's handle (the tree does not own its lists).
    HIMAGELIST SetImageList(CImageList* list, int which);
    HIMAGELIST GetImageList(int which) const
    {
        return HIMAGELIST(::SendMessageA(m_hWnd, TVM_GETIMAGELIST, WPARAM(which), 0));
    }
};
