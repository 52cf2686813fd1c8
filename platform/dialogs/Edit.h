// CEdit: the class library's edit control over the "Edit" class.
#pragma once

#include "platform/dialogs/Controls.h"
#include "platform/mfc/Wnd.h"

class CEdit : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetSel(int start, int end, BOOL noScroll = FALSE)
    {
        (void)noScroll;
        ::SendMessageA(m_hWnd, EM_SETSEL, WPARAM(start), LPARAM(end));
    }
    void GetSel(int& start, int& end) const
    {
        DWORD s = 0, e = 0;
        ::SendMessageA(m_hWnd, EM_GETSEL, WPARAM(&s), LPARAM(&e));
        start = int(s);
        end = int(e);
    }
    void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE) { ::SendMessageA(m_hWnd, EM_REPLACESEL, canUndo, LPARAM(text)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return BOOL(::SendMessageA(m_hWnd, EM_SETREADONLY, readOnly, 0)); }
    void LimitText(int limit = 0) { ::SendMessageA(m_hWnd, EM_LIMITTEXT, WPARAM(limit), 0); }
    int GetLineCount() const { return int(::SendMessageA(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
};
