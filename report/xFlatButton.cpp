#include "report/xFlatButton.h"

#include "platform/dialogs/Draw.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Input.h"

CString StripMnemonics(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        // A mark stands for nothing; the character after it shows ("&&" shows one "&").
        if (text[i] == '&' && ++i >= text.GetLength())
            break;
        out += text[i];
    }
    return out;
}

CxFlatButton::CxFlatButton() : m_bErasePass(true), m_bMouseDown(false), m_bSpaceDown(false), m_nTimerId(0) {}

void CxFlatButton::PreSubclassWindow()
{
    SetButtonStyle((GetButtonStyle() & 0xFF) | BS_OWNERDRAW | BS_NOTIFY, TRUE);
    CButton::PreSubclassWindow();
}

BOOL CxFlatButton::OnEraseBkgnd(CDC*)
{
    return TRUE;  // the parent's background stays; DrawItem paints over it
}

bool CxFlatButton::PointerInside() const
{
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    return client.PtInRect(point);
}

void CxFlatButton::StopHover()
{
    KillTimer(m_nTimerId);
    m_nTimerId = 0;
}

void CxFlatButton::OnMouseMove(UINT flags, CPoint point)
{
    CButton::OnMouseMove(flags, point);
    if (m_nTimerId == 0) {
        m_nTimerId = SetTimer(kHoverTimer, kHoverPeriod);
        if (!m_bSpaceDown)
            Invalidate(TRUE);
    }
}

void CxFlatButton::OnLButtonDown(UINT flags, CPoint point)
{
    m_bMouseDown = true;
    StopHover();
    CButton::OnLButtonDown(flags, point);
}

void CxFlatButton::OnLButtonUp(UINT flags, CPoint point)
{
    CButton::OnLButtonUp(flags, point);
    m_bMouseDown = false;
    // Hovering is looked at again from where the button came up.
    PostMessage(WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y));
}

void CxFlatButton::OnTimer(UINT_PTR id)
{
    if (!m_bMouseDown && id == m_nTimerId) {
        if (!PointerInside() || !IsWindowEnabled()) {
            StopHover();
            m_bMouseDown = false;
            Invalidate(TRUE);
        }
    }
    CButton::OnTimer(id);
}

void CxFlatButton::OnEnable(BOOL enable)
{
    CButton::OnEnable(enable);
    if (enable && PointerInside()) {
        CPoint point;
        GetCursorPos(&point);
        ScreenToClient(&point);
        SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        SendMessage(WM_SETCURSOR, WPARAM(m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    } else if (!enable && m_nTimerId) {
        StopHover();
        m_bMouseDown = false;
        m_bSpaceDown = false;
        Invalidate(TRUE);
    }
}

void CxFlatButton::OnKeyDown(UINT key, UINT repeatCount, UINT flags)
{
    if (key == VK_SPACE)
        m_bSpaceDown = true;
    CButton::OnKeyDown(key, repeatCount, flags);
}

void CxFlatButton::OnKeyUp(UINT key, UINT repeatCount, UINT flags)
{
    if (key == VK_SPACE)
        m_bSpaceDown = false;
    CButton::OnKeyUp(key, repeatCount, flags);
}

void CxFlatButton::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    if (m_bErasePass) {
        // This pass repaints the parent under the button; its repaint makes the button
        // invalid again, and the next pass draws on the fresh background.
        m_bErasePass = false;
        CRect rect;
        GetWindowRect(&rect);
        CWnd* parent = GetParent();
        if (!parent)
            return;
        parent->ScreenToClient(&rect);
        parent->InvalidateRect(&rect, TRUE);
        parent->UpdateWindow();
        return;
    }
    m_bErasePass = true;
    DrawButton(CDC::FromHandle(drawItem->hDC), CRect(drawItem->rcItem), drawItem->itemState);
}

void CxFlatButton::DrawButton(CDC* dc, CRect rect, UINT state)
{
    DrawFrame(dc, rect, state);
    CString text;
    GetWindowText(text);
    if (!text.IsEmpty())
        DrawText(dc, rect, text, state);
}

void CxFlatButton::DrawFrame(CDC* dc, CRect rect, UINT state)
{
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    if (!IsWindowEnabled())
        return;
    const bool inside = PointerInside();
    auto focusFrame = [&] {
        CRect frame = rect;
        frame.DeflateRect(1, 1);
        dc->Draw3dRect(&frame, shadow, shadow);
    };
    if ((m_bMouseDown || m_bSpaceDown) && (inside || m_bSpaceDown))
        dc->Draw3dRect(&rect, shadow, highlight);
    else if (m_bMouseDown && !inside && !m_bSpaceDown)
        focusFrame();
    else if (m_nTimerId)
        dc->Draw3dRect(&rect, highlight, shadow);
    else if (state & ODS_FOCUS)
        focusFrame();
}

void CxFlatButton::DrawText(CDC* dc, CRect rect, const CString& text, UINT state)
{
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    const CSize size = dc->GetTextExtent(StripMnemonics(text));
    const DWORD style = GetStyle();
    const int edgeX = GetSystemMetrics(SM_CXEDGE), edgeY = GetSystemMetrics(SM_CYEDGE);
    int x, y;
    if ((style & BS_CENTER) == BS_LEFT)
        x = rect.left + edgeX;
    else if ((style & BS_CENTER) == BS_RIGHT)
        x = rect.right - size.cx - edgeX;
    else
        x = rect.left + (rect.Width() - size.cx) / 2;
    if ((style & BS_VCENTER) == BS_TOP)
        y = rect.top + edgeY;
    else if ((style & BS_VCENTER) == BS_BOTTOM)
        y = rect.bottom - size.cy - edgeY;
    else
        y = rect.top + (rect.Height() - size.cy) / 2;
    // Prefix text: "&x" underlines x, "&&" shows one "&"; greyed (embossed) when disabled.
    CRect at(x, y, x + size.cx + 1, y + size.cy);
    if (state & ODS_DISABLED) {
        CRect shifted = at;
        shifted.OffsetRect(1, 1);
        dc->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        dc->DrawText(text, &shifted, DT_SINGLELINE | DT_NOCLIP);
        dc->SetTextColor(GetSysColor(COLOR_BTNSHADOW));
    }
    dc->DrawText(text, &at, DT_SINGLELINE | DT_NOCLIP);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
}
