#include "display/ImageMenu.h"

#include <algorithm>

#include "app/services/DataPath.h"
#include "display/AnimationSound.h"
#include "display/Cursor.h"
#include "display/DirectDraw.h"
#include "display/DirectXError.h"
#include "display/ImageButton.h"
#include "display/ScreenHost.h"
#include "img/Exception.h"

IMPLEMENT_DYNAMIC(CImageMenu, CWnd)

namespace {

const UINT_PTR kTimer = 1;
const UINT kTimerPeriod = 100;
const int kSegmentMs = 100;
const int kMaxStep = 100;
// How far past the open panel, to the right and upward, the pointer may go before the
// menu closes, in design pixels.
const int kCloseMargin = 50;

enum { kLeft = 5, kRight = 1, kTop = 2, kBottom = 3 };

CString MenuSound(const char* name)
{
    return GetDataPath(AREA_COMMON, "_Sound", name);
}

}  // namespace

CImageMenu::CImageMenu()
    : m_mode(1),
      m_pathsBuilt(0),
      m_enabled(TRUE),
      m_parentScreen(nullptr),
      m_leftMargin(0),
      m_rightMargin(0),
      m_topMargin(0),
      m_bottomMargin(0),
      m_alignment(0),
      m_open(0),
      m_busy(0)
{
}

CImageMenu::CImageMenu(CWnd* parent, CString file, int mode, CString openingSound, CString closingSound,
                       int alignment, int leftMargin, int rightMargin, int topMargin, int bottomMargin)
    : CImageMenu()
{
    Create(parent, file, mode, openingSound, closingSound, alignment, leftMargin, rightMargin, topMargin,
           bottomMargin);
}

CImageMenu::~CImageMenu()
{
    // The items' windows are children of the menu's: they go first.
    for (CImageButton* item : m_items)
        delete item;
    m_items.clear();
    m_savedArea.reset();
    m_panel.reset();
    DestroyWindow();
}

BOOL CImageMenu::Create(CWnd* parent, CString file, int mode, CString openingSound, CString closingSound,
                        int alignment, int leftMargin, int rightMargin, int topMargin, int bottomMargin)
{
    m_alignment = alignment < 3 ? alignment : 0;
    m_leftMargin = leftMargin;
    m_rightMargin = rightMargin;
    m_topMargin = topMargin;
    m_bottomMargin = bottomMargin;
    CMedium::ScaleXInPlace(&m_leftMargin);
    CMedium::ScaleXInPlace(&m_rightMargin);
    CMedium::ScaleYInPlace(&m_topMargin);
    CMedium::ScaleYInPlace(&m_bottomMargin);
    m_savedArea.reset();
    m_parentScreen = FindScreenHost(parent);
    m_panel.reset(new CImage(file + ".png", 0, 0, 2, false, 1, 1, 1));
    m_mode = mode;
    m_openingSound = openingSound;
    m_closingSound = closingSound;

    const int pw = m_panel->GetWidth(true), ph = m_panel->GetHeight(true);
    CDirectDrawSurface* target = GetTargetSurface();
    const int height = target ? target->GetHeight() : GetScreenHeight();
    m_shownRect = CRect(5, height - ph - 5, pw + 5, height);
    m_openRect = CRect(0, height - ph - 5, pw + 5, height);
    if (CImage* signal = GetSignalization())
        m_hotZone = signal->GetRect(true);
    else
        m_hotZone.SetRectEmpty();
    CWnd::Create(nullptr, nullptr, WS_CHILD | WS_DISABLED, m_hotZone, parent, 0);
    return TRUE;
}

CImage* CImageMenu::GetSignalization() const
{
    return m_parentScreen ? m_parentScreen->GetSignalization() : nullptr;
}

CImageButton* CImageMenu::AddItem(CImageButton* item)
{
    m_items.push_back(item);
    return item;
}

BOOL CImageMenu::ContainsItem(CImageButton* button) const
{
    return button && std::find(m_items.begin(), m_items.end(), button) != m_items.end();
}

void CImageMenu::PrepareItems()
{
    for (CImageButton* item : m_items)
        item->Prepare();
}

void CImageMenu::Show()
{
    if (!m_pathsBuilt)
        BuildSlidePaths();
    if (!m_hWnd)
        return;
    if (!IsWindowVisible())
        ShowWindow(SW_SHOW);
    if (!IsWindowEnabled())
        EnableWindow(TRUE);
}

void CImageMenu::Hide()
{
    if (!m_hWnd)
        return;
    EnableWindow(FALSE);
    ShowWindow(SW_HIDE);
}

void CImageMenu::SetMargin(int which, int value)
{
    switch (which) {
    case kLeft:
        CMedium::ScaleXInPlace(&value);
        m_leftMargin = value;
        break;
    case kRight:
        CMedium::ScaleXInPlace(&value);
        m_rightMargin = value;
        break;
    case kTop:
        CMedium::ScaleYInPlace(&value);
        m_topMargin = value;
        break;
    case kBottom:
        CMedium::ScaleYInPlace(&value);
        m_bottomMargin = value;
        break;
    default:
        break;
    }
}

int CImageMenu::GetMargin(int which) const
{
    switch (which) {
    case kLeft:
        return m_leftMargin;
    case kRight:
        return m_rightMargin;
    case kTop:
        return m_topMargin;
    case kBottom:
        return m_bottomMargin;
    default:
        return 0;
    }
}

void CImageMenu::BuildSlidePaths()
{
    if (!m_panel || !m_panel->IsOpen())
        return;
    const int pw = m_panel->GetWidth(true), ph = m_panel->GetHeight(true);
    const CPoint shown(m_shownRect.left, m_shownRect.top);
    CDirectDrawSurface* primary = GetPrimarySurface();
    const int bottom = primary ? primary->GetHeight() : GetScreenHeight();
    CPoint hidden;
    switch (m_mode) {
    case 0:
        hidden = CPoint(-pw, shown.y);
        break;
    case 2:
        hidden = CPoint(-pw, bottom + ph);
        break;
    default:
        hidden = CPoint(shown.x, bottom);
        break;
    }
    m_openPath.RemoveAll();
    m_closePath.RemoveAll();
    PathPoint a{hidden.x, hidden.y, kSegmentMs}, b{shown.x, shown.y, kSegmentMs};
    m_openPath.Add(a);
    m_openPath.Add(b);
    m_closePath.Add(b);
    m_closePath.Add(a);
    m_pathsBuilt = 1;
}

CImageMenu::Layout CImageMenu::ComputeLayout(BOOL fromWindows) const
{
    int total = 0, group = 0;
    for (CImageButton* item : m_items) {
        if (fromWindows && item->m_hWnd) {
            CRect r;
            item->GetWindowRect(&r);
            total += r.Width();
        } else {
            total += item->GetRect(TRUE).Width();
        }
        if (item->GetMode() == 1)
            ++group;
    }
    const int pw = m_panel ? m_panel->GetWidth(true) : 0, ph = m_panel ? m_panel->GetHeight(true) : 0;
    const int room = std::max(pw - total - m_leftMargin - m_rightMargin, 0);
    Layout layout;
    layout.gap = unsigned(room) / unsigned(int(m_items.size()) + 1 - group);
    switch (m_alignment) {
    case 0:
        layout.baseline = (ph - m_topMargin - m_bottomMargin) / 2;
        break;
    case 1:
        layout.baseline = ph - m_bottomMargin;
        break;
    default:
        layout.baseline = m_topMargin;
        break;
    }
    return layout;
}

template <typename F>
void CImageMenu::PlaceItems(const Layout& layout, F each)
{
    int x = m_leftMargin + int(layout.gap);
    for (CImageButton* item : m_items) {
        CRect r(0, 0, 0, 0);
        if (item->m_hWnd)
            item->GetWindowRect(&r);
        const int w = r.Width(), h = r.Height();
        int y;
        switch (m_alignment) {
        case 0:
            y = layout.baseline - h / 2;
            break;
        case 1:
            y = layout.baseline - h;
            break;
        default:
            y = layout.baseline;
            break;
        }
        if (item->m_hWnd)
            item->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
        each(item, x, y, w, h);
        // Group items sit side by side; the others are separated by equal gaps.
        x += item->GetMode() == 1 ? w : int(layout.gap) + w;
    }
}

ImgBitmap* CImageMenu::CopyPanelFrame() const
{
    RECT cell;
    ImgBitmap* frame = m_panel->GetImg(0, &cell);
    if (!frame)
        return nullptr;
    const int w = cell.right - cell.left, h = cell.bottom - cell.top;
    if (cell.left == 0 && cell.top == 0 && w == frame->GetWidth() && h == frame->GetHeight())
        return new ImgBitmap(*frame);
    ImgBitmap* copy = new ImgBitmap(w, h, frame->GetBitsPerPixel(), true);
    const DWORD transparent = frame->GetTransparentColor();
    frame->SetTransparentColor(0xFFFFFFFF);
    POINT origin = {0, 0};
    copy->Blit(&origin, frame, &cell);
    frame->SetTransparentColor(transparent);
    return copy;
}

CRect CImageMenu::GetSlideRect() const
{
    CRect r = m_shownRect;
    r.bottom = GetScreenHeight();
    return r;
}

void CImageMenu::Open()
{
    if (m_open || !m_panel || !m_panel->IsOpen())
        return;
    CCursor::Hide();
    const CRect r = GetSlideRect();
    m_savedArea.reset(new ImgBitmap(true));
    if (m_hWnd)
        MoveWindow(&r, FALSE);
    const Layout layout = ComputeLayout(FALSE);
    CPoint p(m_shownRect.left, m_shownRect.top);
    CMedium::UnscalePoint(&p);
    CImage* signal = GetSignalization();
    std::unique_ptr<ImgBitmap> composite;
    try {
        CDirectDraw::SelectBackBuffer();
        if (signal)
            signal->RestoreBackground();
        m_panel->GrabScreenArea(m_savedArea.get(), r.left, r.top, r.Width(), r.Height(), 32);
        composite.reset(CopyPanelFrame());
        m_panel->Draw(p.x, p.y, 0);
        PlaceItems(layout, [&](CImageButton* item, int x, int y, int w, int h) {
            item->BuildHitMask(m_shownRect.left + x, m_shownRect.top + y);
            RECT cell;
            ImgBitmap* frame = item->GetFrameImage(item->GetStateFrame(), &cell);
            if (frame && composite) {
                frame->SetBlackTransparent(TRUE);
                cell.right = std::min<LONG>(cell.right, cell.left + w);
                cell.bottom = std::min<LONG>(cell.bottom, cell.top + h);
                POINT at = {x, y};
                composite->Blit(&at, frame, &cell);
            }
            if (item->m_hWnd)
                item->EnableWindow(FALSE);
            item->Activate();
        });
        CDirectDraw::SelectPrimary();
        if (signal)
            signal->RestoreBackground();
    } catch (const Img::Exception&) {
    } catch (const CDirectXError&) {
    }
    PlayDisplaySoundEffect(MenuSound("MenuIn"), FALSE, 1);
    if (composite) {
        CImage slide(composite.release(), 0, 0, 2, false, 1, 1, 0);
        CDirectDraw::SelectBackBuffer();
        if (signal)
            signal->RestoreBackground();
        if (m_mode == 3) {
            slide.SetPosition(m_shownRect.left, m_shownRect.top, true, true);
            slide.Draw(-1, -1, 0);
            CDirectDraw::SelectPrimary();
            CDirectDraw::TransitionRect(30, 10, &r);
        } else {
            // The back buffer gets the scene without the menu back; only the composed
            // picture moves.
            if (CDirectDrawSurface* target = GetTargetSurface()) {
                try {
                    CSurfaceDC dc(target);
                    m_savedArea->Draw(dc, r.left, r.top, SRCCOPY);
                } catch (const CDirectXError&) {
                }
            }
            CDirectDraw::SelectPrimary();
            slide.MoveAlongPath(true, m_openPath, kMaxStep, kMaxStep, nullptr, 0, false);
        }
    }
    CDirectDraw::SelectBackBuffer();
    m_panel->Draw(-1, -1, 0);
    for (CImageButton* item : m_items) {
        CPoint at(0, 0);
        if (item->m_hWnd) {
            CRect w;
            item->GetWindowRect(&w);
            at = w.TopLeft();
        }
        CMedium::UnscalePoint(&at);
        item->DrawAt(at.x, at.y, TRUE);
    }
    CDirectDraw::UpdateScreenRect(&m_openRect);
    CDirectDraw::SelectPrimary();
    CCursor::Show();
}

void CImageMenu::Close()
{
    if (!m_open)
        return;
    CCursor::Hide();
    if (m_hWnd)
        KillTimer(kTimer);
    const CRect r = GetSlideRect();
    const Layout layout = ComputeLayout(TRUE);
    std::unique_ptr<ImgBitmap> composite;
    try {
        composite.reset(CopyPanelFrame());
    } catch (const Img::Exception&) {
    }
    PlaceItems(layout, [&](CImageButton* item, int x, int y, int w, int h) {
        if (m_mode != 3 && composite) {
            RECT cell;
            ImgBitmap* frame = item->GetFrameImage(item->GetStateFrame(), &cell);
            if (frame) {
                try {
                    frame->SetBlackTransparent(TRUE);
                    cell.right = std::min<LONG>(cell.right, cell.left + w);
                    cell.bottom = std::min<LONG>(cell.bottom, cell.top + h);
                    POINT at = {x, y};
                    composite->Blit(&at, frame, &cell);
                } catch (const Img::Exception&) {
                }
            }
        }
        item->Deactivate();
    });
    if (m_savedArea) {
        CDirectDraw::SelectBackBuffer();
        if (CDirectDrawSurface* target = GetTargetSurface()) {
            try {
                CSurfaceDC dc(target);
                m_savedArea->Draw(dc, r.left, r.top, SRCCOPY);
            } catch (const CDirectXError&) {
            }
        }
        CDirectDraw::SelectPrimary();
    }
    PlayDisplaySoundEffect(MenuSound("MenuOut"), FALSE, 1);
    if (m_mode == 3) {
        CDirectDraw::TransitionRect(30, 10, &r);
        composite.reset();
    } else if (composite) {
        CImage slide(composite.release(), 0, 0, 2, false, 1, 1, 0);
        CDirectDraw::UpdateScreenRect(&r);
        slide.MoveAlongPath(false, m_closePath, kMaxStep, kMaxStep, nullptr, 0, false);
    } else {
        CDirectDraw::UpdateScreenRect(&r);
    }
    if (m_hWnd)
        MoveWindow(&m_hotZone, FALSE);
    for (CImageButton* item : m_items)
        item->ForgetBackground();
    CDirectDraw::SelectBackBuffer();
    if (CImage* signal = GetSignalization()) {
        signal->Draw(-1, -1, 0);
        CDirectDraw::SelectPrimary();
        const CRect shown = signal->GetRect(true);
        CDirectDraw::UpdateScreenRect(&shown);
    } else {
        CDirectDraw::SelectPrimary();
    }
    CCursor::Show();
}

void CImageMenu::CloseForScreen()
{
    if (!m_open && !m_busy)
        return;
    m_busy = 1;
    if (m_hWnd && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    Close();
    m_open = 0;
    m_busy = 0;
}

void CImageMenu::TrackMouse(UINT, int x, int y, BOOL screenCoordinates)
{
    CRect zone = m_hotZone;
    if (m_open) {
        CPoint widen(kCloseMargin, kCloseMargin);
        CMedium::ScalePoint(&widen);
        zone = m_openRect;
        zone.right += widen.x;
        zone.top -= widen.y;
    }
    CPoint p(x, y);
    if (!screenCoordinates && m_hWnd)
        ClientToScreen(&p);
    CCursor::MoveTo(p);
    const bool holding = m_hWnd && ::GetCapture() == m_hWnd;
    if (zone.PtInRect(p)) {
        if (!holding && !m_open && !m_busy) {
            // A menu without its panel never opens, so it leaves the screen running.
            if (!m_enabled || !m_panel || !m_panel->IsOpen())
                return;
            m_busy = 1;
            if (m_parentScreen) {
                m_parentScreen->StopAll(TRUE);
                m_parentScreen->StopTimers();
            }
            Open();
            if (m_hWnd)
                SetCapture();
            m_open = 1;
            m_busy = 0;
            if (m_hWnd)
                SetTimer(kTimer, kTimerPeriod);
            return;
        }
        for (CImageButton* item : m_items) {
            if (item->GetState() == 3)
                continue;
            CRect r(0, 0, 0, 0);
            if (item->m_hWnd)
                item->GetWindowRect(&r);
            CMedium::UnscaleRect(&r);
            if (item->HitTest(p.x, p.y))
                item->Hover(FALSE);
            else
                item->Leave(FALSE);
            // Animation items draw through their face.
            if (!item->IsAnimated())
                item->DrawAt(r.left, r.top, TRUE);
        }
        return;
    }
    if (holding && m_open && !m_busy && m_enabled) {
        m_busy = 1;
        ::ReleaseCapture();
        Close();
        m_busy = 0;
        m_open = 0;
        if (m_parentScreen)
            m_parentScreen->StartTimers(FALSE);
    }
}

void CImageMenu::OnMouseMove(UINT flags, CPoint point)
{
    if (!CCursor::IsVisible())
        return;
    CWnd::OnMouseMove(flags, point);
    TrackMouse(flags, point.x, point.y, FALSE);
}

void CImageMenu::OnLButtonUp(UINT flags, CPoint point)
{
    if (!CCursor::IsVisible() || ::GetCapture() != m_hWnd || !m_open || m_busy)
        return;
    CWnd::OnLButtonUp(flags, point);
    const CPoint p = point + m_shownRect.TopLeft();
    for (CImageButton* item : m_items)
        if (item->HitTest(p.x, p.y))
            item->Click(FALSE);
}

void CImageMenu::OnTimer(UINT_PTR id)
{
    if (id == kTimer) {
        if (m_parentScreen)
            m_parentScreen->StepAnimations();
        return;
    }
    CWnd::OnTimer(id);
}

BOOL CImageMenu::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CCursor::IsVisible())
        return TRUE;
    if (LOWORD(wParam) != CImageButton::GetCommandID())
        return CWnd::OnCommand(wParam, lParam);
    const WORD code = HIWORD(wParam);
    if (code == BUTTON_NOTIFY_ENTER || code == BUTTON_NOTIFY_LEAVE)
        return TRUE;
    if (code == BUTTON_NOTIFY_CLICK) {
        m_busy = 1;
        ::ReleaseCapture();
        Close();
        m_open = 0;
        m_busy = 0;
        if (m_parentScreen)
            m_parentScreen->StartTimers(FALSE);
    }
    if (HWND parent = ::GetParent(m_hWnd))
        ::PostMessageA(parent, WM_COMMAND, wParam, lParam);
    return TRUE;
}
