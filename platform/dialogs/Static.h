// CStatic: the class library's static control over the "Static" class.
#pragma once

#include "platform/dialogs/Controls.h"
#include "platform/mfc/Wnd.h"

class CStatic : public CWnd {
public:
    BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    HICON SetIcon(HICON icon) { return HICON(::SendMessageA(m_hWnd, STM_SETICON, WPARAM(icon), 0)); }
    HICON GetIcon() const { return HICON(::SendMessageA(m_hWnd, STM_GETICON, 0, 0)); }
    HBITMAP SetBitmap(HBITMAP bitmap)
    {
        return HBITMAP(::SendMessageA(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(bitmap)));
    }
    HBITMAP GetBitmap() const { return HBITMAP(::SendMessageA(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0)); }
};
