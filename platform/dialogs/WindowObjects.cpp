// The parts of the class library's window object that need this layer: fonts, icons,
// device contexts, dropped files, centring.
#include "platform/dialogs/Internal.h"
#include "platform/dialogs/Paint.h"
#include "platform/dialogs/Shell.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include <algorithm>

#include "platform/mfc/Wnd.h"
#include "platform/ui/Desktop.h"

namespace dialogs {

void InstallClassLibraryHooks()
{
    CWnd::s_dcFromHandle = [](HDC dc) -> CDC* { return CDC::FromHandle(dc); };
}

}  // namespace dialogs

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    ::SendMessageA(m_hWnd, WM_SETFONT, WPARAM(font ? HFONT(*font) : nullptr), redraw);
}

CFont* CWnd::GetFont() const
{
    HFONT font = HFONT(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    return font ? CFont::FromHandle(font) : nullptr;
}

HICON CWnd::SetIcon(HICON icon, BOOL big)
{
    return HICON(::SendMessageA(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, LPARAM(icon)));
}

CDC* CWnd::GetDC()
{
    dialogs::InstallClassLibraryHooks();
    HDC dc = ::GetDC(m_hWnd);
    return dc ? CDC::FromHandle(dc) : nullptr;
}

int CWnd::ReleaseDC(CDC* dc)
{
    if (!dc)
        return 0;
    // The wrapper is the class library's lasting one for the handle; only the DC goes.
    return ::ReleaseDC(m_hWnd, dc->GetSafeHdc());
}

void CWnd::DragAcceptFiles(BOOL accept)
{
    ::DragAcceptFiles(m_hWnd, accept);
}

void CWnd::CenterWindow(CWnd* alternate)
{
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    const bool child = (GetStyle() & WS_CHILD) != 0;
    HWND over = alternate ? alternate->m_hWnd : ::GetParent(m_hWnd);
    RECT area{};
    if (child) {
        ::GetClientRect(over, &area);
    } else if (over && ::IsWindowVisible(over)) {
        ::GetWindowRect(over, &area);
    } else {
        const SIZE screen = DesktopGetSize();
        area = RECT{0, 0, screen.cx, screen.cy};
    }
    const int width = window.right - window.left, height = window.bottom - window.top;
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.top + (area.bottom - area.top - height) / 2;
    if (!child) {
        const SIZE screen = DesktopGetSize();
        x = std::max(0, std::min<int>(x, screen.cx - width));
        y = std::max(0, std::min<int>(y, screen.cy - height));
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CPaintDC::CPaintDC(CWnd* window) : CPaintDC(window ? window->m_hWnd : nullptr) {}

CClientDC::CClientDC(CWnd* window) : CClientDC(window ? window->m_hWnd : nullptr) {}
