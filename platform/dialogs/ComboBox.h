// CComboBox: the class library's combo box over the "ComboBox" class.
#pragma once

#include "platform/dialogs/Controls.h"
#include "platform/mfc/String.h"
#include "platform/mfc/Wnd.h"

class CComboBox : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(LPCTSTR text) { return int(::SendMessageA(m_hWnd, CB_ADDSTRING, 0, LPARAM(text))); }
    int InsertString(int index, LPCTSTR text)
    {
        return int(::SendMessageA(m_hWnd, CB_INSERTSTRING, WPARAM(index), LPARAM(text)));
    }
    int DeleteString(UINT index) { return int(::SendMessageA(m_hWnd, CB_DELETESTRING, index, 0)); }
    void ResetContent() { ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0); }
    int GetCount() const { return int(::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0)); }
    int GetCurSel() const { return int(::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0)); }
    int SetCurSel(int index) { return int(::SendMessageA(m_hWnd, CB_SETCURSEL, WPARAM(index), 0)); }
    int GetLBTextLen(int index) const { return int(::SendMessageA(m_hWnd, CB_GETLBTEXTLEN, WPARAM(index), 0)); }
    int GetLBText(int index, LPTSTR text) const
    {
        return int(::SendMessageA(m_hWnd, CB_GETLBTEXT, WPARAM(index), LPARAM(text)));
    }
    // An index that names no item leaves the text empty.
    void GetLBText(int index, CString& text) const;
    int FindString(int after, LPCTSTR text) const
    {
        return int(::SendMessageA(m_hWnd, CB_FINDSTRING, WPARAM(after), LPARAM(text)));
    }
    int FindStringExact(int after, LPCTSTR text) const
    {
        return int(::SendMessageA(m_hWnd, CB_FINDSTRINGEXACT, WPARAM(after), LPARAM(text)));
    }
    int SelectString(int after, LPCTSTR text)
    {
        return int(::SendMessageA(m_hWnd, CB_SELECTSTRING, WPARAM(after), LPARAM(text)));
    }
    void ShowDropDown(BOOL show = TRUE) { ::SendMessageA(m_hWnd, CB_SHOWDROPDOWN, show, 0); }
    BOOL GetDroppedState() const { return BOOL(::SendMessageA(m_hWnd, CB_GETDROPPEDSTATE, 0, 0)); }
    int SetItemData(int index, DWORD_PTR data)
    {
        return int(::SendMessageA(m_hWnd, CB_SETITEMDATA, WPARAM(index), LPARAM(data)));
    }
    DWORD_PTR GetItemData(int index) const { return DWORD_PTR(::SendMessageA(m_hWnd, CB_GETITEMDATA, WPARAM(index), 0)); }
    BOOL LimitText(int limit) { return BOOL(::SendMessageA(m_hWnd, CB_LIMITTEXT, WPARAM(limit), 0)); }
};
