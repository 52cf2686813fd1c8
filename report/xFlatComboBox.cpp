#include "report/xFlatComboBox.h"

#include "platform/dialogs/Draw.h"
#include "platform/gdi/Dc.h"
#include "platform/sys/SystemInfo.h"
#include "platform/ui/Input.h"

namespace {

// Windows 95: the 9x platform with minor version 0.
bool IsWindows95()
{
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS &&
           version.dwMinorVersion == 0;
}

}  // namespace

CxFlatComboBox::CxFlatComboBox() : m_bMouseDown(false), m_bDrawnRaised(false), m_bHasFocus(false), m_nTimerId(0) {}

BOOL CxFlatComboBox::PreTranslateMessage(MSG* message)
{
    if (IsWindows95()) {
        if (message->message == WM_KEYDOWN || message->message == WM_KEYUP) {
            ::TranslateMessage(message);
            ::DispatchMessageA(message);
            return TRUE;
        }
        if (message->message == WM_CHAR)
            return TRUE;
    }
    return CComboBox::PreTranslateMessage(message);
}

bool CxFlatComboBox::PointerInside() const
{
    CPoint point;
    GetCursorPos(&point);
    CRect window;
    GetWindowRect(&window);
    return window.PtInRect(point);
}

void CxFlatComboBox::OnMouseMove(UINT flags, CPoint point)
{
    CComboBox::OnMouseMove(flags, point);
    if (m_nTimerId == 0 && !m_bMouseDown) {
        m_nTimerId = SetTimer(kHoverTimer, kHoverPeriod);
        Invalidate(TRUE);
        OnTimer(kHoverTimer);
    }
}

void CxFlatComboBox::OnLButtonDown(UINT flags, CPoint point)
{
    m_bMouseDown = true;
    KillTimer(m_nTimerId);
    m_nTimerId = 0;
    CComboBox::OnLButtonDown(flags, point);
}

void CxFlatComboBox::OnLButtonUp(UINT flags, CPoint point)
{
    m_bMouseDown = false;
    CComboBox::OnLButtonUp(flags, point);
}

void CxFlatComboBox::OnTimer(UINT_PTR id)
{
    const bool inside = PointerInside();
    if (!m_bMouseDown && id == m_nTimerId && (!inside || !IsWindowEnabled())) {
        KillTimer(m_nTimerId);
        m_nTimerId = 0;
        m_bMouseDown = false;
        Invalidate(TRUE);
    }
    if (m_bMouseDown && m_bDrawnRaised) {
        DrawCombo(kPressed);
        m_bDrawnRaised = false;
    }
    if (!m_bMouseDown) {
        if ((inside || m_bHasFocus) && !m_bDrawnRaised) {
            m_bDrawnRaised = true;
            DrawCombo(kRaised);
            CComboBox::OnTimer(id);
        } else if (!inside && !m_bHasFocus && m_bDrawnRaised) {
            DrawCombo(kFlat);
            m_bDrawnRaised = false;
        }
    }
}

void CxFlatComboBox::OnPaint()
{
    ModifyStyleEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME, 0, SWP_FRAMECHANGED);
    Default();
    if (!PointerInside() && !m_bHasFocus)
        DrawCombo(kFlat);
    else
        DrawCombo(m_bMouseDown ? kPressed : kRaised);
    if (GetDroppedState())
        DrawCombo(kPressed);
}

BOOL CxFlatComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_COMMAND)
        return CComboBox::OnChildNotify(message, wParam, lParam, result);
    switch (HIWORD(wParam)) {
    case CBN_SETFOCUS:
        m_bHasFocus = true;
        DrawCombo(kRaised);
        break;
    case CBN_KILLFOCUS:
        m_bHasFocus = false;
        DrawCombo(kFlat);
        break;
    case CBN_SELCHANGE:
        Invalidate(TRUE);
        break;
    case CBN_DROPDOWN:
        DrawCombo(kPressed);
        break;
    default:
        return FALSE;
    }
    if (result)
        *result = 0;
    return TRUE;
}

void CxFlatComboBox::DrawCombo(int state)
{
    CRect rect;
    GetClientRect(&rect);
    CDC* dc = GetDC();
    if (!dc)
        return;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const bool enabled = IsWindowEnabled() != FALSE;
    // The standard 3-D border goes under two frames of the face colour.
    dc->Draw3dRect(&rect, face, face);
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(&rect, face, face);
    if (!enabled) {
        rect.DeflateRect(1, 1);
        dc->Draw3dRect(&rect, shadow, shadow);
    }
    rect.DeflateRect(1, 1);
    if (state == kFlat)
        dc->Draw3dRect(&rect, shadow, shadow);
    else
        dc->Draw3dRect(&rect, shadow, highlight);
    // The arrow button.
    rect.left = rect.right - GetSystemMetrics(SM_CXHTHUMB);
    dc->Draw3dRect(&rect, face, face);
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(&rect, face, face);
    if (enabled) {
        rect.InflateRect(0, 1);
        if (state == kFlat) {
            dc->Draw3dRect(&rect, face, face);
            rect.left -= 1;
            dc->Draw3dRect(&rect, shadow, shadow);
        } else if (state == kRaised) {
            dc->Draw3dRect(&rect, highlight, shadow);
        } else {
            rect.OffsetRect(1, 1);
            dc->Draw3dRect(&rect, shadow, highlight);
        }
    }
    ReleaseDC(dc);
}
