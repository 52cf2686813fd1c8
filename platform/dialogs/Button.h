// CButton: the class library's button over the "Button" class; owner-drawn buttons get
// their WM_DRAWITEM back from the parent as DrawItem.
#pragma once

#include "platform/dialogs/Controls.h"
#include "platform/mfc/Wnd.h"

class CButton : public CWnd {
public:
    BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    UINT GetState() const { return UINT(::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0)); }
    void SetState(BOOL pushed) { ::SendMessageA(m_hWnd, BM_SETSTATE, pushed, 0); }
    int GetCheck() const { return int(::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0)); }
    void SetCheck(int check) { ::SendMessageA(m_hWnd, BM_SETCHECK, WPARAM(check), 0); }
    UINT GetButtonStyle() const { return UINT(GetStyle() & 0xFFFF); }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { ::SendMessageA(m_hWnd, BM_SETSTYLE, style, redraw); }
    HBITMAP SetBitmap(HBITMAP bitmap)
    {
        return HBITMAP(::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, LPARAM(bitmap)));
    }

    // The owner-draw operation: nothing in CButton.
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
